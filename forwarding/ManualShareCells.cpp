/*
 * Draws a grid cell whose row has "T" in the given flag field: first the styled cell without text,
 * then an icon at the left and the value right-aligned. Every other cell is left for the grid to
 * paint.
 */
#include "forwarding/ManualShareCells.h"

#include "framework/db/TMyIBDataSet.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace kvoro {

bool paintManualCell(QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell, const TMyIBDataSet& rows,
                     const QString& manualField)
{
    const int field = rows.fieldIndex(manualField);
    // A missing field, a row outside the data set or any flag value other than "T" returns false,
    // so the grid paints the cell itself.
    if (field < 0 || cell.row < 0 || cell.row >= rows.recordCount() || rows.valueAt(cell.row, field).toString() != QLatin1String("T"))
        return false;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionViewItem plain = option;
    plain.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
    // Example: a 20-pixel-high cell gives an 18-pixel area and a 14-pixel icon placed (18 − 14) /
    // 2 = 2 pixels below its top.
    const QRect area = option.rect.adjusted(2, 1, -3, -1);
    const int side = std::min(area.height(), 14);
    const QIcon icon = style->standardIcon(QStyle::SP_FileDialogDetailedView, nullptr, option.widget);
    icon.paint(painter, QRect(area.left(), area.top() + (area.height() - side) / 2, side, side));
    // The painter's pen is saved and restored around the text; a selected cell takes the
    // highlighted text colour.
    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(area.adjusted(side + 2, 0, 0, 0), Qt::AlignRight | Qt::AlignVCenter, cell.text);
    painter->restore();
    return true;
}

} // namespace kvoro
