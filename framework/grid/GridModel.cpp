/*
 * Shows a dataset's rows in one of two modes. In identity mode view row equals source row, the
 * base class handles rows and lazy fetching goes on. With any sort, group or filter that resolves,
 * all rows are fetched; computeView builds the order, groups and totals, and flattenView turns
 * them into m_items, where group headers interleave rows and collapsed groups hide their contents.
 * The arrangement names fields and is resolved to indices on each recompute. Dataset signals pass
 * through in identity mode but become a full reset in arranged mode. m_newRow follows inserts and
 * removals so a row being filled in stays in place.
 */
#include "framework/grid/GridModel.h"

#include "framework/core/DialogService.h"
#include "framework/db/Decimal.h"
#include "framework/db/ValueFormat.h"

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QMimeData>

#include <numeric>
#include <optional>
#include <stdexcept>

namespace kvoro {

namespace {

QVariant addSummaries(const QVariant& a, const QVariant& b)
{
    // An invalid side yields the other side unchanged.
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    // Two Decimals add exactly; on overflow the sum falls back to double.
    if (a.userType() == qMetaTypeId<Decimal>() && b.userType() == qMetaTypeId<Decimal>()) {
        try {
            return QVariant::fromValue(a.value<Decimal>() + b.value<Decimal>());
        } catch (const std::overflow_error&) {
            return a.value<Decimal>().toDouble() + b.value<Decimal>().toDouble();
        }
    }
    auto toDouble = [](const QVariant& v) { return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble(); };
    // Either side a double gives a double (2 + 2.5 gives 4.5); otherwise both are added as 64-bit
    // integers.
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return toDouble(a) + toDouble(b);
    return a.toLongLong() + b.toLongLong();
}

} // namespace

GridModel::GridModel(QObject* parent) : DataSetModel(nullptr, parent)
{
    // Cells are edited only where the list allows it, and a row is stored when the user leaves it.
    setEditable(false);
    setAutoPost(false);
}

GridModel::~GridModel() = default;

void GridModel::setDataSet(TMyIBDataSet* dataset)
{
    // The row source, collapse state and new-row index are reset before the base class switches
    // datasets.
    m_rows = dataset ? std::make_unique<DataSetRows>(*dataset) : nullptr;
    m_collapsed.clear();
    m_newRow = -1;
    DataSetModel::setDataSet(dataset);
    emit summariesChanged();
}

void GridModel::setColumns(const std::vector<GridModelColumn>& columns)
{
    m_columns = columns;
    m_arrangement = {}; // it addressed the old columns
    m_collapsed.clear();
    std::vector<DataColumn> plain;
    plain.reserve(columns.size());
    // The base class gets only its own column fields; the summary kind stays in m_columns.
    for (const GridModelColumn& c : columns)
        plain.push_back({c.field, c.caption, c.alignment, c.readOnly, c.format, c.toText, c.fromText});
    DataSetModel::setColumns(plain);
    emit summariesChanged();
}

void GridModel::columnsResolved()
{
    // Cached here; -1 when the dataset has no FLAGDEL field, which makes isRowDeleted return
    // false.
    m_flagDelField = dataSet() ? dataSet()->fieldIndex(QStringLiteral("FLAGDEL")) : -1;
}

SummaryKind GridModel::summaryOf(int column) const
{
    // Columns made from the fields have no sums.
    return column >= 0 && size_t(column) < m_columns.size() ? m_columns[size_t(column)].summary : SummaryKind::None;
}

// ---------------------------------------------------------------------------------------------
// Arrangement

ViewSpec GridModel::viewSpec() const
{
    // Sort, group and filter fields missing from the dataset are dropped silently, as are blank
    // filters. keepRow passes the row being inserted.
    ViewSpec spec;
    for (const SortColumn& s : m_arrangement.sort) {
        const int f = fieldIndex(s.field);
        if (f >= 0)
            spec.sort.push_back({f, s.descending});
    }
    for (const SortColumn& g : m_arrangement.groups) {
        const int f = fieldIndex(g.field);
        if (f >= 0)
            spec.groups.push_back({f, g.descending});
    }
    for (auto it = m_arrangement.filters.cbegin(); it != m_arrangement.filters.cend(); ++it) {
        const int f = fieldIndex(it.key());
        if (f >= 0 && !it.value().trimmed().isEmpty())
            spec.filters.push_back({f, it.value()});
    }
    spec.summaries = summaries();
    spec.keepRow = m_newRow;
    return spec;
}

std::vector<GridSummary> GridModel::summaries() const
{
    // One entry per summary column in column order; footerValue and groupValue find a column's
    // total by that order.
    std::vector<GridSummary> result;
    for (int c = 0; c < columnCount(); ++c) {
        if (summaryOf(c) != SummaryKind::None)
            result.push_back({fieldIndex(c), summaryOf(c)});
    }
    return result;
}

bool GridModel::hasSummaries() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const GridModelColumn& c) { return c.summary != SummaryKind::None; });
}

bool GridModel::wantsIdentity() const
{
    const ViewSpec spec = viewSpec();
    // A filter on a missing field does not count, so such an arrangement stays in identity mode.
    return spec.sort.empty() && spec.groups.empty() && spec.filters.empty();
}

void GridModel::recompute()
{
    // Any recompute invalidates the source-to-view table.
    m_inverseValid = false;
    if (!dataSet())
        m_rows.reset(); // the dataset is gone
    m_identity = !dataSet() || wantsIdentity();
    if (m_identity) {
        m_view = {};
        m_items.clear();
        DataSetModel::rebuildLines();
        recomputeTotals();
        return;
    }
    // Sorting, grouping and filtering need every row, so the rest is fetched before the view is
    // computed.
    fetchAllRows();
    m_view = computeView(*m_rows, viewSpec());
    m_totals = m_view.totals;
    rebuildItems();
}

void GridModel::recomputeTotals()
{
    m_totals.clear();
    if (!dataSet() || !m_rows)
        return;
    const std::vector<GridSummary> list = summaries();
    if (list.empty())
        return;
    if (m_identity) {
        // Identity totals run over rows 0 to m_rowCount − 1.
        std::vector<int> rows(static_cast<size_t>(m_rowCount));
        std::iota(rows.begin(), rows.end(), 0);
        for (const GridSummary& s : list)
            m_totals.append(summarize(*m_rows, rows, s));
        return;
    }
    for (const GridSummary& s : list)
        m_totals.append(summarize(*m_rows, m_view.order, s));
    for (RowGroup& g : m_view.groups) {
        g.sums.clear();
        for (const GridSummary& s : list)
            g.sums.append(summarize(*m_rows, m_view.order.data() + g.first, size_t(g.count), s));
    }
}

void GridModel::rebuildItems()
{
    // The row count follows the flattened items, which leave out the contents of collapsed groups.
    m_items = flattenView(m_view, m_collapsed);
    m_rowCount = int(m_items.size());
    m_inverseValid = false;
}

void GridModel::rearrange(const std::function<void()>& change)
{
    // The reset runs between the two arrangement signals, and summariesChanged tells the footer to
    // reread totals.
    emit arrangementAboutToChange();
    resetWith(change);
    emit arrangementChanged();
    emit summariesChanged();
}

void GridModel::setArrangement(const Arrangement& arrangement)
{
    // An equal arrangement returns early and causes no reset.
    if (arrangement == m_arrangement)
        return;
    rearrange([&] {
        // Collapse state is kept by group path, so it survives only when the grouping fields stay
        // the same.
        if (arrangement.groups != m_arrangement.groups)
            m_collapsed.clear();
        m_arrangement = arrangement;
        recompute();
    });
}

void GridModel::refresh()
{
    rearrange([this] { recompute(); });
}

bool GridModel::isGroupCollapsed(int viewRow) const
{
    const RowGroup* g = group(viewRow);
    return g && m_collapsed.contains(g->path);
}

void GridModel::setGroupCollapsed(int viewRow, bool collapsed)
{
    const RowGroup* g = group(viewRow);
    // Asking for the current state is a no-op.
    if (!g || m_collapsed.contains(g->path) == collapsed)
        return;
    const QString path = g->path;
    // Collapsing changes only which items show, so the items are rebuilt without recomputing the
    // view.
    rearrange([&] {
        if (collapsed)
            m_collapsed.insert(path);
        else
            m_collapsed.remove(path);
        rebuildItems();
    });
}

void GridModel::setAllGroupsCollapsed(bool collapsed)
{
    if (m_view.groups.empty())
        return;
    rearrange([&] {
        m_collapsed.clear();
        if (collapsed) {
            // Every group path is recorded, nested levels included.
            for (const RowGroup& g : m_view.groups)
                m_collapsed.insert(g.path);
        }
        rebuildItems();
    });
}

// ---------------------------------------------------------------------------------------------
// Rows

int GridModel::sourceRow(int viewRow) const
{
    // Out-of-range rows give -1; callers such as mimeData treat any negative result as no data
    // row.
    if (viewRow < 0 || viewRow >= m_rowCount)
        return -1;
    return m_identity ? viewRow : m_items[size_t(viewRow)].row;
}

int GridModel::viewRow(int sourceRow) const
{
    if (sourceRow < 0)
        return -1;
    if (m_identity)
        return sourceRow < m_rowCount ? sourceRow : -1;
    // Built lazily over recordCount and reused until the next invalidation. Rows filtered out or
    // hidden in collapsed groups keep -1.
    if (!m_inverseValid) {
        m_inverse.assign(size_t(dataSet() ? dataSet()->recordCount() : 0), -1);
        for (size_t i = 0; i < m_items.size(); ++i) {
            const int row = m_items[i].row;
            if (row >= 0 && size_t(row) < m_inverse.size())
                m_inverse[size_t(row)] = int(i);
        }
        m_inverseValid = true;
    }
    return size_t(sourceRow) < m_inverse.size() ? m_inverse[size_t(sourceRow)] : -1;
}

bool GridModel::isGroupRow(int viewRow) const
{
    // Identity mode never has group rows.
    return !m_identity && viewRow >= 0 && viewRow < m_rowCount && m_items[size_t(viewRow)].isGroup();
}

const RowGroup* GridModel::group(int viewRow) const
{
    if (!isGroupRow(viewRow))
        return nullptr;
    return &m_view.groups[size_t(m_items[size_t(viewRow)].group)];
}

std::vector<int> GridModel::orderedRows() const
{
    // The arranged order holds every row passing the filters in sort order, whatever is collapsed.
    if (!m_identity)
        return m_view.order;
    std::vector<int> rows(static_cast<size_t>(m_rowCount));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

bool GridModel::isRowDeleted(int sourceRow) const
{
    const TMyIBDataSet* ds = dataSet();
    if (m_flagDelField < 0 || !ds || sourceRow < 0 || sourceRow >= ds->recordCount())
        return false;
    // A row counts as deleted when its FLAGDEL value, trimmed, equals "T" in either case.
    return ds->valueAt(sourceRow, m_flagDelField).toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

void GridModel::fetchAllRows()
{
    // Nothing to do without an open dataset or once all rows are fetched; otherwise a busy cursor
    // shows during the fetch.
    if (!dataSet() || !dataSet()->isOpen() || dataSet()->allFetched())
        return;
    BusyCursor busy;
    DataSetModel::fetchAllRows();
}

qint64 GridModel::memoryUsed() const
{
    // An estimate: vector capacities, plus for each group its struct, two bytes per string
    // character and a QVariant per sum.
    qint64 bytes =
        qint64(m_view.order.capacity() * sizeof(int) + m_items.capacity() * sizeof(ViewItem) + m_inverse.capacity() * sizeof(int));
    for (const RowGroup& g : m_view.groups)
        bytes += qint64(sizeof(RowGroup)) + (g.text.capacity() + g.path.capacity()) * 2 + g.sums.size() * qint64(sizeof(QVariant));
    return bytes;
}

QString GridModel::keyField() const
{
    const TMyIBDataSet* ds = dataSet();
    // Precedence: the set key field, then an ID field, then the first field, and ID when the
    // dataset has no fields.
    if (!m_keyField.isEmpty())
        return m_keyField;
    if (ds && ds->hasField(QStringLiteral("ID")))
        return QStringLiteral("ID");
    return ds && ds->fieldCount() > 0 ? ds->field(0).name : QStringLiteral("ID");
}

int GridModel::keyFieldIndex() const
{
    return dataSet() ? dataSet()->fieldIndex(keyField()) : -1;
}

QVariant GridModel::keyAt(int sourceRow) const
{
    const int f = keyFieldIndex();
    return f >= 0 && dataSet() ? dataSet()->valueAt(sourceRow, f) : QVariant();
}

// ---------------------------------------------------------------------------------------------
// Summaries

QVariant GridModel::footerValue(int column) const
{
    if (summaryOf(column) == SummaryKind::None)
        return {};
    // The total's index counts the summary columns before this one. With sums on columns 1 and 4,
    // column 4 reads m_totals[1]. QList::value gives an invalid variant when totals are not
    // computed.
    int index = 0;
    for (int c = 0; c < column; ++c)
        index += summaryOf(c) != SummaryKind::None ? 1 : 0;
    return m_totals.value(index);
}

QString GridModel::footerText(int column) const
{
    if (!m_rows || column < 0 || column >= columnCount())
        return {};
    // A sum is read in the column's own form (hours as "h:mm" under hours as "h:mm").
    if (summaryOf(column) == SummaryKind::Sum && m_columns[size_t(column)].toText)
        return m_columns[size_t(column)].toText(footerValue(column));
    // Other kinds, and sums without a column formatter, go through summaryText.
    return summaryText(*m_rows, {fieldIndex(column), summaryOf(column)}, footerValue(column));
}

QVariant GridModel::groupValue(int viewRow, int column) const
{
    const RowGroup* g = group(viewRow);
    if (!g || summaryOf(column) == SummaryKind::None)
        return {};
    // Same index scheme as footerValue, against the group's own sums.
    int index = 0;
    for (int c = 0; c < column; ++c)
        index += summaryOf(c) != SummaryKind::None ? 1 : 0;
    return g->sums.value(index);
}

QString GridModel::groupLabel(const RowGroup& g) const
{
    QString caption;
    // The first column showing the group's field supplies the caption; it stays empty if none
    // does.
    for (int c = 0; c < columnCount(); ++c) {
        if (fieldIndex(c) == g.field) {
            caption = columnCaption(c);
            break;
        }
    }
    const QString value = g.value.isNull() ? QStringLiteral("(nevyplněno)") : g.text;
    // Caption, value and row count, with a placeholder for a null value.
    return QStringLiteral("%1: %2 (%3)").arg(caption, value).arg(g.count);
}

// ---------------------------------------------------------------------------------------------
// Dataset signals

void GridModel::rebuildLines()
{
    // The base class's rebuild request goes through recompute, so the arrangement is reapplied.
    recompute();
}

void GridModel::clearLines()
{
    m_items.clear();
    m_view = {};
    m_inverseValid = false;
}

void GridModel::onDataSetReset()
{
    // A reset dataset has no row being inserted.
    m_newRow = -1;
    DataSetModel::onDataSetReset();
    emit summariesChanged();
}

void GridModel::onRowsAppended(int first, int last)
{
    // Appends are ignored during a reset and while an insert or removal is still open.
    if (m_resetting || m_structuralChange > 0)
        return;
    if (!m_identity) {
        // Rows fetched behind an arrangement (a re-read): arrange them with the rest.
        refresh();
        return;
    }
    // Identity mode appends incrementally: the totals of the new rows are combined with the
    // running ones, Max by maxSummary and the rest by addSummaries, so a sum of 10 plus new rows
    // summing 5 gives 15.
    DataSetModel::onRowsAppended(first, last);
    const std::vector<GridSummary> list = summaries();
    if (!list.empty() && m_rows) {
        std::vector<int> rows(size_t(last - first + 1));
        std::iota(rows.begin(), rows.end(), first);
        for (size_t i = 0; i < list.size(); ++i)
            m_totals[qsizetype(i)] = list[i].kind == SummaryKind::Max
                                         ? maxSummary(m_totals.value(qsizetype(i)), summarize(*m_rows, rows, list[i]))
                                         : addSummaries(m_totals.value(qsizetype(i)), summarize(*m_rows, rows, list[i]));
        emit summariesChanged();
    }
}

void GridModel::onRowAboutToBeInserted(int row)
{
    // An insert at or above the new row's index pushes it down one.
    if (m_newRow >= row)
        ++m_newRow;
    if (m_identity) {
        DataSetModel::onRowAboutToBeInserted(row);
        return;
    }
    // Arranged mode counts the open change and starts a reset that onRowInserted finishes.
    ++m_structuralChange;
    startReset();
}

void GridModel::onRowInserted(int row)
{
    // A row being filled in stays in sight until it is posted, then takes its place.
    if (dataSet() && dataSet()->state() == TMyIBDataSet::State::Insert)
        m_newRow = row;
    // In identity mode the base class inserts the row and totals are refreshed; arranged mode
    // recomputes and closes the reset opened before the insert.
    if (m_identity) {
        DataSetModel::onRowInserted(row);
        recomputeTotals();
    } else {
        --m_structuralChange;
        recompute();
        finishReset();
    }
    emit summariesChanged();
}

void GridModel::onRowAboutToBeRemoved(int row)
{
    // Removing the new row forgets it; removing an earlier row shifts its index up one.
    if (row == m_newRow)
        m_newRow = -1;
    else if (row < m_newRow)
        --m_newRow;
    if (m_identity) {
        DataSetModel::onRowAboutToBeRemoved(row);
        return;
    }
    ++m_structuralChange;
    startReset();
}

void GridModel::onRowRemoved(int row)
{
    // Arranged mode recomputes and closes the reset opened in onRowAboutToBeRemoved.
    if (m_identity) {
        DataSetModel::onRowRemoved(row);
        recomputeTotals();
    } else {
        --m_structuralChange;
        recompute();
        finishReset();
    }
    emit summariesChanged();
}

void GridModel::onRowChanged(int row)
{
    const int last = columnCount() - 1;
    if (last < 0)
        return;
    // Once the dataset leaves Insert state the row is no longer held in place.
    if (row == m_newRow && dataSet() && dataSet()->state() != TMyIBDataSet::State::Insert)
        m_newRow = -1;
    if (!m_identity && dataSet() && dataSet()->state() == TMyIBDataSet::State::Browse) {
        refresh(); // a stored or re-read row goes where the order, the groups and the filters put it
        return;
    }
    // While editing, or in identity mode, the row stays where it is and only sums and painting
    // follow.
    const bool sums = hasSummaries();
    if (sums)
        recomputeTotals();
    // Without sums only the changed row's cells are repainted, and only if it is in view.
    if (m_identity || !sums) {
        const int view = viewRow(row);
        if (view >= 0)
            emit dataChanged(index(view, 0), index(view, last));
    } else if (m_rowCount > 0) {
        // Group headers anywhere may show the changed sums.
        emit dataChanged(index(0, 0), index(m_rowCount - 1, last));
    }
    if (sums)
        emit summariesChanged();
}

// ---------------------------------------------------------------------------------------------
// QAbstractItemModel

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !dataSet() || index.row() >= m_rowCount || index.column() >= columnCount())
        return {};
    const int column = index.column();
    // Group rows show a value only in summary columns, as text formatted by summaryText; other
    // roles describe the group.
    if (!m_identity && m_items[size_t(index.row())].isGroup()) {
        const RowGroup& g = m_view.groups[size_t(m_items[size_t(index.row())].group)];
        switch (role) {
        case Qt::DisplayRole:
            return summaryOf(column) == SummaryKind::None || !m_rows
                       ? QVariant()
                       : QVariant(summaryText(*m_rows, {fieldIndex(column), summaryOf(column)}, groupValue(index.row(), column)));
        case GroupLabelRole:
            return groupLabel(g);
        case IsGroupRole:
            return true;
        case GroupLevelRole:
            return g.level;
        case GroupCollapsedRole:
            return m_collapsed.contains(g.path);
        case SourceRowRole:
            return -1;
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::BackgroundRole:
            return QColor(0xE4, 0xE9, 0xF1);
        case Qt::TextAlignmentRole:
            return int(columnAlignment(column));
        default:
            return {};
        }
    }

    // Data rows: deleted rows are struck through and all other roles come from the base cells.
    const int row = m_identity ? index.row() : m_items[size_t(index.row())].row;
    switch (role) {
    case Qt::FontRole:
        if (isRowDeleted(row)) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case DeletedRole:
        return isRowDeleted(row);
    case IsGroupRole:
        // Invalid for a source row outside the dataset.
        return row >= 0 && row < dataSet()->recordCount() ? QVariant(false) : QVariant();
    default:
        return cellData(row, column, role);
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the empty area below the rows, which takes drops when a handler
    // is set.
    if (!index.isValid())
        return m_dropHandler ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    // Group rows can be selected but neither edited nor dragged.
    if (isGroupRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags result = DataSetModel::flags(index);
    // Rows are dragged from every column when no drag fields are listed, otherwise only from the
    // listed ones.
    if (m_dragEnabled
        && (m_dragFields.isEmpty()
            || (index.column() < int(m_columns.size()) && m_dragFields.contains(m_columns[size_t(index.column())].field))))
        result |= Qt::ItemIsDragEnabled;
    if (m_dropHandler)
        result |= Qt::ItemIsDropEnabled;
    return result;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    // Arranged mode has fetched all rows already, so only identity mode loads more on scroll.
    return m_identity && DataSetModel::canFetchMore(parent);
}

QString GridModel::rowsMimeType()
{
    return QStringLiteral("application/x-kvoro-grid-rows");
}

QString GridModel::sourceMimeType()
{
    return QStringLiteral("application/x-kvoro-grid-source");
}

bool GridModel::draggedFrom(const QMimeData* data, const QObject* source, const QObject* grid)
{
    if (!grid)
        return false;
    // With a source object, the drag counts when the grid is that object or one of its ancestors.
    if (source) {
        for (const QObject* o = source; o; o = o->parent()) {
            if (o == grid)
                return true;
        }
        return false;
    }
    // Without one, the source-tag data is compared with the grid's address written as a decimal
    // number.
    return data && data->data(sourceMimeType()) == QByteArray::number(quintptr(grid));
}

QList<QVariant> GridModel::keysFromMime(const QMimeData* data)
{
    QList<QVariant> keys;
    // Data without the rows format gives an empty list.
    if (!data || !data->hasFormat(rowsMimeType()))
        return keys;
    QByteArray bytes = data->data(rowsMimeType());
    QDataStream in(&bytes, QIODevice::ReadOnly);
    in >> keys;
    return keys;
}

QStringList GridModel::mimeTypes() const
{
    return {rowsMimeType(), QStringLiteral("text/plain")};
}

QMimeData* GridModel::mimeData(const QModelIndexList& indexes) const
{
    // Every selected cell of a row comes here: sort once and drop the repeats (a search per cell
    // would freeze on a large selection).
    std::vector<int> viewRows;
    viewRows.reserve(size_t(indexes.size()));
    for (const QModelIndex& i : indexes) {
        if (i.isValid())
            viewRows.push_back(i.row());
    }
    std::sort(viewRows.begin(), viewRows.end());
    viewRows.erase(std::unique(viewRows.begin(), viewRows.end()), viewRows.end());
    // Group rows are dropped, leaving data rows in ascending view order.
    viewRows.erase(std::remove_if(viewRows.begin(), viewRows.end(), [this](int v) { return sourceRow(v) < 0; }), viewRows.end());
    if (viewRows.empty())
        return nullptr;
    QList<QVariant> keys;
    QStringList lines;
    for (int v : std::as_const(viewRows)) {
        const QVariant key = keyAt(sourceRow(v));
        keys.append(key);
        lines.append(key.toString());
    }
    auto* mime = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Keys travel as a serialized QList<QVariant>, and the plain text holds one key per line.
    out << keys;
    mime->setData(rowsMimeType(), bytes);
    if (!m_sourceTag.isEmpty())
        mime->setData(sourceMimeType(), m_sourceTag);
    mime->setText(lines.join(QLatin1Char('\n')));
    return mime;
}

bool GridModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const
{
    Q_UNUSED(action);
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(parent);
    return data && bool(m_dropHandler);
}

bool GridModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // A drop onto a row targets its source row, a drop between rows the row at that position, and
    // a group row or the end gives -1. The handler also gets the raw data, with an empty key list
    // for other formats.
    int target = -1;
    if (parent.isValid())
        target = sourceRow(parent.row());
    else if (row >= 0 && row < m_rowCount)
        target = sourceRow(row);
    return m_dropHandler(keysFromMime(data), data, target);
}

} // namespace kvoro
