// The rows of a report list view as the program gave them. A table model over one packed
// byte buffer (not item widgets): a rebuild of 100k rows is one move, texts convert to
// QString only when drawn, and releasing the old rows frees a few blocks, not one per cell.
#pragma once

#include "platform/gui.h"

#include <QAbstractTableModel>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ruru::platform {

class ListViewModel : public QAbstractTableModel {
public:
    explicit ListViewModel(std::vector<ListColumn> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Clear();
    void Append(const ListRow& row);
    void SetRows(ListRows rows);
    bool SetRow(int row, const ListRow& texts); // false: no such row
    int RowCount() const { return static_cast<int>(rowFirstCell.size()); }
    std::string_view Cell(int row, int column) const; // empty outside the table

private:
    // Cells are only ever appended to `bytes`/`ends`; a rewritten row points at its new
    // cells and its old ones become garbage until the next compaction.
    void AppendCells(const ListRow& texts);
    void CompactIfWasteful();

    std::vector<ListColumn> columns;
    std::string bytes;
    std::vector<std::size_t> ends;         // end of each stored cell in `bytes`
    std::vector<std::size_t> rowFirstCell; // index into `ends` of each row's first cell
    std::size_t garbageBytes = 0;
};

} // namespace ruru::platform
