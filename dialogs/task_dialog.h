// The Add Task and Edit Task dialogs: one window, one layout, two modes.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 2: its number and the numbers of its controls, for the tests that drive it.
namespace task_dialog {
inline constexpr int kWindow = 2;
inline constexpr int kTextField = 11;
inline constexpr int kCategoryList = 12;
inline constexpr int kAddCategoryButton = 13;
inline constexpr int kPriorityList = 14;
inline constexpr int kNoteField = 15;
inline constexpr int kConfirmButton = 16; // "Add" or "Ok"
inline constexpr int kCloseButton = 17;   // "Close" or "Cancel"
inline constexpr int kCompletedBox = 18;
inline constexpr int kFileField = 19;
inline constexpr int kBrowseButton = 20;
inline constexpr int kRunButton = 21;
inline constexpr int kTextLabel = 22;
inline constexpr int kCategoryLabel = 23;
inline constexpr int kPriorityLabel = 24;
inline constexpr int kNoteLabel = 25;
inline constexpr int kFileLabel = 26;
} // namespace task_dialog

// Window 2 in Add mode: each "Add" inserts a numbered task after the task cursor and rebuilds
// the list; the dialog stays open until "Close" or the close box.
void ShowAddTaskDialog(AppContext& ctx);

// Window 2 in Edit mode on the task of the current row: "Ok" writes all six fields back. When
// the row's task cannot be found the dialog does not open, so no other task is touched.
void ShowEditTaskDialog(AppContext& ctx);

} // namespace ruru
