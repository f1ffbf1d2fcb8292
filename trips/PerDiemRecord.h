#pragma once

#include "trips/PerDiemComputation.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace kvoro {

class FbDatabase;
class FbTransaction;

// The per diem of a stored record, in the record's own transaction: what the save of the
// per-diem editor runs after the stays are applied, and what a test or a benchmark runs on a
// record it inserted.

// A time of day or a duration as the computed rows store it: a timestamp on 30.12.1899, so that
// 24:00 is 31.12.1899 00:00.
QDateTime perDiemTimeOfDay(int minutes);
// Minutes of the day of a decree's band limit as the database gives it: a time, a timestamp on
// 30.12.1899 (24:00 the next day) or a fraction of a day.
std::optional<int> perDiemMinutes(const QVariant& value);

// The stays of a record with their overrides; `headerPocketPercent` gets the record's own.
QList<PerDiemStay> readPerDiemStays(FbDatabase& database, FbTransaction& transaction, qint64 recordId,
                                    std::optional<Decimal>* headerPocketPercent = nullptr);
// What the computation of these stays reads, asked of the database day by day.
PerDiemTables loadPerDiemTables(FbDatabase& database, FbTransaction& transaction, const QList<PerDiemStay>& stays,
                                const std::optional<Decimal>& headerPocketPercent);
// Deletes the record's computed rows and stores them anew. When any reason stops the
// computation, no computed row of the record is left and the messages say why.
PerDiemResult computePerDiemRecord(FbDatabase& database, FbTransaction& transaction, qint64 recordId);

} // namespace kvoro
