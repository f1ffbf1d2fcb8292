/*
 * Paints a strip of column footer texts under the grid's tree view. For each visible header
 * section it asks the grid's model for that column's footer text and draws it bold and
 * right-aligned within the section's span, so the texts follow the columns' widths and horizontal
 * scrolling.
 */
#include "framework/grid/FooterBar.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

namespace kvoro::gridui {

FooterBar::FooterBar(DataGrid* grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("GridFooter"));
    setAccessibleName(QStringLiteral("Součty"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FooterBar::sizeHint() const
{
    // One line of text with 4 px above and below; only the height is fixed by the size policy.
    return {100, fontMetrics().height() + 8};
}

void FooterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    const QTreeView* view = m_grid->view();
    const QHeaderView* header = view->header();
    const GridModel* gridModel = m_grid->model();
    // The viewport's left edge in this widget's coordinates; section positions are relative to the
    // viewport and go negative when scrolled, so adding this origin lines texts up with their
    // columns.
    const int origin = mapFromGlobal(view->viewport()->mapToGlobal(QPoint(0, 0))).x();
    // Texts of columns scrolled past the viewport's left edge are cut off instead of drawn over
    // what lies left of it.
    painter.setClipRect(QRect(origin, 0, view->viewport()->width(), height()));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::ButtonText));
    const QFontMetrics fm(bold);
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString text = gridModel->footerText(logical);
        if (text.isEmpty())
            continue;
        // 4 px padding on each side: a section at viewport x 120 and 80 wide gives a cell at
        // origin + 124 that is 72 wide.
        const QRect cell(origin + header->sectionViewportPosition(logical) + 4, 0, header->sectionSize(logical) - 8, height());
        // Eliding on the left keeps the end of a long sum readable.
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideLeft, cell.width()));
    }
}

} // namespace kvoro::gridui
