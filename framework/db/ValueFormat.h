#pragma once

#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"

#include <QString>
#include <QVariant>

// How values of fields are written as text and read back: one place for lists, editors,
// exports, filters and look-ups, so that a value typed anywhere reads the same everywhere.
namespace kvoro {

// The text a cell shows for a value of the field: amounts "1 234,50", dates "d.m.yyyy",
// times "h:mm", stamps "d.m.yyyy h:mm"; no value shows as nothing.
QString displayText(const DataField& field, const QVariant& value);

// What an editor starts from: exact numbers with a decimal comma and no groups (so nothing is
// lost to rounding), dates and times as text (an empty cell stays empty until typed into),
// everything else as the dataset holds it.
QVariant editValue(const DataField& field, const QVariant& value);

// The value typed text stands for, the other way round: numbers with a decimal comma or point
// and group spaces, dates, times and stamps as TypedDates.h reads them. Empty text is no
// value, except in text fields. False with the reason, which names the field by `label` (the
// caption people know it by; the field's name when empty).
bool valueFromText(const DataField& field, const QString& text, QVariant& value, QString* error = nullptr, const QString& label = {});

// "1 234 567,50": two decimals with groups of three, as amounts are shown everywhere.
QString formatAmount(double value, int decimals = 2);
// The same for an exact amount, rounded as a decimal (half away from zero).
QString formatDecimal(const Decimal& value, int decimals = 2);
// A number written by a display format such as "# ##0.0 %" or "# ### ##0.00": "#" and "0" are
// digit places (a "0" always shows), spaces between them group the digits, "." starts the
// decimals (written with a comma, rounded half away from zero); text before the first and after
// the last digit place is written as it stands. A format without any "0" writes zero as nothing.
// The value is a Decimal or anything convertible to a double; no value writes nothing.
QString formatNumber(const QVariant& value, const QString& format);

// Typed or shown numbers without their group separators (any space, the no-break ones too).
QString withoutGroupSpaces(const QString& text);

} // namespace kvoro
