// Windows, menus, toolbar, popups and the status bar: the main window's geometry as the
// program's layout rule counts it, and every menu path arriving as one Menu event.
#include "gui_test_fixture.h"
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace ruru::platform::testing {
namespace {

// Builds one 800 by 600 main window before every test and checks how its bars, menus and controls
// are placed and what events they send. SetUp opens window 0 first and then attaches the menu bar,
// popup 1, the toolbar, the status bar and three controls. The tests read the live Qt widgets to
// check geometry, or hand a GuiScript the user's actions and compare the events collected
// afterwards. Menu items, tool buttons and popup items share one numbering, so their events are
// told apart by window and number alone.
class MainWindowTest : public GuiTest {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs on a half-built
    // window. The window has to come first because every later call but the popup's names window 0
    // as its parent.
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindow(*gui, 0, "Velorin Ruru", {800, 600}, WindowFrame{true, true, true, true},
                               Placement::CentreOnScreen));
        ASSERT_TRUE(CreateMenuBar(
            *gui, 0,
            {Submenu("File", {MenuItem("New", 0), MenuItem("Open", 1), MenuSeparator(), MenuItem("Exit", 4)}),
             Submenu("Project", {Submenu("Tasks", {MenuItem("Add Task...", 5), MenuItem("Edit Task...", 6)}),
                                 MenuItem("Mark All Tasks Completed", 9)})}));
        ASSERT_TRUE(
            CreatePopupMenu(*gui, 1, {MenuItem("Add Task...", 201), MenuSeparator(), MenuItem("Edit", 202)}));
        // Buttons 5 and 6 carry the numbers of the menu items under Tasks, which lets the tests
        // compare the two. Their icon paths lead nowhere on purpose, to show that a button works
        // without its picture.
        ASSERT_TRUE(
            CreateToolBar(*gui, 0,
                          {ToolButton{0, StandardImage::New, "", "Create New Ruru List"}, ToolButton{},
                           ToolButton{5, StandardImage::None, "/nonexistent/taskadd.ico", "Add Task"},
                           ToolButton{6, StandardImage::None, "/nonexistent/taskedit.ico", "Edit Task"}}));
        ASSERT_TRUE(CreateStatusBar(*gui, 0, {400, 150}));
        // The control's y of 52 is counted from below the menu bar, not from the top of the
        // window.
        ASSERT_TRUE(CreateListView(*gui, 0, 0, {0, 52, 800, 508}, {{"Task", 150}}));
        ASSERT_TRUE(CreateComboBox(*gui, 0, 1, {50, 27, 400, 200}));
        ASSERT_TRUE(CreateLabel(*gui, 0, 3, {20, 32, 30, 20}, "View", TextAlign::Left));
    }

    // Needs window 0 to be open, because the pointer from FindWindow is dereferenced directly.
    // SetUp's assertions establish that.
    WindowRecord& Main() { return *FindWindow(*gui, 0); }
};

TEST_F(MainWindowTest, InnerHeightCountsTheMenuBarAndControlsSitBelowIt)
{
    EXPECT_EQ(InnerSize(*gui, 0).width, 800);
    EXPECT_EQ(InnerSize(*gui, 0).height, 600);
    // The height depends on the Qt style and font, so it is measured. With a bar of 20 pixels the
    // client area would start at y 20 and be 580 high, keeping the inner height at 600.
    const int menuHeight = Live(Main().menuBar).height();
    ASSERT_GT(menuHeight, 0);
    EXPECT_EQ(ClientWidget(*gui, 0)->geometry(), QRect(0, menuHeight, 800, 600 - menuHeight));

    const QWidget* list = FindControl(*gui, 0, 0)->widget.data();
    // mapTo gives the list's corner in window coordinates, so the menu bar's height is added to
    // the 52 asked for, while ControlRect below reports positions without it.
    EXPECT_EQ(list->mapTo(Main().widget.get(), QPoint(0, 0)), QPoint(0, menuHeight + 52));
    EXPECT_EQ(ControlRect(*gui, 0, 1).x, 50);
    EXPECT_EQ(ControlRect(*gui, 0, 1).y, 27);
    EXPECT_EQ(ControlRect(*gui, 0, 1).height, 200) << "the height asked for (with the open list)";

    // The toolbar covers the top strip only, up to the category box; the status bar the bottom.
    EXPECT_EQ(Live(Main().toolBar).geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Live(Main().toolBar).width(), 800);
    EXPECT_LE(Live(Main().toolBar).height(), 27);
    // QToolBar keeps an overflow button of its own among its children, hidden while everything
    // fits, so hidden buttons are passed over. QRect's bottom() is top plus height minus one,
    // hence the comparison with height() - 1.
    for (QWidget* button : Live(Main().toolBar).findChildren<QToolButton*>()) {
        if (button->isVisible()) {
            EXPECT_LE(button->geometry().bottom(), Live(Main().toolBar).height() - 1)
                << "buttons fit the strip";
        }
    }
    const QRect status = Live(Main().statusBar).geometry();
    EXPECT_EQ(status.bottom(), ClientWidget(*gui, 0)->height() - 1);
    EXPECT_LE(status.top(), 600 - menuHeight - 1);
    EXPECT_FALSE(Live(Main().statusBar).isSizeGripEnabled());

    // The layout rule: a resized window keeps the bars in place.
    SetInnerSize(*gui, 0, {450, 200});
    // The inner height still counts the menu bar after a resize, so the client area is lower than
    // 200 and the status bar has to follow its new bottom edge.
    EXPECT_EQ(InnerSize(*gui, 0).height, 200);
    EXPECT_EQ(Live(Main().toolBar).width(), 450);
    EXPECT_EQ(Live(Main().statusBar).geometry().bottom(), ClientWidget(*gui, 0)->height() - 1);
}

TEST_F(MainWindowTest, MenuItemsToolButtonsAndPopupsArriveAsMenuEvents)
{
    GuiScript script(*gui);
    // The popup is opened from a Check step between the others, and its visibility and position
    // are looked at in the next step, before an item is chosen.
    script.Add({ChooseMenuItem(0, 5), ClickToolButton(0, 0), ClickToolButton(0, 6), Check([&] {
                    ShowPopupMenu(*gui, 1, 0, {100, 120});
                }),
                Check([&] {
                    const QMenu& popup = *gui->popups.at(1).menu;
                    EXPECT_TRUE(popup.isVisible());
                    EXPECT_EQ(popup.pos(), QPoint(100, 120));
                }),
                ChoosePopupItem(202), Check([&] { EXPECT_FALSE(gui->popups.at(1).menu->isVisible()); }),
                PressCloseBox(0)});
    // Item 202 arrives with window 0, over which the popup was shown, and not with the popup's own
    // number 1. Check steps add no event of their own.
    const std::vector<Event> expected = {MenuEvent(0, 5), MenuEvent(0, 0), MenuEvent(0, 6), MenuEvent(0, 202),
                                         CloseEvent(0)};
    EXPECT_EQ(EventsUntilClose(0), expected);
    // The close box sends a request and leaves the window open; closing it is up to the program.
    EXPECT_TRUE(IsWindowOpen(*gui, 0));
}

TEST_F(MainWindowTest, EnablingActsOnTheNumberedItemOrButton)
{
    // Item 6 lies two levels down, in Tasks inside Project, and item 9 one level down, so the
    // lookup has to search nested submenus.
    EnableMenuItem(*gui, 0, 6, false);
    EnableToolButton(*gui, 0, 6, false);
    EnableMenuItem(*gui, 0, 9, false);
    EXPECT_FALSE(IsMenuItemEnabled(*gui, 0, 6));
    EXPECT_FALSE(IsToolButtonEnabled(*gui, 0, 6));
    EXPECT_FALSE(IsMenuItemEnabled(*gui, 0, 9));
    EXPECT_TRUE(IsMenuItemEnabled(*gui, 0, 5));
    EXPECT_TRUE(IsToolButtonEnabled(*gui, 0, 5)) << "a button whose icon file is missing still works";
    EXPECT_FALSE(IsMenuItemEnabled(*gui, 0, 77)) << "no such item";
    EnableMenuItem(*gui, 0, 6, true);
    EXPECT_TRUE(IsMenuItemEnabled(*gui, 0, 6));
    EXPECT_FALSE(IsToolButtonEnabled(*gui, 0, 6)) << "menu item and button are switched separately";

    // The steps are expected to fail, so their failures are collected as text instead of failing
    // this test. Item 201 is enabled but its popup was not opened, which gives a different message
    // from the two disabled ones.
    const std::vector<std::string> failures = CaptureFailures([&] {
        GuiScript script(*gui);
        script.Add({ClickToolButton(0, 6), ChooseMenuItem(0, 9), ChoosePopupItem(201), PressCloseBox(0)});
        EXPECT_EQ(EventsUntilClose(0), std::vector<Event>{CloseEvent(0)}) << "disabled items send nothing";
    });
    // Fatal, because the lines below index the three entries.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].find("disabled"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("disabled"), std::string::npos) << failures[1];
    EXPECT_NE(failures[2].find("no popup menu is shown"), std::string::npos) << failures[2];
}

TEST_F(MainWindowTest, StatusFieldsKeepTheirBytesAndWidths)
{
    // The byte E9 followed by a plain letter or dot is not valid UTF-8, so a status text decoded
    // as UTF-8 would not come back with the same bytes.
    SetStatusText(*gui, 0, 0, "[*] /home/\xE9t\xE9.vlr");
    SetStatusText(*gui, 0, 1, "Tasks : 2 / 5");
    // SetUp made two fields, numbered 0 and 1. Setting field 2 does nothing and reading it gives
    // an empty text.
    SetStatusText(*gui, 0, 2, "no such field");
    EXPECT_EQ(StatusText(*gui, 0, 0), "[*] /home/\xE9t\xE9.vlr");
    EXPECT_EQ(StatusText(*gui, 0, 1), "Tasks : 2 / 5");
    EXPECT_EQ(StatusText(*gui, 0, 2), "");
    // The first field is held to exactly 400 pixels, while the last may grow beyond its 150.
    EXPECT_EQ(Live(Main().statusFields[0].label).width(), 400);
    EXPECT_GE(Live(Main().statusFields[1].label).width(), 150);
}

TEST_F(MainWindowTest, TheLastStatusFieldShowsALongCountWhole)
{
    SetStatusText(*gui, 0, 1, "Tasks : 1000000 / 1000000");
    // Lets pending layout work finish, so the label is measured at its final size.
    QCoreApplication::processEvents();
    const QLabel& count = Live(Main().statusFields[1].label);
    // Where it starts is unchanged: just after the 400 pixels of the first field.
    EXPECT_GE(count.x(), 400);
    EXPECT_LE(count.x(), 410);
    EXPECT_GE(count.width(), count.sizeHint().width()) << "the count is cut off";
}

TEST_F(MainWindowTest, ResizingAndClosingTheWindowAreEvents)
{
    GuiScript script(*gui);
    script.Add({ResizeWindow(0, {300, 150}), PressCloseBox(0)});
    bool sawOther = false;
    // A resize may produce several events, so the loop notes whether any was an Other event of
    // window 0 and goes on until the close request. Without the PressCloseBox step it would have
    // nothing to end it.
    for (Event event = WaitEvent(*gui); event.kind != EventKind::CloseRequest; event = WaitEvent(*gui))
        sawOther = sawOther || (event.kind == EventKind::Other && event.window == 0);
    EXPECT_TRUE(sawOther);
    EXPECT_EQ(InnerSize(*gui, 0).width, 300);
}

TEST_F(MainWindowTest, MouseMovesCoalesceWhileAnOtherEventWaits)
{
    // Events from opening the window are delivered and then thrown away. An Other event left in
    // the queue would hide whether the moves below added one.
    QCoreApplication::processEvents();
    gui->queue.clear();
    QWidget* list = FindControl(*gui, 0, 0)->widget.data();
    ASSERT_NE(list, nullptr);
    // Three moves, at x 10, 20 and 30, have to leave a single entry in the queue.
    for (int x = 10; x < 40; x += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), QPointF(list->mapToGlobal(QPoint(x, 10))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack and the queue
        // can be checked without running the event loop.
        QCoreApplication::sendEvent(list, &move);
    }
    EXPECT_EQ(gui->queue, (std::deque<Event>{Event{0, EventKind::Other, 0, 0}}));
}

TEST_F(MainWindowTest, DialogsCentreOverTheActiveWindowAndStayOnTop)
{
    // Activation reaches the window through the event loop, and the dialog below is centred over
    // whichever window is active.
    QCoreApplication::processEvents();
    ASSERT_EQ(ActiveWindow(*gui), 0);
    MoveWindow(*gui, 0, {0, 0});
    ASSERT_TRUE(OpenWindow(*gui, 2, "Add Task", {610, 170}, WindowFrame{}, Placement::CentreOverActive));
    SetTopmost(*gui, 2, true);
    EXPECT_TRUE(IsTopmost(*gui, 2));
    // Qt hides a widget when its window flags are changed, so it has to be shown again afterwards.
    EXPECT_TRUE(FindWindow(*gui, 2)->widget->isVisible()) << "still shown after the flags changed";
    const QRect main = FindWindow(*gui, 0)->widget->frameGeometry();
    const Point position = OuterPosition(*gui, 2);
    // 305 and 85 are half of the dialog's 610 by 170. For a frame 800 wide at x 0, center() is 399
    // and the dialog starts at 94.
    EXPECT_EQ(position.x, main.center().x() - 305);
    EXPECT_EQ(position.y, main.center().y() - 85);
    EXPECT_EQ(InnerSize(*gui, 2).width, 610);

    // A dialog larger than the window it centres over is clamped at the screen's edge.
    ASSERT_TRUE(OpenWindow(*gui, 3, "Big", {1500, 1400}, WindowFrame{}, Placement::CentreOverActive));
    // Centred near x 399, a window 1500 wide would start around -351, so the clamp is what keeps
    // this at 0 or more.
    EXPECT_GE(OuterPosition(*gui, 3).x, 0);
    EXPECT_GE(OuterPosition(*gui, 3).y, 0);

    CloseWindow(*gui, 3);
    CloseWindow(*gui, 2);
    // Asking about a closed window is allowed: the answers are false and an empty title.
    EXPECT_FALSE(IsWindowOpen(*gui, 2));
    EXPECT_FALSE(ControlExists(*gui, 2, 11));
    EXPECT_EQ(WindowTitle(*gui, 2), "");
}

} // namespace
} // namespace ruru::platform::testing
