// The numbers that name the main window's parts, and the one function that builds it.
// Menus, popups and toolbar share one item-number space, so the numbers live together here.
#pragma once

#include "view/context.h"

#include <vector>

namespace ruru {

inline constexpr int kMainWindow = 0;
// Controls of the main window.
inline constexpr int kTaskList = 0;
inline constexpr int kCategoryBox = 1;
inline constexpr int kViewLabel = 3;
inline constexpr int kFindField = 4;
inline constexpr int kFindLabel = 5;
// Popup menus.
inline constexpr int kTaskPopup = 1;  // right click with a current row
inline constexpr int kEmptyPopup = 2; // right click without one

// Item numbers of the menu bar, the popups and the toolbar.
namespace item {
inline constexpr int New = 0;
inline constexpr int Open = 1;
inline constexpr int Save = 2;
inline constexpr int SaveAs = 3;
inline constexpr int Exit = 4;
inline constexpr int AddTask = 5;
inline constexpr int EditTask = 6;
inline constexpr int DeleteTask = 7;
inline constexpr int ToggleCompleted = 8;
inline constexpr int MarkAllCompleted = 9;
inline constexpr int MarkAllNotCompleted = 10;
inline constexpr int ViewExternalFile = 11;
inline constexpr int SortTasksAscending = 12;
inline constexpr int SortTasksDescending = 13;
inline constexpr int AddCategory = 14;
inline constexpr int EditCategories = 15;
inline constexpr int CategoryPriority = 16;
inline constexpr int SortCategoriesAscending = 17;
inline constexpr int SortCategoriesDescending = 18;
inline constexpr int ProjectOptions = 19;
inline constexpr int ProjectCompletion = 20;
inline constexpr int ImportFolder = 21;
inline constexpr int Options = 22;
inline constexpr int HelpTopics = 23;
inline constexpr int About = 24;
inline constexpr int Undo = 25;
inline constexpr int Redo = 26;
inline constexpr int Find = 27;
inline constexpr int KeyboardShortcuts = 28;
inline constexpr int PopupAddTask = 201;
inline constexpr int PopupEditTask = 202;
inline constexpr int PopupDeleteTask = 203;
inline constexpr int PopupAddCategory = 204;
inline constexpr int PopupViewExternalFile = 205;
inline constexpr int EmptyPopupAddTask = 301;
inline constexpr int EmptyPopupAddCategory = 302;
inline constexpr int OpenRecent = 400;      // the File menu's submenu itself
inline constexpr int FirstRecentList = 401; // 401 to 410: the lists it offers, newest first
} // namespace item

inline constexpr int kMinimumInnerWidth = 450;  // pixels
inline constexpr int kMinimumInnerHeight = 200; // pixels, menu bar included
inline constexpr int kListTop = 52;             // pixels from the client area's top
inline constexpr int kListHeightReserve = 92;   // inner height not given to the list

inline constexpr const char* kProgramTitle = "Velorin Ruru";

// The menu bar's menus, as built: the shortcut listing walks them too.
std::vector<platform::MenuEntry> MenuBarEntries();

// Opens window 0 with its menus, popups, toolbar, status bar and controls. When the window
// cannot be opened nothing else is built and the result is false; a part that cannot be
// created is left out and the building goes on.
bool BuildMainWindow(AppContext& ctx);

// "Velorin Ruru - " + projectName, the title every document change sets.
void ShowProjectTitle(AppContext& ctx);

// Holds the window at its minimum inner size and fits the list view to the window.
void ApplyMainLayout(AppContext& ctx);

} // namespace ruru
