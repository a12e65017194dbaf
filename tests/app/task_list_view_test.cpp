// The list view under the category filter, the status line and its enable rules, the
// commands the loop runs itself, and the look-up of the task behind a row.
#include "dialogs/edit_categories.h"
#include "dialogs/task_dialog.h"
#include "model/text_rules.h"
#include "tests/app/app_fixture.h"
#include "view/task_list_view.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

class LoadedList : public AppTest {
protected:
    LoadedList()
    {
        file = WriteTodoFile(folder.Projects() + "list.vlr", "List", {"Home", "Work", "All"}, Tasks());
    }
    static std::vector<Task> Tasks()
    {
        auto tasks = FiveTasks();
        tasks.push_back(MakeTask("Tidy desk", "All")); // a category that happens to be named "All"
        return tasks;
    }
    ps::Step ChooseCategory(int index) { return ps::ChooseEntry(kMainWindow, kCategoryBox, index); }
    bool Enabled(int number) const { return platform::IsMenuItemEnabled(*gui, kMainWindow, number); }
    bool ToolEnabled(int number) const { return platform::IsToolButtonEnabled(*gui, kMainWindow, number); }
    int CurrentRow() const { return platform::CurrentListRow(*gui, kMainWindow, kTaskList); }
    void ExpectRowCommands(bool enabled) const
    {
        for (const int number :
             {item::EditTask, item::DeleteTask, item::ToggleCompleted, item::ViewExternalFile}) {
            EXPECT_EQ(Enabled(number), enabled) << "menu item " << number;
            EXPECT_EQ(ToolEnabled(number), enabled) << "tool button " << number;
        }
    }

    std::string file;
};

TEST_F(LoadedList, FiltersRowsByTheChosenCategory)
{
    Run({file}, {ChooseCategory(2), ps::Check([&] {
                     EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Write report", "Review budget"}));
                     EXPECT_EQ(Status(1), "Tasks : 2 / 6");
                     EXPECT_EQ(ctx.doc.filterText, "Work");
                     // The rebuild is a complete traversal.
                     EXPECT_EQ(ctx.doc.tasks.Cursor(), 5);
                 }),
                 // A category named "All" cannot be shown on its own: it shows everything.
                 ChooseCategory(3), ps::Check([&] { EXPECT_EQ(Status(1), "Tasks : 6 / 6"); }),
                 ChooseCategory(1), ps::Check([&] {
                     EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Paint door", "Call plumber"}));
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 4), "Yes");
                 }),
                 // The task without a category shows only under "All".
                 ChooseCategory(0), ps::Check([&] {
                     EXPECT_EQ(Rows(), 6);
                     EXPECT_EQ(RowTexts()[4], "Buy stamps");
                 }),
                 ExitClean()});
}

TEST_F(LoadedList, ChoosingTheShownCategoryDoesNotRebuild)
{
    Run({file}, {ChooseCategory(2), ps::Check([&] {
                     // Rows changed behind the filter's back stay as they are until a real change.
                     platform::SetListRows(*gui, kMainWindow, kTaskList,
                                           platform::PackListRows({{"marker"}}, ruru::kRowColumns));
                 }),
                 ChooseCategory(2),
                 ps::Check([&] { EXPECT_EQ(RowTexts(), std::vector<std::string>{"marker"}); }), ExitClean()});
}

TEST_F(LoadedList, EnablesRowCommandsOnlyWithACurrentRow)
{
    Run({file}, {ps::Check([&] {
                     EXPECT_EQ(CurrentRow(), -1);
                     ExpectRowCommands(false);
                     EXPECT_TRUE(Enabled(item::MarkAllCompleted));
                     EXPECT_TRUE(Enabled(item::MarkAllNotCompleted));
                 }),
                 ps::SelectRow(kMainWindow, kTaskList, 4), ps::Check([&] { ExpectRowCommands(true); }),
                 // Row 4 is re-selected by position; the Work filter has only two rows.
                 ChooseCategory(2), ps::Check([&] {
                     EXPECT_EQ(CurrentRow(), -1);
                     ExpectRowCommands(false);
                 }),
                 Menu(item::New), ps::Check([&] {
                     EXPECT_FALSE(Enabled(item::MarkAllCompleted));
                     EXPECT_FALSE(Enabled(item::MarkAllNotCompleted));
                     ExpectRowCommands(false);
                 }),
                 ExitClean()});
}

TEST_F(LoadedList, RebuildKeepsTheCurrentRowPosition)
{
    Run({file}, {ps::SelectRow(kMainWindow, kTaskList, 1), ChooseCategory(1), ps::Check([&] {
                     EXPECT_EQ(CurrentRow(), 1);
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 0), "Call plumber");
                 }),
                 ExitClean()});
}

TEST_F(LoadedList, MarkAllChangesEveryTaskWhateverTheFilter)
{
    Run({file}, {ChooseCategory(2), Menu(item::MarkAllCompleted), ps::Check([&] {
                     for (const Task& task : ctx.doc.tasks.Items())
                         EXPECT_EQ(task.completed, 1) << task.text;
                     EXPECT_EQ(Rows(), 2); // rebuilt under the same filter
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 4), "Yes");
                     EXPECT_EQ(Status(0), "[*] " + file);
                 }),
                 Menu(item::MarkAllNotCompleted), ps::Check([&] {
                     for (const Task& task : ctx.doc.tasks.Items())
                         EXPECT_EQ(task.completed, 0) << task.text;
                 }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, "Save Changes?")});
}

TEST_F(LoadedList, SortsTasksAndCategoriesFromTheMenu)
{
    Run({file}, {ChooseCategory(2), Menu(item::SortTasksAscending), ps::Check([&] {
                     EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Review budget", "Write report"}));
                     EXPECT_EQ(ctx.doc.tasks.Items().front().text, "Buy stamps");
                 }),
                 Menu(item::SortCategoriesDescending), ps::Check([&] {
                     EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Work", "Home", "All"}));
                     // The shown filter stays selected, so box and rows agree.
                     EXPECT_EQ(platform::SelectedEntryText(*gui, kMainWindow, kCategoryBox), "Work");
                     EXPECT_EQ(Rows(), 2);
                 }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, "Save Changes?")});
}

TEST_F(LoadedList, ToolbarButtonsRunTheCommandsOfTheirNumbers)
{
    Run({file},
        {ps::ClickToolButton(kMainWindow, item::SortTasksDescending), ps::Check([&] {
             EXPECT_EQ(RowTexts().front(), "Write report");
             EXPECT_TRUE(ctx.doc.modified);
         }),
         ps::ClickToolButton(kMainWindow, item::Save), ps::Check([&] {
             EXPECT_FALSE(ctx.doc.modified);
             EXPECT_NE(ReadFile(file).find("All\r\n6\r\nWrite report\r\n"), std::string::npos);
         }),
         ps::ClickToolButton(kMainWindow, item::New), ps::Check([&] { EXPECT_EQ(Rows(), 0); }), ExitClean()});
}

TEST_F(LoadedList, ShowsTheProjectCompletion)
{
    // Priorities 3, 1, 2 (done), 5, 3, 3: 2 of 17 points.
    Run({file},
        {Menu(item::ProjectCompletion),
         ps::AnswerMessage(
             MessageAnswer::Ok, "Project Completion",
             "Project is 11.76 percent completed.\nYou have completed 2 priority points of total 17."),
         ExitClean()});
}

TEST_F(LoadedList, RightClickShowsThePopupForTheRowState)
{
    Run({file},
        {ps::RightClickList(kMainWindow, kTaskList, -1), ps::ChoosePopupItem(item::EmptyPopupAddCategory),
         ps::AnswerText(""), ps::RightClickList(kMainWindow, kTaskList, 2),
         ps::ChoosePopupItem(item::PopupEditTask), ps::Check([&] {
             EXPECT_EQ(platform::WindowTitle(*gui, task_dialog::kWindow), "Edit Task");
             EXPECT_EQ(platform::ControlText(*gui, task_dialog::kWindow, task_dialog::kTextField),
                       "Call plumber");
         }),
         ps::ClickButton(task_dialog::kWindow, task_dialog::kCloseButton), ExitClean()});
}

TEST_F(LoadedList, FindSelectedTaskFindsTheFirstEqualTaskOrReportsFailure)
{
    Run({file},
        {ps::SelectRow(kMainWindow, kTaskList, 2), ps::Check([&] {
             EXPECT_TRUE(FindSelectedTask(ctx));
             EXPECT_EQ(ctx.doc.tasks.Current()->text, "Call plumber");
             EXPECT_EQ(ctx.doc.taskCounter, 2);
             // The row no longer matches any task: the user is told, the caller stops.
             ctx.doc.tasks.EditAt(2, [](Task& task) { task.text = "Changed behind the view"; });
         }),
         ps::Check([&] { EXPECT_FALSE(FindSelectedTask(ctx)); }),
         ps::AnswerMessage(MessageAnswer::Ok, "Error",
                           "Something went terrible wrong here...\n\rTry to save the project and reopen it."),
         ExitClean()});
}

TEST_F(LoadedList, RefreshModeOneRewritesOnlyTheCurrentRow)
{
    Run({file}, {ps::SelectRow(kMainWindow, kTaskList, 3), ps::Check([&] {
                     ASSERT_TRUE(FindSelectedTask(ctx));
                     ctx.doc.tasks.EditCurrent([](Task& task) {
                         task.completed = 1;
                         task.externalFile = "/tmp/x.png";
                     });
                     RefreshTaskList(ctx, Refresh::CurrentRow);
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 3, 4), "Yes");
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 3, 5), "/tmp/x.png");
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 2, 0), "Call plumber");
                     EXPECT_EQ(CurrentRow(), 3);
                 }),
                 ExitClean()});
}

// Whenever the category box is rebuilt, the filter follows the entry it then shows: choosing
// another entry afterwards shows that entry's tasks, also when its text is the filter the box
// showed before the rebuild.
enum class Rebuild { SortInEditCategories, RenameInEditCategories, DeleteInEditCategories, Open };

struct RebuiltBoxCase {
    const char* name;
    Rebuild rebuild; // what rebuilds the box after the person chose its entry 2
    std::vector<std::string> categories;
    std::string shownAfter; // the box's entry after the rebuild
    int chosen;             // the entry the person then chooses
    std::string chosenText;
};

void PrintTo(const RebuiltBoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class RebuiltCategoryBox : public AppTest, public ::testing::WithParamInterface<RebuiltBoxCase> {
protected:
    static std::vector<ps::Step> InEditCategories(std::vector<ps::Step> steps)
    {
        steps.insert(steps.begin(), Menu(item::EditCategories));
        steps.push_back(ps::PressCloseBox(edit_categories::kWindow));
        return steps;
    }
    static std::vector<ps::Step> RebuildSteps(Rebuild rebuild, const std::string& otherList)
    {
        switch (rebuild) {
        case Rebuild::SortInEditCategories:
            return InEditCategories(
                {ps::ClickButton(edit_categories::kWindow, edit_categories::kSortAscendingButton)});
        case Rebuild::RenameInEditCategories:
            return InEditCategories(
                {ps::ChooseEntry(edit_categories::kWindow, edit_categories::kCategoryList, 0),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kRenameButton),
                 ps::AnswerText("D")});
        case Rebuild::DeleteInEditCategories:
            return InEditCategories(
                {ps::ChooseEntry(edit_categories::kWindow, edit_categories::kCategoryList, 0),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kDeleteButton)});
        case Rebuild::Open:
            return {Menu(item::Open), ps::AnswerOpenFile(otherList)};
        }
        return {};
    }
    // Exactly the tasks of the entry the box shows, in list order.
    ps::Step ExpectRowsOfTheShownEntry(const std::string& entry)
    {
        return ps::Check([this, entry] {
            EXPECT_EQ(platform::SelectedEntryText(*gui, kMainWindow, kCategoryBox), entry);
            EXPECT_EQ(ctx.doc.filterText, entry);
            std::vector<std::string> shown;
            for (const Task& task : ctx.doc.tasks.Items()) {
                if (entry == "All" || task.category == entry)
                    shown.push_back(task.text);
            }
            EXPECT_EQ(RowTexts(), shown) << "under " << entry;
        });
    }
};

TEST_P(RebuiltCategoryBox, TheFilterFollowsTheShownEntry)
{
    const RebuiltBoxCase& c = GetParam();
    const std::vector<Task> tasks = {MakeTask("a1", "A"), MakeTask("b1", "B"), MakeTask("c1", "C"),
                                     MakeTask("a2", "A")};
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", c.categories, tasks);
    const std::string other = WriteTodoFile(folder.Projects() + "b.vlr", "B", c.categories, tasks);
    std::vector<ps::Step> steps{ps::ChooseEntry(kMainWindow, kCategoryBox, 2)};
    for (ps::Step& step : RebuildSteps(c.rebuild, other))
        steps.push_back(std::move(step));
    steps.push_back(ExpectRowsOfTheShownEntry(c.shownAfter));
    steps.push_back(ps::ChooseEntry(kMainWindow, kCategoryBox, c.chosen));
    steps.push_back(ExpectRowsOfTheShownEntry(c.chosenText));
    steps.push_back(Menu(item::Exit));
    if (c.rebuild != Rebuild::Open) // the dialog's changes mark the document modified
        steps.push_back(ps::AnswerMessage(MessageAnswer::No, "Save Changes?"));
    Run({file}, std::move(steps));
}

INSTANTIATE_TEST_SUITE_P(
    Rebuilds, RebuiltCategoryBox,
    ::testing::Values(
        // B, A with A shown; sorted, the remembered position shows B; then A is chosen again.
        RebuiltBoxCase{"Sort", Rebuild::SortInEditCategories, {"B", "A"}, "B", 1, "A"},
        // A, B with B shown; A renamed to D gives B, D: position 2 shows D; then B again.
        RebuiltBoxCase{"Rename", Rebuild::RenameInEditCategories, {"A", "B"}, "D", 1, "B"},
        // A, B, C with B shown; A deleted: position 2 shows C; then B again.
        RebuiltBoxCase{"Delete", Rebuild::DeleteInEditCategories, {"A", "B", "C"}, "C", 1, "B"},
        // B shown; another list opens on "All"; then B again.
        RebuiltBoxCase{"Open", Rebuild::Open, {"A", "B"}, "All", 2, "B"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace ruru::testing
