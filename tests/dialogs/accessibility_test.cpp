// What a screen reader reads: every field and list of the task dialog by its label's text, the
// toolbar's picture buttons by their tooltips, the category box by "View", the task list by its
// column titles. Read through Qt's accessibility interface, as an assistive tool reads them.
#include "dialogs/edit_categories.h"
#include "dialogs/project_options.h"
#include "dialogs/task_dialog.h"
#include "platform/gui_state.h"
#include "tests/dialogs/dialog_steps.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QToolBar>

namespace ruru::testing {
namespace {

// A missing widget and a widget without an interface give the same marker text, so a lookup that
// finds nothing fails the comparison with a readable value instead of crashing. Qt keeps ownership
// of the interface, so it is not deleted here.
std::string AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = widget == nullptr ? nullptr : QAccessible::queryAccessibleInterface(widget);
    return face == nullptr ? std::string("<no interface>") : face->text(QAccessible::Name).toStdString();
}

// Drop-down lists on Linux give their current entry as name and are named by the label that
// the label relation points to, which is what an AT-SPI screen reader announces.
std::string LabelledBy(QWidget* widget)
{
    QAccessibleInterface* face = widget == nullptr ? nullptr : QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr)
        return "<no interface>";
    // The filter asks for the objects that label this widget. Each result pairs an interface with
    // its relation, and the name of the first one is taken; a widget without any label gives a
    // marker that differs from the one for no interface.
    const auto labels = face->relations(QAccessible::Label);
    return labels.isEmpty() ? std::string("<no label>")
                            : labels.front().first->text(QAccessible::Name).toStdString();
}

// Returns null for a control the window does not have; AccessibleName and LabelledBy both accept
// that and turn it into their marker text.
QWidget* ControlWidget(platform::Gui& gui, int window, int control)
{
    const platform::ControlRecord* record = platform::FindControl(gui, window, control);
    return record == nullptr ? nullptr : record->widget.data();
}

TEST_F(AppTest, TaskDialogFieldsAreNamedByTheirLabels)
{
    // Each control is paired with the text of the label expected to name it; the lists among them
    // are treated differently in the loop below.
    const std::pair<int, const char*> named[] = {{task_dialog::kTextField, "Task"},
                                                 {task_dialog::kCategoryList, "Category"},
                                                 {task_dialog::kPriorityList, "Priority"},
                                                 {task_dialog::kNoteField, "Note"},
                                                 {task_dialog::kFileField, "External File"}};
    // Three dialogs are visited in one run, each closed before the menu opens the next, and each
    // is queried while it is open.
    Run({},
        {Menu(item::AddTask), ps::Check([&] {
             for (const auto& [control, name] : named) {
                 QWidget* widget = ControlWidget(*gui, task_dialog::kWindow, control);
                 EXPECT_EQ(LabelledBy(widget), name) << control;
                 // Plain fields must carry the label's text as their own name too. The two
                 // drop-down lists are left out because their name is the entry they currently
                 // show, for instance a category and not the word "Category".
                 if (control != task_dialog::kCategoryList && control != task_dialog::kPriorityList) {
                     EXPECT_EQ(AccessibleName(widget), name) << control;
                 }
             }
             // The button has no entry in the table above, as its name is its own caption.
             EXPECT_EQ(AccessibleName(ControlWidget(*gui, task_dialog::kWindow, task_dialog::kConfirmButton)),
                       "Add");
         }),
         ps::ClickButton(task_dialog::kWindow, task_dialog::kCloseButton), Menu(item::EditCategories),
         ps::Check([&] {
             EXPECT_EQ(AccessibleName(
                           ControlWidget(*gui, edit_categories::kWindow, edit_categories::kCategoryList)),
                       "Categories");
         }),
         ps::ClickButton(edit_categories::kWindow, edit_categories::kDoneButton), Menu(item::ProjectOptions),
         ps::Check([&] {
             EXPECT_EQ(
                 AccessibleName(ControlWidget(*gui, project_options::kWindow, project_options::kNameField)),
                 "Project Name");
         }),
         ps::ClickButton(project_options::kWindow, project_options::kCancelButton), ExitClean()});
}

TEST_F(AppTest, MainWindowToolbarBoxAndListAreNamed)
{
    // The numbers are the menu's command numbers, which also serve as keys of the window's tool
    // actions.
    const std::pair<int, const char*> buttons[] = {
        {item::New, "Create New Ruru List"},
        {item::AddTask, "Add Task"},
        {item::SortCategoriesDescending, "Sort Categories Descending"},
        {item::ViewExternalFile, "View Tasks External File"}};
    Run({}, {ps::Check([&] {
                 platform::WindowRecord* window = platform::FindWindow(*gui, kMainWindow);
                 ASSERT_NE(window, nullptr);
                 for (const auto& [number, tooltip] : buttons) {
                     // at() throws for a number without a tool action, so a button that is gone
                     // fails the test here.
                     QAction* action = window->toolActions.at(number).data();
                     // An action is not a widget. The toolbar is asked for the button it made for
                     // the action, and the answer is null if the action is not on this bar, which
                     // ends in the marker text.
                     EXPECT_EQ(AccessibleName(window->toolBar->widgetForAction(action)), tooltip) << number;
                 }
                 EXPECT_EQ(LabelledBy(ControlWidget(*gui, kMainWindow, kCategoryBox)), "View");
                 // The interface is fetched directly because the table interface is needed from it
                 // as well as the name.
                 QAccessibleInterface* list =
                     QAccessible::queryAccessibleInterface(ControlWidget(*gui, kMainWindow, kTaskList));
                 ASSERT_NE(list, nullptr);
                 EXPECT_EQ(list->text(QAccessible::Name).toStdString(), "Tasks");
                 // Null for anything that does not present itself as a table, so it is checked
                 // before use.
                 QAccessibleTableInterface* table = list->tableInterface();
                 ASSERT_NE(table, nullptr);
                 // Asserted, not merely expected, because the loop reads six titles by column
                 // number.
                 ASSERT_EQ(table->columnCount(), 6);
                 const char* titles[] = {"Task",  "Category",  "Priority",
                                         "Notes", "Completed", "External File"};
                 for (int column = 0; column < 6; ++column)
                     EXPECT_EQ(table->columnDescription(column).toStdString(), titles[column]);
             }),
             ExitClean()});
}

} // namespace
} // namespace ruru::testing
