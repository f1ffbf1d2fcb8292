#pragma once

#include "framework/db/Decimal.h"

#include <QString>

#include <optional>

namespace kvoro {

class TMyIBDataSet;

// The per-unit amounts of a document item (an invoice line, an invoicing item of a consignment or
// a transport), each to the thousandth as the columns keep them. Every document computes them
// here, so that one typed price stores the same amounts on every document.
struct ItemPrice
{
    Decimal cenaZaklad;
    Decimal dphCastka;
    Decimal cenaSDph;
};
// From the price without VAT: VAT = percentage / 100 × price, price with VAT = price + VAT.
ItemPrice priceFromBase(const Decimal& cenaZaklad, const Decimal& dphProcenta);
// From the price with VAT: price = price with VAT / (percentage + 100) × 100, VAT = the rest.
// nullopt for a percentage of −100, which has no price without VAT.
std::optional<ItemPrice> priceFromGross(const Decimal& cenaSDph, const Decimal& dphProcenta);

// A per-unit amount times the quantity, exact: the amount counts to the thousandth, the quantity
// (kept in a floating column) to the millionth, each rounded to even beyond that.
Decimal lineAmount(const Decimal& perUnit, const Decimal& quantity);

// The items of a document summed: their quantities, and price without and with VAT
// times quantity. `base` to the thousandth is the invoiced price.
struct ItemSums
{
    Decimal units;
    Decimal base;
    Decimal gross;
};
ItemSums sumItems(const TMyIBDataSet& items);

// The item columns every document shares.
inline const QString kItemBase = QStringLiteral("CENA_ZAKLAD");
inline const QString kItemPercent = QStringLiteral("DPH_PROCENTA");
inline const QString kItemVat = QStringLiteral("DPH_CASTKA");
inline const QString kItemGross = QStringLiteral("CENA_S_DPH");
inline const QString kItemQuantity = QStringLiteral("MNOZSTVI");

// The current row of `items` after `typed` changed: the price without VAT or the percentage gives
// the VAT and the price with it, the price with VAT gives the other two. False when nothing
// follows (another column, or a percentage of −100).
bool applyItemPrice(TMyIBDataSet& items, const QString& typed);

} // namespace kvoro
