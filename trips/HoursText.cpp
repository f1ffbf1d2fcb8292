/*
 * Converts trip-sheet hours between their stored decimal value and text. The caller's flag picks
 * either decimal hours or hours and minutes.
 */
#include "trips/HoursText.h"

#include "framework/db/DataField.h"
#include "framework/db/ValueFormat.h"
#include "framework/routines/Times.h"

namespace kvoro {

QString hoursText(const QVariant& hours, bool decimal)
{
    // A null or invalid value shows as an empty cell rather than as 0.
    if (hours.isNull() || !hours.isValid())
        return {};
    return decimal ? formatNumber(hours, QStringLiteral("0.00")) : HoursToStrTime(hours.toDouble());
}

std::optional<double> hoursFromText(const QString& text, bool decimal, QString* reason)
{
    // Blank text means zero hours rather than an error, so clearing a cell stores 0.
    if (text.trimmed().isEmpty())
        return 0.0;
    if (decimal) {
        // The program's own reading of a number, so that "1,5", "1.5" and "1 000" mean what they
        // mean in every other cell.
        DataField field;
        field.type = FbType::Double;
        QVariant value;
        if (!valueFromText(field, text, value, reason))
            return std::nullopt;
        return value.toDouble();
    }
    if (const auto hours = parseHoursText(text))
        return *hours;
    // The message is written only when the caller passes a reason pointer; the result is nullopt
    // either way.
    if (reason)
        *reason = text.trimmed() + QStringLiteral(" není platný časový údaj.") + QStringLiteral("\r\n")
                  + QStringLiteral("Zadávejte ve tvaru HH,MM");
    return std::nullopt;
}

} // namespace kvoro
