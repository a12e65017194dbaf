// The harness's inner state, shared by the script (gui_script.cpp) and the unit that plays
// steps on the widgets (step_player.cpp).
#pragma once

#include "tests/harness/gui_script.h"

#include <deque>

namespace ruru::platform::testing {

// Plays one GUI step on the real widgets; failures are reported with ADD_FAILURE.
void PlayStep(Gui& gui, const Step& step);
// Hides popup menus still shown: the person clicked elsewhere.
void DismissPopups(Gui& gui);
// Asks one open window to close: on attempt 0 the highest-numbered (the innermost dialog),
// then the next lower one on each further attempt, round and round, so a loop that drops
// other windows' events still gets its own close request.
void RequestCloseOfAWindow(Gui& gui, int attempt);

} // namespace ruru::platform::testing
