// Return, Enter and Escape of a dialog are answered here once, for every window that asks for
// them, rather than by each dialog: the keys reach the window only when its focused control
// left them alone, which is how a drop-down keeps its own while its list is open.
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ruru::platform {

namespace {

// A click as the person's, so a disabled button stays unpressed.
void PressButton(WindowRecord& window, int control)
{
    const auto found = window.controls.find(control);
    if (found == window.controls.end() || found->second.kind != ControlKind::Button)
        return;
    if (auto* button = static_cast<QPushButton*>(found->second.widget.data()))
        button->click();
}

// The control of the window that `widget` is, when it is a button; -1 otherwise.
int ButtonNumber(const WindowRecord& window, const QWidget* widget)
{
    for (const auto& [number, control] : window.controls) {
        if (control.kind == ControlKind::Button && control.widget.data() == widget)
            return number;
    }
    return -1;
}

} // namespace

void SetDialogKeys(Gui& gui, int window, DialogKeys keys)
{
    if (WindowRecord* record = FindWindow(gui, window))
        record->dialogKeys = keys;
}

bool AnswerDialogKey(Gui& gui, int window, const QKeyEvent& event)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr || !record->dialogKeys || (event.modifiers() & ~Qt::KeypadModifier) != 0)
        return false;
    const DialogKeys keys = *record->dialogKeys;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int focused = ButtonNumber(*record, record->widget->focusWidget());
        PressButton(*record, focused >= 0 ? focused : keys.defaultButton);
        return true;
    }
    case Qt::Key_Escape:
        if (keys.cancelButton >= 0)
            PressButton(*record, keys.cancelButton);
        else
            PushEvent(gui, Event{window, EventKind::CloseRequest, 0, 0});
        return true;
    default:
        return false;
    }
}

} // namespace ruru::platform
