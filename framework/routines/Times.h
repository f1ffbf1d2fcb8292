#pragma once

#include "framework/db/TypedDates.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace kvoro {

// today() and setTodayOverride() live with the reading of typed dates.

// Decimal hours as "HH:MM": 1.5 → "01:30", 2.999 → "03:00" (the minutes round, ties to even,
// and 60 carries into the hours). Negative hours get one minus sign in front: -1.5 → "-01:30".
// Empty for a value that is not a number.
QString HoursToStrTime(double hours);

// Decimal hours of typed text: hours, the first separator found of ":", ",", "." and "-" (in
// that order) and minutes: "7,30" → 7.5, "7" → 7, "" → 0. A leading minus is a sign, so that
// "-01:30" reads back as -1.5. nullopt when the text is not readable.
std::optional<double> parseHoursText(const QString& text);
// The same for editors: an unreadable text is reported ("… není platný časový údaj.") and
// counts as 0.
double StrTimeToHours(const QString& text);

// "hh:nn": two-digit hours and minutes; empty for an invalid time.
QString TimeToStrF(const QTime& time);
// A time of day as people type it and as the settings store it: "8", "8:30", "08:30:15"
// (hours 0–23). nullopt for anything else.
std::optional<QTime> parseTimeText(const QString& text);
// Normalises a typed time of day: trimmed, "." and "," become ":", a separator is put before
// the last two digits of a longer bare number ("830" → "8:30"), then the time is rewritten as
// "hh:nn". An empty text is valid and stays empty. An invalid time shows the warning
// "… není platný čas.", leaves the text as typed and returns false.
bool TimeValid(QString& text);

// The date part and the time-of-day part of a moment; invalid for an invalid moment.
QDate DateTimeToDate(const QDateTime& value);
QTime DateTimeToTime(const QDateTime& value);

} // namespace kvoro
