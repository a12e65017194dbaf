// What every modal window of the program shares: a window described as a table of controls,
// modal to the toolkit (the other windows stay enabled but take no input), and the wait loop
// that serves it. A dialog is then its table plus the handlers of its own events.
#pragma once

#include "platform/gui.h"

#include <functional>
#include <span>
#include <string_view>

namespace ruru::dialogs {

enum class ControlType {
    TextField,     // one-line text field
    ReadOnlyField, // one-line text field the user cannot type into
    ComboBox,      // drop-down list, choose only; the rectangle's height includes the open list
    ListBox,
    Button,
    CheckBox,
    Label,      // left-aligned text
    RightLabel, // right-aligned text
    CentreLabel,
    Hyperlink,     // one line of text in `colour` with a hand cursor; a click is a control event
    SunkenPicture, // a picture in a sunken frame, empty until the dialog sets one
    TabPanel,      // pages named by `pages`; rows with `panel` set go onto one of them
};

// One row of a dialog's control table. Rows are created in table order; Tab visits them as
// they are seen, top to bottom and left to right. A row on a tab page comes after its panel and
// has its rectangle relative to the page's inner area.
struct ControlSpec {
    int number = -1;
    ControlType type = ControlType::Label;
    platform::Rect rect;
    std::string_view caption; // button, check box, label and link text; a text field's first content
    int labelFor = -1;        // labels only: the control this label names for a screen reader
    int panel = -1;           // the tab panel this control lies on; -1: the window itself
    int page = 0;             // the page of `panel`, from 0
    std::span<const std::string_view> pages{}; // tab panels only: the page titles in order
    platform::Colour colour{};                 // hyperlinks only
};

struct DialogSpec {
    int window = -1;
    std::string_view title;
    platform::Size inner;   // client area in pixels
    int defaultButton = -1; // what Return and Enter press; -1: none (a focused button still is)
    int cancelButton = -1;  // what Escape presses; -1: Escape is the close box
};

// Opens the window centred over the active window (its left and top edges never negative; on
// the screen when no window is active), fixed size with a close box only, modal and topmost,
// and creates the controls in table order, their captions at one size. False when the window
// cannot be opened.
bool OpenDialog(platform::Gui& gui, const DialogSpec& dialog, std::span<const ControlSpec> controls);

enum class DialogStep { Continue, End };

struct DialogHandlers {
    // A control event of the dialog's own window, by the control's number; End closes the
    // dialog. Its close box always closes it; its other events pass.
    std::function<DialogStep(int control)> onControl;
    // After every event the loop takes, of whatever window: the enable rules. May be empty.
    std::function<void()> afterEvent;
};

// Waits for events until the close box or onControl ends the dialog. Events of every other window are taken
// and dropped, so a click in the main window is neither carried out now nor after the dialog. A change of the
// watched folder concerns no window: it is held aside and queued again when the dialog ends, so the program
// still follows its file once the person is done. Returns the last event taken; the window is left open for
// the caller to read and close.
platform::Event RunDialog(platform::Gui& gui, int window, const DialogHandlers& handlers);

} // namespace ruru::dialogs
