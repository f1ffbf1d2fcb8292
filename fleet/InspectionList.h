#pragma once

#include "fleet/InspectionKind.h"
#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// The list of technical inspections, guarantee repairs or emission checks, with its editor.
class InspectionList : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit InspectionList(const InspectionKind& kind, QWidget* parent = nullptr);

private:
    InspectionKind m_kind;
};

} // namespace kvoro
