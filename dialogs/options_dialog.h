// The Options dialog (window 5): the program-wide options of Settings in check boxes on two
// tab pages, and the file-type registration on demand.
#pragma once

#include "view/context.h"

namespace ruru {

// Runs the dialog until "Ok", "Cancel" or its close box. Only "Ok" changes Settings and
// writes the settings file; "Assign Now" registers the file type at once.
void ShowOptionsDialog(AppContext& ctx);

} // namespace ruru
