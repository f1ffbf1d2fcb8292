#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>

#include <array>
#include <optional>

namespace kvoro {

// One time band of a decree. Limits are minutes of the day (24:00 is 1440) so that a duration
// computed from clock times equals a limit typed as the same clock time, with no rounding.
struct PerDiemBand
{
    int fromMinute = 0;
    int toMinute = 0;
    // Domestic: an amount in the home currency; foreign: a percentage of the state's daily rate.
    Decimal value;
    bool proportional = false;
};

struct PerDiemDecree
{
    std::array<PerDiemBand, 3> bands;
};

struct PerDiemState
{
    bool domestic = false;
    std::optional<qint64> currencyId;
};

// The daily rate of one foreign state under the foreign decree of a day.
struct PerDiemForeignRate
{
    std::optional<qint64> currencyId;
    Decimal amount;
    Decimal pocketPercent;
    std::optional<qint64> payoutCurrencyId;
};

// Everything the per-diem computation reads, as plain data: the states, and per day the decrees,
// the foreign rates and the exchange rates that the database gave for that day. A query that
// failed is kept as its error text, which the computation reports in its place.
struct PerDiemTables
{
    QHash<qint64, PerDiemState> states;
    QHash<qint64, QString> currencyCodes;
    // Used for domestic rows when the home state names no currency.
    std::optional<qint64> homeCurrencyId;

    using DayKey = QPair<qint64, qint64>;
    QHash<DayKey, PerDiemDecree> decrees; // (julian day, foreign 0/1)
    QHash<DayKey, QString> decreeErrors;
    QHash<DayKey, PerDiemForeignRate> foreignRates; // (julian day, state)
    QHash<DayKey, QString> foreignRateErrors;
    QHash<DayKey, double> exchangeRates; // (julian day, currency): rate of one unit
    QHash<DayKey, QString> exchangeRateErrors;

    // The cut of a day's per diem for each free meal, in per cent, by the band the day falls in:
    // the statutory values unless the settings name others.
    std::array<Decimal, 3> mealCutPercent{Decimal(70, 0), Decimal(35, 0), Decimal(25, 0)};

    static DayKey key(const QDate& day, qint64 second) { return {day.toJulianDay(), second}; }

    // The same decree on every day from `from` to `to`, as a decree with a validity gives it.
    void setDecree(bool foreign, const QDate& from, const QDate& to, const PerDiemDecree& decree);
    void setForeignRate(qint64 stateId, const QDate& from, const QDate& to, const PerDiemForeignRate& rate);
    void setExchangeRate(qint64 currencyId, const QDate& from, const QDate& to, double rate);
};

} // namespace kvoro
