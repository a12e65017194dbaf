// The Options dialog run by a scripted person: what the boxes show, what Ok writes, that
// Cancel and the close box write nothing, Assign Now, and the main window held still meanwhile.
#include "dialogs/about_window.h"
#include "dialogs/options_dialog.h"
#include "tests/app/desktop_fixture.h"
#include "tests/storage/temp_folder.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

using namespace options_dialog;

// Box number and field, in the file's order of the fields.
const std::vector<std::pair<int, std::int8_t Settings::*>> kBoxes = {
    {kImageViewerBox, &Settings::useInternalImageViewer},
    {kVideoViewerBox, &Settings::useInternalVideoViewer},
    {kSoundPlayerBox, &Settings::useInternalSoundPlayer},
    {kImageOnTopBox, &Settings::imageOnTop},
    {kVideoOnTopBox, &Settings::videoOnTop},
    {kAssociateBox, &Settings::associateOnStartup},
};

// Shares the opening step and the box query between the plain tests here and the two parameterized
// fixtures derived from it.
class OptionsDialog : public DesktopTest {
protected:
    // Only builds the step; the dialog opens when Run reaches it, so the same call can stand
    // anywhere in a script.
    static ps::Step Open() { return Menu(item::Options); }
    // Reads the live window, so it belongs inside a ps::Check that runs while the dialog is open.
    bool Checked(int box) const { return platform::IsChecked(*gui, kWindow, box); }
};

// The parameter is a whole Settings value, so one case covers the six boxes together.
class OptionsShown : public OptionsDialog, public ::testing::WithParamInterface<Settings> {};

// Puts the parameter into ctx.settings, opens the dialog and compares each box with its field.
// Cancel then leaves without writing the odd values anywhere.
TEST_P(OptionsShown, OnlyTheValueOneShowsChecked)
{
    // The values are set by a step that runs before Open(), so they reach the dialog straight from
    // memory, with no settings file parsed in between.
    Run({}, {ps::Check([&] { ctx.settings = GetParam(); }), Open(), ps::Check([&] {
                 EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "Options");
                 EXPECT_EQ(platform::InnerSize(*gui, kWindow).width, 400);
                 EXPECT_EQ(platform::InnerSize(*gui, kWindow).height, 300);
                 EXPECT_TRUE(platform::IsTopmost(*gui, kWindow));
                 EXPECT_EQ(platform::CurrentTabPage(*gui, kWindow, kTabPanel), 0);
                 EXPECT_EQ(platform::ControlRect(*gui, kWindow, kTabPanel).height, 255);
                 // The rule is equality with 1, not "non-zero": a field holding 2, -1 or -128 has
                 // to show an unchecked box.
                 for (const auto& [box, field] : kBoxes)
                     EXPECT_EQ(Checked(box), GetParam().*field == 1) << "box " << box;
                 // The two autosort boxes have no field in kBoxes. They must start unchecked for
                 // every parameter, even the one where all six fields are 1.
                 EXPECT_FALSE(Checked(kAutosortTasksBox));
                 EXPECT_FALSE(Checked(kAutosortCategoriesBox));
             }),
             ps::ClickButton(kWindow, kCancelButton), ExitClean()});
}

// The braces fill Settings in its declaration order, which is not the order of kBoxes. The first
// two sets mix 0 and 1 with values outside them; the third is all ones, so every box with a field
// must show checked.
INSTANTIATE_TEST_SUITE_P(Values, OptionsShown,
                         ::testing::Values(Settings{1, 2, -1, 1, 0, 1}, Settings{0, 1, 1, 2, 1, -128},
                                           Settings{1, 1, 1, 1, 1, 1}));

// Thirteen lines are six names, six values and ENDFILE. Checking the associate box only stores the
// option: the data home must still be absent afterwards, which proves something only as long as no
// other step of the run creates that folder.
TEST_F(OptionsDialog, OkWritesExactlyTheThirteenLinesAndRegistersNothing)
{
    // Image On Top starts as 2 and its box is never touched. Ok reads the boxes, not the old
    // values, so the unchecked box turns the 2 into 0.
    test::WriteBytes(SettingsFile(), "IMAGEONTOP\r\n2\r\nENDFILE\r\n");
    Run({},
        {Open(), ps::SetCheck(kWindow, kImageViewerBox, true), ps::SetCheck(kWindow, kVideoOnTopBox, true),
         ps::SetCheck(kWindow, kAssociateBox, true), ps::SetCheck(kWindow, kAutosortTasksBox, true),
         ps::ClickButton(kWindow, kOkButton), ps::Check([&] {
             EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
             // The whole file is compared, so the checked autosort box must have left no line of
             // its own.
             EXPECT_EQ(ReadFile(SettingsFile()), "USEINTERNALIMAGEVIEWER\r\n1\r\n"
                                                 "USEINTERNALVIDEOVIEWER\r\n0\r\n"
                                                 "USEINTERNALSOUNDPLAYER\r\n0\r\n"
                                                 "IMAGEONTOP\r\n0\r\n" // 2 showed unchecked
                                                 "VIDEOONTOP\r\n1\r\n"
                                                 "ASSOCIATEVLR\r\n1\r\n"
                                                 "ENDFILE\r\n");
             // The values in memory must agree with the file: three boxes with a field were
             // checked, so three ones.
             EXPECT_EQ(ctx.settings, (Settings{1, 0, 0, 1, 0, 1}));
             // The option takes effect at the next start, not now.
             EXPECT_FALSE(std::filesystem::exists(ctx.userFolders.dataHome));
         }),
         ExitClean()});
}

// Ok does not compare old and new values first; it writes even if no box was touched.
TEST_F(OptionsDialog, OkWithNothingChangedStillWritesTheFile)
{
    // The file is removed after the start and looked at before the exit, so the bytes found can
    // only come from Ok.
    Run({},
        {ps::Check([&] { std::filesystem::remove(SettingsFile()); }), Open(),
         ps::ClickButton(kWindow, kOkButton),
         ps::Check([&] { EXPECT_EQ(ReadFile(SettingsFile()), FormatSettings(Settings{})); }), ExitClean()});
}

// True leaves through Cancel, false through the close box.
class OptionsLeft : public OptionsDialog, public ::testing::WithParamInterface<bool> {};

TEST_P(OptionsLeft, CancelAndTheCloseBoxChangeNothing)
{
    // The text after ENDFILE and the absent settings would both be lost in a rewrite, since Ok
    // writes its fixed thirteen lines. Equal bytes therefore show that the file was not written at
    // all, not merely written with the same values.
    const std::string before = "VIDEOONTOP\r\n1\r\nENDFILE\r\nhand-written tail\r\n";
    test::WriteBytes(SettingsFile(), before);
    const ps::Step leave = GetParam() ? ps::ClickButton(kWindow, kCancelButton) : ps::PressCloseBox(kWindow);
    // One box goes from checked to unchecked and two the other way, so a change that slipped
    // through would show in either direction.
    Run({},
        {Open(), ps::SetCheck(kWindow, kVideoOnTopBox, false), ps::SetCheck(kWindow, kImageViewerBox, true),
         ps::SetCheck(kWindow, kAssociateBox, true), leave, ps::Check([&] {
             EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
             EXPECT_EQ(ReadFile(SettingsFile()), before);
             // The single 1 is VIDEOONTOP from the file: that field comes last in Settings,
             // although kBoxes lists it fifth. Fields without a line in the file are 0.
             EXPECT_EQ(ctx.settings, (Settings{0, 0, 0, 0, 0, 1}));
         }),
         ExitClean()});
}

// Turns the bool into a readable test name.
INSTANTIATE_TEST_SUITE_P(Ways, OptionsLeft, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Cancel" : "CloseBox"; });

// The button and the associate box are independent: the button registers immediately, without
// checking the box, and Cancel takes back neither the registration nor anything in the settings.
TEST_F(OptionsDialog, AssignNowRegistersAtOnceAndCancelKeepsTheRegistrationAndTheOption)
{
    // A file with no settings in it makes any later write visible in the byte comparison.
    test::WriteBytes(SettingsFile(), "ENDFILE\r\n");
    Run({}, {Open(), ps::ClickButton(kWindow, kAssignNowButton), ps::Check([&] {
                 EXPECT_TRUE(platform::IsWindowOpen(*gui, kWindow));
                 // The leading newline ties the match to the start of a line, so a key that merely
                 // ends in "Exec" cannot satisfy it. "%f" is the desktop entry code for one file
                 // argument.
                 EXPECT_NE(ReadFile(DesktopEntry()).find("\nExec=" + ctx.programFolder + "velorin-ruru %f\n"),
                           std::string::npos);
                 EXPECT_FALSE(Checked(kAssociateBox));
             }),
             ps::ClickButton(kWindow, kCancelButton), ps::Check([&] {
                 EXPECT_TRUE(std::filesystem::exists(DesktopEntry()));
                 EXPECT_EQ(ctx.settings.associateOnStartup, 0);
                 EXPECT_EQ(ReadFile(SettingsFile()), "ENDFILE\r\n");
                 // Neither a success nor an error message may have appeared during the run.
                 EXPECT_TRUE(script.messages().empty());
             }),
             ExitClean()});
}

TEST_F(OptionsDialog, TheMainWindowsMenusAndCloseBoxAreDroppedWhileItIsOpen)
{
    // A list with tasks gives Mark All Completed something to work on, so the unmodified document
    // below means something.
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, FiveTasks());
    Run({file}, {Open(), Menu(item::MarkAllCompleted), Menu(item::About), ps::PressCloseBox(kMainWindow),
                 ps::ClickButton(kWindow, kCancelButton), ps::Check([&] {
                     // Looked at after the dialog has closed, so events that were merely postponed
                     // would show up here as well as events that got through.
                     EXPECT_FALSE(ctx.doc.modified);
                     EXPECT_FALSE(ctx.quit);
                     EXPECT_FALSE(platform::IsWindowOpen(*gui, about_window::kWindow));
                     EXPECT_TRUE(platform::IsWindowOpen(*gui, kMainWindow));
                 }),
                 ExitClean()});
}

// The error is answered twice in this script: once for Ok, and once after the exit, which tries to
// write the settings again. Without the second answer the last message would have no reply.
TEST_F(OptionsDialog, OkThatCannotWriteTheFileReportsItAndKeepsTheValuesForTheRun)
{
    Run({}, {ps::Check([&] {
                 // Something in the file's place that no write can replace.
                 std::filesystem::remove(SettingsFile());
                 // The inner folder keeps the directory from being empty, so neither a plain
                 // remove nor a rename of a file over it can clear the place.
                 std::filesystem::create_directories(SettingsFile() + "/keep");
             }),
             Open(), ps::SetCheck(kWindow, kImageOnTopBox, true), ps::ClickButton(kWindow, kOkButton),
             ps::AnswerMessage(MessageAnswer::Ok, "Error", "An error occured while writing config.dat"),
             ps::Check([&] {
                 // The failed write does not hold the dialog open, and the new value stays in
                 // memory.
                 EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
                 EXPECT_EQ(ctx.settings.imageOnTop, 1);
                 EXPECT_TRUE(std::filesystem::is_directory(SettingsFile() + "/keep"));
             }),
             ExitClean(),
             ps::AnswerMessage(MessageAnswer::Ok, "Error", "An error occured while writing config.dat")});
}

} // namespace
} // namespace ruru::testing
