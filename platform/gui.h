// The toolkit as the rest of the program sees it: numbered windows and controls, menus,
// a toolbar, a status bar and one event queue. Qt lives behind these calls only.
// Texts are byte strings: what the program puts into a control it reads back unchanged.
#pragma once

#include "desktop/file_uri_list.h"
#include "platform/image.h"
#include "platform/list_rows.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ruru::platform {

// FolderChanged: the watched folder changed (window -1), see WatchFolder.
// FilesDropped and RowsMoved: see AcceptListDrops and AllowListRowDrag (item: the list view).
// LaunchFailed: a started program failed (window -1), see CreateXdgLauncher.
// SubmenuOpening: a numbered submenu of the menu bar is about to show (item: its number).
enum class EventKind {
    Control,
    Menu,
    CloseRequest,
    Other,
    FolderChanged,
    FilesDropped,
    RowsMoved,
    LaunchFailed,
    SubmenuOpening
};

struct Event {
    int window = -1; // -1: a message for no window of the program
    EventKind kind = EventKind::Other;
    int item = 0; // control number (Control) or item number (Menu)
    int type = 0; // control event type, see below
    bool operator==(const Event&) const = default;
};

// Control event types of a list view.
inline constexpr int kListLeftClick = 0;
inline constexpr int kListRightClick = 1;
inline constexpr int kListDoubleClick = 2; // also item activation (Enter on a row)
inline constexpr int kListRightDoubleClick = 3;
inline constexpr int kListSelectionChanged = -1;
// Control event types of a drop-down list box (its notifications).
inline constexpr int kComboOpened = 7;
inline constexpr int kComboClosed = 8;
inline constexpr int kComboSelectionChanged = 1;
// Control event type of every other control (button click, check box toggle, scroll, link).
inline constexpr int kControlActivated = 0;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};
struct Colour {
    int red = 0; // 0..255
    int green = 0;
    int blue = 0;
};

struct Gui;
struct GuiDeleter {
    void operator()(Gui* gui) const;
};
using GuiHandle = std::unique_ptr<Gui, GuiDeleter>;

// Creates the toolkit for the process; argc and argv must outlive the handle.
GuiHandle CreateGui(int& argc, char** argv);

// Blocks until the queue holds an event and takes it. Pumps the toolkit meanwhile.
Event WaitEvent(Gui& gui);
// Called whenever WaitEvent finds the queue empty, before it blocks: the test harness plays
// its next scripted step here. Empty function: none.
void SetIdleHook(Gui& gui, std::function<void()> hook);
// Throws away what the person did while a command ran without taking events: waiting clicks,
// keys and wheel turns are swallowed before any widget sees them (no menu opens, no button
// is pressed), the toolkit's other waiting work is done, and every queued event is dropped but
// a change of the watched folder. Does not block.
void DropPendingEvents(Gui& gui);
// Queues an event from any thread; it lands in the queue when the toolkit next runs, and is
// dropped when the Gui is gone by then.
void PostEventFromAnyThread(Gui& gui, Event event);

// Puts an event at the end of the queue, as if it had just happened (a modal loop hands back
// what it held aside).
void PostEvent(Gui& gui, Event event);

// ---- Watching a folder -----------------------------------------------------------------

// How long a watched folder must stay quiet before its changes are reported: a saver writes a
// temporary file and renames it, a sync engine may write several names; one event covers all.
inline constexpr int kWatchQuietMilliseconds = 50;
// Watches one folder for entries made, written, renamed, removed or given other permissions,
// of the names `wanted` picks. A burst of such changes arrives as one
// Event{-1, EventKind::FolderChanged} once the folder has been quiet for a while, never more
// than one such event in the queue. The folder deleted or moved away is such a change, and so
// is a folder of its path made again later. A new call replaces the watch; an empty folder
// ends it. False when the folder cannot be watched (nothing is then watched).
bool WatchFolder(Gui& gui, const std::string& folder, std::function<bool(std::string_view name)> wanted);

// ---- Windows -------------------------------------------------------------------------

struct WindowFrame {
    bool closeBox = true;
    bool sizable = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool modal = false; // while it is open, no other window of the program takes input
};
enum class Placement { CentreOnScreen, CentreOverActive };

// Opens window `window` with the given inner size (for a window with a menu bar the inner
// height counts the menu bar). CentreOverActive falls back to the screen when no window is
// active and never places the window at a negative coordinate.
bool OpenWindow(Gui& gui, int window, std::string_view title, Size inner, WindowFrame frame,
                Placement placement);
void CloseWindow(Gui& gui, int window);
bool IsWindowOpen(const Gui& gui, int window);
void SetWindowTitle(Gui& gui, int window, std::string_view title);
std::string WindowTitle(const Gui& gui, int window);
void SetTopmost(Gui& gui, int window, bool on);
bool IsTopmost(const Gui& gui, int window);
void ActivateWindow(Gui& gui, int window); // raises it and gives it the keyboard
Size InnerSize(const Gui& gui, int window);
void SetInnerSize(Gui& gui, int window, Size inner);
// Raises the sides of `inner` (the window's inner size as read) that are below `minimum`, the
// width first and then the height, resizing the window after each; returns the size held.
Size HoldMinimumInnerSize(Gui& gui, int window, Size inner, Size minimum);
Point OuterPosition(const Gui& gui, int window);
void MoveWindow(Gui& gui, int window, Point outerTopLeft);
int ActiveWindow(const Gui& gui); // -1: none of the program's windows is active
Size ScreenSize(const Gui& gui);
Point MousePosition(const Gui& gui); // screen coordinates
void RepaintWindow(Gui& gui, int window);
// Paints the window before returning, without taking or dispatching any event, so a long
// command can show its progress while the modal rules still hold.
void RepaintWindowNow(Gui& gui, int window);

// Return, Enter and Escape as a desktop's dialogs take them, once set for a window: Return and
// Enter press the focused button, else `defaultButton`; Escape presses `cancelButton`, or with
// -1 asks to close the window as its close box does. A control that uses the key itself keeps
// it (an open drop-down's list); a disabled button is not pressed.
struct DialogKeys {
    int defaultButton = -1; // -1: none
    int cancelButton = -1;
};
void SetDialogKeys(Gui& gui, int window, DialogKeys keys);

// The busy pointer over every window of the program while a scope lives; scopes nest. Shown
// at once, without dispatching events.
struct WaitCursorScope {
    explicit WaitCursorScope(Gui& gui);
    ~WaitCursorScope();
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};
bool IsWaitCursorShown(const Gui& gui);

// ---- Menus, toolbar, status bar --------------------------------------------------------

struct MenuEntry {
    enum class Kind { Item, Separator, Submenu };
    Kind kind = Kind::Item;
    std::string caption;
    int item = -1;                  // Item, or a Submenu made by NumberedSubmenu
    std::vector<MenuEntry> entries; // Submenu only
};
MenuEntry MenuItem(std::string caption, int item);
MenuEntry MenuSeparator();
MenuEntry Submenu(std::string caption, std::vector<MenuEntry> entries);
// A submenu of the menu bar with a number of its own, whose entries the program replaces while
// it runs (SetSubmenuEntries); enabling its number greys or frees the whole submenu.
MenuEntry NumberedSubmenu(std::string caption, int item, std::vector<MenuEntry> entries);
// Replaces every entry of the window's numbered submenu; the items that go are forgotten, the
// new ones report their numbers as Menu events. False for an unknown submenu.
bool SetSubmenuEntries(Gui& gui, int window, int submenu, const std::vector<MenuEntry>& entries);

// Top-level entries are the menus of the bar (Submenu entries).
bool CreateMenuBar(Gui& gui, int window, const std::vector<MenuEntry>& menus);
bool CreatePopupMenu(Gui& gui, int popup, const std::vector<MenuEntry>& entries);
// Shows the popup at a screen position; a chosen entry arrives as a Menu event of `window`.
void ShowPopupMenu(Gui& gui, int popup, int window, Point screen);
// Items, popup items and toolbar buttons share one number space per window.
void EnableMenuItem(Gui& gui, int window, int item, bool enabled);
bool IsMenuItemEnabled(const Gui& gui, int window, int item);
// The caption of a menu bar item; empty for an unknown item.
void SetMenuItemCaption(Gui& gui, int window, int item, const std::string& caption);
std::string MenuItemCaption(const Gui& gui, int window, int item);
// Gives a menu bar item a key, shown beside its caption; `keys` in the portable form
// ("Ctrl+Shift+S", "Delete", "F1"), alternatives apart by "; " (the first is shown). With focusControl -1 the
// key works while the window is active; otherwise only while that control of the window has the keyboard
// focus, so a key a text field needs (Space, Delete) stays the field's. False for an unknown item or key
// text.
bool SetMenuItemShortcut(Gui& gui, int window, int item, std::string_view keys, int focusControl = -1);
// The item's key in the portable form; empty when it has none.
std::string MenuItemShortcut(const Gui& gui, int window, int item);
// A key in the portable form as the desktop writes it in menus.
std::string ShortcutDisplayText(std::string_view keys);

enum class StandardImage { None, New, Open, Save };
struct ToolButton {
    int item = -1; // -1: a separator
    StandardImage standard = StandardImage::None;
    std::string iconPath; // used when standard is None; a missing file leaves the button blank
    std::string tooltip;
};
bool CreateToolBar(Gui& gui, int window, const std::vector<ToolButton>& buttons);
void EnableToolButton(Gui& gui, int window, int item, bool enabled);
bool IsToolButtonEnabled(const Gui& gui, int window, int item);

bool CreateStatusBar(Gui& gui, int window, const std::vector<int>& fieldWidths);
void SetStatusText(Gui& gui, int window, int field, std::string_view text);
std::string StatusText(const Gui& gui, int window, int field);

// ---- Controls (numbered per window) ----------------------------------------------------

// Controls created between OpenContainer and CloseContainer go into that container: a page
// of a tab panel, or the inner area of a scroll area (page ignored).
void OpenContainer(Gui& gui, int window, int control, int page = 0);
void CloseContainer(Gui& gui, int window);

bool ControlExists(const Gui& gui, int window, int control);
void SetControlEnabled(Gui& gui, int window, int control, bool enabled);
bool IsControlEnabled(const Gui& gui, int window, int control);
void ResizeControl(Gui& gui, int window, int control, Rect rect);
Rect ControlRect(const Gui& gui, int window, int control);
void FocusControl(Gui& gui, int window, int control);
// Tab visits these controls of the window in this order, Shift+Tab in the other.
void SetTabOrder(Gui& gui, int window, const std::vector<int>& controls);
// Caption or content of a button, check box, label, hyperlink or text field.
std::string ControlText(const Gui& gui, int window, int control);
void SetControlText(Gui& gui, int window, int control, std::string_view text);
// Draws every caption of the window (buttons, check boxes, labels, links, tab titles) at one
// size: the desktop's, or the largest smaller one at which each caption fits the room it shows
// in, whole; a control that begins over another's right part ends that one's room. Once called,
// a caption or rectangle changed later fits the whole window again.
void FitCaptions(Gui& gui, int window);

struct ListColumn {
    std::string title;
    int width = 100;
};
// Report-mode list view: single selection, whole-row selection, grid lines, selection kept
// visible without focus, header clicks ignored.
bool CreateListView(Gui& gui, int window, int control, Rect rect, const std::vector<ListColumn>& columns);
using ListRow = std::vector<std::string>; // one text per column
void ClearListRows(Gui& gui, int window, int control);
void AppendListRow(Gui& gui, int window, int control, const ListRow& row);
// Packs rows of texts, each cut or padded with empty texts to `columns` cells.
ListRows PackListRows(const std::vector<ListRow>& rows, std::size_t columns);
// Replaces every row in one call: `rows` holds cells row after row, as many per row as the list
// has columns (a cut-off last row is dropped).
void SetListRows(Gui& gui, int window, int control, ListRows rows);
void SetListRow(Gui& gui, int window, int control, int row, const ListRow& texts);
int ListRowCount(const Gui& gui, int window, int control);
std::string ListCellText(const Gui& gui, int window, int control, int row, int column);
int CurrentListRow(const Gui& gui, int window, int control);        // -1: none
void SetCurrentListRow(Gui& gui, int window, int control, int row); // -1 or out of range: none
void ScrollListRowIntoView(Gui& gui, int window, int control, int row);
// Lets the person select several rows (Shift and Ctrl with clicks and arrows); the current row
// stays one row. Setting the current row selects it alone.
void AllowSeveralListRows(Gui& gui, int window, int control);
// The selected rows, ascending.
std::vector<int> SelectedListRows(const Gui& gui, int window, int control);
// Selects `count` rows from `first` and makes `current` (one of them) the current row.
void SelectListRowRange(Gui& gui, int window, int control, int first, int count, int current);

// Lets the person drop files and folders from other programs on the list view: each drop of
// file URIs is an Event{window, EventKind::FilesDropped, control, serial}, whose files
// DroppedFiles gives.
void AcceptListDrops(Gui& gui, int window, int control);
// The files of a FilesDropped event as its URI list names them; empty once taken or for
// another event.
FileUriList DroppedFiles(Gui& gui, const Event& event);
// While on, the person may drag the selected rows of the list view to another place in it:
// the rows stay where they are and the drop is an Event{window, EventKind::RowsMoved,
// control, serial}, whose rows and place MovedListRows gives. The program moves them.
void AllowListRowDrag(Gui& gui, int window, int control, bool on);
bool IsListRowDragAllowed(const Gui& gui, int window, int control);
struct ListRowMove {
    std::vector<int> rows; // the dragged rows, ascending
    int before = -1;       // they were dropped before this row; the row count: after the last
};
// The move of a RowsMoved event; no rows once taken or for another event.
ListRowMove MovedListRows(Gui& gui, const Event& event);
// Moves the rows `move.rows` together, in their order, before the row that was at
// `move.before`, as the person dropped them; with `back`, puts rows so moved back where they
// were. Costs the rows between the first moved one and the landing place, in whole numbers,
// not their texts, however long the list. Nothing for rows outside the list.
void MoveListRows(Gui& gui, int window, int control, const ListRowMove& move, bool back);

// Drop-down list box, choose only, entries in the order added.
bool CreateComboBox(Gui& gui, int window, int control, Rect rect);
// List box, one column, single selection, entries in the order added.
bool CreateListBox(Gui& gui, int window, int control, Rect rect);
// Entry operations shared by drop-down list boxes and list boxes.
void AddEntry(Gui& gui, int window, int control, std::string_view text);
// Appends many entries at once: one insertion for the toolkit instead of one per entry.
void AddEntries(Gui& gui, int window, int control, std::vector<std::string> texts);
void ClearEntries(Gui& gui, int window, int control);
void RemoveEntry(Gui& gui, int window, int control, int index);
void SetEntryText(Gui& gui, int window, int control, int index, std::string_view text);
int EntryCount(const Gui& gui, int window, int control);
std::string EntryText(const Gui& gui, int window, int control, int index);
int SelectedEntry(const Gui& gui, int window, int control);             // -1: none
void SelectEntry(Gui& gui, int window, int control, int index);         // -1: none
std::string SelectedEntryText(const Gui& gui, int window, int control); // empty when none

bool CreateButton(Gui& gui, int window, int control, Rect rect, std::string_view caption);
bool CreateCheckBox(Gui& gui, int window, int control, Rect rect, std::string_view caption);
bool IsChecked(const Gui& gui, int window, int control);
void SetChecked(Gui& gui, int window, int control, bool checked);
bool CreateTextField(Gui& gui, int window, int control, Rect rect, std::string_view text, bool readOnly);
// A one-line field for a text to look for: each change of its text by the person is a control
// event (kControlActivated), and Esc empties it. Its height is that of the desktop's one-line
// fields; the rectangle's is not used.
bool CreateSearchField(Gui& gui, int window, int control, Rect rect);
enum class TextAlign { Left, Right, Centre };
bool CreateLabel(Gui& gui, int window, int control, Rect rect, std::string_view text, TextAlign align);
// Ties a label to the control it names: a screen reader reads the label's text as the
// control's name.
void SetLabelFor(Gui& gui, int window, int label, int control);
// The name a screen reader reads for a control that has no label of its own.
void SetAccessibleName(Gui& gui, int window, int control, std::string_view name);
// Single-line text in a colour with a hand cursor; a click is a control event.
bool CreateHyperlink(Gui& gui, int window, int control, Rect rect, std::string_view text, Colour colour);
bool CreatePicture(Gui& gui, int window, int control, Rect rect, bool sunkenBorder);
void SetPicture(Gui& gui, int window, int control, SharedImage image); // null: empty
SharedImage ShownPicture(const Gui& gui, int window, int control);     // null: empty
bool CreateTabPanel(Gui& gui, int window, int control, Rect rect, const std::vector<std::string>& pages);
int CurrentTabPage(const Gui& gui, int window, int control);
// Scroll area with a sunken border whose inner area has the given size; arrows move `step`.
bool CreateScrollArea(Gui& gui, int window, int control, Rect rect, Size inner, int step);
void SetScrollAreaInnerSize(Gui& gui, int window, int control, Size inner);
// Horizontal scroll bar; every user scroll action is a control event, after the thumb moved.
bool CreateScrollBar(Gui& gui, int window, int control, Rect rect, int minimum, int maximum, int page);
int ScrollBarPosition(const Gui& gui, int window, int control);
void SetScrollBarPosition(Gui& gui, int window, int control, int position);

} // namespace ruru::platform
