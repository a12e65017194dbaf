// What a long command may do with the toolkit while it takes no events: show the busy
// pointer, repaint, fill a list at once, and drop whatever the person did meanwhile.
#include "gui_test_fixture.h"
#include "platform/gui_state.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <deque>

namespace ruru::platform::testing {
namespace {

using LongCommandTest = GuiTest;

constexpr int kWindow = 2;
constexpr int kButton = 16;

// A click the person made, still waiting in the toolkit's queue.
void PostClick(Gui& gui)
{
    QWidget& button = Live(FindControl(gui, kWindow, kButton)->widget);
    const QPointF centre = QRectF(button.rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QCoreApplication::postEvent(&button, new QMouseEvent(type, centre, button.mapToGlobal(centre),
                                                             Qt::LeftButton, held, Qt::NoModifier));
    }
}

bool ClickQueued(const Gui& gui)
{
    return std::any_of(gui.queue.begin(), gui.queue.end(), [](const Event& event) {
        return event == Event{kWindow, EventKind::Control, kButton, kControlActivated};
    });
}

// A check box shows whether a click reached a widget at all, whatever became of the event.
TEST_F(LongCommandTest, RepaintTakesNoEventAndDropLeavesNoneBehind)
{
    OpenPlainWindow(kWindow);
    ASSERT_TRUE(CreateCheckBox(*gui, kWindow, kButton, {10, 10, 90, 20}, "Done"));
    PostClick(*gui);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ClickQueued(*gui)) << "a posted click must reach the program when events are taken";
    ASSERT_TRUE(IsChecked(*gui, kWindow, kButton));
    gui->queue.clear();

    PostClick(*gui);
    PushEvent(*gui, Event{kWindow, EventKind::CloseRequest, 0, 0});
    RepaintWindowNow(*gui, kWindow);
    EXPECT_FALSE(ClickQueued(*gui)) << "repainting dispatched the click";
    DropPendingEvents(*gui);
    EXPECT_TRUE(gui->queue.empty());
    EXPECT_TRUE(IsChecked(*gui, kWindow, kButton)) << "the dropped click still reached the check box";
    QCoreApplication::processEvents();
    EXPECT_FALSE(ClickQueued(*gui)) << "the click was left for later";

    // A change of the watched folder is not the person's doing: it outlives the drop.
    PushEvent(*gui, Event{kWindow, EventKind::CloseRequest, 0, 0});
    PostEvent(*gui, Event{-1, EventKind::FolderChanged, 0, 0});
    DropPendingEvents(*gui);
    EXPECT_EQ(gui->queue, (std::deque<Event>{Event{-1, EventKind::FolderChanged, 0, 0}}));
}

TEST_F(LongCommandTest, WaitCursorScopesNest)
{
    EXPECT_FALSE(IsWaitCursorShown(*gui));
    {
        const WaitCursorScope outer(*gui);
        EXPECT_TRUE(IsWaitCursorShown(*gui));
        {
            const WaitCursorScope inner(*gui);
            EXPECT_TRUE(IsWaitCursorShown(*gui));
        }
        EXPECT_TRUE(IsWaitCursorShown(*gui));
    }
    EXPECT_FALSE(IsWaitCursorShown(*gui));
}

TEST_F(LongCommandTest, AddEntriesAppendsAfterTheEntriesThereAndKeepsTheSelection)
{
    const std::string latin1 = "\xE9t\xE9";
    OpenPlainWindow(kWindow);
    ASSERT_TRUE(CreateListBox(*gui, kWindow, 15, {10, 40, 200, 100}));
    ASSERT_TRUE(CreateComboBox(*gui, kWindow, 17, {10, 150, 200, 100}));
    for (const int control : {15, 17}) {
        AddEntry(*gui, kWindow, control, "a");
        SelectEntry(*gui, kWindow, control, control == 15 ? -1 : 0);
        AddEntries(*gui, kWindow, control, {"b", latin1});
        ASSERT_EQ(EntryCount(*gui, kWindow, control), 3) << control;
        EXPECT_EQ(EntryText(*gui, kWindow, control, 0), "a");
        EXPECT_EQ(EntryText(*gui, kWindow, control, 1), "b");
        EXPECT_EQ(EntryText(*gui, kWindow, control, 2), latin1);
        EXPECT_EQ(SelectedEntry(*gui, kWindow, control), control == 15 ? -1 : 0) << control;
    }
    EXPECT_TRUE(std::none_of(gui->queue.begin(), gui->queue.end(), [](const Event& event) {
        return event.kind == EventKind::Control;
    })) << "the program's own fill is no act of the person";
}

} // namespace
} // namespace ruru::platform::testing
