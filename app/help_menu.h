// The Help menu's page: the help page in the desktop's browser (About is a dialog of its own).
#pragma once

#include "view/context.h"

namespace ruru {

// Opens help/index.htm of the program folder with the desktop's program for it; a missing
// page gives no message of the program's own.
void ShowHelpTopics(AppContext& ctx);

// Lists every menu command's key in a message.
void ShowKeyboardShortcuts(AppContext& ctx);

} // namespace ruru
