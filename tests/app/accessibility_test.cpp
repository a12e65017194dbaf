// What a screen reader reads of the task list, through Qt's accessibility interfaces: its name,
// the row count, every cell and the selection, after loading and after each kind of refresh.
// Offscreen, Qt announces nothing (no bridge is active), so each check reads the tree afresh,
// as a reader does after the announcement; tools/measure_window.py reads the live tree over
// the accessibility bus.
#include "model/text_rules.h"
#include "platform/gui_state.h"
#include "platform/qt_text.h"
#include "tests/app/app_fixture.h"
#include "view/task_list_view.h"

#include <QAccessible>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace ruru::testing {
namespace {

class TaskListAccessibility : public AppTest {
protected:
    TaskListAccessibility()
    {
        file = WriteTodoFile(folder.Projects() + "list.vlr", "List", {"Home", "Work"}, FiveTasks());
    }

    // What the tree must have to be read at all; without it the test cannot go on.
    template <typename T> static T& Present(T* part, const char* what)
    {
        if (part == nullptr) {
            std::fprintf(stderr, "the task list's accessible tree has no %s\n", what);
            std::abort();
        }
        return *part;
    }
    QAccessibleInterface& List() const
    {
        const platform::ControlRecord& list =
            Present(platform::FindControl(*gui, kMainWindow, kTaskList), "list");
        return Present(QAccessible::queryAccessibleInterface(list.widget.data()), "interface");
    }
    QAccessibleTableInterface& Table() const { return Present(List().tableInterface(), "table"); }
    QAccessibleInterface& Cell(int row, int column) const
    {
        return Present(Table().cellAt(row, column), "cell");
    }
    QString CellName(int row, int column) const { return Cell(row, column).text(QAccessible::Name); }

    // Every cell as a screen reader reads it against the rows the program put in.
    void ExpectCellsAsShown() const
    {
        ASSERT_EQ(Table().rowCount(), Rows());
        ASSERT_EQ(Table().columnCount(), kRowColumns);
        for (int row = 0; row < Rows(); ++row) {
            for (int column = 0; column < kRowColumns; ++column) {
                EXPECT_EQ(CellName(row, column), platform::ToQString(platform::ListCellText(
                                                     *gui, kMainWindow, kTaskList, row, column)))
                    << "row " << row << ", column " << column;
            }
        }
    }

    std::vector<int> SelectedRows() const
    {
        const QList<int> rows = Table().selectedRows();
        return {rows.begin(), rows.end()};
    }

    // Drops the interfaces read so far, as a reader does when told the list changed.
    void ReadAgain() const { QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(&List())); }

    std::string file;
};

TEST_F(TaskListAccessibility, ReadsRowsCellsAndSelectionThroughEveryRefresh)
{
    Run({file}, {ps::Check([&] {
                     EXPECT_EQ(List().role(), QAccessible::Table);
                     EXPECT_EQ(List().text(QAccessible::Name), QStringLiteral("Tasks"));
                     EXPECT_EQ(Table().columnDescription(5), QStringLiteral("External File"));
                     EXPECT_EQ(CellName(2, 0), QStringLiteral("Call plumber"));
                     ExpectCellsAsShown();
                     EXPECT_TRUE(SelectedRows().empty());
                 }),
                 ps::SelectRow(kMainWindow, kTaskList, 3), ps::Check([&] {
                     EXPECT_EQ(SelectedRows(), std::vector<int>{3});
                     EXPECT_TRUE(Cell(3, 0).state().selected);
                     EXPECT_FALSE(Cell(2, 0).state().selected);
                 }),
                 // A rebuild under a filter: two rows of "Work", and row 3 is gone with its selection.
                 ps::ChooseEntry(kMainWindow, kCategoryBox, 2), ps::Check([&] {
                     ReadAgain();
                     EXPECT_EQ(Table().rowCount(), 2);
                     EXPECT_EQ(CellName(1, 0), QStringLiteral("Review budget"));
                     ExpectCellsAsShown();
                     EXPECT_TRUE(SelectedRows().empty());
                 }),
                 ps::ChooseEntry(kMainWindow, kCategoryBox, 0), ps::SelectRow(kMainWindow, kTaskList, 1),
                 Menu(item::MarkAllCompleted), ps::Check([&] {
                     ReadAgain();
                     EXPECT_EQ(Table().rowCount(), 5);
                     EXPECT_EQ(CellName(0, 4), QStringLiteral("Yes"));
                     ExpectCellsAsShown();
                     EXPECT_EQ(SelectedRows(), std::vector<int>{1}) << "a rebuild keeps the row position";
                 }),
                 // The current row rewritten in place from the task under the cursor.
                 ps::Check([&] {
                     ctx.doc.tasks.First();
                     ctx.doc.tasks.Next();
                     ctx.doc.tasks.EditCurrent([](Task& task) { task.text = "Write the report \xC3\xA9"; });
                     RefreshTaskList(ctx, Refresh::CurrentRow);
                     ReadAgain();
                     EXPECT_EQ(CellName(1, 0), QStringLiteral("Write the report \u00E9"));
                     ExpectCellsAsShown();
                     EXPECT_EQ(SelectedRows(), std::vector<int>{1});
                     ctx.doc.modified = false;
                 }),
                 ExitClean()});
}

} // namespace
} // namespace ruru::testing
