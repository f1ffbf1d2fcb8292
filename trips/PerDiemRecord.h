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
