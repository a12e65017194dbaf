// The task commands that need no window of their own: Delete Task and Toggle Task Completed.
#pragma once

#include "view/context.h"

namespace ruru {

// Asks before deleting the task of the current row, and a second time before deleting its
// attached file. With several rows selected, asks once for all their tasks ("Delete 3
// tasks?") and once for all their attached files. Rebuilds the list itself.
void DeleteSelectedTask(AppContext& ctx);

// Flips the completed flag of the current row's task and rewrites that row; with several rows
// selected, of each of their tasks.
void ToggleSelectedTaskCompleted(AppContext& ctx);

} // namespace ruru
