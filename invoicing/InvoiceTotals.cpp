#include "invoicing/InvoiceTotals.h"

#include "framework/routines/Numbers.h"

#include <limits>
#include <stdexcept>

namespace kvoro {

namespace {

// Sums and products are carried with nine decimals in 128 bits: a price with three decimals
// times a quantity with six never loses a digit, and no invoice comes near the range.
using Wide = __int128;
constexpr int kWideScale = 9;

Wide power10(int exponent)
{
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

Wide toWide(const Decimal& value)
{
    const Decimal exact = value.scale() > kWideScale ? RoundTo(-kWideScale, value) : value;
    return Wide(exact.units()) * power10(kWideScale - exact.scale());
}

// Back to a decimal with at most `scale` decimals, half away from zero as the database stores.
Decimal fromWide(Wide value, int scale)
{
    const Wide divisor = power10(kWideScale - scale);
    Wide quotient = value / divisor;
    const Wide remainder = value % divisor;
    if ((remainder < 0 ? -remainder : remainder) * 2 >= divisor)
        quotient += value < 0 ? -1 : 1;
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        throw std::overflow_error("decimal overflow");
    return Decimal(qint64(quotient), scale);
}

// An exact decimal keeping all nine carried decimals, for the rounding rules.
Decimal exactOf(Wide value)
{
    return fromWide(value, kWideScale);
}

Wide multiply(const Decimal& a, const Decimal& b)
{
    // Quantities come from floating columns: six decimals are as far as a quantity is typed.
    const Decimal quantity = b.scale() > 6 ? RoundTo(-6, b) : b;
    const Decimal price = a.scale() > 3 ? RoundTo(-3, a) : a;
    return Wide(price.units()) * Wide(quantity.units()) * power10(kWideScale - price.scale() - quantity.scale());
}

// The per-unit columns keep thousandths; the rest is rounded half away from zero as a store would.
Decimal thousandth(const Decimal& value)
{
    return value.rescaled(3);
}

} // namespace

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
    // a = 100·x with seven decimals left for the fraction.
    const Wide a = toWide(value) * 100;
    const Wide one = power10(kWideScale);
    const Wide fraction = a % one;
    const Wide tolerance = one / 100;
    if ((fraction < 0 ? -fraction : fraction) <= tolerance)
        return value;
    // truncate(a ± 1) / 100: the next hundredth away from zero.
    const Wide whole = (a + (a > 0 ? one : -one)) / one;
    return Decimal(qint64(whole), 2);
}

ItemPrice priceFromBase(const Decimal& cenaZaklad, const Decimal& dphProcenta)
{
    ItemPrice price;
    price.cenaZaklad = thousandth(cenaZaklad);
    // percentage / 100 × price: a product of two thousandths, divided by a hundred.
    const Wide vat = multiply(price.cenaZaklad, dphProcenta.scale() > 6 ? RoundTo(-6, dphProcenta) : dphProcenta) / 100;
    price.dphCastka = fromWide(vat, 3);
    price.cenaSDph = price.cenaZaklad + price.dphCastka;
    return price;
}

std::optional<ItemPrice> priceFromGross(const Decimal& cenaSDph, const Decimal& dphProcenta)
{
    const Wide gross = toWide(thousandth(cenaSDph));
    const Wide divisor = toWide(dphProcenta) + power10(kWideScale) * 100;
    if (divisor == 0)
        return std::nullopt;
    // gross × 100 / (percentage + 100), to nine decimals and then to the thousandth.
    const Wide numerator = gross * 100 * power10(kWideScale);
    Wide base = numerator / divisor;
    const Wide remainder = numerator % divisor;
    const Wide absRemainder = remainder < 0 ? -remainder : remainder;
    const Wide absDivisor = divisor < 0 ? -divisor : divisor;
    if (absRemainder * 2 >= absDivisor)
        base += (numerator < 0) != (divisor < 0) ? -1 : 1;
    ItemPrice price;
    price.cenaSDph = thousandth(cenaSDph);
    price.cenaZaklad = fromWide(base, 3);
    price.dphCastka = price.cenaSDph - price.cenaZaklad;
    return price;
}

Decimal percentForTypeKind(const QString& kind, const InvoiceRates& rates)
{
    // The invoice's own rate, as it stands: a truncated rate would match none of the three.
    if (kind == QLatin1String("N"))
        return rates.sazba1;
    if (kind == QLatin1String("V"))
        return rates.sazba2;
    return Decimal(0, 0);
}

int rateIndex(const Decimal& percent, const InvoiceRates& rates)
{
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
    std::array<Wide, 3> base{};
    std::array<Wide, 3> vat{};
    for (const InvoiceItem& item : items) {
        if (item.popis == roundingItemText())
            continue;
        const int index = rateIndex(item.dphProcenta, rates);
        if (index < 0)
            continue;
        base[size_t(index)] += multiply(item.cenaZaklad, item.mnozstvi);
        vat[size_t(index)] += multiply(item.dphCastka, item.mnozstvi);
    }
    InvoiceTotals totals;
    Wide vatTotal = 0;
    for (size_t i = 0; i < 3; ++i) {
        totals.dph[i] = roundUpHundredth(exactOf(vat[i]));
        vatTotal += toWide(totals.dph[i]);
    }
    const Decimal raw = roundHundredth(exactOf(vatTotal + base[0] + base[1] + base[2]));
    const Decimal r = rounding == TotalRounding::Units ? roundUnits(raw) - raw : roundHundredth(roundHundredth(raw) - raw);
    totals.rounding = r.rescaled(3);

    Decimal zakladSum(0, 3);
    Decimal cenaSum(0, 3);
    for (size_t i = 0; i < 3; ++i) {
        totals.zaklad[i] = fromWide(base[i] + (i == 0 ? toWide(r) : 0), 3);
        totals.dph[i] = fromWide(toWide(totals.dph[i]), 3);
        totals.cena[i] = totals.zaklad[i] + totals.dph[i];
        zakladSum = zakladSum + totals.zaklad[i];
        cenaSum = cenaSum + totals.cena[i];
    }
    totals.zakladCelkem = roundHundredth(zakladSum).rescaled(3);
    totals.dphCelkem = fromWide(vatTotal, 3);
    totals.cenaCelkem = roundHundredth(cenaSum).rescaled(3);
    return totals;
}

} // namespace kvoro
