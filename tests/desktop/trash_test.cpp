// The trash as file managers read it: the file under files/, its origin and time under info/,
// a second file of the same name beside the first, and nothing moved when it cannot be done.
#include "desktop/trash.h"
#include "tests/storage/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace ruru {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(Trash, MovesTheFileAndRecordsWhereItCameFrom)
{
    TempFolder dir;
    const std::string dataHome = dir.Slash() + "share/";
    std::filesystem::create_directories(dir.path / "a b");
    // Both files have the same name but different folders, so they collide only once they are in
    // the trash.
    const std::string first = dir.File("a b/list.sync-conflict-1.vlr");
    const std::string second = dir.File("list.sync-conflict-1.vlr");
    WriteBytes(first, "one");
    WriteBytes(second, "two");
    ASSERT_TRUE(MoveToTrash(first, dataHome).ok);
    ASSERT_TRUE(MoveToTrash(second, dataHome).ok);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));

    const std::string trash = dataHome + "Trash/";
    EXPECT_EQ(ReadBytes(trash + "files/list.sync-conflict-1.vlr"), "one");
    // The number goes before the last extension and starts at 2, so the file keeps its type and
    // the earlier dots in the name are left alone.
    EXPECT_EQ(ReadBytes(trash + "files/list.sync-conflict-1.2.vlr"), "two");
    const std::string info = ReadBytes(trash + "info/list.sync-conflict-1.vlr.trashinfo");
    const std::string encoded = dir.Slash() + "a%20b/list.sync-conflict-1.vlr";
    // The dots of the path are escaped so that they match literally. regex_match must cover the
    // whole text, so nothing may follow the date line, and the date carries no zone.
    EXPECT_TRUE(std::regex_match(
        info, std::regex("\\[Trash Info\\]\nPath=" + std::regex_replace(encoded, std::regex("[.]"), "\\.") +
                         "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
        << info;
    // "[Trash Info]" and its line end take 13 characters, so Path must start at offset 13. The
    // path is compared unencoded, which works only while the temporary folder's name needs no
    // percent-encoding.
    EXPECT_EQ(ReadBytes(trash + "info/list.sync-conflict-1.2.vlr.trashinfo").find("Path=" + second + "\n"),
              13U);
}

TEST(Trash, LeavesEverythingWhenItCannotMove)
{
    TempFolder dir;
    const std::string dataHome = dir.Slash() + "share/";
    EXPECT_FALSE(MoveToTrash(dir.File("missing.vlr"), dataHome).ok);
    EXPECT_FALSE(MoveToTrash("relative.vlr", dataHome).ok);
    WriteBytes(dir.File("kept.vlr"), "x");
    // The file exists and its path is absolute, so only the empty data folder can cause this
    // refusal, and the file must still be there afterwards.
    EXPECT_FALSE(MoveToTrash(dir.File("kept.vlr"), "").ok);
    EXPECT_TRUE(std::filesystem::exists(dir.File("kept.vlr")));
}

} // namespace
} // namespace ruru
