// The harness's inner state, shared by the script (gui_script.cpp) and the unit that plays
// steps on the widgets (step_player.cpp).
#pragma once

#include "platform/testing/gui_script.h"

#include <deque>

namespace ruru::platform::testing {

// Plays one GUI step on the real widgets; failures are reported with ADD_FAILURE.
void PlayStep(Gui& gui, const Step& step);
// Hides popup menus still shown: the person clicked elsewhere.
void DismissPopups(Gui& gui);
// Asks every open window of the program to close, highest number (the innermost dialog) first.
void RequestCloseOfFrontWindow(Gui& gui);

} // namespace ruru::platform::testing
