// The Add Task and Edit Task dialogs: their one layout in two modes, where a new task lands and
// which number it gets, the preselections, the attached-file buttons, the modal rule, and the
// refusal to edit any task but the row's.
#include "dialogs/task_dialog.h"
#include "tests/dialogs/dialog_steps.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

using namespace task_dialog;
// Handed to ps::AnswerMessage as the expected text, so spelling and the "\n\r" order have to match
// the program's message exactly.
constexpr const char* kLookupError =
    "Something went terrible wrong here...\n\rTry to save the project and reopen it.";

// Shortens the button steps of this file, which go to the task dialog unless they name another
// window.
ps::Step Click(int control)
{
    return ps::ClickButton(kWindow, control);
}

// A free function has no access to the fixture's gui, so the caller passes it in. It serves for
// fields and for the captions of buttons, labels and boxes alike.
std::string Field(const platform::Gui& gui, int control)
{
    return platform::ControlText(gui, kWindow, control);
}

// Checks the dialog as it first appears in Add mode, with the main window's filter still on its
// first entry, "All".
TEST_F(AppTest, AddTaskOpensWithItsLayoutAndFirstSelections)
{
    struct Place {
        int control;
        platform::Rect rect;
        const char* caption;
    };
    // Rectangles are x, y, width, height. The text fields have an empty caption because a new task
    // starts blank.
    const Place places[] = {
        {kTextField, {100, 10, 400, 20}, ""},
        {kAddCategoryButton, {510, 30, 90, 20}, "Add Category..."},
        {kNoteField, {100, 70, 400, 20}, ""},
        {kConfirmButton, {400, 140, 90, 20}, "Add"},
        {kCloseButton, {500, 140, 90, 20}, "Close"},
        {kCompletedBox, {100, 110, 100, 20}, "Completed"},
        {kFileField, {100, 90, 400, 20}, ""},
        {kBrowseButton, {510, 90, 50, 20}, "Browse..."},
        {kRunButton, {560, 90, 40, 20}, "Run"},
        {kTextLabel, {0, 13, 95, 20}, "Task"},
        {kCategoryLabel, {0, 33, 95, 20}, "Category"},
        {kPriorityLabel, {0, 53, 95, 20}, "Priority"},
        {kNoteLabel, {0, 73, 95, 20}, "Note"},
        {kFileLabel, {0, 93, 95, 20}, "External File"},
    };
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    Run({file},
        {Menu(item::AddTask), ps::Check([&] {
             // If the dialog did not open, this leaves the lambda before the many queries that
             // need its window.
             ASSERT_TRUE(platform::IsWindowOpen(*gui, kWindow));
             EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "Add Task");
             EXPECT_EQ(platform::InnerSize(*gui, kWindow).width, 610);
             EXPECT_EQ(platform::InnerSize(*gui, kWindow).height, 170);
             EXPECT_TRUE(platform::IsTopmost(*gui, kWindow));
             // The control number is added to each message, since the line alone would not tell
             // which entry of the table failed.
             for (const Place& place : places) {
                 const platform::Rect rect = platform::ControlRect(*gui, kWindow, place.control);
                 EXPECT_EQ(rect.x, place.rect.x) << place.control;
                 EXPECT_EQ(rect.y, place.rect.y) << place.control;
                 EXPECT_EQ(rect.width, place.rect.width) << place.control;
                 EXPECT_EQ(Field(*gui, place.control), place.caption) << place.control;
             }
             // The dialog lists only real categories, without the "All" that heads the main
             // window's box.
             EXPECT_EQ(Entries(*gui, kWindow, kCategoryList), (std::vector<std::string>{"Home", "Work"}));
             // With "All" shown there is no category to suggest, so nothing is selected; the
             // priority, in contrast, always begins at "1".
             EXPECT_EQ(platform::SelectedEntry(*gui, kWindow, kCategoryList), -1);
             EXPECT_EQ(Entries(*gui, kWindow, kPriorityList),
                       (std::vector<std::string>{"1", "2", "3", "4", "5"}));
             EXPECT_EQ(platform::SelectedEntryText(*gui, kWindow, kPriorityList), "1");
             EXPECT_FALSE(platform::IsChecked(*gui, kWindow, kCompletedBox));
             // Run depends on the file field, which is still empty.
             EXPECT_FALSE(platform::IsControlEnabled(*gui, kWindow, kRunButton));
         }),
         ps::PressCloseBox(kWindow), ps::Check([&] { EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow)); }),
         ExitClean()});
}

// The category box decides the preselection; a task outside the shown category is kept but
// not shown.
struct PreselectionCase {
    const char* name;
    // "All" is entry 0 here, so 2 means "Work".
    int filterEntry;    // entry of the main window's category box
    // This list has no "All", so 0 means "Home", one lower than in the main window's box.
    int chosenCategory; // entry of the dialog's list the person picks; -1: none
    // Empty if no category was selected when "Add" was pressed.
    const char* stored; // the new task's category
    int rowsAfter;      // rows under the filter
};

class AddTaskPreselection : public AppTest, public ::testing::WithParamInterface<PreselectionCase> {};

// Adds one task under a given filter, then checks both the stored category and how many rows the
// filter leaves visible.
TEST_P(AddTaskPreselection, TakesTheShownCategoryAndRebuildsUnderIt)
{
    const PreselectionCase& c = GetParam();
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    // The filter is chosen before the dialog opens, because the preselection is taken from it.
    std::vector<ps::Step> steps{ps::ChooseEntry(kMainWindow, kCategoryBox, c.filterEntry),
                                Menu(item::AddTask), ps::TypeText(kWindow, kTextField, "New")};
    if (c.chosenCategory >= 0)
        steps.push_back(ps::ChooseEntry(kWindow, kCategoryList, c.chosenCategory));
    steps.push_back(Click(kConfirmButton));
    steps.push_back(Click(kCloseButton));
    steps.push_back(ps::Check([&] {
        // Stops here if the task was not added, as the next line reads index 5. The new task is
        // the last one because no look-up has moved the task cursor.
        ASSERT_EQ(ctx.doc.tasks.Count(), 6u);
        EXPECT_EQ(ctx.doc.tasks[5].category, c.stored);
        EXPECT_EQ(Rows(), c.rowsAfter);
        EXPECT_TRUE(ctx.doc.modified);
    }));
    // The added task leaves the document modified, so Exit asks and No drops the change.
    steps.push_back(Menu(item::Exit));
    steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
}

// Two of the five tasks are in "Work". Under that filter a new "Work" task makes 3 rows, while one
// moved to "Home" leaves 2 although the document holds 6. Under "All" the count is 5 + 1 = 6, with
// an empty category.
INSTANTIATE_TEST_SUITE_P(Cases, AddTaskPreselection,
                         ::testing::Values(PreselectionCase{"AllSelectsNothing", 0, -1, "", 6},
                                           PreselectionCase{"FilterIsPreselected", 2, -1, "Work", 3},
                                           PreselectionCase{"OtherCategoryIsHidden", 2, 0, "Home", 2}),
                         [](const auto& param) { return std::string(param.param.name); });

// Where "Add" inserts (after the task cursor, then at the end) and which numbers it gives
// (from the counter, which a look-up sets to the row position), checked in the saved bytes.
struct NumberingCase {
    const char* name;
    // Opening Edit Task on this row performs the look-up that moves the cursor and sets the
    // counter.
    int editedRow; // -1: no look-up before adding
    // Expected order of task texts in the saved file; "A" and "B" stand for the two added tasks.
    std::vector<std::string> order;
    // The number given to "A"; "B" gets the next one.
    std::int32_t firstIndex;
};

class AddTaskNumbering : public AppTest, public ::testing::WithParamInterface<NumberingCase> {};

// Adds two tasks, saves under a new name and compares the whole file. The expected list is rebuilt
// from the case's order of texts, so a wrong place and a wrong number both show as different
// bytes.
TEST_P(AddTaskNumbering, InsertsAfterTheCursorAndCountsOn)
{
    const NumberingCase& c = GetParam();
    std::vector<Task> tasks = FiveTasks();
    // Gives the tasks 10, 20, 30, 40 and 50. A number continued from the file would be 51, easily
    // told from the expected 6 or 2.
    for (std::size_t i = 0; i < tasks.size(); ++i)
        tasks[i].index = static_cast<std::int32_t>(10 * (i + 1)); // the file's own numbers play no part
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    std::vector<ps::Step> steps;
    // Closing the dialog without "Ok" changes no task, but the cursor and the counter keep what
    // the look-up set.
    if (c.editedRow >= 0) {
        steps.push_back(ps::SelectRow(kMainWindow, kTaskList, c.editedRow));
        steps.push_back(Menu(item::EditTask));
        steps.push_back(Click(kCloseButton));
    }
    // The menu item is used before "A" only: the dialog stays open after "Add", and "B" is entered
    // in the same one.
    for (const char* text : {"A", "B"}) {
        if (std::string(text) == "A")
            steps.push_back(Menu(item::AddTask));
        steps.push_back(ps::TypeText(kWindow, kTextField, text));
        steps.push_back(Click(kConfirmButton));
    }
    steps.push_back(Click(kCloseButton));
    const std::string saved = folder.Projects() + "out.vlr";
    // The steps come in a temporary vector, so they can be moved into the script. The file goes to
    // a new path, and the list that was loaded stays as it was.
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));

    std::vector<Task> expected;
    for (const std::string& text : c.order) {
        if (text == "A" || text == "B") {
            const std::int32_t index = c.firstIndex + (text == "B" ? 1 : 0);
            // Category, note and file stay empty, as the steps typed only the text; "1" is the
            // priority selected at the start.
            expected.push_back(Task{.text = text, .priority = "1", .index = index});
        } else {
            // Finds the original by its text, which works because the five texts differ from one
            // another and from "A" and "B".
            for (const Task& task : tasks)
                if (task.text == text)
                    expected.push_back(task);
        }
    }
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home", "Work"}, expected));
}

// After loading there is no cursor, so both tasks go to the end with 6 and 7. After a look-up of
// row 1, "A" goes right behind that row with number 2; "B" then goes to the end, not behind "A",
// with number 3.
INSTANTIATE_TEST_SUITE_P(Cases, AddTaskNumbering,
                         ::testing::Values(NumberingCase{"AfterLoad",
                                                         -1,
                                                         {"Paint door", "Write report", "Call plumber",
                                                          "Review budget", "Buy stamps", "A", "B"},
                                                         6},
                                           NumberingCase{"AfterEditOfTheSecondRow",
                                                         1,
                                                         {"Paint door", "Write report", "A", "Call plumber",
                                                          "Review budget", "Buy stamps", "B"},
                                                         2}),
                         [](const auto& param) { return std::string(param.param.name); });

// A pasted text with line breaks lands on one line, so the list still saves.
TEST_F(AppTest, LineBreaksPastedIntoTaskFieldsBecomeSpacesAndTheListSaves)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    const std::string saved = folder.Projects() + "out.vlr";
    // "\r\n" gives one space, and so does the break at the end of the text, which is why "Buy milk
    // " keeps a trailing blank. In the note, the run "\n\n" and the lone "\r" also give one space
    // each.
    std::vector<ps::Step> steps{Menu(item::AddTask), ps::TypeText(kWindow, kTextField, "Buy\r\nmilk\r\n"),
                                ps::TypeText(kWindow, kNoteField, "two\n\nbottles\rtoday"),
                                Click(kConfirmButton), Click(kCloseButton)};
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    // The mark is cleared by a successful save, so this fails if the list could not be written.
    steps.push_back(ps::Check([&] { EXPECT_FALSE(ctx.doc.modified) << "saved"; }));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));

    std::vector<Task> expected = FiveTasks();
    // The sixth task of a freshly loaded list of five gets number 6.
    expected.push_back(Task{.text = "Buy milk ", .notes = "two bottles today", .priority = "1", .index = 6});
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home", "Work"}, expected));
}

// Follows the file field from empty to set and back, with the Run button enabled only while it
// holds a path.
TEST_F(AppTest, AddTaskBrowseSetsTheFileAndRunOpensIt)
{
    // The blank in the folder name checks that the path is launched as one argument, not split in
    // two.
    const std::string path = folder.Path() + "notes dir/plan.txt";
    Run({}, {Menu(item::AddTask), Click(kBrowseButton), ps::AnswerOpenFile(path), ps::Check([&] {
                 EXPECT_EQ(Field(*gui, kFileField), path);
                 EXPECT_TRUE(platform::IsControlEnabled(*gui, kWindow, kRunButton));
             }),
             Click(kRunButton), ps::Check([&] {
                 // Exactly one launch, whose last argument is the chosen path. The size is
                 // asserted first because back() needs an element.
                 ASSERT_EQ(script.launches().size(), 1u);
                 EXPECT_EQ(script.launches().back().back(), path);
             }),
             // Cancelling the requester is how a chosen file is dropped in this dialog.
             Click(kBrowseButton), ps::AnswerOpenFile(""), ps::Check([&] {
                 EXPECT_EQ(Field(*gui, kFileField), "");
                 EXPECT_FALSE(platform::IsControlEnabled(*gui, kWindow, kRunButton));
             }),
             Click(kCloseButton), ExitClean()});
}

// Three rounds with the category button: a new name is accepted, a known one is refused with a
// message, and an empty one is dropped silently, so no answer is scripted for it.
TEST_F(AppTest, AddCategoryInsideTheTaskDialogAppendsWithoutSelectingOrModifying)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    const std::vector<std::string> grown{"Home", "Work", "Garden"};
    Run({file},
        {Menu(item::AddTask), Click(kAddCategoryButton), ps::AnswerText("Garden"), Click(kAddCategoryButton),
         ps::AnswerText("Home"),
         ps::AnswerMessage(MessageAnswer::Ok, "Duplicate Categories",
                           "You have tried to add a category that already exists.\n\rCategory not accepted."),
         Click(kAddCategoryButton), ps::AnswerText(""), ps::Check([&] {
             // The list holds "Garden" once and neither the duplicate nor the empty name.
             EXPECT_EQ(Entries(*gui, kWindow, kCategoryList), grown);
             EXPECT_EQ(platform::SelectedEntry(*gui, kWindow, kCategoryList), -1);
             // The main window's box has grown too, while the dialog is still open.
             EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Home", "Work", "Garden"}));
             EXPECT_EQ(CategoryNames(ctx.doc), grown);
         }),
         ps::PressCloseBox(kWindow), ps::Check([&] { EXPECT_FALSE(ctx.doc.modified); }), ExitClean()});
}

// While the dialog is open the main window's menu, toolbar and close box do nothing, and
// nothing of them is carried out after it closes.
TEST_F(AppTest, TaskDialogDropsTheMainWindowsEvents)
{
    // The three events that follow would each leave a trace: completed marks, a new order, or a
    // closing program.
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    Run({file}, {Menu(item::AddTask), Menu(item::MarkAllCompleted),
                 ps::ClickToolButton(kMainWindow, item::SortTasksDescending), ps::PressCloseBox(kMainWindow),
                 ps::Check([&] { EXPECT_TRUE(platform::IsWindowOpen(*gui, kWindow)); }), Click(kCloseButton),
                 ps::Check([&] {
                     // Checked only after the dialog has closed, so an event kept back and carried
                     // out late would also be caught.
                     EXPECT_FALSE(ctx.quit);
                     EXPECT_FALSE(ctx.doc.modified);
                     EXPECT_EQ(TaskTexts(ctx.doc).front(), "Paint door");
                     // A fresh FiveTasks() equals the list written to the file, so it serves as
                     // the expected state.
                     for (std::size_t i = 0; i < FiveTasks().size(); ++i)
                         EXPECT_EQ(ctx.doc.tasks[i].completed, FiveTasks()[i].completed) << i;
                 }),
                 ExitClean()});
}

// A click on the main list while Edit Task is open does not reach it: the row stays current,
// so closing rewrites the edited task's own row and every row still shows its task.
TEST_F(AppTest, EditTaskKeepsTheMainListFromTakingAClick)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    // Row 1 is "Write report". Had the click on row 3 taken effect, confirming would have put the
    // new text over the row of "Review budget".
    Run({file}, {ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::EditTask),
                 ps::SelectRow(kMainWindow, kTaskList, 3),
                 ps::Check([&] { EXPECT_EQ(platform::CurrentListRow(*gui, kMainWindow, kTaskList), 1); }),
                 ps::TypeText(kWindow, kTextField, "Write summary"), Click(kConfirmButton), ps::Check([&] {
                     EXPECT_EQ(platform::CurrentListRow(*gui, kMainWindow, kTaskList), 1);
                     std::vector<std::string> texts;
                     for (const Task& task : FiveTasks())
                         texts.push_back(task.text);
                     // Only the edited text differs. The same vector is compared with the document
                     // and with the rows, so the two cannot drift apart unnoticed.
                     texts[1] = "Write summary";
                     EXPECT_EQ(TaskTexts(ctx.doc), texts);
                     EXPECT_EQ(RowTexts(), texts);
                 }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No)});
}

// What the edit dialog preselects comes from the row: an unknown category or a priority
// outside "1".."5" selects nothing, and "Ok" then stores empty texts.
TEST_F(AppTest, EditTaskPreselectsFromTheRowAndStoresWhatIsSelected)
{
    // A task as stored, with the list entries that opening it should select; -1 means none.
    struct Case {
        Task task;
        int category; // expected selected entry of the category list
        int priority; // expected selected entry of the priority list
    };
    // The categories are "Home" (0) and "Work" (1), and priority n selects entry n - 1, so "4"
    // gives 3. The priority is read as a leading number: " +2x" counts as 2 and selects entry 1.
    // "9", "0", "-" and an empty text select nothing.
    const std::vector<Case> cases{
        {MakeTask("Known", "Work", "4", 1), 1, 3},  {MakeTask("Gone", "Old", "5"), -1, 4},
        {MakeTask("Blank", "", "1"), -1, 0},        {MakeTask("Nine", "Home", "9"), 0, -1},
        {MakeTask("Dash", "-", "-"), -1, -1},       {MakeTask("Zero", "Home", "0"), 0, -1},
        {MakeTask("Signed", "Home", " +2x"), 0, 1}, {MakeTask("Empty", "Home", ""), 0, -1},
    };
    std::vector<Task> tasks;
    for (const Case& c : cases)
        tasks.push_back(c.task);
    // Only the first task has a file, so the Run button is seen enabled once and disabled for the
    // other rows.
    tasks.front().externalFile = "attached.txt";
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    std::vector<ps::Step> steps;
    // No filter is set, so row numbers and positions in the table are the same.
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const Case& c = cases[row];
        steps.push_back(ps::SelectRow(kMainWindow, kTaskList, static_cast<int>(row)));
        steps.push_back(Menu(item::EditTask));
        // The case is copied into the step, because the steps run later, in Run, after this loop
        // has ended.
        steps.push_back(ps::Check([&, c] {
            EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "Edit Task");
            // These two captions are what Edit mode shows in place of "Add" and "Close".
            EXPECT_EQ(Field(*gui, kConfirmButton), "Ok");
            EXPECT_EQ(Field(*gui, kCloseButton), "Cancel");
            EXPECT_EQ(Field(*gui, kTextField), c.task.text);
            EXPECT_EQ(platform::SelectedEntry(*gui, kWindow, kCategoryList), c.category) << c.task.text;
            EXPECT_EQ(platform::SelectedEntry(*gui, kWindow, kPriorityList), c.priority) << c.task.text;
            EXPECT_EQ(platform::IsChecked(*gui, kWindow, kCompletedBox), c.task.completed == 1);
            EXPECT_EQ(platform::IsControlEnabled(*gui, kWindow, kRunButton),
                      !Field(*gui, kFileField).empty());
        }));
        // Cancel keeps each task as it was, so the rows visited later still match their tasks.
        steps.push_back(Click(kCloseButton));
    }
    // "Ok" without choosing: the "Nine" task gets an empty priority, the "Gone" one an empty category.
    for (const int row : {3, 1}) {
        steps.push_back(ps::SelectRow(kMainWindow, kTaskList, row));
        steps.push_back(Menu(item::EditTask));
        steps.push_back(Click(kConfirmButton));
    }
    steps.push_back(ps::Check([&] {
        EXPECT_EQ(ctx.doc.tasks[3].priority, "");
        EXPECT_EQ(ctx.doc.tasks[3].category, "Home");
        EXPECT_EQ(ctx.doc.tasks[1].category, "");
        EXPECT_EQ(ctx.doc.tasks[1].priority, "5");
        // Column 1 shows the category; the row has to lose "Old" together with the task.
        EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 1), "");
    }));
    steps.push_back(Menu(item::Exit));
    steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
}

// Changes every editable field of one task under a filter, then compares the row, the document's
// mark and the saved bytes.
TEST_F(AppTest, EditTaskOkWritesEveryFieldAndKeepsTheNumber)
{
    std::vector<Task> tasks = FiveTasks();
    // A number far from the task's position shows whether "Ok" assigns a new one.
    tasks[1].index = 77;
    tasks[1].externalFile = "/old/file.pdf";
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    const std::string saved = folder.Projects() + "out.vlr";
    // Under "Work" the list's row 0 is tasks[1], "Write report", so the dialog has to find the
    // task by its content, not by the row number. Entry 4 of the priority list is "5".
    std::vector<ps::Step> steps{
        ps::ChooseEntry(kMainWindow, kCategoryBox, 2), // "Work": the edited row stays until a rebuild
        ps::DoubleClickRow(kMainWindow, kTaskList, 0),
        ps::TypeText(kWindow, kTextField, "Write summary"),
        ps::ChooseEntry(kWindow, kCategoryList, 0),
        ps::ChooseEntry(kWindow, kPriorityList, 4),
        ps::TypeText(kWindow, kNoteField, "two pages"),
        Click(kBrowseButton),
        ps::AnswerOpenFile(""), // keeps the file in this mode
        ps::SetCheck(kWindow, kCompletedBox, true),
        Click(kConfirmButton),
        ps::Check([&] {
            EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
            EXPECT_TRUE(ctx.doc.modified);
            EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 0), "Write summary");
            EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 1), "Home");
            EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 4), "Yes");
            // The task is in "Home" now, yet both rows are still there: "Ok" rewrites the row in
            // place and does not apply the filter again.
            EXPECT_EQ(Rows(), 2);
        }),
    };
    for (ps::Step& step : SaveAsSteps(saved))
        steps.push_back(std::move(step));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));

    // The number 77 and the old file path are the two values that must survive; the cancelled file
    // requester did not clear the path, unlike in Add mode.
    tasks[1] = Task{.text = "Write summary",
                    .notes = "two pages",
                    .category = "Home",
                    .priority = "5",
                    .externalFile = "/old/file.pdf",
                    .index = 77,
                    .completed = 1};
    EXPECT_EQ(ReadFile(saved), TodoFileBytes("A", {"Home", "Work"}, tasks));
}

// Of two tasks alike in the four row texts, the first is the one any of their rows edits.
TEST_F(AppTest, EditTaskOnTheSecondOfTwoEqualRowsEditsTheFirst)
{
    // The two differ only in the completed mark, which the look-up does not compare.
    const std::vector<Task> tasks{MakeTask("Twin", "Home", "2", 0), MakeTask("Twin", "Home", "2", 1)};
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, tasks);
    // Row 1 shows the completed twin, but the dialog's box is unchecked, which tells that the
    // first task was found.
    Run({file}, {ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::EditTask),
                 ps::Check([&] { EXPECT_FALSE(platform::IsChecked(*gui, kWindow, kCompletedBox)); }),
                 ps::TypeText(kWindow, kTextField, "Changed"), Click(kConfirmButton), ps::Check([&] {
                     // The document changes at index 0, while the row rewritten is the selected
                     // one, row 1.
                     EXPECT_EQ(ctx.doc.tasks[0].text, "Changed");
                     EXPECT_EQ(ctx.doc.tasks[1].text, "Twin");
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 0), "Changed");
                 }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No)});
}

// A row whose task no longer matches: the look-up says so and no dialog opens on another task.
TEST_F(AppTest, EditTaskStopsWhenTheRowsTaskIsNotFound)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    Run({file},
        {ps::SelectRow(kMainWindow, kTaskList, 1), ps::Check([&] {
             // Changes the task directly and leaves the row as it was, so the row still says
             // "Write report" while no task has that text any more.
             ctx.doc.tasks.EditAt(1, [](Task& task) { task.text = "Changed behind the row"; });
         }),
         Menu(item::EditTask), ps::AnswerMessage(MessageAnswer::Ok, "Error", kLookupError), ps::Check([&] {
             EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
             // The last task is checked as well, in the document and in its row, so that a failed
             // look-up cannot end up on the end of the list.
             EXPECT_EQ(ctx.doc.tasks[4].text, "Buy stamps");
             EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 0), "Write report");
             EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 4, 0), "Buy stamps");
             // The direct edit does not set the mark and neither may the failed look-up, which is
             // why ExitClean fits.
             EXPECT_FALSE(ctx.doc.modified);
         }),
         ExitClean()});
}

// The whole Add Task dialog from the keyboard: Tab as the controls are seen, arrows in the lists,
// Space on the buttons; after "Add" the task field has the focus again.
TEST_F(AppTest, AddTaskWorksFromTheKeyboardAlone)
{
    using Key = ps::Step::Key;
    // The two categories make the first Down land on "Home", as nothing is selected under "All".
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    // Typing starts at once because the task field has the focus when the dialog opens. Tab goes
    // from "Browse..." straight to "Completed": the Run button is disabled while no file is set,
    // and a disabled control takes no focus. Down moves the priority from "1" to "2".
    Run({file}, {Menu(item::AddTask),
                 ps::TypeKeys(kWindow, "Keys"),
                 ps::PressKey(kWindow, Key::Tab), // category list
                 ps::PressKey(kWindow, Key::Down),
                 ps::PressKey(kWindow, Key::Tab), // "Add Category..."
                 ps::PressKey(kWindow, Key::Tab), // priority list
                 ps::PressKey(kWindow, Key::Down),
                 ps::PressKey(kWindow, Key::Tab), // note
                 ps::TypeKeys(kWindow, "by keys"),
                 ps::PressKey(kWindow, Key::Tab), // external file
                 ps::PressKey(kWindow, Key::Tab), // "Browse..."
                 ps::PressKey(kWindow, Key::Tab), // "Completed"
                 ps::PressKey(kWindow, Key::Space),
                 ps::Check([&] {
                     // Space on the box only checks it; nothing is added before the "Add" button
                     // itself is pressed.
                     EXPECT_TRUE(platform::IsWindowOpen(*gui, kWindow));
                     EXPECT_EQ(ctx.doc.tasks.Count(), 5u);
                 }),
                 ps::PressKey(kWindow, Key::Tab), // "Add"
                 ps::PressKey(kWindow, Key::Space),
                 ps::TypeKeys(kWindow, "More"),       // the task field again
                 ps::PressKey(kWindow, Key::BackTab), // "Close"
                 ps::PressKey(kWindow, Key::Space),
                 ps::Check([&] {
                     // Going backwards from the task field wraps round to "Close", so Space there
                     // ends the dialog.
                     EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
                     // Six and not seven: "More" was typed but never added, and closing discards
                     // it.
                     ASSERT_EQ(ctx.doc.tasks.Count(), 6u);
                     const Task& added = ctx.doc.tasks[5];
                     EXPECT_EQ(added.text, "Keys");
                     EXPECT_EQ(added.category, "Home");
                     EXPECT_EQ(added.priority, "2");
                     EXPECT_EQ(added.notes, "by keys");
                     EXPECT_EQ(added.completed, 1);
                 }),
                 Menu(item::Exit),
                 ps::AnswerMessage(MessageAnswer::No)});
}

} // namespace
} // namespace ruru::testing
