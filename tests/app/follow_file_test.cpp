// The window follows its file while other programs change it: the real `ruru` writes the file
// (by renaming a new one over it, as savers do) and the folder watch must bring the change in,
// as a reload, a merge or a word that the file is gone. Each change is waited for.
#include "app/file_commands.h"
#include "app/follow_file.h"
#include "storage/todo_file.h"
#include "tests/app/app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

constexpr const char* kMergedNoConflicts =
    "The file was changed by another program. Its changes were merged "
    "into the list.\n\rConflicts kept as both versions (yours first): 0";
constexpr const char* kMergedOneConflict =
    "The file was changed by another program. Its changes were merged "
    "into the list.\n\rConflicts kept as both versions (yours first): 1";
constexpr const char* kDeleted =
    "The file was deleted by another program.\n\rThe list stays open as it is; Save writes the file again.";

bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

class FollowFile : public AppTest {
protected:
    std::string file = WriteTodoFile(folder.Projects() + "list.vlr", "L", {"Home", "Work"}, FiveTasks());

    // Runs the command-line tool on the open file, as a script beside the program would.
    ps::Step Outside(const std::string& arguments)
    {
        return ps::Check([this, arguments] {
            ASSERT_EQ(std::system((std::string(RURU_CLI) + " " + arguments + " >/dev/null").c_str()), 0);
        });
    }

    ps::Step WaitForRows(int rows)
    {
        return ps::WaitUntil([this, rows] { return Rows() == rows; }, std::to_string(rows) + " rows shown");
    }

    std::string CurrentText() const
    {
        const int row = platform::CurrentListRow(*gui, kMainWindow, kTaskList);
        return row < 0 ? std::string() : platform::ListCellText(*gui, kMainWindow, kTaskList, row, 0);
    }
};

struct ReloadCase {
    const char* name;
    const char* command;   // the ruru command, before the file
    const char* arguments; // after it
    int rowsAfter;
    const char* filterAfter;
    const char* currentAfter; // "" for no current row
};

void PrintTo(const ReloadCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reload : public FollowFile, public ::testing::WithParamInterface<ReloadCase> {};

// With "Work" shown and "Review budget" current, another program changes the file.
TEST_P(Reload, KeepsTheFilterAndTheCurrentTaskWhereTheyStillExist)
{
    const ReloadCase& c = GetParam();
    std::uint32_t loaded = 0;
    Run({file}, {ps::ChooseEntry(kMainWindow, kCategoryBox, 2), ps::SelectRow(kMainWindow, kTaskList, 1),
                 ps::Check([&] {
                     ASSERT_EQ(CurrentText(), "Review budget");
                     loaded = ctx.fileStamp.checksum;
                 }),
                 Outside(std::string(c.command) + " '" + file + "' " + c.arguments),
                 ps::WaitUntil([&] { return ctx.fileStamp.checksum != loaded; }, "the file read again"),
                 ps::Check([&] {
                     EXPECT_EQ(Rows(), c.rowsAfter);
                     EXPECT_EQ(ctx.doc.filterText, c.filterAfter);
                     EXPECT_EQ(platform::SelectedEntryText(*gui, kMainWindow, kCategoryBox), c.filterAfter);
                     EXPECT_EQ(CurrentText(), c.currentAfter);
                     EXPECT_FALSE(ctx.doc.modified);
                     EXPECT_TRUE(script.messages().empty());
                 }),
                 ExitClean()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reload,
    ::testing::Values(
        ReloadCase{"TaskAddedInTheFilter", "add", "'New at work' -c Work", 3, "Work", "Review budget"},
        // Ticked off elsewhere, it is still the task the person had chosen.
        ReloadCase{"CurrentTaskTickedOff", "done", "4", 2, "Work", "Review budget"},
        ReloadCase{"TaskBeforeItDeleted", "delete", "2", 1, "Work", "Review budget"},
        ReloadCase{"CurrentTaskDeleted", "delete", "4", 1, "Work", ""},
        // The filter's entry went: everything is shown, and the current task with it, now in "-".
        ReloadCase{"FilterCategoryDeleted", "category delete", "Work", 5, "All", ""}),
    [](const auto& param) { return std::string(param.param.name); });

// The find field keeps its text through a reload, and the rows are found again in the new list.
TEST_F(FollowFile, AReloadKeepsFindingTheFieldsText)
{
    std::uint32_t loaded = 0;
    Run({file},
        {ps::TypeText(kMainWindow, kFindField, "re"),
         ps::WaitUntil([&] { return !ctx.find.running && ctx.find.shownText == "re"; }, "the search done"),
         ps::SelectRow(kMainWindow, kTaskList, 1), ps::Check([&] {
             ASSERT_EQ(CurrentText(), "Review budget");
             loaded = ctx.fileStamp.checksum;
         }),
         Outside("add '" + file + "' 'Repaint fence' -c Home"),
         ps::WaitUntil([&] { return ctx.fileStamp.checksum != loaded; }, "the file read again"),
         ps::Check([&] {
             EXPECT_EQ(Rows(), 3);
             EXPECT_EQ(Status(1), "Tasks : 3 / 6");
             EXPECT_EQ(CurrentText(), "Review budget");
         }),
         ExitClean()});
}

// What the file holds now decides whether Save asks before replacing it: text after the last
// task, written by another program, is asked about; a list written later no longer is.
TEST_F(FollowFile, AReadFromDiskTellsWhetherSaveMustAsk)
{
    std::uint32_t loaded = 0;
    const std::string withText = ReadFile(file) + "Ask the neighbours\n";
    Run({file}, {ps::Check([&] {
                     loaded = ctx.fileStamp.checksum;
                     const std::string next = file + ".new";
                     {
                         std::ofstream(next, std::ios::binary) << withText;
                     }
                     std::filesystem::rename(next, file);
                 }),
                 ps::WaitUntil([&] { return ctx.fileStamp.checksum != loaded; }, "the file read again"),
                 Menu(item::MarkAllCompleted), Menu(item::Save),
                 ps::AnswerMessage(MessageAnswer::No, kReplaceFileTitle, NotAListQuestion("list.vlr")),
                 ps::Check([&] { EXPECT_EQ(ReadFile(file), withText); }),
                 Outside("add --force '" + file + "' 'Added by ruru'"),
                 ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kMergedNoConflicts), Menu(item::Save),
                 ExitClean()});
    EXPECT_TRUE(Contains(ReadFile(file), "Added by ruru"));
    EXPECT_FALSE(Contains(ReadFile(file), "neighbours"));
}

TEST_F(FollowFile, UnsavedChangesTakeTheOutsideChangeByMerging)
{
    Run({file}, {Menu(item::MarkAllCompleted), Outside("add '" + file + "' 'Added by ruru' -c Home"),
                 ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kMergedNoConflicts), ps::Check([&] {
                     EXPECT_EQ(Rows(), 6);
                     EXPECT_TRUE(ctx.doc.modified);
                     // Mine: every task done; theirs: the new one, not done.
                     EXPECT_EQ(ctx.doc.tasks[0].completed, 1);
                     EXPECT_EQ(ctx.doc.tasks[5].text, "Added by ruru");
                     EXPECT_EQ(ctx.doc.tasks[5].completed, 0);
                 }),
                 // The program's own save is no change to follow.
                 Menu(item::Save), ps::Check([&] { EXPECT_FALSE(ctx.doc.modified); }),
                 Outside("add '" + file + "' 'Second'"), WaitForRows(7),
                 ps::Check([&] { EXPECT_FALSE(ctx.doc.modified); }), ExitClean()});
    const std::string saved = ReadFile(file);
    EXPECT_TRUE(Contains(saved, "Added by ruru\r\nHome\r\n"));
    EXPECT_TRUE(Contains(saved, "Paint door\r\nHome\r\n\r\n3\r\n1\r\n"));
}

// An editor or `cat >` writes the file in place, destroying the old contents: the merge still
// has the loaded version as its base, so the task deleted here stays deleted.
TEST_F(FollowFile, AWriteInPlaceKeepsAnUnsavedDelete)
{
    std::vector<Task> theirs = FiveTasks();
    theirs.push_back(MakeTask("Added in place", "Home"));
    std::vector<Task> expected = theirs;
    expected.erase(expected.begin() + 1);
    Run({file}, {ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::DeleteTask),
                 ps::AnswerMessage(MessageAnswer::Yes, "Delete Task"), ps::Check([&] {
                     std::ofstream(file, std::ios::binary) << TodoFileBytes("L", {"Home", "Work"}, theirs);
                 }),
                 ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kMergedNoConflicts),
                 ps::Check([&] { EXPECT_EQ(Rows(), 5); }), Menu(item::Save), ExitClean()});
    EXPECT_EQ(ReadFile(file), TodoFileBytes("L", {"Home", "Work"}, expected));
}

TEST_F(FollowFile, ATaskChangedOnBothSidesIsKeptTwiceAndCounted)
{
    Run({file}, {ps::SelectRow(kMainWindow, kTaskList, 0), Menu(item::ToggleCompleted),
                 Outside("edit '" + file + "' 1 -t 'Paint the door blue'"),
                 ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kMergedOneConflict), ps::Check([&] {
                     EXPECT_EQ(RowTexts(),
                               (std::vector<std::string>{"Paint door", "Paint the door blue", "Write report",
                                                         "Call plumber", "Review budget", "Buy stamps"}));
                     EXPECT_TRUE(ctx.doc.modified);
                 }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, "Save Changes?")});
}

TEST_F(FollowFile, ADeletedFileIsToldOnceAndWrittenAgainBySave)
{
    Run({file}, {ps::Check([&] { std::filesystem::remove(file); }),
                 ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kDeleted), ps::Check([&] {
                     EXPECT_TRUE(ctx.doc.modified);
                     EXPECT_EQ(Rows(), 5);
                     EXPECT_EQ(Status(0), "[*] " + file);
                 }),
                 Menu(item::Save), ExitClean()});
    EXPECT_EQ(ReadFile(file), TodoFileBytes("L", {"Home", "Work"}, FiveTasks()));
    EXPECT_EQ(script.messages().size(), 1U);
}

// Undoing the merge takes another program's task out of the list: "[*]" stays however far
// back it goes, and Save asks before it takes that task out of the file.
TEST_F(FollowFile, UndoingAMergeKeepsTheListUnsavedAndSaveAsksBeforeRemovingTheirTasks)
{
    const std::string question =
        "Saving removes 1 task that another program added to " + file + ". Save anyway?";
    Run({file},
        {Menu(item::MarkAllCompleted), Outside("add '" + file + "' 'Added by ruru' -c Home"),
         ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kMergedNoConflicts), Menu(item::Undo),
         Menu(item::Undo), ps::Check([&] {
             EXPECT_EQ(Rows(), 5);
             EXPECT_TRUE(ctx.doc.modified);
             EXPECT_EQ(Status(0), "[*] " + file);
         }),
         Menu(item::Save), ps::AnswerMessage(MessageAnswer::No, "Save Changes?", question), ps::Check([&] {
             EXPECT_TRUE(Contains(ReadFile(file), "Added by ruru"));
             EXPECT_TRUE(ctx.doc.modified);
         }),
         Menu(item::Save), ps::AnswerMessage(MessageAnswer::Yes, "Save Changes?", question), ExitClean()});
    EXPECT_EQ(ReadFile(file), TodoFileBytes("L", {"Home", "Work"}, FiveTasks()));
}

// The list's folder deleted and made again, as a sync engine or `git checkout` may: the file
// written there is followed again, and so is every change after a Save.
TEST_F(FollowFile, FollowsTheFileAgainOnceItsFolderIsBack)
{
    const std::filesystem::path projects = folder.Projects();
    std::vector<Task> back = FiveTasks();
    back.push_back(MakeTask("Back again", "Home"));
    Run({file},
        {ps::Check([&] { std::filesystem::remove_all(projects); }),
         ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kDeleted), ps::Check([&] {
             std::filesystem::create_directories(projects);
             WriteTodoFile(file, "L", {"Home", "Work"}, back);
         }),
         ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kMergedNoConflicts), WaitForRows(6),
         Menu(item::Save), Outside("add '" + file + "' 'After the save'"), WaitForRows(7), ExitClean()});
}

class ConflictCopies : public FollowFile {
protected:
    ConflictCopies() { ctx.userFolders.dataHome = folder.Path() + "share/"; }

    std::string Copy(const std::string& stamp, const std::string& extraTask)
    {
        return Copy(stamp, std::vector<std::string>{extraTask});
    }
    // The list with `extraTasks` after its own.
    std::string Copy(const std::string& stamp, const std::vector<std::string>& extraTasks)
    {
        std::vector<Task> tasks = FiveTasks();
        for (const std::string& text : extraTasks)
            tasks.push_back(MakeTask(text, "Home"));
        return WriteTodoFile(folder.Projects() + "list.sync-conflict-" + stamp + "-ABCDEF1.vlr", "L",
                             {"Home", "Work"}, tasks);
    }

    std::string Trashed(const std::string& path) const
    {
        return folder.Path() + "share/Trash/files/" + std::filesystem::path(path).filename().string();
    }
};

TEST_F(ConflictCopies, OfferedAtOpenMergedAndTrashedOnceSaved)
{
    const std::string copy = Copy("20240501-093000", "From the laptop");
    Run({file}, {ps::AnswerMessage(MessageAnswer::Yes, kConflictCopyTitle), ps::Check([&] {
                     EXPECT_EQ(Rows(), 6);
                     EXPECT_TRUE(ctx.doc.modified);
                     // Not saved yet: the copy stays where it is.
                     EXPECT_TRUE(std::filesystem::exists(copy));
                 }),
                 Menu(item::Save), ps::Check([&] {
                     EXPECT_FALSE(std::filesystem::exists(copy));
                     EXPECT_TRUE(std::filesystem::exists(Trashed(copy)));
                 }),
                 ExitClean()});
    EXPECT_TRUE(Contains(ReadFile(file), "From the laptop\r\n"));
    const std::string info = ReadFile(folder.Path() + "share/Trash/info/" +
                                      std::filesystem::path(copy).filename().string() + ".trashinfo");
    EXPECT_TRUE(Contains(info, "[Trash Info]\nPath=" + copy + "\nDeletionDate="));
}

TEST_F(ConflictCopies, ADeclinedCopyStaysAndIsNotOfferedAgain)
{
    const std::string declined = Copy("20240501-093000", "Declined");
    std::string later;
    Run({file}, {ps::AnswerMessage(MessageAnswer::No, kConflictCopyTitle),
                 // A copy that appears while the list is open is offered; the declined one is not.
                 ps::Check([&] { later = Copy("20240502-100000", "Taken"); }),
                 ps::AwaitMessage(MessageAnswer::Yes, kConflictCopyTitle), ps::Check([&] {
                     EXPECT_EQ(RowTexts().back(), "Taken");
                     EXPECT_EQ(Rows(), 6);
                 }),
                 Menu(item::Save), ExitClean()});
    EXPECT_TRUE(std::filesystem::exists(declined));
    EXPECT_FALSE(std::filesystem::exists(later));
    EXPECT_TRUE(std::filesystem::exists(Trashed(later)));
    EXPECT_EQ(script.messages().size(), 2U);
}

// The copy's fate follows its merge: undone, the copy stays at Save and is offered again at
// the next Open; redone, it goes to the trash at the next Save.
TEST_F(ConflictCopies, AnUndoneMergeLeavesTheCopyToBeOfferedAgain)
{
    const std::string copy = Copy("20240501-093000", "From the laptop");
    Run({file}, {ps::AnswerMessage(MessageAnswer::Yes, kConflictCopyTitle), Menu(item::Undo),
                 Menu(item::Save), ps::Check([&] {
                     EXPECT_TRUE(std::filesystem::exists(copy));
                     EXPECT_FALSE(std::filesystem::exists(Trashed(copy)));
                 }),
                 Menu(item::Open), ps::AnswerOpenFile(file),
                 ps::AnswerMessage(MessageAnswer::Yes, kConflictCopyTitle), Menu(item::Undo),
                 Menu(item::Redo), Menu(item::Save), ExitClean()});
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(std::filesystem::exists(Trashed(copy)));
    EXPECT_TRUE(Contains(ReadFile(file), "From the laptop\r\n"));
    EXPECT_EQ(script.messages().size(), 2U);
}

// Copies found together are asked about once, merged as one step and each trashed at Save.
TEST_F(ConflictCopies, ManyCopiesAreAskedAboutOnce)
{
    std::vector<std::string> copies;
    std::vector<std::string> extra;
    std::string names;
    for (int n = 10; n < 22; ++n) {
        extra.push_back("Task " + std::to_string(n));
        copies.push_back(Copy("20240501-0930" + std::to_string(n), extra));
        if (n < 20)
            names += "\n\r" + std::filesystem::path(copies.back()).filename().string();
    }
    const std::string question = "Syncthing kept 12 conflicting copies of this list:" + names +
                                 "\n\rand 2 more\n\rMerge 12 conflict copies into the list? Once the list is "
                                 "saved, the copies go to the trash.";
    Run({file}, {ps::AnswerMessage(MessageAnswer::Yes, kConflictCopyTitle, question), ps::Check([&] {
                     EXPECT_EQ(Rows(), 17);
                     EXPECT_EQ(platform::MenuItemCaption(*gui, kMainWindow, item::Undo),
                               "Undo Merge Conflict Copies");
                 }),
                 Menu(item::Save), ExitClean()});
    for (const std::string& copy : copies)
        EXPECT_TRUE(std::filesystem::exists(Trashed(copy))) << copy;
    EXPECT_EQ(script.messages().size(), 1U);
}

} // namespace
} // namespace ruru::testing
