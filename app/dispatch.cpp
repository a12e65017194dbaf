// The dispatch table is data: one row per item number, the command and the refresh the loop
// runs after it. Commands of features not in this build have no function and do nothing.
#include "app/dispatch.h"

#include "app/file_commands.h"
#include "app/help_menu.h"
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
#include "view/main_window.h"
#include "view/task_list_view.h"
#include "viewers/external_file.h"
#include "viewers/image_viewer.h"
#include "viewers/video_player.h"
#include "viewers/viewer_frame.h"

#include <algorithm>
#include <array>

namespace ruru {

namespace {

void SetAllCompleted(AppContext& ctx, bool completed)
{
    MarkAllTasks(ctx.doc, completed);
    RefreshTaskList(ctx, kRefreshAllRows);
}

void MarkAllCompleted(AppContext& ctx)
{
    SetAllCompleted(ctx, true);
}

void MarkAllNotCompleted(AppContext& ctx)
{
    SetAllCompleted(ctx, false);
}

void SaveCommand(AppContext& ctx)
{
    SaveDocument(ctx);
}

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
    SortCategories(ctx.doc, direction);
    FillCategoryBox(ctx);
    SelectCategoryEntry(ctx, ctx.doc.filterText);
}

void SortCategoriesAscending(AppContext& ctx)
{
    SortCategoriesInView(ctx, SortDirection::Ascending);
}

void SortCategoriesDescending(AppContext& ctx)
{
    SortCategoriesInView(ctx, SortDirection::Descending);
}

void ShowProjectCompletion(AppContext& ctx)
{
    const CompletionReport report = CalculateProjectCompletion(ctx.doc);
    ctx.requesters.MessageBox(report.title, report.text, platform::MessageButtons::Ok);
}

constexpr int kNoRefresh = 0;

// Rows with a null command belong to features that other parts of the program supply.
constexpr std::array kMenuCommands{
    MenuCommand{item::New, &NewDocument, kNoRefresh},
    MenuCommand{item::Open, &OpenDocument, kRefreshAllRows},
    MenuCommand{item::Save, &SaveCommand, kNoRefresh},
    MenuCommand{item::SaveAs, &SaveDocumentAs, kNoRefresh},
    MenuCommand{item::Exit, &ExitProgram, kNoRefresh},
    MenuCommand{item::AddTask, &ShowAddTaskDialog, kNoRefresh},
    MenuCommand{item::EditTask, &ShowEditTaskDialog, kNoRefresh},
    MenuCommand{item::DeleteTask, &DeleteSelectedTask, kNoRefresh},
    MenuCommand{item::ToggleCompleted, &ToggleSelectedTaskCompleted, kNoRefresh},
    MenuCommand{item::MarkAllCompleted, &MarkAllCompleted, kNoRefresh},
    MenuCommand{item::MarkAllNotCompleted, &MarkAllNotCompleted, kNoRefresh},
    MenuCommand{item::ViewExternalFile, &ViewTaskExternalFile, kNoRefresh},
    MenuCommand{item::SortTasksAscending, &SortTasksAscending, kRefreshAllRows},
    MenuCommand{item::SortTasksDescending, &SortTasksDescending, kRefreshAllRows},
    MenuCommand{item::AddCategory, &AddCategory, kNoRefresh},
    MenuCommand{item::EditCategories, &ShowEditCategoriesDialog, kNoRefresh},
    MenuCommand{item::CategoryPriority, &ShowCategoryPriorityDialog, kNoRefresh},
    MenuCommand{item::SortCategoriesAscending, &SortCategoriesAscending, kNoRefresh},
    MenuCommand{item::SortCategoriesDescending, &SortCategoriesDescending, kNoRefresh},
    MenuCommand{item::ProjectOptions, &ShowProjectOptionsDialog, kNoRefresh},
    MenuCommand{item::ProjectCompletion, &ShowProjectCompletion, kNoRefresh},
    MenuCommand{item::ImportFolder, &ShowImportFolderDialog, kNoRefresh}, // rebuilds the rows as it closes
    MenuCommand{item::Options, &ShowOptionsDialog, kNoRefresh},
    MenuCommand{item::HelpTopics, &ShowHelpTopics, kNoRefresh},
    MenuCommand{item::About, &ShowAboutWindow, kNoRefresh},
    MenuCommand{item::PopupAddTask, &ShowAddTaskDialog, kNoRefresh},
    MenuCommand{item::PopupEditTask, &ShowEditTaskDialog, kNoRefresh},
    MenuCommand{item::PopupDeleteTask, &DeleteSelectedTask, kNoRefresh},
    MenuCommand{item::PopupAddCategory, &AddCategory, kNoRefresh},
    MenuCommand{item::PopupViewExternalFile, &ViewTaskExternalFile, kNoRefresh},
    MenuCommand{item::EmptyPopupAddTask, &ShowAddTaskDialog, kNoRefresh},
    MenuCommand{item::EmptyPopupAddCategory, &AddCategory, kNoRefresh},
};

void HandleTaskListEvent(AppContext& ctx, int type)
{
    const int row = platform::CurrentListRow(ctx.gui, kMainWindow, kTaskList);
    if (type == platform::kListDoubleClick) {
        if (row != -1)
            ShowEditTaskDialog(ctx);
    } else if (type == platform::kListRightClick) {
        const platform::Point mouse = platform::MousePosition(ctx.gui);
        platform::ShowPopupMenu(ctx.gui, row != -1 ? kTaskPopup : kEmptyPopup, kMainWindow,
                                {mouse.x - 1, mouse.y - 1});
    }
}

void HandleCategoryBoxEvent(AppContext& ctx)
{
    std::string text = platform::SelectedEntryText(ctx.gui, kMainWindow, kCategoryBox);
    if (text == ctx.doc.filterText)
        return;
    ctx.doc.filterText = std::move(text);
    RefreshTaskList(ctx, kRefreshAllRows);
}

void HandleMainWindowEvent(AppContext& ctx, const platform::Event& event)
{
    switch (event.kind) {
    case platform::EventKind::Control:
        if (event.item == kTaskList)
            HandleTaskListEvent(ctx, event.type);
        else if (event.item == kCategoryBox)
            HandleCategoryBoxEvent(ctx);
        break;
    case platform::EventKind::Menu:
        RunMenuCommand(ctx, event.item);
        break;
    case platform::EventKind::CloseRequest:
        ExitProgram(ctx);
        break;
    case platform::EventKind::Other:
        break;
    }
}

} // namespace

const MenuCommand* FindMenuCommand(int number)
{
    const auto found = std::find_if(kMenuCommands.begin(), kMenuCommands.end(),
                                    [number](const MenuCommand& command) { return command.item == number; });
    return found == kMenuCommands.end() ? nullptr : &*found;
}

void RunMenuCommand(AppContext& ctx, int number)
{
    const MenuCommand* command = FindMenuCommand(number);
    if (command == nullptr || command->run == nullptr)
        return;
    command->run(ctx);
    if (command->refreshAfter != kNoRefresh)
        RefreshTaskList(ctx, command->refreshAfter);
}

void DispatchEvent(AppContext& ctx, const platform::Event& event)
{
    ctx.lastEvent = event;
    if (event.window == kMainWindow)
        HandleMainWindowEvent(ctx, event);
    // The modeless viewers are served after the main window, for every event of theirs.
    if (event.window == kImageViewerWindow)
        HandleImageViewerEvent(ctx, event);
    else if (event.window == kVideoPlayerWindow)
        HandleVideoPlayerEvent(ctx, event);
}

} // namespace ruru
