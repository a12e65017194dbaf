// Event translation lives in widget overrides rather than signal spaghetti: each override
// lets the stock widget act first, so the program reads the new state when it gets the event.
#include "platform/gui_widgets.h"

#include "platform/gui_state.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QValidator>
#include <algorithm>

namespace ruru::platform {

namespace {
// A strip of 26 fills y 0 to 25, so a control placed at y 27 stays clear of it.
constexpr int kToolBarHeight = 26;
}

// The client area is created as a child here, so LayOut can use it without a null check, while the
// menu bar stays null until SetMenuBarWidget.
ProgramWindow::ProgramWindow(Gui& owner, int windowNumber) : gui(owner), number(windowNumber)
{
    clientArea = new ClientArea(*this);
    // Qt hands a widget moves with no button held only when tracking is on, and children do not
    // inherit the setting, so ClientArea turns it on for itself too.
    setMouseTracking(true);
}

void ProgramWindow::SetMenuBarWidget(QWidget* bar)
{
    menuBar = bar;
    LayOut();
}

// A menu bar that does not fit the width wraps onto more rows, so the height is asked for the
// current width. heightForWidth gives -1 when the widget has no such rule, and the size hint then
// stands in.
int ProgramWindow::MenuBarHeight() const
{
    if (menuBar == nullptr)
        return 0;
    const int wrapped = menuBar->heightForWidth(width());
    return wrapped > 0 ? wrapped : menuBar->sizeHint().height();
}

bool ProgramWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
        PushOtherEvent(gui, number, false);
        break;
    default:
        break;
    }
    // The base call must run for the cases above as well: it is what dispatches to resizeEvent,
    // closeEvent and keyPressEvent.
    return QWidget::event(event);
}

void ProgramWindow::keyPressEvent(QKeyEvent* event)
{
    // Reached only when the focused control and those around it left the key alone.
    if (!AnswerDialogKey(gui, number, *event))
        QWidget::keyPressEvent(event);
}

void ProgramWindow::closeEvent(QCloseEvent* event)
{
    // The program decides whether the window closes.
    event->ignore();
    PushEvent(gui, Event{number, EventKind::CloseRequest, 0, 0});
}

void ProgramWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// With a window 300 high and a menu bar of 22, the client area starts at y 22 and is 278 high. A
// window shorter than its menu bar gives it height 0 rather than a negative one.
void ProgramWindow::LayOut()
{
    const int barHeight = MenuBarHeight();
    if (menuBar != nullptr)
        menuBar->setGeometry(0, 0, width(), barHeight);
    clientArea->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

ClientArea::ClientArea(ProgramWindow& window) : QWidget(&window)
{
    setMouseTracking(true);
}

void ClientArea::SetToolBar(QWidget* bar)
{
    toolBar = bar;
    LayOut();
}

void ClientArea::SetStatusBar(QWidget* bar)
{
    statusBar = bar;
    LayOut();
}

void ClientArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

// The bars lie over the client area instead of shrinking it, so control coordinates do not shift
// when a bar is set. Raising puts them above sibling controls that overlap the strips. In an area
// 400 high, a status bar of 22 sits at y 378.
void ClientArea::LayOut()
{
    if (toolBar != nullptr) {
        // The strip ends where the controls below it start (the category box at y 27).
        toolBar->setGeometry(0, 0, width(), std::min(kToolBarHeight, toolBar->sizeHint().height()));
        toolBar->raise();
    }
    if (statusBar != nullptr) {
        const int barHeight = statusBar->sizeHint().height();
        statusBar->setGeometry(0, height() - barHeight, width(), barHeight);
        statusBar->raise();
    }
}

ListViewWidget::ListViewWidget(Gui& owner, int windowNumber, int controlNumber, QWidget* parent)
    : QTableView(parent), gui(owner), window(windowNumber), control(controlNumber)
{
}

void ListViewWidget::mousePressEvent(QMouseEvent* event)
{
    // Looked up before the stock handler runs, so the answer is for the rows as they stood when
    // the button went down.
    const bool onRow = indexAt(event->position().toPoint()).isValid();
    QTableView::mousePressEvent(event);
    if (!onRow) {
        // A click beside the rows leaves no row current, so the program's idea of the
        // current row always matches what the person sees selected.
        selectionModel()->clearCurrentIndex();
        clearSelection();
    }
    // Pushed after the selection is settled, so a click beside the rows is reported with no row
    // current. Other buttons raise no click event here.
    if (event->button() == Qt::LeftButton)
        PushControlEvent(gui, window, control, kListLeftClick);
    else if (event->button() == Qt::RightButton)
        PushControlEvent(gui, window, control, kListRightClick);
}

// Qt sends this in place of the second press, so a left double click on a row reaches the program
// as kListLeftClick followed by kListDoubleClick.
void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        PushControlEvent(gui, window, control, kListDoubleClick);
    else if (event->button() == Qt::RightButton)
        PushControlEvent(gui, window, control, kListRightDoubleClick);
}

void ListViewWidget::keyPressEvent(QKeyEvent* event)
{
    // Return on a current row counts as a double click. Accepting the key keeps it from travelling
    // up to ProgramWindow, where it could also press a dialog button. With no current row the
    // stock view gets it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        PushControlEvent(gui, window, control, kListDoubleClick);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListViewWidget::focusInEvent(QFocusEvent* event)
{
    // Qt makes the first row current when an empty-handed list gets the focus; here a row
    // becomes current only when the person or the program picks one.
    const bool hadCurrent = currentIndex().isValid();
    {
        // The scope spans both Qt's choice of a row and its undoing, so neither raises a control
        // event. A row that was current before the focus came is kept.
        QuietScope quiet(gui);
        QTableView::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->clearCurrentIndex();
    }
}

ComboBoxWidget::ComboBoxWidget(Gui& owner, int windowNumber, int controlNumber, QWidget* parent)
    : QComboBox(parent), gui(owner), window(windowNumber), control(controlNumber)
{
}

// The flag pairs the events: a repeated showPopup while the list is open reports nothing more, and
// hidePopup reports a closing only after a reported opening.
void ComboBoxWidget::showPopup()
{
    QComboBox::showPopup();
    if (!open) {
        open = true;
        PushControlEvent(gui, window, control, kComboOpened);
    }
}

void ComboBoxWidget::hidePopup()
{
    QComboBox::hidePopup();
    if (open) {
        open = false;
        PushControlEvent(gui, window, control, kComboClosed);
    }
}

namespace {

bool IsLineBreak(QChar character)
{
    return character == QLatin1Char('\r') || character == QLatin1Char('\n');
}

// Always accepts, after the fold; the caret keeps its place in the folded text.
class LineBreakFolder final : public QValidator {
public:
    using QValidator::QValidator;

    // Each run of breaks becomes one space, and the caret is carried over as the text is rebuilt.
    // For "a\r\nb" with the caret at 3, the run covers 1 and 2, the result is "a b" and the caret
    // lands at 2, after the space. A caret at 1, before the run, stays at 1.
    State validate(QString& input, int& position) const override
    {
        // Text without breaks leaves both input and position untouched, which is the usual case
        // while typing.
        if (std::none_of(input.cbegin(), input.cend(), IsLineBreak))
            return Acceptable;
        QString folded;
        folded.reserve(input.size());
        int caret = -1;
        for (qsizetype i = 0; i < input.size();) {
            if (i == position)
                caret = static_cast<int>(folded.size());
            if (!IsLineBreak(input[i])) {
                folded += input[i++];
                continue;
            }
            const qsizetype start = i;
            while (i < input.size() && IsLineBreak(input[i]))
                ++i;
            folded += QLatin1Char(' ');
            // Covers a caret inside the run or right behind it; one at its start was already
            // placed at the top of the loop.
            if (position > start && position <= i)
                caret = static_cast<int>(folded.size());
        }
        input = folded;
        // A caret behind the last character is not met by the loop unless the text ends in a run,
        // so -1 means the end of the folded text.
        position = caret < 0 ? static_cast<int>(folded.size()) : caret;
        return Acceptable;
    }
};

} // namespace

OneLineField::OneLineField(const QString& text, QWidget* parent) : QLineEdit(parent)
{
    // Set before the text, so that the initial text is folded too. The field owns the validator as
    // its parent.
    setValidator(new LineBreakFolder(this));
    setText(text);
}

SearchField::SearchField(QWidget* parent) : OneLineField(QString(), parent)
{
    setClearButtonEnabled(true);
}

void SearchField::keyPressEvent(QKeyEvent* event)
{
    // Escape is consumed even when the field is already empty, so it does not reach the window's
    // dialog keys from here. With a modifier it is left to the stock field.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clear();
        event->accept();
        return;
    }
    OneLineField::keyPressEvent(event);
}

void SearchField::focusInEvent(QFocusEvent* event)
{
    OneLineField::focusInEvent(event);
    // A mouse click places the caret itself, and selecting everything would override that.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

HyperlinkLabel::HyperlinkLabel(Gui& owner, int windowNumber, int controlNumber, QWidget* parent)
    : QLabel(parent), gui(owner), window(windowNumber), control(controlNumber)
{
}

void HyperlinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is down resets this, which cancels the click.
    pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press, even outside it, so sliding off the
    // link before letting go cancels the click.
    const bool click =
        pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed = false;
    event->accept();
    if (click)
        PushControlEvent(gui, window, control, kControlActivated);
}

QFont FontFittingWidth(QFont font, const QString& text, qreal width)
{
    constexpr qreal kSmallestPoints = 6.0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto widest = [&lines](const QFont& candidate) {
        const QFontMetricsF metrics(candidate);
        qreal most = 0;
        for (const QString& line : lines)
            most = std::max(most, metrics.horizontalAdvance(line));
        return most;
    };
    // Steps down by half a point but not below the least size: 7.25 goes to 6.75, 6.25, then 6.0,
    // where the loop ends even if the text is still too wide. A font sized in pixels reports -1
    // points and comes back unchanged.
    while (font.pointSizeF() > kSmallestPoints && widest(font) > width)
        font.setPointSizeF(std::max(kSmallestPoints, font.pointSizeF() - 0.5));
    return font;
}

void HyperlinkLabel::paintEvent(QPaintEvent*)
{
    // A link shows its whole target, smaller than its window's captions only when even their
    // least size cannot show it (an address a packager made very long).
    const QRect area = contentsRect();
    QPainter painter(this);
    // Fitted from the widget's own font at each paint, so the text grows back when the link gets
    // wider.
    painter.setFont(FontFittingWidth(font(), text(), static_cast<qreal>(area.width())));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

PictureWidget::PictureWidget(QWidget* parent) : QFrame(parent) {}

void PictureWidget::SetImage(SharedImage shown)
{
    image = std::move(shown);
    update();
}

void PictureWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // QImage trusts the sizes it is given, so a buffer with fewer than width times height pixels
    // would be read past its end. The product is taken in size_t because it could overflow an int.
    // The frame is drawn either way.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() <
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height))
        return;
    // Format_ARGB32 is 0xAARRGGBB per 32-bit value, not premultiplied: the Image layout, so
    // QImage wraps the pixels without a copy.
    const QImage view(reinterpret_cast<const uchar*>(image->pixels.data()), image->width, image->height,
                      static_cast<qsizetype>(image->width) * 4, QImage::Format_ARGB32);
    QPainter painter(this);
    // The picture is not scaled to the widget: a larger one is cut off at the frame, a smaller one
    // leaves the rest of the area as it was.
    painter.setClipRect(contentsRect());
    painter.drawImage(contentsRect().topLeft(), view);
}

EventTap::EventTap(Gui& owner) : gui(owner) {}

bool EventTap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        // The move may be meant for any child widget, so its top-level window is looked up;
        // windows without a number, giving -1, are passed over.
        const int number = WindowNumberOf(gui, widget->window());
        if (number >= 0)
            PushOtherEvent(gui, number, true);
    }
    // The base filter returns false, so the move still reaches its widget.
    return QObject::eventFilter(watched, event);
}

} // namespace ruru::platform
