// The dialog's list is refilled from the document after every change instead of being edited
// in place, so it can never show a list the document does not hold.
#include "dialogs/edit_categories.h"

#include "dialogs/add_category.h"
#include "modal/dialog_window.h"
#include "model/document_edits.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <array>
#include <string>

namespace ruru {

namespace {

using namespace edit_categories;
using dialogs::ControlSpec;
using dialogs::ControlType;
using dialogs::DialogStep;

constexpr std::array<ControlSpec, 7> kControls{{
    {kCategoryList, ControlType::ListBox, {10, 10, 400, 200}, {}},
    {kAddButton, ControlType::Button, {420, 10, 150, 20}, "Add Category..."},
    {kDeleteButton, ControlType::Button, {420, 70, 150, 20}, "Delete Category"},
    {kDoneButton, ControlType::Button, {470, 220, 100, 20}, "Done"},
    {kRenameButton, ControlType::Button, {420, 40, 150, 20}, "Rename Category..."},
    {kSortAscendingButton, ControlType::Button, {420, 100, 150, 20}, "Sort Ascending"},
    {kSortDescendingButton, ControlType::Button, {420, 130, 150, 20}, "Sort Descending"},
}};

void RefillList(AppContext& ctx)
{
    platform::ClearEntries(ctx.gui, kWindow, kCategoryList);
    AddCategoryEntries(ctx, kWindow, kCategoryList);
}

// Delete and rename identify a category by this text and not by its position in the list.
std::string SelectedName(const AppContext& ctx)
{
    return platform::SelectedEntryText(ctx.gui, kWindow, kCategoryList);
}

// An unchanged or empty answer (Esc, or an emptied field) is no rename.
void RenameSelected(AppContext& ctx)
{
    const std::string oldName = SelectedName(ctx);
    const std::string newName =
        ctx.requesters.TextRequester("Rename Category", "Enter a new name for the category", oldName);
    if (newName == oldName || newName.empty())
        return;
    // Changes the document, after which only the dialog's list is refilled; the main window's box
    // follows on closing or at the next sort.
    RenameCategory(ctx.doc, oldName, newName);
    RefillList(ctx);
}

// The document is sorted first, because the main window's category box and this list are both
// filled again from it.
void SortFromDialog(AppContext& ctx, SortDirection direction)
{
    SortCategories(ctx.doc, direction);
    FillCategoryBox(ctx);
    RefillList(ctx);
}

DialogStep HandleControl(AppContext& ctx, int control)
{
    switch (control) {
    case kAddButton:
        AskNewCategory(ctx, CategoryAddMarks::Always); // modified also after a cancelled or refused name
        RefillList(ctx);
        break;
    case kDeleteButton:
        DeleteCategory(ctx.doc, SelectedName(ctx));
        RefillList(ctx);
        break;
    case kRenameButton:
        RenameSelected(ctx);
        break;
    case kSortAscendingButton:
        SortFromDialog(ctx, SortDirection::Ascending);
        break;
    case kSortDescendingButton:
        SortFromDialog(ctx, SortDirection::Descending);
        break;
    case kDoneButton:
        return DialogStep::End;
    default:
        break;
    }
    return DialogStep::Continue;
}

// Called once at the start and then after each event, so the two buttons that act on a category
// follow the selection; -1 means none is selected. Adding, sorting and Done need no selection and
// are left alone.
void UpdateButtons(AppContext& ctx)
{
    const bool selected = platform::SelectedEntry(ctx.gui, kWindow, kCategoryList) != -1;
    for (const int button : {kDeleteButton, kRenameButton})
        platform::SetControlEnabled(ctx.gui, kWindow, button, selected);
}

} // namespace

void ShowEditCategoriesDialog(AppContext& ctx)
{
    auto& gui = ctx.gui;
    // Read before the dialog opens, because a sort refills the main window's box while the dialog
    // is still running.
    const int filterPosition = platform::SelectedEntry(gui, kMainWindow, kCategoryBox);
    if (!dialogs::OpenDialog(gui, {kWindow, "Edit Categories", {580, 250}, -1, kDoneButton}, kControls))
        return;
    platform::SetAccessibleName(gui, kWindow, kCategoryList, "Categories");
    RefillList(ctx);
    UpdateButtons(ctx);
    dialogs::RunDialog(
        gui, kWindow,
        {[&ctx](int control) { return HandleControl(ctx, control); }, [&ctx] { UpdateButtons(ctx); }});

    // The position is restored, not the name: a deleted filter gives way to its successor.
    FillCategoryBox(ctx);
    // Counted after the refill, so the old position is checked against the new list. With position
    // 4 and four entries left, the last valid position is 3, so entry 0 is selected instead; a
    // position of -1 also becomes 0.
    const int count = platform::EntryCount(gui, kMainWindow, kCategoryBox);
    SelectCategoryPosition(ctx, filterPosition >= 0 && filterPosition <= count - 1 ? filterPosition : 0);
    platform::CloseWindow(gui, kWindow);
    // Comes after the position is restored, because the rows are rebuilt under the category
    // selected by then.
    RefreshTaskList(ctx, Refresh::AllRows);
}

} // namespace ruru
