#pragma once

#include "fleet/VehicleCheckList.h"

namespace kvoro {

// "Emise": the emission checks of the vehicles.
class TdEmiseForm : public VehicleCheckList
{
    Q_OBJECT
public:
    explicit TdEmiseForm(QWidget* parent = nullptr);
};

} // namespace kvoro
