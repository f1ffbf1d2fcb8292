#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace kvoro {

// Hours of a trip sheet (loading, driving, breaks …) as people read and type them: decimal hours
// with two decimals, or hours and minutes ("01:30") when the sheet's "Časy zadávat jako desetinná
// čísla" is off. The stored value is decimal hours either way, so the switch changes only the
// text and never what a sheet holds.
QString hoursText(const QVariant& hours, bool decimal);
// The hours of typed text; an empty text is 0 hours. nullopt with the reason (a Czech sentence)
// when the text is no number, or no time in hours and minutes.
std::optional<double> hoursFromText(const QString& text, bool decimal, QString* reason = nullptr);

} // namespace kvoro
