// The report list view: bulk rows, the current-row rules the program's commands rely on, and
// the mouse and keyboard events of the task list.
#include "gui_test_fixture.h"
#include "platform/gui_state.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTextDocument>

namespace ruru::platform::testing {
namespace {

// Builds window 0 with one six-column list view as control 0, which the tests below address as (0,
// 0). Expectations go through two doors: the platform calls the program itself uses, and View(),
// the Qt widget beneath, for what those calls do not report, such as selection, scrolling and
// tips.
class ListViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        OpenPlainWindow(0, {800, 600});
        // An ASSERT that fails in SetUp keeps the test body from running, so View() is not reached
        // without a list behind it.
        ASSERT_TRUE(CreateListView(*gui, 0, 0, {0, 52, 800, 508},
                                   {{"Task", 150},
                                    {"Category", 100},
                                    {"Priority", 50},
                                    {"Notes", 200},
                                    {"Completed", 70},
                                    {"External File", 200}}));
    }

    // Rows differ only in the last character of column 0; the notes and external file cells stay
    // empty.
    void AddRows(int count)
    {
        for (int i = 0; i < count; ++i)
            AppendListRow(*gui, 0, 0, {"task " + std::to_string(i), "Work", "3", "", "No", ""});
    }

    // Valid only once the list exists: the lookup result is dereferenced and cast unchecked.
    QTableView& View() { return *static_cast<QTableView*>(FindControl(*gui, 0, 0)->widget.data()); }
};

TEST_F(ListViewTest, ColumnsAsCreatedAndHeaderClicksIgnored)
{
    const QHeaderView* header = View().horizontalHeader();
    ASSERT_EQ(header->count(), 6);
    EXPECT_EQ(header->sectionSize(0), 150);
    EXPECT_EQ(header->sectionSize(5), 200);
    // With clickable sections off, QHeaderView emits no click signals for its sections.
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_EQ(View().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(View().selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(ListViewTest, HundredThousandRowsInOneCallKeepTheirBytes)
{
    ListRows rows;
    for (int i = 0; i < 100000; ++i) {
        // Cells go in flat, with no mark at a row's end, so 600000 cells have to come out as
        // 100000 rows of six.
        for (const std::string& cell :
             {"task " + std::to_string(i), std::string("\xE9t\xE9"), std::string("5"), std::string("note"),
              std::string("Yes"), std::string("/tmp/x")})
            rows.AddCell(cell);
    }
    SetListRows(*gui, 0, 0, std::move(rows));

    EXPECT_EQ(ListRowCount(*gui, 0, 0), 100000);
    EXPECT_EQ(ListCellText(*gui, 0, 0, 99999, 0), "task 99999");
    // A lone E9 byte is not valid UTF-8, so a round trip that decoded the text as UTF-8 would not
    // return these bytes.
    EXPECT_EQ(ListCellText(*gui, 0, 0, 99999, 1), "\xE9t\xE9");
    EXPECT_EQ(ListCellText(*gui, 0, 0, 100000, 0), "") << "past the end";
    EXPECT_EQ(ListCellText(*gui, 0, 0, 0, 6), "") << "past the last column";
    SetCurrentListRow(*gui, 0, 0, 99999);
    ScrollListRowIntoView(*gui, 0, 0, 99999);
    EXPECT_EQ(CurrentListRow(*gui, 0, 0), 99999);
    // visualRect is in viewport coordinates, so an overlap means that at least part of the row is
    // on screen.
    EXPECT_TRUE(View().viewport()->rect().intersects(View().visualRect(View().model()->index(99999, 0))));
}

// A cell and the tip that shows it whole read as the text itself, markup and spaces included.
TEST_F(ListViewTest, CellsShowMarkupAsTyped)
{
    const std::string markup = "<b>Buy</b>  milk & <i>eggs</i>";
    AppendListRow(*gui, 0, 0, {markup, "Work", "3", "", "No", ""});
    const QModelIndex cell = View().model()->index(0, 0);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString().toStdString(), markup);
    const QString tip = cell.data(Qt::ToolTipRole).toString();
    QTextDocument shown;
    // Qt guesses a tip's format with this same test, so the tip is rendered here as it would be on
    // screen. The double space in the sample matters too: HTML would normally collapse it to one.
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    EXPECT_EQ(shown.toPlainText().toStdString(), markup);
    EXPECT_FALSE(View().model()->index(0, 3).data(Qt::ToolTipRole).isValid()) << "an empty cell has no tip";
}

TEST_F(ListViewTest, CurrentRowRules)
{
    AddRows(5);
    EXPECT_EQ(CurrentListRow(*gui, 0, 0), -1) << "no row is current after filling";

    struct Case {
        int set;
        int expected;
    };
    // Rows 0 to 4 exist. Good and bad values alternate so that a bad one has something to clear: 5
    // comes after 2 and must give -1, not leave 2 current.
    for (const Case& c : {Case{4, 4}, Case{-1, -1}, Case{2, 2}, Case{5, -1}, Case{0, 0}, Case{-7, -1}}) {
        SetCurrentListRow(*gui, 0, 0, c.set);
        EXPECT_EQ(CurrentListRow(*gui, 0, 0), c.expected) << "set " << c.set;
        // Qt tracks the current index and the selection separately; this checks that both follow
        // the call.
        EXPECT_EQ(View().selectionModel()->selectedRows().size(), c.expected < 0 ? 0 : 1) << "set " << c.set;
    }

    SetCurrentListRow(*gui, 0, 0, 3);
    AppendListRow(*gui, 0, 0, {"six"});
    EXPECT_EQ(CurrentListRow(*gui, 0, 0), 3) << "appending keeps the current row";
    SetListRow(*gui, 0, 0, 3, {"rewritten", "Home"});
    EXPECT_EQ(ListCellText(*gui, 0, 0, 3, 0), "rewritten");
    // The row held "3" in this column before, so a short row replaces the whole row and not just
    // its leading cells.
    EXPECT_EQ(ListCellText(*gui, 0, 0, 3, 2), "") << "columns not given are empty";
    EXPECT_EQ(CurrentListRow(*gui, 0, 0), 3);
    SetListRows(*gui, 0, 0, PackListRows({{"a"}, {"b"}}, 6));
    EXPECT_EQ(CurrentListRow(*gui, 0, 0), -1) << "a rebuild leaves no row current";
    // Makes a row current again, so that the -1 below comes from the clearing and not from the
    // rebuild before it.
    SetCurrentListRow(*gui, 0, 0, 1);
    ClearListRows(*gui, 0, 0);
    EXPECT_EQ(CurrentListRow(*gui, 0, 0), -1);
    EXPECT_EQ(ListRowCount(*gui, 0, 0), 0);
}

// Moved rows are a row order over the stored texts: every later read, edit and append has to
// go through it, and a rebuild has to drop it.
TEST_F(ListViewTest, MovedRowsReadEditAndMoveBackThroughTheirNewOrder)
{
    AddRows(6);
    // Spells the shown order with the last character of each first cell, so texts must not be
    // empty and numbers should stay below 10.
    const auto column = [this] {
        std::string texts;
        for (int row = 0; row < ListRowCount(*gui, 0, 0); ++row)
            texts += ListCellText(*gui, 0, 0, row, 0).back();
        return texts;
    };
    // The target counts rows as they stand before the move. Taking 0, 2 and 5 out of 012345 leaves
    // 134; the block goes in before old row 4, which gives 130254.
    const ListRowMove move{{0, 2, 5}, 4};
    MoveListRows(*gui, 0, 0, move, false);
    EXPECT_EQ(column(), "130254");
    EXPECT_EQ(ListCellText(*gui, 0, 0, 2, 1), "Work") << "every column moves with its row";

    // In turn: row 6 of a list ending at 5, descending rows, a target beyond the end, a negative
    // row, and no rows.
    for (const ListRowMove& refused : {ListRowMove{{1, 6}, 0}, ListRowMove{{3, 1}, 0}, ListRowMove{{1}, 7},
                                       ListRowMove{{-1}, 0}, ListRowMove{{}, 0}})
        MoveListRows(*gui, 0, 0, refused, false);
    EXPECT_EQ(column(), "130254") << "rows outside the list, or not ascending, move nothing";

    // Row 2 now shows what was stored as task 0, so the edit must land on that text and not on
    // task 2.
    SetListRow(*gui, 0, 0, 2, {"task X"});
    AppendListRow(*gui, 0, 0, {"task 6"});
    EXPECT_EQ(column(), "13X2546");
    // The same move with true undoes it: the block X, 2, 5, now at rows 2 to 4, returns to rows 0,
    // 2 and 5. The row appended since then stays last.
    MoveListRows(*gui, 0, 0, move, true);
    EXPECT_EQ(column(), "X123456") << "back where they were, the edit with its row";

    SetListRows(*gui, 0, 0, PackListRows({{"a"}, {"b"}}, 6));
    EXPECT_EQ(column(), "ab") << "a rebuild shows its rows in their own order";
}

TEST_F(ListViewTest, FocusAloneMakesNoRowCurrent)
{
    AddRows(3);
    FocusControl(*gui, 0, 0);
    // On gaining focus, a Qt item view with no current index makes its first item current by
    // itself; the list must not pass that on as a chosen row.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&View(), &focusIn);
    EXPECT_EQ(CurrentListRow(*gui, 0, 0), -1);
}

TEST_F(ListViewTest, ClicksAndKeysArriveAsListEvents)
{
    AddRows(3);
    GuiScript script(*gui);
    script.Add({SelectRow(0, 0, 1), Check([&] { EXPECT_EQ(CurrentListRow(*gui, 0, 0), 1); }),
                DoubleClickRow(0, 0, 2), RightClickList(0, 0, 0),
                Check([&] { EXPECT_EQ(CurrentListRow(*gui, 0, 0), 0) << "a right click picks its row too"; }),
                RightClickList(0, 0, -1), Check([&] {
                    EXPECT_EQ(CurrentListRow(*gui, 0, 0), -1) << "a click beside the rows: no row";
                }),
                Check([&] {
                    // The program's own change of row adds no selection event: in the expected
                    // list the last right click is followed directly by the double click that
                    // Return arrives as.
                    SetCurrentListRow(*gui, 0, 0, 2);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(&View(), &enter);
                }),
                PressCloseBox(0)});

    // A row change is reported before the click that caused it, and a double click is preceded by
    // a left click. The right click beside the rows also reports a change, from row 0 to none.
    const std::vector<Event> expected = {
        ControlEvent(0, 0, kListSelectionChanged),
        ControlEvent(0, 0, kListLeftClick),
        ControlEvent(0, 0, kListSelectionChanged),
        ControlEvent(0, 0, kListLeftClick),
        ControlEvent(0, 0, kListDoubleClick),
        ControlEvent(0, 0, kListSelectionChanged),
        ControlEvent(0, 0, kListRightClick),
        ControlEvent(0, 0, kListSelectionChanged),
        ControlEvent(0, 0, kListRightClick),
        ControlEvent(0, 0, kListDoubleClick),
        CloseEvent(0),
    };
    EXPECT_EQ(EventsUntilClose(0), expected);
}

TEST_F(ListViewTest, RightClickBesideRowsNeedsAnEmptyArea)
{
    // 200 rows in a list 508 high would have about 2.5 pixels each, so they fill it and leave
    // nothing to click beside them.
    AddRows(200);
    // The failed step is the expected result here, so its message is collected instead of failing
    // this test; the close step still follows to end the event loop.
    const std::vector<std::string> failures = CaptureFailures([&] {
        GuiScript script(*gui);
        script.Add({RightClickList(0, 0, -1), PressCloseBox(0)});
        EventsUntilClose(0);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("no empty area"), std::string::npos) << failures[0];
}

} // namespace
} // namespace ruru::platform::testing
