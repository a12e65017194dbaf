// The Add Task and Edit Task dialogs: one window, one layout, two modes.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 2 in Add mode: each "Add" inserts a numbered task after the task cursor and rebuilds
// the list; the dialog stays open until "Close" or the close box.
void ShowAddTaskDialog(AppContext& ctx);

// Window 2 in Edit mode on the task of the current row: "Ok" writes all six fields back. When
// the row's task cannot be found the dialog does not open, so no other task is touched.
void ShowEditTaskDialog(AppContext& ctx);

} // namespace ruru
