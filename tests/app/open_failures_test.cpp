// Help Topics and View/Edit External File when the desktop's opener fails: the real launcher
// starts a stand-in xdg-open found on PATH (or none at all), and the box that says so comes
// while the window goes on taking events.
#include "tests/app/app_fixture.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// PATH for the test's run: a folder holding only the stand-in opener, when there is one.
class OpenerOnPath {
public:
    OpenerOnPath(const std::string& folder, const std::optional<std::string>& script)
    {
        std::filesystem::create_directories(folder);
        if (script) {
            const std::string opener = folder + "xdg-open";
            std::ofstream(opener) << "#!/bin/sh\n" << *script << "\n";
            ::chmod(opener.c_str(), 0700);
        }
        if (const char* path = std::getenv("PATH"))
            saved = path;
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~OpenerOnPath() { ::setenv("PATH", saved.c_str(), 1); }
    OpenerOnPath(const OpenerOnPath&) = delete;
    OpenerOnPath& operator=(const OpenerOnPath&) = delete;

private:
    std::string saved;
};

const char* const kNoProgram = "no program is set up for this kind of file (xdg-open exited with status 3).";
const char* const kNoOpener =
    "xdg-open, the desktop's opener, could not be started (No such file or directory).";

struct OpenCase {
    const char* name;
    std::optional<std::string> opener; // the stand-in's script; none: no xdg-open on PATH
    bool help;                         // Help Topics, else View/Edit External File
    std::string text;                  // after "Could not open " and the program folder
};

class OpenFailure : public AppTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    OpenFailure() { std::filesystem::create_directories(folder.Path() + "help"); } // the opener's folder
    std::unique_ptr<platform::ShellLauncher> launcher = platform::CreateXdgLauncher(*gui);
};

TEST_P(OpenFailure, IsReportedWithTheFile)
{
    const OpenCase& c = GetParam();
    const OpenerOnPath path(folder.Path() + "bin/", c.opener);
    script.StartLaunchesWith(*launcher);
    std::vector<Task> tasks = FiveTasks();
    tasks[0].externalFile = "notes.odt";
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    std::ofstream(folder.Path() + "notes.odt") << "notes";
    std::vector<ps::Step> steps;
    if (c.help)
        steps = {ps::PressShortcut(kMainWindow, "F1")};
    else
        steps = {ps::SelectRow(kMainWindow, kTaskList, 0), Menu(item::ViewExternalFile)};
    steps.push_back(
        ps::AwaitMessage(MessageAnswer::Ok, "File Error", "Could not open " + folder.Path() + c.text));
    steps.push_back(ExitClean());
    EXPECT_EQ(Run({file}, std::move(steps)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Openers, OpenFailure,
    ::testing::Values(OpenCase{"HelpExit3", "exit 3", true, std::string("help/index.htm: ") + kNoProgram},
                      OpenCase{"HelpNoOpener", std::nullopt, true,
                               std::string("help/index.htm: ") + kNoOpener},
                      OpenCase{"FileExit3", "exit 3", false, std::string("notes.odt: ") + kNoProgram},
                      OpenCase{"FileNoOpener", std::nullopt, false, std::string("notes.odt: ") + kNoOpener}),
    [](const auto& param) { return std::string(param.param.name); });

// An opener that runs on (as some desktops' does while the program it started runs) leaves the
// window working; its failure is told whenever it ends.
TEST_F(OpenFailure, TheWindowGoesOnWhileTheOpenerRuns)
{
    const std::string go = folder.Path() + "go";
    ASSERT_EQ(::mkfifo(go.c_str(), 0600), 0);
    const OpenerOnPath path(folder.Path() + "bin/", "read line < '" + go + "'; exit 3");
    script.StartLaunchesWith(*launcher);
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    int writer = -1;
    Run({file},
        {ps::PressShortcut(kMainWindow, "F1"), ps::SelectRow(kMainWindow, kTaskList, 2), ps::Check([&] {
             EXPECT_EQ(platform::CurrentListRow(*gui, kMainWindow, kTaskList), 2);
             EXPECT_TRUE(script.messages().empty());
             // Read and write: opens at once, and the line waits for the opener.
             writer = ::open(go.c_str(), O_RDWR | O_CLOEXEC);
             ASSERT_GE(writer, 0);
             ASSERT_EQ(::write(writer, "go\n", 3), 3);
         }),
         ps::AwaitMessage(MessageAnswer::Ok, "File Error",
                          "Could not open " + folder.Path() + "help/index.htm: " + kNoProgram),
         ExitClean()});
    if (writer >= 0)
        ::close(writer);
}

} // namespace
} // namespace ruru::testing
