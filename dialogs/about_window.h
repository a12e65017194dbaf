// The About window: the program's picture, name and version, contact links and credits.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 1, modal: the picture data/about.bmp (an empty frame without it), name and version,
// contact links that open the mail program and the browser and leave the window open, credits.
void ShowAboutWindow(AppContext& ctx);

} // namespace ruru
