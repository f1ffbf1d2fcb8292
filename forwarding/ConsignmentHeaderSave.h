#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <functional>

namespace kvoro {

class FbDatabase;

// The numbering part of a consignment save, without a window: the number is proposed from the
// series generator, the header is stored, and a collision on the unique number index is retried
// with the next value of the generator, at most five attempts per store. The caller provides how
// the header row is read, changed and stored; everything runs in the caller's one transaction,
// which only the final store commits.
class ConsignmentHeaderSave
{
public:
    // The index whose name in the server's text marks a number that another row holds.
    static constexpr const char* kUniqueIndex = "UNQ_SPE_ZASILKY_CISLO_INDEX";
    static constexpr int kAttempts = 5;

    struct Steps
    {
        std::function<QVariant()> number; // CISLO_V_RADE as it stands
        std::function<void(qint64)> setNumber; // writes CISLO_V_RADE (and so CISLO_ZASILKY)
        std::function<void(bool commit)> storeHeader; // posts the header; throws on failure
        std::function<bool()> storeDetails; // the rows and the recalculation; reports itself
    };

    ConsignmentHeaderSave(FbDatabase& database, const QString& generator, Steps steps);
    Q_DISABLE_COPY_MOVE(ConsignmentHeaderSave)

    // Transports number the same way under their own index. There a number the user typed and
    // another record holds is refused instead of replaced: only a proposed number is redrawn.
    void setUniqueIndex(const QString& index) { m_uniqueIndex = index; }
    void setRetryTypedNumber(bool on) { m_retryTyped = on; }

    // The save from the proposal of the number to the final commit; false leaves everything
    // uncommitted and reported. A user who typed the number is told when it had to change.
    bool save();
    // One store of the header with the collision retry. `draw` consumes the proposed number at the
    // first attempt; every further attempt takes and stores the next value of the generator and
    // sets `changed`.
    bool SaveHeader(bool commit, bool draw, bool* changed);

    // The server texts of the collisions met, oldest first.
    const QStringList& collisionLog() const { return m_log; }
    // Writes the collision texts to SaveLog.txt in `folder`, replacing what was there. Called when
    // the editor closes: a failure is only returned, never shown nor thrown, so closing goes on.
    bool writeSaveLog(const QString& folder) const;

private:
    FbDatabase& m_database;
    QString m_generator;
    Steps m_steps;
    QStringList m_log;
    QString m_uniqueIndex = QString::fromLatin1(kUniqueIndex);
    bool m_retryTyped = true;
    bool m_typed = false; // the number of the running save is the user's
    qint64 m_proposal = 0; // the number proposed by a save that has not stored yet
};

inline const char* const kChangedNumberMessage = "Vámi zadané pořadové číslo bylo změněno, protože již bylo obsazeno jiným záznamem";

} // namespace kvoro
