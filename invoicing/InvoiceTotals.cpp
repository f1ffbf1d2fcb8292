/*
 * Sums an invoice's items per VAT rate and rounds the grand total. Items are matched to the zero,
 * reduced or standard rate by exact equality of their percentage, and the rounding item is
 * skipped. computeTotals then either keeps the thousandth sums as they stand, or rounds VAT up per
 * rate and puts the grand total's rounding difference into the zero-rate base.
 */
#include "invoicing/InvoiceTotals.h"

#include "framework/routines/Numbers.h"

namespace kvoro {

QString roundingItemText()
{
    return QStringLiteral("Haléřové vyrovnání");
}

TotalRounding totalRoundingFromSetting(const QString& value)
{
    return value.trimmed().compare(QLatin1String("setiny"), Qt::CaseInsensitive) == 0 ? TotalRounding::Hundredths : TotalRounding::Units;
}

Decimal roundHundredth(const Decimal& value)
{
    return RoundTo(-2, value);
}

Decimal roundUnits(const Decimal& value)
{
    return RoundTo(0, value);
}

Decimal roundUpHundredth(const Decimal& value)
{
    // Zero needs no rounding and has no sign to step by.
    if (value.units() == 0)
        return value;
    // One hundredth carrying the value's sign.
    const Decimal cent(value.units() < 0 ? -1 : 1, 2);
    // The hundredths toward zero: the nearest, stepped back when it lies beyond the value.
    Decimal whole = value.rounded(2, Rounding::HalfAwayFromZero);
    // The nearest hundredth may lie beyond the value: 12.346 rounds to 12.35, which is stepped
    // back to 12.34, so whole always holds the hundredths toward zero.
    if ((value.units() > 0 && whole > value) || (value.units() < 0 && whole < value))
        whole = whole - cent;
    const Decimal fraction = value - whole;
    // Traced: 12.341 leaves 0.001 and becomes 12.35; 12.34005 leaves 0.00005, within 0.0001, and
    // is returned unchanged.
    if ((value.units() > 0 ? fraction : -fraction) <= Decimal(1, 4))
        return value;
    return whole + cent;
}

Decimal percentForTypeKind(const QString& kind, const InvoiceRates& rates)
{
    // The invoice's own rate, as it stands: a truncated rate would match none of the three.
    if (kind == QLatin1String("N"))
        return rates.sazba1;
    if (kind == QLatin1String("V"))
        return rates.sazba2;
    // Any other kind, "0" included, gives zero per cent.
    return Decimal(0, 0);
}

int rateIndex(const Decimal& percent, const InvoiceRates& rates)
{
    // When two rates are equal, items match the lower index only.
    if (percent == rates.sazba0)
        return 0;
    if (percent == rates.sazba1)
        return 1;
    if (percent == rates.sazba2)
        return 2;
    return -1;
}

int firstItemOutsideRates(const std::vector<InvoiceItem>& items, const InvoiceRates& rates)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].popis != roundingItemText() && rateIndex(items[i].dphProcenta, rates) < 0)
            return int(i);
    }
    return -1;
}

InvoiceTotals computeTotals(const std::vector<InvoiceItem>& items, const InvoiceRates& rates, TotalRounding rounding)
{
    // The sums keep every digit of their products (a thousandth times a millionth) until the
    // rounding rules below.
    std::array<Decimal, 3> base{};
    std::array<Decimal, 3> vat{};
    for (const InvoiceItem& item : items) {
        // The rounding item is recognised by its text alone, so recomputing never folds an earlier
        // rounding into the sums.
        if (item.popis == roundingItemText())
            continue;
        const int index = rateIndex(item.dphProcenta, rates);
        // An item outside the three rates adds to no sum.
        if (index < 0)
            continue;
        base[size_t(index)] = base[size_t(index)] + lineAmount(item.cenaZaklad, item.mnozstvi);
        vat[size_t(index)] = vat[size_t(index)] + lineAmount(item.dphCastka, item.mnozstvi);
    }
    InvoiceTotals totals;
    if (rounding == TotalRounding::Exact) {
        // What the supplier charged, summed as it stands: the columns keep the thousandth.
        Decimal zakladSum(0, 3);
        Decimal dphSum(0, 3);
        for (size_t i = 0; i < 3; ++i) {
            totals.zaklad[i] = base[i].rescaled(3);
            totals.dph[i] = vat[i].rescaled(3);
            totals.cena[i] = totals.zaklad[i] + totals.dph[i];
            zakladSum = zakladSum + totals.zaklad[i];
            dphSum = dphSum + totals.dph[i];
        }
        totals.zakladCelkem = zakladSum;
        totals.dphCelkem = dphSum;
        totals.cenaCelkem = zakladSum + dphSum;
        totals.rounding = Decimal(0, 3);
        return totals;
    }
    // VAT is rounded up per rate before the grand total is formed, so the total VAT is the sum of
    // the rounded rates.
    Decimal vatTotal;
    for (size_t i = 0; i < 3; ++i) {
        totals.dph[i] = roundUpHundredth(vat[i]);
        vatTotal = vatTotal + totals.dph[i];
    }
    const Decimal raw = roundHundredth(vatTotal + base[0] + base[1] + base[2]);
    // Units: raw 1234.56 gives 1235 − 1234.56 = 0.44. With hundredths the difference comes out
    // zero, because raw is already at the hundredth.
    const Decimal r = rounding == TotalRounding::Units ? roundUnits(raw) - raw : roundHundredth(roundHundredth(raw) - raw);
    totals.rounding = r.rescaled(3);

    Decimal zakladSum(0, 3);
    Decimal cenaSum(0, 3);
    for (size_t i = 0; i < 3; ++i) {
        // The difference goes into the zero-rate base only, so that cenaCelkem, rounded to the
        // hundredth, lands on the rounded grand total.
        totals.zaklad[i] = (i == 0 ? base[i] + r : base[i]).rescaled(3);
        totals.dph[i] = totals.dph[i].rescaled(3);
        totals.cena[i] = totals.zaklad[i] + totals.dph[i];
        zakladSum = zakladSum + totals.zaklad[i];
        cenaSum = cenaSum + totals.cena[i];
    }
    totals.zakladCelkem = roundHundredth(zakladSum).rescaled(3);
    totals.dphCelkem = vatTotal.rescaled(3);
    totals.cenaCelkem = roundHundredth(cenaSum).rescaled(3);
    return totals;
}

QString percentText(const Decimal& value)
{
    // Only text with a decimal point loses trailing zeros: "21.000" becomes "21" and "12.50"
    // becomes "12.5", while "210" keeps its zero.
    QString text = value.toString();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace kvoro
