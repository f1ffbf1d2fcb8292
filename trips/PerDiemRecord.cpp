/*
 * Runs the per diem of one stored record inside the caller's transaction. It reads the stays and
 * the header's pocket money, then fetches from the database what the computation needs, only for
 * the days and states those stays touch. The computation runs on those tables alone, and its rows
 * replace the record's stored ones. Query failures while loading are not thrown but kept per day
 * as error text in the tables. Saving deletes the old rows first and deletes again on any insert
 * failure, so a failed run leaves the record with no computed rows.
 */
#include "trips/PerDiemRecord.h"

#include "framework/db/FbClient.h"
#include "framework/routines/Lookups.h"

#include <QSet>

#include <memory>

namespace kvoro {

namespace {

// A null or invalid column gives nullopt, so a missing key can be told apart from a key of 0.
std::optional<qint64> keyOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toLongLong();
}

// Same rule as keyOf: a null column stays nullopt instead of becoming zero, so an empty override
// differs from an override of 0.
std::optional<Decimal> decimalOf(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return toDecimal(value);
}

QVariant decimalValue(const Decimal& value)
{
    return QVariant::fromValue(value);
}

// An absent value becomes an invalid QVariant rather than a zero of the type.
template <typename T>
QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// One statement prepared once and run for many days.
class Query
{
public:
    // A prepare error is caught and kept instead of thrown. The loops below then store it against
    // every key they would have asked for, and the rest of the loading still runs.
    Query(FbDatabase& database, FbTransaction& transaction, const QString& sql) : m_statement(&database, &transaction)
    {
        try {
            m_statement.prepare(sql);
        } catch (const FbError& e) {
            m_error = e.text();
        }
    }
    const QString& error() const { return m_error; }
    FbStatement& statement() { return m_statement; }

private:
    FbStatement m_statement;
    QString m_error;
};

} // namespace

QList<PerDiemStay> readPerDiemStays(FbDatabase& database, FbTransaction& transaction, qint64 recordId,
                                    std::optional<Decimal>* headerPocketPercent)
{
    // Read only when the caller passes a pointer; a missing header row gives nullopt, the same as
    // an empty column.
    if (headerPocketPercent) {
        FbStatement header(&database, &transaction);
        header.prepare(QStringLiteral("select KAPESNE_PROCENTA from DOP_EV_DIET where ID = :ID"));
        header.setParameter(QStringLiteral("ID"), recordId);
        auto cursor = header.openCursor();
        *headerPocketPercent = cursor->fetchNext() ? decimalOf(cursor->value(0)) : std::nullopt;
    }
    FbStatement select(&database, &transaction);
    // Ordered by number, then by ID, so stays sharing a number still come back in a stable order.
    select.prepare(
        QStringLiteral("select CISLO, ID_STATY, STAT, DATUM_CAS_OD, DATUM_CAS_DO, DENNI_DIETA, ID_MENY, KURZ, "
                       "KAPESNE_PROCENTA, BEZPLATNA_JIDLA from DOP_SEL_EV_DIET_DETAIL where ID_MASTER = :ID order by CISLO, ID"));
    select.setParameter(QStringLiteral("ID"), recordId);
    auto cursor = select.openCursor();
    QList<PerDiemStay> stays;
    while (cursor->fetchNext()) {
        PerDiemStay stay;
        stay.number = cursor->value(0).toInt();
        stay.stateId = cursor->value(1).toLongLong();
        stay.stateText = cursor->value(2).toString();
        // A null column converts to an invalid QDateTime, which wallMinute turns into nullopt, so
        // a stay without a start or an end is still returned with the gap.
        stay.start = wallMinute(cursor->value(3).toDateTime());
        stay.end = wallMinute(cursor->value(4).toDateTime());
        stay.dailyRate = decimalOf(cursor->value(5));
        stay.currencyId = keyOf(cursor->value(6));
        // The rate is set only when the column has a value; an empty override stays nullopt.
        if (!cursor->isNull(7))
            stay.rate = cursor->value(7).toDouble();
        stay.pocketPercent = decimalOf(cursor->value(8));
        // An empty free-meal count is taken as 0.
        stay.freeMeals = cursor->isNull(9) ? 0 : cursor->value(9).toInt();
        stays.append(stay);
    }
    return stays;
}

PerDiemTables loadPerDiemTables(FbDatabase& database, FbTransaction& transaction, const QList<PerDiemStay>& stays,
                                const std::optional<Decimal>& headerPocketPercent)
{
    Q_UNUSED(headerPocketPercent);
    PerDiemTables tables;
    {
        FbStatement select(&database, &transaction);
        // Settings row 1 holds the three meal-cut percentages. A missing row, or a null column,
        // keeps the statutory default of that band.
        select.prepare(QStringLiteral("select PASMO_1, PASMO_2, PASMO_3 from DOP_DIETY_KRACENI where ID = 1"));
        auto cursor = select.openCursor();
        if (cursor->fetchNext()) {
            for (int i = 0; i < 3; ++i) {
                if (const std::optional<Decimal> percent = decimalOf(cursor->value(i)))
                    tables.mealCutPercent[size_t(i)] = *percent;
            }
        }
    }
    {
        FbStatement select(&database, &transaction);
        select.prepare(QStringLiteral("select ID, DOMACI_STAT, ID_MENY from ALL_STATY"));
        auto cursor = select.openCursor();
        // Every state is loaded, not only those of the stays; DOMACI_STAT 'T' marks a domestic
        // state.
        while (cursor->fetchNext())
            tables.states.insert(cursor->value(0).toLongLong(),
                                 {cursor->value(1).toString() == QLatin1String("T"), keyOf(cursor->value(2))});
    }
    {
        FbStatement select(&database, &transaction);
        // Ordered by ID, so if several currencies are marked home, the one with the lowest ID
        // becomes homeCurrencyId.
        select.prepare(QStringLiteral("select ID, ZKRATKA_MENY, TUZEMSKA_MENA from ALL_MENY order by ID"));
        auto cursor = select.openCursor();
        while (cursor->fetchNext()) {
            tables.currencyCodes.insert(cursor->value(0).toLongLong(), cursor->value(1).toString().trimmed());
            if (!tables.homeCurrencyId && cursor->value(2).toString() == QLatin1String("T"))
                tables.homeCurrencyId = cursor->value(0).toLongLong();
        }
    }

    // The days each kind of stay covers, and the foreign states of each day.
    QSet<qint64> domesticDays, foreignDays;
    QSet<QPair<qint64, qint64>> foreignStateDays;
    QSet<QPair<qint64, qint64>> currencyDays;
    for (const PerDiemStay& stay : stays) {
        // Stays without both times, with an end not after the start, or with a state not in the
        // table add no days, so nothing is fetched for them.
        if (!stay.start || !stay.end || *stay.end <= *stay.start)
            continue;
        const auto state = tables.states.constFind(stay.stateId);
        if (state == tables.states.cend())
            continue;
        // Every calendar date from the start's to the end's is covered, both included. For
        // example, a stay from 22:00 on the 3rd to 06:00 on the 5th adds the 3rd, 4th and 5th.
        const qint64 first = wallDate(*stay.start).toJulianDay();
        const qint64 last = wallDate(*stay.end).toJulianDay();
        for (qint64 day = first; day <= last; ++day) {
            if (state->domestic) {
                domesticDays.insert(day);
            } else {
                foreignDays.insert(day);
                foreignStateDays.insert({day, stay.stateId});
                // A currency typed on the stay needs an exchange rate on each of its days too.
                if (stay.currencyId)
                    currencyDays.insert({day, *stay.currencyId});
            }
        }
    }

    // Prepared once and reused for every day; if the prepare failed, each day of both kinds gets
    // that error instead of a query.
    Query decree(database, transaction, QStringLiteral("select * from ALL_SEL_OPATRENI_VYSE_DIET(null, :DATUM, :ZAHRANICNI)"));
    // Domestic days are asked with ZAHRANICNI 'F' and keyed with 0, foreign days with 'T' and
    // keyed with 1, the same second part PerDiemTables::key gets in setDecree.
    for (const bool foreign : {false, true}) {
        for (const qint64 julian : foreign ? foreignDays : domesticDays) {
            const QDate day = QDate::fromJulianDay(julian);
            const auto key = PerDiemTables::key(day, foreign ? 1 : 0);
            if (!decree.error().isEmpty()) {
                tables.decreeErrors.insert(key, decree.error());
                continue;
            }
            try {
                decree.statement().setParameter(QStringLiteral("DATUM"), day);
                decree.statement().setParameter(QStringLiteral("ZAHRANICNI"), foreign ? QStringLiteral("T") : QStringLiteral("F"));
                auto cursor = decree.statement().openCursor();
                // No row, or a row whose ID is null, leaves the day with neither a decree nor an
                // error.
                if (!cursor->fetchNext() || cursor->isNull(cursor->columnIndex(QStringLiteral("ID"))))
                    continue;
                PerDiemDecree d;
                for (int band = 0; band < 3; ++band) {
                    const QString n = QString::number(band + 1);
                    // A null band limit becomes minute 0, and a null value (line below) becomes
                    // zero.
                    d.bands[band].fromMinute = bandMinutes(cursor->value(QStringLiteral("CAS") + n + QStringLiteral("_OD"))).value_or(0);
                    // The last band ends at 24:00 whatever its end says.
                    d.bands[band].toMinute =
                        band == 2 ? kMinutesPerDay
                                  : bandMinutes(cursor->value(QStringLiteral("CAS") + n + QStringLiteral("_DO"))).value_or(0);
                    d.bands[band].value = decimalOf(cursor->value(QStringLiteral("HODNOTA") + n)).value_or(Decimal());
                    d.bands[band].proportional = cursor->value(QStringLiteral("POCITAT_POMERNE") + n).toString() == QLatin1String("T");
                }
                tables.decrees.insert(key, d);
            } catch (const FbError& e) {
                tables.decreeErrors.insert(key, e.text());
            }
        }
    }

    Query rate(database, transaction, QStringLiteral("select * from ALL_SEL_SAZBA_DIETY(:DATUM, :ID_STATY)"));
    // One query per (day, foreign state) pair; the set holds each pair once even when several
    // stays share it.
    for (const auto& [julian, stateId] : foreignStateDays) {
        const QDate day = QDate::fromJulianDay(julian);
        const auto key = PerDiemTables::key(day, stateId);
        if (!rate.error().isEmpty()) {
            tables.foreignRateErrors.insert(key, rate.error());
            continue;
        }
        try {
            rate.statement().setParameter(QStringLiteral("DATUM"), day);
            rate.statement().setParameter(QStringLiteral("ID_STATY"), stateId);
            auto cursor = rate.statement().openCursor();
            // No row, or an empty amount, leaves the day without a rate and without an error.
            if (!cursor->fetchNext())
                continue;
            const auto amount = decimalOf(cursor->value(QStringLiteral("CASTKA")));
            if (!amount)
                continue;
            PerDiemForeignRate r;
            r.amount = *amount;
            r.currencyId = keyOf(cursor->value(QStringLiteral("ID_MENY")));
            r.pocketPercent = decimalOf(cursor->value(QStringLiteral("KAPESNE_PROCENTA"))).value_or(Decimal());
            r.payoutCurrencyId = keyOf(cursor->value(QStringLiteral("ID_MENY_PREPOCET")));
            tables.foreignRates.insert(key, r);
            // The rate's own and payout currencies are added to currencyDays here, which is why
            // this loop must run before the exchange loop below.
            if (r.currencyId)
                currencyDays.insert({julian, *r.currencyId});
            if (r.payoutCurrencyId)
                currencyDays.insert({julian, *r.payoutCurrencyId});
        } catch (const FbError& e) {
            tables.foreignRateErrors.insert(key, e.text());
        }
    }

    Query exchange(database, transaction, QStringLiteral("select KURZ from ALL_SEL_KURZ_OF_DATUM_MENA(:DATUM, :ID_MENY)"));
    for (const auto& [julian, currencyId] : currencyDays) {
        // The home currency needs no exchange rate. When no home currency is known, every currency
        // is asked for.
        if (tables.homeCurrencyId && currencyId == *tables.homeCurrencyId)
            continue;
        const QDate day = QDate::fromJulianDay(julian);
        const auto key = PerDiemTables::key(day, currencyId);
        if (!exchange.error().isEmpty()) {
            tables.exchangeRateErrors.insert(key, exchange.error());
            continue;
        }
        try {
            exchange.statement().setParameter(QStringLiteral("DATUM"), day);
            exchange.statement().setParameter(QStringLiteral("ID_MENY"), currencyId);
            auto cursor = exchange.statement().openCursor();
            // A missing row or a null rate stores nothing for that day and currency.
            if (cursor->fetchNext() && !cursor->isNull(0))
                tables.exchangeRates.insert(key, cursor->value(0).toDouble());
        } catch (const FbError& e) {
            tables.exchangeRateErrors.insert(key, e.text());
        }
    }
    return tables;
}

PerDiemResult computePerDiemRecord(FbDatabase& database, FbTransaction& transaction, qint64 recordId)
{
    PerDiemResult result;
    // Resets the result to one failure report with no rows: the message, a blank line, then
    // kNotSaved.
    auto failWith = [&result](const QString& message) {
        result.ok = false;
        result.rows.clear();
        result.messages = {message, QString(), PerDiemComputation::kNotSaved};
        return result;
    };
    auto deleteRows = [&] {
        FbStatement erase(&database, &transaction);
        erase.prepare(QStringLiteral("delete from DOP_DIETY where ID_MASTER = :ID"));
        erase.setParameter(QStringLiteral("ID"), recordId);
        erase.execute();
    };
    // The old rows go first, so every later return, including a computation that fails, leaves the
    // record with none.
    try {
        deleteRows();
    } catch (const FbError& e) {
        return failWith(QStringLiteral("Nelze smazat předchozí výpočet diety ") + e.text());
    }

    QList<PerDiemStay> stays;
    std::optional<Decimal> pocket;
    PerDiemTables tables;
    try {
        stays = readPerDiemStays(database, transaction, recordId, &pocket);
        tables = loadPerDiemTables(database, transaction, stays, pocket);
    } catch (const FbError& e) {
        return failWith(QStringLiteral("Nelze otevřít seznam států ") + e.text());
    }
    // The computation reads only the loaded tables; it makes no database call of its own.
    result = PerDiemComputation(tables).compute(stays, pocket);
    if (!result.ok)
        return result;

    try {
        FbStatement insert(&database, &transaction);
        insert.prepare(QStringLiteral(
            "insert into DOP_DIETY (ID_MASTER, ID_STATY, DATUM_POBYTU, CAS_OD, CAS_DO, HODINY, PROCENTA_DD, DRUH_DIETY, DENNI_DIETA, "
            "ID_MENY, KURZ, DATUM_KURZU, DIETA_TUZEM, DIETA_ZAHR_VALUTY, DIETA_ZAHR_KC, KAPESNE_PROCENTA, KAPESNE_CASTKA_VALUTY, "
            "KAPESNE_CASTKA_KC, ID_MENY_PREPOCET, KURZ_PREPOCET, DIETA_ZAHR_VAL_PREPOCET, KAPESNE_CASTKA_VAL_PREPOCET, BEZPLATNA_JIDLA, "
            "KRACENI_PROCENTA, KRACENI, KRACENI_KC) values (:ID_MASTER, "
            ":ID_STATY, :DATUM_POBYTU, :CAS_OD, :CAS_DO, :HODINY, :PROCENTA_DD, :DRUH_DIETY, :DENNI_DIETA, :ID_MENY, :KURZ, "
            ":DATUM_KURZU, :DIETA_TUZEM, :DIETA_ZAHR_VALUTY, :DIETA_ZAHR_KC, :KAPESNE_PROCENTA, :KAPESNE_CASTKA_VALUTY, "
            ":KAPESNE_CASTKA_KC, :ID_MENY_PREPOCET, :KURZ_PREPOCET, :DIETA_ZAHR_VAL_PREPOCET, :KAPESNE_CASTKA_VAL_PREPOCET, "
            ":BEZPLATNA_JIDLA, :KRACENI_PROCENTA, :KRACENI, :KRACENI_KC)"));
        // Each row is tried on its own, so every distinct failure is collected; an identical
        // message is listed once.
        QStringList failures;
        for (const PerDiemRow& row : result.rows) {
            try {
                insert.setParameter(QStringLiteral("ID_MASTER"), recordId);
                insert.setParameter(QStringLiteral("ID_STATY"), row.stateId);
                insert.setParameter(QStringLiteral("DATUM_POBYTU"), row.day);
                insert.setParameter(QStringLiteral("CAS_OD"), bandDateTime(row.fromMinute));
                insert.setParameter(QStringLiteral("CAS_DO"), bandDateTime(row.toMinute));
                // The duration goes through the same conversion as the two clock times.
                insert.setParameter(QStringLiteral("HODINY"), bandDateTime(row.minutes()));
                insert.setParameter(QStringLiteral("PROCENTA_DD"), decimalValue(row.percentOfDay));
                insert.setParameter(QStringLiteral("DRUH_DIETY"), QString(row.kind));
                insert.setParameter(QStringLiteral("DENNI_DIETA"), decimalValue(row.dailyRate));
                insert.setParameter(QStringLiteral("ID_MENY"), optionalValue(row.currencyId));
                // Always given a value; a row keeps its default 1.0 unless the computation set
                // another.
                insert.setParameter(QStringLiteral("KURZ"), row.rate);
                // The exchange date stored is the row's own day, the same day whose rate
                // loadPerDiemTables fetched.
                insert.setParameter(QStringLiteral("DATUM_KURZU"), row.day);
                insert.setParameter(QStringLiteral("DIETA_TUZEM"), decimalValue(row.domestic));
                insert.setParameter(QStringLiteral("DIETA_ZAHR_VALUTY"), decimalValue(row.foreign));
                insert.setParameter(QStringLiteral("DIETA_ZAHR_KC"), decimalValue(row.foreignHome));
                insert.setParameter(QStringLiteral("KAPESNE_PROCENTA"), decimalValue(row.pocketPercent));
                insert.setParameter(QStringLiteral("KAPESNE_CASTKA_VALUTY"), decimalValue(row.pocketForeign));
                insert.setParameter(QStringLiteral("KAPESNE_CASTKA_KC"), decimalValue(row.pocketHome));
                insert.setParameter(QStringLiteral("ID_MENY_PREPOCET"), optionalValue(row.payoutCurrencyId));
                insert.setParameter(QStringLiteral("KURZ_PREPOCET"), optionalValue(row.payoutRate));
                insert.setParameter(QStringLiteral("DIETA_ZAHR_VAL_PREPOCET"), optionalValue(row.payoutForeign));
                insert.setParameter(QStringLiteral("KAPESNE_CASTKA_VAL_PREPOCET"), optionalValue(row.payoutPocket));
                insert.setParameter(QStringLiteral("BEZPLATNA_JIDLA"), row.freeMeals);
                insert.setParameter(QStringLiteral("KRACENI_PROCENTA"), decimalValue(row.mealCutPercent));
                insert.setParameter(QStringLiteral("KRACENI"), decimalValue(row.mealCut));
                insert.setParameter(QStringLiteral("KRACENI_KC"), decimalValue(row.mealCutHome));
                insert.execute();
            } catch (const FbError& e) {
                const QString message = QStringLiteral("IBDataDiety: Záznam nelze uložit. ") + e.text();
                if (!failures.contains(message))
                    failures.append(message);
            }
        }
        // Any failed row deletes every row this run did insert, so no partial set remains, and the
        // report lists the failures before kNotSaved.
        if (!failures.isEmpty()) {
            deleteRows();
            result.ok = false;
            result.rows.clear();
            result.messages = failures;
            result.messages.append(QString());
            result.messages.append(PerDiemComputation::kNotSaved);
        }
    } catch (const FbError& e) {
        // Cleanup here is best effort; its own error is dropped so the report names the error that
        // stopped the save.
        try {
            deleteRows();
        } catch (const FbError&) {
            // The caller rolls the whole save back.
        }
        return failWith(QStringLiteral("Obecná chyba při výpočtu diet. ") + e.text());
    }
    return result;
}

} // namespace kvoro
