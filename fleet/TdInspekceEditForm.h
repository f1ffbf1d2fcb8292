#pragma once

#include "fleet/ValidityRecordKind.h"
#include "fleet/VehicleRecordEdit.h"

namespace kvoro {

// The editor of a technical inspection, guarantee repair or emission check, set up by its kind: the date with
// the validity proposed from it, the place, the fee in a currency, the invoice and the supplier.
class TdInspekceEditForm : public VehicleRecordEdit
{
    Q_OBJECT
public:
    explicit TdInspekceEditForm(const ValidityRecordKind& kind, QWidget* parent = nullptr);

    const ValidityRecordKind& kind() const { return m_kind; }

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;

private:
    ValidityRecordKind m_kind;
};

} // namespace kvoro
