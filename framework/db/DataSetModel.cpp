#include "framework/db/DataSetModel.h"

#include "framework/db/Decimal.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace kvoro {

namespace {

// "-1234567.50" as the program shows it: "-1 234 567,50"; a value that shows as zero has no sign.
QString groupedNumber(QString text)
{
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

} // namespace

QString formatAmount(double value, int decimals)
{
    return groupedNumber(QString::number(value, 'f', decimals));
}

QString formatDecimal(const Decimal& value, int decimals)
{
    // Rounded as a decimal, not through a double: 2.675 shows as 2,68.
    return groupedNumber(value.rescaled(decimals).toString());
}

QString withoutGroupSpaces(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            result.append(c);
    return result;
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

bool DataSetModel::valueFromText(const DataField& field, const QString& text, QVariant& value, QString* error)
{
    const QString trimmed = text.trimmed();
    value = QVariant();
    if (field.isString()) {
        if (field.size > 0 && text.size() > field.size) {
            if (error)
                *error = QStringLiteral("„%1“ je delší než %2 znaků.").arg(text).arg(field.size);
            return false;
        }
        value = text;
        return true;
    }
    if (trimmed.isEmpty())
        return true;
    auto refuse = [error, &trimmed](const char* what) {
        if (error)
            *error = QStringLiteral("„%1“ ").arg(trimmed) + QString::fromUtf8(what);
        return false;
    };
    // Dates and times are typed the Czech way, the years also with two digits.
    auto firstOf = [&trimmed](std::initializer_list<const char*> formats, auto parse) {
        for (const char* format : formats) {
            const auto parsed = parse(trimmed, QString::fromLatin1(format));
            if (parsed.isValid())
                return parsed;
        }
        return decltype(parse(trimmed, QString()))();
    };
    const std::optional<Decimal> number = Decimal::fromString(withoutGroupSpaces(trimmed));
    switch (field.type) {
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
        if (!number || number->scale() != 0)
            return refuse("není platné celé číslo.");
        value = qlonglong(number->units());
        return true;
    case FbType::Numeric:
        try {
            if (number) {
                value = QVariant::fromValue(number->rescaled(field.scale));
                return true;
            }
        } catch (const std::overflow_error&) {
        }
        return refuse("není platné číslo.");
    case FbType::Double: {
        bool ok = false;
        const double d = number ? number->toDouble() : withoutGroupSpaces(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!number && !ok)
            return refuse("není platné číslo.");
        value = d;
        return true;
    }
    case FbType::Date: {
        QDate date = firstOf({"d.M.yyyy", "d.M.yy"}, [](const QString& t, const QString& f) { return QDate::fromString(t, f); });
        if (date.isValid() && date.year() < 1950 && trimmed.section(QLatin1Char('.'), 2).trimmed().size() <= 2)
            date = date.addYears(100); // "1.2.24" is 2024
        if (!date.isValid())
            return refuse("není platné datum (d.m.rrrr).");
        value = date;
        return true;
    }
    case FbType::Time: {
        const QTime time = firstOf({"H:mm", "H:mm:ss", "H"}, [](const QString& t, const QString& f) { return QTime::fromString(t, f); });
        if (!time.isValid())
            return refuse("není platný čas (h:mm).");
        value = time;
        return true;
    }
    case FbType::Timestamp: {
        QDateTime stamp = firstOf({"d.M.yyyy H:mm", "d.M.yyyy H:mm:ss", "d.M.yy H:mm"},
                                  [](const QString& t, const QString& f) { return QDateTime::fromString(t, f); });
        if (!stamp.isValid()) {
            const QDate date = QDate::fromString(trimmed, QStringLiteral("d.M.yyyy"));
            if (date.isValid())
                stamp = QDateTime(date, QTime(0, 0));
        }
        if (!stamp.isValid())
            return refuse("není platné datum a čas (d.m.rrrr h:mm).");
        value = stamp;
        return true;
    }
    default:
        value = text;
        return true;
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
