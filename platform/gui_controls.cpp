// Simple controls and the calls every control shares. Each control keeps the bytes the
// program gave it; reads return those bytes unless the person edited the control.
#include "platform/gui_control_common.h"
#include "platform/gui_widgets.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace ruru::platform {

namespace {
// Qt cuts field texts at 32767 characters; the program's texts may be longer (up to 64000
// bytes), and a cut text would be written back as the task's text.
constexpr int kTextFieldMaxLength = 1 << 24;

} // namespace

// `containers` works as a stack: OpenContainer pushes, CloseContainer pops, and the back entry is
// the innermost open one. The Create functions ask here for the parent before they build their
// widget.
QWidget* ControlParent(WindowRecord& record)
{
    // A page can be destroyed while it is still open, for instance when its panel is replaced, and
    // its entry then reads null. Such entries are dropped from the back until a live one shows:
    // with page A below a destroyed page B, B goes and A is returned.
    while (!record.containers.empty() && record.containers.back().isNull())
        record.containers.pop_back();
    if (!record.containers.empty())
        return record.containers.back().data();
    return record.client.data();
}

// Takes a widget that already has its parent and returns the new record, so that the caller can
// fill in what depends on the kind, such as `text`, `pages` or `scrollPage`. The position in
// `rect` is relative to that parent.
ControlRecord& AddControl(WindowRecord& record, int control, ControlKind kind, QWidget* widget, Rect rect)
{
    if (const auto old = record.controls.find(control); old != record.controls.end()) {
        // Holds the old widget until the end of this block, so its record is erased first and the
        // widget is destroyed after. If Qt has already destroyed the widget, the pointer is null
        // and nothing is deleted.
        std::unique_ptr<QWidget> replaced(old->second.widget.data());
        record.controls.erase(old);
    }
    // Since the old entry is gone, this makes a fresh record: no text, entries or pages of the
    // replaced control carry over.
    ControlRecord& added = record.controls[control];
    added.kind = kind;
    added.widget = widget;
    // The rectangle is kept as asked for, while the widget gets sizes of at least 0: a width of -5
    // stays -5 here and becomes 0 on screen. ControlRect gives this copy back for combo boxes.
    added.requested = rect;
    widget->setGeometry(rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height));
    // Qt does not show a child added to a parent that is already visible until it is told to.
    widget->show();
    return added;
}

// Pushes one entry whenever the window exists, even if the control or page does not, so that a
// matching CloseContainer takes away this entry and not an outer one. The fallback target is the
// window's client: page 2 of a panel with two pages (0 and 1) ends there.
void OpenContainer(Gui& gui, int window, int control, int page)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return;
    QPointer<QWidget> target = record->client.data();
    if (const ControlRecord* container = FindControl(gui, window, control)) {
        // A scroll area has a single inner widget, stored as page 0, so the page argument counts
        // only for other containers.
        const int index = container->kind == ControlKind::ScrollArea ? 0 : page;
        if (index >= 0 && index < static_cast<int>(container->pages.size()))
            target = container->pages[static_cast<std::size_t>(index)];
    }
    record->containers.push_back(target);
}

// Closes the innermost container; with none open it does nothing.
void CloseContainer(Gui& gui, int window)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record != nullptr && !record->containers.empty())
        record->containers.pop_back();
}

// FindControl also returns null when the record is there but its widget has been destroyed, so
// true means a live widget.
bool ControlExists(const Gui& gui, int window, int control)
{
    return FindControl(gui, window, control) != nullptr;
}

void SetControlEnabled(Gui& gui, int window, int control, bool enabled)
{
    // No null test on the widget is needed here or in the other functions that use a found record
    // directly: FindControl hands out only records whose widget still lives.
    if (ControlRecord* record = FindControl(gui, window, control))
        record->widget->setEnabled(enabled);
}

// Qt also reports a widget as disabled while a parent is, so this can be false for a control that
// was never disabled itself.
bool IsControlEnabled(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    const QWidget* widget = record == nullptr ? nullptr : record->widget.data();
    return widget != nullptr && widget->isEnabled();
}

void ResizeControl(Gui& gui, int window, int control, Rect rect)
{
    ControlRecord* record = FindControl(gui, window, control);
    QWidget* widget = record == nullptr ? nullptr : record->widget.data();
    if (widget == nullptr)
        return;
    // Stored before the early return below. A combo box whose asked height goes from 100 to 200
    // keeps the same geometry, yet ControlRect must report 200.
    record->requested = rect;
    int height = std::max(0, rect.height);
    if (record->kind == ControlKind::ComboBox) // the height asked for is that of the open list
        height = widget->sizeHint().height();
    const QRect target(rect.x, rect.y, std::max(0, rect.width), height);
    // An unchanged rectangle skips the refit, which may measure the window's captions at many font
    // sizes.
    if (widget->geometry() == target)
        return;
    widget->setGeometry(target);
    // Moving a control can cover or uncover a neighbour's caption as well as change its own room.
    // The refit starts again from the desktop's size, so captions can grow back too.
    RefitCaptions(gui, window);
}

Rect ControlRect(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    const QWidget* widget = record == nullptr ? nullptr : record->widget.data();
    if (widget == nullptr)
        return {};
    // The widget is only as high as the closed box. Returning the requested rectangle keeps the
    // height of the open list when a caller reads it, changes it and passes it to ResizeControl.
    if (record->kind == ControlKind::ComboBox)
        return record->requested;
    const QRect geometry = widget->geometry();
    return Rect{geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

void FocusControl(Gui& gui, int window, int control)
{
    if (ControlRecord* record = FindControl(gui, window, control))
        record->widget->setFocus(Qt::OtherFocusReason);
}

// Links neighbours in the list pair by pair, from first to last. Numbers without a live control
// are skipped without breaking the chain: for 1, 9, 3 with no control 9, Tab goes from 1 to 3.
void SetTabOrder(Gui& gui, int window, const std::vector<int>& controls)
{
    QWidget* previous = nullptr;
    for (const int control : controls) {
        const ControlRecord* record = FindControl(gui, window, control);
        QWidget* widget = record == nullptr ? nullptr : record->widget.data();
        if (widget == nullptr)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// A text field is the one kind here that compares the widget with the record. A search field's
// record starts with empty text, so typed text differs from it and is converted from the widget.
std::string ControlText(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr)
        return {};
    switch (record->kind) {
    case ControlKind::TextField: {
        const QString shown = static_cast<const QLineEdit*>(record->widget.data())->text();
        // Unedited: the program's own bytes, also when they are not valid UTF-8.
        return shown == ToQString(record->text) ? record->text : ToBytes(shown);
    }
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
        return SelectedEntryText(gui, window, control);
    // The person cannot edit these captions, so the record is enough. The widget of a button or
    // check box holds the ToCaption form, not the program's bytes.
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Label:
    case ControlKind::Hyperlink:
        return record->text;
    default:
        return {};
    }
}

void SetControlText(Gui& gui, int window, int control, std::string_view text)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr)
        return;
    // PushControlEvent drops events while the Gui is quiet. Without this, setting a search field's
    // text would queue an event as if the person had typed it.
    QuietScope quiet(gui);
    switch (record->kind) {
    case ControlKind::TextField:
        // Record and widget must change together: ControlText compares them to tell whether the
        // person has edited the field.
        record->text = std::string(text);
        static_cast<QLineEdit*>(record->widget.data())->setText(ToQString(text));
        break;
    case ControlKind::Button:
    case ControlKind::CheckBox:
        record->text = std::string(text);
        static_cast<QAbstractButton*>(record->widget.data())->setText(ToCaption(text));
        // The new caption may need a smaller size or allow a larger one for the whole window.
        // Nothing happens if FitCaptions has not run for this window.
        RefitCaptions(gui, window);
        break;
    case ControlKind::Label:
    case ControlKind::Hyperlink:
        record->text = std::string(text);
        static_cast<QLabel*>(record->widget.data())->setText(ToQString(text));
        RefitCaptions(gui, window);
        break;
    case ControlKind::ComboBox:
    case ControlKind::ListBox: {
        // Setting the text of a choose-only box selects the entry with that text.
        for (std::size_t i = 0; i < record->entries.size(); ++i) {
            // The bytes must match exactly and the first match wins: with entries "a", "b", "b",
            // the text "b" selects index 1. If none matches, the selection stays as it is.
            if (record->entries[i] == text) {
                SelectEntry(gui, window, control, static_cast<int>(i));
                break;
            }
        }
        break;
    }
    default:
        break;
    }
}

// The other Create functions follow the same steps: find the window, build the widget under
// ControlParent, register it with AddControl. An unknown window returns false before anything is
// built.
bool CreateButton(Gui& gui, int window, int control, Rect rect, std::string_view caption)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* button = new QPushButton(ToCaption(caption), ControlParent(*record));
    // In a QDialog, an auto-default button can answer the Enter key without being the one the
    // program chose.
    button->setAutoDefault(false);
    AddControl(*record, control, ControlKind::Button, button, rect).text = std::string(caption);
    Gui* owner = &gui;
    // The handler captures numbers, not the record, which may be replaced. Naming the button as
    // context ends the connection with it, and the Gui destroys its windows before its own members
    // go, so `owner` outlives the handler.
    QObject::connect(button, &QPushButton::clicked, button, [owner, window, control] {
        PushControlEvent(*owner, window, control, kControlActivated);
    });
    return true;
}

bool CreateCheckBox(Gui& gui, int window, int control, Rect rect, std::string_view caption)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* box = new QCheckBox(ToCaption(caption), ControlParent(*record));
    AddControl(*record, control, ControlKind::CheckBox, box, rect).text = std::string(caption);
    Gui* owner = &gui;
    // `clicked` comes from the person's action; unlike `toggled`, it is not emitted when
    // SetChecked changes the state.
    QObject::connect(box, &QCheckBox::clicked, box, [owner, window, control] {
        PushControlEvent(*owner, window, control, kControlActivated);
    });
    return true;
}

bool IsChecked(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    // The kind is tested before the cast because static_cast does not check the widget's real
    // type.
    return record != nullptr && record->kind == ControlKind::CheckBox &&
           static_cast<const QCheckBox*>(record->widget.data())->isChecked();
}

void SetChecked(Gui& gui, int window, int control, bool checked)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::CheckBox)
        return;
    QuietScope quiet(gui);
    static_cast<QCheckBox*>(record->widget.data())->setChecked(checked);
}

bool CreateTextField(Gui& gui, int window, int control, Rect rect, std::string_view text, bool readOnly)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* field = new OneLineField(ToQString(text), ControlParent(*record));
    field->setReadOnly(readOnly);
    field->setMaxLength(kTextFieldMaxLength);
    // A line edit leaves the cursor at the end of text it is given, so a text wider than the field
    // would show its tail. This shows the beginning.
    field->setCursorPosition(0);
    AddControl(*record, control, ControlKind::TextField, field, rect).text = std::string(text);
    return true;
}

bool CreateSearchField(Gui& gui, int window, int control, Rect rect)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* field = new SearchField(ControlParent(*record));
    field->setMaxLength(kTextFieldMaxLength);
    // Registered as a TextField, so ControlText and SetControlText serve it unchanged. The height
    // comes from the widget's size hint; `rect.height` is not used.
    AddControl(*record, control, ControlKind::TextField, field,
               {rect.x, rect.y, rect.width, field->sizeHint().height()});
    Gui* owner = &gui;
    // textEdited misses the clear button and Esc; textChanged also fires for the program's own
    // changes, which the quiet scope of SetControlText keeps out of the queue.
    QObject::connect(field, &QLineEdit::textChanged, field, [owner, window, control] {
        PushControlEvent(*owner, window, control, kControlActivated);
    });
    return true;
}

bool CreateLabel(Gui& gui, int window, int control, Rect rect, std::string_view text, TextAlign align)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* label = new QLabel(ControlParent(*record));
    label->setTextFormat(Qt::PlainText); // never guess rich text from the program's texts
    label->setText(ToQString(text));
    Qt::Alignment alignment = Qt::AlignTop;
    if (align == TextAlign::Right)
        alignment |= Qt::AlignRight;
    else if (align == TextAlign::Centre)
        alignment |= Qt::AlignHCenter;
    else
        alignment |= Qt::AlignLeft;
    // CaptionFits reads this alignment too: trailing blanks are left out of the measure only for
    // left-aligned labels.
    label->setAlignment(alignment);
    AddControl(*record, control, ControlKind::Label, label, rect).text = std::string(text);
    return true;
}

// Both controls must exist already, and `label` must be a Label: a hyperlink is refused.
void SetLabelFor(Gui& gui, int window, int label, int control)
{
    const ControlRecord* labelRecord = FindControl(gui, window, label);
    ControlRecord* target = FindControl(gui, window, control);
    if (labelRecord == nullptr || target == nullptr || labelRecord->kind != ControlKind::Label)
        return;
    if (auto* labelWidget = qobject_cast<QLabel*>(labelRecord->widget.data()))
        labelWidget->setBuddy(target->widget);
    // Copies the label's text as it is at this call, as the name assistive tools read out for the
    // control.
    target->widget->setAccessibleName(ToQString(labelRecord->text));
}

void SetAccessibleName(Gui& gui, int window, int control, std::string_view name)
{
    if (ControlRecord* record = FindControl(gui, window, control))
        record->widget->setAccessibleName(ToQString(name));
}

bool CreateHyperlink(Gui& gui, int window, int control, Rect rect, std::string_view text, Colour colour)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* link = new HyperlinkLabel(gui, window, control, ControlParent(*record));
    link->setTextFormat(Qt::PlainText);
    link->setText(ToQString(text));
    // The palette is copied, changed in one role and set back, so the other colours stay. QLabel
    // draws plain text in WindowText.
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, QColor(colour.red, colour.green, colour.blue));
    link->setPalette(palette);
    link->setCursor(Qt::PointingHandCursor);
    AddControl(*record, control, ControlKind::Hyperlink, link, rect).text = std::string(text);
    return true;
}

bool CreatePicture(Gui& gui, int window, int control, Rect rect, bool sunkenBorder)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* picture = new PictureWidget(ControlParent(*record));
    if (sunkenBorder) {
        picture->setFrameShape(QFrame::Panel);
        picture->setFrameShadow(QFrame::Sunken);
        picture->setLineWidth(1);
    }
    AddControl(*record, control, ControlKind::Picture, picture, rect);
    return true;
}

void SetPicture(Gui& gui, int window, int control, SharedImage image)
{
    ControlRecord* record = FindControl(gui, window, control);
    // The kind test guards the cast; for other kinds the image is dropped and nothing changes.
    if (record != nullptr && record->kind == ControlKind::Picture)
        static_cast<PictureWidget*>(record->widget.data())->SetImage(std::move(image));
}

SharedImage ShownPicture(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    const auto* picture = record == nullptr || record->kind != ControlKind::Picture
                              ? nullptr
                              : static_cast<const PictureWidget*>(record->widget.data());
    return picture == nullptr ? nullptr : picture->Shown();
}

bool CreateTabPanel(Gui& gui, int window, int control, Rect rect, const std::vector<std::string>& pages)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* tabs = new QTabWidget(ControlParent(*record));
    // Registered before its pages exist, so the loop can append them to the record. Their order
    // there matches the tab indexes, which is what OpenContainer relies on.
    ControlRecord& added = AddControl(*record, control, ControlKind::TabPanel, tabs, rect);
    for (const std::string& title : pages) {
        auto* page = new QWidget;
        // The page is made without a parent because addTab hands it to the tab widget, which then
        // owns it.
        tabs->addTab(page, ToCaption(title));
        added.pages.emplace_back(page);
    }
    return true;
}

int CurrentTabPage(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::TabPanel)
        return -1;
    // Qt also gives -1 for a panel without pages, the same answer as for a control that is no tab
    // panel.
    return static_cast<const QTabWidget*>(record->widget.data())->currentIndex();
}

bool CreateScrollArea(Gui& gui, int window, int control, Rect rect, Size inner, int step)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* area = new QScrollArea(ControlParent(*record));
    area->setFrameShape(QFrame::Panel);
    area->setFrameShadow(QFrame::Sunken);
    // With resizing on, the area would stretch the inner widget to its viewport and override the
    // size the program gave.
    area->setWidgetResizable(false);
    auto* innerWidget = new QWidget;
    innerWidget->resize(std::max(0, inner.width), std::max(0, inner.height));
    area->setWidget(innerWidget);
    // A step of 0 or less becomes 1, so the arrows still move the view.
    area->horizontalScrollBar()->setSingleStep(std::max(1, step));
    area->verticalScrollBar()->setSingleStep(std::max(1, step));
    // The inner widget goes in as page 0, where OpenContainer and SetScrollAreaInnerSize look for
    // it.
    AddControl(*record, control, ControlKind::ScrollArea, area, rect).pages.emplace_back(innerWidget);
    return true;
}

void SetScrollAreaInnerSize(Gui& gui, int window, int control, Size inner)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ScrollArea || record->pages.empty() ||
        record->pages.front().isNull())
        return;
    // The scroll area watches its inner widget's size, so its scroll bars adjust without a further
    // call.
    record->pages.front()->resize(std::max(0, inner.width), std::max(0, inner.height));
}

bool CreateScrollBar(Gui& gui, int window, int control, Rect rect, int minimum, int maximum, int page)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* bar = new QScrollBar(Qt::Horizontal, ControlParent(*record));
    // The bar's range counts the page (the last position is maximum - page + 1), as on the
    // system the program was written for; Qt's range counts positions only.
    const int pageSize = std::max(1, page);
    // For 0 to 99 with a page of 10 the last position is 99 - 10 + 1 = 90. A page larger than the
    // range, say 10 for 0 to 5, would give -4; the inner max raises it to the minimum, and the bar
    // has one position.
    bar->setRange(minimum, std::max(minimum, maximum - pageSize + 1));
    bar->setPageStep(pageSize);
    bar->setSingleStep(1);
    AddControl(*record, control, ControlKind::ScrollBar, bar, rect).scrollPage = pageSize;
    Gui* owner = &gui;
    // actionTriggered comes before the value moves; the event is read later, after it moved.
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [owner, window, control] {
        PushControlEvent(*owner, window, control, kControlActivated);
    });
    // Letting go of the handle triggers no action of its own with Qt's default tracking, so it
    // gets an event here, and the program can read where the drag ended.
    QObject::connect(bar, &QScrollBar::sliderReleased, bar, [owner, window, control] {
        PushControlEvent(*owner, window, control, kControlActivated);
    });
    return true;
}

int ScrollBarPosition(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    // The 0 returned here can also be a real position, so it does not tell whether the bar exists.
    if (record == nullptr || record->kind != ControlKind::ScrollBar)
        return 0;
    return static_cast<const QScrollBar*>(record->widget.data())->value();
}

void SetScrollBarPosition(Gui& gui, int window, int control, int position)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ScrollBar)
        return;
    QuietScope quiet(gui);
    // Qt keeps the value within the range set at creation: with positions 0 to 90, asking for 95
    // gives 90.
    static_cast<QScrollBar*>(record->widget.data())->setValue(position);
}

} // namespace ruru::platform
