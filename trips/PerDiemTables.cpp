/*
 * Fills the per-day maps from a validity range, the way a decree or rate with a validity gives
 * them: one entry for each calendar day from `from` to `to` inclusive.
 */
#include "trips/PerDiemTables.h"

namespace kvoro {

// A range that ends before it starts inserts nothing, and a day already present is overwritten.
void PerDiemTables::setDecree(bool foreign, const QDate& from, const QDate& to, const PerDiemDecree& decree)
{
    for (QDate day = from; day <= to; day = day.addDays(1))
        decrees.insert(key(day, foreign ? 1 : 0), decree);
}

void PerDiemTables::setForeignRate(qint64 stateId, const QDate& from, const QDate& to, const PerDiemForeignRate& rate)
{
    for (QDate day = from; day <= to; day = day.addDays(1))
        foreignRates.insert(key(day, stateId), rate);
}

void PerDiemTables::setExchangeRate(qint64 currencyId, const QDate& from, const QDate& to, double rate)
{
    for (QDate day = from; day <= to; day = day.addDays(1))
        exchangeRates.insert(key(day, currencyId), rate);
}

} // namespace kvoro
