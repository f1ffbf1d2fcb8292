#pragma once

#include "masterdata/VatPayerClient.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvoro {

class FbDatabase;
class FbTransaction;

// Checks tax numbers against the service over the database's cache: a number asked today is
// not asked again, the rest go in calls of at most kVatPayerBatch numbers, and each answer is
// stored with its day. A failed call leaves its numbers unknown and the others go on. The answers
// of one run are committed together at its end (a cancel included): a commit waits for the disk,
// and the cache loses nothing but a day's answers when the program dies midway.
class VatPayerCheck
{
public:
    // One call to the service for the keys given.
    using Fetch = std::function<VatPayerAnswer(const QStringList& keys)>;
    // Called after each call with the numbers done and the whole; false cancels the rest.
    using Progress = std::function<bool(int done, int total)>;

    struct Outcome
    {
        int numbers = 0; // distinct valid tax numbers asked about
        int fromCache = 0;
        int calls = 0;
        int checked = 0; // answered by the service now
        int unknown = 0; // neither cached nor answered
        bool cancelled = false;
        QStringList errors; // the failed calls, in Czech
    };

    VatPayerCheck(FbDatabase& database, Fetch fetch) : m_database(database), m_fetch(std::move(fetch)) {}

    Outcome run(const QStringList& dics, const QDate& today, const Progress& progress = {});

    // The DIČ of every company of the address book that is not marked inactive.
    static QStringList addressBookDics(FbDatabase& database);
    // The last known status of a DIČ; Unknown when it was never answered.
    static VatPayerStatus cachedStatus(FbDatabase& database, const QString& dic);

private:
    struct Row
    {
        QDate checked;
        QString status, office, accounts;
        bool sameAnswer(const Row& other) const { return status == other.status && office == other.office && accounts == other.accounts; }
    };
    void store(FbTransaction& transaction, const QList<VatPayerResult>& results, const QDate& today);

    FbDatabase& m_database;
    Fetch m_fetch;
    QHash<QString, Row> m_stored; // the cache as read at the start of a run, kept up to date
};

} // namespace kvoro
