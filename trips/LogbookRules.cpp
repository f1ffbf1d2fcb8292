/*
 * Applies the rules of a logbook journey. logbookCellRule derives the columns that follow from the
 * one typed cell, and logbookRowRefusal checks a whole row before it is stored. Both read numbers
 * through the same helper. Written values go out as odometer and price values on the trip scale,
 * or as whole kilometres.
 */
#include "trips/LogbookRules.h"

#include "trips/TripArithmetic.h"

namespace kvoro {

using namespace logbook;

namespace {

// Every numeric read of the row goes through here, so all rules share one treatment of empty
// cells.
Decimal number(const QVariantMap& row, const QString& field)
{
    return decimalOr0(row.value(field));
}

QVariant decimal(const Decimal& value)
{
    return QVariant::fromValue(value.rescaled(kTripScale));
}

QVariant wholeKilometres(const Decimal& value)
{
    // Example: 12.5 km becomes 13 and −12.5 becomes −13, returned as a plain integer rather than a
    // Decimal.
    return value.rounded(0, Rounding::HalfAwayFromZero).units();
}

bool missing(const QVariantMap& row, const QString& field)
{
    const QVariant value = row.value(field);
    if (value.isNull() || !value.isValid())
        return true;
    // Dates and times also count as missing when they do not convert, not only when they are null.
    if (field == kDatumOdjezdu || field == kDatumPrijezdu)
        return !value.toDate().isValid();
    if (field == kCasOdjezdu || field == kCasPrijezdu)
        return !value.toTime().isValid();
    return false;
}

} // namespace

QVariantMap logbookCellRule(const QString& typedField, const QVariantMap& row)
{
    QVariantMap out;
    const Decimal zero(0, 0);
    const Decimal pred = number(row, kPred);
    const Decimal po = number(row, kPo);
    Decimal rozdil = number(row, kRozdil);
    bool differenceChanged = false;
    if (typedField == kPred || typedField == kPo) {
        // The difference is recomputed only once the after reading is positive. Typing the before
        // reading first keeps the current difference, which still drives the business kilometres
        // below.
        if (po > zero) {
            rozdil = po - pred;
            out.insert(kRozdil, decimal(rozdil));
        }
        differenceChanged = true;
    } else if (typedField == kRozdil) {
        // With a before reading, the after reading follows from it (1000 + 250 = 1250). Without
        // one, the before reading is derived back from the after reading, but only when the
        // difference is below it.
        if (pred > zero)
            out.insert(kPo, decimal(pred + rozdil));
        else if (rozdil < po)
            out.insert(kPred, decimal(po - rozdil));
        differenceChanged = true;
    } else if (typedField == kSluzebne) {
        // Business and private kilometres complement each other within the difference. For
        // example, a difference of 250 with 40 business kilometres gives 210 private.
        out.insert(kSoukrome, wholeKilometres(rozdil - number(row, kSluzebne)));
    } else if (typedField == kSoukrome) {
        out.insert(kSluzebne, wholeKilometres(rozdil - number(row, kSoukrome)));
    } else if (typedField == kLitru) {
        const Decimal litres = number(row, kLitru);
        const Decimal price = number(row, kCena);
        const Decimal total = number(row, kCelkem);
        // A known price wins and gives the total: 40 litres at 35.5 give 1420. Only without a
        // price is the price derived from the total and the litres.
        if (price > zero) {
            out.insert(kCelkem, decimal(multiplyRounded(price, litres)));
        } else if (total > zero && litres > zero) {
            // When divideRounded gives no value, no price is written.
            if (const auto perLitre = divideRounded(total, litres))
                out.insert(kCena, decimal(*perLitre));
        }
    } else if (typedField == kCena) {
        out.insert(kCelkem, decimal(multiplyRounded(number(row, kCena), number(row, kLitru))));
    }
    // Business and private kilometres always add up to the difference.
    if (differenceChanged)
        out.insert(kSluzebne, wholeKilometres(rozdil - number(row, kSoukrome)));
    return out;
}

std::optional<LogbookRefusal> logbookRowRefusal(const QVariantMap& row)
{
    // The order of this list is the order in which missing values are reported; only the first one
    // found is returned.
    static const std::pair<const QString*, const char*> required[] = {
        {&kDatumOdjezdu, "Datum odjezdu musí být zadáno."},      {&kDatumPrijezdu, "Datum příjezdu musí být zadáno."},
        {&kCasOdjezdu, "Čas odjezdu musí být zadán."},           {&kCasPrijezdu, "Čas příjezdu musí být zadán."},
        {&kPred, "Stav tachometru před jízdou musí být zadán."}, {&kPo, "Stav tachometru po jízdě musí být zadán."},
        {&kRozdil, "Rozdíl stavu tachometru musí být zadán."},   {&kSluzebne, "Údaj ujeté km služebně musí být zadán."},
        {&kSoukrome, "Údaj ujeté km soukromě musí být zadán."},
    };
    for (const auto& [field, message] : required) {
        if (missing(row, *field))
            return LogbookRefusal{*field, QString::fromUtf8(message)};
    }
    const Decimal rozdil = number(row, kRozdil);
    // A negative difference is refused with the odometer message even when the two readings
    // themselves are in order.
    if (number(row, kPo) < number(row, kPred) || rozdil < Decimal(0, 0))
        return LogbookRefusal{kPo, QStringLiteral("Stav tachometru po jízdě nemůže být menší než před jízdou.")};
    if (number(row, kSoukrome) > rozdil)
        return LogbookRefusal{kSoukrome, QStringLiteral("Ujeté km soukromě nemohou být větší než rozdíl stavu tachometru.")};
    // The dates serve both for the comparison and for choosing the column to focus. On the same
    // day the arrival time is focused, otherwise the arrival date.
    const QDate departureDate = row.value(kDatumOdjezdu).toDate();
    const QDate arrivalDate = row.value(kDatumPrijezdu).toDate();
    // As the clock on the wall shows them: a journey over the change to summer time is no error.
    if (wallClockMsecs(arrivalDate, row.value(kCasPrijezdu).toTime()) < wallClockMsecs(departureDate, row.value(kCasOdjezdu).toTime()))
        return LogbookRefusal{arrivalDate == departureDate ? kCasPrijezdu : kDatumPrijezdu,
                              QStringLiteral("Příjezd nemůže být dříve než odjezd.")};
    return std::nullopt;
}

} // namespace kvoro
