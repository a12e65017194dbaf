// Undo and Redo in the window: the Edit menu's captions and enabling, "[*]" following the
// saved point, the file Save writes after each, the view after a step, a cleared history
// after Open, and the keys.
#include "tests/app/app_fixture.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// These helpers read the window as it stands at the moment of the call, so a step has to call them
// after the action it checks, from inside the script given to Run.
class UndoInWindow : public AppTest {
protected:
    std::string Caption(int number) const { return platform::MenuItemCaption(*gui, kMainWindow, number); }
    bool Enabled(int number) const { return platform::IsMenuItemEnabled(*gui, kMainWindow, number); }
    // An empty string stands for a direction with nothing to step to: the item must then be
    // disabled and show its bare caption. Any other string is the full caption, such as "Undo
    // Delete Task", and the item must be enabled. Both items are checked together because one step
    // can change both.
    void ExpectItems(const std::string& undo, const std::string& redo) const
    {
        EXPECT_EQ(Caption(item::Undo), undo.empty() ? "Undo" : undo);
        EXPECT_EQ(Enabled(item::Undo), !undo.empty());
        EXPECT_EQ(Caption(item::Redo), redo.empty() ? "Redo" : redo);
        EXPECT_EQ(Enabled(item::Redo), !redo.empty());
    }
    // The mark tells whether the list differs from the saved one, not whether there is history:
    // after a save it goes while Undo stays enabled.
    bool Marked() const { return Status(0).starts_with("[*] "); }
    int CurrentRow() const { return platform::CurrentListRow(*gui, kMainWindow, kTaskList); }
};

// Deleting is edit 1 and marking all is edit 2. The three saves put the saved point at 1, then 0,
// then 1 again, and the mark has to show whenever the number of edits applied differs from it.
TEST_F(UndoInWindow, CaptionsSavedPointAndBytesAcrossSaveUndoRedoAndOpen)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    // Read before Run, because the saves in the script overwrite the file.
    const std::string original = ReadFile(file);
    // One step fills this and a later one compares it. The steps capture it by reference, so it
    // has to outlive each of them.
    std::string deleted;
    Run({file}, {ps::Check([&] { ExpectItems("", ""); }),
                 ps::SelectRow(kMainWindow, kTaskList, 1),
                 Menu(item::DeleteTask),
                 ps::AnswerMessage(MessageAnswer::Yes, "Delete Task"),
                 ps::Check([&] {
                     ExpectItems("Undo Delete Task", "");
                     EXPECT_TRUE(Marked());
                 }),
                 Menu(item::Save),
                 ps::Check([&] {
                     deleted = ReadFile(file);
                     // Without this difference, the later matches with either copy would prove
                     // nothing.
                     EXPECT_NE(deleted, original);
                     EXPECT_FALSE(Marked());
                     ExpectItems("Undo Delete Task", ""); // Save keeps the history
                 }),
                 Menu(item::MarkAllCompleted),
                 ps::Check([&] {
                     ExpectItems("Undo Mark All Tasks Completed", "");
                     EXPECT_TRUE(Marked());
                 }),
                 Menu(item::Undo),
                 ps::Check([&] {
                     // One undo leaves an edit on each side, so both items are enabled and name
                     // different edits.
                     ExpectItems("Undo Delete Task", "Redo Mark All Tasks Completed");
                     EXPECT_FALSE(Marked()) << "back at the saved point";
                 }),
                 Menu(item::Undo),
                 ps::Check([&] {
                     ExpectItems("", "Redo Delete Task");
                     // No edit is applied now, but the file holds the list with one, so the mark
                     // returns although nothing is left to undo.
                     EXPECT_TRUE(Marked()) << "past the saved point";
                     EXPECT_EQ(Rows(), 5);
                     EXPECT_EQ(CurrentRow(), 1) << "the task put back is the current row";
                     // The task was deleted from row 1 and has to return there, not at the end of
                     // the list.
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 1, 0), "Write report");
                 }),
                 Menu(item::Save),
                 ps::Check([&] { EXPECT_EQ(ReadFile(file), original); }),
                 Menu(item::Redo),
                 ps::Check([&] {
                     // The save just before moved the saved point to the unedited list, so this
                     // redo leaves it, although it leads to a list that was saved earlier.
                     EXPECT_TRUE(Marked());
                     EXPECT_EQ(Rows(), 4);
                 }),
                 Menu(item::Save),
                 ps::Check([&] { EXPECT_EQ(ReadFile(file), deleted); }),
                 Menu(item::Redo),
                 ps::Check([&] {
                     // Two saves came after the undos, and the second edit could still be redone:
                     // saving keeps the redo side as well.
                     ExpectItems("Undo Mark All Tasks Completed", "");
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 4), "Yes");
                 }),
                 Menu(item::Open),
                 ps::AnswerMessage(MessageAnswer::No, "Save Changes?"),
                 ps::AnswerOpenFile(file),
                 ps::Check([&] {
                     // Marking all was redone but not saved, hence the question before opening.
                     // The same file is opened again, so the items are empty because the history
                     // went, not because another list came.
                     ExpectItems("", "");
                     EXPECT_FALSE(ctx.doc.history.CanUndo());
                 }),
                 ExitClean()});
}

// By keyboard, under a category filter: the filter stays, and the restored task's row is
// current.
TEST_F(UndoInWindow, KeysUndoAndRedoUnderTheFilter)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    const std::string original = ReadFile(file);
    // Rows count within the filter: row 1 is Review budget here, but Write report in the whole
    // list. The row count goes 1, 2, 1, 2, 1 as the keys alternate, so both redo shortcuts are
    // tried.
    Run({file},
        {ps::ChooseEntry(kMainWindow, kCategoryBox, 2), // Work: Write report, Review budget
         ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::DeleteTask),
         ps::AnswerMessage(MessageAnswer::Yes, "Delete Task", "Delete Review budget?"),
         ps::Check([&] { EXPECT_EQ(Rows(), 1); }), ps::PressShortcut(kMainWindow, "Ctrl+Z"), ps::Check([&] {
             EXPECT_EQ(ctx.doc.filterText, "Work");
             EXPECT_EQ(Rows(), 2);
             EXPECT_EQ(CurrentRow(), 1);
             // Nothing was saved in between, so undoing the only edit lands on the list as opened.
             EXPECT_FALSE(Marked());
         }),
         ps::PressShortcut(kMainWindow, "Ctrl+Shift+Z"), ps::Check([&] { EXPECT_EQ(Rows(), 1); }),
         ps::PressShortcut(kMainWindow, "Ctrl+Z"), ps::Check([&] { EXPECT_EQ(Rows(), 2); }),
         ps::PressShortcut(kMainWindow, "Ctrl+Y"), ps::Check([&] { EXPECT_EQ(Rows(), 1); }),
         ps::PressShortcut(kMainWindow, "Ctrl+Z"), Menu(item::Save),
         ps::Check([&] { EXPECT_EQ(ReadFile(file), original); }), ExitClean()});
}

// Under a find text the rows are found ones: the restored task's row shows it again, and is
// current.
TEST_F(UndoInWindow, UndoUnderAFindTextRewritesTheFoundRow)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    const auto cell = [this](int row, int column) {
        return platform::ListCellText(*gui, kMainWindow, kTaskList, row, column);
    };
    // The search ends in its own time, so the script waits until none is running and the rows
    // shown belong to "re". Selecting row 1 sooner could toggle Write report, which is row 1 of
    // the whole list.
    Run({file},
        {ps::TypeText(kMainWindow, kFindField, "re"),
         ps::WaitUntil([&] { return !ctx.find.running && ctx.find.shownText == "re"; }, "the search done"),
         ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::ToggleCompleted),
         ps::Check([&] { ASSERT_EQ(cell(1, 4), "Yes"); }), Menu(item::Undo), ps::Check([&] {
             EXPECT_EQ(Rows(), 2);
             EXPECT_EQ(CurrentRow(), 1);
             EXPECT_EQ(cell(1, 0), "Review budget");
             EXPECT_EQ(cell(1, 4), "No");
         }),
         Menu(item::Redo), ps::Check([&] {
             // The edit is applied again at the end, so leaving brings up a question, answered
             // with No.
             EXPECT_EQ(CurrentRow(), 1);
             EXPECT_EQ(cell(1, 4), "Yes");
         }),
         Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No)});
}

// Undoing Add Category takes only the box's last entry: a filter on it falls back to "All",
// any other filter stays. Redo gives the entry back at the end without changing the filter.
TEST_F(UndoInWindow, AddCategoryUndoesInTheBoxAndTheFilterFollows)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    using Entries = std::vector<std::string>;
    // Entries are chosen by position: 0 is All, 2 is Work, and the new category takes 3.
    const Entries without{"All", "Home", "Work"};
    const Entries with{"All", "Home", "Work", "Garage"};
    // The same addition is undone twice, first with Garage chosen and then with Work. Choosing an
    // entry is no edit of its own: the undo right after it still takes back the category.
    Run({file},
        {Menu(item::AddCategory), ps::AnswerText("Garage"), ps::ChooseEntry(kMainWindow, kCategoryBox, 3),
         ps::Check([&] { EXPECT_EQ(Rows(), 0); }), Menu(item::Undo), ps::Check([&] {
             EXPECT_EQ(CategoryEntries(), without);
             EXPECT_EQ(ctx.doc.filterText, "All");
             EXPECT_EQ(Rows(), 5);
         }),
         Menu(item::Redo), ps::Check([&] {
             EXPECT_EQ(CategoryEntries(), with);
             EXPECT_EQ(ctx.doc.filterText, "All");
         }),
         ps::ChooseEntry(kMainWindow, kCategoryBox, 2), Menu(item::Undo), ps::Check([&] {
             EXPECT_EQ(CategoryEntries(), without);
             EXPECT_EQ(ctx.doc.filterText, "Work");
             EXPECT_EQ(Rows(), 2);
         }),
         ExitClean()});
}

} // namespace
} // namespace ruru::testing
