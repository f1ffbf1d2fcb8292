/*
 * Builds the widgets that surround and draw the grid's rows, each holding the owning DataGrid and
 * changing grid state only through its methods, so the model, the group keys and column visibility
 * stay in one place. The header carries a debounced filter editor per column and painted sort
 * marks, and a section dragged above it starts a group drag. The grouping panel accepts that drag
 * and sends its chips back the same way. Both drags carry the column's field name, under one of
 * two MIME formats. Cell text is measured and drawn from a lazily filled glyph table, with a
 * fallback to ordinary text drawing for any character not in it.
 */
#include "framework/grid/GridWidgets_p.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"

#include <QApplication>
#include <QDateEdit>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QGlyphRun>
#include <QtMath>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvoro::gridui {

QString columnMimeType()
{
    return QStringLiteral("application/x-kvoro-grid-column");
}

QString groupMimeType()
{
    return QStringLiteral("application/x-kvoro-grid-group");
}

namespace {

void drawTriangle(QPainter* painter, const QRect& box, Qt::ArrowType direction, const QColor& color)
{
    QPolygon shape;
    const QRect r = box.adjusted(1, 1, -1, -1);
    switch (direction) {
    case Qt::UpArrow:
        shape << QPoint(r.left(), r.bottom()) << QPoint(r.right(), r.bottom()) << QPoint(r.center().x(), r.top());
        break;
    case Qt::DownArrow:
        shape << QPoint(r.left(), r.top()) << QPoint(r.right(), r.top()) << QPoint(r.center().x(), r.bottom());
        break;
    default:
        shape << QPoint(r.left(), r.top()) << QPoint(r.left(), r.bottom()) << QPoint(r.right(), r.center().y());
        break;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPolygon(shape);
    painter->restore();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Header

GridHeader::GridHeader(DataGrid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
{
    // Sections can be clicked and moved. The style's sort indicator is off because paintSection
    // draws the marks from m_marks.
    setObjectName(QStringLiteral("GridHeader"));
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The viewport accepts drops so that a chip dragged back from the grouping panel can land on
    // the header.
    viewport()->setAcceptDrops(true);
    // A single-shot 400 ms timer is restarted by each edit, so filterEdited fires 400 ms after the
    // last keystroke, or at once on Enter.
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(400);
    connect(&m_filterTimer, &QTimer::timeout, this, &GridHeader::flushFilters);
    // The editors follow every resize, move and geometry change of the sections. A change in
    // section count adds or removes editors.
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::positionEditors);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::positionEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::positionEditors);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::syncEditors);
}

int GridHeader::stripHeight() const
{
    // The strip is the font's height plus 10 pixels while the filter row shows, for example 26 for
    // a font 16 high, and 0 otherwise.
    return m_filterRow ? fontMetrics().height() + 10 : 0;
}

int GridHeader::captionHeight() const
{
    // The caption gets what the strip leaves. The max guards a header shorter than the strip.
    return std::max(0, height() - stripHeight());
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The strip is added under the caption height the base header asks for.
    size.rheight() += stripHeight();
    return size;
}

void GridHeader::setFilterRowVisible(bool visible)
{
    if (visible == m_filterRow)
        return;
    m_filterRow = visible;
    // Hiding the row stops the timer and drops unsent edits, so text typed but not yet flushed is
    // never emitted. The editors keep their text.
    if (!visible) {
        m_filterTimer.stop();
        m_pending.clear();
    }
    syncEditors();
    updateGeometry();
    viewport()->update();
}

// The editor is rewritten only when its text differs. Any pending edit for the column is dropped,
// so the next flush cannot overwrite the text set here with an earlier typed value.
void GridHeader::setFilterText(int logical, const QString& text)
{
    auto it = m_editors.find(logical);
    if (it != m_editors.end() && it->second && it->second->text() != text)
        it->second->setText(text);
    m_pending.erase(logical);
}

// Null when the column has no entry or its editor is gone; the QPointer turns null once the editor
// is deleted.
QLineEdit* GridHeader::filterEditor(int logical) const
{
    auto it = m_editors.find(logical);
    return it == m_editors.end() ? nullptr : it->second.data();
}

void GridHeader::syncEditors()
{
    // Editors of columns at or past the new count are deleted. Existing editors are kept, so their
    // typed text survives.
    const int n = count();
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        if (it->first >= n) {
            delete it->second.data();
            it = m_editors.erase(it);
        } else {
            ++it;
        }
    }
    const auto* gridModel = qobject_cast<const GridModel*>(model());
    for (int logical = 0; logical < n; ++logical) {
        // operator[] makes a null entry for a new column, and the check below fills it.
        QPointer<QLineEdit>& editor = m_editors[logical];
        if (!editor) {
            // The editor is a child of the viewport, so the section positions map straight onto
            // its geometry.
            editor = new QLineEdit(viewport());
            editor->setClearButtonEnabled(true);
            // The event filter gives Esc and Down their meaning in the editor.
            editor->installEventFilter(this);
            editor->setToolTip(QStringLiteral("Řádky obsahující text; nebo porovnání: = <> < <= > >= (např. >= 1.1.2024)"));
            // textEdited fires only for user edits, never for setText, so setFilterText leaves
            // nothing pending. Each edit replaces the column's pending text and restarts the
            // timer.
            connect(editor, &QLineEdit::textEdited, this, [this, logical](const QString& text) {
                m_pending[logical] = text;
                m_filterTimer.start();
            });
            connect(editor, &QLineEdit::returnPressed, this, &GridHeader::flushFilters);
        }
        const QString caption = model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
        // The object name is "Filter_" followed by the column's field, or by the logical index
        // when the model is not a GridModel.
        editor->setObjectName(QStringLiteral("Filter_") + (gridModel ? gridModel->columnField(logical) : QString::number(logical)));
        editor->setAccessibleName(QStringLiteral("Filtr: ") + caption);
    }
    positionEditors();
}

void GridHeader::positionEditors()
{
    const int top = captionHeight();
    // Each editor is 2 pixels shorter than the strip and sits 1 pixel below the caption.
    const int h = stripHeight() - 2;
    for (auto& [logical, editor] : m_editors) {
        if (!editor)
            continue;
        // An editor shows only while the filter row is on, its column exists and the column is not
        // hidden.
        const bool show = m_filterRow && logical < count() && !isSectionHidden(logical);
        if (show)
            editor->setGeometry(sectionViewportPosition(logical), top + 1, sectionSize(logical), h);
        editor->setVisible(show);
    }
}

// Maps a logical column to a pair. The number is drawn next to the arrow when several columns are
// marked, and the arrow points down when the flag is true.
void GridHeader::setSortMarks(const QHash<int, std::pair<int, bool>>& marks)
{
    m_marks = marks;
    viewport()->update();
}

void GridHeader::flushFilters()
{
    m_filterTimer.stop();
    // m_pending is emptied before anything is emitted, so a handler that sets filter texts or
    // flushes again starts from an empty map and resends nothing.
    const auto pending = std::exchange(m_pending, {});
    for (const auto& [logical, text] : pending)
        emit filterEdited(logical, text);
}

// Flat sections, like the frame around the rows: a fill, two lines and the caption. The style's
// shaded sections cost as much as a screen of rows.
void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QRect caption = rect;
    // The caption takes the upper part of the section. The filter strip below is filled with the
    // window colour behind the editors.
    caption.setHeight(captionHeight());
    painter->fillRect(caption, palette().button());
    // A 1-pixel line of the mid colour runs along the right edge and another along the bottom.
    painter->fillRect(QRect(caption.right(), caption.top(), 1, caption.height()), palette().mid());
    painter->fillRect(QRect(caption.left(), caption.bottom(), caption.width(), 1), palette().mid());
    if (m_filterRow)
        painter->fillRect(QRect(rect.left(), caption.bottom() + 1, rect.width(), rect.height() - caption.height()), palette().window());
    const auto mark = m_marks.constFind(logicalIndex);
    // A marked column keeps 16 pixels for the arrow alone, or 26 when the order number is also
    // shown.
    const int markRoom = mark == m_marks.cend() ? 0 : (m_marks.size() > 1 ? 26 : 16);
    const QColor color = palette().color(QPalette::ButtonText);
    const QRect text = caption.adjusted(4, 0, -4 - markRoom, 0);
    const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->setPen(color);
    // The title is elided on the right to fit whatever width the mark leaves.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    if (mark == m_marks.cend())
        return;
    // The arrow's 9×8 box sits 13 pixels in from the caption's right edge and is centred
    // vertically.
    const QRect arrow(caption.right() - 13, caption.center().y() - 4, 9, 8);
    drawTriangle(painter, arrow, mark->second ? Qt::DownArrow : Qt::UpArrow, color);
    // With several marks, the order number is drawn in a font three quarters the size but at least
    // 6 points, right-aligned in the 11 pixels left of the arrow. For example, 10 points gives
    // 7.5, and 7 points gives 6.
    if (m_marks.size() > 1) {
        painter->save();
        QFont small = font();
        small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
        painter->setFont(small);
        painter->drawText(QRect(arrow.left() - 12, caption.top(), 11, caption.height()), Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(mark->first));
        painter->restore();
    }
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    // Every press resets the pressed section.
    m_pressPos = event->position().toPoint();
    m_pressLogical = -1;
    // A section is marked for dragging only by a left press in the caption, more than 4 pixels
    // from both of its edges.
    if (event->button() == Qt::LeftButton && m_pressPos.y() < captionHeight()) {
        const int logical = logicalIndexAt(m_pressPos);
        // A press on a section's edge resizes it; only the middle of a section can be dragged away.
        if (logical >= 0) {
            const int start = sectionViewportPosition(logical);
            const int end = start + sectionSize(logical);
            if (m_pressPos.x() - start > 4 && end - m_pressPos.x() > 4)
                m_pressLogical = logical;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    // A group drag starts once a marked section is held with the left button while the grouping
    // panel shows and the pointer is more than 4 pixels above the header's top. Any other move
    // goes to the base header, which may move the section.
    if (m_pressLogical >= 0 && (event->buttons() & Qt::LeftButton) && m_grid->isGroupPanelVisible() && event->position().y() < -4) {
        startGroupDrag();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The modifiers are stored before the base release, which emits the click signal during that
    // call.
    m_clickModifiers = event->modifiers();
    m_pressLogical = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    positionEditors();
}

void GridHeader::startGroupDrag()
{
    // Taking the pressed section out first means a further move event cannot start a second drag.
    const int logical = std::exchange(m_pressLogical, -1);
    {
        // End the header's own press where it began, so that it neither moves nor sorts.
        const QSignalBlocker quiet(this);
        // The synthetic release goes straight to the base handler with signals blocked. No click
        // or move signal fires, and the header leaves its press state.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPos), QPointF(mapToGlobal(m_pressPos)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&release);
    }
    const auto* gridModel = qobject_cast<const GridModel*>(model());
    if (!gridModel)
        return;
    auto* mime = new QMimeData;
    // The payload is the column's field name in UTF-8.
    mime->setData(columnMimeType(), gridModel->columnField(logical).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect section(sectionViewportPosition(logical), 0, sectionSize(logical), captionHeight());
    // The pixmap is the section's caption. The hot spot at the press point keeps the image under
    // the pointer.
    drag->setPixmap(viewport()->grab(section));
    drag->setHotSpot(m_pressPos - section.topLeft());
    drag->exec(Qt::MoveAction);
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event)
{
    // The header accepts only drags in the group format, that is chips dragged out of the grouping
    // panel.
    if (event->mimeData()->hasFormat(groupMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(groupMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(groupMimeType())) {
        event->ignore();
        return;
    }
    // Passing false ungroups the dropped field.
    m_grid->groupByColumn(QString::fromUtf8(event->mimeData()->data(groupMimeType())), false);
    event->acceptProposedAction();
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Esc in a non-empty editor marks that column's filter as empty, clears the editor and
        // flushes at once. Esc in an empty editor is left to normal handling.
        if (key->key() == Qt::Key_Escape && !editor->text().isEmpty()) {
            // The logical index is found by comparing the stored editors with the one that got the
            // key.
            for (const auto& [logical, e] : m_editors) {
                if (e == editor)
                    m_pending[logical] = QString();
            }
            editor->clear();
            flushFilters();
            return true;
        }
        // Down sends any pending filters at once and moves focus to the rows.
        if (key->key() == Qt::Key_Down) {
            flushFilters();
            m_grid->view()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Cell texts

void CellText::setFont(const QFont& font)
{
    // The tables are rebuilt only for a new font; equal fonts keep what is already looked up.
    if (m_ready && font == m_font)
        return;
    m_font = font;
    // All three tables have kChars entries, and zeros mean not looked up or missing.
    m_raw = QRawFont::fromFont(font);
    m_glyphs.assign(kChars, 0);
    m_advances.assign(kChars, 0);
    m_known.assign(kChars, false);
    m_ready = true;
}

// Looked up the first time a character shows: a table filled at once would load metrics of
// hundreds of glyphs no list ever shows.
bool CellText::glyph(ushort u) const
{
    // Control characters, code points at or past kChars, and an invalid raw font are never served
    // from the table, which sends the caller to ordinary text drawing.
    if (u < 0x20 || u >= kChars || !m_raw.isValid())
        return false;
    // A character is looked up once. A miss is remembered too, so it is never looked up again.
    if (!m_known[u]) {
        m_known[u] = true;
        const QChar c(u);
        quint32 index = 0;
        int count = 1;
        // Only a single glyph with a non-zero index is kept; index 0 is the font's missing glyph.
        if (m_raw.glyphIndexesForChars(&c, 1, &index, &count) && count == 1 && index != 0) {
            QPointF advance;
            m_raw.advancesForGlyphIndexes(&index, &advance, 1);
            m_glyphs[u] = index;
            m_advances[u] = advance.x();
        }
    }
    return m_glyphs[u] != 0;
}

// Adds the cached advances and rounds up, for example 6.2 + 6.2 + 3.5 = 15.9 becomes 16. Empty
// text gives 0, and any uncached character gives -1.
int CellText::width(const QString& text) const
{
    qreal width = 0;
    for (const QChar c : text) {
        if (!glyph(c.unicode()))
            return -1;
        width += m_advances[c.unicode()];
    }
    return qCeil(width);
}

// Glyphs are placed one after another from x = 0 on the baseline, with no shaping or kerning. The
// check runs over the whole text before anything is drawn, so on false nothing has been painted
// and the caller can draw the text another way.
bool CellText::draw(QPainter* painter, const QPoint& baseline, const QString& text) const
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!glyph(u))
            return false;
        glyphs.append(m_glyphs[u]);
        positions.append(QPointF(x, 0));
        x += m_advances[u];
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter->drawGlyphRun(baseline, run);
    return true;
}

// ---------------------------------------------------------------------------------------------
// View

GridView::GridView(DataGrid* grid) : QTreeView(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("GridView"));
    // The rows form a flat list, and group depth shows only through the expander's indent.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    // Uniform heights let the view measure one row instead of all of them.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // QTreeView's own sorting stays off, so header clicks never reach the model's sort().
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
    // The frame keeps its layout width, while event() paints the line instead of the style.
    setFrameStyle(QFrame::Box | QFrame::Plain); // drawn in event()
}

// Returns a 9×9 box in the first visible column by visual order, 4 pixels in plus 16 per level.
// Level 1 in a column at x = 10 gives x = 30. The box is null when every column is hidden.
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
    return QRect(x, rowRect.center().y() - 4, 9, 9);
}

// Every model row is drawn whole by one helper or the other. Save and restore undo their painter
// changes.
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
    // Disabled, Normal or Inactive colours follow the widget's enabled state and whether its
    // window is active.
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, index.parent());
    // The fill is as wide as the viewport or the columns' remaining length, whichever is larger.
    const QRect rowRect(0, option.rect.y(), std::max(viewport()->width(), h->length() - h->offset()), option.rect.height());
    if (selected)
        painter->fillRect(rowRect, palette().brush(group, QPalette::Highlight));
    else if (alternatingRowColors() && (row & 1))
        painter->fillRect(rowRect, palette().brush(group, QPalette::AlternateBase));

    const int source = gridModel->sourceRow(row);
    // The deleted flag is read for the source row, not the view row.
    const bool deleted = gridModel->hasDeletedFlag() && gridModel->isRowDeleted(source);
    QFont cellFont = option.font;
    if (deleted)
        cellFont.setStrikeOut(true);
    // The cache uses the font without strike-out. For cached text the strike line is filled
    // separately.
    m_cellText.setFont(option.font);
    painter->setFont(cellFont);
    painter->setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(cellFont);
    // The baseline centres the font's height in the row and adds the ascent. Height 18, font 14
    // and ascent 11 give y + 2 + 11.
    const int baseline = rowRect.y() + (rowRect.height() - metrics.height()) / 2 + metrics.ascent();
    constexpr int margin = 3;
    // Painting stops at the columns visible in the viewport. A -1 from visualIndexAt past the last
    // section falls back to the final column.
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
        // Only columns with a custom painter go through the delegate; all others are drawn here
        // from the model's cell text.
        if (column && column->painter) {
            QStyleOptionViewItem styled = option;
            styled.rect = cell;
            if (selected)
                styled.state |= QStyle::State_Selected;
            painter->save();
            itemDelegate()->paint(painter, styled, index.siblingAtColumn(logical));
            painter->restore();
            continue;
        }
        const QString text = gridModel->cellText(source, logical);
        if (text.isEmpty())
            continue;
        const QRect room = cell.adjusted(margin, 0, -margin, 0);
        const Qt::Alignment alignment = gridModel->columnAlignment(logical);
        // -1 from the cache, meaning some character is uncached, falls back to the font metrics.
        int width = m_cellText.width(text);
        if (width < 0)
            width = metrics.horizontalAdvance(text);
        const bool fits = width <= room.width();
        // Text too wide for its room always starts at the left edge. Otherwise right alignment
        // ends at room.right() + 1, and centring halves the slack.
        const int x = !fits || !(alignment & (Qt::AlignRight | Qt::AlignHCenter)) ? room.left()
                      : alignment & Qt::AlignRight                                ? room.right() + 1 - width
                                                                                  : room.left() + (room.width() - width) / 2;
        // Too long for its cell: cut at the cell's edge. Clipping only then keeps the common case
        // on the raster engine's fast path.
        if (!fits)
            painter->setClipRect(room);
        // When the glyph run cannot draw the text, drawText draws it with the struck-out font.
        // After a glyph run, a deleted row's line is filled at the strike-out position, cut at the
        // room's edge.
        if (!m_cellText.draw(painter, QPoint(x, baseline), text))
            painter->drawText(QPoint(x, baseline), text); // the struck-out font strikes it
        else if (deleted)
            painter->fillRect(QRect(x, baseline - metrics.strikeOutPos(), std::min(width, room.right() + 1 - x), std::max(1, metrics.lineWidth())),
                              painter->pen().color());
        if (!fits)
            painter->setClipping(false);
    }
    // The frame marks the current row only while the view has focus.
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
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
    const QRect rowRect(0, option.rect.y(), std::max(viewport()->width(), h->length() - h->offset()), option.rect.height());
    // An unselected header gets a fixed fill colour independent of the palette.
    painter->fillRect(rowRect, selected ? palette().brush(group, QPalette::Highlight) : QBrush(QColor(0xE4, 0xE9, 0xF1)));
    const QColor color = palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect expander = expanderRect(index, rowRect);
    if (expander.isNull())
        return;
    drawTriangle(painter, expander, index.data(GridModel::GroupCollapsedRole).toBool() ? Qt::RightArrow : Qt::DownArrow, color);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(color);
    const QFontMetrics metrics(bold);
    const QString label = index.data(GridModel::GroupLabelRole).toString();
    const int labelStart = expander.right() + 6;
    // Sums start only in columns beginning past the label plus 8 pixels, so the label is never
    // overdrawn.
    const int labelEnd = labelStart + metrics.horizontalAdvance(label) + 8;
    painter->drawText(QRect(labelStart, rowRect.y(), rowRect.right() - labelStart, rowRect.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    const GridModel* gridModel = m_grid->model();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        const int left = h->sectionViewportPosition(logical);
        if (h->isSectionHidden(logical) || left < labelEnd)
            continue;
        // Each column's sum is the group row's display text. Empty texts draw nothing.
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
    // Left or Minus collapses only an expanded group, and Right or Plus expands only a collapsed
    // one. Otherwise the key continues below.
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
    // Esc with no editor open cancels the dataset's pending edit. The shortcut override in event()
    // lets it arrive here.
    if (event->key() == Qt::Key_Escape && state() != EditingState && dataset && dataset->isEditing()) {
        dataset->cancel();
        viewport()->update();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool startsEditing = (editTriggers() & QAbstractItemView::AnyKeyPressed) && current.isValid() &&
                               (gridModel->flags(current) & Qt::ItemIsEditable);
    // Plain typing that would not open an editor, and is not typed into one, goes to the
    // incremental search.
    if (typing && state() != EditingState && !startsEditing) {
        m_grid->startIncrementalSearch(text);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (event->button() == Qt::LeftButton && index.isValid() && m_grid->model()->isGroupRow(index.row())) {
        // The clickable area is the expander grown by 3 pixels on every side. A hit toggles the
        // group and is not passed on.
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
    // The base resize runs before the grid refits columns and footer, so they see the new viewport
    // size.
    QTreeView::resizeEvent(event);
    m_grid->applyAutoWidth();
    m_grid->updateFooter();
}

bool GridView::event(QEvent* event)
{
    // Paint events on the view widget itself only draw the frame. Returning true keeps the style
    // from drawing it.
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

// ---------------------------------------------------------------------------------------------
// Delegate

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Plain cells are drawn by the view itself; here come custom painters and group headers.
    const DataGrid::Column* column = m_grid->declaredColumn(index.column());
    // Only data rows of columns with a custom painter reach that painter. When it returns false,
    // the standard delegate paints the cell after all.
    if (column && column->painter && !m_grid->model()->isGroupRow(index.row())) {
        QStyleOptionViewItem styled = option;
        // initStyleOption fills the text the cell would show, which the painter gets as cell.text
        // next to the raw value.
        initStyleOption(&styled, index);
        DataGrid::Cell cell;
        cell.row = m_grid->model()->sourceRow(index.row());
        cell.field = column->field;
        cell.value = index.data(GridModel::ValueRole);
        cell.text = styled.text;
        cell.deleted = m_grid->model()->isRowDeleted(cell.row);
        if (column->painter(painter, styled, cell))
            return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // QDateEdit is tested first because it derives from QDateTimeEdit. The other order would give
    // pure date editors the time format.
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        date->setDisplayFormat(QStringLiteral("d.M.yyyy"));
        date->setCalendarPopup(true);
    } else if (auto* stamp = qobject_cast<QDateTimeEdit*>(editor)) {
        stamp->setDisplayFormat(QStringLiteral("d.M.yyyy H:mm"));
        stamp->setCalendarPopup(true);
    }
    if (editor)
        editor->setAccessibleName(m_grid->captionOf(index.column()));
    return editor;
}

// ---------------------------------------------------------------------------------------------
// Grouping panel

GroupPanel::GroupPanel(DataGrid* grid) : QWidget(grid), m_grid(grid)
{
    // The height is fixed by sizeHint, and the background uses the mid colour. refresh sets the
    // accessible description for the initial group keys.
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
    // Two text lines plus 8 pixels leave a margin around a chip, which is one line plus 8 high.
    return {200, fontMetrics().height() * 2 + 8};
}

void GroupPanel::refresh()
{
    QStringList captions;
    for (const Chip& chip : chips())
        captions << chip.caption;
    // The description names the grouped columns joined by commas, or gives the empty-panel prompt.
    setAccessibleDescription(captions.isEmpty() ? emptyText() : QStringLiteral("Seskupeno podle: ") + captions.join(QStringLiteral(", ")));
    update();
}

// Chip geometry is recomputed from the grid's group keys on each call, so painting, hit tests and
// drags always match the current keys. Chips start at x = 8, are the caption width plus 28 wide,
// are 6 pixels apart and are centred vertically. Captions 50 and 70 wide give chips at x 8 (width
// 78) and x 92 (width 98).
QList<GroupPanel::Chip> GroupPanel::chips() const
{
    QList<Chip> result;
    const QFontMetrics fm = fontMetrics();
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

// Returns the index of the chip under the point, or -1 when the point lies between chips or past
// the last one.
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
    // With no chips, the prompt is drawn in 8 points in place of chips.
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
        // The caption is inset 6 pixels on the left and 18 on the right, where the direction arrow
        // sits 14 pixels from the chip's edge.
        painter.drawText(chip.rect.adjusted(6, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter, chip.caption);
        drawTriangle(&painter, QRect(chip.rect.right() - 14, chip.rect.center().y() - 4, 9, 8), chip.descending ? Qt::DownArrow : Qt::UpArrow,
                     palette().color(QPalette::ButtonText));
    }
}

void GroupPanel::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags in the column format, that is sections dragged from the header, are accepted.
    // Others are left unaccepted.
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
    // Passing true adds the dropped field as a grouping.
    m_grid->groupByColumn(QString::fromUtf8(event->mimeData()->data(columnMimeType())), true);
    event->acceptProposedAction();
}

void GroupPanel::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    // The chip under a press is remembered for a later drag or click.
    m_pressed = chipAt(m_pressPos);
    // A right press on a chip offers one menu entry, which removes that chip's grouping. m_pressed
    // is cleared first, so the release after the menu toggles nothing.
    if (event->button() == Qt::RightButton && m_pressed >= 0) {
        const QString field = chips().at(m_pressed).field;
        m_pressed = -1;
        QMenu menu(this);
        QAction* ungroup = menu.addAction(QStringLiteral("Zrušit seskupení podle tohoto sloupce"));
        if (menu.exec(event->globalPosition().toPoint()) == ungroup)
            m_grid->groupByColumn(field, false);
    }
}

void GroupPanel::mouseMoveEvent(QMouseEvent* event)
{
    // A drag starts only once the left button has moved a chip by at least the platform's drag
    // distance.
    if (m_pressed < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // value() gives an empty chip if the index no longer exists.
    const Chip chip = chips().value(m_pressed);
    // Clearing the press means the release that ends the drag does not toggle the chip's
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
    // A click is a left press and release on the same chip. It flips that grouping's direction.
    if (event->button() != Qt::LeftButton || pressed < 0 || chipAt(event->position().toPoint()) != pressed)
        return;
    QList<DataGrid::SortKey> keys = m_grid->groupKeys();
    // The index is checked again, because the keys may have changed between press and release.
    if (pressed < keys.size()) {
        keys[pressed].descending = !keys[pressed].descending;
        m_grid->setGroupKeys(keys);
    }
}

void GroupPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click of a double click has already flipped the direction through
    // mouseReleaseEvent. The second press arrives here instead of at mousePressEvent, so its
    // release flips nothing, and the grouping is then removed.
    const int chip = chipAt(event->position().toPoint());
    if (chip >= 0)
        m_grid->groupByColumn(chips().at(chip).field, false);
}

// ---------------------------------------------------------------------------------------------
// Footer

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
    return {100, fontMetrics().height() + 8};
}

void FooterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // A mid-coloured line separates the footer from the rows above.
    painter.drawLine(0, 0, width(), 0);
    const QTreeView* view = m_grid->view();
    const QHeaderView* header = view->header();
    const GridModel* gridModel = m_grid->model();
    // origin is the viewport's left edge in footer coordinates, so each text lines up under its
    // column. The clip keeps texts of columns scrolled out of the viewport from showing.
    const int origin = mapFromGlobal(view->viewport()->mapToGlobal(QPoint(0, 0))).x();
    painter.setClipRect(QRect(origin, 0, view->viewport()->width(), height()));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::ButtonText));
    const QFontMetrics fm(bold);
    // Columns are walked in logical order; positions come from the header, so visual order does
    // not matter.
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString text = gridModel->footerText(logical);
        if (text.isEmpty())
            continue;
        // Each text is inset 4 pixels on both sides, right-aligned and elided on the left, so the
        // end of a long number stays visible.
        const QRect cell(origin + header->sectionViewportPosition(logical) + 4, 0, header->sectionSize(logical) - 8, height());
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideLeft, cell.width()));
    }
}

// ---------------------------------------------------------------------------------------------
// Incremental search

SearchPopup::SearchPopup(DataGrid* grid) : QFrame(grid, Qt::Popup), m_grid(grid)
{
    // As a Qt::Popup, the frame closes when the user clicks outside it.
    setObjectName(QStringLiteral("SearchPopup"));
    setAccessibleName(QStringLiteral("Vyhledávání"));
    setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("SearchEdit"));
    m_edit->setAccessibleName(QStringLiteral("Hledaný text"));
    layout->addWidget(m_edit);
    m_edit->installEventFilter(this);
    // A single-shot idle timer closes the popup after kIdleMs without activity. Edits, keys and
    // start restart it.
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, &QWidget::close);
    // Each edit searches the focused column for the whole text. Clearing the box restarts the
    // timer without searching.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_idle.start();
        if (!text.isEmpty())
            m_grid->searchFocusedColumn(text);
    });
}

void SearchPopup::start(const QString& text)
{
    if (isVisible()) {
        // A key that reached the grid before the box took the focus still belongs to the text.
        m_edit->insert(text);
        m_idle.start();
        m_grid->searchFocusedColumn(m_edit->text());
        return;
    }
    QWidget* view = m_grid->view();
    // The popup is placed just below the view and is as wide as the view.
    const QPoint below = view->mapToGlobal(QPoint(0, view->height()));
    setGeometry(below.x(), below.y(), view->width(), sizeHint().height());
    m_edit->setText(text);
    show();
    m_edit->setFocus(Qt::PopupFocusReason);
    // The caret goes to the end, so the next keys add to the first character instead of replacing
    // it.
    m_edit->end(false);
    m_idle.start();
    m_grid->searchFocusedColumn(text);
}

bool SearchPopup::eventFilter(QObject* watched, QEvent* event)
{
    // Any key restarts the idle timer. Esc, Enter and Return close the box, and row navigation
    // keys are passed to the view so the user can move while searching. Other keys edit the text.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        m_idle.start();
        switch (key->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Enter:
        case Qt::Key_Return:
            close();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The same key event object is sent to the view, so it moves exactly as if the key had
            // been pressed there.
            QCoreApplication::sendEvent(m_grid->view(), key);
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SearchPopup::hideEvent(QHideEvent* event)
{
    m_idle.stop();
    QFrame::hideEvent(event);
    // However the popup closes, by key, by timeout or by an outside click, focus returns to the
    // rows.
    m_grid->view()->setFocus(Qt::PopupFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Column chooser

ColumnChooser::ColumnChooser(DataGrid* grid) : QDialog(grid, Qt::Tool), m_grid(grid)
{
    // A tool window that lists every column with a check box for its visibility.
    setObjectName(QStringLiteral("ColumnChooser"));
    setWindowTitle(QStringLiteral("Volitelné položky"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ColumnList"));
    m_list->setAccessibleName(QStringLiteral("Volitelné položky"));
    layout->addWidget(m_list);
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("BtnZavrit"));
    close->setAccessibleName(close->text());
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // itemChanged also fires while refresh fills the list. The m_refreshing guard keeps that
    // filling from changing column visibility.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_refreshing)
            m_grid->setColumnVisible(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
    resize(240, 320);
}

// Rebuilds the list in the header's visual order. Each item carries its column's field under
// Qt::UserRole and is checked when the column is not hidden.
void ColumnChooser::refresh()
{
    m_refreshing = true;
    m_list->clear();
    const QHeaderView* header = m_grid->view()->header();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        auto* item = new QListWidgetItem(m_grid->captionOf(logical), m_list);
        item->setData(Qt::UserRole, m_grid->model()->columnField(logical));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
    }
    m_refreshing = false;
}

} // namespace kvoro::gridui
