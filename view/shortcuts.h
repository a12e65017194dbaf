// The keys of the menu commands: one table, which the menus show and Help > Keyboard
// Shortcuts lists. Keys reach the main window only; the dialogs keep their own rules.
#pragma once

#include "platform/gui.h"

#include <span>
#include <string>

namespace ruru {

struct Shortcut {
    int item = -1;
    const char* keys = "";   // portable form, as Qt's QKeySequence reads it
    bool inTaskList = false; // only while the task list has the focus (a field needs the key)
};

std::span<const Shortcut> Shortcuts();

// Puts every key of the table on its menu item of window 0.
void ApplyShortcuts(platform::Gui& gui);

// One line per menu command in menu order: "File > Save As...: Ctrl+Shift+S".
std::string KeyboardShortcutsText();

} // namespace ruru
