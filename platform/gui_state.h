// What a Gui handle holds on the Qt side. Only platform code (and the test harness, which
// drives the real widgets) sees this header; the rest of the program sees gui.h alone.
// Widgets belong to their Qt parents; the records keep guarded pointers and the texts the
// program put in, so reads return the exact bytes even when they are not valid UTF-8.
#pragma once

#include "platform/gui.h"

#include <QApplication>
#include <QPointer>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QStatusBar;
class QLabel;
class QToolBar;
class QWidget;

namespace ruru::platform {

class ListViewModel;
class ProgramWindow;
class ClientArea;

enum class ControlKind {
    ListView,
    ComboBox,
    ListBox,
    Button,
    CheckBox,
    TextField,
    Label,
    Hyperlink,
    Picture,
    TabPanel,
    ScrollArea,
    ScrollBar,
};

struct ControlRecord {
    ControlKind kind = ControlKind::Label;
    QPointer<QWidget> widget;
    std::string text;                     // caption or content as the program gave it
    std::vector<std::string> entries;     // drop-down and list box entries as given
    QPointer<ListViewModel> model;        // list view only
    std::vector<QPointer<QWidget>> pages; // tab pages, or the one inner widget of a scroll area
    Rect requested;                       // drop-down boxes: the rectangle asked for (height = open list)
    int scrollPage = 1;                   // scroll bar page size
};

struct StatusField {
    QPointer<QLabel> label;
    std::string text;
};

struct WindowRecord {
    std::unique_ptr<ProgramWindow> widget; // the top-level window; owns every widget below
    QPointer<ClientArea> client;           // area below the menu bar; controls live here
    QPointer<QMenuBar> menuBar;
    QPointer<QToolBar> toolBar;
    QPointer<QStatusBar> statusBar;
    std::vector<StatusField> statusFields;
    std::string title;
    WindowFrame frame;
    std::map<int, QPointer<QAction>> menuActions;
    std::map<int, QPointer<QAction>> toolActions;
    std::map<int, ControlRecord> controls;
    std::vector<QPointer<QWidget>> containers; // OpenContainer stack; controls go into the top
    std::optional<DialogKeys> dialogKeys;      // empty: Return and Escape are the controls' own
    bool captionsFitted = false;               // FitCaptions was called: changes fit the window again
    WindowRecord();
    ~WindowRecord();
    WindowRecord(WindowRecord&&) noexcept;
    WindowRecord& operator=(WindowRecord&&) noexcept;
};

struct PopupRecord {
    std::unique_ptr<QMenu> menu;
    int window = -1; // the window its choice is reported for
    std::map<int, QPointer<QAction>> actions;
    PopupRecord();
    ~PopupRecord();
    PopupRecord(PopupRecord&&) noexcept;
    PopupRecord& operator=(PopupRecord&&) noexcept;
};

class EventTap;
class FolderWatcher;

struct Gui {
    std::unique_ptr<QApplication> ownedApp; // empty when another QApplication already ran
    std::unique_ptr<EventTap> tap;          // application-wide filter for mouse moves
    std::deque<Event> queue;
    std::function<void()> idleHook;
    int quiet = 0; // > 0 while the program itself changes a control: no control events then
    std::map<int, PopupRecord> popups;
    std::map<int, WindowRecord> windows;
    std::unique_ptr<FolderWatcher> folderWatcher; // the one WatchFolder watch; empty: none
    // What drops on list views carry, by the serial their event holds in `type`.
    int dropSerial = 0;
    std::map<int, FileUriList> droppedFiles;
    std::map<int, ListRowMove> rowMoves;
    Gui();
    ~Gui();
};

// Changes made by the program itself raise no control events (a person did not act).
struct QuietScope {
    explicit QuietScope(Gui& gui) : owner(gui) { ++owner.quiet; }
    ~QuietScope() { --owner.quiet; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;
    Gui& owner;
};

void PushEvent(Gui& gui, Event event);
void PushControlEvent(Gui& gui, int window, int control, int type); // dropped while quiet
void PushOtherEvent(Gui& gui, int window, bool coalesce);

// Queues a drop on a list view with what it carries; each kind keeps what events still wait.
void PushFilesDropped(Gui& gui, int window, int control, FileUriList files);
void PushRowsMoved(Gui& gui, int window, int control, ListRowMove move);

WindowRecord* FindWindow(Gui& gui, int window);
const WindowRecord* FindWindow(const Gui& gui, int window);
ControlRecord* FindControl(Gui& gui, int window, int control);
const ControlRecord* FindControl(const Gui& gui, int window, int control);
int WindowNumberOf(const Gui& gui, const QWidget* topLevel); // -1: not a window of the program

// The widget that holds a window's controls (below the menu bar); null when no such window.
// The movie service plays into it.
QWidget* ClientWidget(Gui& gui, int window);

} // namespace ruru::platform
