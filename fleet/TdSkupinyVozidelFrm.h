#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Skupiny vozidel": the vehicle groups with the drivers' share of the invoiced amount and the
// hourly surcharge, edited in the grid. Vehicles and activities name a group by its code.
class TdSkupinyVozidelFrm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdSkupinyVozidelFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
