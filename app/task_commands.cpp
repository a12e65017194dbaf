// Both commands act only when the row's task was found: after a failed look-up the cursor is
// on another task, so going on would delete or change the wrong one.
#include "app/task_commands.h"

#include "storage/attached_file.h"
#include "view/task_list_view.h"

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
    ctx.doc.tasks.Delete();
    RefreshTaskList(ctx, Refresh::AllRows);
    ctx.doc.modified = 1;
}

void ToggleSelectedTaskCompleted(AppContext& ctx)
{
    if (!FindSelectedTask(ctx))
        return;
    ctx.doc.tasks.EditCurrent([](Task& task) { task.completed = task.completed == 1 ? 0 : 1; });
    ctx.doc.modified = 1;
    RefreshTaskList(ctx, Refresh::CurrentRow);
}

} // namespace ruru
