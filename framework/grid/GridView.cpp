/*
 * Paints and drives the grid's row area: a tree view stripped of tree decorations, where data rows
 * are drawn by hand from the model's cell texts through a cached glyph table, and group rows show
 * an expander, a bold label and per-column sums. Key and mouse handling folds and unfolds groups,
 * cancels the dataset's pending edit on Esc, walks editable cells with Tab and hands plain typing
 * to the grid's incremental search. The view reaches the model, the dataset, the declared columns
 * and the collapsed state through its owning DataGrid. It keeps only the glyph cache of itself.
 */
#include "framework/grid/GridView.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/grid/GridUi.h"

#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace kvoro::gridui {

GridView::GridView(DataGrid* grid) : QTreeView(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("GridView"));
    // The model's rows form a flat list. Group nesting shows only through expanderRect, which
    // moves the expander right by level × groupIndent().
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    // With uniform heights the view measures one row instead of every row, which matters for long
    // lists.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // keyPressEvent reads editTriggers() on each key, so triggers set later on this view take
    // effect there at once.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // QTreeView's built-in sorting stays off, so header clicks never call the model's sort().
    setSortingEnabled(false);
    setAlternatingRowColors(true);
    setDefaultDropAction(Qt::CopyAction);
    // Rows arriving never narrow the view: the columns stay where the user saw them before.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Cells are Latin text, which needs no shaping; skipping it makes a screen of them several
    // times cheaper to draw, at the price of kerning.
    QFont cells = font();
    cells.setStyleStrategy(QFont::PreferNoShaping);
    setFont(cells);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(238, 238, 238));
    setPalette(colours);
    // The frame style keeps its width in the layout, while event() paints the line itself instead
    // of the style.
    setFrameStyle(QFrame::Box | QFrame::Plain); // drawn in event()
}

// The source widget is published on the model only while the base drop handling runs, then
// cleared, so no later drop sees a stale source.
void GridView::dropEvent(QDropEvent* event)
{
    // The grid's drop handler may ask where the drag came from.
    m_grid->model()->setDropSource(event->source());
    QTreeView::dropEvent(event);
    m_grid->model()->setDropSource(nullptr);
}

// The expander sits in the first visible column in visual order, 4 pixels from its left edge plus
// 16 pixels per group level. For example, level 2 in a column starting at x = 0 gives x = 36. When
// every column is hidden the result is a null rect.
QRect GridView::expanderRect(const QModelIndex& index, const QRect& rowRect) const
{
    const QHeaderView* h = header();
    int first = -1;
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical)) {
            first = logical;
            break;
        }
    }
    if (first < 0)
        return {};
    const int level = index.data(GridModel::GroupLevelRole).toInt();
    const int x = h->sectionViewportPosition(first) + 4 + level * groupIndent();
    // A top at the centre minus 4 puts the 9-pixel box on the row's middle line.
    return QRect(x, rowRect.center().y() - 4, 9, 9);
}

// Replaces QTreeView's per-cell painting: each model row is either a group header or a data row.
// Save and restore around the helpers undo whatever painter state they change.
void GridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    if (m_grid->model()->isGroupRow(index.row()))
        drawGroupRow(painter, option, index);
    else
        drawDataRow(painter, option, index);
    painter->restore();
}

// Data rows are nearly all a list paints. One fill per row and the texts drawn straight from the
// dataset, clipped at their cells, cost a fraction of a styled item per cell.
void GridView::drawDataRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridModel* gridModel = m_grid->model();
    const QHeaderView* h = header();
    const int row = index.row();
    // The colour group is Disabled for a disabled view, otherwise Normal when the window is active
    // and Inactive when it is not, so the selection colour follows window focus.
    const QPalette::ColorGroup group = !isEnabled()                            ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, index.parent());
    // The fill spans the wider of the viewport and the columns' remaining length, so the
    // background reaches the right edge even when the columns end short of it.
    const QRect rowRect(0, option.rect.y(), std::max(viewport()->width(), h->length() - h->offset()), option.rect.height());
    if (selected)
        painter->fillRect(rowRect, palette().brush(group, QPalette::Highlight));
    else if (alternatingRowColors() && (row & 1))
        painter->fillRect(rowRect, palette().brush(group, QPalette::AlternateBase));

    // The view row is mapped to its source row before the deleted flag and the texts are read,
    // because filtering and grouping make the two differ.
    const int source = gridModel->sourceRow(row);
    const bool deleted = gridModel->hasDeletedFlag() && gridModel->isRowDeleted(source);
    QFont cellFont = option.font;
    if (deleted)
        cellFont.setStrikeOut(true);
    // The glyph cache is keyed by the font without strike-out. For cached text the strike line is
    // filled separately below.
    m_cellText.setFont(option.font);
    painter->setFont(cellFont);
    painter->setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(cellFont);
    // Centres the font's height in the row, then steps down by the ascent. For example, a row 20
    // high with font height 14 and ascent 11 puts the baseline at y + 3 + 11 = y + 14.
    const int baseline = rowRect.y() + (rowRect.height() - metrics.height()) / 2 + metrics.ascent();
    constexpr int margin = 3;
    // Only the columns from the one at the viewport's left edge to the one at its right edge are
    // painted. visualIndexAt gives -1 past the last section, so last falls back to the final
    // column. With no sections at all, last is -1 and the loop never runs.
    const int first = std::max(0, h->visualIndexAt(0));
    int last = h->visualIndexAt(viewport()->width() - 1);
    if (last < 0)
        last = h->count() - 1;
    for (int v = first; v <= last; ++v) {
        const int logical = h->logicalIndex(v);
        if (h->isSectionHidden(logical))
            continue;
        const QRect cell(h->sectionViewportPosition(logical), rowRect.y(), h->sectionSize(logical), rowRect.height());
        const DataGrid::Column* column = m_grid->declaredColumn(logical);
        // Columns with a custom painter or a check box go through the delegate with this cell's
        // rect and selection state. Every other column is drawn directly below.
        if (column && (column->painter || column->checkBox)) {
            QStyleOptionViewItem styled = option;
            styled.rect = cell;
            if (selected)
                styled.state |= QStyle::State_Selected;
            painter->save();
            itemDelegate()->paint(painter, styled, index.siblingAtColumn(logical));
            painter->restore();
            continue;
        }
        // A lookup column shows the lookup text of the cell's raw value. Other columns show the
        // model's cell text for the source row.
        const QString text = column && !column->lookup.isEmpty()
                                 ? column->lookupText(index.siblingAtColumn(logical).data(GridModel::ValueRole))
                                 : gridModel->cellText(source, logical);
        if (text.isEmpty())
            continue;
        const QRect room = cell.adjusted(margin, 0, -margin, 0);
        const Qt::Alignment alignment = gridModel->columnAlignment(logical);
        // The cache gives -1 when any character has no cached glyph. The font metrics then measure
        // the text instead.
        int width = m_cellText.width(text);
        if (width < 0)
            width = metrics.horizontalAdvance(text);
        const bool fits = width <= room.width();
        // Overflowing or left-aligned text starts at the room's left edge. Right-aligned text ends
        // at room.right() + 1, and centred text splits the slack. For example, with a room at x 3
        // and 100 wide and a text 40 wide, right alignment gives 63 and centring gives 33.
        const int x = !fits || !(alignment & (Qt::AlignRight | Qt::AlignHCenter)) ? room.left()
                      : alignment & Qt::AlignRight                                ? room.right() + 1 - width
                                                                                  : room.left() + (room.width() - width) / 2;
        // Too long for its cell: cut at the cell's edge. Clipping only then keeps the common case
        // on the raster engine's fast path.
        if (!fits)
            painter->setClipRect(room);
        // draw paints nothing and returns false when a character is not cached. The fallback uses
        // cellFont, which carries the strike-out. A glyph run has no strike-out, so for deleted
        // rows a line is filled at the strike-out position, cut at the room's right edge.
        if (!m_cellText.draw(painter, QPoint(x, baseline), text))
            painter->drawText(QPoint(x, baseline), text); // the struck-out font strikes it
        else if (deleted)
            painter->fillRect(
                QRect(x, baseline - metrics.strikeOutPos(), std::min(width, room.right() + 1 - x), std::max(1, metrics.lineWidth())),
                painter->pen().color());
        if (!fits)
            painter->setClipping(false);
    }
    // The focus frame appears only while the view itself has focus, and only on the current row.
    if (hasFocus() && currentIndex().row() == row) {
        // A plain frame of four fills: the style's rounded focus frame, or even a stroked
        // rectangle, costs more than the texts of the row.
        const QColor frame = palette().color(group, QPalette::Highlight).darker(150);
        const QRect r = rowRect;
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), frame);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), frame);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), frame);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), frame);
    }
}

// A group header: the fold mark and "Město: Praha (3)" from the group's level on, then the group's
// sums in their columns where the label leaves room.
void GridView::drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QHeaderView* h = header();
    const QPalette::ColorGroup group = !isEnabled()                            ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
    const QRect rowRect(0, option.rect.y(), std::max(viewport()->width(), h->length() - h->offset()), option.rect.height());
    // An unselected group row gets a fixed fill colour that ignores the palette, so headers stand
    // apart from the alternating data rows.
    painter->fillRect(rowRect, selected ? palette().brush(group, QPalette::Highlight) : QBrush(QColor(0xE4, 0xE9, 0xF1)));
    const QColor color = palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect expander = expanderRect(index, rowRect);
    // With every column hidden, only the fill is painted.
    if (expander.isNull())
        return;
    // A collapsed group shows a right-pointing triangle, an expanded one a down-pointing triangle.
    drawTriangle(painter, expander, index.data(GridModel::GroupCollapsedRole).toBool() ? Qt::RightArrow : Qt::DownArrow, color);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(color);
    const QFontMetrics metrics(bold);
    const QString label = index.data(GridModel::GroupLabelRole).toString();
    // The label starts 6 pixels right of the expander. labelEnd adds 8 pixels of gap, and a column
    // starting left of it shows no sum, so sums never overdraw the label.
    const int labelStart = expander.right() + 6;
    const int labelEnd = labelStart + metrics.horizontalAdvance(label) + 8;
    painter->drawText(QRect(labelStart, rowRect.y(), rowRect.right() - labelStart, rowRect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      label);
    const GridModel* gridModel = m_grid->model();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        const int left = h->sectionViewportPosition(logical);
        if (h->isSectionHidden(logical) || left < labelEnd)
            continue;
        // The sums are the model's display texts for the group row's cells. Empty ones are
        // skipped.
        const QString sum = index.siblingAtColumn(logical).data().toString();
        if (!sum.isEmpty())
            painter->drawText(QRect(left + 3, rowRect.y(), h->sectionSize(logical) - 6, rowRect.height()),
                              int(gridModel->columnAlignment(logical)) | Qt::TextSingleLine, sum);
    }
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    GridModel* gridModel = m_grid->model();
    // On a group row, Left or Minus collapses only an expanded group, and Right or Plus expands
    // only a collapsed one. In every other case the key goes on to the checks below and to normal
    // navigation.
    if (current.isValid() && gridModel->isGroupRow(current.row())) {
        const bool collapsed = gridModel->isGroupCollapsed(current.row());
        if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Minus) && !collapsed) {
            m_grid->setGroupCollapsed(current.row(), true);
            return;
        }
        if ((event->key() == Qt::Key_Right || event->key() == Qt::Key_Plus) && collapsed) {
            m_grid->setGroupCollapsed(current.row(), false);
            return;
        }
    }
    TMyIBDataSet* dataset = m_grid->dataSet();
    // Outside an open editor, Esc drops the dataset's pending row edit and repaints. event()
    // accepts the Esc shortcut override, so the key reaches this handler.
    if (event->key() == Qt::Key_Escape && state() != EditingState && dataset && dataset->isEditing()) {
        dataset->cancel();
        viewport()->update();
        event->accept();
        return;
    }
    // Tab and Shift+Tab walk the editable cells; past the first or the last one they leave.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && m_grid->isEditable()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Shift+Tab arrives as Key_Backtab, and Tab with Shift counts as backward too. Ctrl and
        // Alt combinations were excluded above, so they keep their usual meaning.
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        // The event is accepted only when editNextCell found a cell to move to.
        if (m_grid->editNextCell(forward, false))
            event->accept();
        else
            event->ignore();
        return;
    }
    const QString text = event->text();
    // A printable first character with no Ctrl, Alt or Meta counts as typing.
    const bool typing =
        !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // True when the key itself would open an editor: the AnyKeyPressed trigger is set and the
    // current cell is editable. The base handler then receives the key.
    const bool startsEditing =
        (editTriggers() & QAbstractItemView::AnyKeyPressed) && current.isValid() && (gridModel->flags(current) & Qt::ItemIsEditable);
    // Typing opens or extends the incremental search, unless an editor is open or the key starts
    // editing.
    if (typing && state() != EditingState && !startsEditing) {
        m_grid->startIncrementalSearch(text);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Read-only cells are never asked to edit.
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable))
        return false;
    // When the base view refuses to open an editor, nothing is adjusted.
    if (!QTreeView::edit(index, trigger, event))
        return false;
    // A combo box is edited through its line edit. An editor that is neither a line edit nor a
    // combo box is left as created. end(false) moves the caret to the end without selecting
    // anything.
    if (trigger == EditKeyPressed || trigger == DoubleClicked) {
        QWidget* editor = indexWidget(index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            line = combo->lineEdit();
        if (line) {
            line->deselect();
            line->end(false);
        }
    }
    return true;
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // The expander's hit area grows by 3 pixels on every side, from 9×9 to 15×15. A click inside
    // it toggles the group and is not passed on, so it neither selects the row nor moves the
    // current index.
    if (event->button() == Qt::LeftButton && index.isValid() && m_grid->model()->isGroupRow(index.row())) {
        const QRect expander = expanderRect(index, visualRect(index)).adjusted(-3, -3, 3, 3);
        if (expander.contains(pos)) {
            m_grid->setGroupCollapsed(index.row(), !m_grid->model()->isGroupCollapsed(index.row()));
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void GridView::resizeEvent(QResizeEvent* event)
{
    // The base resize runs first, so the viewport already has its new size when the grid refits
    // the columns and repaints the footer.
    QTreeView::resizeEvent(event);
    m_grid->applyAutoWidth();
    m_grid->updateFooter();
}

bool GridView::event(QEvent* event)
{
    // Paint events reach the view widget itself only for the frame; the rows paint through the
    // viewport. Returning true skips the style's frame.
    if (event->type() == QEvent::Paint) {
        // The flat line around the rows, as four fills: the frame code strokes a path for it,
        // which costs more than a row of texts.
        QPainter painter(this);
        const QRect r = frameRect();
        const QColor line = palette().color(QPalette::Mid);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), line);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
        return true;
    }
    // Esc cancels the row being edited before any window shortcut may close the window.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        TMyIBDataSet* dataset = m_grid->dataSet();
        if (dataset && dataset->isEditing()) {
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

} // namespace kvoro::gridui
