// Both commands act only when the row's task was found: after a failed look-up the cursor is
// on another task, so going on would delete or change the wrong one.
#include "app/task_commands.h"

#include "desktop/trash.h"
#include "model/document_edits.h"
#include "storage/attached_file.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ruru {

namespace {

// Files named in the question about several attached files; the rest are counted.
constexpr std::size_t kFilesNamed = 10;

// The selected rows when there are several; none for one row or none selected, where the
// commands act on the current row as they always did.
std::vector<int> SeveralSelectedRows(AppContext& ctx)
{
    std::vector<int> rows = platform::SelectedListRows(ctx.gui, kMainWindow, kTaskList);
    if (rows.size() < 2)
        rows.clear();
    return rows;
}

// The files, one a line, the first few named and the rest counted.
std::string FileLines(const std::vector<std::string>& files)
{
    std::string lines;
    for (std::size_t at = 0; at < files.size() && at < kFilesNamed; ++at)
        lines += "\n\r" + files[at];
    if (files.size() > kFilesNamed)
        lines += "\n\r... and " + std::to_string(files.size() - kFilesNamed) + " more";
    return lines;
}

std::string FilesQuestion(const std::vector<std::string>& files)
{
    if (files.size() == 1)
        return "Also delete the external file" + FileLines(files);
    return "Also delete the external files of " + std::to_string(files.size()) + " tasks" + FileLines(files);
}

std::string PermanentQuestion(const std::vector<std::string>& files, const std::string& reason)
{
    if (files.size() == 1)
        return files.front() + " cannot be moved to the trash (" + reason + ").\n\rDelete it permanently?";
    return std::to_string(files.size()) + " files cannot be moved to the trash (" + reason +
           "):" + FileLines(files) + "\n\rDelete them permanently?";
}

// The files go to the desktop's trash, where the person can get them back. Those the trash
// cannot take are deleted for good only on a second Yes, asked once for all of them.
void DeleteAttachedFiles(AppContext& ctx, const std::vector<std::string>& files)
{
    if (files.empty() ||
        ctx.requesters.MessageBox("Delete External File", FilesQuestion(files),
                                  platform::MessageButtons::YesNoDefaultNo) != platform::MessageAnswer::Yes)
        return;
    std::vector<std::string> untrashed;
    std::string reason;
    for (const std::string& file : files) {
        const std::string path = RemovableAttachedFile(ctx.programFolder, file);
        if (path.empty())
            continue;
        TrashResult trashed = MoveToTrash(path, ctx.userFolders.dataHome);
        if (trashed.ok)
            continue;
        if (untrashed.empty())
            reason = std::move(trashed.message);
        untrashed.push_back(file);
    }
    if (untrashed.empty() ||
        ctx.requesters.MessageBox("Delete External File", PermanentQuestion(untrashed, reason),
                                  platform::MessageButtons::YesNoDefaultNo) != platform::MessageAnswer::Yes)
        return;
    for (const std::string& file : untrashed)
        RemoveAttachedFile(ctx.programFolder, file);
}

void DeleteSelectedTasks(AppContext& ctx, const std::vector<int>& rows)
{
    const std::vector<std::size_t> positions = FindSelectedTasks(ctx, rows);
    if (positions.empty())
        return;
    if (ctx.requesters.MessageBox("Delete Task", "Delete " + std::to_string(positions.size()) + " tasks?",
                                  platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    std::vector<std::string> files;
    for (const std::size_t position : positions) {
        if (!ctx.doc.tasks[position].externalFile.empty())
            files.push_back(ctx.doc.tasks[position].externalFile);
    }
    DeleteAttachedFiles(ctx, files);
    DeleteTasks(ctx.doc, positions);
    RefreshTaskList(ctx, Refresh::AllRows);
}

} // namespace

void DeleteSelectedTask(AppContext& ctx)
{
    if (ctx.doc.tasks.Empty())
        return;
    if (const std::vector<int> rows = SeveralSelectedRows(ctx); !rows.empty()) {
        DeleteSelectedTasks(ctx, rows);
        return;
    }
    if (!FindSelectedTask(ctx))
        return;
    const Task& task = *ctx.doc.tasks.Current();
    if (ctx.requesters.MessageBox("Delete Task", "Delete " + task.text + "?",
                                  platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    if (!task.externalFile.empty())
        DeleteAttachedFiles(ctx, {task.externalFile});
    DeleteTasks(ctx.doc, {static_cast<std::size_t>(ctx.doc.tasks.Cursor())});
    RefreshTaskList(ctx, Refresh::AllRows);
}

void ToggleSelectedTaskCompleted(AppContext& ctx)
{
    // Several rows are rewritten in place, so they stay selected for the next command.
    if (const std::vector<int> rows = SeveralSelectedRows(ctx); !rows.empty()) {
        const std::vector<std::size_t> positions = FindSelectedTasks(ctx, rows);
        if (positions.empty())
            return;
        ToggleTasksCompleted(ctx.doc, positions);
        RewriteRows(ctx, rows, positions);
        return;
    }
    if (!FindSelectedTask(ctx))
        return;
    ToggleTaskCompleted(ctx.doc, static_cast<std::size_t>(ctx.doc.tasks.Cursor()));
    RefreshTaskList(ctx, Refresh::CurrentRow);
}

} // namespace ruru
