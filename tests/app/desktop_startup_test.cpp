// Start-up as a desktop program: the file-type registration when the option is on, its
// failures, and a system-wide install whose program folder cannot be written.
#include "app/file_commands.h"
#include "dialogs/options_dialog.h"
#include "tests/app/desktop_fixture.h"
#include "tests/storage/read_only_folder.h"
#include "tests/storage/temp_folder.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// Prepares a settings file and folders on disk, runs the program, and checks what start-up wrote
// to the user's data and config folders. The settings must be in place before Run, because the
// option under test acts during start-up. The checks run as scripted steps while the main window
// is open, and the last step closes the program.
class DesktopStartup : public DesktopTest {
protected:
    void EnableAssociation() const { test::WriteBytes(SettingsFile(), "ASSOCIATEVLR\r\n1\r\nENDFILE\r\n"); }
};

TEST_F(DesktopStartup, RegistersTheFixedProgramInAFolderWithBlanksWhenTheOptionIsOn)
{
    // The running executable is this test program: the entry still names velorin-ruru.
    ctx.programFolder = folder.Path() + "my ruru/";
    std::filesystem::create_directories(ctx.programFolder + "data");
    CopyProgramPictures(ctx.programFolder);
    // Must follow the change of ctx.programFolder, since SettingsFile() builds its path from that
    // field at each call.
    EnableAssociation();
    Run({},
        {ps::Check([&] {
             // The quotes keep a path with a blank as one argument, and the leading line feed ties
             // the match to the start of a line.
             EXPECT_NE(ReadFile(DesktopEntry()).find("\nExec=\"" + ctx.programFolder + "velorin-ruru\" %f\n"),
                       std::string::npos);
             EXPECT_TRUE(
                 std::filesystem::exists(ctx.userFolders.dataHome + "mime/packages/velorin-ruru.xml"));
             EXPECT_TRUE(script.messages().empty());
         }),
         ExitClean()});
}

TEST_F(DesktopStartup, RegistersNothingWhenTheOptionIsOff)
{
    test::WriteBytes(SettingsFile(), "ASSOCIATEVLR\r\n2\r\nENDFILE\r\n");
    // The fixture only names the data folder and never creates it, so its absence shows that
    // start-up wrote nothing there.
    Run({},
        {ps::Check([&] { EXPECT_FALSE(std::filesystem::exists(ctx.userFolders.dataHome)); }), ExitClean()});
}

TEST_F(DesktopStartup, EachFailedStepShowsOneBoxAndStartUpGoesOn)
{
    EnableAssociation();
    std::filesystem::create_directories(folder.Path() + "home");
    // A plain file in place of the folder makes everything below home/share fail, while
    // home/config can still be created.
    test::WriteBytes(folder.Path() + "home/share", "a file where the data folder should be");
    const ps::Step box = ps::AnswerMessage(MessageAnswer::Ok, "Fehler", "Ein Fehler ist aufgetreten");
    Run({},
        {box, box, box, ps::Check([&] {
             EXPECT_TRUE(platform::IsWindowOpen(*gui, kMainWindow));
             // This entry lies under the config folder, so it shows that the steps after a failure
             // still ran.
             EXPECT_NE(ReadFile(ctx.userFolders.configHome + "mimeapps.list").find("velorin-ruru.desktop"),
                       std::string::npos);
         }),
         ExitClean()});
}

TEST_F(DesktopStartup, AReadOnlyInstallKeepsItsSettingsAndProjectsInTheUsersFolders)
{
    test::WriteBytes(SettingsFile(), "IMAGEONTOP\r\n1\r\nENDFILE\r\n");
    std::filesystem::remove_all(ctx.programFolder + "projects"); // an install has none
    // The settings file and the removal of projects/ have to come first, as neither can be done
    // once the folders are read-only.
    const test::ReadOnlyFolder data(ctx.programFolder + "data");
    const test::ReadOnlyFolder program(ctx.programFolder);
    // Where the folders cannot be made read-only the test would prove nothing, so it is skipped
    // with the reason.
    if (!data.ok || !program.ok)
        GTEST_SKIP() << data.why << program.why;
    const std::string userSettings = ctx.userFolders.configHome + "velorin-ruru/config.dat";
    const std::string userProjects = ctx.userFolders.dataHome + "velorin-ruru/projects/";

    // No message at all: the script fails on any requester it did not expect.
    const int code = Run(
        {},
        {ps::Check([&] {
             EXPECT_TRUE(std::filesystem::exists(userSettings));
             EXPECT_EQ(ctx.settings, Settings{});
             EXPECT_EQ(ProjectsFolder(ctx), userProjects);
             EXPECT_TRUE(std::filesystem::is_directory(userProjects));
         }),
         Menu(item::Options), ps::SetCheck(options_dialog::kWindow, options_dialog::kImageViewerBox, true),
         ps::ClickButton(options_dialog::kWindow, options_dialog::kOkButton), ps::Check([&] {
             EXPECT_NE(ReadFile(userSettings).find("USEINTERNALIMAGEVIEWER\r\n1\r\n"), std::string::npos);
         }),
         ExitClean()});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(script.messages().empty());
    // The changed option went to the user's file alone; the installed one keeps its bytes.
    EXPECT_EQ(ReadFile(SettingsFile()), "IMAGEONTOP\r\n1\r\nENDFILE\r\n");
}

} // namespace
} // namespace ruru::testing
