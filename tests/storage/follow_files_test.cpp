// What following a file rests on in storage: the base survives whatever another program does
// to the file and follows this program's saves, and conflict copies are told from other names
// by Syncthing's exact pattern.
#include "pipe_guard.h"
#include "storage/base_file.h"
#include "storage/conflict_copies.h"
#include "storage/todo_file.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ruru {
namespace {

using test::TempFolder;
using test::WriteBytes;

const std::string kOld = "ruru v0.1\r\nL\r\n1\r\nHome\r\n1\r\nPaint door\r\nHome\r\n\r\n2\r\n0\r\n\r\n1\r\n";
const std::string kNew = "ruru v0.1\r\nL\r\n1\r\nHome\r\n1\r\nPaint fence\r\nHome\r\n\r\n2\r\n0\r\n\r\n1\r\n";

std::string FirstText(const BaseFile& base)
{
    RuruDocument doc;
    if (!ReadBaseFile(base, doc) || doc.tasks.Count() == 0)
        return "(no base)";
    return doc.tasks[0].text;
}

// kOld loaded from a file of its own, with its stamp and base.
struct LoadedList {
    TempFolder dir;
    std::string file = dir.File("list.vlr");
    RuruDocument doc;
    FileStamp stamp;
    BaseFile base;

    LoadedList()
    {
        WriteBytes(file, kOld);
        EXPECT_EQ(LoadDocument(doc, file, "/", false, MissingFile::Fail, &stamp, &base), LoadStatus::Loaded);
    }
};

// Whatever another program does to the file, the base stays the version loaded or saved.
TEST(BaseFile, KeepsTheLoadedVersionWhateverHappensToTheFile)
{
    struct Case {
        const char* name;
        void (*change)(const std::string& file);
    };
    const Case cases[] = {
        {"renamed over",
         [](const std::string& file) {
             WriteBytes(file + ".new", kNew);
             std::filesystem::rename(file + ".new", file);
         }},
        {"written in place", [](const std::string& file) { WriteBytes(file, kNew); }},
        {"deleted", [](const std::string& file) { std::filesystem::remove(file); }},
    };
    for (const Case& c : cases) {
        LoadedList list;
        c.change(list.file);
        EXPECT_EQ(FirstText(list.base), "Paint door") << c.name;
        // Read twice: the kept bytes are not used up.
        EXPECT_EQ(FirstText(list.base), "Paint door") << c.name;
    }
}

TEST(BaseFile, FollowsSavesAndIsEmptiedByAFailedLoad)
{
    LoadedList list;
    auto& [dir, file, doc, stamp, base] = list;
    doc.tasks.EditAt(0, [](Task& task) { task.text = "Paint gate"; });
    ASSERT_TRUE(WriteDocument(doc, "/", &stamp, &base).ok);
    WriteBytes(file, kNew);
    EXPECT_EQ(FirstText(base), "Paint gate");
    // A save that fails keeps the base of the file that is still there.
    doc.path = dir.File("missing/list.vlr");
    ASSERT_FALSE(WriteDocument(doc, "/", &stamp, &base).ok);
    EXPECT_EQ(FirstText(base), "Paint gate");
    EXPECT_EQ(LoadDocument(doc, dir.File("gone.vlr"), "/", false, MissingFile::Fail, &stamp, &base),
              LoadStatus::Unreadable);
    EXPECT_FALSE(base.Kept());
    EXPECT_EQ(FirstText(BaseFile{}), "(no base)");
}

TEST(ConflictCopies, NamesFollowSyncthingsPattern)
{
    struct Case {
        const char* name;
        const char* file;
        bool copy;
    };
    const Case cases[] = {
        {"list.sync-conflict-20240501-093000-ABCDEF1.vlr", "list.vlr", true},
        {"my.list.sync-conflict-20240501-093000-Z9.vlr", "my.list.vlr", true},
        {"notes.sync-conflict-20240501-093000-ABCDEF1", "notes", true},
        {"list.vlr", "list.vlr", false},
        {"other.sync-conflict-20240501-093000-ABCDEF1.vlr", "list.vlr", false},
        {"list.sync-conflict-20240501-093000-ABCDEF1.txt", "list.vlr", false},
        {"list.sync-conflict-2024050-093000-ABCDEF1.vlr", "list.vlr", false},
        {"list.sync-conflict-20240501-09300x-ABCDEF1.vlr", "list.vlr", false},
        {"list.sync-conflict-20240501-093000-.vlr", "list.vlr", false},
        {"list.sync-conflict-20240501-093000-AB/C.vlr", "list.vlr", false},
        {"list.vlr.sync-conflict-20240501-093000-ABCDEF1", "list.vlr", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsConflictCopyName(c.name, c.file), c.copy) << c.name << " of " << c.file;
}

TEST(ConflictCopies, FoundBesideTheFileOldestFirst)
{
    TempFolder dir;
    for (const char* name :
         {"list.vlr", "list.sync-conflict-20240502-080000-B.vlr", "list.sync-conflict-20240501-080000-A.vlr",
          "other.sync-conflict-20240501-080000-A.vlr"})
        WriteBytes(dir.File(name), kOld);
    EXPECT_EQ(FindConflictCopies(dir.File("list.vlr")),
              (std::vector<std::string>{dir.File("list.sync-conflict-20240501-080000-A.vlr"),
                                        dir.File("list.sync-conflict-20240502-080000-B.vlr")}));
    EXPECT_TRUE(FindConflictCopies(dir.File("gone/list.vlr")).empty());
}

// A synced folder can carry a link to any file of this machine, or a named pipe, under a
// copy's name: neither is offered, and a copy swapped for a link after it was found is not read.
TEST(ConflictCopies, OnlyRegularFilesAreFoundAndRead)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.File("elsewhere"));
    WriteBytes(dir.File("elsewhere/secret.vlr"), kNew);
    WriteBytes(dir.File("list.vlr"), kOld);
    const std::string copy = dir.File("list.sync-conflict-20240501-080000-A.vlr");
    WriteBytes(copy, kNew);
    const std::string link = dir.File("list.sync-conflict-20240502-080000-B.vlr");
    std::filesystem::create_symlink(dir.File("elsewhere/secret.vlr"), link);
    const test::PipeGuard pipe(dir.File("list.sync-conflict-20240503-080000-C.vlr"));
    ASSERT_TRUE(pipe.Made());
    std::filesystem::create_directory(dir.File("list.sync-conflict-20240504-080000-D.vlr"));

    EXPECT_EQ(FindConflictCopies(dir.File("list.vlr")), std::vector<std::string>{copy});
    RuruDocument doc;
    std::string why;
    ASSERT_TRUE(ReadConflictCopy(copy, doc, why)) << why;
    ASSERT_EQ(doc.tasks.Count(), 1U);
    EXPECT_EQ(doc.tasks[0].text, "Paint fence");
    EXPECT_FALSE(ReadConflictCopy(link, doc, why));
    EXPECT_EQ(why, "a symbolic link, which is not followed");
    EXPECT_EQ(doc.tasks.Count(), 0U);
    EXPECT_FALSE(ReadConflictCopy(pipe.Path(), doc, why));
    EXPECT_FALSE(pipe.Freed());
}

} // namespace
} // namespace ruru
