#pragma once

// What the data grid's parts share.

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace kvoro::gridui {

QString columnMimeType(); // a header dragged towards the grouping panel
QString groupMimeType(); // a grouped column dragged out of the panel

// A filled triangle in the box: sort marks, group expanders, chip arrows.
void drawTriangle(QPainter* painter, const QRect& box, Qt::ArrowType direction, const QColor& color);

} // namespace kvoro::gridui
