#pragma once

#include "framework/db/FbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace kvoro {

class FbDatabase;
class TMyIBDataSet;

// How a document gets its number within its series. A number the store draws (from the series'
// generator, or the next free one where a document counts without a generator) is drawn again on
// a collision until it stores: a generator never gives a value twice, so this ends. A number the
// user typed is refused with the document's own sentence, or replaced by a drawn one and the user
// told so. Neither shows the server's text.
struct DocumentNumbering
{
    enum class Typed { Refuse, Replace };

    QString field; // the column of the sequence number in the header
    // The generator of the series at the moment of the save; empty when there is none yet.
    std::function<QString()> generator;
    // Instead of a generator: the next free number at this moment above `taken`, the number that
    // just collided (0 at the first draw); per-diem records count per driver. Either may throw.
    std::function<qint64(qint64 taken)> next;
    // The unique index (or constraint) whose name in the server's text marks a taken number.
    QString uniqueIndex;
    // Where the server's text does not always name it (a row another transaction holds): whether
    // the error is a taken number. Replaces the look for the index.
    std::function<bool(const FbError&)> collides;
    // Draws in a row before giving up; only rows typed elsewhere ahead of the generator can take a
    // drawn number, so a few are plenty, and the bound keeps a broken generator from looping.
    int attempts = 100;
    Typed typed = Typed::Refuse;
    // Refuse: the sentence shown when the typed number is taken. Replace: the sentence telling the
    // user the number changed.
    QString typedTaken;
    // True when the number shown is the user's (typed, or kept by a stored document); a number
    // this store drew earlier and could not store is its own again, not the user's.
    std::function<bool()> isTyped;
    // Writes the number into the header and what derives from it (the formatted document number).
    std::function<void(qint64)> apply;
};

// One detail part of a document, sent after the header in the order declared.
struct DocumentPart
{
    // Cached rows sharing the header's transaction: sent with sendUpdates, marked stored after
    // the commit. May be null for a part that is a step only.
    TMyIBDataSet* rows = nullptr;
    // The column of the rows holding the header's key: filled on every row before the sending.
    QString ownerKey;
    // A step of its own after the rows (a procedure, rows kept outside a dataset); throws on
    // failure, or returns false when it has told the user already.
    std::function<bool()> send;
    // The sentence shown with the server's text when the part fails.
    QString failure;
    // Brings the part in front of the user after a failure (its page, its grid).
    std::function<void()> showFault;
    // Runs after the commit: rows kept outside a dataset are marked stored.
    std::function<void()> stored;
    // Runs just before the rows are sent: rows that follow from the parts sent before.
    std::function<void()> prepare;
};

// A document: a header relation (the editor's dataset, cached, with its update target, so that
// a change is written only over the row as it was read) and its detail parts. The save runs once
// for every document: under one savepoint the number, the header and each part in order, then one
// commit, and only then every dataset is marked stored. A failure leaves nothing committed and
// every dataset with its changes pending, ready to be sent again. No widget: what the user is
// told comes back in the result.
class DocumentStore
{
public:
    explicit DocumentStore(TMyIBDataSet& header) : m_header(header) {}
    Q_DISABLE_COPY_MOVE(DocumentStore)

    TMyIBDataSet& header() const { return m_header; }
    // The sentence shown when the header itself fails, and what brings the header in front.
    void setHeaderFailure(const QString& sentence, std::function<void()> showFault = {})
    {
        m_headerFailure = sentence;
        m_headerFault = std::move(showFault);
    }
    void setNumbering(DocumentNumbering numbering);
    const DocumentNumbering& numbering() const { return m_numbering; }
    bool hasNumbering() const { return !m_numbering.field.isEmpty(); }
    void addPart(DocumentPart part) { m_parts.push_back(std::move(part)); }
    bool hasParts() const { return !m_parts.empty(); }
    // Columns the database keeps (filled or recalculated by its procedures and triggers): a new
    // header leaves them to their defaults, a changed one neither writes nor checks them.
    void setServerKept(const QStringList& columns) { m_serverKept = columns; }
    // A part that runs a procedure of the server over the document's key (a recalculation).
    DocumentPart procedurePart(const QString& procedure, const QString& failure) const;
    // A sentence of the user's own for a server error (an advance another document took, say);
    // empty keeps the part's sentence.
    void setExplain(std::function<QString(const FbError&)> explain) { m_explain = std::move(explain); }

    struct Result
    {
        bool ok = false;
        // A failure the user is to be told: the sentence and, for an error that is not a number
        // collision, the error itself (or a detail text without one).
        QString message;
        QString detail;
        std::optional<FbError> error;
        int part = -1; // the failed part; -1 for the header
        bool reported = false; // a part's step told the user itself
        bool numberField = false; // the fault is the typed number
        QString notice; // said after a successful save (a typed number that had to change)
        std::function<void()> showFault;
    };

    // The save as described above. After it, success or not, the header is in edit again when it
    // was before.
    Result save();

    // After a save: the columns the server recalculated are read into the header and marked
    // stored, so that the editor shows what the lists show; false when they could not be read.
    bool readBack(const QStringList& columns);

    // A stored document as a copy of it takes it: the rows of `select` (the source's key is its
    // parameter :SOURCE), each a column → value map without the `skipped` columns (the keys, the
    // owner, the number and what a copy starts anew), read in the header's transaction. The copy
    // gets fresh keys when its rows are appended. Throws when the database refuses.
    QList<QVariantMap> copySource(const QString& select, const QVariant& sourceId, const QStringList& skipped) const;

    // The server texts of the number collisions met, oldest first.
    const QStringList& collisionLog() const { return m_log; }
    // The number this store drew and has not yet stored; 0 when none.
    qint64 pendingDraw() const { return m_drawn; }

    // The database's text names the unique index of the numbering.
    static bool isCollision(const QString& serverText, const QString& uniqueIndex);

private:
    qint64 draw(qint64 taken);
    bool collides(const FbError& error) const;
    void writeNumber(qint64 number);
    void sendHeader(Result& result);
    void leaveServerKeptOut();
    void fillOwnerKey(const DocumentPart& part, const QVariant& key);
    QString keyColumn() const;

    TMyIBDataSet& m_header;
    QString m_headerFailure = QStringLiteral("Záznam nelze uložit");
    std::function<void()> m_headerFault;
    DocumentNumbering m_numbering;
    std::vector<DocumentPart> m_parts;
    std::function<QString(const FbError&)> m_explain;
    QStringList m_serverKept;
    QStringList m_log;
    qint64 m_drawn = 0;
};

} // namespace kvoro
