// Drag and drop on the task list: files from the file manager become tasks by Import Folder's
// rule, a folder opens Import Folder on it, and rows dragged within the list move their tasks.
#pragma once

#include "platform/gui.h"
#include "view/context.h"

namespace ruru {

// The dropped files become tasks with the file attached, in the category shown ("/" under
// "All", as Import Folder gives a folder's own files by default), as one Undo step. One folder
// dropped alone opens Import Folder with it chosen; folders dropped with other paths are named
// in a message and not imported. Names no file can have, names of nothing and files of another
// machine are left out and counted in Import Folder's message.
void AddDroppedFiles(AppContext& ctx, const platform::Event& event);

// Moves the tasks of the dragged rows to where they were dropped, as one Undo step; they stay
// selected, the current one current.
void MoveDraggedTasks(AppContext& ctx, const platform::Event& event);

} // namespace ruru
