/*
 * Checks and performs the batch jobs over trip sheets: generating empty sheets for chosen weekdays
 * of a period, and setting one price on a period's fuel draws. The check functions return a
 * refusal sentence, or an empty string when the input will do. EmptySheetWriter starts its
 * transaction and prepares the insert procedure on first use, then reuses both for every later
 * sheet, committing each sheet on its own. repriceDraws does all its work in one transaction of
 * its own.
 */
#include "trips/TripBatches.h"

#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace kvoro::TripBatches {

QString checkGeneration(const QDate& from, const QDate& to, const Weekdays& days)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Období musí být zadáno");
    if (to < from)
        return QStringLiteral("Datum do nesmí být před datem od.");
    if (std::none_of(days.begin(), days.end(), [](bool on) { return on; }))
        return QStringLiteral("Není vybrán žádný den.");
    return {};
}

QList<QDate> generationDays(const QDate& from, const QDate& to, const Weekdays& days)
{
    QList<QDate> result;
    if (!from.isValid() || !to.isValid())
        return result;
    // Both ends are included; when to is before from, the loop never runs and the list is empty.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday (3) reads days[2].
        if (days[size_t(day.dayOfWeek() - 1)])
            result.append(day);
    }
    return result;
}

EmptySheetWriter::EmptySheetWriter(FbDatabase& database) : m_database(database)
{
}

// The statement is released before the transaction it was prepared on, and an uncommitted
// transaction is rolled back.
EmptySheetWriter::~EmptySheetWriter()
{
    m_statement.reset();
    if (m_transaction && m_transaction->isActive())
        m_transaction->rollback();
}

std::optional<qint64> EmptySheetWriter::insert(const VehicleCrew& crew, const QDate& day)
{
    // Created on the first insert only, so a writer that is never used opens no transaction.
    if (!m_statement) {
        m_transaction = std::make_unique<FbTransaction>(&m_database);
        m_transaction->start();
        m_statement = std::make_unique<FbStatement>(&m_database, m_transaction.get());
        m_statement->prepare(
            QStringLiteral("Execute procedure DOP_STAZKY_INSERT(:ID_VOZIDLA,\r\n:ID_VOZIDLA_PRIP,:ID_RIDIC1,:ID_RIDIC2,:DATUM)"));
    }
    // Transactions do not wait for locks: the claim of a day another workstation holds is asked
    // again until that one has committed (or given up).
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            // Starts the transaction again after the commit or rollback of the previous sheet or
            // attempt.
            m_transaction->startIfNeeded();
            m_statement->setParameter(QStringLiteral("ID_VOZIDLA"), crew.vehicle);
            m_statement->setParameter(QStringLiteral("ID_VOZIDLA_PRIP"), crew.trailer);
            m_statement->setParameter(QStringLiteral("ID_RIDIC1"), crew.driver);
            m_statement->setParameter(QStringLiteral("ID_RIDIC2"), crew.mate);
            m_statement->setParameter(QStringLiteral("DATUM"), day);
            const QVariant key = m_statement->execute().value(QStringLiteral("ID"));
            m_transaction->commit();
            // A null ID from the procedure means the vehicle already has a sheet departing that
            // day.
            if (key.isNull())
                return std::nullopt;
            return key.toLongLong();
        } catch (const FbError& e) {
            if (m_transaction->isActive())
                m_transaction->rollback();
            // Only update conflicts and unique violations are retried, every 20 ms, until 10
            // seconds have passed since the first attempt. Any other error, or a conflict after
            // that, is rethrown after the rollback.
            const bool busy = e.isUpdateConflict() || e.isUniqueViolation();
            if (!busy || waited.elapsed() > 10000)
                throw;
            QThread::msleep(20);
        }
    }
}

QString checkRepricing(const QDate& from, const QDate& to, const QString& priceText)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Období musí být zadáno");
    if (to < from)
        return QStringLiteral("Datum do nesmí být před datem od.");
    if (priceText.trimmed().isEmpty())
        return QStringLiteral("Cena musí být zadána");
    const std::optional<Decimal> price = Decimal::fromString(priceText);
    if (!price)
        return QStringLiteral("Cena musí být číslo.");
    // Zero and negative prices are refused; the scale test refuses a text such as 41.2345.
    if (*price <= Decimal())
        return QStringLiteral("Cena musí být větší než nula.");
    if (price->scale() > 3)
        return QStringLiteral("Cena může mít nejvýše 3 desetinná místa.");
    return {};
}

int repriceDraws(FbDatabase& database, const QDate& from, const QDate& to, const Decimal& price)
{
    FbTransaction transaction(&database);
    transaction.start();
    try {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("Execute procedure DOP_STAZKY_CERPANI_PRECENENI(:OBDOBI_OD, :OBDOBI_DO, :CENA)"));
        statement.setParameter(QStringLiteral("OBDOBI_OD"), from);
        statement.setParameter(QStringLiteral("OBDOBI_DO"), to);
        statement.setParameter(QStringLiteral("CENA"), QVariant::fromValue(price));
        // The count comes from the procedure's POCET output and is returned only after the commit.
        const int count = statement.execute().value(QStringLiteral("POCET")).toInt();
        transaction.commit();
        return count;
    } catch (...) {
        // Rolled back before rethrowing, so a failure leaves no draw changed.
        if (transaction.isActive())
            transaction.rollback();
        throw;
    }
}

} // namespace kvoro::TripBatches
