#include "framework/db/DataSetModel.h"

#include "framework/db/Decimal.h"

#include <QRegularExpression>

#include <cmath>

namespace kvoro {

QString formatAmount(double value, int decimals)
{
    QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = decimals > 0 ? text.indexOf(QLatin1Char('.')) : text.size();
    if (decimals > 0)
        text[point] = QLatin1Char(',');
    for (qsizetype pos = point - 3; pos > 0; pos -= 3)
        text.insert(pos, QLatin1Char(' '));
    return value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? QLatin1Char('-') + text : text;
}

QString formatDecimal(const Decimal& value, int decimals)
{
    // Rounded as a decimal, not through a double: 2.675 shows as 2,68.
    QString text = value.rescaled(decimals).toString();
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = QLatin1Char(',');
    else
        point = text.size();
    for (qsizetype pos = point - 3; pos > 0; pos -= 3)
        text.insert(pos, QLatin1Char(' '));
    return negative && text.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? QLatin1Char('-') + text : text;
}

DataSetModel::DataSetModel(TMyIBDataSet* dataset, QObject* parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    m_columns = dataset->fieldCount();
    m_rows = dataset->recordCount();
    connect(dataset, &TMyIBDataSet::modelReset, this, [this] {
        beginResetModel();
        m_columns = m_dataset->fieldCount();
        m_rows = m_dataset->recordCount();
        endResetModel();
    });
    // The model keeps its own row count, moved between begin and end, so views see a
    // consistent count throughout; appends at the end need no announcement in advance.
    connect(dataset, &TMyIBDataSet::rowsAppended, this, [this](int first, int last) {
        beginInsertRows({}, first, last);
        m_rows += last - first + 1;
        endInsertRows();
    });
    connect(dataset, &TMyIBDataSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(dataset, &TMyIBDataSet::rowInserted, this, [this] {
        ++m_rows;
        endInsertRows();
    });
    connect(dataset, &TMyIBDataSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataset, &TMyIBDataSet::rowRemoved, this, [this] {
        --m_rows;
        endRemoveRows();
    });
    connect(dataset, &TMyIBDataSet::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, std::max(0, m_columns - 1))); });
}

void DataSetModel::setCaption(const QString& fieldName, const QString& caption)
{
    m_captions.insert(fieldName.toUpper(), caption);
    const int column = m_dataset ? m_dataset->fieldIndex(fieldName) : -1;
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_columns;
}

QString DataSetModel::displayText(const DataField& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (field.type) {
    case FbType::Numeric:
        return formatDecimal(value.value<Decimal>(), std::min(field.scale, 2));
    case FbType::Double:
        return formatAmount(value.toDouble(), 2);
    case FbType::Date:
        return value.toDate().toString(QStringLiteral("d.M.yyyy"));
    case FbType::Time:
        return value.toTime().toString(QStringLiteral("H:mm"));
    case FbType::Timestamp:
        return value.toDateTime().toString(QStringLiteral("d.M.yyyy H:mm"));
    case FbType::Blob:
        return QStringLiteral("(blob)");
    default:
        return value.toString();
    }
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!m_dataset || !index.isValid() || index.row() >= m_rows || index.row() >= m_dataset->recordCount() ||
        index.column() >= m_dataset->fieldCount())
        return {};
    const DataField& field = m_dataset->field(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(field, m_dataset->valueAt(index.row(), index.column()));
    case Qt::EditRole: {
        const QVariant value = m_dataset->valueAt(index.row(), index.column());
        return value.userType() == qMetaTypeId<Decimal>() ? QVariant(value.value<Decimal>().toDouble()) : value;
    }
    case Qt::TextAlignmentRole:
        return field.isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataset)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_dataset->fieldCount())
        return {};
    const QString name = m_dataset->field(section).name;
    return m_captions.value(name.toUpper(), name);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !m_dataset)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_dataset->field(index.column()).readOnly && !m_dataset->modifySql().isEmpty())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataset)
        return false;
    TMyIBDataSet& ds = *m_dataset;
    const bool sameRow = ds.recNo() == index.row();
    try {
        if (!sameRow)
            ds.setRecNo(index.row());
        if (ds.state() == TMyIBDataSet::State::Browse)
            ds.edit();
        ds.setValue(index.column(), value);
    } catch (const std::exception& e) {
        m_lastError = errorText(e);
        emit postFailed(index.row(), m_lastError);
        return false;
    }
    emit dataChanged(index, index);
    return m_autoPost ? postPending() : true;
}

bool DataSetModel::postPending()
{
    if (!m_dataset)
        return true;
    TMyIBDataSet& ds = *m_dataset;
    if (ds.state() != TMyIBDataSet::State::Edit && ds.state() != TMyIBDataSet::State::Insert)
        return true;
    const int row = ds.recNo();
    try {
        ds.post();
        m_lastError.clear();
        emit posted(row);
        return true;
    } catch (const std::exception& e) {
        // The row keeps its edit, so the user can correct it or cancel.
        m_lastError = errorText(e);
        emit postFailed(row, m_lastError);
        return false;
    }
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataset && m_dataset->isOpen() && !m_dataset->allFetched();
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent)) {
        try {
            m_dataset->fetchMore(m_dataset->fetchBatchSize());
        } catch (const FbError& e) {
            m_lastError = e.text();
        }
    }
}

} // namespace kvoro
