#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvoro {

// The rules of the address book that need no window.

// The invoicing value of an address field after the trade-address value changed from `before`
// to `after`: it follows while it is empty or still equal to the old trade value, otherwise the
// user made it different and it stays.
QString mirroredInvoicingValue(const QString& invoicing, const QString& before, const QString& after);

// The number proposed for a new cost centre of a firm: one more than the highest of its numbers
// that are whole numbers; numbers with anything else in them do not count. 1 for the first.
QString nextCostCentreNumber(const QStringList& existingNumbers);

// The roles a company picker can be limited to when no name was typed.
enum class CompanyRole { Any, Zakaznik, Dopravce, Odesilatel, Prijemce, MistoNakladky, MistoVykladky, Dodavatel };

// The condition a company picker adds: the typed name anywhere in the trade name, any letter
// case, as a quoted literal with its LIKE wildcards escaped (never the typed text itself);
// without a name the role's flag; empty for neither.
QString companyPickCondition(const QString& typedName, CompanyRole role = CompanyRole::Any);

// The condition of the company filter's "Vozový park": companies that keep vehicles of the
// kind. The kind is the key of a vehicle kind as the drop-down holds it; nothing when it is not
// a positive whole number. `prefix` qualifies the company key ("A.").
std::optional<QString> fleetKindCondition(const QVariant& kindId, const QString& prefix = {});

} // namespace kvoro
