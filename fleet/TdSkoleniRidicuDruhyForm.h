#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Druhy školení řidičů": the kinds of driver trainings, edited in the grid.
class TdSkoleniRidicuDruhyForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdSkoleniRidicuDruhyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
