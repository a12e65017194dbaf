// Drops on a list view. Files come from other programs as file URLs; rows come from the view's
// own drag, marked so that a drag from another list or another run of the program is not taken
// for one. Either way the view only reports what was dropped: the program changes its document
// and then the rows, so Qt never moves a row of the model on its own.
#include "platform/gui_control_common.h"
#include "platform/gui_widgets.h"
#include "platform/list_view_model.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <algorithm>
#include <optional>

namespace ruru::platform {

namespace {

// The marks of this view in this process, followed by the rows.
QByteArray RowDragMarks(const QWidget& view)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
           QByteArray::number(reinterpret_cast<quintptr>(&view));
}

// The rows of a drag that this view started; nothing for any other drag.
std::optional<std::vector<int>> OwnDraggedRows(const QWidget& view, const QMimeData* data)
{
    const QString format = QString::fromLatin1(kRowDragFormat);
    if (data == nullptr || !data->hasFormat(format))
        return std::nullopt;
    const QList<QByteArray> parts = data->data(format).split(' ');
    const QList<QByteArray> marks = RowDragMarks(view).split(' ');
    if (parts.size() < 2 || parts[0] != marks[0] || parts[1] != marks[1])
        return std::nullopt;
    std::vector<int> rows;
    for (qsizetype part = 2; part < parts.size(); ++part) {
        bool ok = false;
        const int row = parts[part].toInt(&ok);
        if (!ok)
            return std::nullopt;
        rows.push_back(row);
    }
    return rows;
}

// The dropped file URIs read from the list's own bytes: QUrl would decode them as UTF-8.
FileUriList DroppedUris(const QMimeData* data)
{
    const QString format = QStringLiteral("text/uri-list");
    if (data == nullptr || !data->hasFormat(format))
        return {};
    const QByteArray bytes = data->data(format);
    return ReadFileUriList(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool NamesFiles(const FileUriList& files)
{
    return !files.paths.empty() || files.otherHosts > 0;
}

ListViewWidget* ListViewOf(Gui& gui, int window, int control)
{
    ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return nullptr;
    return static_cast<ListViewWidget*>(record->widget.data());
}

const QAbstractItemView* ListViewOf(const Gui& gui, int window, int control)
{
    const ControlRecord* record = FindControl(gui, window, control);
    if (record == nullptr || record->kind != ControlKind::ListView)
        return nullptr;
    return static_cast<const QAbstractItemView*>(record->widget.data());
}

// Takes what the event with this serial carries, and forgets what older events carried (those
// events were dropped unread).
template <typename Payload> Payload TakePayload(std::map<int, Payload>& payloads, const Event& event)
{
    Payload taken{};
    const auto found = payloads.find(event.type);
    if (found != payloads.end())
        taken = std::move(found->second);
    payloads.erase(payloads.begin(), payloads.upper_bound(event.type));
    return taken;
}

} // namespace

QMimeData* RowDragData(const QWidget& view, const std::vector<int>& rows)
{
    QByteArray bytes = RowDragMarks(view);
    for (const int row : rows)
        bytes += ' ' + QByteArray::number(row);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kRowDragFormat), bytes);
    return data;
}

void ListViewWidget::startDrag(Qt::DropActions)
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(RowDragData(*this, rows));
    // Whatever the drop answers, the rows stay: a move reaches the program as an event.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

namespace {

// Whether the view takes this drag: its own rows while row drags are on, or files (those of
// another machine too, so that the person is told why they are left out).
bool Takes(const QAbstractItemView& view, const QMimeData* data)
{
    if (OwnDraggedRows(view, data))
        return view.dragEnabled();
    return NamesFiles(DroppedUris(data));
}

} // namespace

void ListViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!Takes(*this, event->mimeData())) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
    event->acceptProposedAction();
}

void ListViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!Takes(*this, event->mimeData())) {
        event->ignore();
        return;
    }
    QTableView::dragMoveEvent(event); // draws where it lands and scrolls near the edges
    event->acceptProposedAction();
}

void ListViewWidget::dropEvent(QDropEvent* event)
{
    const QMimeData* dropped = event->mimeData();
    const std::optional<std::vector<int>> rows = OwnDraggedRows(*this, dropped);
    FileUriList files = rows ? FileUriList() : DroppedUris(dropped);
    const bool taken = rows ? dragEnabled() : NamesFiles(files);
    // Qt's own handling only ends the drag's drawing and scrolling: the model takes no drop.
    QTableView::dropEvent(event);
    if (!taken) {
        event->ignore();
        return;
    }
    if (rows) {
        // Dropped on the upper half of a row: before it; on the lower half: after it.
        const QPoint point = event->position().toPoint();
        const QModelIndex index = indexAt(point);
        int before = model()->rowCount();
        if (index.isValid())
            before = point.y() < visualRect(index).center().y() ? index.row() : index.row() + 1;
        PushRowsMoved(gui, window, control, ListRowMove{*rows, before});
    } else {
        PushFilesDropped(gui, window, control, std::move(files));
    }
    event->setDropAction(rows ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void PushFilesDropped(Gui& gui, int window, int control, FileUriList files)
{
    const int serial = ++gui.dropSerial;
    gui.droppedFiles[serial] = std::move(files);
    PushEvent(gui, Event{window, EventKind::FilesDropped, control, serial});
}

void PushRowsMoved(Gui& gui, int window, int control, ListRowMove move)
{
    const int serial = ++gui.dropSerial;
    gui.rowMoves[serial] = std::move(move);
    PushEvent(gui, Event{window, EventKind::RowsMoved, control, serial});
}

void AcceptListDrops(Gui& gui, int window, int control)
{
    if (ListViewWidget* view = ListViewOf(gui, window, control)) {
        view->setDragDropMode(view->dragEnabled() ? QAbstractItemView::DragDrop
                                                  : QAbstractItemView::DropOnly);
        view->setDragDropOverwriteMode(false);
        view->viewport()->setAcceptDrops(true);
    }
}

FileUriList DroppedFiles(Gui& gui, const Event& event)
{
    if (event.kind != EventKind::FilesDropped)
        return {};
    return TakePayload(gui.droppedFiles, event);
}

void AllowListRowDrag(Gui& gui, int window, int control, bool on)
{
    if (ListViewWidget* view = ListViewOf(gui, window, control)) {
        const bool drops = view->acceptDrops();
        view->setDragDropMode(on ? (drops ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly)
                                 : (drops ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop));
        view->setDefaultDropAction(Qt::MoveAction);
    }
}

bool IsListRowDragAllowed(const Gui& gui, int window, int control)
{
    const QAbstractItemView* view = ListViewOf(gui, window, control);
    return view != nullptr && view->dragEnabled();
}

ListRowMove MovedListRows(Gui& gui, const Event& event)
{
    if (event.kind != EventKind::RowsMoved)
        return {};
    return TakePayload(gui.rowMoves, event);
}

} // namespace ruru::platform
