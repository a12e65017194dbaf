// The freedesktop registration for real, in a temporary home: the desktop's own tools
// (xdg-mime, desktop-file-validate, the cache builders) must see the type and its program.
#include "desktop/xdg_registration.h"
#include "tests/storage/temp_folder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>

namespace ruru {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// A command that never started and one ended by a signal both leave status at -1, so a test for 0
// counts either as a failure.
struct CommandResult {
    int status = -1;
    std::string output; // standard output, without a final line end
};

// Runs a command line of fixed words and single-quoted paths.
CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    // popen hands the line to the shell, which is why callers can use the builtin "command -v" and
    // must quote paths. The redirection is tacked on at the end and drops error output, so an
    // empty output says nothing about what a tool wrote there.
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    // fread may return fewer bytes than the buffer holds, so just the count it gives is appended.
    // The pipe is drained before pclose, which waits for the command to end; closing earlier could
    // cut off a tool that is still writing.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit, so the raw wait status is tested first.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Tools end their answer with a line end; removing it here lets the tests compare with the
    // plain words, as in "velorin-ruru.desktop".
    while (!result.output.empty() && result.output.back() == '\n')
        result.output.pop_back();
    return result;
}

// The quotes keep a name with a blank, such as "no extension", as one shell word. A single quote
// inside the path is not escaped, so paths given here must not hold one.
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Every file below a folder with its bytes and modification time.
using Snapshot = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;
Snapshot TakeSnapshot(const std::filesystem::path& root)
{
    Snapshot files;
    // Folders are passed over, so a changed folder time makes no difference between two snapshots.
    // The map is sorted by path, which makes the comparison independent of the order the iterator
    // happens to deliver.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[entry.path().string()] = {ReadBytes(entry.path().string()), entry.last_write_time()};
    }
    return files;
}

class XdgRegistration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing tool shows up as
        // this message and not as a string of puzzling mismatches.
        for (const char* tool : {"xdg-mime", "mimetype", "desktop-file-validate", "update-mime-database",
                                 "update-desktop-database"})
            ASSERT_EQ(RunCommand(std::string("command -v ") + tool).status, 0)
                << tool << " is missing: tools/install-deps.sh installs it";
        // The desktop tools read the same variables; no desktop session is guessed.
        ::setenv("HOME", home.path.c_str(), 1);
        ::setenv("XDG_DATA_HOME", folders.dataHome.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folders.configHome.c_str(), 1);
        for (const char* session : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                    "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DISPLAY"})
            ::unsetenv(session);
    }

    // The program path holds a blank on purpose, so that the quoting in the Exec line is put to
    // the test. The result lists the steps that failed; an empty list means success.
    std::vector<std::string> Register() const
    {
        return RegisterXdgFileType(RuruXdgFileType("/opt/my ruru/velorin-ruru"), folders, iconTheme);
    }

    // Members are initialised in the order they are declared: folders is built from home, and
    // entry from folders. Moving them around would read a member before it exists.
    TempFolder home;
    // Both folders end with a slash, because the tests build paths by plain appending, as in
    // dataHome + "mime/".
    UserFolders folders{home.Slash() + "share/", home.Slash() + "config/"};
    std::string iconTheme = std::string(RURU_SOURCE_DIR) + "/data/icons/";
    std::string entry = folders.dataHome + "applications/velorin-ruru.desktop";
};

TEST_F(XdgRegistration, TheDesktopToolsKnowTheTypeAndItsProgram)
{
    ASSERT_EQ(Register(), std::vector<std::string>{});

    // Both files hold the same bytes and differ in name alone, so the second can't be recognised
    // by its extension.
    WriteBytes(home.File("list.vlr"), "ruru v0.1\r\nGarden\r\n0\r\n0\r\n");
    WriteBytes(home.File("no extension"), "ruru v0.1\r\nGarden\r\n0\r\n0\r\n");
    EXPECT_EQ(RunCommand("xdg-mime query filetype " + Quoted(home.File("list.vlr"))).output,
              "application/x-velorin-ruru");
    EXPECT_EQ(RunCommand("xdg-mime query filetype " + Quoted(home.File("no extension"))).output,
              "application/x-velorin-ruru")
        << "the header line alone names the type";
    EXPECT_EQ(RunCommand("xdg-mime query default application/x-velorin-ruru").output, "velorin-ruru.desktop");

    const CommandResult validated = RunCommand("desktop-file-validate " + Quoted(entry));
    EXPECT_EQ(validated.status, 0);
    EXPECT_EQ(validated.output, "");
    // The line ends on both sides make the search match the whole line, with the path in double
    // quotes because of its blank.
    EXPECT_NE(ReadBytes(entry).find("\nExec=\"/opt/my ruru/velorin-ruru\" %f\n"), std::string::npos);
    for (const char* size : {"16x16", "48x48", "256x256"}) {
        const std::string icon = std::string("hicolor/") + size + "/apps/velorin-ruru.png";
        EXPECT_EQ(ReadBytes(folders.dataHome + "icons/" + icon), ReadBytes(iconTheme + icon)) << icon;
    }
}

TEST_F(XdgRegistration, RegisteringAgainRewritesNothingThatIsRight)
{
    WriteBytes(home.File("seed"), "");
    ASSERT_EQ(Register(), std::vector<std::string>{});
    // Keeping the modification times is what reveals a file rewritten with identical bytes;
    // comparing contents alone would pass.
    const Snapshot once = TakeSnapshot(home.path);
    ASSERT_EQ(Register(), std::vector<std::string>{});
    EXPECT_EQ(TakeSnapshot(home.path), once) << "same bytes, and no file written again";

    // A file that went wrong since is put right, and only then are the caches rebuilt.
    WriteBytes(entry, "[Desktop Entry]\nType=Application\nName=Broken\n");
    ASSERT_EQ(Register(), std::vector<std::string>{});
    // The snapshot was taken before the entry was spoiled, so it still holds the right bytes to
    // compare with.
    EXPECT_EQ(ReadBytes(entry), once.at(entry).first);
}

// The cache tools are looked up on PATH: one that is missing is skipped, one that fails is
// named, and each gets its folder as its one argument, with its output silenced.
TEST_F(XdgRegistration, TheCacheToolsComeFromThePath)
{
    TempFolder tools;
    const std::string calls = tools.File("calls");
    const std::string tool = tools.File("update-mime-database");
    // $$ is the process of the script itself, so the link names the script's own standard output
    // and not the pipe of the inner command. readlink is called by its full path because PATH will
    // hold nothing but this folder. The exit status 3 makes the tool count as failed.
    WriteBytes(tool, "#!/bin/sh\necho \"$@\" $(/usr/bin/readlink /proc/$$/fd/1) >>'" + calls + "'\nexit 3\n");
    // Without the execute permission the script could not be run as a tool.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", tools.path.c_str(), 1);
    // PATH now names just the folder with the one script, so the other cache tools are missing and
    // must not appear among the failures. PATH is put back before the checks.
    const std::vector<std::string> failed = Register();
    ::setenv("PATH", path.c_str(), 1);

    EXPECT_EQ(failed,
              std::vector<std::string>{"update-mime-database failed on " + folders.dataHome + "mime/"});
    EXPECT_EQ(ReadBytes(calls), folders.dataHome + "mime/ /dev/null\n");
}

TEST_F(XdgRegistration, TheUsersOtherDefaultsStay)
{
    const std::string list = folders.configHome + "mimeapps.list";
    // Nothing has created the configuration folder at this point, and the user's list has to exist
    // before registration to show that its line survives.
    std::filesystem::create_directories(folders.configHome);
    WriteBytes(list, "[Default Applications]\ntext/plain=editor.desktop\n");
    ASSERT_EQ(Register(), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(list),
              "[Default "
              "Applications]\ntext/plain=editor.desktop\napplication/x-velorin-ruru=velorin-ruru.desktop\n");
}

TEST_F(XdgRegistration, AFailedStepIsNamedAndTheOthersStillRun)
{
    // A file where the data folder should be: every step under it fails.
    WriteBytes(home.Slash() + "share", "not a folder");
    const std::vector<std::string> failed = Register();
    // The size is asserted before the elements are read. The default application step is absent
    // from the failures because its list lies in the configuration folder, which the blocked data
    // folder does not touch.
    ASSERT_EQ(failed.size(), 3u) << "no cache is rebuilt for files that are not there";
    EXPECT_NE(failed[0].find("mime package"), std::string::npos);
    EXPECT_NE(failed[1].find("icons"), std::string::npos);
    EXPECT_NE(failed[2].find("desktop entry"), std::string::npos);
    EXPECT_NE(ReadBytes(folders.configHome + "mimeapps.list")
                  .find("application/x-velorin-ruru=velorin-ruru.desktop"),
              std::string::npos);
}

TEST_F(XdgRegistration, AListThatCannotBeReadIsNotReplaced)
{
    // A folder under the list's name makes reading it as a file fail, while the steps in the data
    // folder stay unaffected.
    std::filesystem::create_directories(folders.configHome + "mimeapps.list");
    const std::vector<std::string> failed = Register();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("default application"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folders.configHome + "mimeapps.list"));
    EXPECT_TRUE(std::filesystem::exists(entry));
}

TEST_F(XdgRegistration, AProgramPathNoDesktopEntryCanHoldFailsThatStepOnly)
{
    // The byte FF never occurs in valid UTF-8. The hex escape ends there because the "n" that
    // follows is not a hex digit.
    const std::vector<std::string> failed =
        RegisterXdgFileType(RuruXdgFileType("/opt/bad\xFFname/velorin-ruru"), folders, iconTheme);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("desktop entry"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(entry));
    // From data/icons/ two steps up lead to the source folder, and from there to the fixture. The
    // right answer shows that the type was registered although the desktop entry failed.
    EXPECT_EQ(
        RunCommand("xdg-mime query filetype " + Quoted(iconTheme + "../../tests/cli/fixtures/garden.vlr"))
            .output,
        "application/x-velorin-ruru");
}

} // namespace
} // namespace ruru
