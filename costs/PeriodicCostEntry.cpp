/*
 * Checks the fields of a recurring cost typed into the wizard, and fills the entry only when
 * everything passes. The checks run in a fixed order: blank fields first, then the amount's form
 * and size, then the date order, then the period. Each failure carries the control to focus. Until
 * a check fails, `entry` is left as it was.
 */
#include "costs/PeriodicCostEntry.h"

#include <stdexcept>

namespace kvoro {

std::optional<PeriodicCostRefusal> checkPeriodicCost(const QString& amountText, const QDate& first, const QDate& last, int period,
                                                     const QString& description, PeriodicCostEntry& entry)
{
    const QString amount = amountText.trimmed();
    // A blank amount is reported before any date, so the message order matches the wizard's.
    if (amount.isEmpty())
        return PeriodicCostRefusal{QStringLiteral("Není zadaná částka."), PeriodicCostField::Amount};
    if (!first.isValid())
        return PeriodicCostRefusal{QStringLiteral("Není zadaný datum první platby."), PeriodicCostField::First};
    if (!last.isValid())
        return PeriodicCostRefusal{QStringLiteral("Není zadaný datum poslední platby."), PeriodicCostField::Last};
    if (description.trimmed().isEmpty())
        return PeriodicCostRefusal{QStringLiteral("Není zadaný popis."), PeriodicCostField::Description};
    // Non-breaking spaces come with pasted numbers.
    QString plain = amount;
    plain.remove(QChar(0x00A0));
    std::optional<Decimal> value = Decimal::fromString(plain);
    // Money has three decimals; a fourth would be rounded away unseen.
    if (value && value->scale() > 3)
        value.reset();
    if (value) {
        try {
            // Every stored amount gets exactly three decimals; a rescale that overflows counts as
            // a bad amount.
            value = value->rescaled(3);
        } catch (const std::overflow_error&) {
            value.reset();
        }
    }
    // At scale 3, the limit of 10^15 units keeps the amount's magnitude below 10^12.
    if (!value || value->scale() != 3 || std::abs(value->units()) >= 1000000000000000LL)
        return PeriodicCostRefusal{QStringLiteral("Špatně zadaná částka."), PeriodicCostField::Amount};
    // Equal dates pass, as a single payment.
    if (last < first)
        return PeriodicCostRefusal{QStringLiteral("Datum poslední platby nesmí být před datem první platby."), PeriodicCostField::Last};
    if (period < 1 || period > 100)
        return PeriodicCostRefusal{QStringLiteral("Perioda musí být od 1 do 100 měsíců."), PeriodicCostField::Period};
    // The description is stored trimmed, as it was checked.
    entry = {*value, first, last, period, description.trimmed()};
    return std::nullopt;
}

} // namespace kvoro
