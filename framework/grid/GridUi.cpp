/*
 * Supplies the MIME format names carried by column and group drags, and paints the filled
 * triangles used as sort marks, group expanders and chip arrows.
 */
#include "framework/grid/GridUi.h"

#include <QPainter>
#include <QPolygon>

namespace kvoro::gridui {

QString columnMimeType()
{
    return QStringLiteral("application/x-kvoro-grid-column");
}

QString groupMimeType()
{
    return QStringLiteral("application/x-kvoro-grid-group");
}

void drawTriangle(QPainter* painter, const QRect& box, Qt::ArrowType direction, const QColor& color)
{
    QPolygon shape;
    // Insetting by one pixel on each side keeps the antialiased edges inside the box: a 9×9 box
    // yields a 7×7 triangle.
    const QRect r = box.adjusted(1, 1, -1, -1);
    switch (direction) {
    case Qt::UpArrow:
        shape << QPoint(r.left(), r.bottom()) << QPoint(r.right(), r.bottom()) << QPoint(r.center().x(), r.top());
        break;
    case Qt::DownArrow:
        shape << QPoint(r.left(), r.top()) << QPoint(r.right(), r.top()) << QPoint(r.center().x(), r.bottom());
        break;
    // Every direction other than up and down, Qt::LeftArrow included, gives a triangle pointing
    // right.
    default:
        shape << QPoint(r.left(), r.top()) << QPoint(r.left(), r.bottom()) << QPoint(r.right(), r.center().y());
        break;
    }
    // Save and restore return the caller's pen, brush and render hints unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPolygon(shape);
    painter->restore();
}

} // namespace kvoro::gridui
