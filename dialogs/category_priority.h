// The Category Priority dialog: one priority for every task of a category.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 3, titled "Set Category Priority". "Set" writes the chosen priority into every task of
// the chosen category and rebuilds the list; the dialog stays open until "Done".
void ShowCategoryPriorityDialog(AppContext& ctx);

} // namespace ruru
