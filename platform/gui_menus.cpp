// Menu bar, popup menus, toolbar and status bar. Every menu item, popup item and tool button
// reports its number as a Menu event, so a button and the item it mirrors run one command.
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"
#include "platform/qt_text.h"

#include <QAction>
#include <QIcon>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace ruru::platform {

// Turns trees of MenuEntry values into Qt menus and builds a window's toolbar and status bar.
// While building, each action with a number is noted in a map of its window or popup, and later
// calls find it there to enable, rename or refill it. Choices travel the other way: a triggered
// action pushes an event with the window and its number to the queue. Menu items and tool buttons
// have separate maps, so a number used in both names two independent actions. A window must exist
// before its bars, and a second bar of the same kind is refused.
MenuEntry MenuItem(std::string caption, int item)
{
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Item;
    entry.caption = std::move(caption);
    entry.item = item;
    return entry;
}

// AddEntries reads nothing but the kind of a separator, so the other fields stay at their
// defaults.
MenuEntry MenuSeparator()
{
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Separator;
    return entry;
}

MenuEntry Submenu(std::string caption, std::vector<MenuEntry> entries)
{
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Submenu;
    entry.caption = std::move(caption);
    entry.entries = std::move(entries);
    return entry;
}

// The number is what SetSubmenuEntries later finds the submenu by. A negative one leaves it
// unrecorded, and its entries are still added.
MenuEntry NumberedSubmenu(std::string caption, int item, std::vector<MenuEntry> entries)
{
    MenuEntry entry = Submenu(std::move(caption), std::move(entries));
    entry.item = item;
    return entry;
}

namespace {

// A menu takes a tab for the start of the shortcut's text, cutting the caption there: one in a
// caption (a file name) shows as an arrow.
QString ToMenuCaption(std::string_view bytes)
{
    QString text = ToCaption(bytes);
    text.replace(QLatin1Char('\t'), QChar(0x2192));
    return text;
}

// Fills `menu` (a QMenu or the bar); `onItem` wires each new action to its number.
template <typename Target, typename OnItem>
void AddEntries(Target& menu, const std::vector<MenuEntry>& entries,
                std::map<int, QPointer<QAction>>& actions, const OnItem& onItem)
{
    // Walks the tree depth first and keeps the order of the entries. All levels share one map, so
    // an item deep in a submenu is found by its number alone, and numbers have to be unique across
    // the whole tree.
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Separator:
            menu.addSeparator();
            break;
        case MenuEntry::Kind::Submenu: {
            QMenu* submenu = menu.addMenu(ToMenuCaption(entry.caption));
            // A submenu's action is recorded but not passed to `onItem`: opening a submenu is not
            // a command.
            if (entry.item >= 0)
                actions[entry.item] = submenu->menuAction();
            AddEntries(*submenu, entry.entries, actions, onItem);
            break;
        }
        case MenuEntry::Kind::Item: {
            QAction* action = menu.addAction(ToMenuCaption(entry.caption));
            // If a number occurs twice, the map keeps the later action; the earlier one still
            // reports the number but can no longer be reached by it.
            actions[entry.item] = action;
            onItem(action, entry.item);
            break;
        }
        }
    }
}

// A standard picture wins over the path, which is looked at for StandardImage::None.
QIcon ToolIcon(const ToolButton& button, const QStyle& style)
{
    switch (button.standard) {
    case StandardImage::New:
        return style.standardIcon(QStyle::SP_FileIcon);
    case StandardImage::Open:
        return style.standardIcon(QStyle::SP_DialogOpenButton);
    case StandardImage::Save:
        return style.standardIcon(QStyle::SP_DialogSaveButton);
    case StandardImage::None:
        break;
    }
    const QString path = ToQString(button.iconPath);
    // The file is tested first because a QIcon made from an unreadable path reports no error and
    // merely shows nothing.
    if (!path.isEmpty() && QImageReader(path).canRead())
        return QIcon(path);
    // A blank picture keeps the button its normal size, so it can still be clicked.
    QPixmap blank(16, 16);
    // A new pixmap holds undefined pixels until it is filled.
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// Wires a menu bar item of `window` to the queue.
auto MenuBarItemWiring(Gui& gui, int window)
{
    Gui* owner = &gui;
    // Handed out as a function so that CreateMenuBar and SetSubmenuEntries wire their items alike.
    // The handler holds its own copies of the window and item numbers, and the connection ends
    // with the action. Qt sends `triggered` for a click and for the item's shortcut, so both push
    // the same event.
    return [owner, window](QAction* action, int item) {
        QObject::connect(action, &QAction::triggered, action, [owner, window, item] {
            PushEvent(*owner, Event{window, EventKind::Menu, item, 0});
        });
    };
}

} // namespace

// Fails for an unknown window and for one that already has a bar; SetSubmenuEntries changes the
// contents afterwards.
bool CreateMenuBar(Gui& gui, int window, const std::vector<MenuEntry>& menus)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr || !record->menuBar.isNull())
        return false;
    auto* bar = new QMenuBar(record->widget.get());
    // Keeps the bar inside the window on platforms that would otherwise move it to a shared bar of
    // the desktop.
    bar->setNativeMenuBar(false);
    AddEntries(*bar, menus, record->menuActions, MenuBarItemWiring(gui, window));
    Gui* owner = &gui;
    // Runs after AddEntries has filled the map. Plain items have no menu and are passed over, so
    // the numbered submenus remain.
    for (const auto& [item, action] : record->menuActions) {
        if (QMenu* submenu = action->menu()) {
            // Tells the program that the submenu is opening, so that it can bring the entries up
            // to date. The submenu object outlives SetSubmenuEntries, and with it this connection.
            QObject::connect(submenu, &QMenu::aboutToShow, submenu, [owner, window, number = item] {
                PushEvent(*owner, Event{window, EventKind::SubmenuOpening, number, 0});
            });
        }
    }
    record->menuBar = bar;
    record->widget->SetMenuBarWidget(bar);
    bar->show();
    return true;
}

bool CreatePopupMenu(Gui& gui, int popup, const std::vector<MenuEntry>& entries)
{
    // A popup of the same number is replaced: erasing its record destroys the old menu and the
    // actions in it.
    gui.popups.erase(popup);
    PopupRecord record;
    record.menu = std::make_unique<QMenu>();
    Gui* owner = &gui;
    // The handler holds the popup's number, not the record, which is a local moved into the map
    // below. The window is looked up when the choice is made, since one popup can be shown for
    // different windows; -1 is reported if the popup is no longer in the map.
    AddEntries(*record.menu, entries, record.actions, [owner, popup](QAction* action, int item) {
        QObject::connect(action, &QAction::triggered, action, [owner, popup, item] {
            const auto found = owner->popups.find(popup);
            const int window = found == owner->popups.end() ? -1 : found->second.window;
            PushEvent(*owner, Event{window, EventKind::Menu, item, 0});
        });
    });
    // Moving the record moves just the pointer to the menu, so the menu and its wired actions stay
    // where they are.
    gui.popups[popup] = std::move(record);
    return true;
}

void ShowPopupMenu(Gui& gui, int popup, int window, Point screen)
{
    const auto found = gui.popups.find(popup);
    if (found == gui.popups.end())
        return;
    // Set before the menu opens, as the handler from CreatePopupMenu reads it to name the window
    // of the choice.
    found->second.window = window;
    // Non-blocking: the choice comes back through the queue like any other event.
    found->second.menu->popup(QPoint(screen.x, screen.y));
}

namespace {

// The live action of a menu bar item; null for an unknown window or item.
QAction* FindMenuAction(const Gui& gui, int window, int item)
{
    const WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return nullptr;
    const auto found = record->menuActions.find(item);
    // The map holds guarded pointers, so an action that Qt has deleted reads as null, like an
    // unknown number.
    return found == record->menuActions.end() ? nullptr : found->second.data();
}

} // namespace

// Replaces what a numbered submenu holds, while the submenu keeps its place and caption. Fails for
// an unknown number and for that of a plain item, which has no menu.
bool SetSubmenuEntries(Gui& gui, int window, int submenu, const std::vector<MenuEntry>& entries)
{
    QAction* action = FindMenuAction(gui, window, submenu);
    QMenu* menu = action == nullptr ? nullptr : action->menu();
    if (menu == nullptr)
        return false;
    WindowRecord* record = FindWindow(gui, window);
    const QList<QAction*> old = menu->actions();
    // Must come before the clear, which deletes the actions and would leave nothing to compare
    // with. If items 41 and 42 give way to 41 and 43, 42 leaves the map here and 41 is recorded
    // again below with its new action.
    std::erase_if(record->menuActions,
                  [&old](const auto& numbered) { return old.contains(numbered.second.data()); });
    menu->clear();
    AddEntries(*menu, entries, record->menuActions, MenuBarItemWiring(gui, window));
    return true;
}

// Works on numbered submenus as well. A disabled action does not answer its shortcut either. The
// tool button of the same number is not touched; EnableToolButton does that.
void EnableMenuItem(Gui& gui, int window, int item, bool enabled)
{
    if (QAction* action = FindMenuAction(gui, window, item))
        action->setEnabled(enabled);
}

// False for a disabled item and for an unknown one alike.
bool IsMenuItemEnabled(const Gui& gui, int window, int item)
{
    const QAction* action = FindMenuAction(gui, window, item);
    return action != nullptr && action->isEnabled();
}

void SetMenuItemCaption(Gui& gui, int window, int item, const std::string& caption)
{
    if (QAction* action = FindMenuAction(gui, window, item))
        action->setText(ToMenuCaption(caption));
}

std::string MenuItemCaption(const Gui& gui, int window, int item)
{
    const QAction* action = FindMenuAction(gui, window, item);
    return action == nullptr ? std::string() : FromCaption(action->text());
}

// `keys` is portable text and may name several shortcuts, as in "Ctrl+S; F2". With a
// `focusControl` of 0 or more they work while that control has the focus, otherwise anywhere in
// the window.
bool SetMenuItemShortcut(Gui& gui, int window, int item, std::string_view keys, int focusControl)
{
    QAction* action = FindMenuAction(gui, window, item);
    const QList<QKeySequence> sequences =
        QKeySequence::listFromString(ToQString(keys), QKeySequence::PortableText);
    // One sequence that comes out empty refuses the whole list, so an item never gets part of its
    // shortcuts.
    const bool unknown = std::any_of(sequences.begin(), sequences.end(),
                                     [](const QKeySequence& sequence) { return sequence.isEmpty(); });
    // Tested before anything is changed, so a refused text leaves the earlier shortcuts in force.
    if (action == nullptr || sequences.isEmpty() || unknown)
        return false;
    if (focusControl >= 0) {
        ControlRecord* control = FindControl(gui, window, focusControl);
        if (control == nullptr)
            return false;
        // A widget shortcut counts only for the widgets the action is added to; the menus it
        // sits in never hold the focus, so the control alone lets the key through.
        control->widget->addAction(action);
        action->setShortcutContext(Qt::WidgetShortcut);
    } else {
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // Replaces all earlier shortcuts of the action; it does not add to them.
    action->setShortcuts(sequences);
    return true;
}

// Gives the same portable form that SetMenuItemShortcut takes, so the text can be stored and set
// again. The control it is bound to is not part of it.
std::string MenuItemShortcut(const Gui& gui, int window, int item)
{
    const QAction* action = FindMenuAction(gui, window, item);
    return action == nullptr
               ? std::string()
               : ToBytes(QKeySequence::listToString(action->shortcuts(), QKeySequence::PortableText));
}

// Converts portable text to the form the platform shows its users: on macOS the modifiers appear
// as symbols. Meant for display, while the portable form is the one to store.
std::string ShortcutDisplayText(std::string_view keys)
{
    return ToBytes(QKeySequence::listToString(
        QKeySequence::listFromString(ToQString(keys), QKeySequence::PortableText), QKeySequence::NativeText));
}

bool CreateToolBar(Gui& gui, int window, const std::vector<ToolButton>& buttons)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr || !record->toolBar.isNull())
        return false;
    auto* bar = new QToolBar(record->client.data());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setContentsMargins(0, 0, 0, 0);
    for (const ToolButton& button : buttons) {
        // A negative number makes a separator, so buttons are numbered from 0 up.
        if (button.item < 0) {
            bar->addSeparator();
            continue;
        }
        // Added without a text, since the bar shows icons alone; the tooltip set below is what
        // names the button.
        QAction* action = bar->addAction(ToolIcon(button, *bar->style()), QString());
        action->setToolTip(ToQString(button.tooltip));
        // The button shows only a picture: a screen reader reads its tooltip as its name.
        if (QWidget* buttonWidget = bar->widgetForAction(action))
            buttonWidget->setAccessibleName(ToQString(button.tooltip));
        record->toolActions[button.item] = action;
        Gui* owner = &gui;
        const int item = button.item;
        QObject::connect(action, &QAction::triggered, action, [owner, window, item] {
            PushEvent(*owner, Event{window, EventKind::Menu, item, 0});
        });
    }
    record->toolBar = bar;
    record->client->SetToolBar(bar);
    bar->show();
    return true;
}

// Independent of the menu item with the same number: a command offered in both places has to be
// enabled in both.
void EnableToolButton(Gui& gui, int window, int item, bool enabled)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return;
    if (const auto found = record->toolActions.find(item);
        found != record->toolActions.end() && found->second)
        found->second->setEnabled(enabled);
}

bool IsToolButtonEnabled(const Gui& gui, int window, int item)
{
    const WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    const auto found = record->toolActions.find(item);
    return found != record->toolActions.end() && found->second && found->second->isEnabled();
}

// Makes one label for each width, in order, and the position in `fieldWidths` is the field number
// used later. Widths 100, 80 and 60 give two fixed fields and a third at least 60 wide.
bool CreateStatusBar(Gui& gui, int window, const std::vector<int>& fieldWidths)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr || !record->statusBar.isNull())
        return false;
    auto* bar = new QStatusBar(record->client.data());
    bar->setSizeGripEnabled(false);
    for (std::size_t field = 0; field < fieldWidths.size(); ++field) {
        auto* label = new QLabel(bar);
        // Left to itself, a label guesses the format and would render a text that looks like HTML
        // instead of showing it as written.
        label->setTextFormat(Qt::PlainText);
        const int width = std::max(0, fieldWidths[field]);
        // The last field keeps its width at least and takes the room to the right that would
        // stay empty, so a long text there (a count of millions) is not cut off.
        const bool last = field + 1 == fieldWidths.size();
        if (last)
            label->setMinimumWidth(width);
        else
            label->setFixedWidth(width);
        // Stretch 1 gives the last field the spare room; 0 leaves the others at their width.
        bar->addWidget(label, last ? 1 : 0);
        // The remembered text starts empty, as the label does, so the comparison in SetStatusText
        // holds from the first call.
        record->statusFields.push_back(StatusField{label, {}});
    }
    record->statusBar = bar;
    record->client->SetStatusBar(bar);
    bar->show();
    return true;
}

void SetStatusText(Gui& gui, int window, int field, std::string_view text)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr || field < 0 || field >= static_cast<int>(record->statusFields.size()))
        return;
    StatusField& target = record->statusFields[static_cast<std::size_t>(field)];
    if (target.text == text)
        return; // runs after every event: skip the relayout when nothing changed
    // The program's bytes are kept beside the label: they serve the comparison above and are what
    // StatusText returns, without converting the label's text back.
    target.text = std::string(text);
    if (target.label)
        target.label->setText(ToQString(text));
}

std::string StatusText(const Gui& gui, int window, int field)
{
    const WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr || field < 0 || field >= static_cast<int>(record->statusFields.size()))
        return {};
    return record->statusFields[static_cast<std::size_t>(field)].text;
}

} // namespace ruru::platform
