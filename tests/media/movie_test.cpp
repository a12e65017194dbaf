// The movie service on real clips (MJPEG in AVI at 10 frames a second, MPEG-1 at 25),
// played into an offscreen widget. Waits poll the status with a deadline; no assertion
// depends on how fast the machine is beyond "a few hundred milliseconds".
#include "platform/media/movie.h"
#include "tests/media/complete_unwind.h"
#include "tests/media/event_pump.h"

#include <QApplication>
#include <QElapsedTimer>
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
using test::PumpFor;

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
        QElapsedTimer clock;
        clock.start();
        const MoviePtr movie = platform::LoadMovie(path);
        EXPECT_LT(clock.elapsed(), 9000); // its 5 s deadline, with room for a loaded machine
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
    ASSERT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= 3; }, 3000));
    PumpFor(50);
    const QImage shot = host->grab().toImage();
    // Above the picture the host's own green; the picture itself is the test pattern's
    // black field with its white ball, never green.
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 200, 0));
    int bright = 0;
    for (int y = 25; y < 73; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor c = shot.pixelColor(x, y);
            EXPECT_FALSE(c.green() > 150 && c.red() < 80 && c.blue() < 80) << x << "," << y;
            bright += c.lightness() > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 10);
}

TEST_F(MovieTest, StatusFollowsPlayPauseResumeAndStop)
{
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 5; }, 3000));
    platform::PauseMovie(*movie);
    EXPECT_EQ(platform::MovieStatus(*movie), -1);
    // The pipeline takes a moment to come to rest; from then on no frame may arrive. Frames
    // are counted rather than positions compared, because the player's position is only
    // refreshed now and then and can lag behind on a loaded machine.
    PumpFor(200);
    const int shownAtRest = platform::MovieFramesShown(*movie);
    PumpFor(500); // five frames' time
    EXPECT_LE(platform::MovieFramesShown(*movie), shownAtRest + 1);
    EXPECT_EQ(platform::MovieStatus(*movie), -1);

    platform::ResumeMovie(*movie);
    EXPECT_GE(platform::MovieStatus(*movie), 5); // from where it paused, not from the start
    EXPECT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) > shownAtRest + 2; }, 3000));
    EXPECT_GE(platform::MovieStatus(*movie), 5);

    platform::StopMovie(*movie);
    EXPECT_EQ(platform::MovieStatus(*movie), 0);
    platform::PlayMovie(*movie, host.get());
    PumpFor(100);
    EXPECT_LE(platform::MovieStatus(*movie), 3); // a new play starts at the first frame
}

TEST_F(MovieTest, SeekKeepsPlayingOrStops)
{
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 1; }, 3000));
    platform::SeekMovie(*movie, 20);
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 20; }, 1000));
    EXPECT_LE(platform::MovieStatus(*movie), 24);

    platform::SeekMovie(*movie, 5);
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) < 10; }, 1000));
    EXPECT_GE(platform::MovieStatus(*movie), 5); // backwards while playing, still playing

    platform::PauseMovie(*movie);
    platform::SeekMovie(*movie, 15);
    EXPECT_EQ(platform::MovieStatus(*movie), 0); // paused + seek = stopped
    platform::PlayMovie(*movie, host.get());
    PumpFor(100);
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
    PumpFor(800); // past the last frame, without asking for the status
    EXPECT_EQ(platform::MovieStatus(*movie), 0);
    EXPECT_EQ(platform::MovieStatus(*movie), 0);
    platform::PlayMovie(*movie, host.get()); // and it plays again from the start
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 2; }, 3000));
}

TEST_F(MovieTest, PlayJustAfterTheEndPlaysAgain)
{
    // Asked without pause, the status sees the last frame before Qt reports the end of the
    // media; that late report must not stop the next play.
    const MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    // Frames may be dropped on a loaded machine, so the end is told by the status alone, once
    // playing has begun.
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 1; }, 10000));
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) == 0; }, 20000));
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 2; }, 5000)) << "stopped again at once";
}

TEST_F(MovieTest, MpegPlaysAndFreeingRemovesThePicture)
{
    MoviePtr movie = platform::LoadMovie(kMpeg);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieStatus(*movie) >= 10; }, 3000));
    EXPECT_EQ(host->findChildren<QWidget*>().size(), 1);
    movie.reset();
    EXPECT_TRUE(host->findChildren<QWidget*>().isEmpty());
    PumpFor(100);
}

TEST_F(MovieTest, HostClosedFirstIsSafe)
{
    MoviePtr movie = platform::LoadMovie(kAvi);
    platform::PlayMovie(*movie, host.get());
    ASSERT_TRUE(Pump([&] { return platform::MovieFramesShown(*movie) >= 1; }, 3000));
    host.reset(); // the window goes, the movie stays loaded
    PumpFor(200);
    EXPECT_GT(platform::MovieStatus(*movie), 0);
    movie.reset();
}

} // namespace
} // namespace ruru
