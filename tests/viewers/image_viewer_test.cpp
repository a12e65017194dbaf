// Window 7 on real pictures: its size from the picture and the screen, the 30-pixel minimum
// at every event, replacement by the next picture, a picture that fails to load, the option
// that keeps it on top.
#include "platform/gui_state.h"
#include "tests/harness/geometry_printers.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/image_viewer.h"
#include "viewers/viewer_frame.h"

#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;
using platform::Rect;
using platform::Size;

// Opens real picture files in the image viewer window and checks what it shows after scripted
// events. A test writes its pictures, puts them in a list, builds the steps and hands both to Run,
// so the lambdas read the window and ctx while the steps play, not while they are built.
// ExpectViewer is the shared check of window, scroll area and picture. Locals that steps capture
// by reference must live until Run returns.
class ImageViewer : public ViewerTest {
protected:
    ImageViewer()
    {
        // Written in the constructor, ahead of the test body and so ahead of Run. All other
        // options keep the defaults of Settings.
        Settings options;
        options.useInternalImageViewer = 1;
        WriteOptions(options);
    }
    Size Inner() const { return platform::InnerSize(*gui, kImageViewerWindow); }
    const QScrollArea& Area() const
    {
        // Looked up anew at each call, since the next picture may bring a new window. The cast is
        // unchecked and the control is dereferenced at once, so call this only while the viewer is
        // open.
        return *static_cast<const QScrollArea*>(
            platform::FindControl(*gui, kImageViewerWindow, kImageScrollArea)->widget.data());
    }
    // Expects the viewer's window for a picture of `picture` size at client size `inner`, the
    // scroll area filling it and its bars reaching every pixel of the picture.
    ps::Step ExpectViewer(const std::string& name, Size picture, Size inner)
    {
        // Captures by value: the step runs after ExpectViewer has returned and its arguments are
        // gone.
        return ps::Check([=, this] {
            SCOPED_TRACE(name);
            // A closed window ends the lambda here, before the lookups below reach for its
            // controls.
            ASSERT_TRUE(platform::IsWindowOpen(*gui, kImageViewerWindow));
            EXPECT_EQ(platform::WindowTitle(*gui, kImageViewerWindow), "Velorin Ruru Viewer - " + name);
            EXPECT_EQ(Inner(), inner);
            EXPECT_EQ(platform::ControlRect(*gui, kImageViewerWindow, kImageScrollArea),
                      (Rect{0, 0, inner.width, inner.height}));
            // The picture keeps its full size whatever the window does: 3000 x 2000 inside 1014 x
            // 628, 16 x 16 inside 30 x 30.
            EXPECT_EQ(platform::ControlRect(*gui, kImageViewerWindow, kImagePicture),
                      (Rect{0, 0, picture.width, picture.height}));
            const QScrollArea& area = Area();
            // The bar's maximum is the part of the picture outside the viewport, so the two add up
            // to the picture's width: 3000 pixels in a viewport of 1000 need a maximum of 2000. A
            // narrower picture leaves the maximum at 0 and the sum is the viewport's own width,
            // hence std::max. Reading the viewport's real size allows for the room that the frame
            // and the bars take.
            EXPECT_EQ(area.horizontalScrollBar()->maximum() + area.viewport()->width(),
                      std::max(picture.width, area.viewport()->width()));
            EXPECT_EQ(area.verticalScrollBar()->maximum() + area.viewport()->height(),
                      std::max(picture.height, area.viewport()->height()));
            EXPECT_EQ(area.horizontalScrollBar()->singleStep(), 5);
            EXPECT_EQ(ctx.viewers.picture->width, picture.width);
            EXPECT_TRUE(ctx.imageViewerOpen);
        });
    }
};

// Each side is capped by itself: 1014 is 1024 - 10 and 628 is 768 - 140, so tall.png loses one of
// its 629 rows and keeps its width of 100. wide.png sits exactly on the width limit, below.png one
// pixel under both limits.
TEST_F(ImageViewer, WindowFitsThePictureUpToTheScreenLessItsMargins)
{
    struct Case {
        std::string name;
        Size picture;
        Size inner; // on the test's 1024 x 768 screen: at most 1014 x 628
    };
    const Case cases[] = {
        {"small.png", {200, 150}, {200, 150}},   {"large.png", {3000, 2000}, {1014, 628}},
        {"wide.png", {1014, 100}, {1014, 100}},  {"tall.png", {100, 629}, {100, 628}},
        {"below.png", {1013, 627}, {1013, 627}},
    };
    std::vector<std::string> files;
    // Goes first, because the expected sizes hold for this screen only.
    std::vector<ps::Step> steps{ps::Check([&] {
        ASSERT_EQ(platform::ScreenSize(*gui), (Size{1024, 768})) << "the test's screen";
    })};
    for (const Case& c : cases)
        files.push_back(WritePicture(c.name, c.picture.width, c.picture.height));
    const std::string list = ListWithFiles(files);
    // The files are listed in the order of cases, so row i shows cases[i]. No viewer is closed in
    // between, so each size must come from the new picture and not from the window before it.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto view = ViewFileOfRow(static_cast<int>(i));
        steps.insert(steps.end(), view.begin(), view.end());
        steps.push_back(ExpectViewer(cases[i].name, cases[i].picture, cases[i].inner));
    }
    steps.push_back(ExitClean());
    Run({list}, steps);
}

// The minimum works on each side alone: 10 x 80 becomes 30 x 80 and 120 x 4 becomes 120 x 30,
// while the side that is large enough stays as asked.
TEST_F(ImageViewer, ClientAreaNeverStaysBelowThirtyPixels)
{
    const std::string list = ListWithFiles({WritePicture("icon.png", 16, 16)});
    Run({list}, Steps({ViewFileOfRow(0),
                       {ExpectViewer("icon.png", {16, 16}, {30, 30}),
                        ps::ResizeWindow(kImageViewerWindow, {10, 80}), ps::Check([&] {
                            EXPECT_EQ(Inner(), (Size{30, 80}));
                        }),
                        ps::ResizeWindow(kImageViewerWindow, {120, 4}), ps::Check([&] {
                            EXPECT_EQ(Inner(), (Size{120, 30}));
                            // The area must fill the corrected height of 30, not the 4 pixels
                            // asked for.
                            EXPECT_EQ(platform::ControlRect(*gui, kImageViewerWindow, kImageScrollArea),
                                      (Rect{0, 0, 120, 30}));
                        }),
                        ps::ResizeWindow(kImageViewerWindow, {2, 3}), ps::Check([&] {
                            EXPECT_EQ(Inner(), (Size{30, 30}));
                        }),
                        // A larger size is the person's to choose; the area follows it.
                        ps::ResizeWindow(kImageViewerWindow, {300, 200}), ps::Check([&] {
                            EXPECT_EQ(platform::ControlRect(*gui, kImageViewerWindow, kImageScrollArea),
                                      (Rect{0, 0, 300, 200}));
                            // The size kept in ctx follows the window as well, not only the
                            // widget.
                            EXPECT_EQ(ctx.viewers.imageLayout, (Size{300, 200}));
                        }),
                        ExitClean()}}));
}

// The resize to 500 x 400 between the two views makes a size carried over from the old window show
// up as a failure.
TEST_F(ImageViewer, NextPictureReplacesTheWindowAndAClosedViewerOpensAnew)
{
    const std::string list =
        ListWithFiles({WritePicture("first.png", 300, 200), WritePicture("second.png", 120, 90)});
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::ResizeWindow(kImageViewerWindow, {500, 400})},
                       ViewFileOfRow(1),
                       // Sized for the new picture, not kept from the old window.
                       // Esc closes it as the close box does.
                       {ExpectViewer("second.png", {120, 90}, {120, 90}),
                        ps::PressKey(kImageViewerWindow, ps::Step::Key::Escape), ps::Check([&] {
                            EXPECT_FALSE(platform::IsWindowOpen(*gui, kImageViewerWindow));
                            // The flag in ctx must fall together with the window; row 0 is then
                            // viewed again to show that closing leaves nothing in the way of a new
                            // one.
                            EXPECT_FALSE(ctx.imageViewerOpen);
                        })},
                       ViewFileOfRow(0),
                       {ExpectViewer("first.png", {300, 200}, {300, 200}), ExitClean()}}));
}

// Covers a failed load twice: broken.png while good.png is on show, which must stay, and
// missing.jpg after the close box, when no window may appear.
TEST_F(ImageViewer, PictureThatCannotBeLoadedLeavesTheShownOne)
{
    const std::string good = WritePicture("good.png", 64, 48);
    // Only twelve bytes long, so the file exists and yet holds no picture, unlike missing.jpg,
    // which is never written.
    const std::string broken =
        Write("broken.png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13});
    const std::string list = ListWithFiles({good, broken, folder.Path() + "missing.jpg"});
    platform::SharedImage shown;
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::Check([&] { shown = ctx.viewers.picture; })},
                       ViewFileOfRow(1),
                       {ps::AnswerMessage(MessageAnswer::Ok, "File Error", "Could not open image file"),
                        ExpectViewer("good.png", {64, 48}, {64, 48}), ps::Check([&] {
                            // Compares identity, not content: the viewer must keep the same image,
                            // not load an equal one again.
                            EXPECT_EQ(ctx.viewers.picture, shown);
                            // The window still draws its picture.
                            const QImage drawn =
                                platform::ClientWidget(*gui, kImageViewerWindow)->grab().toImage();
                            const int border = Area().frameWidth();
                            // The grab includes the scroll area's frame, so picture pixel (20, 10)
                            // lies further in by the frame's width on both axes. Pixels are stored
                            // row by row, 64 to a row, which puts it at index 10 * 64 + 20 = 660.
                            EXPECT_EQ(drawn.pixel(20 + border, 10 + border), shown->pixels[10 * 64 + 20]);
                        }),
                        ps::PressCloseBox(kImageViewerWindow)},
                       ViewFileOfRow(2),
                       {ps::AnswerMessage(MessageAnswer::Ok, "File Error", "Could not open image file"),
                        ps::Check([&] { EXPECT_FALSE(platform::IsWindowOpen(*gui, kImageViewerWindow)); }),
                        ExitClean()}}));
}

TEST_F(ImageViewer, StaysOnTopOnlyWhenTheOptionIsOne)
{
    const std::string list = ListWithFiles({WritePicture("a.png", 50, 50), WritePicture("b.png", 60, 60)});
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::Check([&] { EXPECT_FALSE(platform::IsTopmost(*gui, kImageViewerWindow)); })},
                       ViewFileOfRow(1),
                       {ps::Check([&] {
                           EXPECT_FALSE(platform::IsTopmost(*gui, kImageViewerWindow));
                           // Changed in the running settings while b.png is open; the next check
                           // comes after another view, so the option has to count by then at the
                           // latest.
                           ctx.settings.imageOnTop = 1;
                       })},
                       ViewFileOfRow(0),
                       {ps::Check([&] { EXPECT_TRUE(platform::IsTopmost(*gui, kImageViewerWindow)); }),
                        ExitClean()}}));
}

} // namespace
} // namespace ruru::testing
