// The rows of a report list view as the program gave them. A table model over compressed
// cell blocks (not item widgets): a rebuild of a million rows is one move, texts convert to
// QString only when drawn or read, and releasing the old rows frees a few blocks.
#pragma once

#include "platform/gui.h"

#include <QAbstractTableModel>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ruru::platform {

// The format of a drag of a list view's own rows.
inline constexpr const char* kRowDragFormat = "application/x-velorin-ruru-rows";

class ListViewModel : public QAbstractTableModel {
public:
    explicit ListViewModel(std::vector<ListColumn> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Rows may be dragged and dropped on, so the view draws where a drop lands and scrolls
    // while dragging; the view takes the drops itself and never lets Qt move rows here.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    void Clear();
    void Append(const ListRow& row);
    void SetRows(ListRows rows);
    bool SetRow(int row, const ListRow& texts); // false: no such row
    void MoveRows(const ListRowMove& move, bool back);
    int RowCount() const { return wholeRows; }
    // Empty outside the table; valid until the next call on the model.
    std::string_view Cell(int row, int column) const;
    std::size_t StoredBytes() const { return cells.StoredBytes() + order.capacity() * sizeof(std::uint32_t); }

private:
    ListRow Padded(const ListRow& texts) const; // one text per column
    std::size_t StoredRow(int row) const
    {
        return order.empty() ? static_cast<std::size_t>(row) : order[static_cast<std::size_t>(row)];
    }

    std::vector<ListColumn> columns;
    ListRows cells; // row after row, columns.size() cells each
    int wholeRows = 0;
    // Row i shows the cells of stored row order[i], once rows were moved; empty: stored row i.
    // A move then shifts numbers instead of packing the texts again. Its memory is kept for the
    // next drag when the rows are replaced: fresh pages for a million rows cost more than the
    // drag itself.
    std::vector<std::uint32_t> order;
};

} // namespace ruru::platform
