/*
 * Pure helpers of the address book that compute field values and SQL condition strings from their
 * arguments alone, with no window or database access. Forms fill fields from the computed values,
 * and pickers and filters add the returned conditions to their queries.
 */
#include "masterdata/CompanyRules.h"

#include "framework/filter/FilterSql.h"

#include <QVariant>

namespace kvoro {

QString mirroredInvoicingValue(const QString& invoicing, const QString& before, const QString& after)
{
    // Example: invoicing "Praha", before "Praha", after "Brno" gives "Brno". Invoicing "Plzeň"
    // with the same change stays "Plzeň", because the user set it apart.
    if (invoicing.isEmpty() || invoicing == before)
        return after;
    return invoicing;
}

QString nextCostCentreNumber(const QStringList& existingNumbers)
{
    // Starting at 0 makes an empty list, or one with no whole numbers, propose "1".
    qlonglong highest = 0;
    for (const QString& number : existingNumbers) {
        bool ok = false;
        // Trimming lets " 7 " count, while "7a" fails toLongLong and is skipped. Example: {"3", "
        // 10", "x5"} gives "11".
        const qlonglong value = number.trimmed().toLongLong(&ok);
        if (ok && value > highest)
            highest = value;
    }
    return QString::number(highest + 1);
}

QString companyPickCondition(const QString& typedName, CompanyRole role)
{
    // A typed name wins over the role; text of only spaces counts as no name.
    if (!typedName.trimmed().isEmpty())
        return textCondition(QStringLiteral("NAZEV_FIRMY"), typedName, false, true);
    switch (role) {
    case CompanyRole::Any:
        return {};
    case CompanyRole::Zakaznik:
        return QStringLiteral("ZAKAZNIK='T'");
    case CompanyRole::Dopravce:
        return QStringLiteral("DOPRAVCE='T'");
    case CompanyRole::Odesilatel:
        return QStringLiteral("ODESILATEL='T'");
    case CompanyRole::Prijemce:
        return QStringLiteral("PRIJEMCE='T'");
    case CompanyRole::MistoNakladky:
        return QStringLiteral("MISTO_NAKLADKY='T'");
    case CompanyRole::MistoVykladky:
        return QStringLiteral("MISTO_VYKLADKY='T'");
    case CompanyRole::Dodavatel:
        return QStringLiteral("DODAVATEL='T'");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

std::optional<QString> fleetKindCondition(const QVariant& kindId, const QString& prefix)
{
    if (kindId.isNull() || !kindId.isValid())
        return std::nullopt;
    bool ok = false;
    const qlonglong id = kindId.toString().trimmed().toLongLong(&ok);
    // Zero and negatives give no condition. Example: kind "12" with prefix "A." gives "A.ID IN
    // (... = 12)".
    if (!ok || id <= 0)
        return std::nullopt;
    // The number is written back from the parsed value, not from the variant's text, so the
    // condition holds only its digits.
    return prefix + QStringLiteral("ID IN (SELECT ID_FIRMY FROM DOP_FIRMY_DRUHY_VOZIDEL WHERE ID_DRUHY_VOZIDEL = ") + QString::number(id)
           + QLatin1Char(')');
}

} // namespace kvoro
