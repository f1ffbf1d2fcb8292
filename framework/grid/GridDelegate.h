#pragma once

#include <QStyledItemDelegate>

namespace kvoro {

class DataGrid;

namespace gridui {

// The columns' own cell painters, and cell editors named after their column.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DataGrid* m_grid;
};

} // namespace gridui
} // namespace kvoro
