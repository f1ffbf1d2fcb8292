/*
 * Cell-painting helpers for list grids: colour conversion, a font built from a CellStyle, and
 * installCellLook. installCellLook gives every column a painter that lets an adjuster restyle the
 * item before the widget's style draws it. reloadStates fills the consignment states from the
 * database and clears them when loading fails. showLock turns an item into a cell with the lock
 * icon and right-aligned text.
 */
#include "forwarding/StateCells.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/LockIcon.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/grid/DataGrid.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace kvoro {

QColor toQColor(const StoredColor& color)
{
    // Only red, green and blue are kept, so a colour comes back opaque.
    return QColor(color.red, color.green, color.blue);
}

StoredColor fromQColor(const QColor& color)
{
    return {color.red(), color.green(), color.blue()};
}

QFont styledFont(const QFont& base, const CellStyle& style)
{
    QFont font(base);
    if (!style.fontName.isEmpty())
        font.setFamily(style.fontName);
    if (style.pointSize > 0)
        font.setPointSize(style.pointSize);
    // The font's current flags are packed into the Font* bits for appliedFontStyle, and the bits
    // it returns are set back on the font.
    int current = 0;
    if (font.bold())
        current |= FontBold;
    if (font.italic())
        current |= FontItalic;
    if (font.underline())
        current |= FontUnderline;
    if (font.strikeOut())
        current |= FontStrikeOut;
    const int applied = style.appliedFontStyle(current);
    font.setBold(applied & FontBold);
    font.setItalic(applied & FontItalic);
    font.setUnderline(applied & FontUnderline);
    font.setStrikeOut(applied & FontStrikeOut);
    return font;
}

void applyCellStyle(QStyleOptionViewItem& item, const CellStyle& style)
{
    if (style.background)
        item.backgroundBrush = toQColor(*style.background);
    if (style.foreground) {
        item.palette.setColor(QPalette::Text, toQColor(*style.foreground));
        // Both text roles get the colour, so the text keeps it while the row is selected.
        item.palette.setColor(QPalette::HighlightedText, toQColor(*style.foreground));
    }
    item.font = styledFont(item.font, style);
}

void drawAdjustedCell(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                      const std::function<void(QStyleOptionViewItem&)>& adjust)
{
    QStyleOptionViewItem item(option);
    item.text = text;
    // HasDisplay makes the style draw the text even when the incoming option carried none.
    item.features |= QStyleOptionViewItem::HasDisplay;
    if (adjust)
        adjust(item);
    // The widget's own style is used when there is a widget, otherwise the application style.
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

void installCellLook(TSabCiselnik& list, const CellAdjuster& adjust)
{
    for (const DataGrid::Column& column : dataGrid(list.Grid())->columns()) {
        // The field name is copied into the painter so the adjuster learns which column each cell
        // belongs to.
        changeGridColumn(list.Grid(), column.field, [adjust](DataGrid::Column& c) {
            const QString field = c.field;
            c.painter = [adjust, field](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
                QStyleOptionViewItem item(option);
                // An adjuster returning false leaves the cell to the grid's default drawing.
                if (!adjust(cell.row, field, item))
                    return false;
                // The item already carries the adjustments, so no further adjust function is
                // passed.
                drawAdjustedCell(painter, item, cell.text, {});
                return true;
            };
        });
    }
}

void reloadStates(ConsignmentStates& states, FbDatabase* database)
{
    // Without a connected database the states are left as they were, unlike a failed load, which
    // clears them.
    if (!database || !database->isConnected())
        return;
    try {
        states.load(*database);
    } catch (const std::exception& e) {
        // Clearing means a failed load leaves no partly loaded states behind.
        states.clear();
        Chyba(QStringLiteral("Nelze načíst stavy zásilek."), errorText(e));
    }
}

void showLock(QStyleOptionViewItem& item)
{
    item.icon = lockIcon();
    item.features |= QStyleOptionViewItem::HasDecoration;
    // The icon is drawn at 14 pixels, and the cell's text is right-aligned.
    item.decorationSize = QSize(14, 14);
    item.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace kvoro
