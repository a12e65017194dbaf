// Delete Task and Toggle Task Completed: the questions and their answers, the attached file
// that only a Yes removes (and only that one path), and the refusal to act on any task but the
// row's.
#include "dialogs/task_dialog.h"
#include "tests/dialogs/dialog_steps.h"

#include <fstream>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

constexpr const char* kLookupError =
    "Something went terrible wrong here...\n\rTry to save the project and reopen it.";

void Touch(const std::filesystem::path& path)
{
    std::ofstream(path) << "attached";
}

struct DeleteCase {
    const char* name;
    std::string externalFile;      // as stored in the task; relative ones live in the program folder
    std::vector<ps::Step> answers; // to the one or two questions
    bool taskRemoved;
    bool fileRemoved;
};

class DeleteTask : public AppTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTask, FollowsTheAnswers)
{
    const DeleteCase& c = GetParam();
    std::vector<Task> tasks = FiveTasks();
    tasks[1].externalFile = c.externalFile;
    if (!c.externalFile.empty())
        Touch(folder.root / c.externalFile);
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    std::vector<ps::Step> steps{ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::DeleteTask)};
    for (const ps::Step& answer : c.answers)
        steps.push_back(answer);
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(ctx.doc.tasks.Count(), c.taskRemoved ? 4u : 5u);
        EXPECT_EQ(Rows(), c.taskRemoved ? 4 : 5);
        EXPECT_EQ(ctx.doc.modified, c.taskRemoved);
    }));
    steps.push_back(Menu(item::Exit));
    if (c.taskRemoved)
        steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
    if (!c.externalFile.empty()) {
        EXPECT_EQ(std::filesystem::exists(folder.root / c.externalFile), !c.fileRemoved);
    }
}

const ps::Step kAskDelete = ps::AnswerMessage(MessageAnswer::Yes, "Delete Task", "Delete Write report?");

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteTask,
    ::testing::Values(DeleteCase{"NoFileOneQuestion", "", {kAskDelete}, true, false},
                      DeleteCase{
                          "Declined",
                          "plan.txt",
                          {ps::AnswerMessage(MessageAnswer::No, "Delete Task", "Delete Write report?")},
                          false,
                          false},
                      DeleteCase{"FileKept",
                                 "plan.txt",
                                 {kAskDelete, ps::AnswerMessage(MessageAnswer::No, "Delete External File",
                                                                "Also delete the external file\n\rplan.txt")},
                                 true,
                                 false},
                      DeleteCase{"RelativeFileRemoved",
                                 "plan.txt",
                                 {kAskDelete, ps::AnswerMessage(MessageAnswer::Yes, "Delete External File")},
                                 true,
                                 true}),
    [](const auto& param) { return std::string(param.param.name); });

// Only the named path goes: a link is removed itself, never its target, and a folder stays.
TEST_F(AppTest, DeleteTaskRemovesALinkNotItsTargetAndNeverAFolder)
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
    for (int pass = 0; pass < 2; ++pass) {
        steps.push_back(ps::SelectRow(kMainWindow, kTaskList, 0));
        steps.push_back(Menu(item::DeleteTask));
        steps.push_back(ps::AnswerMessage(MessageAnswer::Yes, "Delete Task"));
        steps.push_back(ps::AnswerMessage(MessageAnswer::Yes, "Delete External File"));
    }
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(ctx.doc.tasks.Count(), 0u);
        EXPECT_FALSE(platform::IsMenuItemEnabled(*gui, kMainWindow, item::MarkAllCompleted));
        EXPECT_FALSE(platform::IsToolButtonEnabled(*gui, kMainWindow, item::DeleteTask));
        EXPECT_EQ(Status(1), "Tasks : 0 / 0");
    }));
    steps.push_back(Menu(item::Exit));
    steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
    EXPECT_FALSE(std::filesystem::is_symlink(folder.root / "link.txt"));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_directory(folder.root / "folder"));
}

TEST_F(AppTest, DeleteTaskAsksWithTheTextVerbatimAndKeepsTheFilter)
{
    std::vector<Task> tasks = FiveTasks();
    tasks[3].text = "";
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    const std::string saved = folder.Projects() + "out.vlr";
    std::vector<ps::Step> steps{
        ps::ChooseEntry(kMainWindow, kCategoryBox, 2), ps::SelectRow(kMainWindow, kTaskList, 1),
        ps::ClickToolButton(kMainWindow, item::DeleteTask),
        ps::AnswerMessage(MessageAnswer::Yes, "Delete Task", "Delete ?"), ps::Check([&] {
            EXPECT_EQ(RowTexts(), std::vector<std::string>{"Write report"});
            EXPECT_EQ(Status(1), "Tasks : 1 / 4");
        })};
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
    tasks.erase(tasks.begin() + 3);
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home", "Work"}, tasks));
}

// Toggling flips to "Yes" from anything but 1, rewrites only that row, leaves the cursor on the
// task (so the next Add lands after it) and, of two equal rows, changes the first task.
TEST_F(AppTest, ToggleFlipsTheRowsTaskAndKeepsTheCursorThere)
{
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
    tasks[2].completed = 1;
    // The look-up of row 2 set the counter to 2, so the new task is number 3.
    tasks.insert(tasks.begin() + 3, Task{.text = "After odd", .priority = "1", .index = 3});
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home"}, tasks));
}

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
    std::vector<ps::Step> steps{ps::SelectRow(kMainWindow, kTaskList, 1), ps::Check([&] {
                                    ctx.doc.tasks.EditAt(
                                        1, [](Task& task) { task.notes = "changed behind the row"; });
                                })};
    steps.insert(steps.end(), GetParam().invoke.begin(), GetParam().invoke.end());
    steps.push_back(ps::AnswerMessage(MessageAnswer::Ok, "Error", kLookupError));
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(ctx.doc.tasks.Count(), 5u);
        EXPECT_EQ(ctx.doc.tasks[4].completed, 0);
        EXPECT_FALSE(ctx.doc.modified);
        EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 0), "Write report");
        EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 4), "No");
    }));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
}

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
