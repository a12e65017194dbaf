// OpenWithShell: which single argument the opener gets and in which working folder.
#include "platform/shell.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace ruru::platform
