/*
 * Wraps the Firebird client's object interface in Qt types: FbDatabase holds one attachment,
 * FbTransaction one transaction handle, FbStatement a prepared statement with named parameters,
 * FbResultSet an open cursor and FbSavepoint a savepoint scope. Client calls run through
 * fbcall::call; toError here turns their FbException into FbError, and a lost connection is
 * announced on the FbDatabase passed to the call. Ending an attachment first emits
 * aboutToDisconnect, which rolls back each transaction set on that database and releases each
 * statement constructed with it, so detach finds nothing open. Statements need an attached
 * database and a started transaction before they prepare, and the one-shot helpers close their
 * cursor in an inner scope before committing.
 */
#include "framework/db/FbClient.h"

#include "framework/db/UniqueKeys.h"

#include "framework/db/Decimal.h"
#include "framework/db/FbCall.h"
#include "framework/db/FbValue.h"
#include "framework/db/SqlMonitor.h"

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
    // An empty name adopts the locale of the environment, so a UTF-8 user locale is kept as it is.
    setlocale(LC_CTYPE, "");
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        // Set both in the environment and in the process, before the library is first reached
        // below, so the engine reads a UTF-8 codeset whichever of the two it consults.
        qputenv("LC_ALL", "C.UTF-8");
        setlocale(LC_ALL, "C.UTF-8");
    }
    return fb_get_master_interface();
}

} // namespace

IMaster* master()
{
    // A function-local static: the locale switch and the lookup of the master interface run once,
    // on first use, and every later call returns the same pointer.
    static IMaster* instance = masterInUtf8Locale();
    return instance;
}

IUtil* util()
{
    // Cached like master(); asking for it also triggers the locale setup on first use.
    static IUtil* instance = master()->getUtilInterface();
    return instance;
}

} // namespace fb

namespace fbcall {

FbError toError(const FbException& exception)
{
    const IStatus* status = exception.getStatus();
    char buffer[4096];
    // One byte is held back and the last byte is zeroed afterwards, so the text ends even if
    // formatStatus fills the buffer.
    fb::util()->formatStatus(buffer, sizeof buffer - 1, const_cast<IStatus*>(status));
    buffer[sizeof buffer - 1] = 0;
    const ISC_STATUS* errors = status->getErrors();
    // The reported code is the first one only when the vector starts with a GDS code; otherwise it
    // is 0.
    const long gds = (errors && errors[0] == isc_arg_gds) ? long(errors[1]) : 0;
    const int sqlCode = errors ? int(isc_sqlcode(errors)) : 0;
    QString text = QString::fromUtf8(buffer).trimmed();
    // The first code is often the general "arithmetic exception"; the specific one follows.
    FbError::Kind kind = FbError::Kind::Other;
    bool arithmetic = false;
    // The status vector is a list of tag/value pairs ending in isc_arg_end. Each GDS code
    // overwrites the kind until one maps to a specific kind, which ends the search; later codes
    // are not looked at.
    for (const ISC_STATUS* p = errors; p && *p != isc_arg_end; p += 2) {
        if (*p == isc_arg_gds) {
            // Remembered across iterations, so a general arithmetic code before a later unmapped
            // code still counts.
            arithmetic = arithmetic || p[1] == isc_arith_except;
            kind = FbError::kindOfCode(long(p[1]));
            if (kind != FbError::Kind::Other)
                break;
        } else if (*p == isc_arg_cstring) {
            // A counted string takes three slots (tag, length, pointer); together with the loop's
            // step of two this skips all three.
            p += 1; // length, then the pointer
        }
    }
    // Only when no code gave a specific kind: the general arithmetic code alone becomes
    // NumericOverflow.
    if (kind == FbError::Kind::Other && arithmetic)
        kind = FbError::Kind::NumericOverflow;
    // An invalid value whose message text contains the null marker is reported as a missing value
    // instead.
    if (kind == FbError::Kind::InvalidValue && text.contains(QLatin1String("*** null ***")))
        kind = FbError::Kind::MissingValue;
    // Whoever shows the error shows the reason the user can act on first.
    if (kind == FbError::Kind::Transliteration)
        text = QStringLiteral("Text obsahuje znak, který databáze neumí uložit (mimo znakovou sadu Windows-1250).\n") + text;
    // The text is the formatted message, trimmed; for transliteration errors the explanatory
    // sentence comes first, separated by a line break.
    return FbError(kind, text, sqlCode, gds);
}

void rethrow(const FbException& exception, FbDatabase* database)
{
    // The lookup of a lost connection happens after conversion, so the caller always receives an
    // FbError, whether or not a database was given.
    FbError error = toError(exception);
    if (database && error.isConnectionLost())
        database->connectionLost();
    throw error;
}

} // namespace fbcall

// ---------------------------------------------------------------------------------------------
// FbDatabase

FbDatabase::FbDatabase(QObject* parent) : QObject(parent)
{
}

FbDatabase::~FbDatabase()
{
    // disconnect() emits signals whose handlers may throw; a throwing destructor would terminate
    // the program.
    try {
        disconnect();
    } catch (const FbError&) {
        // Nothing sensible is left to do while the object goes away.
    }
}

// Also used as a plain check: callers that need an attachment call it first to fail early with
// this message.
IAttachment* FbDatabase::handle() const
{
    if (!m_attachment)
        throw FbError(QStringLiteral("Databáze není připojena."));
    return m_attachment;
}

void FbDatabase::connect(const FbConnectParams& params)
{
    // The default charset and collation are used only when creating, so empty ones are passed
    // here.
    attachImpl(params, false, 0, {}, {});
}

void FbDatabase::createDatabase(const FbConnectParams& params, int pageSize, const QString& defaultCharset, const QString& collation)
{
    attachImpl(params, true, pageSize, defaultCharset, collation);
    // The collation is set by a statement after creation, only when both names are given;
    // executeImmediate also drops the relation cache.
    if (!collation.isEmpty() && !defaultCharset.isEmpty())
        executeImmediate(QStringLiteral("ALTER CHARACTER SET %1 SET DEFAULT COLLATION %2").arg(defaultCharset, collation));
}

// The collation parameter is unused here; createDatabase applies it once the database exists.
void FbDatabase::attachImpl(const FbConnectParams& params, bool create, int pageSize, const QString& defaultCharset,
                            const QString& /*collation*/)
{
    // Reconnecting first ends the current attachment, with its aboutToDisconnect handlers.
    if (m_attachment)
        disconnect();
    const std::optional<fbtext::Encoding> encoding = fbtext::encodingOf(params.charset);
    // Checked before any server call, so an unsupported character set throws without attaching.
    if (!encoding)
        throw FbError(QStringLiteral("Znakovou sadu spojení %1 program nepodporuje.").arg(params.charset));
    // No database is passed: there is no attachment yet whose loss could be announced.
    fbcall::call(nullptr, [&](ThrowStatusWrapper& status) {
        IXpbBuilder* dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        struct Dispose
        {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } disposeDpb{dpb};
        // Empty user and password are left out of the parameter block, not sent as empty strings.
        if (!params.user.isEmpty())
            dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
        if (!params.password.isEmpty())
            dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        // The role is trimmed here and stored trimmed below, so role() returns what the server
        // received.
        if (!params.role.trimmed().isEmpty())
            dpb->insertString(&status, isc_dpb_sql_role_name, params.role.trimmed().toUtf8().constData());
        dpb->insertString(&status, isc_dpb_lc_ctype, params.charset.toUtf8().constData());
        dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
        // Marks the path as UTF-8, which is how it is encoded below.
        dpb->insertTag(&status, isc_dpb_utf8_filename);
        if (!params.extraConfig.isEmpty())
            dpb->insertString(&status, isc_dpb_config, params.extraConfig.toUtf8().constData());
        if (create) {
            dpb->insertInt(&status, isc_dpb_page_size, pageSize);
            if (!defaultCharset.isEmpty())
                dpb->insertString(&status, isc_dpb_set_db_charset, defaultCharset.toUtf8().constData());
        }
        // The dispatcher is released when the lambda returns; the attachment it created stays
        // valid without it.
        IProvider* provider = fb::master()->getDispatcher();
        struct Release
        {
            IProvider* p;
            ~Release() { p->release(); }
        } releaseProvider{provider};
        // Kept in a local so the pointer passed to the provider stays valid for the whole call.
        const QByteArray path = params.database.toUtf8();
        if (create)
            m_attachment = provider->createDatabase(&status, path.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        else
            m_attachment = provider->attachDatabase(&status, path.constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    });
    // Reached only when the attach succeeded: a failure throws out of fbcall::call and leaves the
    // previous parameters and encoding in place.
    m_params = params;
    m_params.role = params.role.trimmed();
    m_encoding = *encoding;
    m_relationColumns.clear();
    emit connected();
}

void FbDatabase::disconnect()
{
    // Cleared even when not attached, so calling disconnect() always drops the cached columns.
    m_relationColumns.clear();
    if (!m_attachment)
        return;
    // Emitted while still attached: transactions roll back on the server and statements are freed
    // before detach, which fails with open transactions. Statements held for generators are
    // released here too and prepared again by the next generatorValue call.
    emit aboutToDisconnect();
    IAttachment* attachment = m_attachment;
    // Cleared before detaching, so isConnected() is false whether detach succeeds or throws.
    m_attachment = nullptr;
    try {
        fbcall::call(nullptr, [&](ThrowStatusWrapper& status) { attachment->detach(&status); });
    } catch (const FbError&) {
        // A connection that is already gone cannot detach; its handle is released anyway.
        attachment->release();
        // Both paths announce the disconnect; a successful detach releases the interface itself.
        emit disconnected();
        return;
    }
    emit disconnected();
}

void FbDatabase::connectionLost()
{
    // A second report of the same loss, or a loss after disconnect(), does nothing.
    if (!m_attachment)
        return;
    // Marked disconnected first: the handlers only drop their handles, nothing calls the server.
    IAttachment* attachment = m_attachment;
    // Cleared before the signal, so handlers see isConnected() false: rollback only forgets its
    // handle, statements skip free() and cursors only release.
    m_attachment = nullptr;
    m_relationColumns.clear();
    {
        // m_losing is true only while the handlers run and is restored even if one throws.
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
        // This database is passed, so a lost connection runs connectionLost() before the error
        // reaches the catch.
        fbcall::call(this, [&](ThrowStatusWrapper& status) { m_attachment->ping(&status); });
        return true;
    } catch (const FbError&) {
        // False after a lost connection; any other error leaves the attachment in place and counts
        // as alive.
        return isConnected();
    }
}

QStringList FbDatabase::relationColumns(const QString& relation)
{
    // The same normalized name is the cache key and the parameter value, so " orders " and
    // "ORDERS" share one entry.
    const QString name = relation.trimmed().toUpper();
    const auto found = m_relationColumns.constFind(name);
    if (found != m_relationColumns.constEnd())
        return *found;
    FbTransaction transaction(this);
    // Read-only: the catalogue is only read.
    transaction.setReadOnly(true);
    transaction.start();
    FbStatement statement(this, &transaction);
    statement.prepare(QStringLiteral("select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :RELATION "
                                     "order by RDB$FIELD_POSITION"));
    statement.setParameter(QStringLiteral("RELATION"), name);
    QStringList columns;
    {
        // The cursor is closed at the end of this scope, while the transaction is still active,
        // before commit.
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            columns.append(cursor->value(0).toString().trimmed());
    }
    transaction.commit();
    // A relation that does not exist (yet) is not remembered: it may be created next.
    if (!columns.isEmpty())
        m_relationColumns.insert(name, columns);
    return columns;
}

void FbDatabase::executeImmediate(const QString& sql)
{
    // Cleared before running, because the text may change the schema; it stays cleared if the
    // statement fails.
    m_relationColumns.clear();
    // If prepare or execute throws, the transaction's destructor rolls it back.
    FbTransaction transaction(this);
    transaction.start();
    FbStatement statement(this, &transaction);
    // Sent as it stands: a colon in a PSQL body is not taken as a named parameter.
    statement.prepareRaw(sql);
    statement.execute();
    transaction.commit();
}

QList<QVariantList> FbDatabase::readRows(const QString& sql, const QVariantMap& params, int limit)
{
    FbTransaction transaction(this);
    transaction.start();
    FbStatement statement(this, &transaction);
    statement.prepare(sql);
    // Each entry is set by name; a name the statement does not have makes setParameter throw
    // before anything runs.
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParameter(it.key(), it.value());
    QList<QVariantList> rows;
    {
        std::unique_ptr<FbResultSet> cursor = statement.openCursor();
        const int columns = int(cursor->columns().size());
        // The limit is checked before fetching, so limit 1 fetches exactly one row and stops
        // without a second fetch; limit 0 returns no rows and fetches none.
        while ((limit < 0 || rows.size() < limit) && cursor->fetchNext()) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.append(cursor->value(i));
            rows.append(std::move(row));
        }
    }
    // Committed after the cursor's scope has closed it.
    transaction.commit();
    return rows;
}

QList<QVariantList> FbDatabase::selectRows(const QString& sql, const QVariantMap& params)
{
    return readRows(sql, params, -1);
}

QVariantList FbDatabase::selectRow(const QString& sql, const QVariantMap& params)
{
    const QList<QVariantList> rows = readRows(sql, params, 1);
    // No row gives an empty list, not an error.
    return rows.isEmpty() ? QVariantList() : rows.first();
}

QVariant FbDatabase::selectValue(const QString& sql, const QVariantMap& params)
{
    // value(0) on an empty row gives an invalid QVariant, so no row reads as null.
    return selectRow(sql, params).value(0);
}

qint64 FbDatabase::generatorValue(const QString& generator, qint64 step)
{
    // Throws when not attached, before the transaction or a statement is created.
    handle();
    if (!m_keyTransaction) {
        // Owned by the database as its QObject parent; created once, then only restarted after a
        // disconnect rolled it back.
        m_keyTransaction = new FbTransaction(this, this);
        m_keyTransaction->setReadOnly(true);
    }
    m_keyTransaction->startIfNeeded();
    // The step is part of the key: "G\n1" and "G\n10" are different statements for the same
    // generator.
    const QString key = generator + QLatin1Char('\n') + QString::number(step);
    // A reference into the hash: operator[] inserts a null slot for a new key, which the next
    // lines fill.
    FbStatement*& statement = m_keyStatements[key];
    if (!statement)
        statement = new FbStatement(this, m_keyTransaction, this);
    // Also true for a statement released by a disconnect: it is prepared again on the next draw.
    if (!statement->isPrepared()) {
        try {
            statement->prepare(QStringLiteral("select gen_id(") + generator + QStringLiteral(", ") + QString::number(step)
                               + QStringLiteral(") from rdb$database"));
        } catch (const FbError&) {
            // A failed prepare leaves no entry behind, so the next call tries again instead of
            // reusing a broken statement.
            delete statement;
            m_keyStatements.remove(key);
            throw;
        }
    }
    // A singleton select: executing it returns its one row.
    const QVariantMap row = statement->execute();
    // The value of the single output column; an empty result gives 0.
    return row.isEmpty() ? 0 : row.first().toLongLong();
}

// ---------------------------------------------------------------------------------------------
// FbTransaction

FbTransaction::FbTransaction(FbDatabase* database, QObject* parent) : QObject(parent)
{
    // setDatabase also connects the rollback on aboutToDisconnect.
    setDatabase(database);
}

FbTransaction::~FbTransaction()
{
    if (m_transaction) {
        try {
            // rollback() throws when the server rejects it; forget() then drops the handle locally
            // so nothing is left open.
            rollback();
        } catch (const FbError&) {
            forget();
        }
    }
}

void FbTransaction::setDatabase(FbDatabase* database)
{
    // Setting the same database again keeps the running transaction.
    if (m_database == database)
        return;
    // A running transaction belongs to the old attachment and is rolled back there before
    // switching.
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
                // Runs while the database is still attached, so the rollback reaches the server.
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
    // Throws when the database is not attached.
    IAttachment* attachment = m_database->handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) {
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
        struct Dispose
        {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } disposeTpb{tpb};
        tpb->insertTag(&status, m_readOnly ? isc_tpb_read : isc_tpb_write);
        // Read committed with record versions: reads see the latest committed version of a row;
        // nowait makes a lock conflict fail at once instead of waiting.
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        tpb->insertTag(&status, isc_tpb_nowait);
        // The handle is set only when the call succeeds; on failure the transaction stays
        // inactive.
        m_transaction = attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
    });
}

void FbTransaction::commit()
{
    if (!m_transaction)
        return;
    // Emitted first so cursors of this transaction close while it is still alive.
    emit aboutToEnd();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->commit(&status); });
    // Reached only on success; after a failed commit the handle stays, so a later rollback or the
    // destructor still ends it.
    m_transaction = nullptr; // commit released the interface
}

void FbTransaction::commitRetaining()
{
    // Throws when not started; the transaction keeps its handle, and no aboutToEnd is emitted.
    handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->commitRetaining(&status); });
}

void FbTransaction::rollback()
{
    if (!m_transaction)
        return;
    emit aboutToEnd();
    // Without an attachment no server call is made; the handle is only released.
    if (!m_database || !m_database->isConnected()) {
        forget(); // the server dropped it with the attachment
        return;
    }
    try {
        fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->rollback(&status); });
        // rollback() releases the interface on success, like commit().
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
    // Like commitRetaining: throws when not started, and the handle stays.
    handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { m_transaction->rollbackRetaining(&status); });
}

FbSavepoint::FbSavepoint(FbTransaction& transaction, const QString& name) : m_transaction(transaction), m_name(name)
{
    // The savepoint needs a started transaction, so one is started when none runs.
    m_transaction.startIfNeeded();
    FbStatement statement(m_transaction.database(), &m_transaction);
    // Prepared raw: the name is part of the text, and a statement that fails here throws before
    // m_active matters.
    statement.prepareRaw(QStringLiteral("SAVEPOINT ") + m_name);
    statement.execute();
}

FbSavepoint::~FbSavepoint()
{
    // Nothing to undo after release(), or when the transaction has already ended.
    if (!m_active || !m_transaction.isActive())
        return;
    try {
        FbStatement statement(m_transaction.database(), &m_transaction);
        // Undoes the group's changes; the transaction itself stays open.
        statement.prepareRaw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
        statement.execute();
    } catch (const FbError&) {
        // The error that brought us here is the one to report.
    }
}

void FbSavepoint::release()
{
    FbStatement statement(m_transaction.database(), &m_transaction);
    // ONLY releases just this savepoint, not those set after it.
    statement.prepareRaw(QStringLiteral("RELEASE SAVEPOINT ") + m_name + QStringLiteral(" ONLY"));
    statement.execute();
    // Set only after the server accepted the release; if it failed, the destructor still rolls
    // back to the savepoint.
    m_active = false;
}

void FbTransaction::endWithDefault()
{
    // The retaining actions end the transaction fully here: CommitRetaining commits and
    // RollbackRetaining rolls back.
    if (m_defaultAction == EndAction::Commit || m_defaultAction == EndAction::CommitRetaining)
        commit();
    else
        rollback();
}

void FbTransaction::forget()
{
    if (m_transaction) {
        // Releases only the client's reference; nothing is sent to the server.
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
        // An integer type with a negative server scale holds decimals, e.g. NUMERIC(9,2) is a
        // SQL_LONG with scale -2.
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
        // Sub-type 1 is the text blob; every other sub-type is binary.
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

// Returns no columns for a null metadata pointer, i.e. a statement without input or output.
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
        // The low bit marks a nullable column and is cleared, e.g. a nullable SQL_VARYING, 449,
        // becomes 448.
        c.sqlType = meta->getType(&status, i) & ~1u;
        c.subType = meta->getSubType(&status, i);
        c.length = meta->getLength(&status, i);
        // Stored as a positive count of decimals (server scale -2 becomes 2); typeOf gets the
        // server's sign back.
        c.scale = -meta->getScale(&status, i);
        c.type = typeOf(c.sqlType, c.subType, -c.scale);
        c.nullable = meta->isNullable(&status, i);
        // Both offsets are positions within the message buffer whose length getMessageLength
        // reports.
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
// FbStatement

FbStatement::FbStatement(FbDatabase* database, FbTransaction* transaction, QObject* parent)
    : QObject(parent), m_database(database), m_transaction(transaction)
{
    // Releases the handle before the attachment detaches; text and values stay, but isPrepared()
    // is then false.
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
    // Metadata and statement are released on each path, so release() can run again safely.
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
                // free() releases the interface on success; only then is the pointer cleared here.
                fbcall::call(nullptr, [&](ThrowStatusWrapper& status) { m_statement->free(&status); });
                m_statement = nullptr;
            } catch (const FbError&) {
            }
        }
        // Reached when not connected or when free() failed: the reference is dropped without a
        // server call.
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
        // Turns named parameters into positional markers; a malformed text throws before anything
        // is unprepared.
        named = parseNamedParameters(sql);
    } catch (const std::invalid_argument& e) {
        throw FbError(QString::fromUtf8(e.what()));
    }
    prepareNamed(sql, std::move(named));
}

void FbStatement::prepareRaw(const QString& sql)
{
    NamedSql named;
    // No parameter names and no marker mapping: every marker of the text is sent as null.
    named.positionalSql = sql;
    prepareNamed(sql, std::move(named));
}

void FbStatement::prepareNamed(const QString& sql, NamedSql named)
{
    // Unprepared first, so a failed prepare leaves a statement that isPrepared() reports as false.
    unprepare();
    if (!m_database)
        throw FbError(QStringLiteral("Příkaz nemá zadanou databázi."));
    if (!m_transaction)
        throw FbError(QStringLiteral("Příkaz nemá zadanou transakci."));
    IAttachment* attachment = m_database->handle();
    ITransaction* transaction = m_transaction->handle();
    // The text goes to the server in the attachment's character set, as dialect 3.
    const QByteArray text = fbtext::encode(named.positionalSql, m_database->textEncoding());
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
    // Each marker takes the name of the parameter it stands for; a name used twice names two
    // markers.
    for (size_t i = 0; i < m_inputColumns.size() && i < m_named.markerToParameter.size(); ++i)
        m_inputColumns[i].name = m_named.parameterNames.at(m_named.markerToParameter[i]);
    // One value per distinct name, all null until setParameter, however many markers share it.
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
    // Sets the value for every marker of that name.
    m_values[index] = value;
}

QVariant FbStatement::parameter(const QString& name) const
{
    const qsizetype index = m_named.parameterNames.indexOf(name);
    // An unknown name gives an invalid QVariant here, unlike setParameter.
    return index < 0 ? QVariant() : m_values.at(index);
}

void FbStatement::clearParameters()
{
    // Every value back to null; the statement stays prepared.
    m_values = QVariantList(m_named.parameterNames.size());
}

FbColumn FbStatement::parameterColumn(const QString& name) const
{
    // Returns the first marker of the name, or an empty column when none maps to it.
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
    // Zeroed, then each marker is written through fbvalue::encode at the offsets its column
    // describes.
    buffer.assign(length, 0);
    for (size_t i = 0; i < m_inputColumns.size(); ++i) {
        const int parameter = i < m_named.markerToParameter.size() ? m_named.markerToParameter[i] : -1;
        // A marker without a mapped parameter gets a null QVariant.
        const QVariant value = parameter >= 0 ? m_values.at(parameter) : QVariant();
        fbvalue::encode(m_inputColumns[i], value, buffer.data(), m_transaction);
    }
}

std::unique_ptr<FbResultSet> FbStatement::openCursor()
{
    if (!m_statement)
        throw FbError(QStringLiteral("Příkaz není připraven."));
    // Logged before the transaction check, so the monitor also shows a text that then fails to
    // run.
    if (SqlMonitor::isActive())
        SqlMonitor::append(m_sql);
    if (!m_transaction)
        throw FbError(QStringLiteral("Příkaz nemá zadanou transakci."));
    std::vector<unsigned char> input;
    buildInput(input);
    IResultSet* cursor = nullptr;
    unsigned outputLength = 0;
    ITransaction* transaction = m_transaction->handle();
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) {
        cursor = m_statement->openCursor(&status, transaction, m_inputMeta, input.empty() ? nullptr : input.data(), m_outputMeta, 0);
        // The output length sizes the row buffer of the result set, which gets its own copy of the
        // columns.
        outputLength = m_outputMeta ? m_outputMeta->getMessageLength(&status) : 0;
    });
    return std::make_unique<FbResultSet>(cursor, m_outputColumns, outputLength, m_transaction, m_database);
}

QVariantMap FbStatement::execute()
{
    if (!m_statement)
        throw FbError(QStringLiteral("Příkaz není připraven."));
    if (SqlMonitor::isActive())
        SqlMonitor::append(m_sql);
    if (!m_transaction)
        throw FbError(QStringLiteral("Příkaz nemá zadanou transakci."));
    std::vector<unsigned char> input;
    buildInput(input);
    std::vector<unsigned char> output;
    ITransaction* transaction = m_transaction->handle();
    try {
        fbcall::call(m_database, [&](ThrowStatusWrapper& status) {
            // No output buffer for statements without output columns; a null pointer is passed
            // instead.
            if (m_outputMeta && !m_outputColumns.empty())
                output.assign(m_outputMeta->getMessageLength(&status), 0);
            m_statement->execute(&status, transaction, m_inputMeta, input.empty() ? nullptr : input.data(), m_outputMeta,
                                 output.empty() ? nullptr : output.data());
            m_affected = qint64(m_statement->getAffectedRecords(&status));
        });
    } catch (FbError& e) {
        // A duplicate says which field and which record holds the value already.
        if (e.isUniqueViolation() && m_database && e.sentence().isEmpty())
            e.setSentence(duplicateSentence(*m_database, e.text()));
        throw;
    }
    QVariantMap result;
    if (!output.empty()) {
        for (const FbColumn& column : m_outputColumns)
            result.insert(column.name, fbvalue::decode(column, output.data(), m_transaction));
    }
    return result;
}

qint64 FbStatement::affectedRows() const
{
    // Set by the last successful execute(); openCursor does not change it.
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
    // A closed cursor reports no more rows instead of throwing.
    if (!m_cursor)
        return false;
    int rc = IStatus::RESULT_NO_DATA;
    // Each successful fetch overwrites the same buffer, so values read before it are gone.
    fbcall::call(m_database, [&](ThrowStatusWrapper& status) { rc = m_cursor->fetchNext(&status, m_buffer.data()); });
    return rc == IStatus::RESULT_OK;
}

void FbResultSet::close()
{
    if (!m_cursor)
        return;
    IResultSet* cursor = m_cursor;
    // Cleared first, so the destructor after an explicit close does nothing.
    m_cursor = nullptr;
    // Closing needs the attachment and the transaction alive; otherwise just drop the handle.
    if (m_database && m_database->isConnected() && m_transaction && m_transaction->isActive()) {
        try {
            // close() releases the interface on success, so release() is skipped.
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
        // The first column whose name matches ignoring case wins.
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool FbResultSet::isNull(int column) const
{
    // A 16-bit null indicator at the column's null offset; at() throws for an index out of range.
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
    // Null values and non-blob columns give an empty array.
    if (isNull(column) || c.sqlType != SQL_BLOB)
        return {};
    // The blob id stored at the column's offset is read through the cursor's database and
    // transaction.
    return fbvalue::readBlob(m_database, m_transaction, m_buffer.data() + c.offset);
}

} // namespace kvoro
