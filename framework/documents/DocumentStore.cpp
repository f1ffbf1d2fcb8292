/*
 * Saves a document, made of a cached header dataset and ordered detail parts, in one transaction
 * under a savepoint, and draws its number again on collisions. save opens the transaction, then
 * sendHeader drops server-kept columns from the header's update target, writes a drawn number when
 * none is typed, and sends the header, redrawing on unique-index collisions up to the attempt
 * bound. Each part is then prepared, given the header's key, and has its rows and its step sent.
 * Only after commitRetaining are the datasets marked stored and the `stored` steps run. Any
 * failure comes back as a Result, EditAgain restores the edit state, and m_drawn keeps a drawn but
 * unstored number for the next save.
 */
#include "framework/documents/DocumentStore.h"

#include "framework/db/FbClient.h"
#include "framework/db/Generators.h"
#include "framework/db/TMyIBDataSet.h"

#include <algorithm>

namespace kvoro {

namespace {

const QString kNotOpen = QStringLiteral("Záznam už není otevřen. Zavřete okno a otevřete záznam znovu.");
const QString kCannotSave = QStringLiteral("Záznam nelze uložit.");

// Leaves a cached header in edit again when it was, whatever way the save ends: the editor goes
// on with the document. A header written straight by its post stays as the post left it.
class EditAgain
{
public:
    explicit EditAgain(TMyIBDataSet& header) : m_header(header), m_was(header.isEditing()) {}
    ~EditAgain()
    {
        // A destructor that threw during save's returns or unwinding would terminate the program,
        // so errors are swallowed. Edit is resumed only for a cached header that was editing at
        // construction and no longer is.
        try {
            if (m_was && m_header.cachedUpdates() && m_header.isOpen() && !m_header.isEditing())
                m_header.edit();
        } catch (const std::exception&) {
        }
    }
    Q_DISABLE_COPY_MOVE(EditAgain)

private:
    TMyIBDataSet& m_header;
    bool m_was;
};

// An FbError is kept as it is; any other exception becomes Kind::Other with its text, so
// Result.error always holds an FbError.
FbError asFbError(const std::exception& e)
{
    if (const auto* fb = dynamic_cast<const FbError*>(&e))
        return *fb;
    return FbError(FbError::Kind::Other, errorText(e));
}

} // namespace

void DocumentStore::setNumbering(DocumentNumbering numbering)
{
    m_numbering = std::move(numbering);
    // A new numbering forgets the pending draw, so a number from the old series is never taken as
    // this one's own.
    m_drawn = 0;
}

bool DocumentStore::isCollision(const QString& serverText, const QString& uniqueIndex)
{
    // An empty index name never matches. Otherwise the test is a case-insensitive substring search
    // in the server's text.
    return !uniqueIndex.isEmpty() && serverText.contains(uniqueIndex, Qt::CaseInsensitive);
}

bool DocumentStore::collides(const FbError& error) const
{
    if (!hasNumbering())
        return false;
    // A given `collides` replaces the index test entirely.
    if (m_numbering.collides)
        return m_numbering.collides(error);
    return isCollision(error.text(), m_numbering.uniqueIndex);
}

qint64 DocumentStore::draw(qint64 taken)
{
    // `next` takes precedence. The generator's name is asked at each draw, so a series chosen
    // after setNumbering still counts.
    if (m_numbering.next)
        return m_numbering.next(taken);
    const QString generator = m_numbering.generator ? m_numbering.generator() : QString();
    if (generator.isEmpty())
        throw FbError(FbError::Kind::Refused, QStringLiteral("Číselná řada dokladu není zadána."));
    FbDatabase& database = *m_header.database();
    try {
        return database.generatorValue(generator, 1);
    } catch (const FbError& e) {
        // A lost connection is rethrown; any other refusal falls through to creating the
        // generator.
        if (e.isConnectionLost() || !database.isConnected())
            throw;
    }
    // A series whose generator was never made still numbers, from 1.
    createGenerator(database, generator);
    // A failure of this second call goes to the caller.
    return database.generatorValue(generator, 1);
}

void DocumentStore::writeNumber(qint64 number)
{
    // The header is put back into edit so the number can be written even after a post ended the
    // edit.
    if (!m_header.isEditing())
        m_header.edit();
    if (m_numbering.apply)
        m_numbering.apply(number);
    else
        m_header.setValue(m_numbering.field, number);
    // Remembered so that a later save sees the shown number as its own draw.
    m_drawn = number;
}

void DocumentStore::fillOwnerKey(const DocumentPart& part, const QVariant& key)
{
    TMyIBDataSet& rows = *part.rows;
    // The row being edited is posted before the cursor walks the rows.
    if (rows.isEditing())
        rows.post();
    const int field = rows.fieldIndex(part.ownerKey);
    // Without the owner column the rows are left unchanged.
    if (field < 0)
        return;
    // The position is restored and the controls re-enabled on both success and failure.
    const TMyIBDataSet::Bookmark at = rows.bookmark();
    rows.disableControls();
    try {
        for (int row = 0; row < rows.recordCount(); ++row) {
            // Rows already holding the key are not edited, so they are not marked changed.
            if (rows.valueAt(row, field) == key)
                continue;
            rows.setRecNo(row);
            rows.edit();
            rows.setValue(field, key);
            rows.post();
        }
    } catch (...) {
        rows.gotoBookmark(at);
        rows.enableControls();
        throw;
    }
    rows.gotoBookmark(at);
    rows.enableControls();
}

QString DocumentStore::keyColumn() const
{
    // Falls back to "ID" when the update target names no key column.
    return m_header.updateTarget().keyColumn.isEmpty() ? QStringLiteral("ID") : m_header.updateTarget().keyColumn;
}

DocumentPart DocumentStore::procedurePart(const QString& procedure, const QString& failure) const
{
    DocumentPart part;
    part.failure = failure;
    // The step captures this store and reads the key when it runs, inside save's transaction after
    // the header was sent. It returns true; failures arrive as exceptions.
    part.send = [this, procedure] {
        FbStatement statement(m_header.database(), m_header.transaction());
        statement.prepare(QStringLiteral("execute procedure ") + procedure + QStringLiteral("(:KEY)"));
        statement.setParameter(QStringLiteral("KEY"), m_header.value(keyColumn()));
        statement.execute();
        return true;
    };
    return part;
}

QList<QVariantMap> DocumentStore::copySource(const QString& select, const QVariant& sourceId, const QStringList& skipped) const
{
    FbStatement statement(m_header.database(), m_header.transaction());
    statement.prepare(select);
    statement.setParameter(QStringLiteral("SOURCE"), sourceId);
    auto cursor = statement.openCursor();
    QList<QVariantMap> rows;
    while (cursor->fetchNext()) {
        QVariantMap row;
        for (int i = 0; i < int(cursor->columns().size()); ++i) {
            const QString name = cursor->columns().at(size_t(i)).name;
            // The skipped names are matched exactly and case-sensitively against the cursor's
            // column names.
            if (!skipped.contains(name))
                row.insert(name, cursor->value(i));
        }
        rows.append(row);
    }
    cursor->close();
    return rows;
}

bool DocumentStore::readBack(const QStringList& columns)
{
    // Nothing is touched when no columns are asked for, the header is closed, or no relation is
    // known.
    if (columns.isEmpty() || !m_header.isOpen() || m_header.updateTarget().relation.isEmpty())
        return false;
    const bool wasEditing = m_header.isEditing();
    try {
        FbStatement statement(m_header.database(), m_header.transaction());
        statement.prepare(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ")
                          + m_header.updateTarget().relation + QStringLiteral(" where ") + keyColumn() + QStringLiteral(" = :KEY"));
        statement.setParameter(QStringLiteral("KEY"), m_header.value(keyColumn()));
        auto cursor = statement.openCursor();
        // If the row is gone, the header is left untouched.
        if (!cursor->fetchNext())
            return false;
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << cursor->value(i);
        // All values are read and the cursor closed before the header is changed.
        cursor->close();
        if (!wasEditing)
            m_header.edit();
        for (int i = 0; i < columns.size(); ++i)
            m_header.setValue(columns.at(i), values.at(i));
        // Posting and then commitUpdates marks the read values stored, so the next save does not
        // send them as a change.
        m_header.post();
        m_header.commitUpdates();
        if (wasEditing)
            m_header.edit();
        return true;
    } catch (const std::exception&) {
        return false; // stored already; the shown values are the editor's own
    }
}

DocumentStore::Result DocumentStore::save()
{
    Result result;
    FbDatabase* database = m_header.database();
    // A closed header or a lost connection gives a message and a detail but no error, and the
    // transaction is never started.
    if (!m_header.isOpen() || !database || !database->isConnected()) {
        result.message = kCannotSave;
        result.detail = kNotOpen;
        return result;
    }
    // Made before any return, so every path below leaves the header's edit state as it was.
    EditAgain editAgain(m_header);
    FbTransaction& transaction = *m_header.transaction();
    auto fail = [&result](const QString& message, const std::exception& e) {
        result.message = message;
        result.error = asFbError(e);
    };
    try {
        transaction.startIfNeeded();
        // A failure anywhere takes back what this save wrote; every dataset keeps its changes.
        FbSavepoint document(transaction, QStringLiteral("KVORO_DOKLAD"));
        sendHeader(result);
        // On a header failure, return before the parts; the unreleased savepoint is left to take
        // back what was written.
        if (!result.message.isEmpty() || result.reported)
            return result;
        // Read after the header was sent, and written into each part's owner column.
        const QVariant key = m_header.value(keyColumn());
        for (size_t i = 0; i < m_parts.size(); ++i) {
            const DocumentPart& part = m_parts[i];
            try {
                // Runs before the rows are sent, so rows that follow from earlier parts are in
                // place.
                if (part.prepare)
                    part.prepare();
                if (part.rows) {
                    if (!part.ownerKey.isEmpty())
                        fillOwnerKey(part, key);
                    part.rows->sendUpdates();
                }
                // False means the step told the user itself: only reported, part and showFault are
                // set, and the message stays empty.
                if (part.send && !part.send()) {
                    result.reported = true;
                    result.part = int(i);
                    result.showFault = part.showFault;
                    return result;
                }
            } catch (const FbError& e) {
                // Only an FbError may get the caller's own sentence; other exceptions always get
                // part.failure.
                const QString own = m_explain ? m_explain(e) : QString();
                fail(own.isEmpty() ? part.failure : own, e);
                result.part = int(i);
                result.showFault = part.showFault;
                return result;
            } catch (const std::exception& e) {
                fail(part.failure, e);
                result.part = int(i);
                result.showFault = part.showFault;
                return result;
            }
        }
        // Only when every part has been sent is the savepoint released and the work committed.
        document.release();
        transaction.commitRetaining();
    } catch (const std::exception& e) {
        fail(kCannotSave, e);
        return result;
    }
    // Cleared only after the commit, so a number drawn by a failed save stays pending and is
    // reused.
    m_drawn = 0;
    // Rows are marked stored and the `stored` steps run only after the commit, so rows that were
    // never committed are never marked stored.
    m_header.commitUpdates();
    for (const DocumentPart& part : m_parts) {
        if (part.rows)
            part.rows->commitUpdates();
    }
    for (const DocumentPart& part : m_parts) {
        if (part.stored)
            part.stored();
    }
    result.ok = true;
    return result;
}

void DocumentStore::leaveServerKeptOut()
{
    const TMyIBDataSet::UpdateTarget& target = m_header.updateTarget();
    // Columns are matched case-insensitively. Once trimmed, the target's size no longer changes
    // and it is left alone.
    if (m_serverKept.isEmpty() || target.isEmpty())
        return;
    QStringList columns;
    QStringList markers;
    for (const QString& column : target.columns) {
        if (m_serverKept.contains(column, Qt::CaseInsensitive))
            continue;
        columns << column;
        markers << QLatin1Char(':') + column;
    }
    // A change neither writes nor checks them: what the server recalculated after another
    // workstation's save is no change of this user's to refuse.
    if (columns.size() != target.columns.size())
        m_header.setUpdateTarget({target.relation, target.keyColumn, columns});
    // An empty insert statement stays empty.
    if (m_header.insertSql().trimmed().isEmpty())
        return; // no right to insert stays so
    // E.g. columns ID and CISLO give "insert into R (ID, CISLO) values (:ID, :CISLO)".
    const QString sql = QStringLiteral("insert into ") + target.relation + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                        + QStringLiteral(") values (") + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    // The statement is replaced only when it differs.
    if (sql != m_header.insertSql())
        m_header.setInsertSql(sql);
}

void DocumentStore::sendHeader(Result& result)
{
    leaveServerKeptOut();
    bool typed = false;
    if (hasNumbering()) {
        const QVariant shown = m_header.value(m_numbering.field);
        // E.g. m_drawn 57 with 57 shown counts as ours and is not drawn again.
        const bool ours = m_drawn > 0 && !shown.isNull() && shown.toLongLong() == m_drawn;
        // Without isTyped, any non-null number that is not ours counts as typed.
        typed = !ours && (m_numbering.isTyped ? m_numbering.isTyped() : !shown.isNull());
        try {
            // A number drawn by a save that then failed elsewhere is still this document's.
            if (!typed && !ours)
                writeNumber(draw(0));
        } catch (const std::exception& e) {
            result.message = QStringLiteral("Číslo dokladu nelze přidělit.");
            result.error = asFbError(e);
            return;
        }
    }
    // At least one attempt, even when attempts is 0 or negative; exactly one without numbering.
    const int attempts = hasNumbering() ? std::max(1, m_numbering.attempts) : 1;
    for (int attempt = 1;; ++attempt) {
        try {
            // An inner savepoint takes back a failed send, so the header can be sent again with a
            // new number inside the document's savepoint.
            FbSavepoint header(*m_header.transaction(), QStringLiteral("KVORO_HLAVICKA"));
            m_header.sendUpdates();
            header.release();
            return;
        } catch (const FbError& e) {
            const bool collision = collides(e);
            if (!collision) {
                const QString own = m_explain ? m_explain(e) : QString();
                result.message = own.isEmpty() ? m_headerFailure : own;
                result.error = e;
                result.showFault = m_headerFault;
                return;
            }
            // Each collision's server text is logged, oldest first.
            m_log.append(e.text());
            // A refused typed number gives the document's sentence and numberField, with no error,
            // so the server's text is not shown.
            if (typed && m_numbering.typed == DocumentNumbering::Typed::Refuse) {
                result.message = m_numbering.typedTaken;
                result.numberField = true;
                return;
            }
            // E.g. with attempts 100, the 100th collision stops.
            if (attempt >= attempts) {
                result.message =
                    QStringLiteral("Záznam nelze uložit: volné číslo dokladu se nepodařilo přidělit ani po %1 pokusech.").arg(attempts);
                return;
            }
            // A replaced typed number sets the notice. typed is cleared so later collisions are
            // treated as draws.
            if (typed)
                result.notice = m_numbering.typedTaken;
            typed = false;
            try {
                // The colliding number is passed as `taken`, so `next` looks for a free one above
                // it.
                writeNumber(draw(m_header.value(m_numbering.field).toLongLong()));
            } catch (const std::exception& drawFailure) {
                result.message = QStringLiteral("Číslo dokladu nelze přidělit.");
                result.error = asFbError(drawFailure);
                return;
            }
        } catch (const std::exception& e) {
            result.message = m_headerFailure;
            result.error = asFbError(e);
            result.showFault = m_headerFault;
            return;
        }
    }
}

} // namespace kvoro
