#pragma once

#include "fleet/VehicleCheckList.h"

namespace kvoro {

// "Garanční opravy": the guarantee repairs of the vehicles.
class TdGOForm : public VehicleCheckList
{
    Q_OBJECT
public:
    explicit TdGOForm(QWidget* parent = nullptr);
};

} // namespace kvoro
