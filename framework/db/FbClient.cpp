#include "framework/db/FbClient.h"

#include "framework/db/Decimal.h"
#include "framework/db/FbCall.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QScopedValueRollback>
#include <QStringEncoder>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <langinfo.h>

using namespace Firebird;

namespace kvoro {

namespace fb {

namespace {

// The engine converts our UTF-8 file names into the system's character set, which it takes from
// the locale. Under the plain C locale (a bare root shell, a container) that is ASCII and a path
// such as "zálohy/výchozí.fbk" cannot be opened; file names are UTF-8 on Linux anyway.
IMaster* masterInUtf8Locale()
{
    setlocale(LC_CTYPE, "");
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        qputenv("LC_ALL", "C.UTF-8");
        setlocale(LC_ALL, "C.UTF-8");
    }
    return fb_get_master_interface();
}

} // namespace

IMaster* master()
{
    static IMaster* instance = masterInUtf8Locale();
    return instance;
}

IUtil* util()
{
    static IUtil* instance = master()->getUtilInterface();
    return instance;
}

} // namespace fb

// ---------------------------------------------------------------------------------------------
// FbError

FbError::FbError(const QString& text, int sqlCode, long gdsCode)
    : std::runtime_error(text.toStdString()), m_text(text), m_sqlCode(sqlCode), m_gdsCode(gdsCode)
{
}

QString errorText(const std::exception& exception)
{
    if (const auto* fbError = dynamic_cast<const FbError*>(&exception))
        return fbError->text();
    return QString::fromUtf8(exception.what());
}

bool FbError::isConnectionLost() const
{
    switch (m_gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_lost_db_connection:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_conn_lost:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

bool FbError::isUpdateConflict() const
{
    return m_gdsCode == isc_deadlock || m_gdsCode == isc_update_conflict || m_gdsCode == isc_lock_conflict;
}

bool FbError::isUniqueViolation() const
{
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_no_dup;
}

bool FbError::isForeignKeyViolation() const
{
    return m_gdsCode == isc_foreign_key;
}

namespace fbcall {

FbError toError(const FbException& exception)
{
    const IStatus* status = exception.getStatus();
    char buffer[4096];
    fb::util()->formatStatus(buffer, sizeof buffer - 1, const_cast<IStatus*>(status));
    buffer[sizeof buffer - 1] = 0;
    const ISC_STATUS* errors = status->getErrors();
    const long gds = (errors && errors[0] == isc_arg_gds) ? long(errors[1]) : 0;
    const int sqlCode = errors ? int(isc_sqlcode(errors)) : 0;
    return FbError(QString::fromUtf8(buffer).trimmed(), sqlCode, gds);
}

void rethrow(const FbException& exception, FbDatabase* database)
{
    FbError error = toError(exception);
    if (database && error.isConnectionLost())
        database->connectionLost();
    throw error;
}

} // namespace fbcall

// ---------------------------------------------------------------------------------------------
// FbDatabase

FbDatabase::FbDatabase(QObject* parent) : QObject(parent) {}

FbDatabase::~FbDatabase()
{
    try {
        disconnect();
    } catch (const FbError&) {
        // Nothing sensible is left to do while the object goes away.
    }
}

IAttachment* FbDatabase::handle() const
{
    if (!m_attachment)
        throw FbError(QStringLiteral("Databáze není připojena."));
    return m_attachment;
}

void FbDatabase::connect(const FbConnectParams& params)
{
    attachImpl(params, false, 0, {}, {});
}

void FbDatabase::createDatabase(const FbConnectParams& params, int pageSize, const QString& defaultCharset, const QString& collation)
{
    attachImpl(params, true, pageSize, defaultCharset, collation);
    if (!collation.isEmpty() && !defaultCharset.isEmpty())
        executeImmediate(QStringLiteral("ALTER CHARACTER SET %1 SET DEFAULT COLLATION %2").arg(defaultCharset, collation));
}

void FbDatabase::attachImpl(const FbConnectParams& params, bool create, int pageSize, const QString& defaultCharset, const QString& /*collation*/)
{
    if (m_attachment)
        disconnect();
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        IXpbBuilder* dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        struct Dispose
        {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } disposeDpb{dpb};
        if (!params.user.isEmpty())
            dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
        if (!params.password.isEmpty())
            dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        if (!params.role.trimmed().isEmpty())
            dpb->insertString(&status, isc_dpb_sql_role_name, params.role.trimmed().toUtf8().constData());
        dpb->insertString(&status, isc_dpb_lc_ctype, params.charset.toUtf8().constData());
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        dpb->insertTag(&status, isc_dpb_utf8_filename);
        if (!params.extraConfig.isEmpty())
            dpb->insertString(&status, isc_dpb_config, params.extraConfig.toUtf8().constData());
        if (create) {
            dpb->insertInt(&status, isc_dpb_page_size, pageSize);
            if (!defaultCharset.isEmpty())
                dpb->insertString(&status, isc_dpb_set_db_charset, defaultCharset.toUtf8().constData());
        }
        IProvider* provider = fb::master()->getDispatcher();
        struct Release
        {
            IProvider* p;
            ~Release() { p->release(); }
        } releaseProvider{provider};
        const QByteArray path = params.database.toUtf8();
        if (create)
            m_attachment = provider->createDatabase(&status, path.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        else
            m_attachment = provider->attachDatabase(&status, path.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    });
    m_params = params;
    m_params.role = params.role.trimmed();
    emit connected();
}

void FbDatabase::disconnect()
{
    if (!m_attachment)
        return;
    emit aboutToDisconnect();
    IAttachment* attachment = m_attachment;
    m_attachment = nullptr;
    try {
        fbcall::call(nullptr, [&](ThrowStatusWrapper& status) { attachment->detach(&status); });
    } catch (const FbError&) {
        // A connection that is already gone cannot detach; its handle is released anyway.
        attachment->release();
        emit disconnected();
        return;
    }
    emit disconnected();
}

void FbDatabase::connectionLost()
{
    if (!m_attachment)
        return;
    // Marked disconnected first: the handlers only drop their handles, nothing calls the server.
    IAttachment* attachment = m_attachment;
    m_attachment = nullptr;
    {
        const QScopedValueRollback<bool> losing(m_losing, true);
        emit aboutToDisconnect();
    }
    attachment->release();
    emit disconnected();
}

bool FbDatabase::ping()
{
    if (!m_attachment)
        return false;
    try {
        fbcall::call(this, [&](ThrowStatusWrapper& status) { m_attachment->ping(&status); });
        return true;
    } catch (const FbError&) {
        return isConnected();
    }
}

void FbDatabase::executeImmediate(const QString& sql)
{
    FbTransaction transaction(this);
    transaction.start();
    FbStatement statement(this, &transaction);
    statement.prepareRaw(sql);
    statement.execute();
    transaction.commit();
}

QVariant FbDatabase::selectValue(const QString& sql, const QVariantMap& params)
{
    FbTransaction transaction(this);
    transaction.start();
    FbStatement statement(this, &transaction);
    statement.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParameter(it.key(), it.value());
    QVariant result;
    {
        std::unique_ptr<FbResultSet> cursor = statement.openCursor();
        if (cursor->fetchNext())
            result = cursor->value(0);
    }
    transaction.commit();
    return result;
}

// ---------------------------------------------------------------------------------------------
// FbTransaction

FbTransaction::FbTransaction(FbDatabase* database, QObject* parent) : QObject(parent)
{
    setDatabase(database);
}

FbTransaction::~FbTransaction()
{
    if (m_transaction) {
        try {
            rollback();
        } catch (const FbError&) {
            forget();
        }
    }
}

void FbTransaction::setDatabase(FbDatabase* database)
{
    if (m_database == database)
        return;
    if (m_transaction)
        rollback();
    if (m_database)
        QObject::disconnect(m_database, nullptr, this, nullptr);
    m_database = database;
    if (m_database) {
        // The attachment cannot detach with open transactions: end ours first.
        connect(m_database, &FbDatabase::aboutToDisconnect, this, [this] {
            if (!m_transaction)
                return;
            try {
                rollback();
            } catch (const FbError&) {
                forget();
            }
        });
    }
}

ITransaction* FbTransaction::handle() const
{
    if (!m_transaction)
        throw FbError(QStringLiteral("Transakce není spuštěna."));
    return m_transaction;
}

void FbTransaction::start()
{
    if (m_transaction)
        throw FbError(QStringLiteral("Transakce již běží."));
    if (!m_database)
        throw FbError(QStringLiteral("Transakce nemá zadanou databázi."));
    IAttachment* attachment = m_database->handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) {
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
        struct Dispose
        {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } disposeTpb{tpb};
        tpb->insertTag(&status, isc_tpb_write);
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        tpb->insertTag(&status, isc_tpb_nowait);
        m_transaction = attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
    });
}

void FbTransaction::commit()
{
    if (!m_transaction)
        return;
    emit aboutToEnd();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->commit(&status); });
    m_transaction = nullptr; // commit released the interface
}

void FbTransaction::commitRetaining()
{
    handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->commitRetaining(&status); });
}

void FbTransaction::rollback()
{
    if (!m_transaction)
        return;
    emit aboutToEnd();
    if (!m_database || !m_database->isConnected()) {
        forget(); // the server dropped it with the attachment
        return;
    }
    try {
        fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->rollback(&status); });
        m_transaction = nullptr;
    } catch (const FbError& error) {
        // A transaction of a lost connection is gone on the server; forget the handle.
        if (error.isConnectionLost() || !m_database || !m_database->isConnected())
            forget();
        throw;
    }
}

void FbTransaction::rollbackRetaining()
{
    handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->rollbackRetaining(&status); });
}

FbSavepoint::FbSavepoint(FbTransaction& transaction, const QString& name) : m_transaction(transaction), m_name(name)
{
    m_transaction.startIfNeeded();
    FbStatement statement(m_transaction.database(), &m_transaction);
    statement.prepareRaw(QStringLiteral("SAVEPOINT ") + m_name);
    statement.execute();
}

FbSavepoint::~FbSavepoint()
{
    if (!m_active || !m_transaction.isActive())
        return;
    try {
        FbStatement statement(m_transaction.database(), &m_transaction);
        statement.prepareRaw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
        statement.execute();
    } catch (const FbError&) {
        // The error that brought us here is the one to report.
    }
}

void FbSavepoint::release()
{
    FbStatement statement(m_transaction.database(), &m_transaction);
    statement.prepareRaw(QStringLiteral("RELEASE SAVEPOINT ") + m_name + QStringLiteral(" ONLY"));
    statement.execute();
    m_active = false;
}

void FbTransaction::endWithDefault()
{
    switch (m_defaultAction) {
    case EndAction::Commit:
        commit();
        break;
    case EndAction::CommitRetaining:
        commitRetaining();
        break;
    case EndAction::Rollback:
        rollback();
        break;
    case EndAction::RollbackRetaining:
        rollbackRetaining();
        break;
    }
}

void FbTransaction::forget()
{
    if (m_transaction) {
        m_transaction->release();
        m_transaction = nullptr;
    }
}

void FbTransaction::release()
{
    forget();
}

// ---------------------------------------------------------------------------------------------
// Column descriptions

namespace {

FbType typeOf(unsigned sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_SHORT:
        return scale < 0 ? FbType::Numeric : FbType::SmallInt;
    case SQL_LONG:
        return scale < 0 ? FbType::Numeric : FbType::Integer;
    case SQL_INT64:
        return scale < 0 ? FbType::Numeric : FbType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FbType::Double;
    case SQL_TYPE_DATE:
        return FbType::Date;
    case SQL_TYPE_TIME:
        return FbType::Time;
    case SQL_TIMESTAMP:
        return FbType::Timestamp;
    case SQL_TEXT:
    case SQL_VARYING:
        return FbType::String;
    case SQL_BLOB:
        return subType == 1 ? FbType::Text : FbType::Blob;
    case SQL_BOOLEAN:
        return FbType::Boolean;
    default:
        return FbType::Unknown;
    }
}

int bytesPerChar(unsigned charset)
{
    switch (charset) {
    case 4: // UTF8
        return 4;
    case 3: // UNICODE_FSS
        return 3;
    default:
        return 1;
    }
}

std::vector<FbColumn> describe(IMessageMetadata* meta, ThrowStatusWrapper& status)
{
    std::vector<FbColumn> columns;
    if (!meta)
        return columns;
    const unsigned count = meta->getCount(&status);
    columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        FbColumn c;
        c.name = QString::fromUtf8(meta->getAlias(&status, i));
        c.field = QString::fromUtf8(meta->getField(&status, i));
        c.relation = QString::fromUtf8(meta->getRelation(&status, i));
        c.sqlType = meta->getType(&status, i) & ~1u;
        c.subType = meta->getSubType(&status, i);
        c.length = meta->getLength(&status, i);
        c.scale = -meta->getScale(&status, i);
        c.type = typeOf(c.sqlType, c.subType, -c.scale);
        c.nullable = meta->isNullable(&status, i);
        c.offset = meta->getOffset(&status, i);
        c.nullOffset = meta->getNullOffset(&status, i);
        if (c.type == FbType::String)
            c.charLength = int(c.length) / bytesPerChar(meta->getCharSet(&status, i));
        columns.push_back(c);
    }
    return columns;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Values

namespace fbvalue {

namespace {

QString rightTrimmed(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

Decimal scaledValue(const FbColumn& column, const QVariant& value)
{
    const int scale = column.scale;
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().rescaled(scale);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(value.toDouble(), scale);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return Decimal::fromInt(value.toLongLong()).rescaled(scale);
    default:
        break;
    }
    if (const auto parsed = Decimal::fromString(value.toString()))
        return parsed->rescaled(scale);
    throw FbError(QStringLiteral("Hodnota \"%1\" není číslo (%2).").arg(value.toString(), column.name));
}

template <typename T>
void storeInteger(const FbColumn& column, qint64 value, unsigned char* target)
{
    if (value < qint64(std::numeric_limits<T>::min()) || value > qint64(std::numeric_limits<T>::max()))
        throw FbError(QStringLiteral("Hodnota %1 je mimo rozsah položky %2.").arg(value).arg(column.name));
    const T narrow = T(value);
    std::memcpy(target, &narrow, sizeof narrow);
}

ISC_DATE encodeDate(const QDate& date)
{
    return fb::util()->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
}

ISC_TIME encodeTime(const QTime& time)
{
    return fb::util()->encodeTime(unsigned(time.hour()), unsigned(time.minute()), unsigned(time.second()), unsigned(time.msec() * 10));
}

QDate decodeDate(ISC_DATE value)
{
    unsigned year = 0, month = 0, day = 0;
    fb::util()->decodeDate(value, &year, &month, &day);
    return QDate(int(year), int(month), int(day));
}

QTime decodeTime(ISC_TIME value)
{
    unsigned hours = 0, minutes = 0, seconds = 0, fractions = 0;
    fb::util()->decodeTime(value, &hours, &minutes, &seconds, &fractions);
    return QTime(int(hours), int(minutes), int(seconds), int(fractions / 10));
}

void writeBlob(FbDatabase* database, FbTransaction* transaction, const QByteArray& bytes, unsigned char* target)
{
    if (!database || !transaction)
        throw FbError(QStringLiteral("Blob nelze zapsat bez transakce."));
    ISC_QUAD id;
    fbcall::call(database, [&](ThrowStatusWrapper& status) {
        IBlob* blob = database->handle()->createBlob(&status, transaction->handle(), &id, 0, nullptr);
        try {
            constexpr qsizetype chunk = 32 * 1024;
            for (qsizetype pos = 0; pos < bytes.size(); pos += chunk) {
                const qsizetype length = std::min(chunk, bytes.size() - pos);
                blob->putSegment(&status, unsigned(length), bytes.constData() + pos);
            }
            blob->close(&status);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    std::memcpy(target, &id, sizeof id);
}

} // namespace

qint64 wholeNumber(const QVariant& value, const QString& fieldName, qint64 min, qint64 max)
{
    std::optional<qint64> number;
    if (value.userType() == qMetaTypeId<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        if (d.rescaled(0) == d)
            number = d.rescaled(0).units();
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            number = value.toLongLong();
            break;
        case QMetaType::ULongLong:
            if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
                number = qint64(value.toULongLong());
            break;
        case QMetaType::Float:
        case QMetaType::Double: {
            const double d = value.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18)
                number = qint64(d);
            break;
        }
        default: {
            bool ok = false;
            const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
            if (ok)
                number = parsed;
        }
        }
    }
    if (!number) {
        const QString shown = value.userType() == qMetaTypeId<Decimal>() ? value.value<Decimal>().toString() : value.toString();
        throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není celé číslo.").arg(shown, fieldName));
    }
    if (*number < min || *number > max)
        throw FbError(QStringLiteral("Hodnota %1 je mimo rozsah položky %2.").arg(*number).arg(fieldName));
    return *number;
}

QByteArray readBlob(FbDatabase* database, FbTransaction* transaction, const unsigned char* blobId)
{
    QByteArray result;
    if (!database || !transaction)
        return result;
    ISC_QUAD id;
    std::memcpy(&id, blobId, sizeof id);
    fbcall::call(database, [&](ThrowStatusWrapper& status) {
        IBlob* blob = database->handle()->openBlob(&status, transaction->handle(), &id, 0, nullptr);
        try {
            char buffer[32 * 1024];
            for (;;) {
                unsigned length = 0;
                const int rc = blob->getSegment(&status, sizeof buffer, buffer, &length);
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                    result.append(buffer, length);
                else
                    break;
            }
            blob->close(&status);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    return result;
}

QVariant decode(const FbColumn& column, const unsigned char* buffer, FbTransaction* transaction)
{
    if (*reinterpret_cast<const short*>(buffer + column.nullOffset))
        return {};
    const unsigned char* data = buffer + column.offset;
    switch (column.sqlType) {
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, data, sizeof v);
        if (column.scale > 0)
            return QVariant::fromValue(Decimal(v, column.scale));
        return int(v);
    }
    case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, data, sizeof v);
        if (column.scale > 0)
            return QVariant::fromValue(Decimal(v, column.scale));
        return int(v);
    }
    case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, data, sizeof v);
        if (column.scale > 0)
            return QVariant::fromValue(Decimal(v, column.scale));
        return v;
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, data, sizeof v);
        return decodeDate(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, data, sizeof v);
        return decodeTime(v);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, data, sizeof v);
        return QDateTime(decodeDate(v.timestamp_date), decodeTime(v.timestamp_time));
    }
    case SQL_TEXT:
        return rightTrimmed(QString::fromUtf8(reinterpret_cast<const char*>(data), column.length));
    case SQL_VARYING: {
        unsigned short length;
        std::memcpy(&length, data, sizeof length);
        return QString::fromUtf8(reinterpret_cast<const char*>(data + 2), length);
    }
    case SQL_BOOLEAN:
        return bool(*data);
    case SQL_BLOB: {
        const QByteArray bytes = readBlob(transaction ? transaction->database() : nullptr, transaction, data);
        if (column.subType == 1)
            return QString::fromUtf8(bytes);
        return bytes;
    }
    default:
        return {};
    }
}

void encode(const FbColumn& column, const QVariant& value, unsigned char* buffer, FbTransaction* transaction)
{
    short* nullFlag = reinterpret_cast<short*>(buffer + column.nullOffset);
    if (value.isNull() || !value.isValid()) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    unsigned char* data = buffer + column.offset;
    switch (column.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 units = column.scale > 0 ? scaledValue(column, value).units()
                                               : wholeNumber(value, column.name, std::numeric_limits<qint64>::min(),
                                                             std::numeric_limits<qint64>::max());
        if (column.sqlType == SQL_SHORT)
            storeInteger<short>(column, units, data);
        else if (column.sqlType == SQL_LONG)
            storeInteger<qint32>(column, units, data);
        else
            storeInteger<qint64>(column, units, data);
        return;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d = 0;
        if (value.userType() == qMetaTypeId<Decimal>()) {
            d = value.value<Decimal>().toDouble();
        } else {
            bool ok = false;
            d = value.typeId() == QMetaType::QString ? value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                                                      : value.toDouble(&ok);
            if (!ok)
                throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není číslo.").arg(value.toString(), column.name));
        }
        if (column.sqlType == SQL_FLOAT) {
            const float f = float(d);
            std::memcpy(data, &f, sizeof f);
        } else {
            std::memcpy(data, &d, sizeof d);
        }
        return;
    }
    case SQL_TYPE_DATE: {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (!date.isValid())
            throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není platné datum.").arg(value.toString(), column.name));
        const ISC_DATE v = encodeDate(date);
        std::memcpy(data, &v, sizeof v);
        return;
    }
    case SQL_TYPE_TIME: {
        const QTime time = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
        if (!time.isValid())
            throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není platný čas.").arg(value.toString(), column.name));
        const ISC_TIME v = encodeTime(time);
        std::memcpy(data, &v, sizeof v);
        return;
    }
    case SQL_TIMESTAMP: {
        QDateTime stamp = value.toDateTime();
        if (value.typeId() == QMetaType::QDate)
            stamp = QDateTime(value.toDate(), QTime(0, 0));
        if (!stamp.isValid())
            throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není platné datum a čas.").arg(value.toString(), column.name));
        ISC_TIMESTAMP v;
        v.timestamp_date = encodeDate(stamp.date());
        v.timestamp_time = encodeTime(stamp.time());
        std::memcpy(data, &v, sizeof v);
        return;
    }
    case SQL_TEXT:
    case SQL_VARYING: {
        QString text;
        if (value.userType() == qMetaTypeId<Decimal>())
            text = value.value<Decimal>().toString();
        else
            text = value.toString();
        const QByteArray bytes = text.toUtf8();
        const unsigned capacity = column.length;
        const bool tooManyCharacters = column.charLength > 0 && text.toUcs4().size() > column.charLength;
        if (unsigned(bytes.size()) > capacity || tooManyCharacters)
            throw FbError(QStringLiteral("Text \"%1\" je pro položku %2 příliš dlouhý (nejvýše %3 znaků).")
                              .arg(text.left(40), column.name)
                              .arg(column.charLength > 0 ? column.charLength : int(capacity)),
                          -303, isc_string_truncation);
        if (column.sqlType == SQL_TEXT) {
            std::memcpy(data, bytes.constData(), size_t(bytes.size()));
            std::memset(data + bytes.size(), ' ', capacity - unsigned(bytes.size()));
        } else {
            const unsigned short length = static_cast<unsigned short>(bytes.size());
            std::memcpy(data, &length, sizeof length);
            std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
        }
        return;
    }
    case SQL_BOOLEAN:
        *data = value.toBool() ? 1 : 0;
        return;
    case SQL_BLOB: {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        writeBlob(transaction ? transaction->database() : nullptr, transaction, bytes, data);
        return;
    }
    case SQL_NULL:
        return;
    default:
        throw FbError(QStringLiteral("Nepodporovaný typ parametru %1.").arg(column.name));
    }
}

} // namespace fbvalue

// ---------------------------------------------------------------------------------------------
// FbStatement

FbStatement::FbStatement(FbDatabase* database, FbTransaction* transaction, QObject* parent)
    : QObject(parent), m_database(database), m_transaction(transaction)
{
    if (m_database)
        connect(m_database, &FbDatabase::aboutToDisconnect, this, &FbStatement::release);
}

FbStatement::~FbStatement()
{
    release();
}

void FbStatement::setTransaction(FbTransaction* transaction)
{
    m_transaction = transaction;
}

void FbStatement::release()
{
    if (m_inputMeta) {
        m_inputMeta->release();
        m_inputMeta = nullptr;
    }
    if (m_outputMeta) {
        m_outputMeta->release();
        m_outputMeta = nullptr;
    }
    if (m_statement) {
        // free() needs a live attachment; release() only drops our reference.
        if (m_database && m_database->isConnected()) {
            try {
                fbcall::call(nullptr, [&](ThrowStatusWrapper& status) { m_statement->free(&status); });
                m_statement = nullptr;
            } catch (const FbError&) {
            }
        }
        if (m_statement) {
            m_statement->release();
            m_statement = nullptr;
        }
    }
}

void FbStatement::unprepare()
{
    release();
    m_sql.clear();
    m_named = {};
    m_values.clear();
    m_inputColumns.clear();
    m_outputColumns.clear();
}

void FbStatement::prepare(const QString& sql)
{
    NamedSql named;
    try {
        named = parseNamedParameters(sql);
    } catch (const std::invalid_argument& e) {
        throw FbError(QString::fromUtf8(e.what()));
    }
    prepareNamed(sql, std::move(named));
}

void FbStatement::prepareRaw(const QString& sql)
{
    NamedSql named;
    named.positionalSql = sql;
    prepareNamed(sql, std::move(named));
}

void FbStatement::prepareNamed(const QString& sql, NamedSql named)
{
    unprepare();
    if (!m_database)
        throw FbError(QStringLiteral("Příkaz nemá zadanou databázi."));
    if (!m_transaction)
        throw FbError(QStringLiteral("Příkaz nemá zadanou transakci."));
    IAttachment* attachment = m_database->handle();
    ITransaction* transaction = m_transaction->handle();
    const QByteArray text = named.positionalSql.toUtf8();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) {
        m_statement = attachment->prepare(&status, transaction, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        m_statementType = m_statement->getType(&status);
        m_inputMeta = m_statement->getInputMetadata(&status);
        m_outputMeta = m_statement->getOutputMetadata(&status);
        m_inputColumns = describe(m_inputMeta, status);
        m_outputColumns = describe(m_outputMeta, status);
    });
    m_sql = sql;
    m_named = std::move(named);
    for (size_t i = 0; i < m_inputColumns.size() && i < m_named.markerToParameter.size(); ++i)
        m_inputColumns[i].name = m_named.parameterNames.at(m_named.markerToParameter[i]);
    m_values = QVariantList(m_named.parameterNames.size());
}

bool FbStatement::hasParameter(const QString& name) const
{
    return m_named.parameterNames.contains(name);
}

void FbStatement::setParameter(const QString& name, const QVariant& value)
{
    const qsizetype index = m_named.parameterNames.indexOf(name);
    if (index < 0)
        throw FbError(QStringLiteral("Parametr %1 v příkazu neexistuje.").arg(name));
    m_values[index] = value;
}

QVariant FbStatement::parameter(const QString& name) const
{
    const qsizetype index = m_named.parameterNames.indexOf(name);
    return index < 0 ? QVariant() : m_values.at(index);
}

void FbStatement::clearParameters()
{
    m_values = QVariantList(m_named.parameterNames.size());
}

FbColumn FbStatement::parameterColumn(const QString& name) const
{
    for (size_t i = 0; i < m_named.markerToParameter.size() && i < m_inputColumns.size(); ++i) {
        if (m_named.parameterNames.at(m_named.markerToParameter[i]) == name)
            return m_inputColumns[i];
    }
    return {};
}

bool FbStatement::isSelect() const
{
    return m_statementType == isc_info_sql_stmt_select || m_statementType == isc_info_sql_stmt_select_for_upd;
}

bool FbStatement::isUpdate() const
{
    return m_statementType == isc_info_sql_stmt_update;
}

void FbStatement::buildInput(std::vector<unsigned char>& buffer)
{
    if (!m_inputMeta)
        return;
    unsigned length = 0;
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { length = m_inputMeta->getMessageLength(&status); });
    buffer.assign(length, 0);
    for (size_t i = 0; i < m_inputColumns.size(); ++i) {
        const int parameter = i < m_named.markerToParameter.size() ? m_named.markerToParameter[i] : -1;
        const QVariant value = parameter >= 0 ? m_values.at(parameter) : QVariant();
        fbvalue::encode(m_inputColumns[i], value, buffer.data(), m_transaction);
    }
}

std::unique_ptr<FbResultSet> FbStatement::openCursor()
{
    if (!m_statement)
        throw FbError(QStringLiteral("Příkaz není připraven."));
    if (!m_transaction)
        throw FbError(QStringLiteral("Příkaz nemá zadanou transakci."));
    std::vector<unsigned char> input;
    buildInput(input);
    IResultSet* cursor = nullptr;
    unsigned outputLength = 0;
    ITransaction* transaction = m_transaction->handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) {
        cursor = m_statement->openCursor(&status, transaction, m_inputMeta, input.empty() ? nullptr : input.data(), m_outputMeta, 0);
        outputLength = m_outputMeta ? m_outputMeta->getMessageLength(&status) : 0;
    });
    return std::make_unique<FbResultSet>(cursor, m_outputColumns, outputLength, m_transaction, m_database);
}

QVariantMap FbStatement::execute()
{
    if (!m_statement)
        throw FbError(QStringLiteral("Příkaz není připraven."));
    if (!m_transaction)
        throw FbError(QStringLiteral("Příkaz nemá zadanou transakci."));
    std::vector<unsigned char> input;
    buildInput(input);
    std::vector<unsigned char> output;
    ITransaction* transaction = m_transaction->handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) {
        if (m_outputMeta && !m_outputColumns.empty())
            output.assign(m_outputMeta->getMessageLength(&status), 0);
        m_statement->execute(&status, transaction, m_inputMeta, input.empty() ? nullptr : input.data(), m_outputMeta,
                             output.empty() ? nullptr : output.data());
        m_affected = qint64(m_statement->getAffectedRecords(&status));
    });
    QVariantMap result;
    if (!output.empty()) {
        for (const FbColumn& column : m_outputColumns)
            result.insert(column.name, fbvalue::decode(column, output.data(), m_transaction));
    }
    return result;
}

qint64 FbStatement::affectedRows() const
{
    return m_affected;
}

// ---------------------------------------------------------------------------------------------
// FbResultSet

FbResultSet::FbResultSet(IResultSet* cursor, const std::vector<FbColumn>& columns, unsigned bufferLength, FbTransaction* transaction,
                         FbDatabase* database)
    : m_cursor(cursor), m_columns(columns), m_buffer(bufferLength, 0), m_transaction(transaction), m_database(database)
{
}

FbResultSet::~FbResultSet()
{
    close();
}

bool FbResultSet::fetchNext()
{
    if (!m_cursor)
        return false;
    int rc = IStatus::RESULT_NO_DATA;
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { rc = m_cursor->fetchNext(&status, m_buffer.data()); });
    return rc == IStatus::RESULT_OK;
}

void FbResultSet::close()
{
    if (!m_cursor)
        return;
    IResultSet* cursor = m_cursor;
    m_cursor = nullptr;
    // Closing needs the attachment and the transaction alive; otherwise just drop the handle.
    if (m_database && m_database->isConnected() && m_transaction && m_transaction->isActive()) {
        try {
            fbcall::call(nullptr, [&](ThrowStatusWrapper& status) { cursor->close(&status); });
            return;
        } catch (const FbError&) {
        }
    }
    cursor->release();
}

int FbResultSet::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool FbResultSet::isNull(int column) const
{
    return *reinterpret_cast<const short*>(m_buffer.data() + m_columns.at(size_t(column)).nullOffset) != 0;
}

QVariant FbResultSet::value(int column) const
{
    return fbvalue::decode(m_columns.at(size_t(column)), m_buffer.data(), m_transaction);
}

QVariant FbResultSet::value(const QString& name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw FbError(QStringLiteral("Položka %1 ve výsledku neexistuje.").arg(name));
    return value(index);
}

QByteArray FbResultSet::blobBytes(int column) const
{
    const FbColumn& c = m_columns.at(size_t(column));
    if (isNull(column) || c.sqlType != SQL_BLOB)
        return {};
    return fbvalue::readBlob(m_database, m_transaction, m_buffer.data() + c.offset);
}

} // namespace kvoro
