#pragma once

#include "fleet/VehicleCheckList.h"

namespace kvoro {

// "Technické prohlídky": the technical inspections of the vehicles.
class TdSTKForm : public VehicleCheckList
{
    Q_OBJECT
public:
    explicit TdSTKForm(QWidget* parent = nullptr);
};

} // namespace kvoro
