/*
 * Declares the grouping panel that DataGrid places above its header; everything it shows comes
 * from the grid's group keys.
 */
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

namespace kvoro {

class DataGrid;

namespace gridui {

// The grouping panel above the header: the grouped columns, or the hint how to group.
class GroupPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GroupPanel(DataGrid* grid);
    static QString emptyText();
    QSize sizeHint() const override;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // One grouped column as painted: its field, the caption shown, its direction, and its
    // rectangle in the current layout.
    struct Chip
    {
        QString field;
        QString caption;
        bool descending;
        QRect rect;
    };
    QList<Chip> chips() const;
    int chipAt(const QPoint& pos) const;

    DataGrid* m_grid;
    // Index of the chip under the last press, or -1 when no press is pending.
    int m_pressed = -1;
    QPoint m_pressPos;
};

} // namespace gridui
} // namespace kvoro
