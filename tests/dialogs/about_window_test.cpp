// The Help menu run by a scripted person: the About window's controls, its links opening the
// mail program and browser with the window left open, its own picture, and the help page.
#include "app/help_menu.h"
#include "dialogs/about_window.h"
#include "tests/app/desktop_fixture.h"
#include "viewers/image_viewer.h"
#include "viewers/viewer_frame.h"

namespace ruru::testing {
namespace {

using namespace about_window;

using Launch = std::vector<std::string>;

// Open only makes a step for the script, whereas IsOpen asks the running window system at once.
// IsOpen therefore belongs inside a Check, which runs when the script reaches it.
class AboutWindow : public DesktopTest {
protected:
    static ps::Step Open() { return Menu(item::About); }
    bool IsOpen() const { return platform::IsWindowOpen(*gui, kWindow); }
};

TEST_F(AboutWindow, ShowsItsControlsWhereTheLayoutPutsThem)
{
    // The rectangles are x, y, width and height, compared exactly. Some overlap: the mail label
    // spans 110 to 160 while its link starts at 150, and the web label reaches 320 while its link
    // starts at 305. Moving a control in the dialog means changing its row here.
    const struct {
        int control;
        std::string text;
        platform::Rect rect;
    } controls[] = {
        {kOkButton, "Ok", {100, 170, 200, 20}},
        {kTitleLine, "Velorin Ruru - version 0.7", {110, 10, 280, 15}},
        {kCopyrightLine, "Copyright (C) the Velorin Ruru authors", {110, 30, 280, 15}},
        {kMailLabel, "E-mail : ", {110, 50, 50, 15}},
        {kMailLink, "ruru@example.org", {150, 50, 100, 15}},
        {kWebLabel, "Web : ", {270, 50, 50, 15}},
        {kWebLink, "example.org", {305, 50, 80, 15}},
        {kPicture, "", {5, 5, 90, 150}},
        {kThanksLine, "Thanks to :", {110, 70, 280, 15}},
        {kQuicksortLine, "C. A. R. Hoare, for the quicksort algorithm", {110, 85, 280, 15}},
        {kQtLine, "Haavard Nord and Eirik Chambe-Eng, for Qt", {110, 100, 280, 15}},
        {kFreewareLine, "Freeware from the Velorin Ruru project", {110, 145, 280, 15}},
    };
    Run({}, {Open(), ps::Check([&] {
                 // A failed ASSERT leaves just this lambda, so it guards the queries below it and
                 // does not by itself stop the steps that follow.
                 ASSERT_TRUE(IsOpen());
                 EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "About Velorin Ruru");
                 EXPECT_EQ(platform::InnerSize(*gui, kWindow).width, 400);
                 EXPECT_EQ(platform::InnerSize(*gui, kWindow).height, 200);
                 EXPECT_TRUE(platform::IsTopmost(*gui, kWindow));
                 // The control number is added to each expectation, since the loop would otherwise
                 // not tell which row failed.
                 for (const auto& c : controls) {
                     const platform::Rect rect = platform::ControlRect(*gui, kWindow, c.control);
                     EXPECT_EQ(platform::ControlText(*gui, kWindow, c.control), c.text) << c.control;
                     EXPECT_EQ(rect.x, c.rect.x) << c.control;
                     EXPECT_EQ(rect.y, c.rect.y) << c.control;
                     EXPECT_EQ(rect.width, c.rect.width) << c.control;
                     EXPECT_EQ(rect.height, c.rect.height) << c.control;
                 }
                 // The picture control is 90 by 150; one pixel of frame on each side leaves 88 by
                 // 148. The image is asserted before it is dereferenced.
                 const platform::SharedImage picture = platform::ShownPicture(*gui, kWindow, kPicture);
                 ASSERT_TRUE(picture);
                 EXPECT_EQ(picture->width, 88); // the inside of the sunken frame
                 EXPECT_EQ(picture->height, 148);
             }),
             ps::ClickButton(kWindow, kOkButton), ps::Check([&] { EXPECT_FALSE(IsOpen()); }), ExitClean()});
}

TEST_F(AboutWindow, EveryLinkClickOpensItsUrlAndTheWindowStaysOpen)
{
    // The mail link is clicked a second time after the web link, which shows that a link goes on
    // working once used and that another click does not disturb it.
    Run({}, {Open(), ps::ClickButton(kWindow, kMailLink), ps::ClickButton(kWindow, kWebLink),
             ps::ClickButton(kWindow, kMailLink), ps::Check([&] {
                 EXPECT_TRUE(IsOpen());
                 const std::vector<Launch> expected = {{"xdg-open", "mailto:ruru@example.org"},
                                                       {"xdg-open", "http://example.org"},
                                                       {"xdg-open", "mailto:ruru@example.org"}};
                 EXPECT_EQ(script.launches(), expected);
             }),
             ps::PressCloseBox(kWindow), ps::Check([&] { EXPECT_FALSE(IsOpen()); }), ExitClean()});
}

TEST_F(AboutWindow, WithoutItsPictureTheFrameStaysEmpty)
{
    // The file has to go before Run, because the window is opened by the first step of the script.
    std::filesystem::remove(ctx.programFolder + "data/about.bmp");
    Run({}, {Open(), ps::Check([&] {
                 ASSERT_TRUE(IsOpen());
                 // The control itself must still exist: a missing file empties the frame, does not
                 // remove it, and raises no message.
                 EXPECT_TRUE(platform::ControlExists(*gui, kWindow, kPicture));
                 EXPECT_FALSE(platform::ShownPicture(*gui, kWindow, kPicture));
                 EXPECT_TRUE(script.messages().empty());
             }),
             ps::ClickButton(kWindow, kOkButton), ExitClean()});
}

TEST_F(AboutWindow, LeavesThePictureOfAnOpenImageViewerAlone)
{
    const std::string photo = ctx.programFolder + "data/icons/hicolor/48x48/apps/velorin-ruru.png";
    // These two live outside the steps because the first Check fills them and a later one compares
    // with them.
    platform::SharedImage viewerPicture;
    std::vector<std::uint32_t> viewerPixels;
    Run({}, {ps::Check([&] {
                 ShowImageViewer(ctx, photo);
                 viewerPicture = platform::ShownPicture(*gui, kImageViewerWindow, kImagePicture);
                 ASSERT_TRUE(viewerPicture);
                 // The pixels are copied as well as the image handle. The handle reveals a picture
                 // that was swapped for another, the copy one that was painted over in place.
                 viewerPixels = viewerPicture->pixels;
             }),
             Open(), ps::ClickButton(kWindow, kOkButton), ps::Check([&] {
                 EXPECT_FALSE(IsOpen());
                 EXPECT_EQ(platform::ShownPicture(*gui, kImageViewerWindow, kImagePicture), viewerPicture);
                 // The viewer's picture keeps its own width of 48 and does not take on the 88 of
                 // the About picture.
                 EXPECT_EQ(viewerPicture->width, 48);
                 EXPECT_EQ(viewerPicture->pixels, viewerPixels);
             }),
             ExitClean()});
}

TEST_F(DesktopTest, HelpTopicsOpensTheHelpPageFromItsFolderEvenWhenItIsMissing)
{
    Run({}, {Menu(item::HelpTopics), ps::Check([&] {
                 // The page is handed over by its full path as one single launch, and nothing is
                 // reported to the user.
                 EXPECT_EQ(script.launches(),
                           (std::vector<Launch>{{"xdg-open", ctx.programFolder + "help/index.htm"}}));
                 // The folder recorded with the launch is the help folder, not the program folder
                 // above it.
                 EXPECT_EQ(script.launchFolders(), std::vector<std::string>{ctx.programFolder + "help/"});
                 EXPECT_TRUE(script.messages().empty());
             }),
             ExitClean()});
}

} // namespace
} // namespace ruru::testing
