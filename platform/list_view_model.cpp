// Rows keep their bytes; data() decodes on demand, so only visible cells ever become QStrings.
#include "platform/list_view_model.h"

#include "platform/qt_text.h"

namespace ruru::platform {

namespace {
const std::string kNoText;
}

ListViewModel::ListViewModel(std::vector<ListColumn> listColumns, QObject* parent)
    : QAbstractTableModel(parent), columns(std::move(listColumns))
{
}

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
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
    if (rows.empty())
        return;
    beginResetModel();
    rows.clear();
    endResetModel();
}

void ListViewModel::Append(ListRow row)
{
    const int at = static_cast<int>(rows.size());
    beginInsertRows(QModelIndex(), at, at);
    rows.push_back(std::move(row));
    endInsertRows();
}

void ListViewModel::SetRows(std::vector<ListRow> newRows)
{
    beginResetModel();
    rows = std::move(newRows);
    endResetModel();
}

bool ListViewModel::SetRow(int row, ListRow texts)
{
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return false;
    rows[static_cast<std::size_t>(row)] = std::move(texts);
    const int lastColumn = std::max(0, static_cast<int>(columns.size()) - 1);
    Q_EMIT dataChanged(index(row, 0), index(row, lastColumn));
    return true;
}

const std::string& ListViewModel::Cell(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0)
        return kNoText;
    const ListRow& texts = rows[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(texts.size()))
        return kNoText;
    return texts[static_cast<std::size_t>(column)];
}

} // namespace ruru::platform
