// Delete Task and Toggle Task Completed: the questions and their answers, the attached file
// that only a Yes moves to the trash (and only that one path), deleted for good only on a
// second Yes when the trash cannot take it, and the refusal to act on any task but the row's.
#include "dialogs/task_dialog.h"
#include "tests/dialogs/dialog_steps.h"

#include <fstream>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// Drives the delete and toggle commands through the main window and checks the questions asked,
// the tasks left and the files on disk. Each test writes a list file, builds a vector of steps and
// gives it to Run; the steps select a row, invoke a command and answer its questions in the order
// they appear. Checks inside the steps read ctx and the widgets while the program runs, and checks
// after Run read the disk. A deletion or toggle leaves the document modified, so a script must
// save first or answer the save question on exit.
constexpr const char* kLookupError =
    "Something went terrible wrong here...\n\rTry to save the project and reopen it.";

// The content matters as much as the file: DeleteTask later reads it back from the trash to prove
// that this very file was moved. The parent folder must exist, as the stream does not create it.
void Touch(const std::filesystem::path& path)
{
    std::ofstream(path) << "attached";
}

// Trashed and Removed both mean that the file has left its place; only a look into the trash
// folder tells them apart.
enum class FileFate { Kept, Trashed, Removed };

// One run of the command on the task "Write report". The answers must match the questions exactly
// in number and order, and taskRemoved also decides whether the script expects a save question on
// exit.
struct DeleteCase {
    const char* name;
    std::string externalFile;      // as stored in the task; relative ones live in the program folder
    bool trash;                    // a trash folder is known
    std::vector<ps::Step> answers; // to the questions
    bool taskRemoved;
    FileFate fate;
};

// The user's data folder beside the program folder, so the trash is the test's own.
class WithTrash : public AppTest {
protected:
    // Both paths end in a slash because the tests append "Trash/..." to dataHome directly. They
    // are set before Run so that the program finds them when it deletes.
    WithTrash() { ctx.userFolders = {folder.Path() + "home/share/", folder.Path() + "home/config/"}; }
    // Expects a bare file name, under which the trashed file is looked up; the tests here never
    // trash two files of one name, so no renamed copy has to be considered.
    std::filesystem::path Trashed(const std::string& name) const
    {
        return ctx.userFolders.dataHome + "Trash/files/" + name;
    }
};

class DeleteTask : public WithTrash, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTask, FollowsTheAnswers)
{
    const DeleteCase& c = GetParam();
    // Clearing both folders leaves no place for a trash, which leads to the question about
    // permanent deletion.
    if (!c.trash)
        ctx.userFolders = {};
    std::vector<Task> tasks = FiveTasks();
    // No filter is chosen, so row 1 in the list is tasks[1], "Write report", the text that the
    // first question quotes.
    tasks[1].externalFile = c.externalFile;
    // Relative names are created under folder.root because the command resolves them against the
    // program folder.
    if (!c.externalFile.empty())
        Touch(folder.root / c.externalFile);
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    std::vector<ps::Step> steps{ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::DeleteTask)};
    for (const ps::Step& answer : c.answers)
        steps.push_back(answer);
    // The three values move together: a removed task leaves 4 tasks, 4 rows and a modified
    // document, while a declined question leaves 5, 5 and an unmodified one.
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(ctx.doc.tasks.Count(), c.taskRemoved ? 4u : 5u);
        EXPECT_EQ(Rows(), c.taskRemoved ? 4 : 5);
        EXPECT_EQ(ctx.doc.modified, c.taskRemoved);
    }));
    steps.push_back(Menu(item::Exit));
    // Only a modified document brings up the save question. After a declined deletion the program
    // exits straight away, and an answer step would have no message to meet.
    if (c.taskRemoved)
        steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
    // Without a name there is nothing to look up: folder.root joined with an empty name is the
    // folder itself.
    if (c.externalFile.empty())
        return;
    // This alone cannot tell trashed from removed; the content check below does that when a trash
    // is known.
    EXPECT_EQ(std::filesystem::exists(folder.root / c.externalFile), c.fate == FileFate::Kept);
    if (c.trash) {
        // A file that is not in the trash reads as an empty string, so one comparison covers both
        // outcomes: "attached" for Trashed, "" for Kept.
        EXPECT_EQ(ReadFile(Trashed(c.externalFile)), c.fate == FileFate::Trashed ? "attached" : "");
        // The trash keeps a description beside each file, named after it with .trashinfo added. It
        // must exist exactly when the file was trashed, so a kept file leaves no stray entry.
        EXPECT_EQ(
            std::filesystem::exists(ctx.userFolders.dataHome + "Trash/info/" + c.externalFile + ".trashinfo"),
            c.fate == FileFate::Trashed);
    }
}

const ps::Step kAskDelete = ps::AnswerMessage(MessageAnswer::Yes, "Delete Task", "Delete Write report?");
// The question shows the name as stored in the task, here the relative plan.txt, and not the
// resolved path.
const char* const kAskFile = "Also delete the external file\n\rplan.txt";
// The reason in brackets fits the cases with trash set to false, whose user folders are cleared.
const char* const kAskPermanent = "plan.txt cannot be moved to the trash (no trash folder is known: neither "
                                  "XDG_DATA_HOME nor HOME is set).\n\rDelete it permanently?";

// The last two cases differ only in the final answer: Enter on the permanent question keeps
// plan.txt, Yes removes it. In both the task itself is gone, because the fate of the file does not
// hold back the deletion of the task.
INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteTask,
    ::testing::Values(
        DeleteCase{"NoFileOneQuestion", "", true, {kAskDelete}, true, FileFate::Kept},
        DeleteCase{"Declined",
                   "plan.txt",
                   true,
                   {ps::AnswerMessage(MessageAnswer::No, "Delete Task", "Delete Write report?")},
                   false,
                   FileFate::Kept},
        DeleteCase{"FileKept",
                   "plan.txt",
                   true,
                   {kAskDelete, ps::AnswerMessage(MessageAnswer::No, "Delete External File", kAskFile)},
                   true,
                   FileFate::Kept},
        // Enter twice deletes the task but keeps the file.
        DeleteCase{"EnterKeepsTheFile",
                   "plan.txt",
                   true,
                   {ps::PressEnterOnMessage("Delete Task"),
                    ps::PressEnterOnMessage("Delete External File", kAskFile)},
                   true,
                   FileFate::Kept},
        DeleteCase{"RelativeFileTrashed",
                   "plan.txt",
                   true,
                   {kAskDelete, ps::AnswerMessage(MessageAnswer::Yes, "Delete External File", kAskFile)},
                   true,
                   FileFate::Trashed},
        DeleteCase{"NoTrashEnterKeepsTheFile",
                   "plan.txt",
                   false,
                   {kAskDelete, ps::AnswerMessage(MessageAnswer::Yes, "Delete External File"),
                    ps::PressEnterOnMessage("Delete External File", kAskPermanent)},
                   true,
                   FileFate::Kept},
        DeleteCase{"NoTrashRemovedOnASecondYes",
                   "plan.txt",
                   false,
                   {kAskDelete, ps::AnswerMessage(MessageAnswer::Yes, "Delete External File"),
                    ps::AnswerMessage(MessageAnswer::Yes, "Delete External File", kAskPermanent)},
                   true,
                   FileFate::Removed}),
    [](const auto& param) { return std::string(param.param.name); });

// Only the named path goes: a link goes to the trash itself, never its target, and a folder stays.
TEST_F(WithTrash, DeleteTaskTrashesALinkNotItsTargetAndNeverAFolder)
{
    const auto target = folder.root / "target.txt";
    Touch(target);
    std::filesystem::create_symlink(target, folder.root / "link.txt");
    std::filesystem::create_directories(folder.root / "folder");
    std::vector<Task> tasks{MakeTask("Linked", "Home"), MakeTask("Folder", "Home")};
    tasks[0].externalFile = (folder.root / "link.txt").string(); // absolute
    tasks[1].externalFile = "folder";
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, tasks);
    std::vector<ps::Step> steps;
    // Both passes use row 0: once "Linked" is deleted, "Folder" moves up into its place. The same
    // answers serve both, as they name only the message titles.
    for (int pass = 0; pass < 2; ++pass) {
        steps.push_back(ps::SelectRow(kMainWindow, kTaskList, 0));
        steps.push_back(Menu(item::DeleteTask));
        steps.push_back(ps::AnswerMessage(MessageAnswer::Yes, "Delete Task"));
        steps.push_back(ps::AnswerMessage(MessageAnswer::Yes, "Delete External File"));
    }
    // Deleting the last task must also switch off the commands that need one, in the menu and on
    // the toolbar.
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(ctx.doc.tasks.Count(), 0u);
        EXPECT_FALSE(platform::IsMenuItemEnabled(*gui, kMainWindow, item::MarkAllCompleted));
        EXPECT_FALSE(platform::IsToolButtonEnabled(*gui, kMainWindow, item::DeleteTask));
        EXPECT_EQ(Status(1), "Tasks : 0 / 0");
    }));
    steps.push_back(Menu(item::Exit));
    steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
    // is_symlink looks at the link itself, whereas exists would follow it to target.txt and could
    // not show where the link went.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.root / "link.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(Trashed("link.txt")));
    EXPECT_TRUE(std::filesystem::exists(target));
    // The folder stays although the question about its file was answered Yes, and the task that
    // named it is still deleted.
    EXPECT_TRUE(std::filesystem::is_directory(folder.root / "folder"));
    EXPECT_FALSE(std::filesystem::exists(Trashed("folder")));
}

// Several rows: one question for their files, and one for those the trash cannot take.
TEST_F(AppTest, DeleteTasksAsksOnceToDeleteTheFilesTheTrashCannotTake)
{
    // This fixture sets no user folders, unlike WithTrash, so both files end up in the permanent
    // question.
    std::vector<Task> tasks = FiveTasks();
    tasks[1].externalFile = "w.txt";
    tasks[3].externalFile = "r.txt";
    for (const char* name : {"w.txt", "r.txt"})
        Touch(folder.root / name);
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    // Ctrl adds row 3 to the selected row 1. The messages then count 2 tasks and list w.txt before
    // r.txt, in the order of the rows.
    Run({file},
        {ps::SelectRow(kMainWindow, kTaskList, 1), ps::SelectRowWith(kMainWindow, kTaskList, 3, "Ctrl"),
         Menu(item::DeleteTask), ps::AnswerMessage(MessageAnswer::Yes, "Delete Task", "Delete 2 tasks?"),
         ps::AnswerMessage(MessageAnswer::Yes, "Delete External File",
                           "Also delete the external files of 2 tasks\n\rw.txt\n\rr.txt"),
         ps::AnswerMessage(MessageAnswer::Yes, "Delete External File",
                           "2 files cannot be moved to the trash (no trash folder is known: neither "
                           "XDG_DATA_HOME nor HOME is set):\n\rw.txt\n\rr.txt\n\rDelete them "
                           "permanently?"),
         Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, "Save Changes?")});
    EXPECT_FALSE(std::filesystem::exists(folder.root / "w.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.root / "r.txt"));
}

TEST_F(AppTest, DeleteTaskAsksWithTheTextVerbatimAndKeepsTheFilter)
{
    std::vector<Task> tasks = FiveTasks();
    // Under "Work", entry 2 of the box, the rows are tasks[1] and tasks[3], so row 1 is this task.
    // Its empty text goes into the question unchanged and gives "Delete ?".
    tasks[3].text = "";
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    const std::string saved = folder.Projects() + "out.vlr";
    std::vector<ps::Step> steps{
        ps::ChooseEntry(kMainWindow, kCategoryBox, 2), ps::SelectRow(kMainWindow, kTaskList, 1),
        ps::ClickToolButton(kMainWindow, item::DeleteTask),
        ps::AnswerMessage(MessageAnswer::Yes, "Delete Task", "Delete ?"), ps::Check([&] {
            EXPECT_EQ(RowTexts(), std::vector<std::string>{"Write report"});
            // One row is left under the filter, out of the 4 tasks remaining in the whole list.
            EXPECT_EQ(Status(1), "Tasks : 1 / 4");
        })};
    // Saving clears the modified state, so ExitClean meets no save question, and the file shows
    // which task was really deleted.
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
    // Repeats the deletion on the local copy, which then yields the expected bytes of the saved
    // file.
    tasks.erase(tasks.begin() + 3);
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home", "Work"}, tasks));
}

// Toggling flips to "Yes" from anything but 1, rewrites only that row, leaves the cursor on the
// task (so the next Add lands after it) and, of two equal rows, changes the first task.
TEST_F(AppTest, ToggleFlipsTheRowsTaskAndKeepsTheCursorThere)
{
    // The twins differ only in their completed value, which the look-up does not compare: row 1 is
    // the completed twin, but the search stops at tasks[0] and sets that one to 1.
    std::vector<Task> tasks{MakeTask("Twin", "Home", "2", 0), MakeTask("Twin", "Home", "2", 1),
                            MakeTask("Odd", "Home", "2", 7), MakeTask("Last", "Home")};
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, tasks);
    const std::string saved = folder.Projects() + "out.vlr";
    std::vector<ps::Step> steps{ps::SelectRow(kMainWindow, kTaskList, 1),
                                Menu(item::ToggleCompleted),
                                ps::Check([&] {
                                    EXPECT_EQ(ctx.doc.tasks[0].completed, 1);
                                    EXPECT_EQ(ctx.doc.tasks[1].completed, 1);
                                    EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 4),
                                              "Yes");
                                }),
                                ps::SelectRow(kMainWindow, kTaskList, 2),
                                ps::ClickToolButton(kMainWindow, item::ToggleCompleted),
                                Menu(item::AddTask),
                                ps::TypeText(task_dialog::kWindow, task_dialog::kTextField, "After odd"),
                                ps::ClickButton(task_dialog::kWindow, task_dialog::kConfirmButton),
                                ps::ClickButton(task_dialog::kWindow, task_dialog::kCloseButton)};
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
    tasks[0].completed = 1;
    // The 7 counts as not completed, so toggling gives 1 and not 0.
    tasks[2].completed = 1;
    // The look-up of row 2 set the counter to 2, so the new task is number 3.
    tasks.insert(tasks.begin() + 3, Task{.text = "After odd", .priority = "1", .index = 3});
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home"}, tasks));
}

// The steps in invoke only start the command; the test itself adds the error answer and the checks
// that follow.
struct LookupFailureCase {
    const char* name;
    std::vector<ps::Step> invoke;
};

class TaskCommandLookupFailure : public AppTest, public ::testing::WithParamInterface<LookupFailureCase> {};

// After the "Error" message the cursor is on the last task, not the row's: nothing is asked,
// deleted or toggled.
TEST_P(TaskCommandLookupFailure, StopsAfterTheMessage)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    // EditAt changes the stored task but not the row on screen. As notes are part of the
    // comparison, no task equals the row any more and the look-up fails.
    std::vector<ps::Step> steps{ps::SelectRow(kMainWindow, kTaskList, 1), ps::Check([&] {
                                    ctx.doc.tasks.EditAt(
                                        1, [](Task& task) { task.notes = "changed behind the row"; });
                                })};
    steps.insert(steps.end(), GetParam().invoke.begin(), GetParam().invoke.end());
    steps.push_back(ps::AnswerMessage(MessageAnswer::Ok, "Error", kLookupError));
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(ctx.doc.tasks.Count(), 5u);
        // The failed search leaves the cursor on tasks[4]; a toggle that went on regardless would
        // have set this value to 1.
        EXPECT_EQ(ctx.doc.tasks[4].completed, 0);
        // EditAt does not mark the document by itself, so a modified state here would mean that
        // the command had gone on after the message. It is also why ExitClean needs no answer.
        EXPECT_FALSE(ctx.doc.modified);
        EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 0), "Write report");
        EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 4), "No");
    }));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
}

// The popup case reaches the same deletion by a right click on row 1, so both ways into the
// command must stop at the failed look-up.
INSTANTIATE_TEST_SUITE_P(
    Commands, TaskCommandLookupFailure,
    ::testing::Values(LookupFailureCase{"Delete", {ps::ChooseMenuItem(kMainWindow, item::DeleteTask)}},
                      LookupFailureCase{"PopupDelete",
                                        {ps::RightClickList(kMainWindow, kTaskList, 1),
                                         ps::ChoosePopupItem(item::PopupDeleteTask)}},
                      LookupFailureCase{"Toggle", {ps::ChooseMenuItem(kMainWindow, item::ToggleCompleted)}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace ruru::testing
