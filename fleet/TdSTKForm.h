#pragma once

#include "fleet/InspectionList.h"

namespace kvoro {

// "Technické prohlídky": the technical inspections of the vehicles.
class TdSTKForm : public InspectionList
{
    Q_OBJECT
public:
    explicit TdSTKForm(QWidget* parent = nullptr);
};

} // namespace kvoro
