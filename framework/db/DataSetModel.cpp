/*
 * Presents the rows of a TMyIBDataSet as a flat Qt table: columns are resolved once to dataset
 * field indices, and each cell's text comes from the column's converter, its number format or the
 * shared ValueFormat functions. The model keeps its own row count and changes it only between
 * matching begin and end calls. The dataset's signals drive that count, and m_notifying counts the
 * brackets still open so that fetchMore waits for a queued call while views take in a change.
 * Edits go back through edit, setValue and post, and every failure is sent out through failed().
 */
#include "framework/db/DataSetModel.h"

#include "framework/db/FbError.h"
#include "framework/db/ValueFormat.h"

namespace kvoro {

namespace {

// The plain message for a refused store, used when the exception carries no sentence of its own.
const char* const kCannotStore = "Záznam nelze uložit.";
// Reported by fetchMore and fetchAllRows when reading further rows throws.
const char* const kCannotRead = "Data nelze načíst.";

// A refusal that says itself what is wrong (a duplicate naming the record that holds the value)
// is the message; otherwise the plain one, with the server's text as the detail.
QString storeFailure(const std::exception& e)
{
    // Any std::exception other than FbError casts to null here and gets the plain message.
    const auto* fbError = dynamic_cast<const FbError*>(&e);
    return fbError && !fbError->sentence().isEmpty() ? fbError->sentence() : QString::fromUtf8(kCannotStore);
}

} // namespace

DataSetModel::DataSetModel(TMyIBDataSet* dataset, QObject* parent) : QAbstractTableModel(parent)
{
    // With no dataset the model stays empty: no columns, zero rows and no connections.
    if (dataset)
        setDataSet(dataset);
}

DataSetModel::~DataSetModel() = default;

void DataSetModel::setDataSet(TMyIBDataSet* dataset)
{
    // The whole swap runs inside one reset, so views never query while m_dataset, the columns and
    // m_rowCount disagree.
    resetWith([&] {
        // Drops every connection from the old dataset into this object, the lambdas included, so
        // its later signals no longer move this model's count.
        if (m_dataset)
            disconnect(m_dataset, nullptr, this, nullptr);
        m_dataset = dataset;
        connectDataSet();
        // Fields are resolved before the lines are counted, because the columns follow from the
        // new dataset's fields.
        resolveFields();
        rebuildLines();
    });
}

void DataSetModel::connectDataSet()
{
    if (!m_dataset)
        return;
    connect(m_dataset, &TMyIBDataSet::modelReset, this, &DataSetModel::onDataSetReset);
    connect(m_dataset, &TMyIBDataSet::rowsAppended, this, &DataSetModel::onRowsAppended);
    connect(m_dataset, &TMyIBDataSet::rowAboutToBeInserted, this, &DataSetModel::onRowAboutToBeInserted);
    connect(m_dataset, &TMyIBDataSet::rowInserted, this, &DataSetModel::onRowInserted);
    connect(m_dataset, &TMyIBDataSet::rowAboutToBeRemoved, this, &DataSetModel::onRowAboutToBeRemoved);
    connect(m_dataset, &TMyIBDataSet::rowRemoved, this, &DataSetModel::onRowRemoved);
    connect(m_dataset, &TMyIBDataSet::rowChanged, this, &DataSetModel::onRowChanged);
    // What is typed into a row shows at once; a model's sums follow when the row is posted.
    connect(m_dataset, &TMyIBDataSet::fieldChanged, this, [this](int row, int) {
        // The dataset row goes through viewRow, so a derived model that arranges rows repaints the
        // right line; a row it does not show gives -1 and is skipped.
        const int view = viewRow(row);
        if (view >= 0 && columnCount() > 0)
            emit dataChanged(index(view, 0), index(view, columnCount() - 1));
    });
    connect(m_dataset, &TMyIBDataSet::posted, this, &DataSetModel::posted);
    // By the time this runs the QPointer already reads null, so rebuildLines sets zero rows; the
    // columns remain but field() then returns null for each.
    connect(m_dataset, &QObject::destroyed, this, [this] { resetWith([this] { rebuildLines(); }); });
}

void DataSetModel::startReset()
{
    // The counter rises before the begin call and falls after the end call, so a fetchMore a view
    // makes inside either notification sees it above zero and is deferred.
    ++m_notifying;
    beginResetModel();
}

void DataSetModel::startInsert(int first, int last)
{
    ++m_notifying;
    beginInsertRows({}, first, last);
}

void DataSetModel::startRemove(int first, int last)
{
    ++m_notifying;
    beginRemoveRows({}, first, last);
}

void DataSetModel::finishReset()
{
    endResetModel();
    --m_notifying;
}

void DataSetModel::finishInsert()
{
    endInsertRows();
    --m_notifying;
}

void DataSetModel::finishRemove()
{
    endRemoveRows();
    --m_notifying;
}

void DataSetModel::resetWith(const std::function<void()>& change)
{
    startReset();
    // Appends the dataset reports while the change runs are ignored by onRowsAppended, and
    // canFetchMore refuses, so the count from rebuildLines covers them.
    m_resetting = true;
    change();
    m_resetting = false;
    finishReset();
}

// ---------------------------------------------------------------------------------------------
// Columns

void DataSetModel::setColumns(const std::vector<DataColumn>& columns)
{
    resetWith([&] {
        m_columns = columns;
        resolveFields();
        rebuildLines();
    });
}

void DataSetModel::resolveFields()
{
    // With no declared columns and a dataset, each field becomes a column with default caption,
    // alignment and format.
    m_effective = m_columns;
    if (m_effective.empty() && m_dataset) {
        for (int f = 0; f < m_dataset->fieldCount(); ++f)
            m_effective.push_back({m_dataset->field(f).name, {}, {}, false, {}, {}, {}});
    }
    m_fieldOfColumn.assign(m_effective.size(), -1);
    for (size_t c = 0; c < m_effective.size(); ++c)
        m_fieldOfColumn[c] = m_dataset ? m_dataset->fieldIndex(m_effective[c].field) : -1;
    columnsResolved();
}

bool DataSetModel::sameColumns() const
{
    // Decides whether onDataSetReset can keep the header. Declared columns only need the same
    // field indices, while generated ones also need the same field names in the same order, so a
    // re-read that adds a field gives false and a full reset.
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

int DataSetModel::columnOfField(const QString& field) const
{
    for (size_t c = 0; c < m_effective.size(); ++c) {
        // Case-insensitive; when two columns show one field, the first wins.
        if (m_effective[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(c);
    }
    return -1;
}

QString DataSetModel::columnField(int column) const
{
    return column >= 0 && size_t(column) < m_effective.size() ? m_effective[size_t(column)].field : QString();
}

int DataSetModel::fieldIndex(int column) const
{
    return column >= 0 && size_t(column) < m_fieldOfColumn.size() ? m_fieldOfColumn[size_t(column)] : -1;
}

const DataField* DataSetModel::field(int column) const
{
    const int f = fieldIndex(column);
    // The bound check guards against an index that no longer fits the dataset's fields.
    return f >= 0 && m_dataset && f < m_dataset->fieldCount() ? &m_dataset->field(f) : nullptr;
}

QString DataSetModel::columnCaption(int column) const
{
    if (column < 0 || size_t(column) >= m_effective.size())
        return {};
    const DataColumn& c = m_effective[size_t(column)];
    return c.caption.isEmpty() ? c.field : c.caption;
}

Qt::Alignment DataSetModel::columnAlignment(int column) const
{
    if (column < 0 || size_t(column) >= m_effective.size())
        return Qt::AlignLeft | Qt::AlignVCenter;
    // An explicit alignment wins; otherwise numeric fields align right and everything else aligns
    // left.
    if (m_effective[size_t(column)].alignment)
        return m_effective[size_t(column)].alignment;
    const DataField* f = field(column);
    return f && f->isNumeric() ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

// ---------------------------------------------------------------------------------------------
// Rows

void DataSetModel::rebuildLines()
{
    // The base model shows one line per record fetched so far.
    m_rowCount = m_dataset ? m_dataset->recordCount() : 0;
}

int DataSetModel::sourceRow(int viewRow) const
{
    // The mapping is bounded by m_rowCount, not by the dataset, so records the views have not yet
    // been told of map to -1.
    return viewRow >= 0 && viewRow < m_rowCount ? viewRow : -1;
}

int DataSetModel::viewRow(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < m_rowCount ? sourceRow : -1;
}

QString DataSetModel::cellText(int sourceRow, int column) const
{
    const DataField* f = field(column);
    if (!f || sourceRow < 0 || sourceRow >= m_dataset->recordCount())
        return {};
    return shownText(column, *f, m_dataset->valueAt(sourceRow, fieldIndex(column)));
}

QString DataSetModel::shownText(int column, const DataField& field, const QVariant& value) const
{
    // The callers pass a column that field() resolved, so the index is valid. The order of
    // precedence is the column's own converter, then its format (used only for numeric fields),
    // then the shared display text.
    const DataColumn& declared = m_effective[size_t(column)];
    if (declared.toText)
        return declared.toText(value);
    const QString& format = declared.format;
    if (!format.isEmpty() && field.isNumeric())
        return formatNumber(value, format);
    return displayText(field, value);
}

void DataSetModel::onDataSetReset()
{
    // A change of columns cannot be announced row by row, so it falls back to a full reset.
    if (!sameColumns()) {
        resetWith([this] {
            resolveFields();
            rebuildLines();
        });
        return;
    }
    // The same columns over other rows (a re-read, a re-open): told of rows going and coming,
    // views keep the header as the user arranged it, where a reset would lay it out afresh.
    if (m_rowCount > 0) {
        // The count drops to zero between begin and end, as Qt requires; clearLines then lets a
        // derived model forget its own lines.
        startRemove(0, m_rowCount - 1);
        m_rowCount = 0;
        clearLines();
        finishRemove();
    }
    // m_resetting hides appends the dataset may report while the lines are rebuilt.
    m_resetting = true;
    rebuildLines();
    m_resetting = false;
    const int count = m_rowCount;
    if (count > 0) {
        // The new count is taken, zeroed for the begin call and restored before the end call. For
        // example, 120 records after a re-read are announced as rows 0 to 119 inserted into an
        // empty model.
        m_rowCount = 0;
        startInsert(0, count - 1);
        m_rowCount = count;
        finishInsert();
    }
}

void DataSetModel::onRowsAppended(int first, int last)
{
    // The model keeps its own row count, moved between begin and end, so views see a
    // consistent count throughout; appends at the end need no announcement in advance.
    if (m_resetting || m_structuralChange > 0)
        return;
    // For example, first 50 and last 99 grows the count by 50 rows.
    startInsert(first, last);
    m_rowCount += last - first + 1;
    finishInsert();
}

void DataSetModel::onRowAboutToBeInserted(int row)
{
    // Counted so that appends reported between this call and onRowInserted are not announced a
    // second time.
    ++m_structuralChange;
    startInsert(row, row);
}

void DataSetModel::onRowInserted(int)
{
    --m_structuralChange;
    // The count moves only between startInsert and finishInsert, so views read the old count
    // before and the new count after.
    ++m_rowCount;
    finishInsert();
}

void DataSetModel::onRowAboutToBeRemoved(int row)
{
    ++m_structuralChange;
    startRemove(row, row);
}

void DataSetModel::onRowRemoved(int)
{
    --m_structuralChange;
    --m_rowCount;
    finishRemove();
}

void DataSetModel::onRowChanged(int row)
{
    const int view = viewRow(row);
    if (view >= 0 && columnCount() > 0)
        emit dataChanged(index(view, 0), index(view, columnCount() - 1));
}

// ---------------------------------------------------------------------------------------------
// QAbstractItemModel

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_effective.size());
}

QVariant DataSetModel::cellData(int sourceRow, int column, int role) const
{
    if (!m_dataset || sourceRow < 0 || sourceRow >= m_dataset->recordCount())
        return {};
    const DataField* f = field(column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Tooltips are given only for string fields; other fields return none.
        if (!f || (role == Qt::ToolTipRole && !f->isString()))
            return {};
        return shownText(column, *f, m_dataset->valueAt(sourceRow, fieldIndex(column)));
    case Qt::EditRole:
        // The editor opens with the column's own text, so setData's unchanged-text check can match
        // it.
        if (f && m_effective[size_t(column)].toText)
            return m_effective[size_t(column)].toText(m_dataset->valueAt(sourceRow, fieldIndex(column)));
        return f ? editValue(*f, m_dataset->valueAt(sourceRow, fieldIndex(column))) : QVariant();
    case ValueRole:
        return f ? m_dataset->valueAt(sourceRow, fieldIndex(column)) : QVariant();
    case Qt::TextAlignmentRole:
        // Given even when the column has no field, so empty cells still line up.
        return int(columnAlignment(column));
    case SourceRowRole:
        return sourceRow;
    default:
        return {};
    }
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    // Checked against the model's count first; a derived model's sourceRow may return -1, which
    // cellData rejects.
    if (!index.isValid() || !m_dataset || index.row() >= m_rowCount || index.column() >= columnCount())
        return {};
    return cellData(sourceRow(index.row()), index.column(), role);
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || size_t(section) >= m_effective.size())
        return {};
    return role == Qt::DisplayRole || role == Qt::ToolTipRole ? QVariant(columnCaption(section)) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const DataField* f = field(index.column());
    // A column without a field is never editable, whatever the model and column flags say.
    if (m_editable && f && !f->readOnly && !m_effective[size_t(index.column())].readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

void DataSetModel::reportFailure(const QString& message, const QString& detail)
{
    // Only the detail is kept; for text that could not be read the detail is empty.
    m_lastError = detail;
    emit failed(message, detail);
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataset || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = sourceRow(index.row());
    const int f = fieldIndex(index.column());
    if (row < 0 || f < 0)
        return false;
    const DataColumn& declared = m_effective[size_t(index.column())];
    // A form of its own may show less than the value holds (hours to the minute): the text
    // handed back unchanged keeps the value as it is.
    if (value.typeId() == QMetaType::QString && declared.fromText && declared.toText
        && value.toString() == declared.toText(m_dataset->valueAt(row, f)))
        return true;
    QVariant stored = value;
    QString conversionError;
    // Non-string values, such as those from a date editor, are stored as given.
    if (value.typeId() == QMetaType::QString && !readText(index, value.toString(), stored, &conversionError)) {
        // The sentence names the column and the text: it is all the user needs to hear.
        reportFailure(conversionError, QString());
        return false;
    }
    // A cell left as it was changes nothing: the row does not even enter edit state.
    const QVariant current = m_dataset->valueAt(row, f);
    // Nullness is compared as well, so clearing a cell to null, or filling a null one, counts as a
    // change even where the two values compare equal.
    if (stored == current && stored.isNull() == current.isNull())
        return true;
    try {
        // A failure while posting the row being left is caught below, like a failure in edit or
        // setValue.
        if (m_dataset->recNo() != row)
            m_dataset->setRecNo(row); // posts a pending edit of the row being left
        m_dataset->edit();
        m_dataset->setValue(f, stored);
    } catch (const std::exception& e) {
        reportFailure(storeFailure(e), errorText(e));
        return false;
    }
    // Without auto-post the value waits in the dataset's edit until postPending or a move to
    // another row.
    return m_autoPost ? postPending() : true;
}

bool DataSetModel::readText(const QModelIndex& index, const QString& text, QVariant& value, QString* reason) const
{
    const DataField* f = index.isValid() ? field(index.column()) : nullptr;
    // The value starts as the text, so a failed read, or a column without a field, still leaves
    // the typed text in value.
    value = text;
    if (!f)
        return true;
    // Typed text becomes a number, a date or a time where the field holds one; text fields
    // take it as typed and the dataset checks its length when the row is stored.
    const DataColumn& declared = m_effective[size_t(index.column())];
    if (declared.fromText) {
        // nullopt means failure; the converter fills in the reason, and value keeps the text.
        const std::optional<QVariant> read = declared.fromText(text, reason);
        if (read)
            value = *read;
        return read.has_value();
    }
    if (f->isString())
        return true;
    return valueFromText(*f, text, value, reason, columnCaption(index.column()));
}

bool DataSetModel::postPending()
{
    // Nothing pending counts as success.
    if (!m_dataset || !m_dataset->isEditing())
        return true;
    try {
        m_dataset->post();
        // Cleared only here, so lastError still holds a failed edit's detail until a post
        // succeeds.
        m_lastError.clear();
        return true;
    } catch (const std::exception& e) {
        // The row keeps its edit, so the user can correct it or cancel.
        reportFailure(storeFailure(e), errorText(e));
        return false;
    }
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_resetting && m_dataset && m_dataset->isOpen() && !m_dataset->allFetched();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // A fetch here would report appended rows, and start an insert, while a view is still inside
    // another change. A single queued retry is kept by m_fetchQueued and runs canFetchMore again.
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
        // One batch per call; the new rows arrive through rowsAppended.
        m_dataset->fetchMore(m_dataset->fetchBatchSize());
    } catch (const std::exception& e) {
        reportFailure(QString::fromUtf8(kCannotRead), errorText(e));
    }
}

void DataSetModel::fetchAllRows()
{
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->allFetched())
        return;
    try {
        // Reads every remaining row; a failure is reported as a failed read, not as an exception.
        m_dataset->fetchAll();
    } catch (const std::exception& e) {
        reportFailure(QString::fromUtf8(kCannotRead), errorText(e));
    }
}

} // namespace kvoro
