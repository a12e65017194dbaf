// The dispatch table is data: one row per item number, the command and the refresh the loop
// runs after it.
#include "app/dispatch.h"

#include "app/file_commands.h"
#include "app/follow_file.h"
#include "app/help_menu.h"
#include "app/list_drops.h"
#include "app/recent_lists.h"
#include "app/task_commands.h"
#include "dialogs/about_window.h"
#include "dialogs/add_category.h"
#include "dialogs/category_priority.h"
#include "dialogs/edit_categories.h"
#include "dialogs/import_folder.h"
#include "dialogs/options_dialog.h"
#include "dialogs/project_options.h"
#include "dialogs/task_dialog.h"
#include "model/completion.h"
#include "model/document_edits.h"
#include "model/undo_history.h"
#include "view/main_window.h"
#include "view/task_list_view.h"
#include "viewers/external_file.h"
#include "viewers/image_viewer.h"
#include "viewers/video_player.h"
#include "viewers/viewer_frame.h"

#include <algorithm>
#include <array>
#include <string>

namespace ruru {

namespace {

// Refreshes the rows itself, which is why both table entries that lead here carry After::Nothing.
// With After::RebuildRows the list would be refreshed twice for one command.
void SetAllCompleted(AppContext& ctx, bool completed)
{
    MarkAllTasks(ctx.doc, completed);
    RefreshTaskList(ctx, Refresh::AllRows);
}

void MarkAllCompleted(AppContext& ctx)
{
    SetAllCompleted(ctx, true);
}

void MarkAllNotCompleted(AppContext& ctx)
{
    SetAllCompleted(ctx, false);
}

// The table stores pointers to functions that return void, so this wrapper drops the bool of
// SaveDocument. Nothing is lost by that, as SaveDocument shows its own message when the write
// fails.
void SaveCommand(AppContext& ctx)
{
    SaveDocument(ctx);
}

// Changes only the document. The rows on screen follow because this command's table entry asks for
// After::RebuildRows, so calling it from anywhere else needs a refresh as well.
void SortTasksAscending(AppContext& ctx)
{
    SortTasks(ctx.doc, SortDirection::Ascending);
}

void SortTasksDescending(AppContext& ctx)
{
    SortTasks(ctx.doc, SortDirection::Descending);
}

// The box is refilled in the new order with the shown filter selected again, so box and rows
// keep agreeing without a rebuild.
void SortCategoriesInView(AppContext& ctx, SortDirection direction)
{
    // Must be a copy, not a reference, since the refill below overwrites filterText before the old
    // value is selected again.
    const std::string shown = ctx.doc.filterText; // the refill selects "All" and takes it
    SortCategories(ctx.doc, direction);
    FillCategoryBox(ctx);
    SelectCategoryEntry(ctx, shown);
}

void SortCategoriesAscending(AppContext& ctx)
{
    SortCategoriesInView(ctx, SortDirection::Ascending);
}

void SortCategoriesDescending(AppContext& ctx)
{
    SortCategoriesInView(ctx, SortDirection::Descending);
}

void UndoCommand(AppContext& ctx)
{
    const UndoOutcome outcome = UndoChange(ctx.doc);
    // When no step was taken back, the view is left untouched. Redo follows the same rule.
    if (outcome.done)
        ShowRestoredDocument(ctx, outcome);
}

void RedoCommand(AppContext& ctx)
{
    const UndoOutcome outcome = RedoChange(ctx.doc);
    if (outcome.done)
        ShowRestoredDocument(ctx, outcome);
}

void ShowProjectCompletion(AppContext& ctx)
{
    const CompletionReport report = CalculateProjectCompletion(ctx.doc);
    ctx.requesters.MessageBox(report.title, report.text, platform::MessageButtons::Ok);
}

void FocusFindField(AppContext& ctx)
{
    platform::FocusControl(ctx.gui, kMainWindow, kFindField);
}

// Popup numbers have entries of their own that share a command with the menu bar, so a changed
// command has to be changed in each of its entries. After::RebuildRows suits commands that leave
// the rows to the caller, such as the two task sorts. As run returns nothing, the refresh also
// follows an Open that the user cancelled. Recent-list numbers are not here, because
// RunMenuCommand handles them before it looks at the table.
constexpr std::array kMenuCommands{
    MenuCommand{item::New, &NewDocument, After::Nothing},
    MenuCommand{item::Open, &OpenDocument, After::RebuildRows},
    MenuCommand{item::Save, &SaveCommand, After::Nothing},
    MenuCommand{item::SaveAs, &SaveDocumentAs, After::Nothing},
    MenuCommand{item::Exit, &ExitProgram, After::Nothing},
    MenuCommand{item::AddTask, &ShowAddTaskDialog, After::Nothing},
    MenuCommand{item::EditTask, &ShowEditTaskDialog, After::Nothing},
    MenuCommand{item::DeleteTask, &DeleteSelectedTask, After::Nothing},
    MenuCommand{item::ToggleCompleted, &ToggleSelectedTaskCompleted, After::Nothing},
    MenuCommand{item::MarkAllCompleted, &MarkAllCompleted, After::Nothing},
    MenuCommand{item::MarkAllNotCompleted, &MarkAllNotCompleted, After::Nothing},
    MenuCommand{item::ViewExternalFile, &ViewTaskExternalFile, After::Nothing},
    MenuCommand{item::SortTasksAscending, &SortTasksAscending, After::RebuildRows},
    MenuCommand{item::SortTasksDescending, &SortTasksDescending, After::RebuildRows},
    MenuCommand{item::AddCategory, &AddCategory, After::Nothing},
    MenuCommand{item::EditCategories, &ShowEditCategoriesDialog, After::Nothing},
    MenuCommand{item::CategoryPriority, &ShowCategoryPriorityDialog, After::Nothing},
    MenuCommand{item::SortCategoriesAscending, &SortCategoriesAscending, After::Nothing},
    MenuCommand{item::SortCategoriesDescending, &SortCategoriesDescending, After::Nothing},
    MenuCommand{item::ProjectOptions, &ShowProjectOptionsDialog, After::Nothing},
    MenuCommand{item::ProjectCompletion, &ShowProjectCompletion, After::Nothing},
    MenuCommand{item::ImportFolder, &ShowImportFolderDialog,
                After::Nothing}, // rebuilds the rows as it closes
    MenuCommand{item::Options, &ShowOptionsDialog, After::Nothing},
    MenuCommand{item::HelpTopics, &ShowHelpTopics, After::Nothing},
    MenuCommand{item::About, &ShowAboutWindow, After::Nothing},
    MenuCommand{item::Undo, &UndoCommand, After::Nothing},
    MenuCommand{item::Redo, &RedoCommand, After::Nothing},
    MenuCommand{item::Find, &FocusFindField, After::Nothing},
    MenuCommand{item::KeyboardShortcuts, &ShowKeyboardShortcuts, After::Nothing},
    MenuCommand{item::PopupAddTask, &ShowAddTaskDialog, After::Nothing},
    MenuCommand{item::PopupEditTask, &ShowEditTaskDialog, After::Nothing},
    MenuCommand{item::PopupDeleteTask, &DeleteSelectedTask, After::Nothing},
    MenuCommand{item::PopupAddCategory, &AddCategory, After::Nothing},
    MenuCommand{item::PopupViewExternalFile, &ViewTaskExternalFile, After::Nothing},
    MenuCommand{item::EmptyPopupAddTask, &ShowAddTaskDialog, After::Nothing},
    MenuCommand{item::EmptyPopupAddCategory, &AddCategory, After::Nothing},
};

void HandleTaskListEvent(AppContext& ctx, int type)
{
    // A row of -1 means that no row is current. A double click then does nothing, while a right
    // click opens kEmptyPopup instead of kTaskPopup. Other event types are ignored.
    const int row = platform::CurrentListRow(ctx.gui, kMainWindow, kTaskList);
    if (type == platform::kListDoubleClick) {
        if (row != -1)
            ShowEditTaskDialog(ctx);
    } else if (type == platform::kListRightClick) {
        // The popup opens one pixel left of and above the pointer: with the mouse at 200, 150 it
        // is placed at 199, 149.
        const platform::Point mouse = platform::MousePosition(ctx.gui);
        platform::ShowPopupMenu(ctx.gui, row != -1 ? kTaskPopup : kEmptyPopup, kMainWindow,
                                {mouse.x - 1, mouse.y - 1});
    }
}

void HandleCategoryBoxEvent(AppContext& ctx)
{
    std::string text = platform::SelectedEntryText(ctx.gui, kMainWindow, kCategoryBox);
    // Choosing the entry that is already the filter ends here, which saves a refresh of all rows.
    if (text == ctx.doc.filterText)
        return;
    // The filter is stored before the refresh, so the rows are rebuilt for the new choice and the
    // next event is compared with it.
    ctx.doc.filterText = std::move(text);
    RefreshTaskList(ctx, Refresh::AllRows);
}

void HandleMainWindowEvent(AppContext& ctx, const platform::Event& event)
{
    switch (event.kind) {
    case platform::EventKind::Control:
        // The order of the two find field tests matters. A kFindReady event has to reach
        // TakeFoundRows; if the plain test came first, a finished search would start another one
        // and its rows would not be taken.
        if (event.item == kTaskList)
            HandleTaskListEvent(ctx, event.type);
        else if (event.item == kCategoryBox)
            HandleCategoryBoxEvent(ctx);
        else if (event.item == kFindField && event.type == kFindReady)
            TakeFoundRows(ctx);
        else if (event.item == kFindField)
            StartFind(ctx);
        break;
    case platform::EventKind::Menu:
        RunMenuCommand(ctx, event.item);
        break;
    case platform::EventKind::CloseRequest:
        ExitProgram(ctx);
        break;
    case platform::EventKind::FilesDropped:
        // Files dropped on another control of the window are ignored, and so are moved rows that
        // do not belong to the task list.
        if (event.item == kTaskList)
            AddDroppedFiles(ctx, event);
        break;
    case platform::EventKind::RowsMoved:
        if (event.item == kTaskList)
            MoveDraggedTasks(ctx, event);
        break;
    case platform::EventKind::SubmenuOpening:
        if (event.item == item::OpenRecent)
            CheckRecentLists(ctx);
        break;
    // Nothing is left to do for these kinds here: DispatchEvent has already followed a folder
    // change and reported failed launches, whichever window the event names.
    case platform::EventKind::Other:
    case platform::EventKind::FolderChanged:
    case platform::EventKind::LaunchFailed:
        break;
    }
}

// Typing into the find field goes on while a search runs; anything else a person does acts on
// the rows for the text typed, and may change the tasks the search reads.
bool LeavesSearchRunning(const platform::Event& event)
{
    // The find field's own kFindReady event counts as well, so a finished search is still there
    // for TakeFoundRows to collect. The window is compared too, since an item number alone does
    // not tell which window a control is in.
    return event.kind == platform::EventKind::Other ||
           (event.window == kMainWindow && event.kind == platform::EventKind::Control &&
            event.item == kFindField);
}

} // namespace

const MenuCommand* FindMenuCommand(int number)
{
    // A linear search that stops at the first match, so a second entry with the same number would
    // never run.
    const auto found = std::find_if(kMenuCommands.begin(), kMenuCommands.end(),
                                    [number](const MenuCommand& command) { return command.item == number; });
    // The pointer leads into the constant table, so it stays valid for the whole run and the
    // caller never frees it.
    return found == kMenuCommands.end() ? nullptr : &*found;
}

void RunMenuCommand(AppContext& ctx, int number)
{
    // Tested first because these numbers have no table entry; the lookup below would return null
    // and the click would do nothing.
    if (IsRecentListItem(number)) {
        OpenRecentList(ctx, number);
        RefreshTaskList(ctx, Refresh::AllRows); // as after Open
        return;
    }
    const MenuCommand* command = FindMenuCommand(number);
    // A number without a command is ignored silently.
    if (command == nullptr)
        return;
    command->run(ctx);
    if (command->after == After::RebuildRows)
        RefreshTaskList(ctx, Refresh::AllRows);
}

void DispatchEvent(AppContext& ctx, const platform::Event& event)
{
    // Has to come before everything else here. A folder change is not exempt, so the search is
    // settled before FollowFileChange may replace or merge the tasks it reads.
    if (!LeavesSearchRunning(event))
        SettleFind(ctx);
    // Runs before the window handlers, so a command in the same pass already works on the document
    // as it stands after the change.
    if (event.kind == platform::EventKind::FolderChanged)
        FollowFileChange(ctx);
    // Any event looks: a dialog's own loop drops the failure's event while it is open.
    ReportOpenFailures(ctx);
    if (event.window == kMainWindow)
        HandleMainWindowEvent(ctx, event);
    // The modeless viewers are served after the main window, for every event of theirs.
    if (event.window == kImageViewerWindow)
        HandleImageViewerEvent(ctx, event);
    else if (event.window == kVideoPlayerWindow)
        HandleVideoPlayerEvent(ctx, event);
}

} // namespace ruru
