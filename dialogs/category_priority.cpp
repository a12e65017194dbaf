// The chosen category is remembered from the list's own events, so "Set" acts on what the
// person picked even if the list's selection is later cleared.
#include "dialogs/category_priority.h"

#include "modal/dialog_window.h"
#include "model/document_edits.h"
#include "model/text_rules.h"
#include "view/task_list_view.h"

#include <array>
#include <string>

namespace ruru {

namespace {

using namespace category_priority;
using dialogs::ControlSpec;
using dialogs::ControlType;
using dialogs::DialogStep;

constexpr std::array<ControlSpec, 5> kControls{{
    {kCategoryList, ControlType::ListBox, {10, 10, 480, 200}, {}},
    {kPriorityList, ControlType::ComboBox, {100, 220, 50, 100}, {}},
    {kSetButton, ControlType::Button, {160, 220, 100, 20}, "Set"},
    {kDoneButton, ControlType::Button, {400, 240, 90, 20}, "Done"},
    {kPriorityLabel, ControlType::RightLabel, {10, 223, 85, 20}, "Priority", kPriorityList},
}};

// State for one run of the dialog. Handle records the list's choice and carries out the buttons,
// and UpdateButtons derives the enabled state of Set from that record.
struct PriorityDialog {
    AppContext& ctx;
    std::string chosen; // category name; empty until the list reports a choice

    void Set()
    {
        // The priority, unlike the category, is read from its box at the moment of the press.
        const std::string priority = platform::SelectedEntryText(ctx.gui, kWindow, kPriorityList);
        SetCategoryPriority(ctx.doc, chosen, priority);
        RefreshTaskList(ctx, Refresh::AllRows);
        // The dialog stays open after a change, so it is made the active window again once the
        // task list is rebuilt.
        platform::ActivateWindow(ctx.gui, kWindow);
    }

    DialogStep Handle(int control)
    {
        if (control == kCategoryList)
            chosen = platform::SelectedEntryText(ctx.gui, kWindow, kCategoryList);
        else if (control == kSetButton)
            Set();
        else if (control == kDoneButton)
            return DialogStep::End;
        return DialogStep::Continue;
    }

    // Tests the remembered name and not the list's selection, so Set stays enabled after a choice
    // and can be pressed again with another priority.
    void UpdateButtons() { platform::SetControlEnabled(ctx.gui, kWindow, kSetButton, !chosen.empty()); }
};

} // namespace

void ShowCategoryPriorityDialog(AppContext& ctx)
{
    auto& gui = ctx.gui;
    if (!dialogs::OpenDialog(gui, {kWindow, "Set Category Priority", {500, 270}, kSetButton, kDoneButton},
                             kControls))
        return;
    platform::SetAccessibleName(gui, kWindow, kCategoryList, "Categories");
    AddCategoryEntries(ctx, kWindow, kCategoryList);
    for (const std::string_view priority : kPriorities)
        platform::AddEntry(gui, kWindow, kPriorityList, priority);
    // Selected once the entries exist, so that Set has a priority to write even if the box is
    // never touched.
    platform::SelectEntry(gui, kWindow, kPriorityList, 0);

    PriorityDialog dialog{ctx, {}};
    // The hook passed below runs only after an event, so this first call is what disables Set
    // while nothing is chosen.
    dialog.UpdateButtons();
    dialogs::RunDialog(
        gui, kWindow,
        {[&dialog](int control) { return dialog.Handle(control); }, [&dialog] { dialog.UpdateButtons(); }});
    platform::CloseWindow(gui, kWindow);
}

} // namespace ruru
