#pragma once

#include "framework/db/Decimal.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace kvoro {

// Spreading of a consignment's revenue over its transports and of a transport's cost over its
// consignments. The editors and the server's recalculation procedures must arrive at the same
// shares to the thousandth, so the arithmetic is exact and its order fixed:
//
// - the rows take part in the order of their row number, then their ID (never the order a grid
//   happens to show);
// - a share is the difference of two running totals, each the exact running amount rounded to the
//   thousandth half away from zero. Every share thus lies within a thousandth of its exact value,
//   none is truncated, and the shares of a spread always add up exactly to the amount spread
//   (1 000 over three rows gives 333.333, 333.334 and 333.333, not 999.999 in total).

// One link row as spreading sees it.
struct SpreadRow
{
    qint64 rowNumber = 0; // CISLO_RADKU_PREPRAVY or CISLO_RADKU_ZASILKY
    qint64 id = 0; // ID of the link row, second key of the order
    Decimal share; // VYNOS_PREPRAVY or NAKLADY_NA_PREPRAVU
    bool manual = false; // RUCNI_ZADANI_VYNOSU or RUCNI_ZADANI_NAKLADU = 'T'
    Decimal weight; // BRUTTO of the consignment (cost spreading only)
};

enum class SpreadMode {
    Automatic, // after a change: manual rows keep their share and are kept out of the split
    Button // "Rozpočítat náklady": every row is spread again and every manual mark cleared
};

// The consignment's invoiced domestic revenue shared equally among its transports.
void RozpocitatVynosy(std::vector<SpreadRow>& rows, const Decimal& revenue, SpreadMode mode);
// The transport's invoiced domestic cost shared in proportion to the consignments' gross weight,
// equally when no row to spread has a weight.
void RozpocitatNaklady(std::vector<SpreadRow>& rows, const Decimal& cost, SpreadMode mode);

// `amount` split in proportion to `weights` (non-empty, summing above zero) by the rounding above.
std::vector<Decimal> spreadByWeight(const Decimal& amount, const std::vector<Decimal>& weights);

// What the user typed into a share cell. An empty cell hands the row back to the automatic split;
// a number makes it manual; anything else is refused with kBadShareText and the edit is cancelled.
struct ManualShare
{
    bool manual = false;
    Decimal value; // rounded to the thousandth
};
std::optional<ManualShare> parseManualShare(const QString& text);
inline const char* const kBadShareText = "Zadaný údaj je chybný.";

// Revenues, costs and profit a transport or a consignment shows.
struct Finance
{
    Decimal vynosy;
    Decimal naklady;
    Decimal zisk;
};
// A transport earns the revenue shares of its consignments and costs its invoiced domestic price;
// its other revenues and costs are kept for the record and stay out (as in SPE_PREPRAVA_CELKEM).
Finance financePrepravy(const std::vector<Decimal>& revenueShares, const Decimal& invoicedDomestic);
// A consignment earns its invoiced domestic price and its other revenues; it costs its other costs
// and its shares of its transports' costs (SPE_ZASILKA_CELKEM counts the same).
Finance financeZasilky(const Decimal& invoicedDomestic, const std::vector<Decimal>& costShares, const Decimal& otherRevenues,
                       const Decimal& otherCosts);

// UJETO_BEZ_NAKLADU: kilometres in total minus kilometres loaded; null while the total is unknown.
QVariant ujetoBezNakladu(const QVariant& ujetoCelkem, const QVariant& ujetoSNakladem);

} // namespace kvoro
