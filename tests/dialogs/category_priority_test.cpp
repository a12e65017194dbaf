// The Category Priority dialog: "Set" only after a category is chosen, every task of the
// category and no other gets the priority, and the document is modified even when none had it.
#include "dialogs/category_priority.h"
#include "tests/dialogs/dialog_steps.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

using namespace category_priority;

// Takes one entry per task in document order, so comparing the whole list catches a wrong
// neighbour or a changed task count as well as a wrong value.
std::vector<std::string> Priorities(const RuruDocument& doc)
{
    std::vector<std::string> priorities;
    for (const Task& task : doc.tasks.Items())
        priorities.push_back(task.priority);
    return priorities;
}

TEST_F(AppTest, CategoryPrioritySetsEveryTaskOfTheCategory)
{
    std::vector<Task> tasks = FiveTasks(); // priorities 3 1 2 5 3; Work holds the 2nd and 4th
    // "-" is not among the names the dialog lists, so this task's "4" has to survive both presses
    // of Set.
    tasks.push_back(MakeTask("Dashed", "-", "4"));
    const std::string file =
        WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work", "Unused"}, tasks);
    const std::string saved = folder.Projects() + "out.vlr";
    std::vector<ps::Step> steps{
        ps::ChooseEntry(kMainWindow, kCategoryBox, 2),
        Menu(item::CategoryPriority),
        ps::Check([&] {
            EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "Set Category Priority");
            EXPECT_EQ(platform::InnerSize(*gui, kWindow).width, 500);
            EXPECT_EQ(Entries(*gui, kWindow, kCategoryList),
                      (std::vector<std::string>{"Home", "Work", "Unused"}));
            EXPECT_EQ(platform::SelectedEntryText(*gui, kWindow, kPriorityList), "1");
            EXPECT_EQ(platform::ControlText(*gui, kWindow, kPriorityLabel), "Priority");
            // Set stays disabled although a priority is already selected; the missing category
            // alone holds it back.
            EXPECT_FALSE(platform::IsControlEnabled(*gui, kWindow, kSetButton));
        }),
        ps::ChooseEntry(kWindow, kCategoryList, 1),
        ps::ChooseEntry(kWindow, kPriorityList, 2),
        ps::ClickButton(kWindow, kSetButton),
        ps::Check([&] {
            // Entry 1 of the dialog's list is "Work" and entry 2 of the priorities is "3": the
            // tasks at index 1 and 3 go from "1" and "5" to "3", the other four keep theirs.
            EXPECT_EQ(Priorities(ctx.doc), (std::vector<std::string>{"3", "3", "2", "3", "3", "4"}));
            // Row 1 is the second task shown under "Work", the fourth of the document. It held
            // "5", so the "3" proves the main list was refreshed while the dialog is still open.
            EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 2),
                      "3"); // rebuilt under "Work"
            EXPECT_EQ(Rows(), 2);
        }),
        // Again with another value: the second one stays.
        ps::ChooseEntry(kWindow, kPriorityList, 4),
        ps::ClickButton(kWindow, kSetButton),
        ps::ClickButton(kWindow, kDoneButton),
        ps::Check([&] {
            EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
            // Entry 4 is "5". Set has left the dialog open with "Work" still chosen, so the second
            // press needs no new choice of category.
            EXPECT_EQ(Priorities(ctx.doc), (std::vector<std::string>{"3", "5", "2", "5", "3", "4"}));
        }),
    };
    // The save comes before ExitClean; the next test leaves its change unsaved and has to answer a
    // message on exit.
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
    // The local tasks become the expected result. This has to follow WriteTodoFile, which needs
    // the old priorities "1" and "5" in the input file.
    tasks[1].priority = "5";
    tasks[3].priority = "5";
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home", "Work", "Unused"}, tasks));
}

TEST_F(AppTest, CategoryPriorityOnAnUnusedCategoryStillModifies)
{
    const std::string file =
        WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work", "Unused"}, FiveTasks());
    // Entry 2 is "Unused", which no task carries, so the priorities stay 3 1 2 5 3. The third task
    // starts completed: had the Mark All Not Completed pick got through the open dialog, its
    // completed value would no longer be 1.
    Run({file}, {Menu(item::CategoryPriority), ps::ChooseEntry(kWindow, kCategoryList, 2),
                 ps::ClickButton(kWindow, kSetButton), ps::Check([&] {
                     EXPECT_EQ(Priorities(ctx.doc), (std::vector<std::string>{"3", "1", "2", "5", "3"}));
                     EXPECT_TRUE(ctx.doc.modified);
                 }),
                 // The main window does not react while the dialog is open, nor afterwards.
                 Menu(item::MarkAllNotCompleted), ps::PressCloseBox(kWindow),
                 ps::Check([&] { EXPECT_EQ(ctx.doc.tasks[2].completed, 1); }), Menu(item::Exit),
                 ps::AnswerMessage(MessageAnswer::No)});
}

TEST_F(AppTest, CategoryPriorityWithoutCategoriesKeepsSetDisabled)
{
    // Without a file argument the document has no categories, so there is nothing to choose and
    // Set cannot become enabled.
    Run({}, {Menu(item::CategoryPriority), ps::Check([&] {
                 EXPECT_EQ(platform::EntryCount(*gui, kWindow, kCategoryList), 0);
                 EXPECT_FALSE(platform::IsControlEnabled(*gui, kWindow, kSetButton));
             }),
             ps::ClickButton(kWindow, kDoneButton), ps::Check([&] { EXPECT_FALSE(ctx.doc.modified); }),
             ExitClean()});
}

} // namespace
} // namespace ruru::testing
