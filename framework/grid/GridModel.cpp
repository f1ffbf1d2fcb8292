#include "framework/grid/GridModel.h"

#include "framework/core/DialogService.h"
#include "framework/db/DataSetModel.h"
#include "framework/db/Decimal.h"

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
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    if (a.userType() == qMetaTypeId<Decimal>() && b.userType() == qMetaTypeId<Decimal>()) {
        try {
            return QVariant::fromValue(a.value<Decimal>() + b.value<Decimal>());
        } catch (const std::overflow_error&) {
            return a.value<Decimal>().toDouble() + b.value<Decimal>().toDouble();
        }
    }
    auto toDouble = [](const QVariant& v) { return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble(); };
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return toDouble(a) + toDouble(b);
    return a.toLongLong() + b.toLongLong();
}

// What a cell editor gave, as a value of the field: typed text becomes a number, a date or a
// time where the field holds one. False with the reason when the text is no such value. Text
// fields take the text as typed; the dataset checks its length when the row is stored.
bool toFieldValue(const DataField& f, const QVariant& value, QVariant& result, QString& error)
{
    result = value;
    if (value.typeId() != QMetaType::QString || f.isString())
        return true;
    return DataSetModel::valueFromText(f, value.toString(), result, &error);
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

void GridModel::setDataSet(TMyIBDataSet* dataset)
{
    startReset();
    m_resetting = true;
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_rows = dataset ? std::make_unique<DataSetRows>(*dataset) : nullptr;
    m_collapsed.clear();
    m_newRow = -1;
    connectDataSet();
    resolveFields();
    recompute();
    m_resetting = false;
    finishReset();
    emit summariesChanged();
}

void GridModel::connectDataSet()
{
    if (!m_dataset)
        return;
    connect(m_dataset, &TMyIBDataSet::modelReset, this, &GridModel::onDataSetReset);
    connect(m_dataset, &TMyIBDataSet::rowsAppended, this, &GridModel::onRowsAppended);
    connect(m_dataset, &TMyIBDataSet::rowAboutToBeInserted, this, &GridModel::onRowAboutToBeInserted);
    connect(m_dataset, &TMyIBDataSet::rowInserted, this, &GridModel::onRowInserted);
    connect(m_dataset, &TMyIBDataSet::rowAboutToBeRemoved, this, &GridModel::onRowAboutToBeRemoved);
    connect(m_dataset, &TMyIBDataSet::rowRemoved, this, &GridModel::onRowRemoved);
    connect(m_dataset, &TMyIBDataSet::rowChanged, this, &GridModel::onRowChanged);
    // What is typed into a row shows at once; sums follow when the row is posted.
    connect(m_dataset, &TMyIBDataSet::fieldChanged, this, [this](int row, int) {
        const int view = viewRow(row);
        if (view >= 0 && columnCount() > 0)
            emit dataChanged(index(view, 0), index(view, columnCount() - 1));
    });
    connect(m_dataset, &QObject::destroyed, this, [this] {
        startReset();
        m_rows.reset();
        m_view = {};
        m_items.clear();
        m_inverseValid = false;
        m_rowCount = 0;
        m_identity = true;
        finishReset();
    });
}

// Views and testers may ask for more rows while they take in a change; the fetch waits until
// every one of them has seen the change.
void GridModel::startReset()
{
    ++m_notifying;
    beginResetModel();
}

void GridModel::startInsert(int first, int last)
{
    ++m_notifying;
    beginInsertRows({}, first, last);
}

void GridModel::startRemove(int first, int last)
{
    ++m_notifying;
    beginRemoveRows({}, first, last);
}

void GridModel::finishReset()
{
    endResetModel();
    --m_notifying;
}

void GridModel::finishInsert()
{
    endInsertRows();
    --m_notifying;
}

void GridModel::finishRemove()
{
    endRemoveRows();
    --m_notifying;
}

void GridModel::setColumns(const std::vector<GridModelColumn>& columns)
{
    startReset();
    m_resetting = true;
    m_columns = columns;
    m_arrangement = {}; // it addressed the old columns
    m_collapsed.clear();
    resolveFields();
    recompute();
    m_resetting = false;
    finishReset();
    emit summariesChanged();
}

void GridModel::resolveFields()
{
    m_effective = m_columns;
    if (m_effective.empty() && m_dataset) {
        for (int f = 0; f < m_dataset->fieldCount(); ++f)
            m_effective.push_back({m_dataset->field(f).name, {}, {}, SummaryKind::None, false});
    }
    m_fieldOfColumn.assign(m_effective.size(), -1);
    for (size_t c = 0; c < m_effective.size(); ++c)
        m_fieldOfColumn[c] = m_dataset ? m_dataset->fieldIndex(m_effective[c].field) : -1;
    m_flagDelField = m_dataset ? m_dataset->fieldIndex(QStringLiteral("FLAGDEL")) : -1;
}

int GridModel::columnOfField(const QString& field) const
{
    for (size_t c = 0; c < m_effective.size(); ++c) {
        if (m_effective[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(c);
    }
    return -1;
}

QString GridModel::columnField(int column) const
{
    return column >= 0 && size_t(column) < m_effective.size() ? m_effective[size_t(column)].field : QString();
}

int GridModel::fieldIndex(int column) const
{
    return column >= 0 && size_t(column) < m_fieldOfColumn.size() ? m_fieldOfColumn[size_t(column)] : -1;
}

const DataField* GridModel::fieldOf(int column) const
{
    const int f = fieldIndex(column);
    return f >= 0 && m_dataset && f < m_dataset->fieldCount() ? &m_dataset->field(f) : nullptr;
}

const DataField* GridModel::field(int column) const
{
    return fieldOf(column);
}

// ---------------------------------------------------------------------------------------------
// Arrangement

ViewSpec GridModel::viewSpec() const
{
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
    std::vector<GridSummary> result;
    for (size_t c = 0; c < m_effective.size(); ++c) {
        if (m_effective[c].summary != SummaryKind::None)
            result.push_back({m_fieldOfColumn[c], m_effective[c].summary});
    }
    return result;
}

bool GridModel::hasSummaries() const
{
    return std::any_of(m_effective.begin(), m_effective.end(), [](const GridModelColumn& c) { return c.summary != SummaryKind::None; });
}

bool GridModel::wantsIdentity() const
{
    const ViewSpec spec = viewSpec();
    return spec.sort.empty() && spec.groups.empty() && spec.filters.empty();
}

void GridModel::recompute()
{
    m_inverseValid = false;
    m_identity = !m_dataset || wantsIdentity();
    if (m_identity) {
        m_view = {};
        m_items.clear();
        m_rowCount = m_dataset ? m_dataset->recordCount() : 0;
        recomputeTotals();
        return;
    }
    fetchAllRows();
    m_view = computeView(*m_rows, viewSpec());
    m_totals = m_view.totals;
    rebuildItems();
}

void GridModel::recomputeTotals()
{
    m_totals.clear();
    if (!m_dataset || !m_rows)
        return;
    const std::vector<GridSummary> list = summaries();
    if (list.empty())
        return;
    if (m_identity) {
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
    m_items = flattenView(m_view, m_collapsed);
    m_rowCount = int(m_items.size());
    m_inverseValid = false;
}

void GridModel::rearrange(const std::function<void()>& change)
{
    emit arrangementAboutToChange();
    startReset();
    m_resetting = true;
    change();
    m_resetting = false;
    finishReset();
    emit arrangementChanged();
    emit summariesChanged();
}

void GridModel::setArrangement(const Arrangement& arrangement)
{
    if (arrangement == m_arrangement)
        return;
    rearrange([&] {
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
    if (!g || m_collapsed.contains(g->path) == collapsed)
        return;
    const QString path = g->path;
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
    if (!m_inverseValid) {
        m_inverse.assign(size_t(m_dataset ? m_dataset->recordCount() : 0), -1);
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
    if (!m_identity)
        return m_view.order;
    std::vector<int> rows(static_cast<size_t>(m_rowCount));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

bool GridModel::isRowDeleted(int sourceRow) const
{
    if (m_flagDelField < 0 || !m_dataset || sourceRow < 0 || sourceRow >= m_dataset->recordCount())
        return false;
    return m_dataset->valueAt(sourceRow, m_flagDelField).toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

QString GridModel::cellText(int sourceRow, int column) const
{
    const DataField* f = fieldOf(column);
    if (!f || sourceRow < 0 || sourceRow >= m_dataset->recordCount())
        return {};
    return DataSetModel::displayText(*f, m_dataset->valueAt(sourceRow, fieldIndex(column)));
}

Qt::Alignment GridModel::columnAlignment(int column) const
{
    if (column < 0 || size_t(column) >= m_effective.size())
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (m_effective[size_t(column)].alignment)
        return m_effective[size_t(column)].alignment;
    const DataField* f = fieldOf(column);
    return f && f->isNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

void GridModel::fetchAllRows()
{
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->allFetched())
        return;
    BusyCursor busy;
    try {
        m_dataset->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Data nelze načíst."), errorText(e));
    }
}

qint64 GridModel::memoryUsed() const
{
    qint64 bytes = qint64(m_view.order.capacity() * sizeof(int) + m_items.capacity() * sizeof(ViewItem) + m_inverse.capacity() * sizeof(int));
    for (const RowGroup& g : m_view.groups)
        bytes += qint64(sizeof(RowGroup)) + (g.text.capacity() + g.path.capacity()) * 2 + g.sums.size() * qint64(sizeof(QVariant));
    return bytes;
}

QString GridModel::keyField() const
{
    if (!m_keyField.isEmpty())
        return m_keyField;
    if (m_dataset && m_dataset->hasField(QStringLiteral("ID")))
        return QStringLiteral("ID");
    return m_dataset && m_dataset->fieldCount() > 0 ? m_dataset->field(0).name : QStringLiteral("ID");
}

int GridModel::keyFieldIndex() const
{
    return m_dataset ? m_dataset->fieldIndex(keyField()) : -1;
}

QVariant GridModel::keyAt(int sourceRow) const
{
    const int f = keyFieldIndex();
    return f >= 0 && m_dataset ? m_dataset->valueAt(sourceRow, f) : QVariant();
}

// ---------------------------------------------------------------------------------------------
// Summaries

QVariant GridModel::footerValue(int column) const
{
    if (column < 0 || size_t(column) >= m_effective.size() || m_effective[size_t(column)].summary == SummaryKind::None)
        return {};
    int index = 0;
    for (int c = 0; c < column; ++c)
        index += m_effective[size_t(c)].summary != SummaryKind::None ? 1 : 0;
    return m_totals.value(index);
}

QString GridModel::footerText(int column) const
{
    if (!m_rows || column < 0 || size_t(column) >= m_effective.size())
        return {};
    return summaryText(*m_rows, {fieldIndex(column), m_effective[size_t(column)].summary}, footerValue(column));
}

QVariant GridModel::groupValue(int viewRow, int column) const
{
    const RowGroup* g = group(viewRow);
    if (!g || column < 0 || size_t(column) >= m_effective.size() || m_effective[size_t(column)].summary == SummaryKind::None)
        return {};
    int index = 0;
    for (int c = 0; c < column; ++c)
        index += m_effective[size_t(c)].summary != SummaryKind::None ? 1 : 0;
    return g->sums.value(index);
}

QString GridModel::groupLabel(const RowGroup& g) const
{
    QString caption;
    for (const GridModelColumn& c : m_effective) {
        if (fieldIndex(int(&c - m_effective.data())) == g.field) {
            caption = c.caption.isEmpty() ? c.field : c.caption;
            break;
        }
    }
    const QString value = g.value.isNull() ? QStringLiteral("(nevyplněno)") : g.text;
    return QStringLiteral("%1: %2 (%3)").arg(caption, value).arg(g.count);
}

// ---------------------------------------------------------------------------------------------
// Dataset signals

bool GridModel::sameColumns() const
{
    if (m_columns.empty()) {
        const int fields = m_dataset ? m_dataset->fieldCount() : 0;
        if (int(m_effective.size()) != fields)
            return false;
        for (int f = 0; f < fields; ++f) {
            if (m_effective[size_t(f)].field != m_dataset->field(f).name)
                return false;
        }
    }
    for (size_t c = 0; c < m_effective.size(); ++c) {
        if (m_fieldOfColumn[c] != (m_dataset ? m_dataset->fieldIndex(m_effective[c].field) : -1))
            return false;
    }
    return true;
}

void GridModel::onDataSetReset()
{
    m_newRow = -1;
    if (!sameColumns()) {
        startReset();
        m_resetting = true;
        resolveFields();
        recompute();
        m_resetting = false;
        finishReset();
        emit summariesChanged();
        return;
    }
    // The same columns over other rows (a re-read, a re-open): told of rows going and coming,
    // views keep the header as the user arranged it, where a reset would lay it out afresh.
    m_flagDelField = m_dataset ? m_dataset->fieldIndex(QStringLiteral("FLAGDEL")) : -1;
    if (m_rowCount > 0) {
        startRemove(0, m_rowCount - 1);
        m_rowCount = 0;
        m_items.clear();
        m_view = {};
        m_inverseValid = false;
        finishRemove();
    }
    m_resetting = true;
    recompute();
    m_resetting = false;
    const int count = m_rowCount;
    if (count > 0) {
        m_rowCount = 0;
        startInsert(0, count - 1);
        m_rowCount = count;
        finishInsert();
    }
    emit summariesChanged();
}

void GridModel::onRowsAppended(int first, int last)
{
    if (m_resetting || m_structuralChange > 0)
        return;
    if (!m_identity) {
        // Rows fetched behind an arrangement (a re-read): arrange them with the rest.
        refresh();
        return;
    }
    startInsert(first, last);
    m_rowCount += last - first + 1;
    finishInsert();
    const std::vector<GridSummary> list = summaries();
    if (!list.empty() && m_rows) {
        std::vector<int> rows(size_t(last - first + 1));
        std::iota(rows.begin(), rows.end(), first);
        for (size_t i = 0; i < list.size(); ++i)
            m_totals[qsizetype(i)] = addSummaries(m_totals.value(qsizetype(i)), summarize(*m_rows, rows, list[i]));
        emit summariesChanged();
    }
}

void GridModel::onRowAboutToBeInserted(int row)
{
    ++m_structuralChange;
    if (m_newRow >= row)
        ++m_newRow;
    if (m_identity)
        startInsert(row, row);
    else
        startReset();
}

void GridModel::onRowInserted(int row)
{
    --m_structuralChange;
    // A row being filled in stays in sight until it is posted, then takes its place.
    if (m_dataset && m_dataset->state() == TMyIBDataSet::State::Insert)
        m_newRow = row;
    if (m_identity) {
        ++m_rowCount;
        finishInsert();
        recomputeTotals();
    } else {
        recompute();
        finishReset();
    }
    emit summariesChanged();
}

void GridModel::onRowAboutToBeRemoved(int row)
{
    ++m_structuralChange;
    if (row == m_newRow)
        m_newRow = -1;
    else if (row < m_newRow)
        --m_newRow;
    if (m_identity)
        startRemove(row, row);
    else
        startReset();
}

void GridModel::onRowRemoved(int row)
{
    Q_UNUSED(row);
    --m_structuralChange;
    if (m_identity) {
        --m_rowCount;
        finishRemove();
        recomputeTotals();
    } else {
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
    if (row == m_newRow && m_dataset && m_dataset->state() != TMyIBDataSet::State::Insert)
        m_newRow = -1;
    if (!m_identity && m_dataset && m_dataset->state() == TMyIBDataSet::State::Browse) {
        refresh(); // a stored or re-read row goes where the order, the groups and the filters put it
        return;
    }
    const bool sums = hasSummaries();
    if (sums)
        recomputeTotals();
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

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_effective.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataset || index.row() >= m_rowCount || index.column() >= columnCount())
        return {};
    const int column = index.column();
    const GridModelColumn& col = m_effective[size_t(column)];
    const DataField* f = fieldOf(column);

    if (!m_identity && m_items[size_t(index.row())].isGroup()) {
        const RowGroup& g = m_view.groups[size_t(m_items[size_t(index.row())].group)];
        switch (role) {
        case Qt::DisplayRole:
            return col.summary == SummaryKind::None || !m_rows ? QVariant()
                                                               : QVariant(summaryText(*m_rows, {fieldIndex(column), col.summary},
                                                                                      groupValue(index.row(), column)));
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

    const int row = m_identity ? index.row() : m_items[size_t(index.row())].row;
    if (row < 0 || row >= m_dataset->recordCount())
        return {};
    const int fi = fieldIndex(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (!f)
            return {};
        if (role == Qt::ToolTipRole && !f->isString())
            return {};
        return DataSetModel::displayText(*f, m_dataset->valueAt(row, fi));
    case Qt::EditRole: {
        if (!f)
            return {};
        const QVariant v = m_dataset->valueAt(row, fi);
        if (f->type == FbType::Numeric)
            return v.isNull() ? QString() : v.value<Decimal>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
        if (f->type == FbType::Double)
            return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        // Dates and times are edited as text, so that an empty cell stays empty until typed into.
        if (f->type == FbType::Date || f->type == FbType::Time || f->type == FbType::Timestamp)
            return DataSetModel::displayText(*f, v);
        if (v.isNull() && f->isString())
            return QString();
        return v;
    }
    case ValueRole:
        return f ? m_dataset->valueAt(row, fi) : QVariant();
    case Qt::TextAlignmentRole:
        return int(columnAlignment(column));
    case Qt::FontRole:
        if (isRowDeleted(row)) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case DeletedRole:
        return isRowDeleted(row);
    case SourceRowRole:
        return row;
    case IsGroupRole:
        return false;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || size_t(section) >= m_effective.size())
        return {};
    const GridModelColumn& c = m_effective[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return c.caption.isEmpty() ? c.field : c.caption;
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return m_dropHandler ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isGroupRow(index.row()))
        return result;
    const DataField* f = fieldOf(index.column());
    if (m_editable && f && !f->readOnly && !m_effective[size_t(index.column())].readOnly)
        result |= Qt::ItemIsEditable;
    if (m_dragEnabled)
        result |= Qt::ItemIsDragEnabled;
    if (m_dropHandler)
        result |= Qt::ItemIsDropEnabled;
    return result;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataset || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = sourceRow(index.row());
    const int f = fieldIndex(index.column());
    if (row < 0 || f < 0)
        return false;
    QVariant stored;
    QString conversionError;
    if (!toFieldValue(m_dataset->field(f), value, stored, conversionError)) {
        Chyba(QStringLiteral("Záznam nelze uložit."), conversionError);
        return false;
    }
    // A cell left as it was changes nothing: the row does not even enter edit state.
    if (stored == m_dataset->valueAt(row, f) && stored.isNull() == m_dataset->valueAt(row, f).isNull())
        return true;
    try {
        // The row is posted when the user leaves it or saves it, so a row whose required cells
        // are filled one by one is written whole, and Esc still takes the typing back.
        if (m_dataset->recNo() != row)
            m_dataset->setRecNo(row); // posts a pending edit of the row being left
        m_dataset->edit();
        m_dataset->setValue(f, stored);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze uložit."), errorText(e));
        return false;
    }
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_identity && !m_resetting && m_dataset && m_dataset->isOpen() && !m_dataset->allFetched();
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    if (m_notifying > 0) {
        if (!m_fetchQueued) {
            m_fetchQueued = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_fetchQueued = false;
                    fetchMore({});
                },
                Qt::QueuedConnection);
        }
        return;
    }
    try {
        m_dataset->fetchMore(m_dataset->fetchBatchSize());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Data nelze načíst."), errorText(e));
    }
}

QString GridModel::rowsMimeType()
{
    return QStringLiteral("application/x-kvoro-grid-rows");
}

QList<QVariant> GridModel::keysFromMime(const QMimeData* data)
{
    QList<QVariant> keys;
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
    out << keys;
    mime->setData(rowsMimeType(), bytes);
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
    int target = -1;
    if (parent.isValid())
        target = sourceRow(parent.row());
    else if (row >= 0 && row < m_rowCount)
        target = sourceRow(row);
    return m_dropHandler(keysFromMime(data), data, target);
}

} // namespace kvoro
