// The Category Priority dialog: one priority for every task of a category.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 3 as Set Category Priority: its number and the numbers of its controls, for the tests that drive it.
namespace category_priority {
inline constexpr int kWindow = 3;
inline constexpr int kCategoryList = 100;
inline constexpr int kPriorityList = 101;
inline constexpr int kSetButton = 102;
inline constexpr int kDoneButton = 103;
inline constexpr int kPriorityLabel = 104;
} // namespace category_priority

// Window 3, titled "Set Category Priority". "Set" writes the chosen priority into every task of
// the chosen category and rebuilds the list; the dialog stays open until "Done".
void ShowCategoryPriorityDialog(AppContext& ctx);

} // namespace ruru
