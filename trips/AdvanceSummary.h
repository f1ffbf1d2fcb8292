#pragma once

#include "framework/db/Decimal.h"

#include <QList>
#include <QString>

namespace kvoro {

// One item of a travel advance as its summary shows it.
struct AdvanceItem
{
    Decimal amount;
    QString currencyCode;
};

// The column CASTKY holds 128 characters.
inline constexpr int kCastkyLength = 128;

// An amount in plain number text: no group spaces, a decimal comma, no trailing zeros ("150,5").
QString plainAmountText(const Decimal& amount);

// The items of an advance in one line, in their order: "2000 CZK, 150,5 EUR". A summary longer
// than the column is cut to it, so that the save never fails on it and never keeps an old one.
QString castkyText(const QList<AdvanceItem>& items);

} // namespace kvoro
