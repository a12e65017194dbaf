// Top-level windows. Sizes are inner sizes (menu bar included), positions are the outer
// top-left; placement is computed here so centring never depends on the window manager.
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"
#include "platform/qt_text.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace ruru::platform {

namespace {

// Builds the flags from nothing each time, so the result depends only on the frame and the topmost
// choice. OpenWindow and SetTopmost both use it, which keeps the title bar buttons the same when
// topmost changes.
Qt::WindowFlags FlagsFor(const WindowFrame& frame, bool topmost)
{
    // CustomizeWindowHint turns off the default title bar set, so a button appears only when its
    // hint is added below.
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (frame.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (frame.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (frame.maximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    if (topmost)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

QRect ScreenRect()
{
    // geometry() is the whole primary screen, task bar area included. Without a screen, 800 by 600
    // stands in, so placement still has a rectangle to centre on.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? QRect(0, 0, 800, 600) : screen->geometry();
}

QPoint PlacementFor(Size inner, Placement placement)
{
    // The screen stays the reference when CentreOverActive is asked for but no window of this
    // program is active.
    QRect around = ScreenRect();
    if (placement == Placement::CentreOverActive) {
        if (const QWidget* active = QApplication::activeWindow(); active != nullptr)
            around = active->frameGeometry();
    }
    const QPoint centre = around.center();
    // On an 800 by 600 screen QRect's centre is (399, 299), so a 300 by 200 window goes to (249,
    // 199). A window larger than its reference could come out negative and is held at 0.
    return QPoint(std::max(0, centre.x() - inner.width / 2), std::max(0, centre.y() - inner.height / 2));
}

void ApplySize(WindowRecord& record, Size inner)
{
    // Negative sizes become 0 before they reach the widget.
    const QSize size(std::max(0, inner.width), std::max(0, inner.height));
    if (record.frame.sizable) {
        // resize() is bounded by the widget's minimum and maximum, so both limits are lifted
        // first.
        record.widget->setMinimumSize(0, 0);
        record.widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        record.widget->resize(size);
    } else {
        record.widget->setFixedSize(size);
    }
}

} // namespace

bool OpenWindow(Gui& gui, int window, std::string_view title, Size inner, WindowFrame frame,
                Placement placement)
{
    // A number names one window at a time: opening a number in use closes the old window first.
    if (gui.windows.contains(window))
        CloseWindow(gui, window);
    // Worked out before the new window is shown and activated, so CentreOverActive still means the
    // window that was active until now.
    const QPoint position = PlacementFor(inner, placement);

    WindowRecord record;
    record.widget = std::make_unique<ProgramWindow>(gui, window);
    record.client = record.widget->Client();
    record.frame = frame;
    record.title = std::string(title);
    record.widget->setWindowFlags(FlagsFor(frame, false));
    // The toolkit's own blocking, not just the dialog loop dropping events: a click under a
    // modal window would still move a list's selection.
    if (frame.modal)
        record.widget->setWindowModality(Qt::ApplicationModal);
    record.widget->setWindowTitle(ToWindowTitle(title));
    ApplySize(record, inner);
    record.widget->move(position);

    // Taken before the record is moved into the map. The move hands over ownership but leaves the
    // widget where it is, so the pointer stays good.
    ProgramWindow* widget = record.widget.get();
    gui.windows[window] = std::move(record);
    // Shown only once the record is in the map, so a lookup by number during showing finds it.
    widget->show();
    widget->activateWindow();
    return true;
}

void CloseWindow(Gui& gui, int window)
{
    const auto found = gui.windows.find(window);
    if (found == gui.windows.end())
        return;
    // Detach the record first: the widget's teardown may call back into the Gui.
    WindowRecord record = std::move(found->second);
    gui.windows.erase(found);
    // Locals are destroyed in reverse order, so this scope ends before the record does. The
    // explicit reset makes the widget go while the scope is still in force.
    QuietScope quiet(gui);
    record.widget.reset();
}

bool IsWindowOpen(const Gui& gui, int window)
{
    return FindWindow(gui, window) != nullptr;
}

void SetWindowTitle(Gui& gui, int window, std::string_view title)
{
    if (WindowRecord* record = FindWindow(gui, window)) {
        // The text is kept as given because WindowTitle answers from this copy, not from the
        // converted title on the widget.
        record->title = std::string(title);
        record->widget->setWindowTitle(ToWindowTitle(title));
    }
}

std::string WindowTitle(const Gui& gui, int window)
{
    const WindowRecord* record = FindWindow(gui, window);
    return record == nullptr ? std::string() : record->title;
}

void SetTopmost(Gui& gui, int window, bool on)
{
    WindowRecord* record = FindWindow(gui, window);
    // Leaving early when nothing changes spares the window being hidden and shown again.
    if (record == nullptr || IsTopmost(gui, window) == on)
        return;
    // Changing the flags hides a window; show it again where it was.
    const QPoint position = record->widget->pos();
    // Read before the flags change, since afterwards the window would count as hidden. A window
    // that was already hidden stays so.
    const bool visible = record->widget->isVisible();
    record->widget->setWindowFlags(FlagsFor(record->frame, on));
    record->widget->move(position);
    if (visible)
        record->widget->show();
}

void ActivateWindow(Gui& gui, int window)
{
    if (WindowRecord* record = FindWindow(gui, window)) {
        record->widget->raise();
        record->widget->activateWindow();
    }
}

bool IsTopmost(const Gui& gui, int window)
{
    const WindowRecord* record = FindWindow(gui, window);
    // The widget's own flags are the only record of this state; WindowRecord's frame does not hold
    // it.
    return record != nullptr && record->widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

Size InnerSize(const Gui& gui, int window)
{
    const WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return {};
    // For a top-level widget width() and height() leave out the window frame, which matches what
    // ApplySize sets.
    return Size{record->widget->width(), record->widget->height()};
}

void SetInnerSize(Gui& gui, int window, Size inner)
{
    if (WindowRecord* record = FindWindow(gui, window))
        ApplySize(*record, inner);
}

// Raises a too small width or height to the minimum and returns the resulting size. With 300 by
// 100 and a minimum of 400 by 200, the window goes to 400 by 100 and then to 400 by 200. When both
// already suffice the window is not touched.
Size HoldMinimumInnerSize(Gui& gui, int window, Size inner, Size minimum)
{
    if (inner.width < minimum.width) {
        inner.width = minimum.width;
        SetInnerSize(gui, window, inner);
    }
    if (inner.height < minimum.height) {
        inner.height = minimum.height;
        SetInnerSize(gui, window, inner);
    }
    return inner;
}

Point OuterPosition(const Gui& gui, int window)
{
    const WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return {};
    // pos() of a top-level widget includes the frame, and move() takes the same point, so a
    // position read here can be given back to MoveWindow.
    const QPoint position = record->widget->pos();
    return Point{position.x(), position.y()};
}

void MoveWindow(Gui& gui, int window, Point outerTopLeft)
{
    if (WindowRecord* record = FindWindow(gui, window))
        record->widget->move(outerTopLeft.x, outerTopLeft.y);
}

int ActiveWindow(const Gui& gui)
{
    return WindowNumberOf(gui, QApplication::activeWindow());
}

Size ScreenSize(const Gui&)
{
    const QRect screen = ScreenRect();
    return Size{screen.width(), screen.height()};
}

Point MousePosition(const Gui&)
{
    const QPoint position = QCursor::pos();
    return Point{position.x(), position.y()};
}

void RepaintWindow(Gui& gui, int window)
{
    // update() only queues a paint for the event loop, and several requests may merge into one.
    // RepaintWindowNow paints before it returns.
    if (WindowRecord* record = FindWindow(gui, window))
        record->widget->update();
}

void RepaintWindowNow(Gui& gui, int window)
{
    if (WindowRecord* record = FindWindow(gui, window))
        record->widget->repaint();
}

WaitCursorScope::WaitCursorScope(Gui&)
{
    // Override cursors form an application-wide stack. Each scope pushes one and its destructor
    // pops one, so after an inner scope ends the outer one still shows the wait cursor.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursorScope::~WaitCursorScope()
{
    QGuiApplication::restoreOverrideCursor();
}

bool IsWaitCursorShown(const Gui&)
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

} // namespace ruru::platform
