// One caption size per window. The layouts were drawn for a smaller system font than today's
// desktops use, so a window whose captions do not all fit at the desktop's size draws every
// caption at the one size that fits them all: captions shrunk one by one read as a fault.
// Fields, lists and drop-downs keep the desktop's font: their texts are not captions.
#include "platform/gui_control_common.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace ruru::platform {

namespace {

constexpr qreal kSmallestPoints = 6.0;
constexpr qreal kPointStep = 0.5;

// The layouts give some captions less room than their neighbours cover: a control that
// begins over another's right part ends that one's caption where it begins.
int UncoveredWidth(const WindowRecord& window, const QWidget& widget)
{
    const QRect own = widget.geometry();
    int width = own.width();
    for (const auto& [number, other] : window.controls) {
        const QWidget* neighbour = other.widget.data();
        if (neighbour == nullptr || neighbour == &widget ||
            neighbour->parentWidget() != widget.parentWidget())
            continue;
        const QRect theirs = neighbour->geometry();
        if (theirs.intersects(own) && theirs.x() > own.x())
            width = std::min(width, theirs.x() - own.x());
    }
    return width;
}

bool TextFits(const QFont& font, const QString& text, qreal width, qreal height)
{
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest <= width && metrics.height() * static_cast<qreal>(lines.size()) <= height;
}

// Whether the control's caption shows whole in `font`; true for controls without one.
bool CaptionFits(const WindowRecord& window, const ControlRecord& record, const QFont& font)
{
    QWidget* widget = record.widget.data();
    if (widget == nullptr)
        return true;
    const QStyle* style = widget->style();
    const int width = UncoveredWidth(window, *widget);
    const QString text = ToQString(record.text);
    // A button or check box centres its line in a row taller than any caption font.
    constexpr qreal kAnyHeight = 1e9;
    switch (record.kind) {
    case ControlKind::Button: {
        QStyleOptionButton option;
        option.initFrom(widget);
        option.rect = QRect(0, 0, width, widget->height());
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
        return TextFits(font, text, room.width(), kAnyHeight);
    }
    case ControlKind::CheckBox:
        return TextFits(font, text,
                        width - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) -
                            style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget),
                        kAnyHeight);
    case ControlKind::Label:
    case ControlKind::Hyperlink: {
        QString shown = text;
        // Blanks after a left-aligned label's text take no room anyone sees ("E-mail : ").
        const auto* label = static_cast<const QLabel*>(widget);
        if (label->alignment() & Qt::AlignLeft) {
            while (shown.endsWith(QLatin1Char(' ')))
                shown.chop(1);
        }
        const QRect contents = widget->contentsRect();
        return TextFits(font, shown, width - (widget->width() - contents.width()), contents.height());
    }
    case ControlKind::TabPanel: {
        QTabBar* bar = static_cast<QTabWidget*>(widget)->tabBar();
        bar->setFont(font);
        return bar->sizeHint().width() <= widget->width();
    }
    default:
        return true;
    }
}

bool HasCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Label:
    case ControlKind::Hyperlink:
    case ControlKind::TabPanel:
        return true;
    default:
        return false;
    }
}

void ApplyCaptionFont(ControlRecord& record, const QFont& font)
{
    QWidget* widget = record.widget.data();
    if (widget == nullptr)
        return;
    if (record.kind == ControlKind::TabPanel)
        static_cast<QTabWidget*>(widget)->tabBar()->setFont(font);
    else
        widget->setFont(font);
}

} // namespace

void FitCaptions(Gui& gui, int window)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return;
    record->captionsFitted = true;
    QFont font = QApplication::font();
    const auto allFit = [record](const QFont& candidate) {
        return std::all_of(record->controls.begin(), record->controls.end(),
                           [&](const auto& entry) { return CaptionFits(*record, entry.second, candidate); });
    };
    while (font.pointSizeF() > kSmallestPoints && !allFit(font))
        font.setPointSizeF(std::max(kSmallestPoints, font.pointSizeF() - kPointStep));
    for (auto& [number, control] : record->controls) {
        if (HasCaption(control.kind))
            ApplyCaptionFont(control, font);
    }
}

void RefitCaptions(Gui& gui, int window)
{
    const WindowRecord* record = FindWindow(gui, window);
    if (record != nullptr && record->captionsFitted)
        FitCaptions(gui, window);
}

} // namespace ruru::platform
