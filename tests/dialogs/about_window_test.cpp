// The Help menu run by a scripted person: the About window's controls, its links opening the
// mail program and browser with the window left open, its own picture, and the help page.
#include "app/help_menu.h"
#include "dialogs/about_window.h"
#include "tests/app/desktop_fixture.h"
#include "viewers/image_viewer.h"

namespace ruru::testing {
namespace {

constexpr int kAbout = 1;
constexpr int kOk = 11;
constexpr int kMailLink = 16;
constexpr int kWebLink = 18;
constexpr int kPicture = 19;

using Launch = std::vector<std::string>;

class AboutWindow : public DesktopTest {
protected:
    static ps::Step Open() { return Menu(item::About); }
    bool IsOpen() const { return platform::IsWindowOpen(*gui, kAbout); }
};

TEST_F(AboutWindow, ShowsItsControlsWhereTheLayoutPutsThem)
{
    const struct {
        int control;
        std::string text;
        platform::Rect rect;
    } controls[] = {
        {kOk, "Ok", {100, 170, 200, 20}},
        {12, "Velorin Ruru - version 0.7", {110, 10, 280, 15}},
        {14, "Copyright (C) the Velorin Ruru authors", {110, 30, 280, 15}},
        {15, "E-mail : ", {110, 50, 50, 15}},
        {kMailLink, "ruru@example.org", {150, 50, 100, 15}},
        {17, "Web : ", {270, 50, 50, 15}},
        {kWebLink, "example.org", {305, 50, 80, 15}},
        {kPicture, "", {5, 5, 90, 150}},
        {20, "Thanks to :", {110, 70, 280, 15}},
        {21, "C. A. R. Hoare, for the quicksort algorithm", {110, 85, 280, 15}},
        {22, "Haavard Nord and Eirik Chambe-Eng, for Qt", {110, 100, 280, 15}},
        {24, "Freeware from the Velorin Ruru project", {110, 145, 280, 15}},
    };
    Run({}, {Open(), ps::Check([&] {
                 ASSERT_TRUE(IsOpen());
                 EXPECT_EQ(platform::WindowTitle(*gui, kAbout), "About Velorin Ruru");
                 EXPECT_EQ(platform::InnerSize(*gui, kAbout).width, 400);
                 EXPECT_EQ(platform::InnerSize(*gui, kAbout).height, 200);
                 EXPECT_TRUE(platform::IsTopmost(*gui, kAbout));
                 for (const auto& c : controls) {
                     const platform::Rect rect = platform::ControlRect(*gui, kAbout, c.control);
                     EXPECT_EQ(platform::ControlText(*gui, kAbout, c.control), c.text) << c.control;
                     EXPECT_EQ(rect.x, c.rect.x) << c.control;
                     EXPECT_EQ(rect.y, c.rect.y) << c.control;
                     EXPECT_EQ(rect.width, c.rect.width) << c.control;
                     EXPECT_EQ(rect.height, c.rect.height) << c.control;
                 }
                 const platform::SharedImage picture = platform::ShownPicture(*gui, kAbout, kPicture);
                 ASSERT_TRUE(picture);
                 EXPECT_EQ(picture->width, 88); // the inside of the sunken frame
                 EXPECT_EQ(picture->height, 148);
             }),
             ps::ClickButton(kAbout, kOk), ps::Check([&] { EXPECT_FALSE(IsOpen()); }), ExitClean()});
}

TEST_F(AboutWindow, EveryLinkClickOpensItsUrlAndTheWindowStaysOpen)
{
    Run({}, {Open(), ps::ClickButton(kAbout, kMailLink), ps::ClickButton(kAbout, kWebLink),
             ps::ClickButton(kAbout, kMailLink), ps::Check([&] {
                 EXPECT_TRUE(IsOpen());
                 const std::vector<Launch> expected = {{"xdg-open", "mailto:ruru@example.org"},
                                                       {"xdg-open", "http://example.org"},
                                                       {"xdg-open", "mailto:ruru@example.org"}};
                 EXPECT_EQ(script.launches(), expected);
             }),
             ps::PressCloseBox(kAbout), ps::Check([&] { EXPECT_FALSE(IsOpen()); }), ExitClean()});
}

TEST_F(AboutWindow, WithoutItsPictureTheFrameStaysEmpty)
{
    std::filesystem::remove(ctx.programFolder + "data/about.bmp");
    Run({}, {Open(), ps::Check([&] {
                 ASSERT_TRUE(IsOpen());
                 EXPECT_TRUE(platform::ControlExists(*gui, kAbout, kPicture));
                 EXPECT_FALSE(platform::ShownPicture(*gui, kAbout, kPicture));
                 EXPECT_TRUE(script.messages().empty());
             }),
             ps::ClickButton(kAbout, kOk), ExitClean()});
}

TEST_F(AboutWindow, LeavesThePictureOfAnOpenImageViewerAlone)
{
    const std::string photo = ctx.programFolder + "data/icons/hicolor/48x48/apps/velorin-ruru.png";
    platform::SharedImage viewerPicture;
    std::vector<std::uint32_t> viewerPixels;
    Run({}, {ps::Check([&] {
                 ShowImageViewer(ctx, photo);
                 viewerPicture = platform::ShownPicture(*gui, 7, kImagePicture);
                 ASSERT_TRUE(viewerPicture);
                 viewerPixels = viewerPicture->pixels;
             }),
             Open(), ps::ClickButton(kAbout, kOk), ps::Check([&] {
                 EXPECT_FALSE(IsOpen());
                 EXPECT_EQ(platform::ShownPicture(*gui, 7, kImagePicture), viewerPicture);
                 EXPECT_EQ(viewerPicture->width, 48);
                 EXPECT_EQ(viewerPicture->pixels, viewerPixels);
             }),
             ExitClean()});
}

TEST_F(DesktopTest, HelpTopicsOpensTheHelpPageFromItsFolderEvenWhenItIsMissing)
{
    Run({}, {Menu(item::HelpTopics), ps::Check([&] {
                 EXPECT_EQ(script.launches(),
                           (std::vector<Launch>{{"xdg-open", ctx.programFolder + "help/index.htm"}}));
                 EXPECT_EQ(script.launchFolders(), std::vector<std::string>{ctx.programFolder + "help/"});
                 EXPECT_TRUE(script.messages().empty());
             }),
             ExitClean()});
}

} // namespace
} // namespace ruru::testing
