// The event dispatch of the main loop: which command runs for which window, event kind and
// item number. The menu commands are one table, so every number's command is in one place.
#pragma once

#include "view/context.h"

namespace ruru {

// What the loop does after a command has run.
enum class After { Nothing, RebuildRows };

struct MenuCommand {
    int item = -1;
    void (*run)(AppContext&) = nullptr;
    After after = After::Nothing;
};

// The command of an item number, or null for a number that does nothing.
const MenuCommand* FindMenuCommand(int item);

// Runs the command of a menu event of window 0 (menu bar, popups and toolbar alike).
void RunMenuCommand(AppContext& ctx, int item);

// Dispatches one event by window, kind and number. The caller refreshes the status line.
void DispatchEvent(AppContext& ctx, const platform::Event& event);

} // namespace ruru
