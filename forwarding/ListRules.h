#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kvoro {

// Rules of the forwarding lists and the journal that need no window.

// How an issued invoice's price and date cells of a consignment are marked once the invoice is
// more than 30 days past its due date: a red background while unpaid, a red font when it was paid
// later than 30 days after the due date.
enum class OverdueMark { None, RedBackground, RedFont };
OverdueMark overdueMark(const QDate& due, const QDate& paid, const QDate& today);

// "hh:nn-hh:nn" of an arrival and a departure time; an empty or zero time gives an empty part, so
// neither gives "-".
QString arrivalDepartureText(const QVariant& arrival, const QVariant& departure);

// A year typed into a filter: below 100 it means 2000 + the number; empty means the current year;
// 0 when the text is no year.
int typedFilterYear(const QString& text, const QDate& today);

} // namespace kvoro
