// Plays a step the way a person would cause it: real clicks (mouse events sent to the
// widget), QAction triggers, key presses into a drop-down's list. What the program then
// receives comes through the same translation as in real use. Clicks on a list come in
// through the window system, as a person's do, so a modal window can keep them out.
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"
#include "platform/list_view_model.h"
#include "platform/qt_text.h"
#include "tests/harness/script_state.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>

namespace ruru::platform::testing {

namespace {

// Turns one scripted step into input on live Qt widgets. PlayStep switches on the step's kind and
// hands it to a helper, which finds its target through Usable, FindWindow or the open popups,
// checks that a person could do the action, and then performs it. A failed check is recorded with
// ADD_FAILURE, which does not end the test, and the helper returns early. Most helpers work in
// widget coordinates and send events directly, while list clicks are mapped to window coordinates
// and go through the window. DismissPopups and RequestCloseOfAWindow are not steps: they clear
// menus and queue a close request.
void SendMouse(QWidget& target, QEvent::Type type, QPoint position, Qt::MouseButton button)
{
    // Qt reports the buttons still down after the event, so a left press carries Left in both
    // places, while the release names Left as its button with none held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    // The global position is derived from the same local point, so handlers that use either one
    // agree on where the mouse is.
    QMouseEvent event(type, QPointF(position), QPointF(target.mapToGlobal(position)), button, held,
                      Qt::NoModifier);
    // sendEvent delivers before it returns, which is why the event can live on the stack.
    QCoreApplication::sendEvent(&target, &event);
}

// The release must follow the press at the same point, because clickable widgets act on a release
// only after they have seen the press.
void Click(QWidget& target, QPoint position, Qt::MouseButton button)
{
    SendMouse(target, QEvent::MouseButtonPress, position, button);
    SendMouse(target, QEvent::MouseButtonRelease, position, button);
}

// The control of the step, when it exists, is enabled and is of one of the kinds asked for.
ControlRecord* Usable(Gui& gui, const Step& step, std::initializer_list<ControlKind> kinds)
{
    ControlRecord* record = FindControl(gui, step.window, step.control);
    if (record == nullptr) {
        ADD_FAILURE() << step.Describe() << ": no such control";
        return nullptr;
    }
    // This check is what makes the callers' static_casts valid: they cast the widget to a class
    // chosen from the kinds they passed in.
    if (std::find(kinds.begin(), kinds.end(), record->kind) == kinds.end()) {
        ADD_FAILURE() << step.Describe() << ": the control is of another kind";
        return nullptr;
    }
    // The widget may be gone while its record remains, so the pointer is tested before use.
    // isEnabled is also false when a parent is disabled, so a control inside a disabled window
    // fails here too.
    const QWidget* widget = record->widget.data();
    if (widget == nullptr || !widget->isEnabled()) {
        ADD_FAILURE() << step.Describe() << ": the control is disabled";
        return nullptr;
    }
    return record;
}

// The row's centre in the list's viewport, scrolled into view first.
std::optional<QPoint> RowPoint(const Step& step, ControlRecord& record)
{
    auto* view = static_cast<QTableView*>(record.widget.data());
    const ListViewModel* model = record.model.data();
    // Valid rows run from 0 to RowCount() - 1: with 3 rows, 2 is accepted while 3 and -1 are
    // reported.
    if (view == nullptr || model == nullptr || step.index < 0 || step.index >= model->RowCount()) {
        ADD_FAILURE() << step.Describe() << ": no such row";
        return std::nullopt;
    }
    const QModelIndex index = model->index(step.index, 0);
    // Scrolling has to come first, because visualRect is relative to the viewport and a row out of
    // view would give a point the click cannot reach.
    view->scrollTo(index, QAbstractItemView::EnsureVisible);
    return view->visualRect(index).center();
}

// Finds a point just below the last row, or near the top left corner when the list has no rows. It
// gives nothing when the rows leave no free space.
std::optional<QPoint> EmptyAreaPoint(const Step& step, ControlRecord& record)
{
    auto* view = static_cast<QTableView*>(record.widget.data());
    const ListViewModel* model = record.model.data();
    if (view == nullptr || model == nullptr)
        return std::nullopt;
    const int rows = model->RowCount();
    QPoint point(5, 5);
    if (rows > 0) {
        // With the list scrolled to its end, the last row's lower edge is where free space would
        // begin.
        view->scrollToBottom();
        // Five pixels below the last row: if that row ends at y = 99, the point is at y = 104,
        // which counts only if the viewport is at least 105 pixels high.
        point.setY(view->visualRect(model->index(rows - 1, 0)).bottom() + 5);
    }
    // The point must be inside the viewport and must not hit an item; otherwise the click would
    // select a row instead of meeting empty space.
    if (!view->viewport()->rect().contains(point) || view->indexAt(point).isValid()) {
        ADD_FAILURE() << step.Describe() << ": the rows fill the list, there is no empty area";
        return std::nullopt;
    }
    return point;
}

void ClickButtonStep(Gui& gui, const Step& step)
{
    ControlRecord* record =
        Usable(gui, step, {ControlKind::Button, ControlKind::CheckBox, ControlKind::Hyperlink});
    if (record == nullptr)
        return;
    QWidget* widget = record->widget.data();
    if (widget == nullptr)
        return;
    // A hyperlink is not handled as a QAbstractButton, so it gets real mouse events at its centre.
    // The other two kinds use click(), which also toggles a check box.
    if (record->kind == ControlKind::Hyperlink)
        Click(*widget, widget->rect().center(), Qt::LeftButton);
    else
        static_cast<QAbstractButton*>(widget)->click();
}

// Serves both menu items and tool buttons; the caller picks the map to search. With toolButton
// set, the click goes to the button the toolbar made for the action, not to the action itself.
void TriggerAction(const Step& step, const std::map<int, QPointer<QAction>>& actions, bool toolButton)
{
    const auto found = actions.find(step.control);
    // A QPointer turns null when its action is destroyed, so an entry can still be in the map with
    // nothing behind it.
    if (found == actions.end() || found->second.isNull()) {
        ADD_FAILURE() << step.Describe() << ": no such item";
        return;
    }
    QAction* action = found->second.data();
    if (!action->isEnabled()) {
        ADD_FAILURE() << step.Describe() << ": the item is disabled";
        return;
    }
    if (toolButton) {
        // An action can be attached to several objects, such as a menu and a toolbar. Those that
        // are not toolbars are skipped, and the first toolbar with a button for the action gets
        // the click.
        for (QObject* widget : action->associatedObjects()) {
            if (auto* bar = qobject_cast<QToolBar*>(widget)) {
                if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action))) {
                    button->click();
                    return;
                }
            }
        }
        ADD_FAILURE() << step.Describe() << ": the item has no button";
        return;
    }
    action->trigger();
}

// Acts on the first visible popup only: if that menu lacks the item, the step fails without
// looking at further popups. The menu is hidden on each of these paths, so it does not stay open
// for the next step.
void ChoosePopupItemStep(Gui& gui, const Step& step)
{
    for (auto& [number, popup] : gui.popups) {
        if (!popup.menu || !popup.menu->isVisible())
            continue;
        const auto found = popup.actions.find(step.control);
        if (found == popup.actions.end() || found->second.isNull()) {
            ADD_FAILURE() << step.Describe() << ": popup menu " << number << " has no such item";
            popup.menu->hide();
            return;
        }
        QAction* action = found->second.data();
        // The menu closes before the action is triggered, so whatever the action starts, such as a
        // dialog, does not run under an open popup that holds the input.
        popup.menu->hide();
        if (!action->isEnabled()) {
            ADD_FAILURE() << step.Describe() << ": the item is disabled";
            return;
        }
        action->trigger();
        return;
    }
    ADD_FAILURE() << step.Describe() << ": no popup menu is shown";
}

void TypeTextStep(Gui& gui, const Step& step)
{
    ControlRecord* record = Usable(gui, step, {ControlKind::TextField});
    if (record == nullptr)
        return;
    auto* field = static_cast<QLineEdit*>(record->widget.data());
    // A person cannot type into such a field, so the step fails here instead of writing to it
    // through insert.
    if (field->isReadOnly()) {
        ADD_FAILURE() << step.Describe() << ": the field is read-only";
        return;
    }
    field->setFocus(Qt::OtherFocusReason);
    // insert replaces the selection, so the step's text becomes the whole content: "ab" in the
    // field and "xyz" in the step give "xyz". Without the selection the text would be added at the
    // cursor. An empty text clears the field.
    field->selectAll();
    field->insert(ToQString(step.text));
}

void ChooseEntryStep(Gui& gui, const Step& step)
{
    ControlRecord* record = Usable(gui, step, {ControlKind::ComboBox, ControlKind::ListBox});
    if (record == nullptr)
        return;
    // The limits come from the recorded entries, so the index is known to be good before it is
    // used on the list box or the drop-down below.
    if (step.index < 0 || step.index >= static_cast<int>(record->entries.size())) {
        ADD_FAILURE() << step.Describe() << ": no such entry";
        return;
    }
    if (record->kind == ControlKind::ListBox) {
        auto* box = static_cast<QListWidget*>(record->widget.data());
        QListWidgetItem* item = box->item(step.index);
        // visualItemRect is in viewport coordinates, so the item is scrolled into view first and
        // the click goes to the viewport, not to the box itself.
        box->scrollToItem(item);
        Click(*box->viewport(), box->visualItemRect(item).center(), Qt::LeftButton);
        return;
    }
    // Open the list, move to the entry and press Enter, as with the keyboard.
    auto* box = static_cast<QComboBox*>(record->widget.data());
    box->showPopup();
    QAbstractItemView* list = box->view();
    // This moves only the highlight in the open list; the box keeps its old entry until Return
    // commits the new one.
    list->setCurrentIndex(box->model()->index(step.index, box->modelColumn()));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
    // The key may have been ignored, so the result is read back. Choosing the entry that was
    // already current passes as well.
    if (box->currentIndex() != step.index)
        ADD_FAILURE() << step.Describe() << ": the drop-down did not take the entry";
}

void SetCheckStep(Gui& gui, const Step& step)
{
    ControlRecord* record = Usable(gui, step, {ControlKind::CheckBox});
    if (record == nullptr)
        return;
    auto* box = static_cast<QCheckBox*>(record->widget.data());
    // The step names the wanted state, so a box already in that state is left alone and sends the
    // program no click.
    if (box->isChecked() != step.checked)
        box->click();
}

// Both halves are needed: a text field inserts `text` on the press, while a button acts on Space
// at the release.
void SendKey(QWidget& target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &release);
}

// Gives the Qt code of a named key. Characters stands for typed text and has no single code;
// PressKeyStep handles it separately, so the 0 is not sent.
int QtKey(Step::Key key)
{
    switch (key) {
    case Step::Key::Tab:
        return Qt::Key_Tab;
    case Step::Key::BackTab:
        return Qt::Key_Backtab;
    case Step::Key::Space:
        return Qt::Key_Space;
    case Step::Key::Up:
        return Qt::Key_Up;
    case Step::Key::Down:
        return Qt::Key_Down;
    case Step::Key::Return:
        return Qt::Key_Return;
    case Step::Key::Escape:
        return Qt::Key_Escape;
    case Step::Key::Characters:
        break;
    }
    return 0;
}

// The window's focus widget, as the window system would deliver a key to it; an open
// drop-down's list holds the keyboard while it is open.
void PressKeyStep(Gui& gui, const Step& step)
{
    WindowRecord* window = FindWindow(gui, step.window);
    if (window == nullptr) {
        ADD_FAILURE() << step.Describe() << ": no such window";
        return;
    }
    // focusWidget gives the child that holds the focus within this window even when the window is
    // not the active one.
    QWidget* target = window->widget->focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
        target = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    if (target == nullptr) {
        ADD_FAILURE() << step.Describe() << ": nothing in the window has the keyboard focus";
        return;
    }
    if (step.key != Step::Key::Characters) {
        // Space carries its character so that a text field receives a blank; the other named keys
        // go without text.
        SendKey(*target, QtKey(step.key), step.key == Step::Key::Space ? QStringLiteral(" ") : QString());
        return;
    }
    // Qt's letter key codes equal the upper-case character, so 'a' is sent as code 0x41
    // (Qt::Key_A) with the text "a". The target was chosen before the loop, so all characters go
    // to the same widget even if one of them moves the focus.
    for (const QChar character : ToQString(step.text))
        SendKey(*target, character.toUpper().unicode(), QString(character));
}

void PressShortcutStep(Gui& gui, const Step& step)
{
    WindowRecord* window = FindWindow(gui, step.window);
    // PortableText reads names like "Ctrl+S" the same way under any language setting.
    const QKeySequence sequence = QKeySequence::fromString(ToQString(step.text), QKeySequence::PortableText);
    if (window == nullptr || sequence.isEmpty()) {
        ADD_FAILURE() << step.Describe() << ": no such window or key";
        return;
    }
    // Qt matches window shortcuts against the active window, so the step's window has to be made
    // active before the key is sent.
    QApplication::setActiveWindow(window->widget.get());
    QWidget* target = window->widget->focusWidget();
    if (target == nullptr)
        target = window->widget.get();
    // Only the first key combination of the sequence is played.
    const QKeyCombination key = sequence[0];
    // Unlike SendKey, QTest::keyClick offers the key to Qt's shortcut handling before the widget
    // sees it, and that is what fires the shortcut.
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

void DragScrollBarStep(Gui& gui, const Step& step)
{
    ControlRecord* record = Usable(gui, step, {ControlKind::ScrollBar});
    if (record == nullptr)
        return;
    auto* bar = static_cast<QScrollBar*>(record->widget.data());
    // setSliderPosition would quietly clamp a position outside the range, so such a step is
    // reported instead.
    if (step.index < bar->minimum() || step.index > bar->maximum()) {
        ADD_FAILURE() << step.Describe() << ": the bar reaches " << bar->minimum() << " to "
                      << bar->maximum();
        return;
    }
    // The slider must be down while it moves, because sliderMoved is emitted only then. Letting go
    // also applies the position on a bar that does not track.
    bar->setSliderDown(true);
    bar->setSliderPosition(step.index);
    bar->setSliderDown(false);
}

// Selecting, double-clicking and right-clicking share the search for the point and differ only in
// the mouse call at the end.
void ListClickStep(Gui& gui, const Step& step)
{
    ControlRecord* record = Usable(gui, step, {ControlKind::ListView});
    if (record == nullptr)
        return;
    auto* view = static_cast<QTableView*>(record->widget.data());
    QWidget* viewport = view == nullptr ? nullptr : view->viewport();
    if (viewport == nullptr)
        return;
    // A negative index means the empty area for a right click only; for the other kinds it goes to
    // RowPoint, which reports it.
    const bool emptyArea = step.kind == Step::Kind::RightClickList && step.index < 0;
    const std::optional<QPoint> point = emptyArea ? EmptyAreaPoint(step, *record) : RowPoint(step, *record);
    if (!point)
        return;
    // There is no QWindow until the native window has been created, and the clicks below are
    // addressed to it.
    QWindow* window = viewport->window()->windowHandle();
    if (window == nullptr) {
        ADD_FAILURE() << step.Describe() << ": the list's window is not shown";
        return;
    }
    // The click is given in window coordinates: with the viewport at (10, 40) in its window, the
    // point (5, 5) becomes (15, 45).
    const QPoint at = viewport->mapTo(viewport->window(), *point);
    Qt::KeyboardModifiers held;
    // The names are searched for as parts of the text, so "Ctrl+Shift" holds both keys. They take
    // effect for SelectRow only; the other kinds click with no modifier.
    if (step.text.find("Ctrl") != std::string::npos)
        held |= Qt::ControlModifier;
    if (step.text.find("Shift") != std::string::npos)
        held |= Qt::ShiftModifier;
    if (step.kind == Step::Kind::SelectRow && held != Qt::NoModifier)
        QTest::mouseClick(window, Qt::LeftButton, held, at);
    else if (step.kind == Step::Kind::DoubleClickRow)
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(window, step.kind == Step::Kind::RightClickList ? Qt::RightButton : Qt::LeftButton,
                          Qt::NoModifier, at);
}

// A drag over the list's viewport and its drop at `point`, through the window system's
// delivery as a drag from anywhere arrives. False when the list refused the drag.
bool DragOverList(QAbstractItemView& view, const QMimeData& data, QPoint point, Qt::DropActions actions)
{
    // Drag events go to the viewport, from which a scroll area passes them to its view.
    QWidget* port = view.viewport();
    QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &enter);
    if (!enter.isAccepted())
        return false;
    // A list may accept the drag on entry and still refuse this position, so the move is asked
    // separately, and the drop is sent only after both were accepted.
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &drop);
    return drop.isAccepted();
}

// The step's text is already a finished URI list and is handed over byte for byte. The drop lands
// in the middle of the viewport with copy, move and link all offered, leaving the choice to the
// list.
void DropFilesStep(Gui& gui, const Step& step)
{
    ControlRecord* record = Usable(gui, step, {ControlKind::ListView});
    if (record == nullptr)
        return;
    auto* view = static_cast<QTableView*>(record->widget.data());
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(step.text));
    if (!DragOverList(*view, data, view->viewport()->rect().center(),
                      Qt::CopyAction | Qt::MoveAction | Qt::LinkAction))
        ADD_FAILURE() << step.Describe() << ": the list did not take the drop";
}

// Drags the selected rows to a place between rows and compares the outcome with step.checked, so a
// script can also expect a refusal. The index counts places: with 4 rows, 0 is before the first
// and 4 is after the last.
void DragRowsStep(Gui& gui, const Step& step)
{
    ControlRecord* record = Usable(gui, step, {ControlKind::ListView});
    if (record == nullptr)
        return;
    auto* view = static_cast<QTableView*>(record->widget.data());
    const ListViewModel* model = record->model.data();
    const int rows = model == nullptr ? 0 : model->RowCount();
    const std::vector<int> selected = SelectedListRows(gui, step.window, step.control);
    // A selected row implies the list has one, so rows - 1 below is not negative. The index may
    // equal the row count, unlike in RowPoint.
    if (model == nullptr || selected.empty() || step.index < 0 || step.index > rows) {
        ADD_FAILURE() << step.Describe() << ": no rows selected, or no such place";
        return;
    }
    // The upper edge of the row it goes before, or the lower edge of the last row.
    const int row = std::min(step.index, rows - 1);
    view->scrollTo(model->index(row, 0), QAbstractItemView::EnsureVisible);
    const QRect rect = view->visualRect(model->index(row, 0));
    // One pixel inside the row keeps the point clear of its neighbour. With unscrolled rows of 20
    // pixels, place 2 gives y = 41, just under the top of row 2, and place 4 of 4 gives y = 78,
    // just above the bottom of row 3.
    const QPoint point(rect.center().x(), step.index < rows ? rect.top() + 1 : rect.bottom() - 1);
    // A person cannot start a drag where the list allows none.
    const bool taken = view->dragEnabled() && [&] {
        // The unique_ptr frees the drag data after the drop has been delivered. When dragging is
        // disabled the && stops earlier, and no data is built.
        const std::unique_ptr<QMimeData> data(RowDragData(*view, selected));
        return DragOverList(*view, *data, point, Qt::MoveAction);
    }();
    // Either mismatch is a failure: a drag taken that should be refused, or refused that should be
    // taken.
    if (taken != step.checked)
        ADD_FAILURE() << step.Describe()
                      << (taken ? ": the list took the drag" : ": the list refused the drag");
}

void OpenSubmenuStep(Gui& gui, const Step& step)
{
    const WindowRecord* window = FindWindow(gui, step.window);
    QAction* action = nullptr;
    if (window != nullptr) {
        if (const auto found = window->menuActions.find(step.control); found != window->menuActions.end())
            action = found->second.data();
    }
    if (action == nullptr || action->menu() == nullptr) {
        ADD_FAILURE() << step.Describe() << ": no such submenu";
        return;
    }
    if (!action->isEnabled()) {
        ADD_FAILURE() << step.Describe() << ": the submenu is disabled";
        return;
    }
    // popup() returns at once, whereas exec() would block here, so the menu stays open while the
    // script goes on.
    action->menu()->popup(window->widget->mapToGlobal(QPoint(0, 0)));
}

} // namespace

// Step kinds without a case, such as AnswerMessage or WaitUntil, end in the default branch as
// failures, so a caller must not pass them here.
void PlayStep(Gui& gui, const Step& step)
{
    switch (step.kind) {
    case Step::Kind::ClickButton:
        ClickButtonStep(gui, step);
        return;
    case Step::Kind::ChooseMenuItem:
    case Step::Kind::ClickToolButton: {
        const WindowRecord* window = FindWindow(gui, step.window);
        if (window == nullptr) {
            ADD_FAILURE() << step.Describe() << ": no such window";
            return;
        }
        const bool toolButton = step.kind == Step::Kind::ClickToolButton;
        // Menu items and tool buttons are looked up in separate maps, so the same number can name
        // one of each.
        TriggerAction(step, toolButton ? window->toolActions : window->menuActions, toolButton);
        return;
    }
    case Step::Kind::OpenSubmenu:
        OpenSubmenuStep(gui, step);
        return;
    case Step::Kind::SelectRow:
    case Step::Kind::DoubleClickRow:
    case Step::Kind::RightClickList:
        ListClickStep(gui, step);
        return;
    case Step::Kind::ChoosePopupItem:
        ChoosePopupItemStep(gui, step);
        return;
    case Step::Kind::TypeText:
        TypeTextStep(gui, step);
        return;
    case Step::Kind::ChooseEntry:
        ChooseEntryStep(gui, step);
        return;
    case Step::Kind::SetCheck:
        SetCheckStep(gui, step);
        return;
    case Step::Kind::PressCloseBox:
        if (WindowRecord* window = FindWindow(gui, step.window))
            window->widget->close();
        else
            ADD_FAILURE() << step.Describe() << ": no such window";
        return;
    case Step::Kind::ResizeWindow:
        if (IsWindowOpen(gui, step.window))
            SetInnerSize(gui, step.window, step.size);
        else
            ADD_FAILURE() << step.Describe() << ": no such window";
        return;
    case Step::Kind::PressKey:
        PressKeyStep(gui, step);
        return;
    case Step::Kind::DragScrollBar:
        DragScrollBarStep(gui, step);
        return;
    case Step::Kind::PressShortcut:
        PressShortcutStep(gui, step);
        return;
    case Step::Kind::DropFiles:
        DropFilesStep(gui, step);
        return;
    case Step::Kind::DragRows:
        DragRowsStep(gui, step);
        return;
    case Step::Kind::Check:
        // Calling an empty std::function throws, so a Check without a body does nothing.
        if (step.body)
            step.body();
        return;
    default:
        ADD_FAILURE() << step.Describe() << " cannot be played as an action";
        return;
    }
}

void DismissPopups(Gui&)
{
    // Popups and the menu bar's menus alike.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Menus are top-level widgets while shown, so a search over the whole application finds
        // them and no record in Gui is needed.
        if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            menu->hide();
    }
}

void RequestCloseOfAWindow(Gui& gui, int attempt)
{
    if (gui.windows.empty())
        return;
    const int count = static_cast<int>(gui.windows.size());
    auto window = gui.windows.rbegin();
    // With windows 1, 2 and 5 open, attempts 0, 1, 2 and 3 pick 5, 2, 1 and 5 again. The attempt
    // must not be negative, or the iterator would move before its start.
    std::advance(window, attempt % count);
    // The request is queued as an event rather than closing the widget, so the program answers it
    // in its own loop.
    PushEvent(gui, Event{window->first, EventKind::CloseRequest, 0, 0});
}

} // namespace ruru::platform::testing
