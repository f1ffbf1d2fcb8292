#pragma once

#include "framework/grid/CellText.h"

#include <QTreeView>

namespace kvoro {

class DataGrid;

namespace gridui {

// The rows under the header: data lines drawn straight from the model's texts, group lines
// with their expander, label and sums.
class GridView : public QTreeView
{
    Q_OBJECT
public:
    explicit GridView(DataGrid* grid);
    void relayout() { updateGeometries(); }
    using QTreeView::edit;
    int groupIndent() const { return 16; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    // F2 and a double click edit the text where it stands; typing replaces it.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRect expanderRect(const QModelIndex& index, const QRect& rowRect) const;
    void drawDataRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    DataGrid* m_grid;
    mutable CellText m_cellText;
};

} // namespace gridui
} // namespace kvoro
