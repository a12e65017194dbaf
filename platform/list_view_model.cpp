#include "platform/list_view_model.h"

#include "platform/qt_text.h"

#include <algorithm>

namespace ruru::platform {

ListViewModel::ListViewModel(std::vector<ListColumn> listColumns, QObject* parent)
    : QAbstractTableModel(parent), columns(std::move(listColumns))
{
}

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int ListViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return ToQString(Cell(index.row(), index.column()));
    // Qt guesses the format of a tip; handing it escaped rich text shows the cell as it is.
    if (role == Qt::ToolTipRole) {
        const QString text = ToQString(Cell(index.row(), index.column()));
        if (text.isEmpty())
            return {};
        return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return ToQString(columns[static_cast<std::size_t>(section)].title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList ListViewModel::mimeTypes() const
{
    return {QString::fromLatin1(kRowDragFormat), QStringLiteral("text/uri-list")};
}

Qt::DropActions ListViewModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

bool ListViewModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&)
{
    return false;
}

void ListViewModel::Clear()
{
    if (wholeRows == 0)
        return;
    beginResetModel();
    cells.Clear();
    wholeRows = 0;
    endResetModel();
}

ListRow ListViewModel::Padded(const ListRow& texts) const
{
    ListRow padded(columns.size());
    for (std::size_t column = 0; column < padded.size() && column < texts.size(); ++column)
        padded[column] = texts[column];
    return padded;
}

void ListViewModel::Append(const ListRow& row)
{
    if (columns.empty())
        return;
    beginInsertRows(QModelIndex(), wholeRows, wholeRows);
    for (const std::string& text : Padded(row))
        cells.AddCell(text);
    ++wholeRows;
    endInsertRows();
}

void ListViewModel::SetRows(ListRows rows)
{
    beginResetModel();
    const std::size_t width = columns.size();
    cells = std::move(rows);
    // A cut-off last row is not a row.
    const std::size_t rowsKept = width == 0 ? 0 : cells.CellCount() / width;
    cells.Truncate(rowsKept * width);
    wholeRows = static_cast<int>(rowsKept);
    endResetModel();
}

bool ListViewModel::SetRow(int row, const ListRow& texts)
{
    if (row < 0 || row >= wholeRows)
        return false;
    cells.ReplaceCells(static_cast<std::size_t>(row) * columns.size(), Padded(texts));
    const int lastColumn = std::max(0, static_cast<int>(columns.size()) - 1);
    Q_EMIT dataChanged(index(row, 0), index(row, lastColumn));
    return true;
}

void ListViewModel::SetRowRange(int first, const std::vector<ListRow>& rows)
{
    const int count = std::min(static_cast<int>(rows.size()), wholeRows - std::max(first, 0));
    if (first < 0 || count <= 0)
        return;
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count) * columns.size());
    for (int row = 0; row < count; ++row) {
        for (std::string& text : Padded(rows[static_cast<std::size_t>(row)]))
            texts.push_back(std::move(text));
    }
    cells.ReplaceCells(static_cast<std::size_t>(first) * columns.size(), texts);
    const int lastColumn = std::max(0, static_cast<int>(columns.size()) - 1);
    Q_EMIT dataChanged(index(first, 0), index(first + count - 1, lastColumn));
}

std::string_view ListViewModel::Cell(int row, int column) const
{
    if (row < 0 || row >= wholeRows || column < 0 || column >= static_cast<int>(columns.size()))
        return {};
    return cells.Cell(static_cast<std::size_t>(row) * columns.size() + static_cast<std::size_t>(column));
}

} // namespace ruru::platform
