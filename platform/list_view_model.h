// The rows of a report list view as the program gave them. A table model over plain
// vectors (not item widgets) so 100k rows are one move and texts convert only when drawn.
#pragma once

#include "platform/gui.h"

#include <QAbstractTableModel>
#include <string>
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
    void Append(ListRow row);
    void SetRows(std::vector<ListRow> rows);
    bool SetRow(int row, ListRow texts); // false: no such row
    int RowCount() const { return static_cast<int>(rows.size()); }
    const std::string& Cell(int row, int column) const; // empty text outside the table

private:
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
};

} // namespace ruru::platform
