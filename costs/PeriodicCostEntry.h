#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace kvoro {

// One recurring cost as typed on the wizard's second page, the same for every vehicle chosen.
struct PeriodicCostEntry
{
    Decimal amount;
    QDate first;
    QDate last;
    int period = 1; // months between payments, 1 to 100
    QString description;
};

// Which control of the wizard a refusal concerns, for the focus.
enum class PeriodicCostField { Amount, First, Last, Description, Period };

struct PeriodicCostRefusal
{
    QString message;
    PeriodicCostField field;
};

// Checks what was typed in the order the wizard reports it and returns the first refusal, or
// fills `entry`. The amount is read as a person writes it ("1 500,50"); a last payment before the
// first would store a definition that never pays, so it is refused too.
std::optional<PeriodicCostRefusal> checkPeriodicCost(const QString& amountText, const QDate& first, const QDate& last, int period,
                                                     const QString& description, PeriodicCostEntry& entry);

} // namespace kvoro
