/*
 * Shows the grid's group keys as a row of chips above the header, and turns mouse and drag actions
 * on them into grouping changes on DataGrid. Chip rectangles are never stored: chips() lays them
 * out again from groupKeys() and the current height for every paint and hit test, so they follow
 * the grid's keys. A press records the chip's index. Moving past the drag distance drags that
 * chip's field, a release on the same chip flips its direction, and a right click or double click
 * removes its grouping. Column headers dropped here group by their field.
 */
#include "framework/grid/GroupPanel.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridUi.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace kvoro::gridui {

GroupPanel::GroupPanel(DataGrid* grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("GroupPanel"));
    setAccessibleName(QStringLiteral("Seskupovací panel"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
}

QString GroupPanel::emptyText()
{
    return QStringLiteral("Sem přetáhněte záhlaví sloupce podle kterého chcete seskupit položky.");
}

QSize GroupPanel::sizeHint() const
{
    // Room for two text lines plus a margin: a 16 px font gives 16 × 2 + 8 = 40 px, and the fixed
    // vertical policy makes this the panel's height.
    return {200, fontMetrics().height() * 2 + 8};
}

void GroupPanel::refresh()
{
    QStringList captions;
    for (const Chip& chip : chips())
        captions << chip.caption;
    // Only the accessible description is kept here; the chips themselves are laid out again when
    // update() repaints.
    setAccessibleDescription(captions.isEmpty() ? emptyText() : QStringLiteral("Seskupeno podle: ") + captions.join(QStringLiteral(", ")));
    update();
}

QList<GroupPanel::Chip> GroupPanel::chips() const
{
    QList<Chip> result;
    const QFontMetrics fm = fontMetrics();
    // Chips start 8 px from the left and are 6 px apart, each as wide as its caption's advance
    // plus 28 px and centred vertically. Captions of 40 and 60 px give rects at x 8 (width 68) and
    // x 82 (width 88).
    int x = 8;
    const int h = fm.height() + 8;
    for (const DataGrid::SortKey& key : m_grid->groupKeys()) {
        Chip chip{key.field, m_grid->captionOf(m_grid->columnIndex(key.field)), key.descending, {}};
        const int w = fm.horizontalAdvance(chip.caption) + 28;
        chip.rect = QRect(x, (height() - h) / 2, w, h);
        x += w + 6;
        result.append(chip);
    }
    return result;
}

int GroupPanel::chipAt(const QPoint& pos) const
{
    const QList<Chip> list = chips();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].rect.contains(pos))
            return int(i);
    }
    return -1;
}

void GroupPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QList<Chip> list = chips();
    if (list.isEmpty()) {
        QFont small = font();
        small.setPointSize(8);
        painter.setFont(small);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(10, 0, width() - 10, height()), Qt::AlignLeft | Qt::AlignVCenter, emptyText());
        return;
    }
    for (const Chip& chip : list) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(palette().button());
        painter.drawRect(chip.rect.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        // The 18 px right inset keeps the caption clear of the triangle drawn 14 px from the
        // chip's right edge.
        painter.drawText(chip.rect.adjusted(6, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter, chip.caption);
        drawTriangle(&painter, QRect(chip.rect.right() - 14, chip.rect.center().y() - 4, 9, 8),
                     chip.descending ? Qt::DownArrow : Qt::UpArrow, palette().color(QPalette::ButtonText));
    }
}

void GroupPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(columnMimeType()))
        event->acceptProposedAction();
}

void GroupPanel::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(columnMimeType()))
        event->acceptProposedAction();
}

void GroupPanel::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(columnMimeType()))
        return;
    // The payload is the column's field in UTF-8; true adds that field to the grouping.
    m_grid->groupByColumn(QString::fromUtf8(event->mimeData()->data(columnMimeType())), true);
    event->acceptProposedAction();
}

void GroupPanel::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    m_pressed = chipAt(m_pressPos);
    if (event->button() == Qt::RightButton && m_pressed >= 0) {
        const QString field = chips().at(m_pressed).field;
        // Cleared before the menu runs, so no later move or release acts on this chip.
        m_pressed = -1;
        QMenu menu(this);
        QAction* ungroup = menu.addAction(QStringLiteral("Zrušit seskupení podle tohoto sloupce"));
        if (menu.exec(event->globalPosition().toPoint()) == ungroup)
            m_grid->groupByColumn(field, false);
    }
}

void GroupPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed < 0 || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    const Chip chip = chips().value(m_pressed);
    // Resetting the press index keeps the release that ends the drag from also flipping the chip's
    // direction.
    m_pressed = -1;
    auto* mime = new QMimeData;
    mime->setData(groupMimeType(), chip.field.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab(chip.rect));
    drag->exec(Qt::MoveAction);
}

void GroupPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || pressed < 0 || chipAt(event->position().toPoint()) != pressed)
        return;
    QList<DataGrid::SortKey> keys = m_grid->groupKeys();
    // The keys are read again, so the index is checked against them before that key's direction is
    // flipped.
    if (pressed < keys.size()) {
        keys[pressed].descending = !keys[pressed].descending;
        m_grid->setGroupKeys(keys);
    }
}

void GroupPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release that ends the first click has already flipped this chip's direction. The second
    // release finds the press index at -1, because this handler does not set it, and does nothing.
    const int chip = chipAt(event->position().toPoint());
    if (chip >= 0)
        m_grid->groupByColumn(chips().at(chip).field, false);
}

} // namespace kvoro::gridui
