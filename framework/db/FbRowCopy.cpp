/*
 * Streams the rows of one prepared select from a source transaction straight into prepared
 * statements of other databases. The source's raw output message is handed to each target
 * unchanged, as that target's input message. The constructor prepares the select and opens its
 * cursor. addTarget prepares the statements that write() will run. fetchNext fills the shared row
 * buffer, and isNull, value and write all read that buffer. Blob columns are the one exception to
 * passing bytes through: their ids are replaced in a second buffer by ids of blobs copied into the
 * target. close, also run by the destructor, frees every handle and has no effect when called
 * twice.
 */
#include "framework/db/FbRowCopy.h"

#include "framework/db/FbCall.h"
#include "framework/db/FbValue.h"

#include <cstring>

using namespace Firebird;

namespace kvoro {

// The source select, its output metadata and its open cursor. The cursor is closed before the
// statement is freed.
struct FbRowCopy::Handles
{
    IStatement* statement = nullptr;
    IMessageMetadata* meta = nullptr;
    IResultSet* cursor = nullptr;
};

// Holds a reference, so the FbTransaction given to addTarget must outlive this object.
struct FbRowCopy::Target
{
    FbTransaction& transaction;
    IStatement* statement = nullptr;
};

namespace {

// Releases a handle without a status: used where the attachment may be gone already.
template <typename Handle>
void releaseQuietly(Handle*& handle)
{
    if (handle) {
        handle->release();
        handle = nullptr;
    }
}

// Copies one blob segment by segment and writes the new blob's id into targetId only after both
// blobs have closed. On failure the target row keeps the source id and the exception goes on.
void copyBlob(FbTransaction& from, FbTransaction& to, const unsigned char* sourceId, unsigned char* targetId)
{
    ISC_QUAD source;
    std::memcpy(&source, sourceId, sizeof source);
    ISC_QUAD target;
    IBlob* reading = nullptr;
    IBlob* writing = nullptr;
    try {
        fbcall::call(from.database(), [&](ThrowStatusWrapper& status) {
            reading = from.database()->handle()->openBlob(&status, from.handle(), &source, 0, nullptr);
        });
        fbcall::call(to.database(), [&](ThrowStatusWrapper& status) {
            writing = to.database()->handle()->createBlob(&status, to.handle(), &target, 0, nullptr);
        });
        char buffer[32 * 1024];
        for (;;) {
            unsigned length = 0;
            int rc = IStatus::RESULT_NO_DATA;
            fbcall::call(from.database(),
                         [&](ThrowStatusWrapper& status) { rc = reading->getSegment(&status, sizeof buffer, buffer, &length); });
            // RESULT_SEGMENT means the buffer took only part of a segment. That part is still
            // written, and the loop goes on until any other result.
            if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT)
                break;
            fbcall::call(to.database(), [&](ThrowStatusWrapper& status) { writing->putSegment(&status, length, buffer); });
        }
        fbcall::call(from.database(), [&](ThrowStatusWrapper& status) { reading->close(&status); });
        // A successfully closed blob must not be released again by the catch below.
        reading = nullptr;
        fbcall::call(to.database(), [&](ThrowStatusWrapper& status) { writing->close(&status); });
        writing = nullptr;
    } catch (...) {
        releaseQuietly(reading);
        releaseQuietly(writing);
        throw;
    }
    std::memcpy(targetId, &target, sizeof target);
}

} // namespace

FbRowCopy::FbRowCopy(FbTransaction& source, const QString& select) : m_source(source), m_handles(std::make_unique<Handles>())
{
    FbDatabase* database = source.database();
    // Fails before any handle exists, so close() has nothing to free.
    if (!database || !database->isConnected() || !source.isActive())
        throw FbError(QStringLiteral("Zdrojová databáze není připojena."));
    const QByteArray text = select.toUtf8();
    try {
        fbcall::call(database, [&](ThrowStatusWrapper& status) {
            m_handles->statement =
                database->handle()->prepare(&status, source.handle(), 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
            m_handles->meta = m_handles->statement->getOutputMetadata(&status);
            const unsigned count = m_handles->meta->getCount(&status);
            for (unsigned i = 0; i < count; ++i) {
                FbColumn column;
                column.name = QString::fromUtf8(m_handles->meta->getAlias(&status, i));
                // The low bit of a type marks a nullable column. Clearing it leaves the base type
                // that SQL_BLOB is compared with.
                column.sqlType = m_handles->meta->getType(&status, i) & ~1u;
                column.subType = m_handles->meta->getSubType(&status, i);
                column.length = m_handles->meta->getLength(&status, i);
                // The metadata gives decimal places as a negative scale. For example,
                // NUMERIC(10,2) reports -2 and is stored here as 2.
                column.scale = -m_handles->meta->getScale(&status, i);
                column.offset = m_handles->meta->getOffset(&status, i);
                column.nullOffset = m_handles->meta->getNullOffset(&status, i);
                if (column.sqlType == SQL_BLOB)
                    m_blobColumns.push_back(int(i));
                m_columns.push_back(column);
            }
            // One zeroed buffer of the whole message length, reused by every fetch.
            m_row.assign(m_handles->meta->getMessageLength(&status), 0);
            m_handles->cursor = m_handles->statement->openCursor(&status, source.handle(), nullptr, nullptr, m_handles->meta, 0);
        });
    } catch (...) {
        // Frees whatever was prepared or opened before the failure, since the destructor does not
        // run for a constructor that throws.
        close();
        throw;
    }
}

FbRowCopy::~FbRowCopy()
{
    close();
}

int FbRowCopy::addTarget(FbTransaction& target, const QString& sql)
{
    FbDatabase* database = target.database();
    if (!database || !database->isConnected() || !target.isActive())
        throw FbError(QStringLiteral("Cílová databáze není připojena."));
    auto added = std::make_unique<Target>(Target{target});
    const QByteArray text = sql.toUtf8();
    fbcall::call(database, [&](ThrowStatusWrapper& status) {
        // Prepared without prefetched metadata. write() supplies the source's output metadata as
        // this statement's input.
        added->statement = database->handle()->prepare(&status, target.handle(), 0, text.constData(), 3, 0);
    });
    m_targets.push_back(std::move(added));
    // Targets are only appended, so the number returned stays valid until close() clears them.
    return int(m_targets.size()) - 1;
}

bool FbRowCopy::fetchNext()
{
    // After close(), or on an object without a cursor, this reports no row instead of failing.
    if (!m_handles->cursor)
        return false;
    int rc = IStatus::RESULT_NO_DATA;
    fbcall::call(m_source.database(), [&](ThrowStatusWrapper& status) { rc = m_handles->cursor->fetchNext(&status, m_row.data()); });
    // True only for a fetched row. The end of the cursor returns false.
    return rc == IStatus::RESULT_OK;
}

bool FbRowCopy::isNull(int column) const
{
    // Reads the 16-bit null indicator at the column's null offset, and any nonzero value means
    // NULL. A bad column number throws from at().
    return *reinterpret_cast<const short*>(m_row.data() + m_columns.at(size_t(column)).nullOffset) != 0;
}

QVariant FbRowCopy::value(int column) const
{
    return fbvalue::decode(m_columns.at(size_t(column)), m_row.data(), &m_source);
}

qint64 FbRowCopy::write(int target)
{
    Target& to = *m_targets.at(size_t(target));
    const unsigned char* row = m_row.data();
    // A blob id names a blob of the source database; the target gets its own copy.
    if (!m_blobColumns.empty()) {
        // Each call starts from a fresh copy of the current row, so no target blob id is left over
        // from an earlier write.
        m_written = m_row;
        for (const int column : m_blobColumns) {
            const FbColumn& c = m_columns[size_t(column)];
            // A NULL blob keeps the source bytes, which the null indicator tells the server to
            // ignore.
            if (!isNull(column))
                copyBlob(m_source, to.transaction, m_row.data() + c.offset, m_written.data() + c.offset);
        }
        row = m_written.data();
    }
    qint64 affected = 0;
    fbcall::call(to.transaction.database(), [&](ThrowStatusWrapper& status) {
        // Passes the source metadata as the input format, so the statement's parameters take the
        // select's columns in order.
        to.statement->execute(&status, to.transaction.handle(), m_handles->meta, const_cast<unsigned char*>(row), nullptr, nullptr);
        affected = qint64(to.statement->getAffectedRecords(&status));
    });
    return affected;
}

void FbRowCopy::close()
{
    // Freeing needs the attachments alive; a lost connection leaves only the handles to drop.
    auto freeHandle = [](FbDatabase* database, auto& handle, auto&& freeing) {
        if (!handle)
            return;
        // A status-checked free needs a live attachment. If it throws an FbError, or the database
        // is gone, the handle is only released.
        if (database && database->isConnected()) {
            try {
                fbcall::call(nullptr, [&](ThrowStatusWrapper& status) { freeing(status); });
                handle = nullptr;
                return;
            } catch (const FbError&) {
            }
        }
        releaseQuietly(handle);
    };
    FbDatabase* source = m_source.database();
    freeHandle(source, m_handles->cursor, [&](ThrowStatusWrapper& status) { m_handles->cursor->close(&status); });
    freeHandle(source, m_handles->statement, [&](ThrowStatusWrapper& status) { m_handles->statement->free(&status); });
    // Metadata has no server-side free and is always just released.
    releaseQuietly(m_handles->meta);
    for (auto& target : m_targets)
        freeHandle(target->transaction.database(), target->statement,
                   [&](ThrowStatusWrapper& status) { target->statement->free(&status); });
    // Dropping the Target objects releases nothing more, since each statement has been freed or
    // released above.
    m_targets.clear();
}

} // namespace kvoro
