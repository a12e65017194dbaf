// The Options dialog run by a scripted person: what the boxes show, what Ok writes, that
// Cancel and the close box write nothing, Assign Now, and the main window held still meanwhile.
#include "dialogs/options_dialog.h"
#include "tests/app/desktop_fixture.h"
#include "tests/storage/temp_folder.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

constexpr int kOptions = 5;
constexpr int kOk = 11;
constexpr int kCancel = 12;
constexpr int kTabs = 13;
constexpr int kAssignNow = 17;

// Box number and field, in the file's order of the fields.
const std::vector<std::pair<int, std::int8_t Settings::*>> kBoxes = {
    {18, &Settings::useInternalImageViewer},
    {19, &Settings::useInternalVideoViewer},
    {20, &Settings::useInternalSoundPlayer},
    {21, &Settings::imageOnTop},
    {22, &Settings::videoOnTop},
    {16, &Settings::associateOnStartup},
};

class OptionsDialog : public DesktopTest {
protected:
    static ps::Step Open() { return Menu(item::Options); }
    bool Checked(int box) const { return platform::IsChecked(*gui, kOptions, box); }
};

class OptionsShown : public OptionsDialog, public ::testing::WithParamInterface<Settings> {};

TEST_P(OptionsShown, OnlyTheValueOneShowsChecked)
{
    Run({}, {ps::Check([&] { ctx.settings = GetParam(); }), Open(), ps::Check([&] {
                 EXPECT_EQ(platform::WindowTitle(*gui, kOptions), "Options");
                 EXPECT_EQ(platform::InnerSize(*gui, kOptions).width, 400);
                 EXPECT_EQ(platform::InnerSize(*gui, kOptions).height, 300);
                 EXPECT_TRUE(platform::IsTopmost(*gui, kOptions));
                 EXPECT_EQ(platform::CurrentTabPage(*gui, kOptions, kTabs), 0);
                 EXPECT_EQ(platform::ControlRect(*gui, kOptions, kTabs).height, 255);
                 for (const auto& [box, field] : kBoxes)
                     EXPECT_EQ(Checked(box), GetParam().*field == 1) << "box " << box;
                 EXPECT_FALSE(Checked(14));
                 EXPECT_FALSE(Checked(15));
             }),
             ps::ClickButton(kOptions, kCancel), ExitClean()});
}

INSTANTIATE_TEST_SUITE_P(Values, OptionsShown,
                         ::testing::Values(Settings{1, 2, -1, 1, 0, 1}, Settings{0, 1, 1, 2, 1, -128},
                                           Settings{1, 1, 1, 1, 1, 1}));

TEST_F(OptionsDialog, OkWritesExactlyTheThirteenLinesAndRegistersNothing)
{
    test::WriteBytes(SettingsFile(), "IMAGEONTOP\r\n2\r\nENDFILE\r\n");
    Run({}, {Open(), ps::SetCheck(kOptions, 18, true), ps::SetCheck(kOptions, 22, true),
             ps::SetCheck(kOptions, 16, true), ps::SetCheck(kOptions, 14, true),
             ps::ClickButton(kOptions, kOk), ps::Check([&] {
                 EXPECT_FALSE(platform::IsWindowOpen(*gui, kOptions));
                 EXPECT_EQ(ReadFile(SettingsFile()), "USEINTERNALIMAGEVIEWER\r\n1\r\n"
                                                     "USEINTERNALVIDEOVIEWER\r\n0\r\n"
                                                     "USEINTERNALSOUNDPLAYER\r\n0\r\n"
                                                     "IMAGEONTOP\r\n0\r\n" // 2 showed unchecked
                                                     "VIDEOONTOP\r\n1\r\n"
                                                     "ASSOCIATEVLR\r\n1\r\n"
                                                     "ENDFILE\r\n");
                 EXPECT_EQ(ctx.settings, (Settings{1, 0, 0, 1, 0, 1}));
                 // The option takes effect at the next start, not now.
                 EXPECT_FALSE(std::filesystem::exists(ctx.userFolders.dataHome));
             }),
             ExitClean()});
}

TEST_F(OptionsDialog, OkWithNothingChangedStillWritesTheFile)
{
    Run({},
        {ps::Check([&] { std::filesystem::remove(SettingsFile()); }), Open(), ps::ClickButton(kOptions, kOk),
         ps::Check([&] { EXPECT_EQ(ReadFile(SettingsFile()), FormatSettings(Settings{})); }), ExitClean()});
}

class OptionsLeft : public OptionsDialog, public ::testing::WithParamInterface<bool> {};

TEST_P(OptionsLeft, CancelAndTheCloseBoxChangeNothing)
{
    const std::string before = "VIDEOONTOP\r\n1\r\nENDFILE\r\nhand-written tail\r\n";
    test::WriteBytes(SettingsFile(), before);
    const ps::Step leave = GetParam() ? ps::ClickButton(kOptions, kCancel) : ps::PressCloseBox(kOptions);
    Run({}, {Open(), ps::SetCheck(kOptions, 22, false), ps::SetCheck(kOptions, 18, true),
             ps::SetCheck(kOptions, 16, true), leave, ps::Check([&] {
                 EXPECT_FALSE(platform::IsWindowOpen(*gui, kOptions));
                 EXPECT_EQ(ReadFile(SettingsFile()), before);
                 EXPECT_EQ(ctx.settings, (Settings{0, 0, 0, 0, 0, 1}));
             }),
             ExitClean()});
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsLeft, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Cancel" : "CloseBox"; });

TEST_F(OptionsDialog, AssignNowRegistersAtOnceAndCancelKeepsTheRegistrationAndTheOption)
{
    test::WriteBytes(SettingsFile(), "ENDFILE\r\n");
    Run({}, {Open(), ps::ClickButton(kOptions, kAssignNow), ps::Check([&] {
                 EXPECT_TRUE(platform::IsWindowOpen(*gui, kOptions));
                 EXPECT_NE(ReadFile(DesktopEntry()).find("\nExec=" + ctx.programFolder + "velorin-ruru %f\n"),
                           std::string::npos);
                 EXPECT_FALSE(Checked(16));
             }),
             ps::ClickButton(kOptions, kCancel), ps::Check([&] {
                 EXPECT_TRUE(std::filesystem::exists(DesktopEntry()));
                 EXPECT_EQ(ctx.settings.associateOnStartup, 0);
                 EXPECT_EQ(ReadFile(SettingsFile()), "ENDFILE\r\n");
                 EXPECT_TRUE(script.messages().empty());
             }),
             ExitClean()});
}

TEST_F(OptionsDialog, TheMainWindowsMenusAndCloseBoxAreDroppedWhileItIsOpen)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, FiveTasks());
    Run({file}, {Open(), Menu(item::MarkAllCompleted), Menu(item::About), ps::PressCloseBox(kMainWindow),
                 ps::ClickButton(kOptions, kCancel), ps::Check([&] {
                     EXPECT_FALSE(ctx.doc.modified);
                     EXPECT_FALSE(ctx.quit);
                     EXPECT_FALSE(platform::IsWindowOpen(*gui, 1));
                     EXPECT_TRUE(platform::IsWindowOpen(*gui, kMainWindow));
                 }),
                 ExitClean()});
}

TEST_F(OptionsDialog, OkThatCannotWriteTheFileReportsItAndKeepsTheValuesForTheRun)
{
    Run({}, {ps::Check([&] {
                 // Something in the file's place that no write can replace.
                 std::filesystem::remove(SettingsFile());
                 std::filesystem::create_directories(SettingsFile() + "/keep");
             }),
             Open(), ps::SetCheck(kOptions, 21, true), ps::ClickButton(kOptions, kOk),
             ps::AnswerMessage(MessageAnswer::Ok, "Error", "An error occured while writing config.dat"),
             ps::Check([&] {
                 EXPECT_FALSE(platform::IsWindowOpen(*gui, kOptions));
                 EXPECT_EQ(ctx.settings.imageOnTop, 1);
                 EXPECT_TRUE(std::filesystem::is_directory(SettingsFile() + "/keep"));
             }),
             ExitClean(),
             ps::AnswerMessage(MessageAnswer::Ok, "Error", "An error occured while writing config.dat")});
}

} // namespace
} // namespace ruru::testing
