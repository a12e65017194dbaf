// The Project Options dialog: the project's name.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 4. "Ok" takes the field's text as the project name, whatever it is, and marks the
// document modified; every way out sets the window title from the name.
void ShowProjectOptionsDialog(AppContext& ctx);

} // namespace ruru
