// The stamp Save compares with: it must cover every byte of the file as read or written, call
// any change of those bytes a change, and nothing else (a touch, an identical rewrite).
#include "storage/todo_file.h"
#include "temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

namespace ruru {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Checks the stamp, a path with a size and checksum, that loading and writing a document leave
// behind and that FileChangedSince compares with the file on disk. The tests compute the expected
// checksum from the bytes themselves, then follow the stamp through good and failed loads and
// writes. The last test loads a fresh file for each row of a table, changes it in one way and asks
// whether that counts as a change.
const std::string kList = "ruru v0.1\r\nGarden\r\n1\r\nHome\r\n1\r\n"
                          "Paint door\r\nHome\r\n\r\n2\r\n0\r\n\r\n1\r\n";

// The stamp's checksum has to equal zlib's CRC-32 of the whole content, started from 0. crc32_z
// takes the length as a size_t.
std::uint32_t Crc(const std::string& bytes)
{
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

TEST(FileStamp, LoadCoversTheWholeFileAlsoPastTheLastTask)
{
    TempFolder dir;
    const std::string file = dir.File("a.vlr");
    // The extra line stands after the last task, where the parser has already finished, yet its
    // bytes must count in the size and checksum.
    const std::string bytes = kList + "lines the parser never reads\r\n";
    WriteBytes(file, bytes);
    RuruDocument doc;
    FileStamp stamp;
    ASSERT_EQ(LoadDocument(doc, file, "/", false, MissingFile::Fail, &stamp), LoadStatus::Loaded);
    EXPECT_EQ(stamp.path, file);
    EXPECT_EQ(stamp.size, bytes.size());
    EXPECT_EQ(stamp.checksum, Crc(bytes));
    EXPECT_FALSE(FileChangedSince(stamp));

    // The same through a reader that hands out a few bytes at a time.
    const std::string big = kList + std::string(3 * 4096 + 17, 'x');
    // The padding is 12305 bytes, 17 more than three blocks of 4096, so a short last piece has to
    // be counted as well.
    WriteBytes(file, big);
    ASSERT_EQ(LoadDocument(doc, file, "/", false, MissingFile::Fail, &stamp), LoadStatus::Loaded);
    EXPECT_EQ(stamp.size, big.size());
    EXPECT_EQ(stamp.checksum, Crc(big));
}

TEST(FileStamp, WriteRecordsWhatItWrote)
{
    TempFolder dir;
    RuruDocument doc;
    doc.path = dir.File("new.vlr");
    doc.tasks.Append(Task{.text = "one"});
    FileStamp stamp;
    ASSERT_TRUE(WriteDocument(doc, "/", &stamp).ok);
    const std::string written = ReadBytes(doc.path);
    EXPECT_EQ(stamp.path, doc.path);
    EXPECT_EQ(stamp.size, written.size());
    EXPECT_EQ(stamp.checksum, Crc(written));
    EXPECT_FALSE(FileChangedSince(stamp));

    // A failed write keeps the stamp of the last good one.
    doc.path = dir.File("no/such/folder.vlr");
    // A copy is needed because the failing write is handed the same stamp.
    const FileStamp before = stamp;
    ASSERT_FALSE(WriteDocument(doc, "/", &stamp).ok);
    EXPECT_EQ(stamp.path, before.path);
    EXPECT_EQ(stamp.checksum, before.checksum);
}

TEST(FileStamp, LoadStatesWhatTheDocumentNowStandsFor)
{
    TempFolder dir;
    // A made-up size and checksum, so it is plain afterwards whether a load replaced, cleared or
    // kept the stamp.
    const FileStamp old{dir.File("old.vlr"), 5, 7};
    FileStamp stamp = old;
    RuruDocument doc;
    std::filesystem::create_directory(dir.path / "folder.vlr");
    EXPECT_EQ(LoadDocument(doc, dir.File("folder.vlr"), "/", false, MissingFile::Fail, &stamp),
              LoadStatus::Unreadable);
    // The document no longer stands for the old file, so a failed read clears the stamp instead of
    // keeping it.
    EXPECT_FALSE(stamp.Known());

    // Put back because the load above cleared it. A refused name, unlike an unreadable file,
    // leaves the earlier stamp in place.
    stamp = old;
    EXPECT_EQ(LoadDocument(doc, dir.File("bad?name"), "/", true, MissingFile::Fail, &stamp),
              LoadStatus::InvalidName);
    EXPECT_EQ(stamp.path, old.path);

    // A missing file created empty stands for that empty file.
    ASSERT_EQ(LoadDocument(doc, dir.File("fresh.vlr"), "/", false, MissingFile::Create, &stamp),
              LoadStatus::Loaded);
    // Size 0 here is a real record of an empty file, not the absence of a stamp.
    EXPECT_EQ(stamp.size, 0U);
    EXPECT_FALSE(FileChangedSince(stamp));
}

TEST(FileStamp, EveryChangeOfTheBytesAndOnlyThatCounts)
{
    struct Case {
        const char* name;
        void (*change)(const std::string& file);
        bool changed;
    };
    // The two unlike rows are the removed file, which does not count as changed, and the folder
    // put in its place, which does.
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, false},
        {"touched",
         [](const std::string& file) {
             // Sets both access and modification time far back; the bytes stay the same, so times
             // must not matter.
             const timespec longAgo[2] = {{1000000, 0}, {1000000, 0}};
             ::utimensat(AT_FDCWD, file.c_str(), longAgo, 0);
         },
         false},
        {"rewritten the same", [](const std::string& file) { WriteBytes(file, kList); }, false},
        {"replaced by a copy",
         [](const std::string& file) {
             // The rename puts a different file under the name, which shows that the file's
             // identity is not compared, just its bytes.
             WriteBytes(file + ".new", kList);
             std::filesystem::rename(file + ".new", file);
         },
         false},
        {"one byte of the same size",
         [](const std::string& file) {
             std::string bytes = kList;
             // Turns the lone 0 before the blank line into a 1. The size stays equal, so the
             // checksum alone has to reveal the change.
             bytes[bytes.find("0\r\n\r\n1")] = '1';
             WriteBytes(file, bytes);
         },
         true},
        {"appended", [](const std::string& file) { WriteBytes(file, kList + "x"); }, true},
        {"emptied", [](const std::string& file) { WriteBytes(file, ""); }, true},
        {"removed", [](const std::string& file) { std::filesystem::remove(file); }, false},
        {"made a folder",
         [](const std::string& file) {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         },
         true},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so one change cannot affect the next.
        TempFolder dir;
        const std::string file = dir.File("a.vlr");
        WriteBytes(file, kList);
        RuruDocument doc;
        FileStamp stamp;
        ASSERT_EQ(LoadDocument(doc, file, "/", false, MissingFile::Fail, &stamp), LoadStatus::Loaded);
        c.change(file);
        EXPECT_EQ(FileChangedSince(stamp), c.changed) << c.name;
    }
    EXPECT_FALSE(FileChangedSince(FileStamp{})) << "no file, nothing to compare";
}

} // namespace
} // namespace ruru
