#include "framework/forms/LockIcon.h"

#include <QPainter>
#include <QPixmap>

namespace kvoro {

QIcon lockIcon()
{
    // Drawn, so that no picture file has to ship with the program.
    static const QIcon icon = [] {
        QPixmap pixmap(14, 14);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(90, 90, 90), 1.6));
        painter.drawArc(QRectF(3.5, 1, 7, 8), 0, 180 * 16);
        painter.drawLine(QPointF(3.5, 5), QPointF(3.5, 7));
        painter.drawLine(QPointF(10.5, 5), QPointF(10.5, 7));
        painter.fillRect(QRectF(2, 6.5, 10, 7), QColor(200, 150, 30));
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace kvoro
