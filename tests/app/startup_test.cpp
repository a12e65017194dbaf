// Start-up: the command-line file, the empty list without one, the settings file and the
// ways the program ends.
#include "app/startup.h"
#include "tests/app/app_fixture.h"

#include <fstream>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// Checks start-up and exit by playing scripted user steps against the running program. One test
// calls the argument parser directly. The others hand Run the program arguments and a step list,
// where Check lambdas look at the live window and ctx between user actions, and most tests inspect
// files on disk after Run has returned. Step order matters: every message box needs its answering
// step at the point where it appears, and each list ends by leaving the program. Tests prepare
// files and folders under the fixture's folder before Run, because loading happens at start.
TEST(CommandLineFile, TakesTheFirstArgumentUnquotedAndAnchoredAtTheStartFolder)
{
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{""}, ""},
        {{"/abs/list.vlr"}, "/abs/list.vlr"},
        {{"list.vlr"}, "/start/list.vlr"},
        {{"sub/my list.vlr"}, "/start/sub/my list.vlr"},
        {{"\"/a b/my list.vlr\""}, "/a b/my list.vlr"},
        {{"\"rel list.vlr\" ignored"}, "/start/rel list.vlr"},
        {{"/first.vlr", "/second.vlr"}, "/first.vlr"},
    };
    // The label guards against the empty argument list, since front() on an empty vector is
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineFile(c.args, "/start/"), c.expected)
            << (c.args.empty() ? "(none)" : c.args.front());
}

TEST_F(AppTest, StartsWithoutArgumentsAsAnEmptyUnnamedList)
{
    // The settings file is checked while the window is still open, so a write that happened only
    // at exit would not satisfy the test.
    const int code = Run({}, {ps::Check([&] {
                                  EXPECT_EQ(Title(), "Velorin Ruru - Unnamed");
                                  EXPECT_EQ(Status(0), "Unnamed");
                                  EXPECT_EQ(Status(1), "Tasks : 0 / 0");
                                  EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"All"});
                                  EXPECT_EQ(ctx.doc.filterText, "All");
                                  EXPECT_EQ(ctx.versionText, "version 0.7");
                                  EXPECT_TRUE(std::filesystem::exists(folder.Path() + "data/config.dat"));
                              }),
                              ExitClean()});
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(platform::IsWindowOpen(*gui, kMainWindow));
    // The key has 22 letters and CR LF adds two, so 24 characters compare exactly the first line.
    EXPECT_EQ(ReadFile(folder.Path() + "data/config.dat").substr(0, 24), "USEINTERNALIMAGEVIEWER\r\n");
}

// Each case spells the path to the same file name, "my list.vlr", in another way, so a blank in
// the name is part of every one.
struct CommandLineCase {
    const char* name;
    // Has to end in a slash, because the file name is appended to it directly.
    std::string subFolder; // where the file lies, under the program folder
    bool quoted;
    bool relative; // given relative to the start folder
};

class CommandLineLoad : public AppTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineLoad, LoadsTheNamedFile)
{
    const CommandLineCase& c = GetParam();
    std::filesystem::create_directories(folder.Path() + c.subFolder);
    // Holds the full path however the argument is spelled; the status line must show this path
    // even when a relative name was given.
    const std::string file =
        WriteTodoFile(folder.Path() + c.subFolder + "my list.vlr", "Garden", {"Home", "Work"}, FiveTasks());
    // For quotedRelative the argument becomes "sub dir/my list.vlr" inside double quotes: the
    // relative form is chosen first, then wrapped.
    std::string arg = c.relative ? c.subFolder + "my list.vlr" : file;
    if (c.quoted)
        arg = "\"" + arg + "\"";
    // The program folder is not the start folder: a relative name must not resolve there.
    ctx.startFolder = folder.Path();
    ctx.programFolder = folder.Path() + "program/";
    // The new program folder needs its own data folder for config.dat; without one, error messages
    // would appear that no step here answers.
    std::filesystem::create_directories(ctx.programFolder + "data");

    Run({arg, "/ignored/second.vlr"},
        {ps::Check([&] {
             EXPECT_EQ(Title(), "Velorin Ruru - Garden");
             EXPECT_EQ(Status(0), file);
             EXPECT_EQ(Status(1), "Tasks : 5 / 5");
             EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Home", "Work"}));
             EXPECT_EQ(RowTexts().front(), "Paint door");
         }),
         ExitClean()});
}

// The generator's result becomes part of the test name, so case names must be unique and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Names, CommandLineLoad,
                         ::testing::Values(CommandLineCase{"absolute", "lists/", false, false},
                                           CommandLineCase{"quotedWithBlanks", "my lists/", true, false},
                                           CommandLineCase{"relativeToStartFolder", "my lists/", false, true},
                                           CommandLineCase{"quotedRelative", "sub dir/", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Read ahead on its own thread, a missing file is only created once the window is up: had the
// toolkit failed to start, no empty file would be left behind.
TEST_F(AppTest, AMissingCommandLineFileIsCreatedOnlyOnceTheProgramRuns)
{
    const std::string name = folder.Projects() + "new list.vlr";
    // get() waits for the read to finish, so the two checks below see its final outcome and not a
    // state in between.
    const StartFile early = BeginStartFileLoad(name, ctx.programFolder, true).get();
    EXPECT_EQ(early.status, LoadStatus::Unreadable);
    EXPECT_FALSE(std::filesystem::exists(name));

    Run({name}, {ps::Check([&] {
                     EXPECT_TRUE(std::filesystem::exists(name));
                     EXPECT_EQ(ctx.doc.path, name);
                     EXPECT_EQ(Status(0), name);
                     EXPECT_EQ(Rows(), 0);
                 }),
                 ExitClean()});
}

class InvalidCommandLineName : public AppTest, public ::testing::WithParamInterface<const char*> {};

// A rejected name differs from a start without arguments: the title lacks the " - Unnamed" part,
// although the document's path is "Unnamed" in both.
TEST_P(InvalidCommandLineName, LoadsNothing)
{
    const std::string name = folder.Projects() + GetParam();
    Run({name}, {ps::Check([&] {
                     EXPECT_EQ(Title(), "Velorin Ruru");
                     EXPECT_EQ(Rows(), 0);
                     EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"All"});
                     EXPECT_EQ(ctx.doc.path, "Unnamed");
                 }),
                 ExitClean()});
    // Covers "dir/" as well: neither a file nor a folder may appear under a rejected name.
    EXPECT_FALSE(std::filesystem::exists(name));
}

INSTANTIATE_TEST_SUITE_P(Names, InvalidCommandLineName,
                         ::testing::Values("bad?.vlr", "dir/", "a|b.vlr", "x:y.vlr"));

class NoDataFolder : public AppTest {
protected:
    // Passing false gives a fixture in which config.dat can be neither read nor written, as the
    // two messages in the next test show.
    NoDataFolder() : AppTest(false) {}
};

TEST_F(NoDataFolder, ReportsTheSettingsFileOnStartAndExit)
{
    // The write error comes up after the exit command, so its answer follows ExitClean. Neither
    // failure changes the exit code, and a failed read leaves the settings at their defaults.
    const int code =
        Run({}, {ps::AnswerMessage(MessageAnswer::Ok, "Error", "An error occured while reading config.dat"),
                 ps::Check([&] { EXPECT_EQ(ctx.settings, Settings{}); }), ExitClean(),
                 ps::AnswerMessage(MessageAnswer::Ok, "Error", "An error occured while writing config.dat")});
    EXPECT_EQ(code, 0);
}

TEST_F(AppTest, ReadsTheSettingsAtStart)
{
    // Binary mode keeps each CR LF exactly as written, on platforms that translate line ends too.
    std::ofstream(folder.Path() + "data/config.dat", std::ios::binary) << "IMAGEONTOP\r\n1\r\nENDFILE\r\n";
    Run({}, {ps::Check([&] {
                 EXPECT_EQ(ctx.settings.imageOnTop, 1);
                 EXPECT_EQ(ctx.settings.useInternalImageViewer, 0);
             }),
             ExitClean()});
}

TEST_F(AppTest, ExitWritesTheSettingsEvenWhenCancelled)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {}, FiveTasks());
    const std::string settingsFile = folder.Path() + "data/config.dat";
    // Marking all tasks completed modifies the document, which is what makes Exit ask. Cancel then
    // keeps the program running, yet videoOnTop is already in the file: the settings are written
    // whatever the answer to the question.
    Run({file},
        {ps::Check([&] { ctx.settings.videoOnTop = 1; }), Menu(item::MarkAllCompleted), Menu(item::Exit),
         ps::AnswerMessage(MessageAnswer::Cancel, "Save Changes?",
                           "The file has been modified. Do you want to save the changes?"),
         ps::Check([&] {
             EXPECT_FALSE(ctx.quit);
             EXPECT_NE(ReadFile(settingsFile).find("VIDEOONTOP\r\n1\r\n"), std::string::npos);
             EXPECT_TRUE(ctx.doc.modified);
         }),
         Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No)});
    // No means no: the file keeps its unmarked tasks.
    EXPECT_NE(ReadFile(file).find("Paint door\r\nHome\r\n\r\n3\r\n0\r\n"), std::string::npos);
}

TEST_F(AppTest, CloseBoxActsAsExit)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {}, FiveTasks());
    // The first press is cancelled and must leave the window open; the second is answered Yes, so
    // the list is saved before the program ends.
    const int code =
        Run({file}, {Menu(item::MarkAllCompleted), ps::PressCloseBox(kMainWindow),
                     ps::AnswerMessage(MessageAnswer::Cancel, "Save Changes?"),
                     ps::Check([&] { EXPECT_TRUE(platform::IsWindowOpen(*gui, kMainWindow)); }),
                     ps::PressCloseBox(kMainWindow), ps::AnswerMessage(MessageAnswer::Yes, "Save Changes?")});
    EXPECT_EQ(code, 0);
    // In this stretch the 3 is the priority and the 1 after it the completed value; it was 0
    // before the tasks were marked.
    EXPECT_NE(ReadFile(file).find("Paint door\r\nHome\r\n\r\n3\r\n1\r\n"), std::string::npos);
}

} // namespace
} // namespace ruru::testing
