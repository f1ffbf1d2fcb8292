#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace kvoro {

// The rules of the issued-invoice list that need no window: how a row is drawn from its payment
// state, who may unlock, and the statement that locks or unlocks the picked invoices.

// The four states of an invoice that the list tells apart by colour ("Legenda").
enum class PaymentState {
    UnpaidBeforeDue, // "neuhrazená před splatností": bold, normal colour
    UnpaidAfterDue, // "neuhrazená po splatnosti": bold red, from the due date on
    Paid, // "uhrazená": normal
    Overpaid, // "uhrazená přeplacená": bold lime
};
PaymentState paymentState(const std::optional<Decimal>& rest, const QDate& due, const QDate& today);
// The legend's text of the state.
QString paymentStateText(PaymentState state);

// "Update FAKT_VYDANE set UZAVRENO = 'T' where ID in (3,5)": the keys are whole numbers written
// by the program, never typed text; nullopt when a key is not one or there is none.
std::optional<QString> lockStatement(bool lock, const QList<QVariant>& ids);

} // namespace kvoro
