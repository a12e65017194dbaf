// Both commands act only when the row's task was found: after a failed look-up the cursor is
// on another task, so going on would delete or change the wrong one.
#include "app/task_commands.h"

#include "model/document_edits.h"
#include "storage/attached_file.h"
#include "view/task_list_view.h"

#include <cstddef>
#include <string>

namespace ruru {

void DeleteSelectedTask(AppContext& ctx)
{
    if (ctx.doc.tasks.Empty() || !FindSelectedTask(ctx))
        return;
    const Task& task = *ctx.doc.tasks.Current();
    if (ctx.requesters.MessageBox("Delete Task", "Delete " + task.text + "?",
                                  platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    if (!task.externalFile.empty() &&
        ctx.requesters.MessageBox("Delete External File",
                                  "Also delete the external file\n\r" + task.externalFile,
                                  platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes)
        RemoveAttachedFile(ctx.programFolder, task.externalFile);
    DeleteTasks(ctx.doc, {static_cast<std::size_t>(ctx.doc.tasks.Cursor())});
    RefreshTaskList(ctx, Refresh::AllRows);
}

void ToggleSelectedTaskCompleted(AppContext& ctx)
{
    if (!FindSelectedTask(ctx))
        return;
    ToggleTaskCompleted(ctx.doc, static_cast<std::size_t>(ctx.doc.tasks.Cursor()));
    RefreshTaskList(ctx, Refresh::CurrentRow);
}

} // namespace ruru
