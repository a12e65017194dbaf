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
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return ToQString(Cell(index.row(), index.column()));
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

void ListViewModel::Clear()
{
    if (rowFirstCell.empty())
        return;
    beginResetModel();
    bytes = std::string();
    ends = std::vector<std::size_t>();
    rowFirstCell = std::vector<std::size_t>();
    garbageBytes = 0;
    endResetModel();
}

void ListViewModel::AppendCells(const ListRow& texts)
{
    rowFirstCell.push_back(ends.size());
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (column < texts.size())
            bytes.append(texts[column]);
        ends.push_back(bytes.size());
    }
}

void ListViewModel::Append(const ListRow& row)
{
    const int at = RowCount();
    beginInsertRows(QModelIndex(), at, at);
    AppendCells(row);
    endInsertRows();
}

void ListViewModel::SetRows(ListRows rows)
{
    beginResetModel();
    const std::size_t width = columns.size();
    rowFirstCell.clear();
    garbageBytes = 0;
    if (width == 0) {
        bytes.clear();
        ends.clear();
    } else {
        bytes = std::move(rows.bytes);
        ends = std::move(rows.ends);
        ends.resize(ends.size() - ends.size() % width); // a cut-off last row is not a row
        rowFirstCell.resize(ends.size() / width);
        for (std::size_t row = 0; row < rowFirstCell.size(); ++row)
            rowFirstCell[row] = row * width;
    }
    endResetModel();
}

bool ListViewModel::SetRow(int row, const ListRow& texts)
{
    if (row < 0 || row >= RowCount())
        return false;
    const auto at = static_cast<std::size_t>(row);
    const std::size_t first = rowFirstCell[at];
    const std::size_t start = first == 0 ? 0 : ends[first - 1];
    garbageBytes += (columns.empty() ? start : ends[first + columns.size() - 1]) - start;
    AppendCells(texts);
    rowFirstCell[at] = rowFirstCell.back();
    rowFirstCell.pop_back();
    CompactIfWasteful();
    const int lastColumn = std::max(0, static_cast<int>(columns.size()) - 1);
    Q_EMIT dataChanged(index(row, 0), index(row, lastColumn));
    return true;
}

void ListViewModel::CompactIfWasteful()
{
    constexpr std::size_t kSlack = std::size_t{1} << 20;
    if (garbageBytes <= kSlack || garbageBytes <= bytes.size() / 2)
        return;
    std::string packedBytes;
    std::vector<std::size_t> packedEnds;
    packedBytes.reserve(bytes.size() - garbageBytes);
    packedEnds.reserve(rowFirstCell.size() * columns.size());
    for (std::size_t& first : rowFirstCell) {
        const std::size_t newFirst = packedEnds.size();
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const std::size_t cell = first + column;
            const std::size_t start = cell == 0 ? 0 : ends[cell - 1];
            packedBytes.append(bytes, start, ends[cell] - start);
            packedEnds.push_back(packedBytes.size());
        }
        first = newFirst;
    }
    bytes = std::move(packedBytes);
    ends = std::move(packedEnds);
    garbageBytes = 0;
}

std::string_view ListViewModel::Cell(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= static_cast<int>(columns.size()))
        return {};
    const std::size_t cell = rowFirstCell[static_cast<std::size_t>(row)] + static_cast<std::size_t>(column);
    const std::size_t start = cell == 0 ? 0 : ends[cell - 1];
    return std::string_view(bytes).substr(start, ends[cell] - start);
}

} // namespace ruru::platform
