// Builds the main window from tables, in the order its parts depend on each other:
// the window first, then menus and toolbar, then the controls below them.
#include "view/main_window.h"

#include "view/shortcuts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ruru {

using platform::MenuEntry;
using platform::MenuItem;
using platform::MenuSeparator;
using platform::NumberedSubmenu;
using platform::Submenu;

// The captions serve twice: the window shows them, and ListEntries in view/shortcuts.cpp joins
// them into the path of a shortcut's line. Add Task inside Tasks inside Project is listed as
// "Project > Tasks > Add Task...", so a renamed or moved entry changes that text as well. An item
// without a key in kShortcuts is left out of the listing.
std::vector<MenuEntry> MenuBarEntries()
{
    return {
        Submenu("File",
                {MenuItem("New", item::New), MenuItem("Open", item::Open),
                 NumberedSubmenu("Open Recent", item::OpenRecent, {}), MenuItem("Save", item::Save),
                 MenuItem("Save As...", item::SaveAs), MenuSeparator(), MenuItem("Exit", item::Exit)}),
        Submenu("Edit", {MenuItem("Undo", item::Undo), MenuItem("Redo", item::Redo), MenuSeparator(),
                         MenuItem("Find", item::Find)}),
        Submenu("Project",
                {Submenu("Tasks",
                         {MenuItem("Add Task...", item::AddTask), MenuItem("Edit Task...", item::EditTask),
                          MenuItem("Delete Task", item::DeleteTask),
                          MenuItem("Toggle Task Completed", item::ToggleCompleted),
                          MenuItem("View/Edit Task External File", item::ViewExternalFile)}),
                 Submenu("Sort Tasks", {MenuItem("Ascending", item::SortTasksAscending),
                                        MenuItem("Descending", item::SortTasksDescending)}),
                 MenuItem("Mark All Tasks Completed", item::MarkAllCompleted),
                 MenuItem("Mark All Tasks Not Completed", item::MarkAllNotCompleted), MenuSeparator(),
                 Submenu("Categories", {MenuItem("Add Category...", item::AddCategory),
                                        MenuItem("Edit Categories...", item::EditCategories)}),
                 Submenu("Sort Categories", {MenuItem("Ascending", item::SortCategoriesAscending),
                                             MenuItem("Descending", item::SortCategoriesDescending)}),
                 MenuItem("Set Category Priority...", item::CategoryPriority), MenuSeparator(),
                 MenuItem("Project Options...", item::ProjectOptions)}),
        Submenu("Tools", {MenuItem("Calculate Project Completion", item::ProjectCompletion),
                          MenuItem("Import Folder...", item::ImportFolder), MenuSeparator(),
                          MenuItem("Options...", item::Options)}),
        Submenu("Help", {MenuItem("Help Topics...", item::HelpTopics),
                         MenuItem("Keyboard Shortcuts", item::KeyboardShortcuts),
                         MenuItem("About Velorin Ruru...", item::About)}),
    };
}

namespace {

// These entries repeat menu commands under numbers of their own: Add Task is 5 in the menu bar and
// 201 here. Whatever acts on item numbers has to know both.
std::vector<MenuEntry> TaskPopupEntries()
{
    return {MenuItem("Add Task...", item::PopupAddTask),
            MenuItem("Edit Task...", item::PopupEditTask),
            MenuItem("Delete Task", item::PopupDeleteTask),
            MenuItem("View/Edit External File", item::PopupViewExternalFile),
            MenuSeparator(),
            MenuItem("Add Category...", item::PopupAddCategory)};
}

// Without a current row there is nothing to edit, delete or view, so only the two adding commands
// are offered, again under separate numbers.
std::vector<MenuEntry> EmptyPopupEntries()
{
    return {MenuItem("Add Task...", item::EmptyPopupAddTask),
            MenuItem("Add Category...", item::EmptyPopupAddCategory)};
}

// Buttons carry the menu bar's own item numbers, so a button and its menu entry stand for one
// command. Their order here is their order in the toolbar.
std::vector<platform::ToolButton> ToolButtons(const std::string& programFolder)
{
    using platform::StandardImage;
    using platform::ToolButton;
    // The folder ends with '/', so "data/" is appended as it is. No standard image is named for
    // these buttons; the picture comes from the file.
    const auto icon = [&](int number, const char* file, const char* tooltip) {
        return ToolButton{number, StandardImage::None, programFolder + "data/" + file, tooltip};
    };
    // A default ToolButton, with neither number nor picture set here, marks the gap between two
    // groups.
    const ToolButton separator{};
    return {
        ToolButton{item::New, StandardImage::New, {}, "Create New Ruru List"},
        ToolButton{item::Open, StandardImage::Open, {}, "Open Ruru List"},
        ToolButton{item::Save, StandardImage::Save, {}, "Save Ruru List"},
        separator,
        icon(item::AddTask, "taskadd.ico", "Add Task"),
        icon(item::EditTask, "taskedit.ico", "Edit Task"),
        icon(item::DeleteTask, "taskdel.ico", "Delete Task"),
        icon(item::SortTasksAscending, "tsortdown.ico", "Sort Tasklist Ascending"),
        icon(item::SortTasksDescending, "tsortup.ico", "Sort Tasklist Descending"),
        separator,
        icon(item::AddCategory, "catadd.ico", "Add Category"),
        icon(item::EditCategories, "catedit.ico", "Edit Categories"),
        icon(item::SortCategoriesAscending, "csortdown.ico", "Sort Categories Ascending"),
        icon(item::SortCategoriesDescending, "csortup.ico", "Sort Categories Descending"),
        separator,
        icon(item::ToggleCompleted, "markdone.ico", "Toggle Completed"),
        icon(item::ViewExternalFile, "viewexternal.ico", "View Tasks External File"),
    };
}

// The widths add up to 770, which leaves 30 pixels over when the list is 800 wide.
std::vector<platform::ListColumn> TaskListColumns()
{
    return {{"Task", 150},  {"Category", 100}, {"Priority", 50},
            {"Notes", 200}, {"Completed", 70}, {"External File", 200}};
}

} // namespace

// The result depends on the window alone; what the later calls return is not looked at. Their
// order counts: the inner size is read once the bars are there, and the shortcuts come last
// because they refer to menu items and to the list.
bool BuildMainWindow(AppContext& ctx)
{
    auto& gui = ctx.gui;
    const platform::WindowFrame frame{
        .closeBox = true, .sizable = true, .minimizeBox = true, .maximizeBox = true};
    if (!platform::OpenWindow(gui, kMainWindow, kProgramTitle, {800, 600}, frame,
                              platform::Placement::CentreOnScreen))
        return false;
    // Each part that fails is simply missing; the window stays usable without it.
    platform::CreateMenuBar(gui, kMainWindow, MenuBarEntries());
    for (const int number : {item::Undo, item::Redo})
        platform::EnableMenuItem(gui, kMainWindow, number, false); // nothing done yet
    platform::CreatePopupMenu(gui, kTaskPopup, TaskPopupEntries());
    platform::CreatePopupMenu(gui, kEmptyPopup, EmptyPopupEntries());
    platform::CreateToolBar(gui, kMainWindow, ToolButtons(ctx.programFolder));
    platform::CreateStatusBar(gui, kMainWindow, {400, 150});

    // Read after the menu bar, toolbar and status bar are made, since the list is sized from it.
    // ApplyMainLayout uses the same formula after a size change, so both places must stay alike.
    const platform::Size inner = platform::InnerSize(gui, kMainWindow);
    platform::CreateListView(gui, kMainWindow, kTaskList,
                             {0, kListTop, inner.width, inner.height - kListHeightReserve},
                             TaskListColumns());
    // This row's numbers are those FitFindRow works out at full width: the box ends at 50 + 400 =
    // 450, a gap of 15 puts the Find label at 465, and its width of 30 puts the field at 495. A
    // change here without one there makes the row jump at the next layout.
    platform::CreateComboBox(gui, kMainWindow, kCategoryBox, {50, 27, 400, 200});
    platform::CreateLabel(gui, kMainWindow, kViewLabel, {20, 32, 30, 20}, "View", platform::TextAlign::Left);
    platform::SetLabelFor(gui, kMainWindow, kViewLabel, kCategoryBox);
    // The list has no label beside it to take a name from, so it is given one directly.
    platform::SetAccessibleName(gui, kMainWindow, kTaskList, "Tasks");
    platform::AllowSeveralListRows(gui, kMainWindow, kTaskList);
    platform::AcceptListDrops(gui, kMainWindow, kTaskList);
    // This entry comes first and is selected, so the view starts unfiltered: StartFind compares
    // the selected text with kAllCategories to decide whether to filter by category.
    platform::AddEntry(gui, kMainWindow, kCategoryBox, kAllCategories);
    platform::SelectEntry(gui, kMainWindow, kCategoryBox, 0);

    // Beside the View box, on its line.
    platform::CreateLabel(gui, kMainWindow, kFindLabel, {465, 32, 30, 20}, "Find", platform::TextAlign::Left);
    platform::CreateSearchField(gui, kMainWindow, kFindField, {495, 27, 200, 0});
    platform::SetLabelFor(gui, kMainWindow, kFindLabel, kFindField);
    platform::SetAccessibleName(gui, kMainWindow, kFindField, "Find");
    platform::FitCaptions(gui, kMainWindow);
    // Needs the menu items, which it finds by number, and the list, to which the Del and Space
    // keys are bound.
    ApplyShortcuts(gui);
    return true;
}

void ShowProjectTitle(AppContext& ctx)
{
    // The name is read at the moment of the call, so a caller sets ctx.doc first and calls this
    // afterwards.
    platform::SetWindowTitle(ctx.gui, kMainWindow, std::string(kProgramTitle) + " - " + ctx.doc.projectName);
}

namespace {

// Puts the control at `wanted`, its own height kept, unless it is there already.
void PlaceControl(platform::Gui& gui, int control, platform::Rect wanted)
{
    const platform::Rect now = platform::ControlRect(gui, kMainWindow, control);
    // A height of 0 means "keep it", as the find field asks. It is filled in before the
    // comparison, or the rectangles would differ each time and the control would be resized at
    // every layout.
    if (wanted.height == 0)
        wanted.height = now.height;
    if (now != wanted)
        platform::ResizeControl(gui, kMainWindow, control, wanted);
}

// The find field takes the row's room beside the View box up to its full width. Below its
// smallest useful width the View box gives up the difference, so that at the window's minimum
// width both still lie inside it; from the width they both fit on, the box keeps its place and
// size.
void FitFindRow(platform::Gui& gui, int innerWidth)
{
    constexpr int kBoxX = 50, kBoxWidth = 400, kGap = 15, kLabelWidth = 30;
    constexpr int kFieldWidth = 200, kFieldMinimum = 120, kRightMargin = 8;
    // What is left for the field once the box at full width, gap, label and margin are taken off:
    // innerWidth - 503. It turns negative in a narrow window; at 450 it is -53.
    const int room = innerWidth - kRightMargin - (kBoxX + kBoxWidth + kGap + kLabelWidth);
    // Full width from an inner width of 703 on, the minimum from 623 down, and the exact room in
    // between: 650 gives 147.
    const int field = std::clamp(room, kFieldMinimum, kFieldWidth);
    // The box pays only for what the field lacks. At 450 the field needs 120 but has -53, so the
    // box shrinks by 173 to 227. The label then starts at 292 and the field at 322, ending at 442,
    // which keeps the margin of 8.
    const int box = kBoxWidth - std::max(0, field - room);
    const int labelX = kBoxX + box + kGap;
    PlaceControl(gui, kCategoryBox, {kBoxX, 27, box, 200});
    PlaceControl(gui, kFindLabel, {labelX, 32, kLabelWidth, 20});
    PlaceControl(gui, kFindField, {labelX + kLabelWidth, 27, field, 0});
}

} // namespace

void ApplyMainLayout(AppContext& ctx)
{
    auto& gui = ctx.gui;
    // A layout may be asked for when the window is not open; then there is nothing to measure or
    // move.
    if (!platform::IsWindowOpen(gui, kMainWindow))
        return;
    // The layout goes by the size this call returns, not by the one read just before it, because
    // the window may have been below the minimum.
    const platform::Size inner = platform::HoldMinimumInnerSize(
        gui, kMainWindow, platform::InnerSize(gui, kMainWindow), {kMinimumInnerWidth, kMinimumInnerHeight});
    // An inner size of 800 by 600 gives a list 508 high, from 52 down to 560; at the minimum
    // height of 200 it is still 108 high.
    const platform::Rect wanted{0, kListTop, inner.width, inner.height - kListHeightReserve};
    // Resized only on a real change, so repeated calls at one size leave the list alone.
    if (platform::ControlRect(gui, kMainWindow, kTaskList) != wanted)
        platform::ResizeControl(gui, kMainWindow, kTaskList, wanted);
    FitFindRow(gui, inner.width);
}

} // namespace ruru
