#pragma once

#include "framework/db/Decimal.h"

#include <QString>
#include <QVariant>

namespace kvoro {

class TMyIBDataSet;

// The money of a consignment or a transport as its editor shows it before a save, exact to the
// thousandth. The server's recalculation after the save (SPE_ZASILKA_RECALC, SPE_PREPRAVA_RECALC
// and the procedures they run) follows the same rules, so that what the editor shows is what the
// lists show once it is stored; revenues, costs and profit are Spreading's.

// A foreign amount at a unit rate, to the thousandth half away from zero. The rate is kept in a
// floating column; it counts with the digits it was typed with (24.733, not the binary value a
// hair beside it), to nine decimals; no rate counts as 1.
Decimal domesticAmount(const QVariant& foreign, const QVariant& unitRate);

// An amount as a field takes it: to the thousandth, half away from zero.
inline QVariant storedAmount(const Decimal& value)
{
    return QVariant::fromValue(value.rescaled(3));
}
// The whole units of an amount, the fraction dropped.
qint64 wholeUnits(const Decimal& value);

// A money column summed over the rows of a dataset; an empty cell counts 0.
Decimal columnSum(const TMyIBDataSet& rows, const QString& column);

} // namespace kvoro
