// Step constructors and their descriptions; a failing test names the step in these words.
#include "tests/harness/gui_script.h"

#include <sstream>

namespace ruru::platform::testing {

namespace {

// Builds the Step values that make up a GUI script and turns them back into text for failure
// messages. The constructors go through Make, directly or by way of another constructor, then fill
// the extra fields their kind needs. The fields are shared between kinds, so text may be typed
// text, a path, a URI list or held modifiers, and checked may be a box's state or an expected drop
// result. A constructor, the code that plays the step and Step::Describe must therefore agree on
// what each field means. A window, control or index of -1 marks one the step does not use.
Step Make(Step::Kind kind, int window, int control, int index = -1)
{
    Step step;
    step.kind = kind;
    step.window = window;
    step.control = control;
    step.index = index;
    return step;
}

// The switch has no default, so a compiler can warn when an answer is added without a name; "?"
// covers a value outside the enumeration.
const char* AnswerName(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return "Ok";
    case MessageAnswer::Yes:
        return "Yes";
    case MessageAnswer::No:
        return "No";
    case MessageAnswer::Cancel:
        return "Cancel";
    }
    return "?";
}

} // namespace

Step ClickButton(int window, int control)
{
    return Make(Step::Kind::ClickButton, window, control);
}

Step ChooseMenuItem(int window, int item)
{
    return Make(Step::Kind::ChooseMenuItem, window, item);
}

Step OpenSubmenu(int window, int item)
{
    return Make(Step::Kind::OpenSubmenu, window, item);
}

Step ClickToolButton(int window, int item)
{
    return Make(Step::Kind::ClickToolButton, window, item);
}

Step SelectRow(int window, int control, int row)
{
    return Make(Step::Kind::SelectRow, window, control, row);
}

Step DoubleClickRow(int window, int control, int row)
{
    return Make(Step::Kind::DoubleClickRow, window, control, row);
}

// A negative row asks for a click on the empty area below the rows.
Step RightClickList(int window, int control, int row)
{
    return Make(Step::Kind::RightClickList, window, control, row);
}

// No window is given, because the item is looked up in whichever popup menu is showing when the
// step is played.
Step ChoosePopupItem(int item)
{
    return Make(Step::Kind::ChoosePopupItem, -1, item);
}

// The bytes are stored unchanged and converted to Qt text only when the step is played.
Step TypeText(int window, int control, std::string bytes)
{
    Step step = Make(Step::Kind::TypeText, window, control);
    step.text = std::move(bytes);
    return step;
}

Step ChooseEntry(int window, int control, int index)
{
    return Make(Step::Kind::ChooseEntry, window, control, index);
}

// Names the state to reach, not a click, so playing it twice leaves the box as it was after the
// first time.
Step SetCheck(int window, int control, bool checked)
{
    Step step = Make(Step::Kind::SetCheck, window, control);
    step.checked = checked;
    return step;
}

Step PressCloseBox(int window)
{
    return Make(Step::Kind::PressCloseBox, window, -1);
}

Step ResizeWindow(int window, Size inner)
{
    Step step = Make(Step::Kind::ResizeWindow, window, -1);
    step.size = inner;
    return step;
}

Step DragScrollBar(int window, int control, int position)
{
    return Make(Step::Kind::DragScrollBar, window, control, position);
}

Step DropFiles(int window, int control, const std::vector<std::string>& paths)
{
    // Every byte but the path's slashes escaped, as a file manager may write it.
    std::string list;
    for (const std::string& path : paths) {
        list += "file://";
        for (const char byte : path) {
            constexpr char kHex[] = "0123456789ABCDEF";
            // char may be signed, and a byte above 0x7F would then give a negative table index.
            const auto value = static_cast<unsigned char>(byte);
            // The two hex digits are the byte's high and low halves: 'a' is 0x61, so digits 6 and
            // 1 give "%61".
            list += byte == '/' ? std::string("/") : std::string{'%', kHex[value >> 4], kHex[value & 15]};
        }
        // The text/uri-list format ends each line with CR LF, the last one included.
        list += "\r\n";
    }
    return DropUriList(window, control, std::move(list));
}

// Takes the list as raw text, so a script can drop one that DropFiles would not write, such as a
// list with unescaped names.
Step DropUriList(int window, int control, std::string uriList)
{
    Step step = Make(Step::Kind::DropFiles, window, control);
    step.text = std::move(uriList);
    return step;
}

// `before` is the row the dragged ones should land in front of, or the row count to put them last.
// With `taken` false the step passes only if the list refuses the drag.
Step DragRows(int window, int control, int before, bool taken)
{
    Step step = Make(Step::Kind::DragRows, window, control, before);
    step.checked = taken;
    return step;
}

// The body runs when the script reaches this step, so it sees the state left by the steps before
// it.
Step Check(std::function<void()> body)
{
    Step step = Make(Step::Kind::Check, -1, -1);
    step.body = std::move(body);
    return step;
}

Step AnswerMessage(MessageAnswer answer, std::string expectedTitle, std::string expectedText)
{
    Step step = Make(Step::Kind::AnswerMessage, -1, -1);
    step.answer = answer;
    step.expectedTitle = std::move(expectedTitle);
    step.expectedText = std::move(expectedText);
    return step;
}

// A function cannot be printed, so `what` is kept in the text field to name the wait in a failure
// message.
Step WaitUntil(std::function<bool()> done, std::string what)
{
    Step step = Make(Step::Kind::WaitUntil, -1, -1);
    step.until = std::move(done);
    step.text = std::move(what);
    return step;
}

// Keeps the kind AnswerMessage; only the awaited flag tells the two apart, here and in Describe.
Step AwaitMessage(MessageAnswer answer, std::string expectedTitle, std::string expectedText)
{
    Step step = AnswerMessage(answer, std::move(expectedTitle), std::move(expectedText));
    step.awaited = true;
    return step;
}

// The answer is only a filler that AnswerMessage requires: Describe tests pressEnter first and
// prints "Enter" in its place.
Step PressEnterOnMessage(std::string expectedTitle, std::string expectedText)
{
    Step step = AnswerMessage(MessageAnswer::Cancel, std::move(expectedTitle), std::move(expectedText));
    step.pressEnter = true;
    return step;
}

Step AnswerOpenFile(std::string path)
{
    Step step = Make(Step::Kind::AnswerOpenFile, -1, -1);
    step.text = std::move(path);
    return step;
}

Step AnswerSaveFile(std::string path)
{
    Step step = Make(Step::Kind::AnswerSaveFile, -1, -1);
    step.text = std::move(path);
    return step;
}

Step AnswerFolder(std::string path)
{
    Step step = Make(Step::Kind::AnswerFolder, -1, -1);
    step.text = std::move(path);
    return step;
}

Step PressKey(int window, Step::Key key)
{
    Step step = Make(Step::Kind::PressKey, window, -1);
    step.key = key;
    return step;
}

Step PressShortcut(int window, std::string keys)
{
    Step step = Make(Step::Kind::PressShortcut, window, -1);
    step.text = std::move(keys);
    return step;
}

// The modifiers travel in the text field, where the list click looks for "Ctrl" and "Shift".
// Describe prints only the row, not the held keys.
Step SelectRowWith(int window, int control, int row, std::string modifiers)
{
    Step step = SelectRow(window, control, row);
    step.text = std::move(modifiers);
    return step;
}

// Shares its kind with PressKey and leaves the key at Step's default; the text is typed only if
// that default is Characters.
Step TypeKeys(int window, std::string characters)
{
    Step step = Make(Step::Kind::PressKey, window, -1);
    step.text = std::move(characters);
    return step;
}

Step AnswerText(std::string text)
{
    Step step = Make(Step::Kind::AnswerText, -1, -1);
    step.text = std::move(text);
    return step;
}

// Writes the step much like the call that made it, so SelectRow(1, 2, 3) reads the same in a
// failure message. Each case leaves the bracket open, and the line after the switch closes it for
// all of them.
std::string Step::Describe() const
{
    std::ostringstream out;
    // Prints the name, window and control, and stops there so that a case can add further
    // arguments.
    const auto at = [&](const char* name) { out << name << '(' << window << ", " << control; };
    switch (kind) {
    case Kind::ClickButton:
        at("ClickButton");
        break;
    case Kind::ChooseMenuItem:
        at("ChooseMenuItem");
        break;
    case Kind::OpenSubmenu:
        at("OpenSubmenu");
        break;
    case Kind::ClickToolButton:
        at("ClickToolButton");
        break;
    case Kind::SelectRow:
        at("SelectRow");
        out << ", " << index;
        break;
    case Kind::DoubleClickRow:
        at("DoubleClickRow");
        out << ", " << index;
        break;
    case Kind::RightClickList:
        at("RightClickList");
        out << ", " << index;
        break;
    case Kind::ChoosePopupItem:
        out << "ChoosePopupItem(" << control;
        break;
    case Kind::TypeText:
        at("TypeText");
        out << ", \"" << text << '"';
        break;
    case Kind::ChooseEntry:
        at("ChooseEntry");
        out << ", " << index;
        break;
    case Kind::SetCheck:
        at("SetCheck");
        out << ", " << (checked ? "true" : "false");
        break;
    case Kind::PressCloseBox:
        out << "PressCloseBox(" << window;
        break;
    case Kind::ResizeWindow:
        out << "ResizeWindow(" << window << ", " << size.width << " x " << size.height;
        break;
    case Kind::PressKey:
        out << "PressKey(" << window << ", ";
        // Typed characters and a named key share this kind: the former print their text, the
        // latter only the key's enumeration number.
        if (key == Key::Characters)
            out << '"' << text << '"';
        else
            out << "key " << static_cast<int>(key);
        break;
    case Kind::PressShortcut:
        out << "PressShortcut(" << window << ", \"" << text << '"';
        break;
    case Kind::DragScrollBar:
        at("DragScrollBar");
        out << ", " << index;
        break;
    case Kind::DropFiles:
        at("DropFiles");
        // A URI list can be long, so only its first 200 bytes are shown.
        out << ", \"" << text.substr(0, 200) << '"';
        break;
    case Kind::DragRows:
        at("DragRows");
        // A drag to place 2 that should fail reads "before 2, refused".
        out << ", before " << index << (checked ? "" : ", refused");
        break;
    case Kind::Check:
        out << "Check(";
        break;
    case Kind::WaitUntil:
        out << "WaitUntil(\"" << text << '"';
        break;
    case Kind::AnswerMessage:
        if (pressEnter)
            out << "PressEnterOnMessage(Enter";
        else
            out << (awaited ? "AwaitMessage(" : "AnswerMessage(") << AnswerName(answer);
        // Title and text are printed together if either is set, so an empty one shows as "" and
        // keeps its position.
        if (!expectedTitle.empty() || !expectedText.empty())
            out << ", \"" << expectedTitle << "\", \"" << expectedText << '"';
        break;
    case Kind::AnswerOpenFile:
        out << "AnswerOpenFile(\"" << text << '"';
        break;
    case Kind::AnswerSaveFile:
        out << "AnswerSaveFile(\"" << text << '"';
        break;
    case Kind::AnswerFolder:
        out << "AnswerFolder(\"" << text << '"';
        break;
    case Kind::AnswerText:
        out << "AnswerText(\"" << text << '"';
        break;
    }
    out << ')';
    return out.str();
}

} // namespace ruru::platform::testing
