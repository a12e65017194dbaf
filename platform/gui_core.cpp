// The event queue and its pump. One deque of program events filled by widget overrides and
// signal handlers; WaitEvent runs Qt until something lands there. The idle hook runs before
// each block so a test script can act exactly when the program waits for the person.
#include "platform/folder_watcher.h"
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"

#include <QEvent>
#include <QMenu>
#include <algorithm>
#include <utility>

namespace ruru::platform {

WindowRecord::WindowRecord() = default;
WindowRecord::~WindowRecord() = default;
WindowRecord::WindowRecord(WindowRecord&&) noexcept = default;
WindowRecord& WindowRecord::operator=(WindowRecord&&) noexcept = default;

PopupRecord::PopupRecord() = default;
PopupRecord::~PopupRecord() = default;
PopupRecord::PopupRecord(PopupRecord&&) noexcept = default;
PopupRecord& PopupRecord::operator=(PopupRecord&&) noexcept = default;

Gui::Gui() = default;

Gui::~Gui()
{
    // Widgets go first and quietly: their teardown must not queue events for a dead Gui.
    ++quiet;
    folderWatcher.reset();
    windows.clear();
    popups.clear();
    if (tap && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(tap.get());
    tap.reset();
}

void GuiDeleter::operator()(Gui* gui) const
{
    std::unique_ptr<Gui> owned(gui);
}

GuiHandle CreateGui(int& argc, char** argv)
{
    GuiHandle gui(new Gui);
    if (QApplication::instance() == nullptr)
        gui->ownedApp = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    gui->tap = std::make_unique<EventTap>(*gui);
    QCoreApplication::instance()->installEventFilter(gui->tap.get());
    return gui;
}

void SetIdleHook(Gui& gui, std::function<void()> hook)
{
    gui.idleHook = std::move(hook);
}

Event WaitEvent(Gui& gui)
{
    while (gui.queue.empty()) {
        // No Qt loop runs underneath, so objects Qt released with deleteLater go here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!gui.queue.empty())
            break;
        if (gui.idleHook) {
            // A copy: the hook may replace or clear itself while it runs.
            const std::function<void()> hook = gui.idleHook;
            hook();
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const Event event = gui.queue.front();
    gui.queue.pop_front();
    return event;
}

namespace {

// Installed last, so it sees every event before the widgets and the program's own tap.
class InputSwallower final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void DropPendingEvents(Gui& gui)
{
    InputSwallower swallower;
    QCoreApplication::instance()->installEventFilter(&swallower);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&swallower);
    // A change of the watched folder is no input of the person's: it stays.
    const bool folderChanged = std::any_of(gui.queue.begin(), gui.queue.end(), [](const Event& event) {
        return event.kind == EventKind::FolderChanged;
    });
    gui.queue.clear();
    if (folderChanged)
        gui.queue.push_back(Event{-1, EventKind::FolderChanged, 0, 0});
}

void PostEventFromAnyThread(Gui& gui, Event event)
{
    // The tap lives as long as the Gui and in its thread: a call queued on it runs there, and
    // is discarded with it.
    Gui* owner = &gui;
    QMetaObject::invokeMethod(
        gui.tap.get(), [owner, event] { PushEvent(*owner, event); }, Qt::QueuedConnection);
}

void PushEvent(Gui& gui, Event event)
{
    gui.queue.push_back(event);
}

void PushControlEvent(Gui& gui, int window, int control, int type)
{
    if (gui.quiet > 0)
        return;
    gui.queue.push_back(Event{window, EventKind::Control, control, type});
}

void PushOtherEvent(Gui& gui, int window, bool coalesce)
{
    if (coalesce) {
        for (const Event& queued : gui.queue) {
            if (queued.window == window && queued.kind == EventKind::Other)
                return;
        }
    }
    gui.queue.push_back(Event{window, EventKind::Other, 0, 0});
}

WindowRecord* FindWindow(Gui& gui, int window)
{
    const auto found = gui.windows.find(window);
    return found == gui.windows.end() || !found->second.widget ? nullptr : &found->second;
}

const WindowRecord* FindWindow(const Gui& gui, int window)
{
    const auto found = gui.windows.find(window);
    return found == gui.windows.end() || !found->second.widget ? nullptr : &found->second;
}

ControlRecord* FindControl(Gui& gui, int window, int control)
{
    // One look-up for both: the records themselves are not const, only the access path.
    return const_cast<ControlRecord*>(FindControl(std::as_const(gui), window, control));
}

const ControlRecord* FindControl(const Gui& gui, int window, int control)
{
    const WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return nullptr;
    const auto found = record->controls.find(control);
    if (found == record->controls.end() || found->second.widget.isNull())
        return nullptr;
    return &found->second;
}

int WindowNumberOf(const Gui& gui, const QWidget* topLevel)
{
    if (topLevel == nullptr)
        return -1;
    for (const auto& [number, record] : gui.windows) {
        if (record.widget.get() == topLevel)
            return number;
    }
    return -1;
}

QWidget* ClientWidget(Gui& gui, int window)
{
    WindowRecord* record = FindWindow(gui, window);
    return record == nullptr ? nullptr : record->client.data();
}

} // namespace ruru::platform
