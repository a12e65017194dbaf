// The rows of a report list view as the program gave them. A table model over compressed
// cell blocks (not item widgets): a rebuild of a million rows is one move, texts convert to
// QString only when drawn or read, and releasing the old rows frees a few blocks.
#pragma once

#include "platform/gui.h"

#include <QAbstractTableModel>
#include <cstddef>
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
    int RowCount() const { return wholeRows; }
    // Empty outside the table; valid until the next call on the model.
    std::string_view Cell(int row, int column) const;
    std::size_t StoredBytes() const { return cells.StoredBytes(); }

private:
    ListRow Padded(const ListRow& texts) const; // one text per column

    std::vector<ListColumn> columns;
    ListRows cells; // row after row, columns.size() cells each
    int wholeRows = 0;
};

} // namespace ruru::platform
