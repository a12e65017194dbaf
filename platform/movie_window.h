// The movie service addressed by window number, so the player window's code never sees a
// widget: the picture is drawn into the window's client area.
#pragma once

#include "platform/gui.h"
#include "platform/media/movie.h"

namespace ruru::platform {

// Plays from the first frame in `window`'s client area; false when there is no such window.
bool PlayMovieInWindow(Gui& gui, Movie& movie, int window);

} // namespace ruru::platform
