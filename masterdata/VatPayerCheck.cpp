#include "masterdata/VatPayerCheck.h"

#include "framework/db/FbClient.h"

#include <QSet>

namespace kvoro {

namespace {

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
        const QString key = vatPayerKey(dic);
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            keys << key;
        }
    }
    outcome.numbers = int(keys.size());
    QSet<QString> fresh;
    for (const QVariantList& row : m_database.selectRows(QStringLiteral("select DIC from ALL_DPH_SPOLEHLIVOST where DATUM_OVERENI = :DNES"),
                                                         {{QStringLiteral("DNES"), today}}))
        fresh.insert(row.value(0).toString().trimmed());
    QStringList ask;
    for (const QString& key : keys) {
        if (fresh.contains(key))
            ++outcome.fromCache;
        else
            ask << key;
    }
    int done = outcome.fromCache;
    if (progress && !progress(done, outcome.numbers)) {
        outcome.cancelled = true;
        outcome.unknown = int(ask.size());
        return outcome;
    }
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
                    asked.remove(result.dic);
                }
            }
            try {
                store(known, today);
                answered = int(known.size());
            } catch (const std::exception& e) {
                outcome.errors << QStringLiteral("Výsledek ověření nelze uložit: %1").arg(QString::fromUtf8(e.what()));
            }
        } else {
            outcome.errors << answer.error;
        }
        outcome.checked += answered;
        outcome.unknown += int(batch.size()) - answered;
        done += int(batch.size());
        if (progress && !progress(done, outcome.numbers) && start + kVatPayerBatch < ask.size()) {
            outcome.cancelled = true;
            outcome.unknown += int(ask.size() - (start + kVatPayerBatch));
            break;
        }
    }
    return outcome;
}

void VatPayerCheck::store(const QList<VatPayerResult>& results, const QDate& today)
{
    if (results.isEmpty())
        return;
    FbTransaction transaction(&m_database);
    transaction.start();
    FbStatement statement(&m_database, &transaction);
    statement.prepare(QStringLiteral("update or insert into ALL_DPH_SPOLEHLIVOST (DIC, DATUM_OVERENI, STAV, CISLO_FU, UCTY) "
                                     "values (:DIC, :DATUM, :STAV, :FU, :UCTY) matching (DIC)"));
    for (const VatPayerResult& result : results) {
        QStringList accounts;
        for (const VatPayerAccount& account : result.accounts)
            accounts << account.account + QLatin1Char(';') + account.published.toString(Qt::ISODate);
        QString text = accounts.join(QLatin1Char('\n'));
        if (text.size() > 4000)
            text = text.left(text.lastIndexOf(QLatin1Char('\n'), 4000));
        statement.setParameter(QStringLiteral("DIC"), result.dic);
        statement.setParameter(QStringLiteral("DATUM"), today);
        statement.setParameter(QStringLiteral("STAV"), statusLetter(result.status));
        statement.setParameter(QStringLiteral("FU"), result.taxOffice.isEmpty() ? QVariant() : QVariant(result.taxOffice.left(6)));
        statement.setParameter(QStringLiteral("UCTY"), text.isEmpty() ? QVariant() : QVariant(text));
        statement.execute();
    }
    transaction.commit();
}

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
    if (key.isEmpty())
        return VatPayerStatus::Unknown;
    const QString letter =
        database.selectValue(QStringLiteral("select STAV from ALL_DPH_SPOLEHLIVOST where DIC = :DIC"), {{QStringLiteral("DIC"), key}})
            .toString()
            .trimmed();
    return letter == QLatin1String("S")   ? VatPayerStatus::Reliable
           : letter == QLatin1String("N") ? VatPayerStatus::Unreliable
           : letter == QLatin1String("X") ? VatPayerStatus::NotPayer
                                          : VatPayerStatus::Unknown;
}

} // namespace kvoro
