#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QTime>
#include <QVariant>

#include <optional>

namespace kvoro {

// Money and quantities of trip sheets are stored with three decimals; every product and quotient
// is rounded to them half away from zero, exactly, so that a sheet totals the same on every
// workstation and in every report.
inline constexpr int kTripScale = 3;

Decimal multiplyRounded(const Decimal& a, const Decimal& b, int scale = kTripScale);
// nullopt when the divisor is 0.
std::optional<Decimal> divideRounded(const Decimal& a, const Decimal& b, int scale = kTripScale);
// An amount times a rate kept as floating point (the rate of one unit): the rate counts with the
// digits it was typed with (0.065, not the binary value a hair beside it).
Decimal timesRate(const Decimal& amount, double rate, int scale = kTripScale);
// A numeric field's value; an empty value counts as 0.
Decimal decimalOr0(const QVariant& value);

// A moment as the clock on the wall shows it, in milliseconds: a leg over the change to summer
// time keeps the hours the driver typed.
qint64 wallClockMsecs(const QDate& date, const QTime& time);
double wallClockHours(const QDate& fromDate, const QTime& fromTime, const QDate& toDate, const QTime& toTime);

} // namespace kvoro
