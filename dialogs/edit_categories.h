// The Edit Categories dialog: add, rename, delete and sort the categories in one window.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 3. Every change takes effect at once; on closing, the main window's category box is
// refilled with the position it had selected and the task list is rebuilt under it.
void ShowEditCategoriesDialog(AppContext& ctx);

} // namespace ruru
