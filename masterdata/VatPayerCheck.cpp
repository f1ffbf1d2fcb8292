/*
 * Checks tax numbers against the VAT payer service, with ALL_DPH_SPOLEHLIVOST as the cache. run
 * normalises and dedupes the numbers, reads the whole cache into m_stored and counts the numbers
 * already checked today. It then asks for the rest in batches through the injected fetch. store
 * writes each batch into one transaction that run commits at the end, and it keeps m_stored equal
 * to what it writes. The two static helpers read the address book and one cached status without
 * needing an instance.
 */
#include "masterdata/VatPayerCheck.h"

#include "framework/db/FbClient.h"

#include <QSet>

namespace kvoro {

namespace {

// Gives the one-letter codes kept in STAV, which cachedStatus maps back the same way. Unknown
// gives an empty string; run drops Unknown results before store.
QString statusLetter(VatPayerStatus status)
{
    switch (status) {
    case VatPayerStatus::Reliable:
        return QStringLiteral("S");
    case VatPayerStatus::Unreliable:
        return QStringLiteral("N");
    case VatPayerStatus::NotPayer:
        return QStringLiteral("X");
    case VatPayerStatus::Unknown:
        break;
    }
    return {};
}

} // namespace

VatPayerCheck::Outcome VatPayerCheck::run(const QStringList& dics, const QDate& today, const Progress& progress)
{
    Outcome outcome;
    QStringList keys;
    QSet<QString> seen;
    for (const QString& dic : dics) {
        // Keys that fail vatPayerKey come back empty and are skipped. seen keeps only the first
        // occurrence, so " cz 12345678" and "CZ12345678" count as one number, in input order.
        const QString key = vatPayerKey(dic);
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            keys << key;
        }
    }
    outcome.numbers = int(keys.size());
    // The cache is refilled from the table on every run, so checks made elsewhere since the last
    // run are seen.
    m_stored.clear();
    for (const QVariantList& row :
         m_database.selectRows(QStringLiteral("select DIC, DATUM_OVERENI, STAV, CISLO_FU, UCTY from ALL_DPH_SPOLEHLIVOST")))
        m_stored.insert(row.value(0).toString().trimmed(), {row.value(1).toDate(), row.value(2).toString().trimmed(),
                                                            row.value(3).toString().trimmed(), row.value(4).toString()});
    QStringList ask;
    for (const QString& key : keys) {
        // A key missing from the cache yields a default Row whose null date never equals today, so
        // that key is asked.
        if (m_stored.value(key).checked == today)
            ++outcome.fromCache;
        else
            ask << key;
    }
    int done = outcome.fromCache;
    // Progress is reported once before any call, with the cached count as done. A false here
    // returns before the transaction starts, and every uncached key counts as unknown.
    if (progress && !progress(done, outcome.numbers)) {
        outcome.cancelled = true;
        outcome.unknown = int(ask.size());
        return outcome;
    }
    FbTransaction transaction(&m_database);
    transaction.start();
    // With 250 keys to ask, batches start at 0, 100 and 200 and hold 100, 100 and 50 keys, which
    // makes three calls.
    for (qsizetype start = 0; start < ask.size(); start += kVatPayerBatch) {
        const QStringList batch = ask.mid(start, kVatPayerBatch);
        ++outcome.calls;
        const VatPayerAnswer answer = m_fetch(batch);
        int answered = 0;
        if (answer.results) {
            QList<VatPayerResult> known;
            QSet<QString> asked(batch.cbegin(), batch.cend());
            for (const VatPayerResult& result : *answer.results) {
                // Only what was asked, and only a status the service named, is kept.
                if (asked.contains(result.dic) && result.status != VatPayerStatus::Unknown) {
                    known << result;
                    // Removing the key means a second result for the same number later in the
                    // answer is ignored.
                    asked.remove(result.dic);
                }
            }
            // If storing fails, the batch counts as unknown and the loop goes on with the same
            // transaction.
            try {
                store(transaction, known, today);
                answered = int(known.size());
            } catch (const std::exception& e) {
                outcome.errors << QStringLiteral("Výsledek ověření nelze uložit: %1").arg(QString::fromUtf8(e.what()));
            }
        } else {
            outcome.errors << answer.error;
        }
        outcome.checked += answered;
        // With 100 asked and 97 known, checked grows by 97 and unknown by 3. A failed call adds
        // its whole batch to unknown.
        outcome.unknown += int(batch.size()) - answered;
        done += int(batch.size());
        // A cancel after the last batch changes nothing, since nothing is left. Otherwise the
        // unsent keys are added to unknown: with 250 to ask and a cancel after the first batch,
        // that adds 150.
        if (progress && !progress(done, outcome.numbers) && start + kVatPayerBatch < ask.size()) {
            outcome.cancelled = true;
            outcome.unknown += int(ask.size() - (start + kVatPayerBatch));
            break;
        }
    }
    // The commit also runs after a cancel, so the answers already received are kept. If it fails,
    // nothing of the run is saved, so every number counted as checked moves to unknown.
    try {
        transaction.commit();
    } catch (const std::exception& e) {
        outcome.errors << QStringLiteral("Výsledek ověření nelze uložit: %1").arg(QString::fromUtf8(e.what()));
        outcome.unknown += outcome.checked;
        outcome.checked = 0;
    }
    return outcome;
}

// Writes one batch of answers. Each account becomes a line "account;ISO date", the text is cut to
// at most 4000 characters, and the tax office is cut to 6. Rows equal to their cached row only get
// today's date, through one shared update. The others are upserted by DIC through a statement
// prepared on first use.
void VatPayerCheck::store(FbTransaction& transaction, const QList<VatPayerResult>& results, const QDate& today)
{
    FbStatement upsert(&m_database, &transaction);
    QStringList same;
    for (const VatPayerResult& result : results) {
        QStringList accounts;
        for (const VatPayerAccount& account : result.accounts)
            accounts << account.account + QLatin1Char(';') + account.published.toString(Qt::ISODate);
        QString text = accounts.join(QLatin1Char('\n'));
        // Cuts at the last line break found searching back from position 4000, so the cut never
        // splits an account line.
        if (text.size() > 4000)
            text = text.left(text.lastIndexOf(QLatin1Char('\n'), 4000));
        const Row row{today, statusLetter(result.status), result.taxOffice.left(6), text};
        // Most answers repeat the last one: those rows only take today's date, all in one statement.
        if (const auto old = m_stored.constFind(result.dic); old != m_stored.cend() && old->sameAnswer(row)) {
            same << result.dic;
            // Only the date changes in the cache; the compared fields already match.
            m_stored[result.dic].checked = today;
            continue;
        }
        if (!upsert.isPrepared())
            upsert.prepare(QStringLiteral("update or insert into ALL_DPH_SPOLEHLIVOST (DIC, DATUM_OVERENI, STAV, CISLO_FU, UCTY) "
                                          "values (:DIC, :DATUM, :STAV, :FU, :UCTY) matching (DIC)"));
        upsert.setParameter(QStringLiteral("DIC"), result.dic);
        upsert.setParameter(QStringLiteral("DATUM"), today);
        upsert.setParameter(QStringLiteral("STAV"), row.status);
        // An empty office or account list is stored as NULL, not as an empty string.
        upsert.setParameter(QStringLiteral("FU"), row.office.isEmpty() ? QVariant() : QVariant(row.office));
        upsert.setParameter(QStringLiteral("UCTY"), row.accounts.isEmpty() ? QVariant() : QVariant(row.accounts));
        upsert.execute();
        // Keeps m_stored equal to the table for the rest of the run.
        m_stored.insert(result.dic, row);
    }
    if (same.isEmpty())
        return;
    // One parameter per key: three unchanged answers give "where DIC in (:K0, :K1, :K2)". The
    // results kept for a batch are at most kVatPayerBatch, which bounds the list.
    QStringList names;
    for (qsizetype i = 0; i < same.size(); ++i)
        names << QStringLiteral(":K%1").arg(i);
    FbStatement touch(&m_database, &transaction);
    touch.prepare(
        QStringLiteral("update ALL_DPH_SPOLEHLIVOST set DATUM_OVERENI = :DATUM where DIC in (%1)").arg(names.join(QStringLiteral(", "))));
    touch.setParameter(QStringLiteral("DATUM"), today);
    for (qsizetype i = 0; i < same.size(); ++i)
        touch.setParameter(QStringLiteral("K%1").arg(i), same.at(i));
    touch.execute();
}

// Returns the DIČ of active companies in ID order, as stored, unnormalised and possibly repeated;
// run normalises and dedupes them. A NULL NEAKTIVNI counts as active.
QStringList VatPayerCheck::addressBookDics(FbDatabase& database)
{
    QStringList dics;
    for (const QVariantList& row : database.selectRows(
             QStringLiteral("select DIC from ALL_FIRMY where DIC is not null and coalesce(NEAKTIVNI, 'F') <> 'T' order by ID")))
        dics << row.value(0).toString();
    return dics;
}

VatPayerStatus VatPayerCheck::cachedStatus(FbDatabase& database, const QString& dic)
{
    const QString key = vatPayerKey(dic);
    // Input that is not a Czech tax number gives Unknown without a query.
    if (key.isEmpty())
        return VatPayerStatus::Unknown;
    const QString letter =
        database.selectValue(QStringLiteral("select STAV from ALL_DPH_SPOLEHLIVOST where DIC = :DIC"), {{QStringLiteral("DIC"), key}})
            .toString()
            .trimmed();
    // Any letter other than S, N or X, an empty one included, maps to Unknown.
    return letter == QLatin1String("S")   ? VatPayerStatus::Reliable
           : letter == QLatin1String("N") ? VatPayerStatus::Unreliable
           : letter == QLatin1String("X") ? VatPayerStatus::NotPayer
                                          : VatPayerStatus::Unknown;
}

} // namespace kvoro
