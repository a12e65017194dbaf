// The movie service on real clips (MJPEG in AVI at 10 frames a second, MPEG-1 at 25),
// played into an offscreen widget. Every wait is for a state, under a deadline that only a
// broken player reaches; where a test needs "some frames' time" it counts the frames of a
// second movie, which a loaded machine slows down as it slows the movie under test.
#include "platform/media/movie_view.h"
#include "tests/media/event_pump.h"
#include "tests/media/sanitizer_options.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace ruru {
namespace {

using platform::MoviePtr;

const std::string kFixtures = RURU_MEDIA_FIXTURES;
const std::string kAvi = kFixtures + "/clip_mjpeg.avi";
const std::string kMpeg = kFixtures + "/clip_mpeg1.mpg";

using test::Pump;

constexpr int kDeadlineMs = 20000;

// A second movie playing beside the one under test, as a clock that ticks in frames.
class FrameClock {
public:
    FrameClock() : movie(platform::LoadMovie(kAvi))
    {
        host.resize(64, 48);
        host.show();
        platform::PlayMovie(*movie, &host);
    }
    // Pumps events until the clock has shown `frames` more frames.
    bool Wait(int frames)
    {
        const int target = platform::MovieFramesShown(*movie) + frames;
        return Pump([&] { return platform::MovieFramesShown(*movie) >= target; }, kDeadlineMs);
    }

private:
    QWidget host;
    MoviePtr movie; // declared after its host, so it goes first
};

// Whether the host shows the movie's picture in the placed rectangle (y 25 and below): the
// test pattern's black field with its white ball, never the host's own green.
bool ShowsPictureBelowStrip(const QImage& shot)
{
    int bright = 0;
    for (int y = 25; y < 73; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.green() > 150 && c.red() < 80 && c.blue() < 80)
                return false;
            bright += c.lightness() > 200 ? 1 : 0;
        }
    }
    return bright > 10;
}

class MovieTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "movie_test";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { application.reset(); }

    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(64, 73);
        host->setAutoFillBackground(true);
        QPalette palette = host->palette();
        palette.setColor(QPalette::Window, QColor(0, 200, 0));
        host->setPalette(palette);
        host->show();
    }

    static std::unique_ptr<QApplication> application;
    std::unique_ptr<QWidget> host;
};
std::unique_ptr<QApplication> MovieTest::application;

TEST_F(MovieTest, LoadReportsSizeLengthAndRate)
{
    struct Case {
        const std::string& path;
        double rate;
        int length;
        int lengthTolerance; // MPEG program streams state no duration; Qt estimates it
    } cases[] = {{kAvi, 10, 30, 0}, {kMpeg, 25, 75, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const MoviePtr movie = platform::LoadMovie(c.path);
        EXPECT_EQ(platform::MovieError(*movie), "");
        EXPECT_EQ(platform::MovieWidth(*movie), 64);
        EXPECT_EQ(platform::MovieHeight(*movie), 48);
        EXPECT_NEAR(platform::MovieFrameRate(*movie), c.rate, 0.01);
        EXPECT_NE(platform::MovieFrameRateSource(*movie), platform::FrameRateSource::Default);
        EXPECT_NEAR(platform::MovieLength(*movie), c.length, c.lengthTolerance);
        EXPECT_EQ(platform::MovieStatus(*movie), 0);
    }
}

// A name from an old disk, in Latin-1 (not UTF-8), with characters a URL must escape.
TEST_F(MovieTest, LoadsAFileWhoseNameIsNotUtf8)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "ruru_clip \xE9t\xE9 #1%.avi").string();
    std::filesystem::copy_file(kAvi, path, std::filesystem::copy_options::overwrite_existing);
    const MoviePtr movie = platform::LoadMovie(path);
    EXPECT_EQ(platform::MovieError(*movie), "");
    EXPECT_EQ(platform::MovieWidth(*movie), 64);
    EXPECT_EQ(platform::MovieLength(*movie), 30);
    platform::PlayMovie(*movie, host.get());
    EXPECT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= 3; }, 3000));
    std::filesystem::remove(path);
}

TEST_F(MovieTest, UnplayableFilesGiveAnEmptyMovie)
{
    const std::string text = (std::filesystem::temp_directory_path() / "ruru_not_a_movie.avi").string();
    std::ofstream(text, std::ios::binary) << "RIFF this is no movie at all";
    for (const std::string& path : {text, kFixtures + "/missing.avi"}) {
        SCOPED_TRACE(path);
        const MoviePtr movie = platform::LoadMovie(path, kDeadlineMs);
        EXPECT_FALSE(platform::MovieError(*movie).empty());
        EXPECT_EQ(platform::MovieWidth(*movie), 0);
        EXPECT_EQ(platform::MovieHeight(*movie), 0);
        EXPECT_EQ(platform::MovieLength(*movie), 0);
        platform::PlayMovie(*movie, host.get()); // nothing to play
        EXPECT_EQ(platform::MovieStatus(*movie), 0);
    }
    std::filesystem::remove(text);
}

TEST_F(MovieTest, PlaysIntoThePlacedRectangle)
{
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    platform::PlaceMovie(*movie, 0, 25, 64, 48);
    ASSERT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= 3; }, kDeadlineMs));
    QImage shot;
    EXPECT_TRUE(Pump(
        [&] {
            shot = host->grab().toImage();
            return ShowsPictureBelowStrip(shot);
        },
        kDeadlineMs));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 200, 0)); // above the picture, the host's own
}

TEST_F(MovieTest, StatusFollowsPlayPauseResumeAndStop)
{
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 5; }, kDeadlineMs));
    platform::PauseMovie(*movie);
    EXPECT_EQ(platform::MovieStatus(*movie), -1);
    // The pipeline takes a frame or two to come to rest; from then on no frame may arrive while
    // the clock shows five. Frames are counted rather than positions compared, because the
    // player's position is only refreshed now and then and can lag behind on a loaded machine.
    FrameClock clock;
    ASSERT_TRUE(clock.Wait(2));
    const int shownAtRest = platform::MovieFramesShown(*movie);
    ASSERT_TRUE(clock.Wait(5));
    EXPECT_LE(platform::MovieFramesShown(*movie), shownAtRest + 1);
    EXPECT_EQ(platform::MovieStatus(*movie), -1);

    platform::ResumeMovie(*movie);
    EXPECT_GE(platform::MovieStatus(*movie), 5); // from where it paused, not from the start
    EXPECT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) > shownAtRest + 2; }, kDeadlineMs));
    EXPECT_GE(platform::MovieStatus(*movie), 5);

    platform::StopMovie(*movie);
    EXPECT_EQ(platform::MovieStatus(*movie), 0);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= 1; }, kDeadlineMs));
    EXPECT_LE(platform::MovieStatus(*movie), 3); // a new play starts at the first frame
}

TEST_F(MovieTest, SeekKeepsPlayingOrStops)
{
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 1; }, kDeadlineMs));
    platform::SeekMovie(*movie, 20);
    int status = 0;
    ASSERT_TRUE(Pump([&] { return (status = platform::MovieStatus(*movie)) >= 20; }, kDeadlineMs));
    EXPECT_LE(status, 24);

    platform::SeekMovie(*movie, 5);
    ASSERT_TRUE(Pump([&] { return (status = platform::MovieStatus(*movie)) < 10; }, kDeadlineMs));
    EXPECT_GE(status, 5); // backwards while playing, still playing

    platform::PauseMovie(*movie);
    platform::SeekMovie(*movie, 15);
    EXPECT_EQ(platform::MovieStatus(*movie), 0); // paused + seek = stopped
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= 1; }, kDeadlineMs));
    EXPECT_LE(platform::MovieStatus(*movie), 3);

    platform::StopMovie(*movie);
    platform::SeekMovie(*movie, 15);
    EXPECT_EQ(platform::MovieStatus(*movie), 0);
}

TEST_F(MovieTest, ReachingTheEndStopsAtTheNextStatusQuery)
{
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    platform::SeekMovie(*movie, 27);
    // Past the last frame, without asking for the status.
    ASSERT_TRUE(Pump([&] { return platform::MovieEndReached(*movie); }, kDeadlineMs));
    EXPECT_EQ(platform::MovieStatus(*movie), 0);
    EXPECT_EQ(platform::MovieStatus(*movie), 0);
    platform::PlayMovie(*movie, host.get()); // and it plays again from the start
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 2; }, kDeadlineMs));
}

TEST_F(MovieTest, PlayJustAfterTheEndPlaysAgain)
{
    // Asked without pause, the status sees the last frame before Qt reports the end of the
    // media; that late report must not stop the next play.
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    // Frames may be dropped on a loaded machine, so the end is told by the status alone, once
    // playing has begun.
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 1; }, kDeadlineMs));
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) == 0; }, kDeadlineMs));
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 2; }, kDeadlineMs))
        << "stopped again at once";
}

TEST_F(MovieTest, MpegPlaysAndFreeingRemovesThePicture)
{
    MoviePtr movie = platform::LoadMovie(kMpeg);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 10; }, kDeadlineMs));
    EXPECT_EQ(host->findChildren<QWidget*>().size(), 1);
    movie.reset();
    EXPECT_TRUE(host->findChildren<QWidget*>().isEmpty());
    QCoreApplication::processEvents(); // what the movie left queued finds it gone
}

TEST_F(MovieTest, HostClosedFirstIsSafe)
{
    MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= 1; }, kDeadlineMs));
    host.reset(); // the window goes, the movie stays loaded and goes on receiving frames
    const int shown = platform::MovieFramesShown(*movie);
    ASSERT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= shown + 2; }, kDeadlineMs));
    EXPECT_GT(platform::MovieStatus(*movie), 0);
    movie.reset();
}

} // namespace
} // namespace ruru
