// Add Category from the main window and the Edit Categories dialog: the duplicate rule, what
// renaming and deleting do to tasks, the filter position restored on closing, and when the
// document counts as modified.
#include "dialogs/edit_categories.h"
#include "dialogs/task_dialog.h"
#include "tests/dialogs/dialog_steps.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

using namespace edit_categories;
// The line break is "\n\r", in that order, as the duplicate message is expected to write it. A
// change to the dialog's wording has to be made here too.
constexpr const char* kDuplicateText =
    "You have tried to add a category that already exists.\n\rCategory not accepted.";

struct AddCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    // Typed into the question for the new name; an empty text stands for a cancelled question.
    std::string answer;
    bool accepted;
};

class AddCategoryCommand : public AppTest, public ::testing::WithParamInterface<AddCase> {};

// The check is exact bytes against the category list only: case and blanks make new names,
// and "All" and "-" are ordinary names.
TEST_P(AddCategoryCommand, AcceptsOnlyNewNonEmptyNames)
{
    const AddCase& c = GetParam();
    // The box lists "All" first, so position 1 chosen below is "Work". A filter other than "All"
    // lets the check notice a reset of the box.
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Work", "Home"}, FiveTasks());
    std::vector<ps::Step> steps{ps::ChooseEntry(kMainWindow, kCategoryBox, 1), Menu(item::AddCategory),
                                ps::AnswerText(c.answer)};
    // Of the two refusals, just the duplicate brings up a message. An empty answer is dropped
    // silently, and a scripted answer for it would wait for a message that does not come.
    if (!c.accepted && !c.answer.empty())
        steps.push_back(ps::AnswerMessage(MessageAnswer::Ok, "Duplicate Categories", kDuplicateText));
    std::vector<std::string> names{"Work", "Home"};
    // A new name goes to the end: after "work" the categories are Work, Home, work, and the box
    // shows All before them.
    if (c.accepted)
        names.push_back(c.answer);
    // The lambda holds names and c by reference; both outlive the script because Run finishes
    // before this function returns.
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(CategoryNames(ctx.doc), names);
        std::vector<std::string> box{"All"};
        box.insert(box.end(), names.begin(), names.end());
        EXPECT_EQ(CategoryEntries(), box);
        EXPECT_EQ(platform::SelectedEntry(*gui, kMainWindow, kCategoryBox), 1);
        EXPECT_EQ(Rows(), 2); // the list is not rebuilt
        EXPECT_EQ(ctx.doc.modified, c.accepted);
    }));
    steps.push_back(Menu(item::Exit));
    // Leaving with a modified document asks a question, which "No" answers without saving. An
    // unmodified document asks nothing, so the step is added for accepted names alone.
    if (c.accepted)
        steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
}

INSTANTIATE_TEST_SUITE_P(Names, AddCategoryCommand,
                         ::testing::Values(AddCase{"OtherCase", "work", true},
                                           AddCase{"Duplicate", "Work", false},
                                           AddCase{"TrailingBlank", "Work ", true},
                                           AddCase{"LeadingBlank", " Home", true},
                                           AddCase{"All", "All", true}, AddCase{"Dash", "-", true},
                                           AddCase{"Cancelled", "", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AppTest, AddCategoryFromBothPopupsIntoAnEmptyList)
{
    // Row -1 means a click beside the rows, which brings up the popup of the empty list. The
    // second category comes from the toolbar, so two ways into the command are covered.
    Run({}, {ps::RightClickList(kMainWindow, kTaskList, -1), ps::ChoosePopupItem(item::EmptyPopupAddCategory),
             ps::AnswerText("First"), ps::ClickToolButton(kMainWindow, item::AddCategory),
             ps::AnswerText("Second"), ps::Check([&] {
                 EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "First", "Second"}));
                 // Adding to an empty list leaves the filter on "All" and does not jump to the new
                 // name.
                 EXPECT_EQ(platform::SelectedEntryText(*gui, kMainWindow, kCategoryBox), "All");
             }),
             Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No)});
}

// kWindow is the Edit Categories dialog here, so this helper is not for buttons of the main
// window.
ps::Step Click(int control)
{
    return ps::ClickButton(kWindow, control);
}

// A occurs twice, so a change to that category must reach more than one task. X is in none of the
// category lists used with these tasks, which shows that a task with an unlisted category is left
// as it is.
std::vector<Task> LetterTasks()
{
    return {MakeTask("a1", "A"), MakeTask("b1", "B"), MakeTask("c1", "C"), MakeTask("a2", "A"),
            MakeTask("x1", "X")};
}

// One entry per task in document order, repeats included, unlike CategoryNames, which gives the
// document's category list.
std::vector<std::string> Categories(const RuruDocument& doc)
{
    std::vector<std::string> categories;
    for (const Task& task : doc.tasks.Items())
        categories.push_back(task.category);
    return categories;
}

TEST_F(AppTest, EditCategoriesOpensWithTheListAndOnlyAddAndSortsEnabled)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"A", "B", "C"}, LetterTasks());
    Run({file},
        {Menu(item::EditCategories), ps::Check([&] {
             EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "Edit Categories");
             EXPECT_EQ(platform::InnerSize(*gui, kWindow).width, 580);
             EXPECT_EQ(platform::InnerSize(*gui, kWindow).height, 250);
             EXPECT_EQ(Entries(*gui, kWindow, kCategoryList), (std::vector<std::string>{"A", "B", "C"}));
             // Deleting and renaming act on the selected entry and nothing is selected yet; once
             // an entry is chosen, both are enabled.
             EXPECT_FALSE(platform::IsControlEnabled(*gui, kWindow, kDeleteButton));
             EXPECT_FALSE(platform::IsControlEnabled(*gui, kWindow, kRenameButton));
             EXPECT_TRUE(platform::IsControlEnabled(*gui, kWindow, kAddButton));
             EXPECT_EQ(platform::ControlText(*gui, kWindow, kRenameButton), "Rename Category...");
             EXPECT_EQ(platform::ControlRect(*gui, kWindow, kDoneButton).x, 470);
         }),
         ps::ChooseEntry(kWindow, kCategoryList, 1), ps::Check([&] {
             EXPECT_TRUE(platform::IsControlEnabled(*gui, kWindow, kDeleteButton));
             EXPECT_TRUE(platform::IsControlEnabled(*gui, kWindow, kRenameButton));
         }),
         Click(kDoneButton), ps::Check([&] {
             EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
             // Looking and closing is no change, and neither is selecting an entry.
             EXPECT_FALSE(ctx.doc.modified);
         }),
         ExitClean()});
}

// Delete: every entry of the name goes, its tasks get "-"; others keep theirs. The main
// window's filter comes back by position, so deleting the shown category shows its successor.
struct DeleteCase {
    const char* name;
    // Counted with "All" at 0, so category n of the document sits at n + 1 in this box.
    int filterPosition; // main window's category box before
    // Counted from 0 without "All": filter position 2 and list entry 1 both mean B.
    int deleted;        // list entry deleted
    std::vector<std::string> categoriesAfter;
    // One per task of LetterTasks in order, so five entries; the loop that builds the expected
    // file indexes it by task.
    std::vector<std::string> taskCategoriesAfter;
    std::string filterAfter;
    int rowsAfter;
};

class EditCategoriesDelete : public AppTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(EditCategoriesDelete, RecategorisesAndRestoresThePosition)
{
    const DeleteCase& c = GetParam();
    // No task uses "Unused", so it can be deleted without changing a task, and it also makes the
    // box long enough for a position that vanishes.
    const std::string file =
        WriteTodoFile(folder.Projects() + "a.vlr", "A", {"A", "B", "C", "Unused"}, LetterTasks());
    const std::string saved = folder.Projects() + "out.vlr";
    std::vector<ps::Step> steps{
        ps::ChooseEntry(kMainWindow, kCategoryBox, c.filterPosition),
        Menu(item::EditCategories),
        ps::ChooseEntry(kWindow, kCategoryList, c.deleted),
        Click(kDeleteButton),
        ps::Check([&] {
            EXPECT_EQ(Entries(*gui, kWindow, kCategoryList), c.categoriesAfter);
            EXPECT_FALSE(
                platform::IsControlEnabled(*gui, kWindow, kDeleteButton)); // a refill clears the selection
        }),
        ps::PressCloseBox(kWindow),
        ps::Check([&] {
            // The main window is checked after the dialog has closed, since the filter is put back
            // at that moment.
            EXPECT_EQ(CategoryNames(ctx.doc), c.categoriesAfter);
            EXPECT_EQ(Categories(ctx.doc), c.taskCategoriesAfter);
            EXPECT_EQ(platform::SelectedEntryText(*gui, kMainWindow, kCategoryBox), c.filterAfter);
            EXPECT_EQ(Rows(), c.rowsAfter);
            // Holds for the unused category too, where the list changes but not a single task
            // does.
            EXPECT_TRUE(ctx.doc.modified);
        })};
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    // The document has just been saved, so the exit brings no question about changes.
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
    std::vector<Task> tasks = LetterTasks();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        tasks[i].category = c.taskCategoriesAfter[i];
    // The dash is written with the tasks but not added to the category list, so the file can name
    // a category that its list lacks.
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", c.categoriesAfter, tasks));
}

// Second case: the box was All, A, B, C, Unused with B at 2; without B position 2 is C, which has
// one task. Third case: Unused was at 4, the box now ends at 3, so the filter falls back to "All"
// with five rows. Fourth case: A was at 1 and B moves there with its one task, while both A tasks
// get the dash.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditCategoriesDelete,
    ::testing::Values(
        DeleteCase{"UnusedOnlyLeavesTheList", 0, 3, {"A", "B", "C"}, {"A", "B", "C", "A", "X"}, "All", 5},
        DeleteCase{"ShownCategoryGivesWayToItsSuccessor",
                   2,
                   1,
                   {"A", "C", "Unused"},
                   {"A", "-", "C", "A", "X"},
                   "C",
                   1},
        DeleteCase{"LastPositionFallsBackToAll", 4, 3, {"A", "B", "C"}, {"A", "B", "C", "A", "X"}, "All", 5},
        DeleteCase{"TasksOfTheNameGetADash", 1, 0, {"B", "C", "Unused"}, {"-", "B", "C", "-", "X"}, "B", 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AppTest, EditCategoriesRenameMovesTheNameToTheEndAndTheTasksFollow)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"A", "B", "C"}, LetterTasks());
    const std::string saved = folder.Projects() + "out.vlr";
    // A renamed to D turns A, B, C into B, C, D, since the old entry is taken out and the new name
    // put last. Entry 1 is then C; renamed to B it gives B, D, B. The tasks go from A, B, C, A, X
    // to D, B, B, D, X. The entry is chosen again before each rename.
    std::vector<ps::Step> steps{
        Menu(item::EditCategories),
        // Unchanged and empty answers are no rename and leave the document unmodified.
        ps::ChooseEntry(kWindow, kCategoryList, 0),
        Click(kRenameButton),
        ps::AnswerText("A"),
        ps::ChooseEntry(kWindow, kCategoryList, 0),
        Click(kRenameButton),
        ps::AnswerText(""),
        ps::Check([&] {
            // Checked before the first real rename, as that one marks the document modified for
            // good.
            EXPECT_FALSE(ctx.doc.modified);
            EXPECT_EQ(CategoryNames(ctx.doc), (std::vector<std::string>{"A", "B", "C"}));
        }),
        ps::ChooseEntry(kWindow, kCategoryList, 0),
        Click(kRenameButton),
        ps::AnswerText("D"),
        ps::Check([&] {
            EXPECT_EQ(Entries(*gui, kWindow, kCategoryList), (std::vector<std::string>{"B", "C", "D"}));
        }),
        // Onto an existing name: two entries of it, both standing for the same tasks.
        ps::ChooseEntry(kWindow, kCategoryList, 1),
        Click(kRenameButton),
        ps::AnswerText("B"),
        ps::Check([&] {
            // The duplicate rule of adding does not apply to renaming: B appears twice and no
            // message is scripted.
            EXPECT_EQ(CategoryNames(ctx.doc), (std::vector<std::string>{"B", "D", "B"}));
            EXPECT_EQ(Categories(ctx.doc), (std::vector<std::string>{"D", "B", "B", "D", "X"}));
        }),
        Click(kDoneButton),
    };
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
    std::vector<Task> tasks = LetterTasks();
    for (Task& task : tasks)
        task.category = task.category == "A" ? "D" : task.category == "C" ? "B" : task.category;
    // The file keeps both entries of B, so saving does not merge repeated names.
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"B", "D", "B"}, tasks));
}

// "Add Category..." marks the document modified whatever came of it; sorting reorders the
// dialog's list at once.
TEST_F(AppTest, EditCategoriesAddAndSort)
{
    // The names mix upper and lower case so that the sort order shows whether case counts.
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"b", "C", "a"}, LetterTasks());
    Run({file},
        {Menu(item::EditCategories), Click(kAddButton), ps::AnswerText(""), ps::Check([&] {
             EXPECT_TRUE(ctx.doc.modified);
             // The cancelled answer adds no name although the document already counts as modified.
             EXPECT_EQ(CategoryNames(ctx.doc).size(), 3u);
         }),
         Click(kAddButton), ps::AnswerText("C"), ps::AnswerMessage(MessageAnswer::Ok, "Duplicate Categories"),
         Click(kAddButton), ps::AnswerText("d"), Click(kSortAscendingButton), ps::Check([&] {
             // Case is ignored: sorting by bytes would put "C" first. The refused second "C" has
             // left no trace, so four names remain.
             EXPECT_EQ(Entries(*gui, kWindow, kCategoryList), (std::vector<std::string>{"a", "b", "C", "d"}));
         }),
         Click(kSortDescendingButton), ps::Check([&] {
             EXPECT_EQ(Entries(*gui, kWindow, kCategoryList), (std::vector<std::string>{"d", "C", "b", "a"}));
         }),
         Click(kDoneButton), ps::Check([&] {
             // The main window's box takes over the order last chosen in the dialog, behind the
             // fixed "All".
             EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "d", "C", "b", "a"}));
         }),
         Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No)});
}

TEST_F(AppTest, EditCategoriesDropsTheMainWindowsEvents)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"A", "B", "C"}, LetterTasks());
    // Each event would leave a mark if it got through: a reordered list, an emptied document, an
    // open task dialog or a quitting program. The checks follow after the dialog has closed, so
    // events merely held back would be noticed as well.
    Run({file}, {Menu(item::EditCategories), Menu(item::SortTasksDescending), Menu(item::New),
                 ps::ClickToolButton(kMainWindow, item::AddTask), ps::PressCloseBox(kMainWindow),
                 Click(kDoneButton), ps::Check([&] {
                     EXPECT_FALSE(platform::IsWindowOpen(*gui, task_dialog::kWindow));
                     // "a1" in front speaks against both the descending sort and the new list,
                     // which would have no first task at all.
                     EXPECT_EQ(TaskTexts(ctx.doc).front(), "a1");
                     EXPECT_FALSE(ctx.doc.modified);
                     // The close box of the main window was pressed while the dialog was open, and
                     // the program must still be running.
                     EXPECT_FALSE(ctx.quit);
                 }),
                 ExitClean()});
}

} // namespace
} // namespace ruru::testing
