/*
 * Keeps the rows of a Firebird select in memory and lets views browse, edit, insert and delete
 * them, writing each change to the database at once or caching it until it is sent. open()
 * prepares the select, binds the named parameters from m_params, opens a cursor and builds
 * m_fields from its columns. fetchRows packs each fetched row into one byte block carved from 1
 * MiB arena chunks, and decodeCell turns cells back into QVariants on demand. Edits go through
 * m_editBuffer, and post() sends them via the insert, modify and delete statements or via
 * statements generated for an update target. Signals to views are held back while disableControls
 * is in force and are replaced by one modelReset at the last enableControls.
 */
#include "framework/db/TMyIBDataSet.h"

#include "framework/db/Decimal.h"
#include "framework/db/FbValue.h"

#include <ibase.h>

#include <cstring>
#include <limits>

namespace kvoro {

namespace {

// Firebird counts days from 17 November 1858; Qt from the Julian day 0.
constexpr qint64 kFirebirdDayZero = 2400001;

// Tag byte at the start of every packed cell. A null cell is this byte alone; CellValue is
// followed by the payload.
enum : char { CellNull = 0, CellValue = 1 };

// Copies through memcpy because cells follow one-byte tags, so a value can start at any address
// and a direct pointer cast could read it misaligned.
template <typename T>
T readRaw(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Returns the position just past the written value, so callers chain writes as p = writeRaw(p,
// ...).
template <typename T>
char* writeRaw(char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
    return p + sizeof v;
}

// Gives the bytes a non-null cell stores after its tag, which must match what pack and
// packFromMessage write. SmallInt is widened to four bytes, Numeric is always an eight-byte
// integer of units, and Timestamp is two int32 values (day and milliseconds). The variable types
// and Unknown get 0, because their size comes from the data.
size_t payloadSize(FbType type)
{
    switch (type) {
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::Date:
    case FbType::Time:
        return 4;
    case FbType::BigInt:
    case FbType::Numeric:
    case FbType::Double:
    case FbType::Timestamp:
        return 8;
    case FbType::Boolean:
        return 1;
    default:
        return 0; // variable
    }
}

// A select with a positional "?" cannot take named values: report it like any SQL error.
QStringList parameterNamesOf(const QString& sql)
{
    try {
        return parseNamedParameters(sql).parameterNames;
    } catch (const std::invalid_argument& e) {
        // Turns the parse failure into FbError so that callers handling SQL errors also catch a
        // select they cannot bind.
        throw FbError(QString::fromUtf8(e.what()));
    }
}

// These types are stored as a uint32 length followed by that many bytes, never with a fixed
// payload size.
bool isVariable(FbType type)
{
    return type == FbType::String || type == FbType::Text || type == FbType::Blob;
}

} // namespace

// Every dataset owns a transaction that is its Qt child. m_ownTransaction remembers it so that
// shareTransaction(nullptr) can switch back to it. The transaction starts without a database, and
// setDatabase passes one to it.
TMyIBDataSet::TMyIBDataSet(FbDatabase* database, QObject* parent) : QObject(parent)
{
    m_transaction = new FbTransaction(nullptr, this);
    m_ownTransaction = m_transaction;
    setDatabase(database);
}

// A non-null owner makes this dataset work in the owner's transaction; null returns it to its own.
// Any switch closes the data and drops every prepared statement first, because statements and
// cursors are bound to the transaction they were made in (open re-prepares when the transaction
// differs).
void TMyIBDataSet::shareTransaction(TMyIBDataSet* owner)
{
    FbTransaction* wanted = owner ? owner->transaction() : m_ownTransaction;
    if (wanted == m_transaction)
        return;
    close();
    resetStatements();
    m_selectStatement.reset();
    // Only a borrowed transaction carries connections from an earlier share. The own transaction
    // keeps its aboutToEnd connection.
    if (m_transaction != m_ownTransaction)
        QObject::disconnect(m_transaction, nullptr, this, nullptr);
    m_transaction = wanted;
    if (wanted == m_ownTransaction)
        return;
    // Stops fetching when the borrowed transaction ends, the same as for the own transaction.
    connect(wanted, &FbTransaction::aboutToEnd, this, [this] { closeCursor(); });
    // The owner may go first (children are deleted in the order they were made): nothing may
    // be left pointing into its transaction.
    connect(wanted, &QObject::destroyed, this, [this] {
        m_cursor.reset();
        resetStatements();
        m_selectStatement.reset();
        m_transaction = m_ownTransaction;
    });
}

// The cursor was opened from m_selectStatement, so it is released before the statements, in the
// same order that setDatabase and shareTransaction use.
TMyIBDataSet::~TMyIBDataSet()
{
    m_cursor.reset();
    resetStatements();
    m_selectStatement.reset();
}

// Switching databases closes the rows and drops all prepared statements, since they were prepared
// on the old connection.
void TMyIBDataSet::setDatabase(FbDatabase* database)
{
    if (m_database == database)
        return;
    close();
    resetStatements();
    m_selectStatement.reset();
    if (m_database)
        QObject::disconnect(m_database, nullptr, this, nullptr);
    m_database = database;
    m_transaction->setDatabase(database);
    if (m_database) {
        connect(m_database, &FbDatabase::aboutToDisconnect, this, [this] {
            // A broken connection must not take away what the user is changing: the edit and
            // the rows waiting to be saved stay, to be stored after logging in again. Rows that
            // only show the database go with it, as they do at a logout.
            const bool holdsChanges = isEditing() || (m_cachedUpdates && hasPendingUpdates());
            // Only a connection that is being lost while the dataset holds an edit or unsent
            // cached rows keeps the rows. Here only the cursor is closed, and a plain disconnect
            // or logout closes everything.
            if (m_database && m_database->isLosingConnection() && holdsChanges) {
                closeCursor();
                // Records which database the kept rows belong to. close() clears it, so an empty
                // value means nothing is kept.
                m_keptFor = m_database->databaseName();
            } else {
                close();
            }
            resetStatements();
            m_selectStatement.reset();
        });
        // Kept changes belong to their database: a login to another one must not receive them.
        connect(m_database, &FbDatabase::connected, this, [this] {
            // Reconnecting to the same database keeps the rows so they can still be saved. A
            // different database makes close() discard them.
            if (!m_keptFor.isEmpty() && m_database->databaseName() != m_keptFor)
                close();
        });
    }
    // A cursor cannot outlive its transaction: keep the rows read so far and stop fetching.
    connect(m_transaction, &FbTransaction::aboutToEnd, this, [this] { closeCursor(); });
}

// An unchanged text keeps the open rows and the prepared statement. A new text closes the dataset,
// and m_params is rebuilt to hold exactly the names of the new text. Example: old values {A: 1, B:
// 2} and a new text using :B and :C give {B: 2, C: null}.
void TMyIBDataSet::setSelectSql(const QString& sql)
{
    if (sql == m_selectSql)
        return;
    close();
    m_selectStatement.reset();
    m_selectSql = sql;
    // Parameters that the new text still has keep their values.
    const QStringList names = parameterNamesOf(sql);
    QVariantMap kept;
    for (const QString& name : names)
        kept.insert(name, m_params.value(name));
    m_params = kept;
}

void TMyIBDataSet::setInsertSql(const QString& sql)
{
    // Slot 0 of m_changeStatements is the insert statement, matching the index that statementFor
    // uses.
    m_insertSql = sql;
    m_changeStatements[0].reset();
}

void TMyIBDataSet::setModifySql(const QString& sql)
{
    m_modifySql = sql;
    m_changeStatements[1].reset();
    // Setting a modify statement clears the update target. While a target is set, executeChange
    // uses generated statements instead of this one.
    setUpdateTarget({});
}

void TMyIBDataSet::setDeleteSql(const QString& sql)
{
    m_deleteSql = sql;
    m_changeStatements[2].reset();
    // Slot 2 is the delete statement. The target is cleared for the same reason as in
    // setModifySql.
    setUpdateTarget({});
}

void TMyIBDataSet::setUpdateTarget(const UpdateTarget& target)
{
    // The cached generated statements name the old relation and key, so they must be prepared
    // again.
    m_target = target;
    m_targetStatements.clear();
}

QStringList TMyIBDataSet::paramNames() const
{
    // Parses the select text on every call, so the names always follow the current text.
    return parameterNamesOf(m_selectSql);
}

bool TMyIBDataSet::hasParam(const QString& name) const
{
    return m_params.contains(name);
}

void TMyIBDataSet::setParam(const QString& name, const QVariant& value)
{
    // Only names present in m_params are accepted. setSelectSql fills m_params from the select, so
    // a name the select does not use is refused.
    if (!m_params.contains(name))
        throw FbError(QStringLiteral("%1: parametr %2 neexistuje.").arg(objectName(), name));
    m_params.insert(name, value);
}

QVariant TMyIBDataSet::param(const QString& name) const
{
    return m_params.value(name);
}

// ---------------------------------------------------------------------------------------------
// Opening and fetching

void TMyIBDataSet::open()
{
    // An open dataset is not re-read here; resync closes and opens it again.
    if (isOpen())
        return;
    if (!m_database)
        throw FbError(QStringLiteral("%1 nemá zadanou databázi").arg(objectName()));
    m_transaction->startIfNeeded();
    // The prepared select is reused across re-opens unless it is missing, no longer prepared, or
    // bound to another transaction after shareTransaction.
    if (!m_selectStatement || !m_selectStatement->isPrepared() || m_selectStatement->transaction() != m_transaction) {
        m_selectStatement = std::make_unique<FbStatement>(m_database, m_transaction);
        m_selectStatement->prepare(m_selectSql);
    }
    // Old bindings are cleared, then every value of m_params is bound by name, so a null value
    // binds SQL null.
    m_selectStatement->clearParameters();
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        m_selectStatement->setParameter(it.key(), it.value());
    m_cursor = m_selectStatement->openCursor();
    // Must run before any fetch: packFromMessage reads the types of m_fields to lay out cells.
    prepareFields(*m_cursor);
    m_rows.clear();
    m_deletedRows.clear();
    m_chunks.clear();
    m_chunkUsed = m_chunkSize = 0;
    m_current = -1;
    // Browse is set before fetching, so that close() in the catch below does not stop at its
    // Inactive check and does free the cursor and the rows.
    setState(State::Browse);
    try {
        // With FetchMode::All, the limit -1 reads every row. Otherwise only the first batch is
        // read, and later ones are read on demand.
        fetchRows(m_fetchMode == FetchMode::All ? -1 : m_fetchBatch);
    } catch (...) {
        close();
        throw;
    }
    // m_bof always starts true; m_eof is true only when the select gave no rows.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    notifyReset();
    emit opened();
    emit currentRowChanged(m_current);
}

void TMyIBDataSet::close()
{
    // m_keptFor is cleared even when the dataset is already inactive, so kept rows never outlive a
    // close.
    m_keptFor.clear();
    if (m_state == State::Inactive)
        return;
    closeCursor();
    m_rows.clear();
    m_deletedRows.clear();
    // Freeing the chunks frees every packed row at once. Row pointers in m_rows and m_deletedRows
    // are cleared at the same time, so no pointer into freed memory remains.
    m_chunks.clear();
    m_chunkUsed = m_chunkSize = 0;
    m_editBuffer.clear();
    m_editOriginal.clear();
    m_editModified = false;
    m_current = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    notifyReset();
    emit closed();
}

void TMyIBDataSet::closeCursor()
{
    // An error while closing is ignored and the cursor is dropped anyway. The rows read so far
    // stay, and fetchMore and fetchRows do nothing once m_cursor is empty.
    if (m_cursor) {
        try {
            m_cursor->close();
        } catch (const FbError&) {
        }
        m_cursor.reset();
    }
}

void TMyIBDataSet::prepareFields(const FbResultSet& cursor)
{
    // Column expressions survive a re-open of the same select.
    for (const DataField& f : m_fields) {
        // An origin from setFieldOrigin that is still pending wins. The old field's origin is
        // carried over only when the name has none pending. Names are upper-cased so the match
        // ignores case.
        if (!f.origin.isEmpty() && !m_pendingOrigins.contains(f.name.toUpper()))
            m_pendingOrigins.insert(f.name.toUpper(), f.origin);
    }
    m_fields.clear();
    for (const FbColumn& column : cursor.columns()) {
        DataField f;
        f.name = column.name;
        f.type = column.type;
        f.size = column.charLength;
        f.scale = column.scale;
        // Storage width of integer columns (2, 4 or 8 bytes). Any other SQL type gets 0.
        f.bytes = column.sqlType == SQL_SHORT ? 2 : column.sqlType == SQL_LONG ? 4 : column.sqlType == SQL_INT64 ? 8 : 0;
        f.relation = column.relation;
        f.column = column.field;
        f.required = !column.nullable;
        // An empty origin means the column has no expression recorded.
        f.origin = m_pendingOrigins.value(column.name.toUpper());
        m_fields.push_back(f);
    }
}

void TMyIBDataSet::setFieldOrigin(const QString& name, const QString& origin)
{
    // Stored under the upper-cased name, so it also reaches a column of that name after later
    // opens. An existing field is updated at once.
    m_pendingOrigins.insert(name.toUpper(), origin);
    if (DataField* f = findField(name))
        f->origin = origin;
}

int TMyIBDataSet::fetchMore(int rows)
{
    // Returns the number of rows actually added. Zero is returned when the cursor is closed or
    // when rows is not positive.
    if (!m_cursor || rows <= 0)
        return 0;
    const int before = recordCount();
    fetchRows(rows);
    const int added = recordCount() - before;
    // Example: 100 rows are loaded and 50 are asked for, but the cursor ends after 20. Then added
    // is 20, rowsAppended(100, 119) is emitted, and fetchRows has closed the cursor.
    if (added > 0) {
        if (m_current < 0)
            m_current = 0;
        m_eof = false;
        if (m_disableCount > 0)
            m_changedWhileDisabled = true;
        else
            emit rowsAppended(before, before + added - 1);
    }
    return added;
}

qint64 TMyIBDataSet::memoryUsed() const
{
    // Counts the capacity of both row vectors plus the arena. Every chunk but the last counts as 1
    // << 20 bytes and the last counts only its used part. Example: three chunks with 1000 bytes
    // used in the last give 2 MiB + 1000.
    qint64 bytes = qint64(m_rows.capacity() * sizeof(Row) + m_deletedRows.capacity() * sizeof(Row));
    if (!m_chunks.empty())
        bytes += qint64((m_chunks.size() - 1) * (1 << 20) + m_chunkUsed);
    return bytes;
}

void TMyIBDataSet::fetchAll()
{
    // Ends because fetchRows closes the cursor once fetchNext reports no further row.
    while (m_cursor)
        fetchMore(4096);
}

void TMyIBDataSet::fetchRows(int limit)
{
    if (!m_cursor)
        return;
    int fetched = 0;
    // A negative limit means no limit.
    while (limit < 0 || fetched < limit) {
        if (!m_cursor->fetchNext()) {
            closeCursor();
            break;
        }
        Row row;
        row.data = packFromMessage(*m_cursor);
        row.original = row.data;
        // The id serves as the bookmark, and m_nextId is never reset by open or close, so ids
        // never repeat within one dataset. The original points at the same block as the data, so
        // an untouched row has no pending change.
        row.id = m_nextId++;
        // Fetched rows are ordered by id. Inserted rows take midpoints between neighbours
        // (beginInsertAt), so sorting by order restores the display order in pendingChanges and
        // cancelUpdates.
        row.order = double(row.id);
        m_rows.push_back(row);
        ++fetched;
    }
}

char* TMyIBDataSet::allocate(size_t bytes)
{
    // Bump allocation: nothing is freed on its own, and a block stays until m_chunks is cleared by
    // open or close. A request that does not fit opens a new chunk of at least 1 MiB, or of the
    // request's size when the request is larger.
    constexpr size_t kChunk = 1 << 20;
    if (m_chunks.empty() || m_chunkUsed + bytes > m_chunkSize) {
        const size_t size = std::max(kChunk, bytes);
        m_chunks.push_back(std::make_unique<char[]>(size));
        m_chunkSize = size;
        m_chunkUsed = 0;
    }
    char* p = m_chunks.back().get() + m_chunkUsed;
    // Advances by the size rounded up to 8, so the next block starts on an 8-byte boundary.
    // Example: used 10 and bytes 13 return chunk+10, and used becomes 10 + 16 = 26.
    m_chunkUsed += (bytes + 7) & ~size_t(7);
    // Rounding at the end of a chunk could pass its size. Clamping makes the next request open a
    // new chunk instead.
    if (m_chunkUsed > m_chunkSize)
        m_chunkUsed = m_chunkSize;
    return p;
}

// Row layout: uint32 offset of every cell, then the cells; a cell is a tag byte and, unless
// null, its payload (fixed size, or uint32 length + bytes).
const char* TMyIBDataSet::packFromMessage(const FbResultSet& cursor)
{
    // Runs in two passes. The first sums the row's size so that it can be allocated at once, and
    // the second writes the cells.
    const auto& columns = cursor.columns();
    const unsigned char* message = cursor.buffer();
    const size_t n = columns.size();
    size_t size = n * sizeof(quint32);
    QList<QByteArray> blobs;
    for (size_t i = 0; i < n; ++i) {
        const FbColumn& c = columns[i];
        size += 1;
        // A non-zero null indicator means SQL null, stored as the tag byte alone.
        if (*reinterpret_cast<const short*>(message + c.nullOffset))
            continue;
        const FbType type = m_fields[i].type;
        if (!isVariable(type)) {
            size += payloadSize(type);
        } else if (c.sqlType == SQL_VARYING) {
            // A VARCHAR arrives with a two-byte length in front of its characters. The cell stores
            // a four-byte length and only the characters actually used.
            size += 4 + readRaw<quint16>(reinterpret_cast<const char*>(message + c.offset));
        } else if (c.sqlType == SQL_TEXT) {
            // Reserves the full declared width. The blanks trimmed in the second pass leave the
            // rest of the reservation unused.
            size += 4 + c.length;
        } else {
            // Any other variable column is read as blob bytes here, once. The second pass takes
            // them from the list in the same column order through blobIndex.
            blobs.append(cursor.blobBytes(int(i)));
            size += 4 + size_t(blobs.last().size());
        }
    }
    char* row = allocate(size);
    char* p = row + n * sizeof(quint32);
    qsizetype blobIndex = 0;
    for (size_t i = 0; i < n; ++i) {
        const FbColumn& c = columns[i];
        // Offsets count from the start of the row. Example: with three columns the table takes 12
        // bytes, so the first cell starts at 12, and a non-null INTEGER there puts the second cell
        // at 12 + 1 + 4 = 17.
        writeRaw<quint32>(row + i * sizeof(quint32), quint32(p - row));
        const unsigned char* src = message + c.offset;
        if (*reinterpret_cast<const short*>(message + c.nullOffset)) {
            *p++ = CellNull;
            continue;
        }
        *p++ = CellValue;
        switch (c.sqlType) {
        case SQL_SHORT:
            // A Numeric kept in a small integer is widened to eight bytes, because decodeCell
            // reads every Numeric as a qint64 of units at the field's scale. Other integer columns
            // are stored as int32.
            if (m_fields[i].type == FbType::Numeric)
                p = writeRaw<qint64>(p, readRaw<qint16>(reinterpret_cast<const char*>(src)));
            else
                p = writeRaw<qint32>(p, readRaw<qint16>(reinterpret_cast<const char*>(src)));
            break;
        case SQL_LONG:
            if (m_fields[i].type == FbType::Numeric)
                p = writeRaw<qint64>(p, readRaw<qint32>(reinterpret_cast<const char*>(src)));
            else
                p = writeRaw<qint32>(p, readRaw<qint32>(reinterpret_cast<const char*>(src)));
            break;
        case SQL_INT64:
            p = writeRaw<qint64>(p, readRaw<qint64>(reinterpret_cast<const char*>(src)));
            break;
        case SQL_FLOAT:
            // Widened so that every Double cell has the eight-byte payload that payloadSize gives.
            p = writeRaw<double>(p, readRaw<float>(reinterpret_cast<const char*>(src)));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            p = writeRaw<double>(p, readRaw<double>(reinterpret_cast<const char*>(src)));
            break;
        case SQL_TYPE_DATE:
            // Adding the offset turns the server's day count into a Julian day for
            // QDate::fromJulianDay. Example: server day 0 becomes 2400001, which is 17 November
            // 1858.
            p = writeRaw<qint32>(p, qint32(readRaw<ISC_DATE>(reinterpret_cast<const char*>(src)) + kFirebirdDayZero));
            break;
        case SQL_TYPE_TIME:
            // The server counts tenths of a millisecond. Dividing by 10 gives the milliseconds
            // QTime uses and drops the last digit. Example: 123456789 becomes 12345678 ms, which
            // is 03:25:45.678.
            p = writeRaw<qint32>(p, qint32(readRaw<ISC_TIME>(reinterpret_cast<const char*>(src)) / 10));
            break;
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = readRaw<ISC_TIMESTAMP>(reinterpret_cast<const char*>(src));
            p = writeRaw<qint32>(p, qint32(ts.timestamp_date + kFirebirdDayZero));
            p = writeRaw<qint32>(p, qint32(ts.timestamp_time / 10));
            break;
        }
        case SQL_BOOLEAN:
            *p++ = char(*src ? 1 : 0);
            break;
        case SQL_VARYING: {
            const quint16 length = readRaw<quint16>(reinterpret_cast<const char*>(src));
            p = writeRaw<quint32>(p, length);
            std::memcpy(p, src + 2, length);
            p += length;
            break;
        }
        case SQL_TEXT: {
            // Fixed-width text arrives padded with blanks; keep it without them.
            size_t length = c.length;
            while (length > 0 && src[length - 1] == ' ')
                --length;
            p = writeRaw<quint32>(p, quint32(length));
            std::memcpy(p, src, length);
            p += length;
            break;
        }
        case SQL_BLOB: {
            const QByteArray& bytes = blobs.at(blobIndex++);
            p = writeRaw<quint32>(p, quint32(bytes.size()));
            std::memcpy(p, bytes.constData(), size_t(bytes.size()));
            p += bytes.size();
            break;
        }
        default:
            // A SQL type not handled here turns the cell into null after the fact. Any bytes
            // reserved for it stay unused.
            p[-1] = CellNull;
            break;
        }
    }
    return row;
}

const char* TMyIBDataSet::pack(const QVariantList& values)
{
    const size_t n = m_fields.size();
    // Convert first, so that the sizes are known.
    QList<QByteArray> bytes(static_cast<qsizetype>(n));
    // Every value passes its field's rule (exact numbers, valid dates, no control characters);
    // a value that does not throws here, before anything is written.
    QVariantList checked;
    checked.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i)
        checked.append(m_fields[i].checkedValue(values.value(qsizetype(i))));
    size_t size = n * sizeof(quint32);
    for (size_t i = 0; i < n; ++i) {
        const QVariant& v = checked.at(qsizetype(i));
        size += 1;
        if (v.isNull())
            continue;
        const FbType type = m_fields[i].type;
        if (isVariable(type)) {
            // A Blob given as a QByteArray keeps its raw bytes. Every other value of these types
            // is stored as the UTF-8 of its string form.
            bytes[qsizetype(i)] = type == FbType::Blob && v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            size += 4 + size_t(bytes[qsizetype(i)].size());
        } else {
            size += payloadSize(type);
        }
    }
    char* row = allocate(size);
    char* p = row + n * sizeof(quint32);
    for (size_t i = 0; i < n; ++i) {
        writeRaw<quint32>(row + i * sizeof(quint32), quint32(p - row));
        const QVariant& v = checked.at(qsizetype(i));
        const DataField& f = m_fields[i];
        // A field of unknown type is always stored as null, whatever value was given.
        if (v.isNull() || f.type == FbType::Unknown) {
            *p++ = CellNull;
            continue;
        }
        *p++ = CellValue;
        switch (f.type) {
        case FbType::SmallInt:
            // wholeNumber gets the range of the column's type. A SmallInt still takes four bytes
            // in the row, as in packFromMessage.
            p = writeRaw<qint32>(p, qint32(fbvalue::wholeNumber(v, f.name, -32768, 32767)));
            break;
        case FbType::Integer:
            p = writeRaw<qint32>(
                p, qint32(fbvalue::wholeNumber(v, f.name, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
            break;
        case FbType::BigInt:
            p = writeRaw<qint64>(p,
                                 fbvalue::wholeNumber(v, f.name, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
            break;
        // A Decimal is used as it is, a double is converted at the field's scale, and anything
        // else is parsed from its string form. A value that cannot be parsed throws before the row
        // is used. The stored integer is the units at the field's scale, which decodeCell turns
        // back with Decimal(units, scale).
        case FbType::Numeric: {
            Decimal d;
            if (v.userType() == qMetaTypeId<Decimal>())
                d = v.value<Decimal>();
            else if (v.typeId() == QMetaType::Double)
                d = Decimal::fromDouble(v.toDouble(), f.scale);
            else if (const auto parsed = Decimal::fromString(v.toString()))
                d = *parsed;
            else
                throw FbError(QStringLiteral("Hodnota \"%1\" položky %2 není číslo.").arg(v.toString(), f.name));
            p = writeRaw<qint64>(p, d.rescaled(f.scale).units());
            break;
        }
        case FbType::Double:
            p = writeRaw<double>(p, v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble());
            break;
        case FbType::Date: {
            const QDate date = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            // Stored as a Julian day, the same form packFromMessage makes from the server's day
            // count. A QDateTime gives only its date.
            p = writeRaw<qint32>(p, qint32(date.toJulianDay()));
            break;
        }
        case FbType::Time:
            p = writeRaw<qint32>(p, v.toTime().msecsSinceStartOfDay());
            break;
        case FbType::Timestamp: {
            // A plain QDate used as a timestamp becomes that day at midnight.
            const QDateTime stamp = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            p = writeRaw<qint32>(p, qint32(stamp.date().toJulianDay()));
            p = writeRaw<qint32>(p, stamp.time().msecsSinceStartOfDay());
            break;
        }
        case FbType::Boolean:
            *p++ = char(v.toBool() ? 1 : 0);
            break;
        case FbType::String:
        case FbType::Text:
        case FbType::Blob: {
            const QByteArray& b = bytes.at(qsizetype(i));
            p = writeRaw<quint32>(p, quint32(b.size()));
            std::memcpy(p, b.constData(), size_t(b.size()));
            p += b.size();
            break;
        }
        case FbType::Unknown:
            break;
        }
    }
    return row;
}

QVariant TMyIBDataSet::decodeCell(const char* data, int field) const
{
    // A null block gives null for every field. This happens for the original of a row inserted
    // under cached updates, which has no original.
    if (!data)
        return {};
    // Reads the cell's offset from the table at the start of the row, then the tag byte that
    // follows it.
    const char* p = data + readRaw<quint32>(data + size_t(field) * sizeof(quint32));
    if (*p++ == CellNull)
        return {};
    const DataField& f = m_fields[size_t(field)];
    switch (f.type) {
    case FbType::SmallInt:
    case FbType::Integer:
        // SmallInt and Integer both hold four bytes, so both read back as qint32.
        return readRaw<qint32>(p);
    case FbType::BigInt:
        return readRaw<qint64>(p);
    case FbType::Numeric:
        return QVariant::fromValue(Decimal(readRaw<qint64>(p), f.scale));
    case FbType::Double:
        return readRaw<double>(p);
    case FbType::Date:
        return QDate::fromJulianDay(readRaw<qint32>(p));
    case FbType::Time:
        return QTime::fromMSecsSinceStartOfDay(readRaw<qint32>(p));
    case FbType::Timestamp:
        // The day is at the start of the payload and the milliseconds follow four bytes later.
        return QDateTime(QDate::fromJulianDay(readRaw<qint32>(p)), QTime::fromMSecsSinceStartOfDay(readRaw<qint32>(p + 4)));
    case FbType::Boolean:
        return bool(*p);
    case FbType::String:
    case FbType::Text:
        return QString::fromUtf8(p + 4, qsizetype(readRaw<quint32>(p)));
    case FbType::Blob:
        return QByteArray(p + 4, qsizetype(readRaw<quint32>(p)));
    case FbType::Unknown:
        break;
    }
    return {};
}

QVariantList TMyIBDataSet::unpack(const char* data) const
{
    QVariantList values;
    values.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        values.append(decodeCell(data, i));
    return values;
}

// ---------------------------------------------------------------------------------------------
// Fields and cursor

int TMyIBDataSet::fieldIndex(const QString& name) const
{
    // Names match ignoring case, the first match wins, and -1 means no such field.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

DataField* TMyIBDataSet::findField(const QString& name)
{
    const int index = fieldIndex(name);
    // The pointer stays valid only until prepareFields rebuilds m_fields on the next open.
    return index < 0 ? nullptr : &m_fields[size_t(index)];
}

void TMyIBDataSet::setCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    // While controls are disabled nothing is emitted. enableControls later reports the current row
    // if any change was recorded.
    if (m_disableCount == 0)
        emit currentRowChanged(row);
}

void TMyIBDataSet::checkBrowse(const char* operation) const
{
    // Refused only during Edit or Insert. The operation's name goes into the message.
    if (isEditing())
        throw FbError(QStringLiteral("%1: záznam je rozpracovaný, nelze provést %2.").arg(objectName(), QString::fromLatin1(operation)));
}

bool TMyIBDataSet::setRecNo(int row)
{
    if (!isOpen())
        return false;
    // Fetches only as many rows as are needed to reach the requested one. Example: 50 rows loaded
    // and row 59 asked for give fetchMore(10).
    if (row >= recordCount() && m_cursor)
        fetchMore(row - recordCount() + 1);
    if (row < 0 || row >= recordCount())
        return false;
    if (row == m_current && isEditing())
        return true; // staying on the row being edited keeps the edit
    // A pending edit on another row is posted first. If posting throws, the current row does not
    // change.
    if (isEditing())
        post();
    m_bof = m_eof = false;
    setCurrent(row);
    return true;
}

bool TMyIBDataSet::first()
{
    const bool ok = setRecNo(0);
    // m_bof is set true even when the move fails, and m_eof is true only when there is no first
    // row.
    m_bof = true;
    m_eof = !ok;
    return ok;
}

bool TMyIBDataSet::last()
{
    // Reads every row first, so the last row is the true end of the select. An empty result makes
    // setRecNo(-1) fail.
    fetchAll();
    const bool ok = setRecNo(recordCount() - 1);
    m_eof = true;
    m_bof = !ok;
    return ok;
}

bool TMyIBDataSet::next()
{
    if (!isOpen())
        return false;
    // At the last loaded row, another batch is fetched before giving up.
    if (m_current + 1 >= recordCount() && m_cursor)
        fetchMore(m_fetchBatch);
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return false;
    }
    setRecNo(m_current + 1);
    return true;
}

bool TMyIBDataSet::prior()
{
    // Never fetches, since rows before the current one are always loaded.
    if (m_current <= 0) {
        m_bof = true;
        return false;
    }
    setRecNo(m_current - 1);
    return true;
}

QVariant TMyIBDataSet::value(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw FbError(QStringLiteral("%1: položka %2 neexistuje.").arg(objectName(), name));
    return value(index);
}

QVariant TMyIBDataSet::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        return {};
    // During an edit the buffer answers. It may hold a value that checkedValue refused, because
    // setValue keeps it as given.
    if (isEditing())
        return m_editBuffer.value(field);
    if (m_current < 0 || m_current >= recordCount())
        return {};
    return decodeCell(m_rows[size_t(m_current)].data, field);
}

QVariant TMyIBDataSet::oldValue(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw FbError(QStringLiteral("%1: položka %2 neexistuje.").arg(objectName(), name));
    // A row being inserted has no old values. A row inserted earlier under cached updates has a
    // null original, so decodeCell returns null for it.
    if (m_state == State::Insert || m_current < 0)
        return {};
    return decodeCell(m_rows[size_t(m_current)].original, index);
}

QVariant TMyIBDataSet::valueAt(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return {};
    // The row being edited shows the buffer, so views display unposted values.
    if (row == m_current && isEditing())
        return m_editBuffer.value(field);
    return decodeCell(m_rows[size_t(row)].data, field);
}

// ---------------------------------------------------------------------------------------------
// Editing

void TMyIBDataSet::setState(State state)
{
    // stateChanged is emitted only on a real change of state.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void TMyIBDataSet::edit()
{
    if (isEditing())
        return;
    if (!isOpen())
        throw FbError(QStringLiteral("%1: dataset není otevřen.").arg(objectName()));
    if (m_current < 0)
        throw FbError(QStringLiteral("%1: není vybrán žádný záznam.").arg(objectName()));
    // Both the current values and the row's original go into buffers. post and executeChange
    // compare the two to find what changed.
    m_editBuffer = unpack(m_rows[size_t(m_current)].data);
    m_editOriginal = unpack(m_rows[size_t(m_current)].original);
    m_editModified = false;
    setState(State::Edit);
}

void TMyIBDataSet::insert()
{
    if (!isOpen())
        throw FbError(QStringLiteral("%1: dataset není otevřen.").arg(objectName()));
    if (isEditing())
        post();
    // A new row goes in front of the current one, or at the top when there is none.
    beginInsertAt(std::max(0, m_current));
}

void TMyIBDataSet::append()
{
    if (!isOpen())
        throw FbError(QStringLiteral("%1: dataset není otevřen.").arg(objectName()));
    if (isEditing())
        post();
    // All rows are fetched first, so the new row ends up after the last row of the select and not
    // merely after the last loaded one.
    fetchAll();
    beginInsertAt(recordCount());
}

// The new row stands in the buffer while it is being filled, so views show it; posting makes it
// real and cancelling takes it out again.
void TMyIBDataSet::beginInsertAt(int at)
{
    // The new row starts with every field null.
    m_editBuffer = QVariantList(fieldCount());
    m_editOriginal = QVariantList(fieldCount());
    m_editModified = false;
    Row row;
    // The all-null row is packed so that views reading the row block during the insert find a
    // valid row.
    row.data = pack(m_editBuffer);
    row.id = m_nextId++;
    // The order is the midpoint of the neighbours' orders. Example: between 3 and 4 it is 3.5. At
    // the end after 7 it is (7 + 9) / 2 = 8. At the start before 1 it is 0.5. In an empty dataset
    // it is 1.
    const double before = at > 0 ? m_rows[size_t(at - 1)].order : 0.0;
    const double after = at < recordCount() ? m_rows[size_t(at)].order : before + 2.0;
    row.order = (before + after) / 2.0;
    if (m_disableCount == 0)
        emit rowAboutToBeInserted(at);
    m_rows.insert(m_rows.begin() + at, row);
    m_insertRow = at;
    m_current = at;
    m_eof = m_bof = false;
    setState(State::Insert);
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit rowInserted(at);
    // The current row is reported even while controls are disabled.
    emit currentRowChanged(at);
}

void TMyIBDataSet::setValue(const QString& name, const QVariant& value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw FbError(QStringLiteral("%1: položka %2 neexistuje.").arg(objectName(), name));
    setValue(index, value);
}

void TMyIBDataSet::setValue(int field, const QVariant& value)
{
    // Writing a value in Browse starts an edit of the current row, and edit() throws when there is
    // no row.
    if (m_state != State::Edit && m_state != State::Insert)
        edit();
    if (field < 0 || field >= fieldCount())
        throw FbError(QStringLiteral("%1: položka číslo %2 neexistuje.").arg(objectName()).arg(field));
    QVariant stored = value;
    // Refused values are still stored. pack in post() checks them again and throws with the
    // reason.
    try {
        stored = m_fields[size_t(field)].checkedValue(value);
    } catch (const FbError&) {
        // Kept as given: posting the row refuses it with the reason, and the edit stays.
    }
    m_editBuffer[field] = stored;
    m_editModified = true;
    if (m_disableCount == 0)
        emit fieldChanged(m_current, field);
}

FbStatement* TMyIBDataSet::statementFor(UpdateKind kind)
{
    // Slot 0 is insert, 1 is modify and 2 is delete. These are the slots that the set*Sql methods
    // reset.
    const int index = kind == UpdateKind::Inserted ? 0 : kind == UpdateKind::Modified ? 1 : 2;
    const QString& sql = index == 0 ? m_insertSql : index == 1 ? m_modifySql : m_deleteSql;
    // A blank statement means the change is not allowed, and the message names the operation that
    // was refused.
    if (sql.trimmed().isEmpty()) {
        static const char* const what[] = {"vložit", "změnit", "smazat"};
        throw FbError(QStringLiteral("%1: záznam nelze %2, chybí příkaz pro zápis do databáze (nedostatečná práva?).")
                          .arg(objectName(), QString::fromUtf8(what[index])));
    }
    auto& statement = m_changeStatements[index];
    // Prepared once on first use and reused until set*Sql or resetStatements drops it.
    if (!statement || !statement->isPrepared()) {
        m_transaction->startIfNeeded();
        statement = std::make_unique<FbStatement>(m_database, m_transaction);
        statement->prepare(sql);
    }
    return statement.get();
}

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal, and a null never equals a value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Decimals are compared as Decimals; everything else uses QVariant equality.
    if (a.userType() == qMetaTypeId<Decimal>() && b.userType() == qMetaTypeId<Decimal>())
        return a.value<Decimal>() == b.value<Decimal>();
    return a == b;
}

} // namespace

FbStatement* TMyIBDataSet::targetStatement(const QString& sql)
{
    auto found = m_targetStatements.find(sql);
    // Cached by the exact SQL text, so each distinct set of changed columns gets its own prepared
    // statement.
    if (found != m_targetStatements.end() && found->second->isPrepared())
        return found->second.get();
    // At 64 entries the whole cache is emptied before the new statement is added.
    if (m_targetStatements.size() >= 64)
        m_targetStatements.clear(); // an editor writes a handful of column sets; a bound keeps it so
    m_transaction->startIfNeeded();
    auto statement = std::make_unique<FbStatement>(m_database, m_transaction);
    statement->prepare(sql);
    FbStatement* result = statement.get();
    m_targetStatements[sql] = std::move(statement);
    return result;
}

bool TMyIBDataSet::targetHasRow(const QVariant& key)
{
    // A null key cannot match a row, so no query is run.
    if (key.isNull())
        return false;
    // Asks only whether a row with the key exists. executeOnTarget uses the answer to tell a
    // changed row from a missing one.
    FbStatement* statement = targetStatement(QStringLiteral("select 1 from ") + m_target.relation + QStringLiteral(" where ")
                                             + m_target.keyColumn + QStringLiteral(" = :KEY"));
    statement->setParameter(QStringLiteral("KEY"), key);
    auto cursor = statement->openCursor();
    return cursor->fetchNext();
}

void TMyIBDataSet::executeOnTarget(UpdateKind kind, const QVariantList& values, const QVariantList& oldValues)
{
    // executeChange calls this only when the key column is among the fields, so keyField is never
    // -1 here.
    const int keyField = fieldIndex(m_target.keyColumn);
    // A column is compared where the select reads it straight from the relation: an expression
    // or a procedure's output of the same name need not hold what the row holds.
    auto condition = [this](int i) -> QString {
        const DataField& f = m_fields[size_t(i)];
        // The key column is excluded because the WHERE clause below already matches it by its old
        // value.
        if (f.column.isEmpty() || f.relation.compare(m_target.relation, Qt::CaseInsensitive) != 0 || f.type == FbType::Unknown
            || f.column.compare(m_target.keyColumn, Qt::CaseInsensitive) == 0)
            return {};
        const QString column = f.column;
        const QString old = QStringLiteral(":OLD_") + f.name;
        if (f.type == FbType::Time || f.type == FbType::Timestamp) {
            // The client keeps milliseconds; the server keeps tenths of them.
            const QString type = f.type == FbType::Time ? QStringLiteral("time") : QStringLiteral("timestamp");
            // Matches when the column equals the old value or lies within the millisecond that
            // starts at it, since the client dropped the sub-millisecond digit. Example: the
            // server holds 10:00:00.1234 and the client 10:00:00.123, which matches as at least
            // .123 and below .124.
            return QStringLiteral("(%1 is not distinct from %2 or %1 >= %2 and %1 < dateadd(millisecond, 1, cast(%2 as %3)))")
                .arg(column, old, type);
        }
        return column + QStringLiteral(" is not distinct from ") + old;
    };
    QStringList assignments;
    QStringList conditions;
    for (int i = 0; i < fieldCount(); ++i) {
        // For an update, only target columns whose value changed get an assignment and a
        // condition. For a delete, every comparable field gets a condition. Example: key ID,
        // changed column NAZEV gives "update FIRMY set NAZEV = :NAZEV where ID = :OLD_ID and NAZEV
        // is not distinct from :OLD_NAZEV".
        if (kind == UpdateKind::Modified) {
            if (!m_target.columns.contains(m_fields[size_t(i)].name, Qt::CaseInsensitive) || sameValue(values.value(i), oldValues.value(i)))
                continue;
            assignments.append(m_fields[size_t(i)].name + QStringLiteral(" = :") + m_fields[size_t(i)].name);
        }
        const QString c = condition(i);
        if (!c.isEmpty())
            conditions.append(c);
    }
    if (kind == UpdateKind::Modified && assignments.isEmpty())
        return; // nothing changed, nothing to write
    QString sql;
    if (kind == UpdateKind::Modified)
        sql = QStringLiteral("update ") + m_target.relation + QStringLiteral(" set ") + assignments.join(QStringLiteral(", "));
    else
        sql = QStringLiteral("delete from ") + m_target.relation;
    // The key is matched by its old value, so a row whose key the user changed is still found.
    sql += QStringLiteral(" where ") + m_target.keyColumn + QStringLiteral(" = :OLD_") + m_fields[size_t(keyField)].name;
    for (const QString& c : std::as_const(conditions))
        sql += QStringLiteral(" and ") + c;
    FbStatement* statement = targetStatement(sql);
    // An OLD_ parameter takes the old value of the field named after the prefix. Any other
    // parameter takes the new value.
    for (const QString& name : statement->parameterNames()) {
        const bool old = name.startsWith(QLatin1String("OLD_"));
        const int index = fieldIndex(old ? name.mid(4) : name);
        statement->setParameter(name, old ? oldValues.value(index) : values.value(index));
    }
    statement->execute();
    // Zero rows affected means a condition failed. If the key still exists, another user changed a
    // compared column. A missing row is an error for an update, but a delete of an already missing
    // row passes.
    if (statement->affectedRows() > 0)
        return;
    if (targetHasRow(oldValues.value(keyField)))
        throw FbError(FbError::Kind::RowChanged, QStringLiteral("Záznam byl mezitím změněn jiným uživatelem. Načtěte jej znovu."));
    if (kind == UpdateKind::Modified)
        throw FbError(FbError::Kind::RowMissing,
                      QStringLiteral(
                          "Záznam se v databázi nenašel, mezitím jej pravděpodobně smazal nebo změnil jiný uživatel. Načtěte data znovu."));
}

void TMyIBDataSet::executeChange(UpdateKind kind, const QVariantList& values, const QVariantList& oldValues)
{
    m_transaction->startIfNeeded();
    // Only updates and deletes use the target, and only when the select contains its key column.
    // Inserts always use the insert statement.
    if (kind != UpdateKind::Inserted && !m_target.isEmpty() && fieldIndex(m_target.keyColumn) >= 0) {
        // A blank statement still blocks the target path: statementFor throws the error for a
        // missing statement, so the generated statement is not a way around it.
        if ((kind == UpdateKind::Modified ? m_modifySql : m_deleteSql).trimmed().isEmpty())
            statementFor(kind); // refuses: the user may not
        executeOnTarget(kind, values, oldValues);
        return;
    }
    FbStatement* statement = statementFor(kind);
    for (const QString& name : statement->parameterNames()) {
        // The OLD_ prefix is recognised in any case here. A parameter naming no field is bound as
        // null.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const int index = fieldIndex(old ? name.mid(4) : name);
        QVariant value;
        if (index >= 0)
            value = old ? oldValues.value(index) : values.value(index);
        statement->setParameter(name, value);
    }
    statement->execute();
    // An update that found no row stored nothing: another workstation deleted the row, or its
    // key changed meanwhile. Reporting that keeps the user's change instead of losing it.
    if (kind == UpdateKind::Modified && statement->isUpdate() && statement->affectedRows() == 0)
        throw FbError(FbError::Kind::RowMissing,
                      QStringLiteral("Záznam se v databázi nenašel, mezitím jej pravděpodobně smazal nebo změnil jiný uživatel. "
                                     "Načtěte data znovu."));
}

void TMyIBDataSet::resetStatements()
{
    // Only the change statements and the target cache are dropped. Callers reset m_selectStatement
    // separately when they need to.
    for (auto& statement : m_changeStatements)
        statement.reset();
    m_targetStatements.clear();
}

void TMyIBDataSet::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const bool inserting = m_state == State::Insert;
    emit aboutToPost(inserting);
    // A handler of aboutToPost may already have posted or cancelled the row. In that case there is
    // nothing left to do.
    if (m_state != State::Edit && m_state != State::Insert)
        return; // the handler dealt with the row
    const UpdateKind kind = inserting ? UpdateKind::Inserted : UpdateKind::Modified;
    if (m_postCheck)
        m_postCheck();
    // Both throw and leave the edit buffer for a retry; the values are checked first, so that the
    // buffer never holds other values than the database got.
    const char* packed = pack(m_editBuffer);
    // With cached updates nothing is sent here; the row is only marked for sendUpdates. A failure
    // notifies m_postFailure and rethrows, leaving the edit open.
    if (!m_cachedUpdates) {
        try {
            executeChange(kind, m_editBuffer, m_editOriginal);
        } catch (const FbError& e) {
            if (m_postFailure)
                m_postFailure(e);
            throw;
        }
    }
    const int row = inserting ? m_insertRow : m_current;
    Row& r = m_rows[size_t(row)];
    r.data = packed;
    if (inserting) {
        // A row inserted under cached updates gets no original, which marks it as never stored. A
        // directly inserted row is already in the database and counts as unmodified.
        r.original = m_cachedUpdates ? nullptr : packed;
        r.kind = m_cachedUpdates ? UpdateKind::Inserted : UpdateKind::Unmodified;
    } else if (m_cachedUpdates) {
        // A cached insert that is edited again stays Inserted, so sendUpdates inserts it once with
        // its final values.
        if (r.kind == UpdateKind::Unmodified)
            r.kind = UpdateKind::Modified;
    } else {
        // After a direct update, the stored values become the new original for the next
        // comparison.
        r.original = packed;
    }
    m_editBuffer.clear();
    m_editOriginal.clear();
    m_editModified = false;
    m_insertRow = -1;
    setState(State::Browse);
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit rowChanged(row);
    // posted is emitted even while controls are disabled.
    emit posted(row);
}

void TMyIBDataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const bool inserting = m_state == State::Insert;
    const int row = m_current;
    m_editBuffer.clear();
    m_editOriginal.clear();
    m_editModified = false;
    setState(State::Browse);
    // Cancelling an insert removes the placeholder row. Cancelling an edit only repaints the row,
    // because the block was never changed.
    if (inserting && m_insertRow >= 0 && m_insertRow < recordCount()) {
        const int at = m_insertRow;
        m_insertRow = -1;
        if (m_disableCount == 0)
            emit rowAboutToBeRemoved(at);
        m_rows.erase(m_rows.begin() + at);
        // The current row stays at the same index, or moves to the new last row. Example:
        // cancelling an insert at index 4 of 5 rows leaves current at 3.
        m_current = m_rows.empty() ? -1 : std::min(at, recordCount() - 1);
        m_eof = m_rows.empty();
        if (m_disableCount > 0)
            m_changedWhileDisabled = true;
        else
            emit rowRemoved(at);
        emit currentRowChanged(m_current);
    } else if (row >= 0 && m_disableCount == 0) {
        emit rowChanged(row);
    }
}

void TMyIBDataSet::remove()
{
    // A row that is still being inserted exists only in the buffer, so deleting it just cancels
    // the insert.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (!isOpen() || m_current < 0)
        throw FbError(QStringLiteral("%1: není vybrán žádný záznam ke smazání.").arg(objectName()));
    Row row = m_rows[size_t(m_current)];
    if (!m_cachedUpdates) {
        // A direct delete runs before the row leaves the buffer, so a failed delete throws and
        // keeps the row.
        executeChange(UpdateKind::Deleted, unpack(row.data), unpack(row.original));
    } else if (row.kind != UpdateKind::Inserted) {
        // A row that never reached the database needs no delete statement.
        row.kind = UpdateKind::Deleted;
        m_deletedRows.push_back(row);
    }
    const int removed = m_current;
    if (m_disableCount == 0)
        emit rowAboutToBeRemoved(removed);
    m_rows.erase(m_rows.begin() + removed);
    // The same clamping as in cancel. Removing the last row moves current to the new last row, and
    // an empty dataset gets -1.
    m_current = m_rows.empty() ? -1 : std::min(removed, recordCount() - 1);
    m_eof = m_rows.empty();
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit rowRemoved(removed);
    emit currentRowChanged(m_current);
}

void TMyIBDataSet::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    // Turning cached updates off discards unsent changes instead of sending them.
    if (!on && hasPendingUpdates())
        cancelUpdates();
    m_cachedUpdates = on;
}

bool TMyIBDataSet::hasPendingUpdates() const
{
    if (!m_deletedRows.empty())
        return true;
    // Any row whose kind is not Unmodified counts, including inserted rows.
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.kind != UpdateKind::Unmodified; });
}

TMyIBDataSet::UpdateKind TMyIBDataSet::updateKind(int row) const
{
    if (row < 0 || row >= recordCount())
        return UpdateKind::Unmodified;
    return m_rows[size_t(row)].kind;
}

QList<TMyIBDataSet::PendingChange> TMyIBDataSet::pendingChanges() const
{
    struct Entry
    {
        double order;
        PendingChange change;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        if (r.kind != UpdateKind::Unmodified)
            entries.push_back({r.order, {r.kind, int(i), unpack(r.data), r.original ? unpack(r.original) : QVariantList(fieldCount())}});
    }
    for (const Row& r : m_deletedRows)
        entries.push_back({r.order, {UpdateKind::Deleted, -1, unpack(r.data), unpack(r.original)}});
    // Sorting by order sends the changes in display order. The stable sort keeps live rows ahead
    // of deleted rows that have an equal order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    QList<PendingChange> result;
    for (Entry& e : entries)
        result.append(std::move(e.change));
    return result;
}

void TMyIBDataSet::applyUpdates()
{
    // The buffer is marked as saved only after every change was sent.
    sendUpdates();
    commitUpdates();
}

void TMyIBDataSet::sendUpdates()
{
    if (isEditing())
        post();
    const QList<PendingChange> changes = pendingChanges();
    if (changes.isEmpty())
        return;
    // All or nothing: after a failure every change stays pending and none is in the database,
    // so saving again does not run the first ones twice.
    FbSavepoint savepoint(*m_transaction, QStringLiteral("KVORO_APPLY"));
    for (const PendingChange& change : changes)
        executeChange(change.kind, change.values, change.oldValues);
    // Nothing here commits m_transaction. The sent changes stay in it until the transaction is
    // committed elsewhere.
    savepoint.release();
}

void TMyIBDataSet::commitUpdates()
{
    // Marks every row as saved and forgets deleted rows. Calling this without a successful
    // sendUpdates loses the pending changes from the buffer.
    for (Row& r : m_rows) {
        r.kind = UpdateKind::Unmodified;
        r.original = r.data;
    }
    m_deletedRows.clear();
}

void TMyIBDataSet::cancelUpdates()
{
    // A pending edit or insert is cancelled first, so the rows are restored from a settled state.
    cancel();
    std::vector<Row> restored;
    for (const Row& r : m_rows) {
        // Cached inserts disappear, other rows return to their originals, and deleted rows come
        // back. Sorting by order puts them in place again. Example: orders 1, 2, 3 with 2 deleted
        // and 2.5 inserted give 1, 2, 3.
        if (r.kind == UpdateKind::Inserted)
            continue;
        Row copy = r;
        copy.data = r.original;
        copy.kind = UpdateKind::Unmodified;
        restored.push_back(copy);
    }
    for (Row r : m_deletedRows) {
        r.data = r.original;
        r.kind = UpdateKind::Unmodified;
        restored.push_back(r);
    }
    std::stable_sort(restored.begin(), restored.end(), [](const Row& a, const Row& b) { return a.order < b.order; });
    m_rows = std::move(restored);
    m_deletedRows.clear();
    // The current index is kept when it still exists; otherwise it is clamped to the last row.
    m_current = m_rows.empty() ? -1 : std::clamp(m_current, 0, recordCount() - 1);
    notifyReset();
}

// ---------------------------------------------------------------------------------------------
// The buffer without the database

void TMyIBDataSet::replaceRow(int row, const QVariantList& values)
{
    // Replaces the row in the buffer only, with no statement. The new values become the original,
    // so the row counts as unmodified.
    if (row < 0 || row >= recordCount())
        return;
    Row& r = m_rows[size_t(row)];
    r.data = pack(values);
    r.original = r.data;
    r.kind = UpdateKind::Unmodified;
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit rowChanged(row);
}

int TMyIBDataSet::appendRow(const QVariantList& values)
{
    // All rows are fetched first so the new row goes after the real end of the select. Its order
    // is the last order plus one.
    fetchAll();
    Row r;
    r.data = pack(values);
    r.original = r.data;
    r.id = m_nextId++;
    r.order = m_rows.empty() ? 1.0 : m_rows.back().order + 1.0;
    const int at = recordCount();
    if (m_disableCount == 0)
        emit rowAboutToBeInserted(at);
    m_rows.push_back(r);
    // The current row moves to the new row only when there was no current row.
    if (m_current < 0)
        m_current = at;
    m_eof = false;
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit rowInserted(at);
    return at;
}

void TMyIBDataSet::dropRow(int row)
{
    // Removes the row from the buffer only. It is not recorded in m_deletedRows, so no delete is
    // ever sent for it.
    if (row < 0 || row >= recordCount())
        return;
    if (m_disableCount == 0)
        emit rowAboutToBeRemoved(row);
    m_rows.erase(m_rows.begin() + row);
    if (m_current >= recordCount())
        m_current = recordCount() - 1;
    m_eof = m_rows.empty();
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit rowRemoved(row);
}

// ---------------------------------------------------------------------------------------------
// Locating

bool TMyIBDataSet::rowMatches(int row, int field, const QVariant& value, int options) const
{
    const QVariant cell = decodeCell(m_rows[size_t(row)].data, field);
    // A null cell matches only a null value.
    if (cell.isNull() || value.isNull())
        return cell.isNull() && value.isNull();
    if (m_fields[size_t(field)].isString()) {
        const QString a = cell.toString();
        const QString b = value.toString();
        // Strings honour CaseInsensitive and PartialKey. With PartialKey a prefix is enough, so
        // "Nov" matches "Novák".
        const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return (options & PartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
    }
    if (m_fields[size_t(field)].type == FbType::Numeric) {
        Decimal wanted;
        // A Numeric is compared as a Decimal. A value that does not parse as a number matches
        // nothing.
        if (value.userType() == qMetaTypeId<Decimal>())
            wanted = value.value<Decimal>();
        else if (const auto parsed = Decimal::fromString(value.toString()))
            wanted = *parsed;
        else
            return false;
        return cell.value<Decimal>() == wanted;
    }
    if (m_fields[size_t(field)].isNumeric() && m_fields[size_t(field)].type != FbType::Double) {
        // Integer columns compare as qint64. A value that is not an integer, such as "12a",
        // matches nothing.
        bool ok = false;
        const qint64 wanted = value.toLongLong(&ok);
        return ok && cell.toLongLong() == wanted;
    }
    return QVariant::compare(cell, value) == QPartialOrdering::Equivalent;
}

bool TMyIBDataSet::locate(const QString& name, const QVariant& value, int options)
{
    // Searches from the first row and fetches more batches until the cursor is exhausted. An
    // unknown field or a closed dataset returns false without throwing, but an open edit throws.
    const int field = fieldIndex(name);
    if (field < 0 || !isOpen())
        return false;
    checkBrowse("vyhledání");
    for (int row = 0;; ++row) {
        if (row >= recordCount()) {
            if (!m_cursor || fetchMore(m_fetchBatch) == 0)
                return false;
        }
        if (rowMatches(row, field, value, options)) {
            setRecNo(row);
            return true;
        }
    }
}

TMyIBDataSet::Bookmark TMyIBDataSet::bookmark() const
{
    // The current row's id. Zero stands for no row, and bookmarkValid treats it as invalid.
    if (m_current < 0 || m_current >= recordCount())
        return 0;
    return m_rows[size_t(m_current)].id;
}

bool TMyIBDataSet::bookmarkValid(Bookmark bookmark) const
{
    // Ids are never reused, so a bookmark taken before a re-open matches no row read afterwards.
    return bookmark && std::any_of(m_rows.begin(), m_rows.end(), [bookmark](const Row& r) { return r.id == bookmark; });
}

bool TMyIBDataSet::gotoBookmark(Bookmark bookmark)
{
    // Searches only the rows already loaded.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == bookmark)
            return setRecNo(int(i));
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Controls and re-reading

void TMyIBDataSet::notifyReset()
{
    // While controls are disabled, the reset is only recorded and enableControls emits it once.
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit modelReset();
}

void TMyIBDataSet::disableControls()
{
    // Calls nest, and each call needs its own enableControls.
    ++m_disableCount;
}

void TMyIBDataSet::enableControls()
{
    // An extra enableControls without a matching disable does nothing.
    if (m_disableCount == 0)
        return;
    // Only the outermost enable emits, and only if something changed: one modelReset and then the
    // current row.
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        emit modelReset();
        emit currentRowChanged(m_current);
    }
}

void TMyIBDataSet::resync(bool exact)
{
    if (!isOpen())
        return;
    checkBrowse("znovunačtení");
    // The first field's value serves as the row's key for finding it again after the re-read.
    const QVariant key = (m_current >= 0 && fieldCount() > 0) ? value(0) : QVariant();
    const int oldRow = m_current;
    // Controls stay disabled across close and open, so views get one reset instead of two. A
    // failed open restores the count before rethrowing.
    disableControls();
    try {
        close();
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    // An empty result has no row to find: drop exact positioning instead of failing.
    if (exact && isEmpty())
        exact = false;
    // Finding the key again moves to it. Otherwise the old index is used, clamped to the new row
    // count. Example: old row 7 with 5 rows now gives row 4.
    if (!key.isNull() && !locate(m_fields.front().name, key) && !isEmpty())
        setRecNo(exact ? std::min(oldRow, recordCount() - 1) : std::clamp(oldRow, 0, recordCount() - 1));
    enableControls();
}

} // namespace kvoro
