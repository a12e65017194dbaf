// Window 8 on real clips: its first geometry and Tab order, the buttons and the bar from the
// movie's status at every event, the seek of the bar, the 16:9 switch and its exact restore,
// the refit on resize, unplayable files and the replacement by the next video.
#include "platform/gui_state.h"
#include "platform/media/movie_view.h"
#include "tests/harness/geometry_printers.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/video_player.h"
#include "viewers/viewer_frame.h"

#include <QScrollBar>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;
using platform::Point;
using platform::Rect;
using platform::Size;

// Checks the 16:9 arithmetic on its own, then plays real clips in the video player window and
// compares its controls with the movie's state. The fixture's helpers read the live window and
// ctx, and the tests chain them into steps that Run plays in order. Buttons and bar are brought up
// to date when window 8 handles an event, so a test first waits for the movie to reach a state,
// then sends a click or a Nudge, and only then checks the controls.
TEST(WideVideoGeometry, FullWidthNineSixteenthsHighCentredInTheHeight)
{
    struct Case {
        Size screen;
        VideoGeometry expected;
    };
    // The height is the width divided by 16 in whole numbers, then times 9: 790 / 16 = 49, and 49
    // * 9 = 441, where multiplying first would give 444. The top is half the height left over,
    // rounded down: (460 - 441) / 2 gives 9, and (940 - 1071) / 2 gives -66, not -65.
    const Case cases[] = {
        {{800, 600}, {{0, 9}, {790, 441}}},
        {{1024, 768}, {{0, 30}, {1014, 567}}},
        {{1280, 1024}, {{0, 86}, {1270, 711}}},
        {{1920, 1080}, {{0, -66}, {1910, 1071}}}, // higher than the room: above the screen's top
        {{1930, 1080}, {{0, -70}, {1920, 1080}}},
    };
    for (const Case& c : cases) {
        // Passes the room left on the screen, not the screen itself: 800 x 600 leaves 790 x 460.
        // The same margins give the image viewer its limit of 1014 x 628.
        const VideoGeometry geometry = WideVideoGeometry({c.screen.width - 10, c.screen.height - 140});
        EXPECT_EQ(geometry.outer, c.expected.outer) << c.screen.width << " x " << c.screen.height;
        EXPECT_EQ(geometry.inner, c.expected.inner) << c.screen.width << " x " << c.screen.height;
    }
}

const std::string kShortClip = kMediaFixtures + "/clip_mjpeg.avi";     // 64 x 48, 30 frames, 3 s
const std::string kLongClip = kMediaFixtures + "/clip_long_mpeg4.avi"; // 64 x 48, 1450 frames, 58 s
const std::string kOtherClip = kMediaFixtures + "/clip_mpeg1.mpg";     // 64 x 48, 75 frames

class VideoPlayer : public ViewerTest {
protected:
    VideoPlayer()
    {
        Settings options;
        // Repeated in full by any test that writes its own options, since each Settings object
        // starts from the defaults.
        options.useInternalVideoViewer = 1;
        WriteOptions(options);
    }

    // Needs an open player: ctx holds no movie once the window is closed.
    platform::Movie& Movie() const { return *ctx.viewers.movie; }
    bool Enabled(int control) const { return platform::IsControlEnabled(*gui, kVideoPlayerWindow, control); }
    int BarPosition() const
    {
        return platform::ScrollBarPosition(*gui, kVideoPlayerWindow, kVideoPositionBar);
    }
    Rect ControlRect(int control) const { return platform::ControlRect(*gui, kVideoPlayerWindow, control); }
    Rect MovieRect() const
    {
        // Finds the picture by its widget type. The position is relative to the view's parent
        // widget.
        for (QWidget* child : platform::ClientWidget(*gui, kVideoPlayerWindow)->findChildren<QWidget*>()) {
            if (dynamic_cast<platform::MovieView*>(child) != nullptr)
                return Rect{child->x(), child->y(), child->width(), child->height()};
        }
        // ADD_FAILURE marks the test as failed and goes on, because GoogleTest's ASSERT macros
        // cannot be used in a function that returns a value. The empty rectangle then fails the
        // caller's comparison too.
        ADD_FAILURE() << "no movie picture in window 8";
        return {};
    }
    const QScrollBar& Bar() const
    {
        // An unchecked cast like the one for the scroll area: the control must exist, so the
        // window must be open.
        return *static_cast<const QScrollBar*>(
            platform::FindControl(*gui, kVideoPlayerWindow, kVideoPositionBar)->widget.data());
    }

    // The strip's controls in the window's Tab order, from the first one created.
    std::vector<int> StripTabOrder() const
    {
        const int strip[] = {kVideoPlayButton, kVideoPauseButton, kVideoStopButton, kVideoPositionBar,
                             kVideoAspectButton};
        // Maps a widget back to its control number; -1 stands for widgets outside the strip.
        auto numberOf = [&](const QWidget* widget) {
            for (const int control : strip) {
                if (platform::FindControl(*gui, kVideoPlayerWindow, control)->widget.data() == widget)
                    return control;
            }
            return -1;
        };
        const QWidget* first =
            platform::FindControl(*gui, kVideoPlayerWindow, kVideoPlayButton)->widget.data();
        std::vector<int> order{kVideoPlayButton};
        // Qt's focus chain is a ring through all of the window's widgets, so the walk ends when it
        // comes back to the play button. Widgets that are not in the strip are passed over, which
        // leaves only the relative order of the five controls.
        for (const QWidget* widget = first->nextInFocusChain(); widget != first;
             widget = widget->nextInFocusChain()) {
            if (const int number = numberOf(widget); number != -1)
                order.push_back(number);
        }
        return order;
    }
    // Waits until the movie plays past its first frame.
    ps::Step WaitForPlaying()
    {
        // The status is the current frame while playing, 0 when stopped and -1 when paused, so a
        // value above 0 rules out both other states.
        return ps::Check([this] {
            ASSERT_TRUE(WaitUntil([&] { return platform::MovieStatus(Movie()) > 0; }))
                << "the movie does not play";
        });
    }
    // The buttons as the handler left them: stopped enables only ">".
    ps::Step ExpectButtons(bool stopped)
    {
        // A paused movie counts as not stopped. The step only reads the buttons, so an event has
        // to come between the movie's change and this check.
        return ps::Check([=, this] {
            EXPECT_EQ(Enabled(kVideoPlayButton), stopped);
            EXPECT_EQ(Enabled(kVideoPauseButton), !stopped);
            EXPECT_EQ(Enabled(kVideoStopButton), !stopped);
            EXPECT_TRUE(Enabled(kVideoAspectButton));
            EXPECT_TRUE(Enabled(kVideoPositionBar));
        });
    }
    // A size change: an event of window 8 that clicks nothing.
    static ps::Step Nudge(Size inner) { return ps::ResizeWindow(kVideoPlayerWindow, inner); }
};

TEST_F(VideoPlayer, OpensAtTheMovieSizeBelowTheStrip)
{
    const std::string list = ListWithFiles({kShortClip});
    Run({list},
        Steps({ViewFileOfRow(0),
               {ps::Check([&] {
                    EXPECT_EQ(platform::WindowTitle(*gui, kVideoPlayerWindow),
                              "Velorin Ruru Viewer - clip_mjpeg.avi");
                    // The strip takes the top 25 pixels, so a picture 48 high needs a client area
                    // of 73.
                    EXPECT_EQ(platform::InnerSize(*gui, kVideoPlayerWindow), (Size{64, 73}));
                    EXPECT_EQ(MovieRect(), (Rect{0, 25, 64, 48}));
                    EXPECT_EQ(ControlRect(kVideoPlayButton), (Rect{0, 3, 20, 20}));
                    EXPECT_EQ(ControlRect(kVideoPauseButton), (Rect{20, 3, 20, 20}));
                    EXPECT_EQ(ControlRect(kVideoStopButton), (Rect{40, 3, 20, 20}));
                    EXPECT_EQ(ControlRect(kVideoAspectButton), (Rect{60, 3, 50, 20}));
                    // Narrower than the strip: the bar has no room, not a negative width.
                    EXPECT_EQ(ControlRect(kVideoPositionBar), (Rect{110, 3, 0, 20}));
                    EXPECT_EQ(platform::ControlText(*gui, kVideoPlayerWindow, kVideoPlayButton), ">");
                    EXPECT_EQ(platform::ControlText(*gui, kVideoPlayerWindow, kVideoPauseButton), "||");
                    EXPECT_EQ(platform::ControlText(*gui, kVideoPlayerWindow, kVideoStopButton), "#");
                    EXPECT_EQ(platform::ControlText(*gui, kVideoPlayerWindow, kVideoAspectButton), "16/9");
                    // The 16/9 button stands left of the bar but comes after it in the Tab order,
                    // so the order cannot be read off the positions.
                    EXPECT_EQ(StripTabOrder(),
                              (std::vector<int>{kVideoPlayButton, kVideoPauseButton, kVideoStopButton,
                                                kVideoPositionBar, kVideoAspectButton}));
                    // The bar counts whole steps of 100 frames: 30 / 100 is 0, so this clip leaves
                    // nothing to drag.
                    EXPECT_EQ(Bar().maximum(), 0) << "30 frames are not one step of 100";
                    // This is the movie's area without the strip, hence 48 and not 73.
                    EXPECT_EQ(ctx.viewers.videoLayout, (Size{64, 48})) << "fitted at the first event";
                    EXPECT_FALSE(platform::IsTopmost(*gui, kVideoPlayerWindow));
                    // Decoding runs on its own time, so the check waits for a frame instead of
                    // expecting one at once.
                    ASSERT_TRUE(WaitUntil([&] { return platform::MovieFramesShown(Movie()) > 0; }))
                        << "no frame reached the window";
                }),
                Nudge({320, 265}), ps::Check([&] {
                    // The picture gets what the strip leaves, 265 - 25 = 240, and is stretched to
                    // the full width. The bar runs from 110 to the right edge: 320 - 110 = 210.
                    EXPECT_EQ(MovieRect(), (Rect{0, 25, 320, 240}));
                    EXPECT_EQ(ControlRect(kVideoPositionBar), (Rect{110, 3, 210, 20}));
                }),
                Nudge({60, 10}), ps::Check([&] {
                    // A client height of 10 is less than the strip's 25, so the picture's height
                    // stops at 0 instead of going to -15. The bar's width stops at 0 in the same
                    // way, for 60 - 110.
                    EXPECT_EQ(MovieRect(), (Rect{0, 25, 60, 0}));
                    EXPECT_EQ(ControlRect(kVideoPositionBar), (Rect{110, 3, 0, 20}));
                }),
                ExitClean()}}));
}

TEST_F(VideoPlayer, ButtonsAndBarFollowTheMovieStatus)
{
    const std::string list = ListWithFiles({kLongClip});
    // Both live outside the steps because one step fills them and a later one reads them.
    int before = 0;
    int after = 0;
    Run({list},
        Steps({ViewFileOfRow(0),
               {ps::Check([&] {
                    // 1450 frames (MPEG states no length; the estimate may be a few frames off).
                    EXPECT_NEAR(platform::MovieLength(Movie()), 1450, 10);
                    EXPECT_EQ(Bar().minimum(), 0);
                    // 1450 / 100 rounds down to 14. Any length within the tolerance above, 1440 to
                    // 1460, gives the same 14, so the estimate cannot upset this check.
                    EXPECT_EQ(Bar().maximum(), 14);
                }),
                WaitForPlaying(), Nudge({300, 200}), ExpectButtons(false),
                ps::Check([&] { EXPECT_EQ(BarPosition(), 0); }),
                // "||" pauses: the bar stands at 0 while paused.
                ps::ClickButton(kVideoPlayerWindow, kVideoPauseButton), ps::Check([&] {
                    // The click is itself an event of the window, so the bar is already refreshed
                    // and needs no Nudge.
                    EXPECT_EQ(platform::MovieStatus(Movie()), -1);
                    EXPECT_EQ(BarPosition(), 0);
                }),
                ExpectButtons(false),
                // Again: resumes.
                ps::ClickButton(kVideoPlayerWindow, kVideoPauseButton), WaitForPlaying(),
                // The bar seeks to its position times 100 frames.
                ps::DragScrollBar(kVideoPlayerWindow, kVideoPositionBar, 7), ps::Check([&] {
                    // Position 7 means frame 700. The movie may take a moment to get there, so the
                    // step waits for it.
                    ASSERT_TRUE(WaitUntil([&] { return platform::MovieStatus(Movie()) >= 700; }));
                    before = platform::MovieStatus(Movie());
                    // An upper bound as well: without it, a seek that went too far would pass.
                    EXPECT_LT(before, 800);
                }),
                Nudge({320, 200}), ps::Check([&] {
                    after = platform::MovieStatus(Movie());
                    // The movie plays on while the bar is set, so the exact frame is unknown and
                    // the position is bracketed by a reading on each side. With 795 before and 803
                    // after, both 7 and 8 are right.
                    EXPECT_GE(BarPosition(), before / 100);
                    EXPECT_LE(BarPosition(), after / 100);
                }),
                // "#" stops at the first frame; only ">" is offered then.
                ps::ClickButton(kVideoPlayerWindow, kVideoStopButton), ExpectButtons(true), ps::Check([&] {
                    // Stopping reads as 0, the same as a movie that has run out, and the bar goes
                    // back to its start.
                    EXPECT_EQ(platform::MovieStatus(Movie()), 0);
                    EXPECT_EQ(BarPosition(), 0);
                }),
                // ">" plays from the first frame, not from where it stopped.
                ps::ClickButton(kVideoPlayerWindow, kVideoPlayButton), WaitForPlaying(),
                ps::Check([&] { EXPECT_LT(platform::MovieStatus(Movie()), 700); }), Nudge({300, 200}),
                ExpectButtons(false), ExitClean()}}));
}

// Waiting for playback comes first because the status is also 0 before the movie starts; without
// it the wait for the end could succeed at once. After the end, the Nudge brings the event that
// lets the buttons show the stop. The second Nudge has another width so that it counts as a resize
// again.
TEST_F(VideoPlayer, EndOfTheMovieShowsAsStoppedAtTheNextEvent)
{
    const std::string list = ListWithFiles({kShortClip});
    Run({list},
        Steps({ViewFileOfRow(0),
               {WaitForPlaying(), ps::Check([&] {
                    // The status reads stopped once the last frame is past.
                    ASSERT_TRUE(WaitUntil([&] { return platform::MovieStatus(Movie()) == 0; }, 20000));
                }),
                Nudge({200, 100}), ExpectButtons(true), ps::ClickButton(kVideoPlayerWindow, kVideoPlayButton),
                WaitForPlaying(), Nudge({210, 100}), ExpectButtons(false), ExitClean()}}));
}

TEST_F(VideoPlayer, SixteenByNineAndBackRestoresTheWindowExactly)
{
    const std::string list = ListWithFiles({kShortClip});
    // Differs from the wide position (0, 30) on both axes, so a restore that leaves either one
    // behind is caught.
    const Point moved{100, 120};
    Run({list},
        Steps({ViewFileOfRow(0),
               {ps::Check([&] {
                    ASSERT_EQ(platform::ScreenSize(*gui), (Size{1024, 768})) << "the test's screen";
                    platform::MoveWindow(*gui, kVideoPlayerWindow, moved); // as the person would drag it
                }),

                Nudge({200, 150}), ps::ClickButton(kVideoPlayerWindow, kVideoAspectButton), ps::Check([&] {
                    // The same figures as the 1024 x 768 case of the geometry test: room 1014 x
                    // 628, height 63 * 9 = 567, top (628 - 567) / 2 rounded down to 30.
                    EXPECT_EQ(platform::OuterPosition(*gui, kVideoPlayerWindow), (Point{0, 30}));
                    EXPECT_EQ(platform::InnerSize(*gui, kVideoPlayerWindow), (Size{1014, 567}));
                    // The 567 pixels include the strip, so the picture gets 567 - 25 = 542 and the
                    // bar 1014 - 110 = 904.
                    EXPECT_EQ(MovieRect(), (Rect{0, 25, 1014, 542}));
                    EXPECT_EQ(ControlRect(kVideoPositionBar), (Rect{110, 3, 904, 20}));
                    // The label names what the next click will do, not the present mode.
                    EXPECT_EQ(platform::ControlText(*gui, kVideoPlayerWindow, kVideoAspectButton), "Normal");
                }),
                // The person resizes it while it is wide; "Normal" still restores the saved geometry.
                Nudge({500, 300}), ps::Check([&] {
                    EXPECT_EQ(MovieRect(), (Rect{0, 25, 500, 275}));
                    EXPECT_EQ(ControlRect(kVideoPositionBar), (Rect{110, 3, 390, 20}));
                }),
                ps::ClickButton(kVideoPlayerWindow, kVideoAspectButton), ps::Check([&] {
                    // The place and size from before the first click come back, 200 x 150 at (100,
                    // 120), and not the 500 x 300 chosen while wide.
                    EXPECT_EQ(platform::OuterPosition(*gui, kVideoPlayerWindow), moved);
                    EXPECT_EQ(platform::InnerSize(*gui, kVideoPlayerWindow), (Size{200, 150}));
                    EXPECT_EQ(MovieRect(), (Rect{0, 25, 200, 125}));
                    EXPECT_EQ(platform::ControlText(*gui, kVideoPlayerWindow, kVideoAspectButton), "16/9");
                }),
                ExitClean()}}));
}

TEST_F(VideoPlayer, NextVideoReplacesTheWindowInItsNormalGeometry)
{
    const std::string list = ListWithFiles({kShortClip, kOtherClip});
    // Kept for its address only and never dereferenced, as the movie may be gone once the next
    // video opens.
    const platform::Movie* first = nullptr;
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::Check([&] { first = ctx.viewers.movie.get(); }),
                        ps::ClickButton(kVideoPlayerWindow, kVideoAspectButton)},
                       ViewFileOfRow(1),
                       {ps::Check([&] {
                            EXPECT_NE(ctx.viewers.movie.get(), first);
                            EXPECT_EQ(platform::WindowTitle(*gui, kVideoPlayerWindow),
                                      "Velorin Ruru Viewer - clip_mpeg1.mpg");
                            // The first window was left wide at 1014 x 567. The second clip is
                            // also 64 x 48, so 64 x 73 shows that neither the wide size nor the
                            // wide mode is carried over.
                            EXPECT_EQ(platform::InnerSize(*gui, kVideoPlayerWindow), (Size{64, 73}));
                            EXPECT_EQ(platform::ControlText(*gui, kVideoPlayerWindow, kVideoAspectButton),
                                      "16/9");
                            EXPECT_TRUE(ctx.viewers.videoNormalSize);
                        }),
                        // Esc closes it as the close box does.
                        ps::PressKey(kVideoPlayerWindow, ps::Step::Key::Escape), ps::Check([&] {
                            EXPECT_FALSE(platform::IsWindowOpen(*gui, kVideoPlayerWindow));
                            EXPECT_FALSE(ctx.videoPlayerOpen);
                            // ctx owns the movie only as long as the window is open, which is why
                            // Movie() may not be called after this point.
                            EXPECT_EQ(ctx.viewers.movie, nullptr) << "the movie is released with its window";
                        }),
                        ExitClean()}}));
}

TEST_F(VideoPlayer, FileThatCannotBePlayedIsReportedAndLeavesThePlayerAsItWas)
{
    // The file exists and has a fair size, but it is one byte value repeated, so it is the content
    // that fails and not the path.
    const std::string broken = Write("broken.avi", std::vector<std::uint8_t>(4096, 0x5A));
    const std::string list = ListWithFiles({broken, kShortClip});
    // The broken file is tried twice: first with no player open, when none may appear, then over a
    // playing clip, whose movie and title must stay. This pointer carries the movie from one step
    // to the next.
    const platform::Movie* playing = nullptr;
    Run({list},
        Steps(
            {ViewFileOfRow(0),
             {ps::AnswerMessage(MessageAnswer::Ok, "File Error", "Could not open video file"), ps::Check([&] {
                  EXPECT_FALSE(platform::IsWindowOpen(*gui, kVideoPlayerWindow));
                  EXPECT_FALSE(ctx.videoPlayerOpen);
              })},
             ViewFileOfRow(1),
             {ps::Check([&] { playing = ctx.viewers.movie.get(); })},
             ViewFileOfRow(0),
             {ps::AnswerMessage(MessageAnswer::Ok, "File Error", "Could not open video file"), ps::Check([&] {
                  // The same address shows that the failed file did not replace the movie.
                  EXPECT_EQ(ctx.viewers.movie.get(), playing);
                  EXPECT_EQ(platform::WindowTitle(*gui, kVideoPlayerWindow),
                            "Velorin Ruru Viewer - clip_mjpeg.avi");
              }),
              ExitClean()}}));
}

TEST_F(VideoPlayer, StaysOnTopWhenTheOptionIsOne)
{
    // Starts from the defaults again, so the internal viewer has to be switched on here too,
    // although the constructor has done it. Written before Run, like the constructor's options.
    Settings options;
    options.useInternalVideoViewer = 1;
    options.videoOnTop = 1;
    WriteOptions(options);
    const std::string list = ListWithFiles({kShortClip});
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::Check([&] { EXPECT_TRUE(platform::IsTopmost(*gui, kVideoPlayerWindow)); }),
                        ExitClean()}}));
}

} // namespace
} // namespace ruru::testing
