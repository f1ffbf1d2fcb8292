#pragma once

#include "framework/db/Decimal.h"

#include <QString>

namespace kvoro {

// Rounds to a multiple of 10^digits (-2 → hundredths, 0 → units, 2 → hundreds), ties to the
// even neighbour: RoundTo(0, 2.5) = 2, RoundTo(0, 3.5) = 4.
//
// The double form rounds the decimal number the double was written as (its shortest exact
// representation), not the binary fraction behind it. Dividing by a binary 0.01 would turn
// 2.675 into 267.4999… and give 2.67 while 2.665 gives 2.67 too; here 2.675 → 2.68 and
// 2.665 → 2.66, as a person would round them. Non-finite values come back unchanged.
double RoundTo(int digits, double value);
// Exact rounding of money and quantities. The result keeps at most -digits decimals (never
// more than the value had). Throws std::overflow_error when the result does not fit.
Decimal RoundTo(int digits, const Decimal& value);

// Decimal text left-padded with zeros to at least `length` characters; a minus sign stays in
// front: (7, 2) → "07", (-5, 3) → "-05".
QString IntToStrLength(qint64 number, int length);

} // namespace kvoro
