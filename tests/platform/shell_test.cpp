// OpenWithShell: which single argument the opener gets and in which working folder; the
// real launcher: that these reach the started program as bytes.
#include "platform/shell.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruru::platform {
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

TEST(XdgLauncher, HandsOverNamesThatAreNotUtf8ByteForByte)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ruru_launch_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string root = std::filesystem::canonical(pattern).string();
    const std::string folder = root + "/\xE9t\xE9 (Latin-1)/";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = root + "/said";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string name = folder + "caf\xE9 $HOME;*.txt";

    CreateXdgLauncher()->StartDetached(
        "sh", {"-c", R"sh(printf '%s|%s\n' "$(pwd -P)" "$1" > "$2")sh", "sh", name, fifo}, folder);
    EXPECT_EQ(FirstLineFrom(fifo, std::chrono::seconds(10)),
              folder.substr(0, folder.size() - 1) + "|" + name + "\n");
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace ruru::platform
