// The Help menu's two commands: the help page in the desktop's browser, and the About window.
#pragma once

#include "app/context.h"

namespace ruru {

// Opens help/index.htm of the program folder with the desktop's program for it; a missing
// page gives no message of the program's own.
void ShowHelpTopics(AppContext& ctx);

// Window 1, modal: the picture data/about.bmp (an empty frame without it), name and version,
// contact links that open the mail program and the browser and leave the window open, credits.
void ShowAboutWindow(AppContext& ctx);

} // namespace ruru
