#pragma once

#include "framework/db/Decimal.h"

#include <QString>

namespace kvoro {

// Rounds to a multiple of 10^digits (-2 → hundredths, 0 → units, 2 → hundreds), ties to the
// even neighbour: RoundTo(0, 2.5) = 2, RoundTo(0, 3.5) = 4.
//
// The double form divides by the binary unit and rounds the binary quotient, so a decimal
// written as 2.345 (in binary a hair above) gives 2.35 and 1.015 (a hair below) gives 1.01.
// Amounts that must round as written use the Decimal form. Non-finite values come back unchanged.
double RoundTo(int digits, double value);
// Exact rounding of money and quantities. The result keeps at most -digits decimals (never
// more than the value had). Throws std::overflow_error when the result does not fit.
Decimal RoundTo(int digits, const Decimal& value);

// Decimal text left-padded with zeros to at least `length` characters; a minus sign stays in
// front: (7, 2) → "07", (-5, 3) → "-05".
QString IntToStrLength(qint64 number, int length);

} // namespace kvoro
