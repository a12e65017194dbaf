// The modal rule lives here once: the window is modal to the toolkit, so no other window of
// the program takes a click or a key while it is open, and its loop owns the one event queue
// and drops what still arrives for other windows (menu shortcuts, close requests).
#include "modal/dialog_window.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace ruru::dialogs {

namespace {

void CreateControl(platform::Gui& gui, int window, const ControlSpec& entry)
{
    using platform::TextAlign;
    switch (entry.type) {
    case ControlType::TextField:
    case ControlType::ReadOnlyField:
        platform::CreateTextField(gui, window, entry.number, entry.rect, entry.caption,
                                  entry.type == ControlType::ReadOnlyField);
        break;
    case ControlType::ComboBox:
        platform::CreateComboBox(gui, window, entry.number, entry.rect);
        break;
    case ControlType::ListBox:
        platform::CreateListBox(gui, window, entry.number, entry.rect);
        break;
    case ControlType::Button:
        platform::CreateButton(gui, window, entry.number, entry.rect, entry.caption);
        break;
    case ControlType::CheckBox:
        platform::CreateCheckBox(gui, window, entry.number, entry.rect, entry.caption);
        break;
    case ControlType::Label:
        platform::CreateLabel(gui, window, entry.number, entry.rect, entry.caption, TextAlign::Left);
        break;
    case ControlType::RightLabel:
        platform::CreateLabel(gui, window, entry.number, entry.rect, entry.caption, TextAlign::Right);
        break;
    case ControlType::CentreLabel:
        platform::CreateLabel(gui, window, entry.number, entry.rect, entry.caption, TextAlign::Centre);
        break;
    case ControlType::Hyperlink:
        platform::CreateHyperlink(gui, window, entry.number, entry.rect, entry.caption, entry.colour);
        break;
    case ControlType::SunkenPicture:
        platform::CreatePicture(gui, window, entry.number, entry.rect, true);
        break;
    case ControlType::TabPanel:
        platform::CreateTabPanel(gui, window, entry.number, entry.rect,
                                 std::vector<std::string>(entry.pages.begin(), entry.pages.end()));
        break;
    }
}

bool TakesFocus(ControlType type)
{
    switch (type) {
    case ControlType::TextField:
    case ControlType::ReadOnlyField:
    case ControlType::ComboBox:
    case ControlType::ListBox:
    case ControlType::Button:
    case ControlType::CheckBox:
    case ControlType::TabPanel:
        return true;
    default:
        return false;
    }
}

// Where a control is seen, for the Tab order: a control on a tab page right after its panel,
// by page, then by its place on the page.
std::array<int, 5> SeenAt(std::span<const ControlSpec> controls, const ControlSpec& entry)
{
    const auto panel = std::find_if(controls.begin(), controls.end(),
                                    [&entry](const ControlSpec& row) { return row.number == entry.panel; });
    if (entry.panel < 0 || panel == controls.end())
        return {entry.rect.y, entry.rect.x, 0, 0, 0};
    return {panel->rect.y, panel->rect.x, entry.page + 1, entry.rect.y, entry.rect.x};
}

void OrderTabAsSeen(platform::Gui& gui, int window, std::span<const ControlSpec> controls)
{
    std::vector<const ControlSpec*> stops;
    for (const ControlSpec& entry : controls) {
        if (TakesFocus(entry.type))
            stops.push_back(&entry);
    }
    std::stable_sort(stops.begin(), stops.end(), [controls](const ControlSpec* a, const ControlSpec* b) {
        return SeenAt(controls, *a) < SeenAt(controls, *b);
    });
    std::vector<int> order;
    for (const ControlSpec* entry : stops)
        order.push_back(entry->number);
    platform::SetTabOrder(gui, window, order);
}

} // namespace

bool OpenDialog(platform::Gui& gui, const DialogSpec& dialog, std::span<const ControlSpec> controls)
{
    const platform::WindowFrame frame{
        .closeBox = true, .sizable = false, .minimizeBox = false, .maximizeBox = false, .modal = true};
    if (!platform::OpenWindow(gui, dialog.window, dialog.title, dialog.inner, frame,
                              platform::Placement::CentreOverActive))
        return false;
    platform::SetTopmost(gui, dialog.window, true);
    for (const ControlSpec& entry : controls) {
        if (entry.panel >= 0)
            platform::OpenContainer(gui, dialog.window, entry.panel, entry.page);
        CreateControl(gui, dialog.window, entry);
        if (entry.panel >= 0)
            platform::CloseContainer(gui, dialog.window);
    }
    // Labels may come after the controls they name, so they are tied once all exist.
    for (const ControlSpec& entry : controls) {
        if (entry.labelFor >= 0)
            platform::SetLabelFor(gui, dialog.window, entry.number, entry.labelFor);
    }
    OrderTabAsSeen(gui, dialog.window, controls);
    platform::FitCaptions(gui, dialog.window);
    platform::SetDialogKeys(gui, dialog.window, {dialog.defaultButton, dialog.cancelButton});
    // Making it topmost re-shows the window, which can cost it the keyboard.
    platform::ActivateWindow(gui, dialog.window);
    return true;
}

platform::Event RunDialog(platform::Gui& gui, int window, const DialogHandlers& handlers)
{
    bool folderChanged = false;
    while (true) {
        const platform::Event event = platform::WaitEvent(gui);
        folderChanged = folderChanged || event.kind == platform::EventKind::FolderChanged;
        DialogStep step = DialogStep::Continue;
        if (event.window == window && event.kind == platform::EventKind::CloseRequest)
            step = DialogStep::End;
        else if (event.window == window && event.kind == platform::EventKind::Control)
            step = handlers.onControl(event.item);
        if (step == DialogStep::End) {
            if (folderChanged)
                platform::PostEvent(gui, platform::Event{-1, platform::EventKind::FolderChanged, 0, 0});
            return event;
        }
        if (handlers.afterEvent)
            handlers.afterEvent();
    }
}

} // namespace ruru::dialogs
