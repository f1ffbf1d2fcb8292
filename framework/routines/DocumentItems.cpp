/*
 * Computes the per-unit price without VAT, the VAT and the price with VAT of a document item in
 * exact decimals, and sums a document's items times their quantities. applyItemPrice picks
 * priceFromBase or priceFromGross by the column that was typed and writes all three columns back
 * to the current row. sumItems feeds every row through lineAmount. Inputs carrying more digits
 * than are kept are first trimmed by atMost with half-even rounding, while computed amounts round
 * half away from zero.
 */
#include "framework/routines/DocumentItems.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"

namespace kvoro {

namespace {

constexpr Rounding kStored = Rounding::HalfAwayFromZero; // as the database stores a NUMERIC

// Digits beyond what is kept are a trace of a floating value; they round to even.
Decimal atMost(const Decimal& value, int scale)
{
    // A value already within the scale passes unchanged, so a percentage of 21 keeps scale 0 and
    // is not padded.
    return value.scale() > scale ? value.rounded(scale, Rounding::HalfEven) : value;
}

// Turns a percentage into a per-unit factor by moving the decimal point two places, with no
// arithmetic: 21 (units 21, scale 0) becomes 0.21, and 12.5 becomes 0.125.
Decimal percentPerUnit(const Decimal& percent)
{
    const Decimal p = atMost(percent, 6);
    return Decimal(p.units(), p.scale() + 2);
}

Decimal decimalOf(const QVariant& value)
{
    return toDecimal(value).value_or(Decimal());
}

} // namespace

ItemPrice priceFromBase(const Decimal& cenaZaklad, const Decimal& dphProcenta)
{
    ItemPrice price;
    price.cenaZaklad = cenaZaklad.rescaled(3);
    // Example: a base of 100.000 at 21 % gives 100.000 × 0.21 = 21.000 VAT and 121.000 with VAT.
    price.dphCastka = price.cenaZaklad.multiplied(percentPerUnit(dphProcenta), 3, kStored);
    price.cenaSDph = price.cenaZaklad + price.dphCastka;
    return price;
}

std::optional<ItemPrice> priceFromGross(const Decimal& cenaSDph, const Decimal& dphProcenta)
{
    ItemPrice price;
    price.cenaSDph = cenaSDph.rescaled(3);
    // gross × 100 / (percentage + 100), to nine decimals and then to the thousandth.
    const auto base =
        price.cenaSDph.multiplied(Decimal::fromInt(100), 3, kStored).divided(atMost(dphProcenta, 9) + Decimal::fromInt(100), 9, kStored);
    // divided gives no value for the one percentage the header names, −100, whose divisor is zero.
    if (!base)
        return std::nullopt;
    // The VAT is the difference, so base + VAT always equals the typed gross even after rounding:
    // 121 at 21 % gives 100.000 and 21.000, and 100 at 21 % gives 82.645 and 17.355.
    price.cenaZaklad = base->rounded(3, kStored);
    price.dphCastka = price.cenaSDph - price.cenaZaklad;
    return price;
}

Decimal lineAmount(const Decimal& perUnit, const Decimal& quantity)
{
    const Decimal a = atMost(perUnit, 3);
    const Decimal q = atMost(quantity, 6);
    // The result's scale is the sum of both scales, so the product is exact and the rounding mode
    // never applies: 12.345 × 2.5 = 30.8625.
    return a.multiplied(q, a.scale() + q.scale(), kStored);
}

ItemSums sumItems(const TMyIBDataSet& items)
{
    // Field indices are looked up once; a value toDecimal cannot read counts as a default Decimal.
    ItemSums sums{Decimal(0, 3), Decimal(0, 3), Decimal(0, 3)};
    const int base = items.fieldIndex(kItemBase);
    const int gross = items.fieldIndex(kItemGross);
    const int quantity = items.fieldIndex(kItemQuantity);
    for (int row = 0; row < items.recordCount(); ++row) {
        const Decimal n = decimalOf(items.valueAt(row, quantity));
        sums.units = sums.units + n;
        sums.base = sums.base + lineAmount(decimalOf(items.valueAt(row, base)), n);
        sums.gross = sums.gross + lineAmount(decimalOf(items.valueAt(row, gross)), n);
    }
    return sums;
}

bool applyItemPrice(TMyIBDataSet& items, const QString& typed)
{
    std::optional<ItemPrice> price;
    const Decimal percent = decimalOf(items.value(kItemPercent));
    // Typing the percentage recomputes from the stored base, so the price without VAT stays and
    // the price with VAT moves; any other column leaves price empty and nothing is written.
    if (typed == kItemBase || typed == kItemPercent)
        price = priceFromBase(decimalOf(items.value(kItemBase)), percent);
    else if (typed == kItemGross)
        price = priceFromGross(decimalOf(items.value(kItemGross)), percent);
    if (!price)
        return false;
    items.setValue(kItemBase, QVariant::fromValue(price->cenaZaklad));
    items.setValue(kItemVat, QVariant::fromValue(price->dphCastka));
    items.setValue(kItemGross, QVariant::fromValue(price->cenaSDph));
    return true;
}

} // namespace kvoro
