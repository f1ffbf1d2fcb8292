#pragma once

#include "framework/db/TMyIBDataSet.h"

#include <QString>
#include <QVariant>

namespace kvoro {

// The display format a printed field gets when it has none of its own: amounts
// with two decimals (rates with three), years and months bare, other integers
// grouped, dates "d.m.yyyy", times "h:nn", stamps "d.m.yyyy  hh:nn".
QString UpravitFormatPolozek(const DataField& field);

// The value written by a display format: "#" and "0" are digit places (a "0"
// always shows), spaces between them group the digits, "." starts the decimals
// (printed with a comma); dates use d, dd, m, mm, yyyy, h, hh, nn, ss. A number
// format without any "0" prints zero as nothing. An empty format writes the
// value as the grid shows it.
QString formatReportValue(const QVariant& value, const DataField& field, const QString& format);

// Text without diacritics for printers in plain ASCII ("Příliš" → "Prilis").
QString toPlainAscii(const QString& text);

} // namespace kvoro
