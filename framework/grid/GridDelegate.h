#pragma once

#include <QStyledItemDelegate>

namespace kvoro {

class DataGrid;

namespace gridui {

// The columns' own cell painters, check boxes of flag columns, drop-downs of columns with fixed
// choices, and cell editors named after their column.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A click or Space on a check box cell of a grid edited by typing ticks or clears it at once.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // The text a flag column stores for a box ticked or not.
    static QString flagText(bool ticked);

private:
    DataGrid* m_grid;
};

} // namespace gridui
} // namespace kvoro
