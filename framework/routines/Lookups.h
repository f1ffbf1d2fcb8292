#pragma once

#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace kvoro {

// Business look-ups used all over the program. Each runs in a short transaction of its own
// and ends it, reports its own failure through the error dialog and returns a neutral result,
// so that callers can go on; callers that must not go on check the success.
//
// `homeCurrencyId` is the home currency of the user's parameters: its rate is 1 by definition
// and is never read from the database.

// The rate as entered (per MNOZSTVI_MENY units) of the currency on the date. On failure
// ("Nelze zjistit kurz měny") `rate` is left as it was and false is returned. A currency
// without any rate on the date is a failure too: a rate of 0 would silently zero amounts.
bool KurzOfDatumMena(FbDatabase& database, const QVariant& homeCurrencyId, const QVariant& currencyId, Decimal& rate, const QDate& date);

// The rate as entered, the rate per one unit and the unit amount (1, 100, 1000 …; kept within
// ±32767). The home currency gives 1, 1, 1. Failures as above; the outputs stay unchanged.
bool KurzyOfDatumMena(FbDatabase& database, const QVariant& homeCurrencyId, const QVariant& currencyId, Decimal& enteredRate, Decimal& rate,
                      int& amount, const QDate& date);

// The zero, lower and higher VAT rate in percent valid on the date. A date without rates is
// a failure ("Nelze zjistit sazby DPH"): invoices must not go out silently without VAT.
bool ZjistiSazbyDPH(FbDatabase& database, Decimal& rate0, Decimal& rate1, Decimal& rate2, const QDate& date);

// The odometer and the fuel in the tank of a vehicle at a moment; 0 after a shown failure
// ("Nelze zjistit stav tachometru." / "Chyba při zjišťování stavu PHM.").
Decimal StavTachometru(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment);
Decimal StavPHM(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment);

// The moment a reading proposed for a day is taken at: the time of day when one is known, else
// the end of the day, so that a trip sheet that ended later that day counts. Today for no date.
QDateTime readingMoment(const QDate& date, const QTime& time = QTime());
// The readings proposed for a day (and time of day) by that rule.
Decimal StavTachometru(FbDatabase& database, const QVariant& vehicleId, const QDate& date, const QTime& time = QTime());
Decimal StavPHM(FbDatabase& database, const QVariant& vehicleId, const QDate& date, const QTime& time = QTime());

// Moves to the first row whose column, trimmed and upper-cased, equals the trimmed,
// upper-cased text. When none does the dataset stays on its row and false is returned.
bool DataLocate(TMyIBDataSet& dataset, const QString& column, const QString& text);

// The largest value of the field over every row of the dataset (detail editors number a new
// row as the largest row number + 1). Moves to that row and returns true; with no rows (or
// only empty values) `value` is null, the dataset stays on its row and false is returned.
bool NajdiZaznam(TMyIBDataSet& dataset, const QString& field, QVariant& value);

// A numeric value of a query or dataset as an exact decimal; nullopt for null or text that is
// not a number. Doubles convert through their shortest decimal form.
std::optional<Decimal> toDecimal(const QVariant& value);

} // namespace kvoro
