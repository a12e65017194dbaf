// Loading and saving on a real disk: which file the document stands for afterwards, and that a
// failed save of any kind leaves the old file as it was.
#include "storage/todo_file.h"
#include "temp_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ruru {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Two categories and two tasks of seven lines each: text, category, notes, priority, completed,
// external file, number. It holds bytes that are not UTF-8, empty fields, a completed value of -1
// and a task number of -7, so a load or save that tidied up any of these would change the bytes.
const std::string kSample = "ruru v0.1\r\nGarden\r\n2\r\nHome\r\n\xc4rger\r\n2\r\n"
                            "Paint door\r\nHome\r\nblue \xff\xfe\r\n2\r\n0\r\n\r\n1\r\n"
                            "Fix \x80 fence\r\n\xc4rger\r\n\r\n5\r\n-1\r\n/tmp/p.png\r\n-7\r\n";

// A document that has been used: loading must replace or keep each of these deliberately.
RuruDocument UsedDocument()
{
    RuruDocument doc;
    doc.header = "old header";
    doc.projectName = "Old";
    doc.path = "/somewhere/old.vlr";
    doc.folder = "/somewhere/";
    doc.modified = true;
    // Differs on purpose from the three tasks added below, so a test can tell whether the counter
    // was kept, or taken from the file's count line.
    doc.taskCounter = 42;
    for (int i = 0; i < 3; ++i)
        doc.tasks.Append({});
    doc.categories.items.resize(2);
    return doc;
}

TEST(TodoFile, LoadFillsTheDocumentAndNamesItsFile)
{
    TempFolder dir;
    WriteBytes(dir.File("a.vlr"), kSample);
    RuruDocument doc = UsedDocument();
    // The name is absolute, so the program folder plays no part in finding the file. The last
    // argument marks the name as coming from the command line, which turns on the name check.
    ASSERT_EQ(LoadDocument(doc, dir.File("a.vlr"), "/unused/", true), LoadStatus::Loaded);
    EXPECT_EQ(doc.projectName, "Garden");
    EXPECT_EQ(doc.categories.Count(), 2U);
    EXPECT_EQ(doc.tasks.Count(), 2U);
    // Taken from the file's task count line, replacing the 42 from before.
    EXPECT_EQ(doc.taskCounter, 2);
    EXPECT_EQ(doc.path, dir.File("a.vlr"));
    // The folder is the name up to and including its last slash.
    EXPECT_EQ(doc.folder, dir.Slash());
    EXPECT_FALSE(doc.modified);
}

TEST(TodoFile, TheStampSaysWhetherTheFileWasACompleteList)
{
    TempFolder dir;
    const std::string file = dir.File("notes.txt");
    // The extra text after the last task does not stop the load; it only makes the file something
    // other than a complete list.
    WriteBytes(file, kSample + "more");
    RuruDocument doc;
    FileStamp stamp;
    ASSERT_EQ(LoadDocument(doc, file, "/", false, MissingFile::Fail, &stamp), LoadStatus::Loaded);
    EXPECT_FALSE(stamp.completeList);
    // Starts as the opposite of the expected answer, so the test fails if the load never sets it.
    bool complete = true;
    ASSERT_EQ(LoadDocument(doc, file, "/", false, MissingFile::Fail, nullptr, nullptr, &complete),
              LoadStatus::Loaded);
    EXPECT_FALSE(complete) << "known without a stamp too";
    // Saving writes only what the document holds, so "more" is gone from the file, and the stamp
    // passed in is brought up to date with the new content.
    ASSERT_TRUE(WriteDocument(doc, "/", &stamp).ok);
    EXPECT_TRUE(stamp.completeList) << "what was written is a list";
    // Reading the saved file again must give the same verdict as the stamp did, through both
    // outputs at once.
    ASSERT_EQ(LoadDocument(doc, file, "/", false, MissingFile::Fail, &stamp, nullptr, &complete),
              LoadStatus::Loaded);
    EXPECT_TRUE(stamp.completeList);
    EXPECT_TRUE(complete);
}

TEST(TodoFile, RelativeAndQuotedNamesAreTakenInsideTheProgramFolder)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.path / "projects");
    WriteBytes(dir.File("projects/my list.vlr"), kSample);
    RuruDocument doc;
    // The quotes are taken off and the blank inside the name is kept. The file is found below the
    // program folder, yet the document remembers the name as relative, and its folder with it.
    ASSERT_EQ(LoadDocument(doc, "\"projects/my list.vlr\"", dir.Slash(), true), LoadStatus::Loaded);
    EXPECT_EQ(doc.path, "projects/my list.vlr");
    EXPECT_EQ(doc.folder, "projects/");
    EXPECT_EQ(doc.tasks.Count(), 2U);
}

TEST(TodoFile, AnInvalidCommandLineNameLeavesTheDocumentUntouched)
{
    TempFolder dir;
    // One name that ends in a slash and so names no file, and two with a character that is
    // refused.
    for (const char* name : {"folder/", "what?.vlr", "a|b"}) {
        RuruDocument doc = UsedDocument();
        // The check comes before anything is cleared or created: the three old tasks and the old
        // path remain, and no file appears under the refused name.
        EXPECT_EQ(LoadDocument(doc, name, dir.Slash(), true), LoadStatus::InvalidName) << name;
        EXPECT_EQ(doc.tasks.Count(), 3U);
        EXPECT_EQ(doc.path, "/somewhere/old.vlr");
        EXPECT_FALSE(std::filesystem::exists(dir.File(name)));
    }
    // The check is for command-line names only.
    RuruDocument doc;
    // The same name that was refused above now loads: the file does not exist, so it is created
    // empty and read.
    EXPECT_EQ(LoadDocument(doc, "what?.vlr", dir.Slash(), false), LoadStatus::Loaded);
}

TEST(TodoFile, AMissingFileIsCreatedEmptyUnlessAskedNotTo)
{
    TempFolder dir;
    RuruDocument doc = UsedDocument();
    // With no MissingFile argument an absent file is created with zero bytes, then loaded like any
    // empty file: header and project name become empty and the old tasks go.
    ASSERT_EQ(LoadDocument(doc, "new.vlr", dir.Slash(), false), LoadStatus::Loaded);
    EXPECT_TRUE(std::filesystem::exists(dir.File("new.vlr")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("new.vlr")), 0U);
    EXPECT_EQ(doc.header, "");
    EXPECT_EQ(doc.projectName, "");
    EXPECT_TRUE(doc.tasks.Empty());
    EXPECT_FALSE(doc.modified);

    RuruDocument other;
    // With MissingFile::Fail the same situation is an error and must leave nothing on disk.
    EXPECT_EQ(LoadDocument(other, "absent.vlr", dir.Slash(), false, MissingFile::Fail),
              LoadStatus::Unreadable);
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.vlr")));
}

TEST(TodoFile, AnUnreadableFileLeavesAnEmptyDocumentWithoutAFile)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.path / "folder.vlr");
    // Two ways to fail: the name belongs to a folder, or its parent folders do not exist, so the
    // file cannot be created either.
    for (const std::string& name : {dir.File("folder.vlr"), dir.File("no/such/folder.vlr")}) {
        RuruDocument doc = UsedDocument();
        EXPECT_EQ(LoadDocument(doc, name, dir.Slash(), false), LoadStatus::Unreadable) << name;
        // A failed read leaves a mixed state that callers must expect: tasks, categories, path and
        // folder are cleared, while header, project name, modified flag and counter keep their old
        // values. Compare the refused name above, which changes nothing at all.
        EXPECT_TRUE(doc.tasks.Empty());
        EXPECT_TRUE(doc.categories.Empty());
        EXPECT_EQ(doc.path, kUnnamed);
        EXPECT_EQ(doc.folder, "");
        EXPECT_EQ(doc.projectName, "Old");
        EXPECT_EQ(doc.header, "old header");
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(doc.taskCounter, 42);
    }
}

TEST(TodoFile, AReadOnlyFileLoadsAndStaysAsItWas)
{
    TempFolder dir;
    const std::string file = dir.File("ro.vlr");
    WriteBytes(file, kSample);
    ::chmod(file.c_str(), 0444);
    RuruDocument doc;
    // Loading must not ask for write access, which an ordinary user would be denied here.
    EXPECT_EQ(LoadDocument(doc, file, dir.Slash(), false), LoadStatus::Loaded);
    EXPECT_EQ(doc.tasks.Count(), 2U);
    EXPECT_EQ(ReadBytes(file), kSample);
}

TEST(TodoFile, SavingFillsAnEmptyHeaderAndProjectName)
{
    TempFolder dir;
    RuruDocument doc;
    doc.path = "saved.vlr";
    doc.modified = true;
    const WriteResult result = WriteDocument(doc, dir.Slash());
    ASSERT_TRUE(result.ok) << result.message;
    // Header, project name, then a count of 0 for the categories and for the tasks: the shortest
    // file a save produces.
    EXPECT_EQ(ReadBytes(dir.File("saved.vlr")), "ruru v0.1\r\nUnnamed\r\n0\r\n0\r\n");
    // The names filled in for the file are put into the document as well, so the two agree after a
    // successful save.
    EXPECT_EQ(doc.header, kFileHeader);
    EXPECT_EQ(doc.projectName, kUnnamed);
    EXPECT_FALSE(doc.modified);
}

TEST(TodoFile, LoadThenSaveGivesTheSameBytes)
{
    TempFolder dir;
    WriteBytes(dir.File("a.vlr"), kSample);
    RuruDocument doc;
    ASSERT_EQ(LoadDocument(doc, dir.File("a.vlr"), dir.Slash(), false), LoadStatus::Loaded);
    // Saving follows `doc.path`, so this sends the bytes to a second file and the comparison
    // cannot pass merely because the first one was left alone.
    doc.path = dir.File("b.vlr");
    ASSERT_TRUE(WriteDocument(doc, dir.Slash()).ok);
    EXPECT_EQ(ReadBytes(dir.File("b.vlr")), kSample);
}

// Past a few megabytes the load takes its strings from a heap grown in large pages; the
// result must not differ in any byte, nor in the completion figures kept beside the tasks.
TEST(TodoFile, ALargeListLoadsAndSavesBackByteExact)
{
    // Five lines of head, then seven lines for each task. Notes, priority and completed follow i %
    // 3, i % 5 and i % 2, so neighbouring tasks differ and a mixed-up entry would show.
    std::string bytes = "ruru v0.1\r\nLarge\r\n1\r\nHome\r\n150000\r\n";
    for (int i = 0; i < 150000; ++i) {
        const std::string number = std::to_string(i);
        bytes += "Task text long enough for the heap " + number + "\r\nHome\r\n" +
                 (i % 3 == 0 ? "a note that is also longer than sixteen bytes" : "") + "\r\n" +
                 std::to_string(1 + i % 5) + "\r\n" + std::to_string(i % 2) + "\r\n\r\n" + number + "\r\n";
    }
    // Makes sure the input really is big enough for the large-list path; a smaller one would pass
    // without testing it.
    ASSERT_GT(bytes.size(), std::size_t{8} << 20);
    TempFolder dir;
    WriteBytes(dir.File("a.vlr"), bytes);
    RuruDocument doc;
    ASSERT_EQ(LoadDocument(doc, dir.File("a.vlr"), dir.Slash(), false), LoadStatus::Loaded);
    ASSERT_EQ(doc.tasks.Count(), 150000U);
    // The first, one in the middle and the last task. For 77777 the priority is 1 + 2 = 3 and the
    // completed flag is 1.
    for (const std::size_t i : {std::size_t{0}, std::size_t{77777}, std::size_t{149999}}) {
        EXPECT_EQ(doc.tasks.Points()[i], static_cast<std::int32_t>(1 + i % 5));
        EXPECT_EQ(doc.tasks.CompletedFlags()[i], static_cast<std::int8_t>(i % 2));
    }
    doc.path = dir.File("b.vlr");
    ASSERT_TRUE(WriteDocument(doc, dir.Slash()).ok);
    // Compared inside EXPECT_TRUE, so a failure does not print megabytes of text.
    EXPECT_TRUE(ReadBytes(dir.File("b.vlr")) == bytes);
}

// A save that fails must leave the document as it was, so the user can still try elsewhere.
void ExpectFailedSave(RuruDocument& doc, const std::string& folder)
{
    // Set here so that a save which cleared the flag despite failing is noticed.
    doc.modified = true;
    const WriteResult result = WriteDocument(doc, folder);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(doc.modified);
    // Callers must pass a document with empty header and project name. A save that succeeds fills
    // both in, so finding them still empty shows that the defaults were not stored before the
    // write was known to have worked.
    EXPECT_EQ(doc.header, "");
    EXPECT_EQ(doc.projectName, "");
}

TEST(TodoFile, SavesThatCannotCreateTheFileFail)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.path / "taken.vlr");
    // One target lies in a folder that does not exist, the other name is already taken by a
    // folder.
    for (const std::string& path : {dir.File("missing/a.vlr"), dir.File("taken.vlr")}) {
        RuruDocument doc;
        doc.path = path;
        ExpectFailedSave(doc, dir.Slash());
    }
    // The folder in the way must not have been removed or replaced by a file.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "taken.vlr"));
}

TEST(TodoFile, AnUnstorableTextFailsTheSaveAndKeepsTheOldFile)
{
    TempFolder dir;
    WriteBytes(dir.File("a.vlr"), kSample);
    RuruDocument doc;
    doc.path = dir.File("a.vlr");
    // A line feed inside a field would turn one line into two and shift every field after it, so
    // the save has to refuse the whole document.
    doc.tasks.Append(Task{.externalFile = "/tmp/odd\nname.png"});
    ExpectFailedSave(doc, dir.Slash());
    EXPECT_EQ(ReadBytes(dir.File("a.vlr")), kSample);
}

TEST(TodoFile, AShortWriteKeepsTheOldFileByteIdentical)
{
    TempFolder dir;
    const std::string file = dir.File("a.vlr");
    WriteBytes(file, kSample);
    RuruDocument doc;
    doc.path = file;
    for (int i = 0; i < 20000; ++i) // ~300 KB, well past the limit below
        doc.tasks.Append(Task{.text = "a task text of some length"});

    // A file-size limit makes every write past 64 KB fail, as a full disk would.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, the write
    // call returns an error instead, and that is what the save has to handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectFailedSave(doc, dir.Slash());
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit is lifted first and the handler restored after it, so no write meets the low limit
    // with the default action in force. The limit holds for the whole process, later tests
    // included.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadBytes(file), kSample);
    std::size_t entries = 0;
    // Counts everything in the folder: only a.vlr may be there, so a partly written temporary file
    // would make it 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path))
        ++entries;
    EXPECT_EQ(entries, 1U) << "the temporary file was left behind";
}

TEST(TodoFile, SavingThroughASymlinkKeepsTheLinkAndThePermissions)
{
    TempFolder dir;
    const std::string target = dir.File("real.vlr");
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    // The link's target is relative and is resolved from the folder the link lies in, not from the
    // working directory.
    std::filesystem::create_symlink("real.vlr", dir.path / "link.vlr");
    RuruDocument doc;
    doc.path = dir.File("link.vlr");
    ASSERT_TRUE(WriteDocument(doc, dir.Slash()).ok);
    // Renaming a new file onto the link's own name would replace the link with a plain file. The
    // save has to follow it and replace the target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "link.vlr"));
    EXPECT_EQ(ReadBytes(target), "ruru v0.1\r\nUnnamed\r\n0\r\n0\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions. A replacement file made with
    // default permissions would normally not have 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST(TodoFile, NonUtf8FileNames)
{
    TempFolder dir;
    // The byte E9 followed by a dot is not valid UTF-8, though Linux accepts it in a file name.
    const std::string file = dir.File("caf\xe9.vlr");
    WriteBytes(file, kSample);
    RuruDocument doc;
    ASSERT_EQ(LoadDocument(doc, file, dir.Slash(), false), LoadStatus::Loaded);
    EXPECT_EQ(doc.path, file);
    // Saving goes through Qt, which names files in UTF-8 only: it must say so, not save elsewhere.
    const WriteResult result = WriteDocument(doc, dir.Slash());
    EXPECT_FALSE(result.ok);
    // The message must point to the name as the cause, so the user knows that another name would
    // help.
    EXPECT_NE(result.message.find("file name"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), kSample);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path))
        ++entries;
    // A converted name would have shown up as a second file next to the original.
    EXPECT_EQ(entries, 1U);
}

} // namespace
} // namespace ruru
