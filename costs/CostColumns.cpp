/*
 * Helpers for the cost windows. The first builds a cell painter that fills a tinted background and
 * right-aligns the cell text. The second swaps a list's grid in the window layout for a page
 * control that holds the grid on its first page.
 */
#include "costs/CostColumns.h"

#include "framework/forms/GridHost.h"

#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>

namespace kvoro {

DataGrid::CellPainter tintedNumber(const QColor& tint)
{
    return [tint](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : QBrush(tint));
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // A 3-pixel inset on each side keeps the number off the cell border. Returning true marks
        // the cell as fully painted.
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight, cell.text);
        painter->restore();
        return true;
    };
}

QTabWidget* gridOnPage(QWidget* window, ListGrid* grid, const QString& caption)
{
    QWidget* table = gridWidget(grid);
    auto* pages = new QTabWidget(window);
    pages->setObjectName(QStringLiteral("Pages"));
    // The grid must still be in the layout to be replaced, so this comes before addTab, which
    // moves the grid onto the page.
    window->layout()->replaceWidget(table, pages);
    pages->addTab(table, caption);
    return pages;
}

} // namespace kvoro
