// OpenWithShell: which single argument the opener gets and in which working folder, and what
// the person is told when it fails; the real launcher: that these reach the started program as
// bytes, that it never waits for the program, and how a failed program ended.
#include "gui_test_fixture.h"
#include "platform/gui_state.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruru::platform::testing {
namespace {

struct Recorder final : ShellLauncher {
    void StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override
    {
        programs.push_back(program);
        argumentLists.push_back(arguments);
        folders.push_back(workingFolder);
    }
    std::vector<std::string> programs;
    std::vector<std::vector<std::string>> argumentLists;
    std::vector<std::string> folders;
};

TEST(OpenWithShell, OneArgumentAndTheFileFolderAsWorkingFolder)
{
    struct Case {
        const char* programFolder;
        const char* input;
        const char* argument;
        const char* folder;
    };
    const Case cases[] = {
        {"/opt/ruru/", "help/index.htm", "/opt/ruru/help/index.htm", "/opt/ruru/help/"},
        {"/opt/ruru", "notes.txt", "/opt/ruru/notes.txt", "/opt/ruru/"},
        {"/opt/ruru/", "/home/me/a b;rm -rf ~.png", "/home/me/a b;rm -rf ~.png", "/home/me/"},
        {"/opt/ruru/", "/top.txt", "/top.txt", ""},
        {"/opt/ruru/", "-rf", "/opt/ruru/-rf", "/opt/ruru/"},
        {"", "--help", "./--help", "./"},
        {"/opt/ruru/", "http://example.org/a", "http://example.org/a", ""},
        {"/opt/ruru/", "mailto:me@example.org", "mailto:me@example.org", ""},
        {"/opt/ruru/", "C:pic.bmp", "/opt/ruru/C:pic.bmp", "/opt/ruru/"}, // one letter: not a scheme
        {"/opt/ruru/", "\xE9t\xE9/x.ogg", "/opt/ruru/\xE9t\xE9/x.ogg", "/opt/ruru/\xE9t\xE9/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Recorder recorder;
        OpenWithShell(recorder, c.programFolder, c.input);
        ASSERT_EQ(recorder.programs, std::vector<std::string>{"xdg-open"});
        EXPECT_EQ(recorder.argumentLists[0], std::vector<std::string>{c.argument});
        EXPECT_EQ(recorder.folders[0], c.folder);
    }
}

TEST(OpenWithShell, EmptyPathStartsNothing)
{
    Recorder recorder;
    OpenWithShell(recorder, "/opt/ruru/", "");
    EXPECT_TRUE(recorder.programs.empty());
}

// What a started program wrote into `fifo` up to its first line end, or what came before the
// deadline. The reader also holds the writing side open, so no end of file comes early.
std::string FirstLineFrom(const std::string& fifo, std::chrono::milliseconds within)
{
    const int reader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0)
        return "<cannot open the pipe>";
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::string line;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{reader, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) == 0)
            break;
        char buffer[256];
        const ssize_t got = ::read(reader, buffer, sizeof buffer);
        if (got > 0)
            line.append(buffer, static_cast<std::size_t>(got));
        else if (got < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    ::close(reader);
    return line;
}

TEST(OpenFailureText, NamesTheFileAndWhatFailed)
{
    struct Case {
        LaunchFailure failure;
        const char* text;
    };
    const std::vector<std::string> command{"xdg-open", "/home/me/plan.odt"};
    const Case cases[] = {
        {{command, 0, 0, 3, 0},
         "Could not open /home/me/plan.odt: no program is set up for this kind of file (xdg-open exited "
         "with status 3)."},
        {{command, 0, 0, 2, 0},
         "Could not open /home/me/plan.odt: the file does not exist (xdg-open exited with "
         "status 2)."},
        {{command, 0, 0, 4, 0},
         "Could not open /home/me/plan.odt: the program for this kind of file failed "
         "(xdg-open exited with status 4)."},
        {{command, 0, 0, 127, 0},
         "Could not open /home/me/plan.odt: the desktop's opener failed (xdg-open exited "
         "with status 127)."},
        {{command, ENOENT, 0, 0, 0},
         "Could not open /home/me/plan.odt: its folder could not be entered (No "
         "such file or directory)."},
        {{command, 0, ENOENT, 0, 0},
         "Could not open /home/me/plan.odt: xdg-open, the desktop's opener, could not "
         "be started (No such file or directory)."},
        {{command, 0, 0, 0, SIGKILL}, "Could not open /home/me/plan.odt: xdg-open was ended by signal 9."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenFailureText(c.failure), c.text);
}

// A folder under the temporary folder, removed at the end.
struct TempFolder {
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruru_launch_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = std::filesystem::canonical(pattern).string();
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

class XdgLauncherTest : public GuiTest {
protected:
    // Runs Qt's loop until an event is queued or `within` passes; takes the event.
    std::optional<Event> NextEvent(std::chrono::milliseconds within)
    {
        const QDeadlineTimer deadline(within);
        QTimer wake; // ends the wait at the deadline should nothing else happen
        wake.setSingleShot(true);
        while (gui->queue.empty() && !deadline.hasExpired()) {
            wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (gui->queue.empty())
            return std::nullopt;
        const Event event = gui->queue.front();
        gui->queue.pop_front();
        return event;
    }

    TempFolder temp;
    std::unique_ptr<ShellLauncher> launcher = CreateXdgLauncher(*gui);
};

TEST_F(XdgLauncherTest, HandsOverNamesThatAreNotUtf8ByteForByte)
{
    const std::string root = temp.path;
    const std::string folder = root + "/\xE9t\xE9 (Latin-1)/";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = root + "/said";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string name = folder + "caf\xE9 $HOME;*.txt";

    launcher->StartDetached("sh", {"-c", R"sh(printf '%s|%s\n' "$(pwd -P)" "$1" > "$2")sh", "sh", name, fifo},
                            folder);
    EXPECT_EQ(FirstLineFrom(fifo, std::chrono::seconds(10)),
              folder.substr(0, folder.size() - 1) + "|" + name + "\n");
}

// Each way a start fails arrives as one event and one failure, naming the command.
TEST_F(XdgLauncherTest, ReportsHowAFailedProgramEnded)
{
    // Open without close-on-exec, as a lock or a watch may be: the program must not get it.
    const int ours = ::open(temp.path.c_str(), O_RDONLY);
    ASSERT_GE(ours, 0);
    const std::string inherited = "test -e /dev/fd/" + std::to_string(ours) + " && exit 5; exit 4";
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
        LaunchFailure expected;
    };
    const Case cases[] = {
        {"exit status", "sh", {"-c", "exit 3"}, "", {{}, 0, 0, 3, 0}},
        {"signal", "sh", {"-c", "kill -TERM $$"}, "", {{}, 0, 0, 0, SIGTERM}},
        {"missing program", "ruru-no-such-opener", {"a.txt"}, "", {{}, 0, ENOENT, 0, 0}},
        {"missing folder", "sh", {"-c", "exit 0"}, temp.path + "/gone/", {{}, ENOENT, 0, 0, 0}},
        {"none of our files", "sh", {"-c", inherited}, "", {{}, 0, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher->StartDetached(c.program, c.arguments, c.folder);
        const std::optional<Event> event = NextEvent(std::chrono::seconds(20));
        ASSERT_TRUE(event.has_value()) << "no failure reported in time";
        EXPECT_EQ(*event, (Event{-1, EventKind::LaunchFailed, 0, 0}));
        const std::vector<LaunchFailure> failures = launcher->TakeFailures();
        ASSERT_EQ(failures.size(), 1u);
        std::vector<std::string> command{c.program};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(failures[0].command, command);
        EXPECT_EQ(failures[0].folderError, c.expected.folderError);
        EXPECT_EQ(failures[0].startError, c.expected.startError);
        EXPECT_EQ(failures[0].exitStatus, c.expected.exitStatus);
        EXPECT_EQ(failures[0].signal, c.expected.signal);
    }
    ::close(ours);
}

// An opener that runs as long as the program it opened leaves the caller free at once; its
// failure arrives whenever it ends.
TEST_F(XdgLauncherTest, NeverWaitsForTheProgram)
{
    const std::string fifo = temp.path + "/go";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    launcher->StartDetached("sh", {"-c", R"sh(read line < "$0"; exit 3)sh", fifo}, "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_TRUE(gui->queue.empty());
    EXPECT_TRUE(launcher->TakeFailures().empty());

    // Read and write: open at once, and the line stays until the program has read it.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "go\n", 3), 3);
    const bool ended = NextEvent(std::chrono::seconds(20)).has_value();
    ::close(writer);
    ASSERT_TRUE(ended);
    const std::vector<LaunchFailure> failures = launcher->TakeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].exitStatus, 3);
}

} // namespace
} // namespace ruru::platform::testing
