// The dialog only gathers choices and shows results; walking and importing belong to the
// storage layer, which `ruru import` shares. A long walk dispatches no events: it shows
// progress by repainting alone, so nothing the person clicks meanwhile runs behind the
// dialog's back, and what was clicked is dropped as the modal loop would have dropped it.
#include "dialogs/import_folder.h"

#include "dialogs/add_category.h"
#include "modal/dialog_window.h"
#include "model/text_rules.h"
#include "storage/file_names.h"
#include "storage/folder_import.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <array>
#include <utility>
#include <vector>

namespace ruru {

namespace {

using namespace import_folder;
using dialogs::ControlSpec;
using dialogs::ControlType;
using dialogs::DialogStep;

// Each entry spells out ControlSpec so that std::array can deduce both its element type and its
// size; a control can be added without changing a count.
constexpr std::array kControls{
    ControlSpec{kOk, ControlType::Button, {200, 330, 90, 20}, "Ok"},
    ControlSpec{kCancel, ControlType::Button, {300, 330, 90, 20}, "Cancel"},
    ControlSpec{kBrowse, ControlType::Button, {10, 10, 100, 20}, "Browse..."},
    ControlSpec{kFolderField, ControlType::ReadOnlyField, {10, 40, 380, 20}, ""},
    ControlSpec{kPreviewList, ControlType::ListBox, {10, 60, 380, 200}, ""},
    ControlSpec{kMarkCompleted, ControlType::CheckBox, {10, 260, 150, 20}, "Mark Entries Completed"},
    ControlSpec{kCategoryChoice, ControlType::ComboBox, {90, 280, 200, 100}, ""},
    ControlSpec{kAddCategoryButton, ControlType::Button, {300, 280, 90, 20}, "Add Category..."},
    ControlSpec{kCategoryLabel, ControlType::RightLabel, {0, 283, 80, 20}, "Category", kCategoryChoice},
    ControlSpec{kPriorityChoice, ControlType::ComboBox, {90, 300, 100, 100}, ""},
    ControlSpec{kPriorityLabel, ControlType::RightLabel, {0, 303, 80, 20}, "Priority", kPriorityChoice},
    ControlSpec{kIncludeSubfolders, ControlType::CheckBox, {200, 260, 150, 20}, "Include Subdirectories"},
};

constexpr dialogs::DialogSpec kDialog{kWindow, "Import Folder", {400, 360}, -1, kCancel};

// What the folder browser starts on: without the trailing '/', except for the root itself.
std::string BrowserStartFolder(std::string folder)
{
    // The argument is a copy, so the dialog's own folder keeps its trailing slash. "/home/a/"
    // becomes "/home/a", and the length test keeps "/" from becoming empty.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The last category whose name is the category of the row Edit Task or a look-up last saw.
int RowCategoryEntry(const RuruDocument& doc)
{
    // Stays -1 when no category matches, and FillChoices hands that to SelectEntry as it is.
    int found = -1;
    const auto& items = doc.categories.items;
    for (std::size_t position = 0; position < items.size(); ++position) {
        if (items[position].name == doc.rowCategory)
            found = static_cast<int>(position);
    }
    return found;
}

// Sets the starting state of a freshly opened dialog. Each box gets its entries before one of them
// is selected. Subfolders start out included, so the ApplyEnableRule call that follows turns the
// category controls off.
void FillChoices(AppContext& ctx, const std::string& folder)
{
    auto& gui = ctx.gui;
    platform::SetControlText(gui, kWindow, kFolderField, folder);
    platform::SetAccessibleName(gui, kWindow, kFolderField, "Folder");
    platform::SetAccessibleName(gui, kWindow, kPreviewList, "Files");
    AddCategoryEntries(ctx, kWindow, kCategoryChoice);
    platform::SelectEntry(gui, kWindow, kCategoryChoice, RowCategoryEntry(ctx.doc));
    platform::AddEntries(gui, kWindow, kPriorityChoice, {kPriorities.begin(), kPriorities.end()});
    platform::SelectEntry(gui, kWindow, kPriorityChoice, 0);
    platform::SetChecked(gui, kWindow, kIncludeSubfolders, true);
}

// The category choice is usable only while the folders do not name the categories.
void ApplyEnableRule(AppContext& ctx)
{
    auto& gui = ctx.gui;
    const bool ownCategory = !platform::IsChecked(gui, kWindow, kIncludeSubfolders);
    for (const int control : {kCategoryChoice, kAddCategoryButton, kCategoryLabel}) {
        // This runs after each event, so a control is touched only when its state really has to
        // change.
        if (platform::IsControlEnabled(gui, kWindow, control) != ownCategory)
            platform::SetControlEnabled(gui, kWindow, control, ownCategory);
    }
}

// Walks the folder with the subfolder setting as it stands now and lists bare file names, ignoring
// the folder each one came from. The names are collected first and handed to the list in a single
// call.
void ShowPreview(AppContext& ctx, const std::string& folder)
{
    auto& gui = ctx.gui;
    const platform::WaitCursorScope busy(gui);
    platform::ClearEntries(gui, kWindow, kPreviewList);
    std::vector<std::string> names;
    FolderWalkHandlers handlers;
    handlers.file = [&names](const std::string&, std::string_view name) { names.emplace_back(name); };
    WalkFolder(folder, platform::IsChecked(gui, kWindow, kIncludeSubfolders), handlers);
    platform::AddEntries(gui, kWindow, kPreviewList, std::move(names));
}

// Writes through to the folder variable held by RunImportFolderDialog, which is the one Import
// reads when Ok is pressed. The slash is added before the path is shown or walked.
void Choose(AppContext& ctx, std::string& folder, std::string answer)
{
    folder = WithTrailingSlash(std::move(answer));
    platform::SetControlText(ctx.gui, kWindow, kFolderField, folder);
    ShowPreview(ctx, folder);
}

void Browse(AppContext& ctx, std::string& folder)
{
    std::string answer = ctx.requesters.FolderRequester("Browse for folder", BrowserStartFolder(folder));
    // An empty answer means no folder was picked, so the earlier folder and its preview stay.
    if (!answer.empty())
        Choose(ctx, folder, std::move(answer));
}

void AddCategoryFromDialog(AppContext& ctx)
{
    // AskNewCategory has already put an accepted name into the document and the main window's box,
    // so only this dialog's own box is left to extend. With Never, adding the name does not set
    // the modified mark.
    if (const std::optional<std::string> name = AskNewCategory(ctx, CategoryAddMarks::Never))
        platform::AddEntry(ctx.gui, kWindow, kCategoryChoice, *name);
}

FolderImportReport Import(AppContext& ctx, const std::string& folder)
{
    auto& gui = ctx.gui;
    // The controls are read once, before the walk, so the whole import runs with one set of
    // choices.
    const FolderImportChoices choices{
        .includeSubfolders = platform::IsChecked(gui, kWindow, kIncludeSubfolders),
        .markCompleted = platform::IsChecked(gui, kWindow, kMarkCompleted),
        .category = platform::SelectedEntryText(gui, kWindow, kCategoryChoice),
        .priority = platform::SelectedEntryText(gui, kWindow, kPriorityChoice),
    };
    // New categories reach the main window's box in one go; nothing shows it before the walk ends.
    std::vector<std::string> categories;
    FolderImportHooks hooks;
    hooks.categoryAdded = [&categories](const std::string& name) { categories.push_back(name); };
    // Repaints the main window directly, because no events are dispatched during the walk and the
    // new status text would otherwise not appear until it ends.
    hooks.progress = [&gui](std::size_t files) {
        platform::SetStatusText(gui, kMainWindow, 0, "Importing: " + std::to_string(files) + " files");
        platform::RepaintWindowNow(gui, kMainWindow);
    };
    const platform::WaitCursorScope busy(gui);
    FolderImportReport report = ImportFolder(ctx.doc, folder, choices, hooks);
    platform::AddEntries(gui, kMainWindow, kCategoryBox, std::move(categories));
    // Ok ends the dialog after this, so clicks made during the walk would otherwise still be
    // queued once the dialog has closed.
    platform::DropPendingEvents(gui);
    return report;
}

// Runs the dialog from opening to the final message. With a null `chosen` it starts on a default
// folder and an empty preview; otherwise the given folder is taken as if it had been browsed to,
// preview included.
void RunImportFolderDialog(AppContext& ctx, const std::string* chosen)
{
    auto& gui = ctx.gui;
    // The document's folder comes first, and the program's folder stands in when the document has
    // none.
    std::string folder = WithTrailingSlash(ctx.doc.folder.empty() ? ctx.programFolder : ctx.doc.folder);
    if (!dialogs::OpenDialog(gui, kDialog, kControls))
        return;
    // FillChoices must come first: it sets the subfolder box, which the enable rule and the
    // preview of a given folder both read.
    FillChoices(ctx, folder);
    ApplyEnableRule(ctx);
    if (chosen != nullptr)
        Choose(ctx, folder, *chosen);

    // Declared outside the handler because it is needed after the loop has ended. Only Ok fills
    // it; after Cancel it is still in its initial state.
    FolderImportReport report;
    dialogs::DialogHandlers handlers;
    handlers.onControl = [&](int control) {
        switch (control) {
        case kBrowse:
            Browse(ctx, folder);
            break;
        case kAddCategoryButton:
            AddCategoryFromDialog(ctx);
            break;
        case kOk:
            report = Import(ctx, folder);
            return DialogStep::End;
        case kCancel:
            return DialogStep::End;
        default:
            break;
        }
        return DialogStep::Continue;
    };
    handlers.afterEvent = [&ctx] { ApplyEnableRule(ctx); };
    dialogs::RunDialog(gui, kWindow, handlers);

    platform::CloseWindow(gui, kWindow);
    // Also runs after Cancel. The dialog is closed and the list rebuilt before any message
    // appears, so the person reads about files left out with the result already in view.
    RefreshTaskList(ctx, Refresh::AllRows);
    if (const std::string text = UnimportedFilesText(report.walk, report.refused); !text.empty())
        ctx.requesters.MessageBox("Import Folder", text, platform::MessageButtons::Ok);
}

} // namespace

void ShowImportFolderDialog(AppContext& ctx)
{
    RunImportFolderDialog(ctx, nullptr);
}

void ShowImportFolderDialogOn(AppContext& ctx, const std::string& folder)
{
    // The pointer is used only during this call, so the caller's string need not live any longer.
    RunImportFolderDialog(ctx, &folder);
}

} // namespace ruru
