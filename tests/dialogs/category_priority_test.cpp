// The Category Priority dialog: "Set" only after a category is chosen, every task of the
// category and no other gets the priority, and the document is modified even when none had it.
#include "tests/dialogs/dialog_steps.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

constexpr int kDialog = 3;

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
    tasks.push_back(MakeTask("Dashed", "-", "4"));
    const std::string file =
        WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work", "Unused"}, tasks);
    const std::string saved = folder.Projects() + "out.vlr";
    std::vector<ps::Step> steps{
        ps::ChooseEntry(kMainWindow, kCategoryBox, 2),
        Menu(item::CategoryPriority),
        ps::Check([&] {
            EXPECT_EQ(platform::WindowTitle(*gui, kDialog), "Set Category Priority");
            EXPECT_EQ(platform::InnerSize(*gui, kDialog).width, 500);
            EXPECT_EQ(Entries(*gui, kDialog, 100), (std::vector<std::string>{"Home", "Work", "Unused"}));
            EXPECT_EQ(platform::SelectedEntryText(*gui, kDialog, 101), "1");
            EXPECT_EQ(platform::ControlText(*gui, kDialog, 104), "Priority");
            EXPECT_FALSE(platform::IsControlEnabled(*gui, kDialog, 102));
        }),
        ps::ChooseEntry(kDialog, 100, 1),
        ps::ChooseEntry(kDialog, 101, 2),
        ps::ClickButton(kDialog, 102),
        ps::Check([&] {
            EXPECT_EQ(Priorities(ctx.doc), (std::vector<std::string>{"3", "3", "2", "3", "3", "4"}));
            EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 2),
                      "3"); // rebuilt under "Work"
            EXPECT_EQ(Rows(), 2);
        }),
        // Again with another value: the second one stays.
        ps::ChooseEntry(kDialog, 101, 4),
        ps::ClickButton(kDialog, 102),
        ps::ClickButton(kDialog, 103),
        ps::Check([&] {
            EXPECT_FALSE(platform::IsWindowOpen(*gui, kDialog));
            EXPECT_EQ(Priorities(ctx.doc), (std::vector<std::string>{"3", "5", "2", "5", "3", "4"}));
        }),
    };
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
    tasks[1].priority = "5";
    tasks[3].priority = "5";
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home", "Work", "Unused"}, tasks));
}

TEST_F(AppTest, CategoryPriorityOnAnUnusedCategoryStillModifies)
{
    const std::string file =
        WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work", "Unused"}, FiveTasks());
    Run({file}, {Menu(item::CategoryPriority), ps::ChooseEntry(kDialog, 100, 2),
                 ps::ClickButton(kDialog, 102), ps::Check([&] {
                     EXPECT_EQ(Priorities(ctx.doc), (std::vector<std::string>{"3", "1", "2", "5", "3"}));
                     EXPECT_TRUE(ctx.doc.modified);
                 }),
                 // The main window does not react while the dialog is open, nor afterwards.
                 Menu(item::MarkAllNotCompleted), ps::PressCloseBox(kDialog),
                 ps::Check([&] { EXPECT_EQ(ctx.doc.tasks[2].completed, 1); }), Menu(item::Exit),
                 ps::AnswerMessage(MessageAnswer::No)});
}

TEST_F(AppTest, CategoryPriorityWithoutCategoriesKeepsSetDisabled)
{
    Run({}, {Menu(item::CategoryPriority), ps::Check([&] {
                 EXPECT_EQ(platform::EntryCount(*gui, kDialog, 100), 0);
                 EXPECT_FALSE(platform::IsControlEnabled(*gui, kDialog, 102));
             }),
             ps::ClickButton(kDialog, 103), ps::Check([&] { EXPECT_FALSE(ctx.doc.modified); }), ExitClean()});
}

} // namespace
} // namespace ruru::testing
