// The list-like controls: the report list view over its own model, drop-down boxes and list
// boxes. Entries keep the program's bytes beside the widget, so reads never round-trip
// through QString.
#include "platform/gui_control_common.h"
#include "platform/gui_widgets.h"
#include "platform/list_view_model.h"
#include "platform/qt_text.h"

#include <QHeaderView>
#include <QListWidget>
#include <QStringList>
#include <algorithm>
#include <iterator>

namespace ruru::platform {

namespace {

// Builds and drives three list controls, addressed by window and control numbers. A table view
// keeps its rows in a model held by the control record; drop-down and list boxes keep an entries
// vector in the record and matching items in the widget. Calls look the record up again and check
// its kind before casting the widget, and an unknown control gives an empty answer or no change.
// For the boxes one index addresses both the vector and the widget, so both must change together
// and keep the same order. Signals wired at creation become control events, and calls that change
// rows, entries or the selection do so under a QuietScope.
ListViewModel* ModelOf(Gui& gui, int window, int control)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return nullptr;
    return record->model.data();
}

const ListViewModel* ModelOf(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return nullptr;
    return record->model.data();
}

// The gate for calls that work on entries. A list view is refused here, so a caller that finds the
// kind is not ComboBox may cast the widget to QListWidget.
ControlRecord* EntryControl(Gui& gui, int window, int control)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || (record->kind != ControlKind::ComboBox && record->kind != ControlKind::ListBox))
        return nullptr;
    return record;
}

const ControlRecord* EntryControl(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || (record->kind != ControlKind::ComboBox && record->kind != ControlKind::ListBox))
        return nullptr;
    return record;
}

// With 3 entries, 0 to 2 pass and -1 and 3 fail; with none, no index passes. The sign is tested
// before the cast, which would turn -1 into a huge number.
bool InRange(int index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

// Fails for an unknown window. Otherwise the view starts without rows and with single selection;
// AllowSeveralListRows widens that later.
bool CreateListView(Gui& gui, int window, int control, Rect rect, const std::vector<ListColumn>& columns)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* view = new ListViewWidget(gui, window, control, ControlParent(*record));
    auto* model = new ListViewModel(columns, view);
    // Comes before the header is sized and the selection signal is wired: the header gets its
    // sections from the model's columns, and the selection model connected below exists once a
    // model is set.
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setSortingEnabled(false);
    view->setFrameShape(QFrame::StyledPanel);
    view->setFrameShadow(QFrame::Sunken);
    view->verticalHeader()->hide();
    // Fixed row heights keep large lists cheap: nothing is measured per row.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height follows the view's font: a font 16 pixels high gives rows of 20.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column i of the program is section i of the header. A negative width counts as 0.
    for (std::size_t i = 0; i < columns.size(); ++i)
        header->resizeSection(static_cast<int>(i), std::max(0, columns[i].width));
    // The selection stays visible when the list loses the focus.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    // The palette changed above is a copy, so it has to be handed back to the view to take effect.
    view->setPalette(palette);

    ControlRecord& added = AddControl(*record, control, ControlKind::ListView, view, rect);
    // Kept beside the widget so that ModelOf reaches the model without going through the view.
    added.model = model;
    Gui* owner = &gui;
    // The view is the context object, so the connection ends with it. The handler holds the
    // address of `gui`, which must therefore stay valid and unmoved as long as the view lives.
    QObject::connect(
        view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
        [owner, window, control] { PushControlEvent(*owner, window, control, kListSelectionChanged); });
    return true;
}

void ClearListRows(Gui& gui, int window, int control)
{
    if (ListViewModel* model = ModelOf(gui, window, control)) {
        // Stands before the change because Qt sends selection signals during the call itself, not
        // after it.
        QuietScope quiet(gui);
        model->Clear();
    }
}

void AppendListRow(Gui& gui, int window, int control, const ListRow& row)
{
    if (ListViewModel* model = ModelOf(gui, window, control)) {
        QuietScope quiet(gui);
        model->Append(row);
    }
}

// Lays the rows out cell after cell, `columns` cells for each row, so that a position alone tells
// row and column. With 3 columns, the rows {a, b} and {c, d, e, f} become a, b, empty, c, d, e:
// short rows are filled up and long ones cut.
ListRows PackListRows(const std::vector<ListRow>& rows, std::size_t columns)
{
    ListRows packed;
    for (const ListRow& row : rows) {
        for (std::size_t column = 0; column < columns; ++column)
            packed.AddCell(column < row.size() ? std::string_view(row[column]) : std::string_view());
    }
    return packed;
}

// Takes the packed rows by value and moves them on, so a caller that moves them in as well avoids
// a copy of a large list.
void SetListRows(Gui& gui, int window, int control, ListRows rows)
{
    if (ListViewModel* model = ModelOf(gui, window, control)) {
        QuietScope quiet(gui);
        model->SetRows(std::move(rows));
    }
}

void SetListRow(Gui& gui, int window, int control, int row, const ListRow& texts)
{
    if (ListViewModel* model = ModelOf(gui, window, control)) {
        QuietScope quiet(gui);
        model->SetRow(row, texts);
    }
}

// An unknown control and an empty list both answer 0.
int ListRowCount(const Gui& gui, int window, int control)
{
    const ListViewModel* model = ModelOf(gui, window, control);
    return model == nullptr ? 0 : model->RowCount();
}

// Returns a string of its own, so the text stays valid when the rows change afterwards.
std::string ListCellText(const Gui& gui, int window, int control, int row, int column)
{
    const ListViewModel* model = ModelOf(gui, window, control);
    return model == nullptr ? std::string() : std::string(model->Cell(row, column));
}

// Reads the current row, the one the keyboard moves from, which need not be selected when several
// rows may be. SelectedListRows answers for the selection.
int CurrentListRow(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return -1;
    const auto* view = static_cast<const QTableView*>(record->widget.data());
    const QModelIndex current = view->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Makes one row both current and the whole selection. A row outside the list, such as -1, or 5 in
// a list of 5, leaves no row current and none selected.
void SetCurrentListRow(Gui& gui, int window, int control, int row)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return;
    auto* view = static_cast<QTableView*>(record->widget.data());
    const ListViewModel* model = record->model.data();
    QItemSelectionModel* selection = view == nullptr ? nullptr : view->selectionModel();
    if (model == nullptr || selection == nullptr)
        return;
    QuietScope quiet(gui);
    if (row < 0 || row >= model->RowCount()) {
        // Both calls are needed: clearing the current index leaves the selected rows as they were.
        selection->clearCurrentIndex();
        selection->clearSelection();
        return;
    }
    // Column 0 stands for the row, and the Rows flag widens the selection to all its columns.
    // ClearAndSelect drops the rows selected before.
    selection->setCurrentIndex(model->index(row, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Moves neither the current row nor the selection. A row already in sight causes no scrolling, and
// a row outside the list is ignored.
void ScrollListRowIntoView(Gui& gui, int window, int control, int row)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return;
    auto* view = static_cast<QTableView*>(record->widget.data());
    const ListViewModel* model = record->model.data();
    if (view == nullptr || model == nullptr || row < 0 || row >= model->RowCount())
        return;
    view->scrollTo(model->index(row, 0), QAbstractItemView::EnsureVisible);
}

// From here on SelectedListRows can return more than one row, while CurrentListRow still names a
// single one.
void AllowSeveralListRows(Gui& gui, int window, int control)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record != nullptr && record->kind == ControlKind::ListView)
        static_cast<QTableView*>(record->widget.data())
            ->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// The selected rows in ascending order, each once, whatever order they were picked in.
std::vector<int> SelectedListRows(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return {};
    const auto* view = static_cast<const QTableView*>(record->widget.data());
    std::vector<int> rows;
    // Ranges, not indexes: a million selected rows stay a few ranges until listed here.
    for (const QItemSelectionRange& range : view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    // Ranges are blocks of cells in no promised order, and two of them can cover different columns
    // of one row. Ranges 5 to 6 and 2 to 3 arrive as 5, 6, 2, 3 and leave as 2, 3, 5, 6. Sorting
    // comes first because unique removes neighbouring duplicates and no others.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Carries out a move in the model. A drop merely reports its rows and the row they go before,
// through MovedListRows, so the view shows the new order after this call and not by itself.
void MoveListRows(Gui& gui, int window, int control, const ListRowMove& move, bool back)
{
    if (ListViewModel* model = ModelOf(gui, window, control)) {
        QuietScope quiet(gui);
        model->MoveRows(move, back);
    }
}

// Selects `count` rows from `first` on and makes `current` the current row, replacing the earlier
// selection.
void SelectListRowRange(Gui& gui, int window, int control, int first, int count, int current)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView || record->model.isNull())
        return;
    auto* view = static_cast<QTableView*>(record->widget.data());
    const ListViewModel* model = record->model.data();
    // A range that does not fit is refused whole, not shortened: in a list of 10 rows, first 8
    // with count 2 is taken, while count 3 changes nothing.
    if (first < 0 || count <= 0 || first + count > model->RowCount())
        return;
    QuietScope quiet(gui);
    QItemSelectionModel* selection = view->selectionModel();
    const int lastColumn = std::max(0, model->columnCount() - 1);
    // NoUpdate moves the current row without touching the selection, which the next call sets on
    // its own.
    selection->setCurrentIndex(model->index(current, 0), QItemSelectionModel::NoUpdate);
    // Both corners belong to the range, hence the -1: first 4 with count 3 selects rows 4 to 6.
    selection->select(QItemSelection(model->index(first, 0), model->index(first + count - 1, lastColumn)),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CreateComboBox(Gui& gui, int window, int control, Rect rect)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* box = new ComboBoxWidget(gui, window, control, ControlParent(*record));
    box->setEditable(false);
    AddControl(*record, control, ControlKind::ComboBox, box, rect);
    // Finds the control by its number, so it has to follow AddControl.
    ResizeControl(gui, window, control, rect);
    Gui* owner = &gui;
    // Qt sends `activated` when the person picks an entry, even the one already selected, and not
    // when the program calls setCurrentIndex.
    QObject::connect(box, &QComboBox::activated, box, [owner, window, control] {
        PushControlEvent(*owner, window, control, kComboSelectionChanged);
    });
    return true;
}

bool CreateListBox(Gui& gui, int window, int control, Rect rect)
{
    WindowRecord* record = FindWindow(gui, window);
    if (record == nullptr)
        return false;
    auto* box = new QListWidget(ControlParent(*record));
    // Entries are single lines: one height for all, so a long list is not measured entry by entry.
    box->setUniformItemSizes(true);
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    box->setEditTriggers(QAbstractItemView::NoEditTriggers);
    box->setFrameShape(QFrame::StyledPanel);
    box->setFrameShadow(QFrame::Sunken);
    AddControl(*record, control, ControlKind::ListBox, box, rect);
    Gui* owner = &gui;
    // Unlike the drop-down's `activated`, this signal is also sent when the program changes the
    // selection, which is why the scope in SelectEntry and RemoveEntry matters here.
    QObject::connect(box, &QListWidget::itemSelectionChanged, box, [owner, window, control] {
        PushControlEvent(*owner, window, control, kControlActivated);
    });
    QObject::connect(box, &QListWidget::itemDoubleClicked, box, [owner, window, control] {
        PushControlEvent(*owner, window, control, kListDoubleClick);
    });
    return true;
}

void AddEntry(Gui& gui, int window, int control, std::string_view text)
{
    ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr)
        return;
    QuietScope quiet(gui);
    // Vector and widget both grow at the end, so the new entry has the same index in each.
    record->entries.emplace_back(text);
    if (record->kind == ControlKind::ComboBox) {
        auto* box = static_cast<QComboBox*>(record->widget.data());
        // May be -1 for no selection, which is then restored as well. Appending shifts no earlier
        // index, so the number still names the same entry.
        const int before = box->currentIndex();
        box->addItem(ToQString(text));
        box->setCurrentIndex(before); // Qt selects the first entry added; the program did not
    } else {
        static_cast<QListWidget*>(record->widget.data())->addItem(ToQString(text));
    }
}

// Adds many entries with one call to the widget. An empty list of texts returns before anything is
// touched.
void AddEntries(Gui& gui, int window, int control, std::vector<std::string> texts)
{
    ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr || texts.empty())
        return;
    QuietScope quiet(gui);
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(texts.size()));
    // The labels are made first, because the strings are moved out of `texts` below.
    for (const std::string& text : texts)
        labels.append(ToQString(text));
    // An empty box takes over the whole vector; otherwise the strings are moved one by one behind
    // the existing ones. Neither way copies their bytes.
    if (record->entries.empty())
        record->entries = std::move(texts);
    else
        record->entries.insert(record->entries.end(), std::make_move_iterator(texts.begin()),
                               std::make_move_iterator(texts.end()));
    if (record->kind == ControlKind::ComboBox) {
        auto* box = static_cast<QComboBox*>(record->widget.data());
        const int before = box->currentIndex();
        box->addItems(labels);
        box->setCurrentIndex(before);
    } else {
        static_cast<QListWidget*>(record->widget.data())->addItems(labels);
    }
}

void ClearEntries(Gui& gui, int window, int control)
{
    ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr)
        return;
    QuietScope quiet(gui);
    // Vector and widget are emptied together; otherwise EntryCount would go on counting entries
    // the box no longer shows.
    record->entries.clear();
    if (record->kind == ControlKind::ComboBox)
        static_cast<QComboBox*>(record->widget.data())->clear();
    else
        static_cast<QListWidget*>(record->widget.data())->clear();
}

void RemoveEntry(Gui& gui, int window, int control, int index)
{
    ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr || !InRange(index, record->entries.size()))
        return;
    QuietScope quiet(gui);
    // Read before the removal, as Qt changes the widget's selection while it removes. With entry 3
    // selected in a drop-down, removing 1 makes it 2, removing 3 gives -1 and removing 4 leaves 3.
    const int selected = SelectedEntry(gui, window, control);
    record->entries.erase(record->entries.begin() + index);
    if (record->kind == ControlKind::ComboBox) {
        auto* box = static_cast<QComboBox*>(record->widget.data());
        box->removeItem(index);
        // Removing the selected entry leaves none selected rather than a neighbour.
        box->setCurrentIndex(selected == index ? -1 : (selected > index ? selected - 1 : selected));
    } else {
        auto* box = static_cast<QListWidget*>(record->widget.data());
        // takeItem hands the item over to the caller, so the pointer deletes it at the end of the
        // block.
        std::unique_ptr<QListWidgetItem> removed(box->takeItem(index));
        // Qt makes a neighbour current when the current item goes; this undoes it. When another
        // entry was removed, the widget keeps its selected item and its row number shifts by
        // itself.
        if (selected == index) {
            box->clearSelection();
            box->setCurrentRow(-1);
        }
    }
}

// Changes the text in place: indexes and the selection stay as they are. An index outside the
// entries is ignored.
void SetEntryText(Gui& gui, int window, int control, int index, std::string_view text)
{
    ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr || !InRange(index, record->entries.size()))
        return;
    record->entries[static_cast<std::size_t>(index)] = std::string(text);
    if (record->kind == ControlKind::ComboBox)
        static_cast<QComboBox*>(record->widget.data())->setItemText(index, ToQString(text));
    else
        static_cast<QListWidget*>(record->widget.data())->item(index)->setText(ToQString(text));
}

int EntryCount(const Gui& gui, int window, int control)
{
    const ControlRecord* record = EntryControl(gui, window, control);
    return record == nullptr ? 0 : static_cast<int>(record->entries.size());
}

// An empty answer can mean an empty entry, a wrong index or an unknown control; EntryCount tells a
// valid index from the others.
std::string EntryText(const Gui& gui, int window, int control, int index)
{
    const ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr || !InRange(index, record->entries.size()))
        return {};
    return record->entries[static_cast<std::size_t>(index)];
}

// The selection is read from the widget, not kept in the record, so it includes what the person
// has just picked. -1 stands for none.
int SelectedEntry(const Gui& gui, int window, int control)
{
    const ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr)
        return -1;
    if (record->kind == ControlKind::ComboBox)
        return static_cast<const QComboBox*>(record->widget.data())->currentIndex();
    const auto* box = static_cast<const QListWidget*>(record->widget.data());
    const QListWidgetItem* current = box->currentItem();
    // A list box can have a current item that is not selected, for instance after clearSelection,
    // and that counts as no selection.
    return current != nullptr && current->isSelected() ? box->row(current) : -1;
}

// An index outside the entries is taken as a wish to select none, so -1 clears the selection in
// either kind of box.
void SelectEntry(Gui& gui, int window, int control, int index)
{
    ControlRecord* record = EntryControl(gui, window, control);
    if (record == nullptr)
        return;
    QuietScope quiet(gui);
    const int target = InRange(index, record->entries.size()) ? index : -1;
    if (record->kind == ControlKind::ComboBox) {
        static_cast<QComboBox*>(record->widget.data())->setCurrentIndex(target);
        return;
    }
    auto* box = static_cast<QListWidget*>(record->widget.data());
    if (target < 0) {
        box->clearSelection();
        box->setCurrentRow(-1);
    } else {
        box->setCurrentRow(target, QItemSelectionModel::ClearAndSelect);
    }
}

// Goes through EntryText, so the answer is the program's own bytes and not the label converted
// back.
std::string SelectedEntryText(const Gui& gui, int window, int control)
{
    const int selected = SelectedEntry(gui, window, control);
    return selected < 0 ? std::string() : EntryText(gui, window, control, selected);
}

} // namespace ruru::platform
