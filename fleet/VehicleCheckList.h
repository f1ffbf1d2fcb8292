#pragma once

#include "fleet/ValidityRecordKind.h"
#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// The list of technical inspections, guarantee repairs or emission checks, with its editor.
class VehicleCheckList : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit VehicleCheckList(const ValidityRecordKind& kind, QWidget* parent = nullptr);

private:
    ValidityRecordKind m_kind;
};

} // namespace kvoro
