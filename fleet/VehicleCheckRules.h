#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace kvoro {

// The rules of the vehicle records (inspections, servicing, accidents) that need no window.

// The validity proposed for an event on `date`: the same day `months` calendar months later, or
// the last day of that month when it is shorter (31.1. + 1 → 28.2. or 29.2.).
QDate proposedValidity(const QDate& date, int months);

// Whether a servicing renews the lifetime of its item: both chosen, the item's lifetime is
// watched and the operation renews it.
bool lifetimeRenewed(bool itemChosen, const QString& itemTracks, bool operationChosen, const QString& operationRenews);

// The servicing filter's own condition over the picked items and operations: each list of keys
// its own "in", joined by AND when both must hold, else by OR, bracketed so that it stays one
// condition beside the rest of the filter. Empty when nothing is picked.
QString servisFilterCondition(const QList<qint64>& items, const QList<qint64>& operations, bool allAtOnce);

// The rate of one currency unit from a rate quoted per `units` units (1 when unknown).
double actualRate(double enteredRate, int units);

} // namespace kvoro
