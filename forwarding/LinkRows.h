#pragma once

#include "forwarding/Spreading.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace kvoro {

class FbDatabase;
class FbTransaction;
class TMyIBDataSet;

// The link rows between consignments and transports as both editors keep them: a cached list over
// SPE_SEL_PREPRAVY_PODLE_ZASILKY (consignment side) or SPE_SEL_ZAS_PODLE_PREPR_ZKRAC (transport
// side) that the editor stores through its side's procedure within its own save.

// The places of a leg, in the order the procedures take them after their prefix.
QStringList legPlaceColumns(const QString& prefix);

// Input parameters after IUD of SPE_VAZEBNI_ZASPRE_PRE_IUD and of SPE_VAZEBNI_ZASPRE_ZAS_IUD.
QStringList consignmentSideLinkParameters();
QStringList transportSideLinkParameters();

// The mark of a row another editor put here as a mirror of its own: that editor stores it.
inline const char* const kNeukladat = "NEUKLADAT";
bool isMirrorRow(const TMyIBDataSet& rows, int row);

// Sends the pending changes of a link list through `procedure` in the list's transaction: 'I' and
// 'U' with every parameter taken from the same-named column (null when absent), 'D' with the ID
// only. Mirror rows are skipped. Deletions go first, so that a link removed and added again in
// one save does not collide with itself. Throws FbError; the rows stay pending either way.
void storeLinkRows(TMyIBDataSet& rows, const QString& procedure, const QStringList& parameters);

// The spreading view of a link list: every row with its row number, ID, share, manual mark and,
// when `weightField` is given, weight.
std::vector<SpreadRow> spreadRowsOf(const TMyIBDataSet& rows, const QString& rowNumberField, const QString& shareField,
                                    const QString& manualField, const QString& weightField = {});
// Writes back the shares and marks that changed; the rows are edited and posted one by one.
void writeSpreadRows(TMyIBDataSet& rows, const std::vector<SpreadRow>& spread, const QString& shareField, const QString& manualField);

// The highest value of an integer column over the list's rows plus one (1 for an empty list).
qint64 nextRowNumber(const TMyIBDataSet& rows, const QString& field);

// What the server will store for a new link once it spreads again, so that the editor shows it
// at once: the share of transport `transportId`'s cost that a consignment weighing `weight` gets
// when added at the end of the transport's stored list, and the share of consignment
// `consignmentId`'s revenue that a transport gets when added at the end of its stored list. Read
// in `transaction`.
Decimal forecastCostShare(FbDatabase& database, FbTransaction& transaction, const QVariant& transportId, const QVariant& consignmentId,
                          const Decimal& weight);
Decimal forecastRevenueShare(FbDatabase& database, FbTransaction& transaction, const QVariant& consignmentId, const QVariant& transportId);

} // namespace kvoro
