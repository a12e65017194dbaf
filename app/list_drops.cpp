// A drop adds at most one step to the history. A drag moves the rows as it moved their tasks,
// without packing a row's texts again.
#include "app/list_drops.h"

#include "dialogs/import_folder.h"
#include "model/document_edits.h"
#include "storage/folder_import.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ruru {

namespace {

std::string FoldersLeftText(std::size_t folders)
{
    return std::to_string(folders) + (folders == 1 ? " folder was" : " folders were") +
           " not imported:\n\rdrop a folder on its own to import it with Import Folder.";
}

// The files' import, and what was left out of it.
FolderImportReport ImportDroppedFiles(AppContext& ctx, const std::vector<std::string>& files)
{
    auto& gui = ctx.gui;
    const bool all = ctx.doc.filterText == kAllCategories;
    // Under "All" the files get what Import Folder gives a folder's own files by default, so
    // dropping a folder's files and importing the folder make the same tasks.
    const FolderImportChoices choices{
        .includeSubfolders = all,
        .markCompleted = false,
        .category = all ? std::string() : ctx.doc.filterText,
        .priority = "1",
    };
    std::vector<std::string> categories;
    FolderImportHooks hooks;
    hooks.categoryAdded = [&categories](const std::string& name) { categories.push_back(name); };
    FolderImportReport report;
    {
        const platform::WaitCursorScope busy(gui);
        report = ImportFiles(ctx.doc, files, choices, hooks);
    }
    platform::AddEntries(gui, kMainWindow, kCategoryBox, std::move(categories));
    if (report.tasksAdded > 0)
        RefreshTaskList(ctx, Refresh::AllRows);
    return report;
}

} // namespace

void AddDroppedFiles(AppContext& ctx, const platform::Event& event)
{
    FileUriList dropped = platform::DroppedFiles(ctx.gui, event);
    const DroppedNames names = SortDroppedNames(std::move(dropped.paths));
    FolderImportReport report;
    if (!names.files.empty())
        report = ImportDroppedFiles(ctx, names.files);
    report.refused.missing = names.missing;
    report.refused.otherMachine = dropped.otherHosts;
    if (const std::string text = UnimportedFilesText(report.walk, report.refused); !text.empty())
        ctx.requesters.MessageBox("Import Folder", text, platform::MessageButtons::Ok);
    if (names.files.empty() && names.folders.size() == 1)
        ShowImportFolderDialogOn(ctx, names.folders.front());
    else if (!names.folders.empty())
        ctx.requesters.MessageBox("Drop Files", FoldersLeftText(names.folders.size()),
                                  platform::MessageButtons::Ok);
}

void MoveDraggedTasks(AppContext& ctx, const platform::Event& event)
{
    auto& gui = ctx.gui;
    platform::ListRowMove move = platform::MovedListRows(gui, event);
    std::sort(move.rows.begin(), move.rows.end());
    move.rows.erase(std::unique(move.rows.begin(), move.rows.end()), move.rows.end());
    const auto count = static_cast<int>(ctx.doc.tasks.Count());
    // The drag was allowed for the rows as they were; the list may have changed since.
    if (move.rows.empty() || !RowsShowDocumentOrder(ctx) ||
        platform::ListRowCount(gui, kMainWindow, kTaskList) != count || move.rows.front() < 0 ||
        move.rows.back() >= count || move.before < 0 || move.before > count)
        return;
    const int current = platform::CurrentListRow(gui, kMainWindow, kTaskList);
    const std::vector<std::size_t> positions(move.rows.begin(), move.rows.end());
    const auto before = static_cast<std::size_t>(move.before);
    const std::optional<std::size_t> landed = MoveTasks(ctx.doc, positions, before);
    if (!landed)
        return;
    MoveTaskRows(ctx, std::vector<std::uint32_t>(move.rows.begin(), move.rows.end()), before, false);
    const auto top = static_cast<int>(*landed);
    const auto dragged = std::find(move.rows.begin(), move.rows.end(), current);
    const int newCurrent =
        dragged == move.rows.end() ? top : top + static_cast<int>(dragged - move.rows.begin());
    platform::SelectListRowRange(gui, kMainWindow, kTaskList, top, static_cast<int>(move.rows.size()),
                                 newCurrent);
    platform::ScrollListRowIntoView(gui, kMainWindow, kTaskList, newCurrent);
}

} // namespace ruru
