// The modal rule lives here once: a dialog's loop owns the one event queue while it runs and
// drops what belongs to other windows, instead of disabling them as the toolkit's own modal
// windows would.
#include "dialogs/dialog_window.h"

namespace ruru::dialogs {

namespace {

void CreateControl(platform::Gui& gui, int window, const ControlSpec& spec)
{
    using platform::TextAlign;
    switch (spec.type) {
    case ControlType::TextField:
    case ControlType::ReadOnlyField:
        platform::CreateTextField(gui, window, spec.number, spec.rect, spec.caption,
                                  spec.type == ControlType::ReadOnlyField);
        break;
    case ControlType::ComboBox:
        platform::CreateComboBox(gui, window, spec.number, spec.rect);
        break;
    case ControlType::ListBox:
        platform::CreateListBox(gui, window, spec.number, spec.rect);
        break;
    case ControlType::Button:
        platform::CreateButton(gui, window, spec.number, spec.rect, spec.caption);
        break;
    case ControlType::CheckBox:
        platform::CreateCheckBox(gui, window, spec.number, spec.rect, spec.caption);
        break;
    case ControlType::Label:
        platform::CreateLabel(gui, window, spec.number, spec.rect, spec.caption, TextAlign::Left);
        break;
    case ControlType::RightLabel:
        platform::CreateLabel(gui, window, spec.number, spec.rect, spec.caption, TextAlign::Right);
        break;
    case ControlType::CentreLabel:
        platform::CreateLabel(gui, window, spec.number, spec.rect, spec.caption, TextAlign::Centre);
        break;
    }
}

} // namespace

bool OpenDialog(platform::Gui& gui, const DialogSpec& dialog, std::span<const ControlSpec> controls)
{
    const platform::WindowFrame frame{
        .closeBox = true, .sizable = false, .minimizeBox = false, .maximizeBox = false};
    if (!platform::OpenWindow(gui, dialog.window, dialog.title, dialog.inner, frame,
                              platform::Placement::CentreOverActive))
        return false;
    platform::SetTopmost(gui, dialog.window, true);
    for (const ControlSpec& spec : controls)
        CreateControl(gui, dialog.window, spec);
    // Labels may come after the controls they name, so they are tied once all exist.
    for (const ControlSpec& spec : controls) {
        if (spec.labelFor >= 0)
            platform::SetLabelFor(gui, dialog.window, spec.number, spec.labelFor);
    }
    // Making it topmost re-shows the window, which can cost it the keyboard.
    platform::ActivateWindow(gui, dialog.window);
    return true;
}

platform::Event RunDialog(platform::Gui& gui, int window, const DialogHandlers& handlers)
{
    while (true) {
        const platform::Event event = platform::WaitEvent(gui);
        const bool own = event.window == window;
        const DialogStep step = own ? handlers.onEvent(event) : DialogStep::Continue;
        if (step == DialogStep::End)
            return event;
        if (handlers.afterEvent)
            handlers.afterEvent();
    }
}

bool IsCloseRequest(const platform::Event& event, int window)
{
    return event.window == window && event.kind == platform::EventKind::CloseRequest;
}

} // namespace ruru::dialogs
