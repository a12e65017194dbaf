// The Edit Categories dialog: add, rename, delete and sort the categories in one window.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 3 as Edit Categories: its number and the numbers of its controls, for the tests that drive it.
namespace edit_categories {
inline constexpr int kWindow = 3;
inline constexpr int kCategoryList = 11;
inline constexpr int kAddButton = 12;
inline constexpr int kDeleteButton = 13;
inline constexpr int kDoneButton = 14;
inline constexpr int kRenameButton = 15;
inline constexpr int kSortAscendingButton = 16;
inline constexpr int kSortDescendingButton = 17;
} // namespace edit_categories

// Window 3. Every change takes effect at once; on closing, the main window's category box is
// refilled with the position it had selected and the task list is rebuilt under it.
void ShowEditCategoriesDialog(AppContext& ctx);

} // namespace ruru
