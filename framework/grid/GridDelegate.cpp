#include "framework/grid/GridDelegate.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"

#include <QDateEdit>
#include <QPainter>

namespace kvoro::gridui {

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Plain cells are drawn by the view itself; here come custom painters and group headers.
    const DataGrid::Column* column = m_grid->declaredColumn(index.column());
    if (column && column->painter && !m_grid->model()->isGroupRow(index.row())) {
        QStyleOptionViewItem styled = option;
        initStyleOption(&styled, index);
        DataGrid::Cell cell;
        cell.row = m_grid->model()->sourceRow(index.row());
        cell.field = column->field;
        cell.value = index.data(GridModel::ValueRole);
        cell.text = styled.text;
        cell.deleted = m_grid->model()->isRowDeleted(cell.row);
        if (column->painter(painter, styled, cell))
            return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        date->setDisplayFormat(QStringLiteral("d.M.yyyy"));
        date->setCalendarPopup(true);
    } else if (auto* stamp = qobject_cast<QDateTimeEdit*>(editor)) {
        stamp->setDisplayFormat(QStringLiteral("d.M.yyyy H:mm"));
        stamp->setCalendarPopup(true);
    }
    if (editor)
        editor->setAccessibleName(m_grid->captionOf(index.column()));
    return editor;
}

} // namespace kvoro::gridui
