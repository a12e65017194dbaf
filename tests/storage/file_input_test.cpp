// Every way the program opens a file it reads (a list, a settings file, a list to lock) takes
// only a regular file and never waits: a named pipe without a writer would block the opening
// for good, a device never end.
#include "pipe_guard.h"
#include "storage/file_input.h"
#include "storage/file_lock.h"
#include "storage/settings_file.h"
#include "storage/todo_file.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ruru {
namespace {

using test::PipeGuard;
using test::TempFolder;
using test::WriteBytes;

const std::string kList = "ruru v0.1\r\nL\r\n1\r\nHome\r\n1\r\nPaint door\r\nHome\r\n\r\n2\r\n0\r\n\r\n1\r\n";

TEST(FileInput, OnlyRegularFilesAreReadAndNothingWaits)
{
    TempFolder dir;
    WriteBytes(dir.File("list.vlr"), kList);
    std::filesystem::create_symlink(dir.File("list.vlr"), dir.File("link.vlr"));
    std::filesystem::create_directory(dir.File("folder.vlr"));
    PipeGuard pipe(dir.File("pipe.vlr"));
    ASSERT_TRUE(pipe.Made());
    struct Case {
        std::string path;
        const char* why; // "" when it is read
    };
    const Case cases[] = {
        {dir.File("list.vlr"), ""},
        {dir.File("link.vlr"), ""},
        {pipe.Path(), "a named pipe, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
        {dir.File("folder.vlr"), "Is a directory"},
    };
    for (const Case& c : cases) {
        const bool read = *c.why == '\0';
        for (const MissingFile missing : {MissingFile::Fail, MissingFile::Create}) {
            FileInput input;
            const OpenResult opened = OpenInput(c.path, missing, input);
            EXPECT_EQ(opened.ok, read) << c.path;
            EXPECT_EQ(opened.message, c.why) << c.path;
            EXPECT_EQ(input.fd >= 0, read) << c.path;
        }
        RuruDocument doc;
        EXPECT_EQ(LoadDocument(doc, c.path, "/", false) == LoadStatus::Loaded, read) << c.path;
        FileLock lock;
        const LockResult locked = LockForUpdate(c.path, lock);
        EXPECT_EQ(locked.ok, read) << c.path;
        EXPECT_EQ(locked.message, c.why) << c.path;
        Settings settings;
        EXPECT_EQ(ReadSettings(settings, c.path) == SettingsStatus::Ok, read) << c.path;
    }
    // Writing reads the earlier file first (and a device is not to be replaced in any run).
    EXPECT_EQ(WriteSettings(Settings{}, pipe.Path()), SettingsStatus::CannotOpen);
    EXPECT_FALSE(pipe.Freed()) << "an open waited for a writer";
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
}

TEST(FileInput, ALinkIsRefusedWhenAsked)
{
    TempFolder dir;
    WriteBytes(dir.File("list.vlr"), kList);
    std::filesystem::create_symlink(dir.File("list.vlr"), dir.File("link.vlr"));
    FileInput input;
    EXPECT_TRUE(OpenInput(dir.File("list.vlr"), MissingFile::Fail, input, Links::Refuse).ok);
    const OpenResult opened = OpenInput(dir.File("link.vlr"), MissingFile::Fail, input, Links::Refuse);
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.message, "a symbolic link, which is not followed");
    EXPECT_LT(input.fd, 0);
}

} // namespace
} // namespace ruru
