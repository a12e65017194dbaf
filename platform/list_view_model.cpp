/*
 * Presents a flat run of cells to Qt as a table. A shown row goes through StoredRow to its stored
 * row, which times the column count plus the column gives the cell. Changes to the number of rows
 * are wrapped in Qt's begin and end calls, while edits and moves within the table only report
 * dataChanged. wholeRows, the cells and a non-empty order must agree with each other, so a method
 * that changes the row count updates all three.
 */
#include "platform/list_view_model.h"

#include "model/move_together.h"
#include "platform/qt_text.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace ruru::platform {

// Nothing below changes the columns afterwards; cell positions are multiples of their number, so
// the stored cells would no longer line up if it changed.
ListViewModel::ListViewModel(std::vector<ListColumn> listColumns, QObject* parent)
    : QAbstractTableModel(parent), columns(std::move(listColumns))
{
}

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell, and a table has none.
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
        // pre-wrap keeps the line breaks and runs of spaces that rich text would otherwise fold
        // together.
        return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers get nothing, where the base class would number them.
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
    // The base class gives no flags for an invalid index, so adding them here also lets the empty
    // area accept drops.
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
    // A reset makes views drop their selection, so an empty table skips it.
    if (wholeRows == 0)
        return;
    beginResetModel();
    cells.Clear();
    order.clear();
    wholeRows = 0;
    endResetModel();
}

// Every stored row must have exactly one cell per column. With three columns, one text gains two
// empty cells, and five texts lose the last two.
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
    // Qt wants the first and last new row, both inclusive and announced before the data changes;
    // for one row they are equal.
    beginInsertRows(QModelIndex(), wholeRows, wholeRows);
    for (const std::string& text : Padded(row))
        cells.AddCell(text);
    // An empty order already maps each row to itself. Otherwise the new row needs its own entry:
    // after five rows it is stored row 5.
    if (!order.empty())
        order.push_back(static_cast<std::uint32_t>(wholeRows));
    ++wholeRows;
    endInsertRows();
}

void ListViewModel::SetRows(ListRows rows)
{
    beginResetModel();
    const std::size_t width = columns.size();
    cells = std::move(rows);
    // The new rows arrive in the order they are to be shown, so earlier moves no longer apply.
    order.clear();
    // A cut-off last row is not a row.
    const std::size_t rowsKept = width == 0 ? 0 : cells.CellCount() / width;
    // With three columns, 11 cells make 3 rows, and the 2 left over are cut so that the next
    // Append starts on a row boundary.
    cells.Truncate(rowsKept * width);
    wholeRows = static_cast<int>(rowsKept);
    endResetModel();
}

bool ListViewModel::SetRow(int row, const ListRow& texts)
{
    if (row < 0 || row >= wholeRows)
        return false;
    cells.ReplaceCells(StoredRow(row) * columns.size(), Padded(texts));
    const int lastColumn = std::max(0, static_cast<int>(columns.size()) - 1);
    Q_EMIT dataChanged(index(row, 0), index(row, lastColumn));
    return true;
}

void ListViewModel::MoveRows(const ListRowMove& move, bool back)
{
    // Looks for a neighbouring pair that does not rise, so duplicates are refused too. Once the
    // rows are known to rise, checking the first and last is enough for the range.
    const bool ascending =
        std::adjacent_find(move.rows.begin(), move.rows.end(), std::greater_equal<>()) == move.rows.end();
    if (move.rows.empty() || !ascending || move.rows.front() < 0 || move.rows.back() >= wholeRows ||
        move.before < 0 || move.before > wholeRows)
        return;
    // The first move writes out the order that an empty vector stood for: 0, 1, 2 and so on.
    if (order.empty()) {
        order.resize(static_cast<std::size_t>(wholeRows));
        std::iota(order.begin(), order.end(), std::uint32_t{0});
    }
    const std::vector<std::uint32_t> rows(move.rows.begin(), move.rows.end());
    const auto before = static_cast<std::size_t>(move.before);
    if (back)
        MoveApart(order, rows, before);
    else
        MoveTogether(order, rows, before);
    // Only the span between the moved rows and the target is reported. Rows 2 and 5 moved before 8
    // give rows 2 to 7; moved before 0 they give 0 to 5.
    const int first = std::min(move.rows.front(), move.before);
    const int last = std::max(move.rows.back(), move.before - 1);
    const int lastColumn = std::max(0, static_cast<int>(columns.size()) - 1);
    Q_EMIT dataChanged(index(first, 0), index(last, lastColumn));
}

std::string_view ListViewModel::Cell(int row, int column) const
{
    if (row < 0 || row >= wholeRows || column < 0 || column >= static_cast<int>(columns.size()))
        return {};
    // With three columns and order 2, 0, 1, row 0 column 1 is cell 2 * 3 + 1 = 7.
    return cells.Cell(StoredRow(row) * columns.size() + static_cast<std::size_t>(column));
}

} // namespace ruru::platform
