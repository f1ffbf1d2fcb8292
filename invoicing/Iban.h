#pragma once

#include <QString>

#include <optional>

namespace kvoro {

// Bank accounts as IBAN: a Czech account number ("19-2000145399" with bank code "0800") is turned
// into its IBAN, a typed IBAN is checked. Nothing is guessed: an account that does not pass its
// own check digits gives no IBAN, so that no payment goes to a mistyped account.

// The IBAN written without spaces and upper-case when `text` is one (country, check digits by
// mod 97, length of its country where known); nullopt otherwise.
std::optional<QString> checkedIban(const QString& text);

// The IBAN of a Czech account: prefix (up to 6 digits) and number (up to 10 digits, both with the
// weighted mod-11 check of Czech account numbers) and a four-digit bank code. The account may
// carry its bank code after a slash ("19-2000145399/0800"); a bank code given in both places must
// agree. Nullopt with the reason in Czech otherwise.
std::optional<QString> czechAccountIban(const QString& account, const QString& bankCode, QString* error = nullptr);

// The IBAN of an account as an invoice holds it: a typed IBAN checked, a Czech account number
// converted. A foreign account without IBAN gives none.
std::optional<QString> accountIban(const QString& account, const QString& bankCode, QString* error = nullptr);

// "CZ6508000000192000145399" → "CZ65 0800 0000 1920 0014 5399".
QString groupedIban(const QString& iban);

} // namespace kvoro
