/*
 * Extends the horizontal header with two optional strips: bands above the captions and a filter
 * row below them. Heights stack top to bottom as band, caption and filter strip within height().
 * syncEditors makes one QLineEdit per logical section, and positionEditors places them whenever
 * sections resize or move or the geometry changes. Typed text collects in m_pending and is emitted
 * through filterEdited after 400 ms without typing, or at once on Return, Escape or Down. A press
 * in a caption's middle, dragged above the header while the group panel shows, drags that column's
 * field; dropped group data makes the grid group by the column it names.
 */
#include "framework/grid/GridHeader.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/grid/GridUi.h"

#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>
#include <QTreeView>

#include <algorithm>

namespace kvoro::gridui {

// sectionCountChanged goes to syncEditors so editors appear for new sections and are deleted for
// removed ones; the other three signals only move editors. The viewport accepts drops so
// group-panel drags can land on the header.
GridHeader::GridHeader(DataGrid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
{
    setObjectName(QStringLiteral("GridHeader"));
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    viewport()->setAcceptDrops(true);
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(400);
    connect(&m_filterTimer, &QTimer::timeout, this, &GridHeader::flushFilters);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::positionEditors);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::positionEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::positionEditors);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::syncEditors);
}

// A text line plus 10 px of padding. It is 0 while the filter row is hidden, so sizeHint,
// captionHeight and positionEditors leave no room for it.
int GridHeader::stripHeight() const
{
    return m_filterRow ? fontMetrics().height() + 10 : 0;
}

QString GridHeader::bandOf(int logical) const
{
    return m_bands.value(logical);
}

// Equal lists return early to skip a relayout. New bands can change bandHeight, which shifts the
// captions and the editors under them.
void GridHeader::setBands(const QStringList& bands)
{
    if (bands == m_bands)
        return;
    m_bands = bands;
    updateGeometry();
    positionEditors();
    viewport()->update();
}

// Room appears only when at least one band name is non-empty. An empty or all-empty list gives 0,
// and bandOf yields an empty name for sections past the list's end.
int GridHeader::bandHeight() const
{
    const bool any = std::any_of(m_bands.begin(), m_bands.end(), [](const QString& band) { return !band.isEmpty(); });
    return any ? fontMetrics().height() + 6 : 0;
}

int GridHeader::captionHeight() const
{
    // The caption takes whatever the real height leaves after both strips, clamped at 0 when the
    // header is squeezed smaller than they are.
    return std::max(0, height() - stripHeight() - bandHeight());
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The base hint covers only the caption, so both strips are added for the layout to reserve
    // them.
    size.rheight() += stripHeight() + bandHeight();
    return size;
}

void GridHeader::setFilterRowVisible(bool visible)
{
    if (visible == m_filterRow)
        return;
    m_filterRow = visible;
    // Hiding discards edits still waiting for the timer, so no filterEdited fires for text typed
    // just before the row was hidden.
    if (!visible) {
        m_filterTimer.stop();
        m_pending.clear();
    }
    syncEditors();
    updateGeometry();
    viewport()->update();
}

// setText does not emit textEdited, so no pending entry is made. Any entry already pending for the
// column is dropped so that a later flush cannot overwrite the text set here. The comparison keeps
// an editor that already holds the text untouched.
void GridHeader::setFilterText(int logical, const QString& text)
{
    auto it = m_editors.find(logical);
    if (it != m_editors.end() && it->second && it->second->text() != text)
        it->second->setText(text);
    m_pending.erase(logical);
}

QLineEdit* GridHeader::filterEditor(int logical) const
{
    auto it = m_editors.find(logical);
    // Null both when no editor was made for the section and when the QPointer saw the editor
    // destroyed.
    return it == m_editors.end() ? nullptr : it->second.data();
}

void GridHeader::syncEditors()
{
    const int n = count();
    // First pass: editors of sections past the new count are deleted and erased. The erase returns
    // the next iterator, so the loop does not advance on that branch.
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
        // operator[] inserts a null QPointer for a new section, which the check below fills;
        // existing editors keep their text and only get their names refreshed.
        QPointer<QLineEdit>& editor = m_editors[logical];
        if (!editor) {
            editor = new QLineEdit(viewport());
            editor->setClearButtonEnabled(true);
            editor->installEventFilter(this);
            editor->setToolTip(QStringLiteral("Řádky obsahující text; nebo porovnání: = <> < <= > >= (např. >= 1.1.2024)"));
            // Each editor writes its own column's entry. Every keystroke restarts the shared
            // single-shot timer, so all pending columns flush together 400 ms after the last
            // keystroke in any editor.
            connect(editor, &QLineEdit::textEdited, this, [this, logical](const QString& text) {
                m_pending[logical] = text;
                m_filterTimer.start();
            });
            connect(editor, &QLineEdit::returnPressed, this, &GridHeader::flushFilters);
        }
        const QString caption = model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
        // The object name uses the grid model's field name when there is one, else the logical
        // number, giving for example "Filter_3".
        editor->setObjectName(QStringLiteral("Filter_") + (gridModel ? gridModel->columnField(logical) : QString::number(logical)));
        editor->setAccessibleName(QStringLiteral("Filtr: ") + caption);
    }
    positionEditors();
}

void GridHeader::positionEditors()
{
    // Editors start under the band and caption, 1 px down, 2 px shorter than the strip, at each
    // section's viewport x and width.
    const int top = bandHeight() + captionHeight();
    const int h = stripHeight() - 2;
    for (auto& [logical, editor] : m_editors) {
        if (!editor)
            continue;
        // An editor shows only with the row visible, for an existing, unhidden section; all others
        // are hidden.
        const bool show = m_filterRow && logical < count() && !isSectionHidden(logical);
        if (show)
            editor->setGeometry(sectionViewportPosition(logical), top + 1, sectionSize(logical), h);
        editor->setVisible(show);
    }
}

void GridHeader::setSortMarks(const QHash<int, std::pair<int, bool>>& marks)
{
    // Marks change only the painting, so a repaint is enough.
    m_marks = marks;
    viewport()->update();
}

void GridHeader::flushFilters()
{
    // The timer is stopped so a flush by Return or Escape does not repeat when it would have
    // fired. std::exchange empties m_pending before any emit, so slots that call setFilterText or
    // edit again start from a clean map. Emission follows ascending logical index.
    m_filterTimer.stop();
    const auto pending = std::exchange(m_pending, {});
    for (const auto& [logical, text] : pending)
        emit filterEdited(logical, text);
}

// Flat sections, like the frame around the rows: a fill, two lines and the caption. The style's
// shaded sections cost as much as a screen of rows.
// A band spans the neighbouring visible sections that name it, so it is drawn over the whole
// header once the sections are.
void GridHeader::paintEvent(QPaintEvent* event)
{
    // The base paints every section through paintSection first, then the bands are painted over
    // the top strip.
    QHeaderView::paintEvent(event);
    const int room = bandHeight();
    if (room == 0)
        return;
    QPainter painter(viewport());
    const QColor line = palette().color(QPalette::Mid);
    auto paintBand = [&](int left, int right, const QString& caption) {
        const QRect rect(left, 0, right - left, room);
        painter.fillRect(rect, palette().button());
        painter.fillRect(QRect(rect.right(), 0, 1, room), line);
        painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
        painter.setPen(palette().color(QPalette::ButtonText));
        const QRect text = rect.adjusted(4, 0, -4, 0);
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
    };
    int start = -1;
    int end = -1;
    QString current;
    // Visual order with hidden sections skipped. A run grows while the name stays the same and
    // non-empty; an empty name closes any run and stands alone as a blank box. Bands
    // "A","A","","B" give one A box over the first two sections, a blank box, then a B box.
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        const int left = sectionViewportPosition(logical);
        const int right = left + sectionSize(logical);
        const QString band = bandOf(logical);
        if (start >= 0 && (band != current || band.isEmpty())) {
            paintBand(start, end, current);
            start = -1;
        }
        if (start < 0) {
            start = left;
            current = band;
        }
        end = right;
    }
    if (start >= 0)
        paintBand(start, end, current);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The caption area begins below the band strip, leaving that strip to paintEvent. It is filled
    // flat with Mid-coloured lines at its right and bottom edges.
    QRect caption = rect;
    caption.setTop(rect.top() + bandHeight());
    caption.setHeight(captionHeight());
    painter->fillRect(caption, palette().button());
    painter->fillRect(QRect(caption.right(), caption.top(), 1, caption.height()), palette().mid());
    painter->fillRect(QRect(caption.left(), caption.bottom(), caption.width(), 1), palette().mid());
    if (m_filterRow)
        painter->fillRect(QRect(rect.left(), caption.bottom() + 1, rect.width(), rect.bottom() - caption.bottom()), palette().window());
    const auto mark = m_marks.constFind(logicalIndex);
    // Room kept for the mark: 16 px for the arrow alone, 26 px when several sort keys also need
    // the position number.
    const int markRoom = mark == m_marks.cend() ? 0 : (m_marks.size() > 1 ? 26 : 16);
    const QColor color = palette().color(QPalette::ButtonText);
    const QRect text = caption.adjusted(4, 0, -4 - markRoom, 0);
    const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->setPen(color);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    if (mark == m_marks.cend())
        return;
    // A 9×8 arrow 13 px from the caption's right edge; a descending key points down.
    const QRect arrow(caption.right() - 13, caption.center().y() - 4, 9, 8);
    drawTriangle(painter, arrow, mark->second ? Qt::DownArrow : Qt::UpArrow, color);
    if (m_marks.size() > 1) {
        painter->save();
        QFont small = font();
        // The key's position is drawn 75% of the font size, but at least 6 pt, in 11 px just left
        // of the arrow.
        small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
        painter->setFont(small);
        painter->drawText(QRect(arrow.left() - 12, caption.top(), 11, caption.height()), Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(mark->first));
        painter->restore();
    }
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    // m_pressLogical is set only for a left press in the caption area more than 4 px inside both
    // section edges. That leaves edge presses to the base resize and marks middle presses as
    // possible group drags.
    m_pressPos = event->position().toPoint();
    m_pressLogical = -1;
    // The bands only name their columns: a press there neither sorts, moves nor resizes.
    if (m_pressPos.y() < bandHeight()) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_pressPos.y() < bandHeight() + captionHeight()) {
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
    // A group drag needs the left button still down, a middle-of-section press, a visible group
    // panel and the cursor more than 4 px above the header's top. Other moves go to the base,
    // which moves or resizes sections.
    if (m_pressLogical >= 0 && (event->buttons() & Qt::LeftButton) && m_grid->isGroupPanelVisible() && event->position().y() < -4) {
        startGroupDrag();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // Saved before the base handler runs, so anything it triggers can read this release's
    // modifiers through lastClickModifiers.
    m_clickModifiers = event->modifiers();
    m_pressLogical = -1;
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::resizeEvent(QResizeEvent* event)
{
    // captionHeight follows height(), so the editors' vertical place changes with a resize.
    QHeaderView::resizeEvent(event);
    positionEditors();
}

void GridHeader::startGroupDrag()
{
    // Cleared at once so the following moves cannot start a second drag.
    const int logical = std::exchange(m_pressLogical, -1);
    {
        // End the header's own press where it began, so that it neither moves nor sorts.
        const QSignalBlocker quiet(this);
        // A synthetic release at the press point, with signals blocked, ends the base's press
        // state without a sectionClicked reaching slots and without moving the section.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPos), QPointF(mapToGlobal(m_pressPos)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&release);
    }
    const auto* gridModel = qobject_cast<const GridModel*>(model());
    if (!gridModel)
        return;
    auto* mime = new QMimeData;
    // The payload is the column's field name in UTF-8 under the column MIME type.
    mime->setData(columnMimeType(), gridModel->columnField(logical).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect section(sectionViewportPosition(logical), bandHeight(), sectionSize(logical), captionHeight());
    // The pixmap is the section's caption area, and the hot spot keeps the cursor at the same
    // offset inside it as at the press.
    drag->setPixmap(viewport()->grab(section));
    drag->setHotSpot(m_pressPos - section.topLeft());
    drag->exec(Qt::MoveAction);
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event)
{
    // Only group data is accepted, so other drags do not show the header as a target.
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
    // The group payload carries a field name, passed to the grid as text.
    m_grid->groupByColumn(QString::fromUtf8(event->mimeData()->data(groupMimeType())), false);
    event->acceptProposedAction();
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape clears a non-empty editor and flushes at once, so the filter goes away without
        // waiting for the timer. Escape in an empty editor passes through. The filter receives
        // only the object, so the loop finds the editor's logical index.
        if (key->key() == Qt::Key_Escape && !editor->text().isEmpty()) {
            for (const auto& [logical, e] : m_editors) {
                if (e == editor)
                    m_pending[logical] = QString();
            }
            editor->clear();
            flushFilters();
            return true;
        }
        // Down applies pending filters before moving focus to the grid's rows.
        if (key->key() == Qt::Key_Down) {
            flushFilters();
            m_grid->view()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

} // namespace kvoro::gridui
