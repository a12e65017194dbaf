// Scripts the person in front of the program for GUI tests. Steps act on the real Qt
// widgets (so the translation of clicks into the program's events is under test too) and
// play one at a time whenever the program waits for an event with nothing queued. Requesters
// are answered from the same script, in order, so a test reads as the session it checks.
#pragma once

#include "platform/gui.h"
#include "platform/requesters.h"
#include "platform/shell.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ruru::platform::testing {

// A scripted action of the person, or an expected requester and its answer.
struct Step {
    enum class Kind {
        ClickButton,
        ChooseMenuItem,
        OpenSubmenu,
        ClickToolButton,
        SelectRow,
        DoubleClickRow,
        RightClickList,
        ChoosePopupItem,
        TypeText,
        ChooseEntry,
        SetCheck,
        PressCloseBox,
        ResizeWindow,
        PressKey,
        DragScrollBar,
        PressShortcut,
        Check,
        WaitUntil,
        AnswerMessage,
        AnswerOpenFile,
        AnswerSaveFile,
        AnswerFolder,
        AnswerText,
        DropFiles,
        DragRows,
    };
    Kind kind = Kind::Check;
    int window = -1;
    int control = -1; // control, or menu/toolbar/popup item number
    int index = -1;   // row or entry
    bool checked = false;
    std::string text; // typed bytes, the answer of a file, folder or text requester, or a URI list
    Size size;
    MessageAnswer answer = MessageAnswer::Cancel;
    enum class Key { Tab, BackTab, Space, Up, Down, Return, Escape, Characters };
    Key key = Key::Characters;
    std::string expectedTitle; // empty: not checked
    std::string expectedText;  // empty: not checked
    std::function<void()> body;
    std::function<bool()> until; // WaitUntil: what the program must have done
    bool awaited = false;        // an answer to a requester the program shows by itself
    bool pressEnter = false;     // a message box answered by its default button

    std::string Describe() const;
};

Step ClickButton(int window, int control); // buttons, check boxes and hyperlinks
Step ChooseMenuItem(int window, int item);
// Opens a numbered submenu of the menu bar as pointing at it does; it stays open until the next
// step that is not a Check.
Step OpenSubmenu(int window, int item);
Step ClickToolButton(int window, int item);
Step SelectRow(int window, int control, int row); // a left click on that row
Step DoubleClickRow(int window, int control, int row);
Step RightClickList(int window, int control, int row);     // row -1: on the empty area
Step ChoosePopupItem(int item);                            // an entry of the popup now shown
Step TypeText(int window, int control, std::string bytes); // replaces the field's text
Step ChooseEntry(int window, int control, int index);      // drop-down or list box, by the person
Step SetCheck(int window, int control, bool checked);      // clicks the box when its state differs
Step PressCloseBox(int window);
Step ResizeWindow(int window, Size inner);
// Keys go to the control that has the window's keyboard focus, as from a keyboard.
Step PressKey(int window, Step::Key key);
Step TypeKeys(int window, std::string characters); // one key press per character
Step Check(std::function<void()> body);            // runs assertions at that point of the run
// A key with its modifiers in the portable form ("Ctrl+Shift+S", "Del"), pressed as from a
// keyboard on the window's focus widget, the window active.
Step PressShortcut(int window, std::string keys);
// A click on a row with modifiers held ("Ctrl", "Shift").
Step SelectRowWith(int window, int control, int row, std::string modifiers);
// Drags the thumb of a scroll bar to `position` and lets go: one move, then the release.
Step DragScrollBar(int window, int control, int position);
// Drops local files or folders from another program on a list view, as a file manager does:
// the drag enters the list, moves over it and is dropped. The list must take it.
Step DropFiles(int window, int control, const std::vector<std::string>& paths);
// The same with the bytes of the drop's URI list (text/uri-list) as given.
Step DropUriList(int window, int control, std::string uriList);
// Drags the selected rows of a list view with the view's own drag data and drops them before
// row `before` (the row count: after the last row). With `taken` false the list must refuse
// the drag instead.
Step DragRows(int window, int control, int before, bool taken = true);
// What the program does by itself (another program changed a file) is waited for: the
// program's events are taken until `done` holds, failing after kProgramDeadlineSeconds.
inline constexpr int kProgramDeadlineSeconds = 20;
Step WaitUntil(std::function<bool()> done, std::string what);
// Requester answers: the next requester the program shows must be this one.
Step AnswerMessage(MessageAnswer answer, std::string expectedTitle = {}, std::string expectedText = {});
// The same for a message box the program shows by itself: waited for as WaitUntil waits.
Step AwaitMessage(MessageAnswer answer, std::string expectedTitle = {}, std::string expectedText = {});
// Enter on the next message box: its default button answers.
Step PressEnterOnMessage(std::string expectedTitle = {}, std::string expectedText = {});
Step AnswerOpenFile(std::string path); // "" = cancel
Step AnswerSaveFile(std::string path); // "" = cancel
Step AnswerFolder(std::string path);   // "" = cancel
Step AnswerText(std::string text);     // "" = cancel

class GuiScript {
public:
    explicit GuiScript(Gui& gui); // installs itself as the idle hook
    ~GuiScript();                 // removes the hook; reports unplayed steps as test failures
    GuiScript(const GuiScript&) = delete;
    GuiScript& operator=(const GuiScript&) = delete;

    void Add(std::vector<Step> steps);
    Requesters& requesters();  // scripted requesters to hand to the program
    ShellLauncher& launcher(); // records launches instead of starting programs
    // From now on `real` also starts each launch, and the program gets its failures.
    void StartLaunchesWith(ShellLauncher& real);
    const std::vector<std::vector<std::string>>& launches() const;            // program + args, in order
    const std::vector<std::string>& launchFolders() const;                    // working folder of each launch
    const std::vector<std::pair<std::string, std::string>>& messages() const; // (title, text) shown
    bool finished() const;                                                    // every step played

    struct State;

private:
    std::unique_ptr<State> state;
};

} // namespace ruru::platform::testing
