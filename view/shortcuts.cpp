// The desktop's standard keys where one exists (New, Open, Save, Save As, Quit, Find, Help,
// Delete); the rest follow GNOME and KDE habits: F2 edits the selected item, Ctrl+Shift+N
// makes a new folder-like group, Alt+Return shows the properties, Ctrl+, the preferences,
// Ctrl+? the keys themselves. Ctrl with the arrows, Home and End and Space stay the list's
// for choosing rows, so no command takes them.
#include "view/shortcuts.h"

#include "view/main_window.h"

#include <array>
#include <vector>

namespace ruru {

namespace {

constexpr std::array kShortcuts{
    Shortcut{item::New, "Ctrl+N"},
    Shortcut{item::Open, "Ctrl+O"},
    Shortcut{item::Save, "Ctrl+S"},
    Shortcut{item::SaveAs, "Ctrl+Shift+S"},
    Shortcut{item::Exit, "Ctrl+Q"},
    Shortcut{item::Undo, "Ctrl+Z"},
    Shortcut{item::Redo, "Ctrl+Shift+Z; Ctrl+Y"},
    Shortcut{item::Find, "Ctrl+F"},
    Shortcut{item::AddTask, "Ctrl+T"},
    Shortcut{item::EditTask, "F2"},
    Shortcut{item::DeleteTask, "Del", true},
    Shortcut{item::ToggleCompleted, "Space", true},
    Shortcut{item::ViewExternalFile, "Ctrl+Return"},
    Shortcut{item::SortTasksAscending, "Ctrl+Shift+A"},
    Shortcut{item::SortTasksDescending, "Ctrl+Shift+D"},
    Shortcut{item::MarkAllCompleted, "Ctrl+Shift+M"},
    Shortcut{item::MarkAllNotCompleted, "Ctrl+Shift+R"},
    Shortcut{item::AddCategory, "Ctrl+Shift+N"},
    Shortcut{item::EditCategories, "Ctrl+Shift+E"},
    Shortcut{item::SortCategoriesAscending, "Ctrl+Alt+Shift+A"},
    Shortcut{item::SortCategoriesDescending, "Ctrl+Alt+Shift+D"},
    Shortcut{item::CategoryPriority, "Ctrl+Shift+P"},
    Shortcut{item::ProjectOptions, "Alt+Return"},
    Shortcut{item::ProjectCompletion, "F9"},
    Shortcut{item::ImportFolder, "Ctrl+I"},
    Shortcut{item::Options, "Ctrl+,"},
    Shortcut{item::HelpTopics, "F1"},
    Shortcut{item::KeyboardShortcuts, "Ctrl+?"},
    Shortcut{item::About, "Shift+F1"},
};

const Shortcut* FindShortcut(int number)
{
    for (const Shortcut& shortcut : kShortcuts) {
        if (shortcut.item == number)
            return &shortcut;
    }
    return nullptr;
}

void ListEntries(const std::vector<platform::MenuEntry>& entries, const std::string& path, std::string& out)
{
    for (const platform::MenuEntry& entry : entries) {
        if (entry.kind == platform::MenuEntry::Kind::Submenu) {
            ListEntries(entry.entries, path + entry.caption + " > ", out);
        } else if (entry.kind == platform::MenuEntry::Kind::Item) {
            const Shortcut* shortcut = FindShortcut(entry.item);
            if (shortcut == nullptr)
                continue;
            out += path + entry.caption + ": " + platform::ShortcutDisplayText(shortcut->keys);
            if (shortcut->inTaskList)
                out += " (in the task list)";
            out += '\n';
        }
    }
}

} // namespace

std::span<const Shortcut> Shortcuts()
{
    return kShortcuts;
}

void ApplyShortcuts(platform::Gui& gui)
{
    for (const Shortcut& shortcut : kShortcuts)
        platform::SetMenuItemShortcut(gui, kMainWindow, shortcut.item, shortcut.keys,
                                      shortcut.inTaskList ? kTaskList : -1);
}

std::string KeyboardShortcutsText()
{
    std::string text;
    ListEntries(MenuBarEntries(), {}, text);
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace ruru
