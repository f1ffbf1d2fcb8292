/*
 * Holds the last accepted text of each listed address field. accept compares a field's current
 * value with that copy. When the value changed, it asks mirroredInvoicingValue whether the
 * invoicing field should follow, then stores the new value.
 */
#include "masterdata/AcceptedAddress.h"

#include "framework/db/TMyIBDataSet.h"
#include "masterdata/CompanyRules.h"

#include <utility>

namespace kvoro {

AcceptedAddress::AcceptedAddress(QStringList fields) : m_fields(std::move(fields))
{
}

void AcceptedAddress::remember(const TMyIBDataSet& data)
{
    // Clearing first means a closed record leaves no values, so every later "before" reads as an
    // empty string.
    m_values.clear();
    if (!data.isOpen())
        return;
    for (const QString& field : m_fields)
        m_values.insert(field, data.value(field).toString());
}

bool AcceptedAddress::accept(const TMyIBDataSet& data, const QString& field, const QString& invoicingField,
                             std::optional<QVariant>& invoicing)
{
    // Reset first so a caller never keeps a value from an earlier call.
    invoicing.reset();
    const QString before = m_values.value(field);
    const QString after = data.value(field).toString();
    if (after == before)
        return false;
    const QString current = data.value(invoicingField).toString();
    const QString mirrored = mirroredInvoicingValue(current, before, after);
    // The invoicing field is reported only when its value would change; an empty result becomes a
    // null variant, which empties the field.
    if (mirrored != current)
        invoicing = mirrored.isEmpty() ? QVariant() : QVariant(mirrored);
    // Only this field's stored value moves on; the other fields keep their accepted values.
    m_values.insert(field, after);
    return true;
}

} // namespace kvoro
