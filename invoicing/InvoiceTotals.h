#pragma once

#include "framework/db/Decimal.h"
#include "framework/routines/DocumentItems.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kvoro {

// The arithmetic of an issued invoice, without windows: the totals per VAT rate and the rounding
// of the grand total; an item's per-unit prices are every document's (DocumentItems). Every
// amount is an exact decimal, so that a value written as 2.345 rounds as written.

// The description of the item that carries the rounding of the grand total.
QString roundingItemText();
// Its line number, after every ordinary item.
constexpr int kRoundingLine = 9999;

// How the grand total is rounded (setting "faktury_vydane"/"zaokrouhlovani"). Exact is a received
// invoice's: the sums as the items give them to the thousandth, VAT not rounded up, no rounding
// item.
enum class TotalRounding { Units, Hundredths, Exact };
// "setiny" (any case, trimmed) is hundredths, anything else whole units.
TotalRounding totalRoundingFromSetting(const QString& value);

// Nearest hundredth and nearest whole number, a tie going to the even neighbour.
Decimal roundHundredth(const Decimal& value);
Decimal roundUnits(const Decimal& value);
// Rounds VAT up to the hundredth, away from zero: 12.341 → 12.35, −12.341 → −12.35. A value whose
// hundredths are off by at most 0.01 of a hundredth is kept as it is (12.34005 stays 12.34005), so
// that a sum that is a whole hundredth but for a trace is not raised by one.
Decimal roundUpHundredth(const Decimal& value);

// The invoice's three VAT rates in per cent: zero, reduced, standard.
struct InvoiceRates
{
    Decimal sazba0;
    Decimal sazba1;
    Decimal sazba2;
};
// The percentage an item type of the kind ("0", "N", "V") gives an item of this invoice.
Decimal percentForTypeKind(const QString& kind, const InvoiceRates& rates);

struct InvoiceItem
{
    QString popis;
    Decimal cenaZaklad;
    Decimal dphProcenta;
    Decimal dphCastka;
    Decimal mnozstvi;
};

// A percentage as the items' drop-down offers it: "21", "12.5".
QString percentText(const Decimal& value);

// Which of the invoice's rates the percentage is (0, 1, 2, tested in that order); -1 for none.
int rateIndex(const Decimal& percent, const InvoiceRates& rates);
// The first item, other than the rounding item, whose percentage is none of the three rates;
// -1 when every item fits. Such an item would count in no total yet be printed and charged.
int firstItemOutsideRates(const std::vector<InvoiceItem>& items, const InvoiceRates& rates);

struct InvoiceTotals
{
    std::array<Decimal, 3> zaklad; // ZAKLAD_0 carries the rounding difference
    std::array<Decimal, 3> dph;
    std::array<Decimal, 3> cena;
    Decimal zakladCelkem;
    Decimal dphCelkem;
    Decimal cenaCelkem;
    // The rounding difference: what the rounding item is to hold (0: no rounding item).
    Decimal rounding;
};

// The totals per rate over the items; the rounding item itself is left out, and an item whose
// percentage is none of the three rates counts nowhere. Amounts are kept to the thousandth.
InvoiceTotals computeTotals(const std::vector<InvoiceItem>& items, const InvoiceRates& rates, TotalRounding rounding);

} // namespace kvoro
