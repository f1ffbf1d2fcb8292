#pragma once

#include "costs/PeriodListForm.h"

namespace kvoro {

// "Spotřeby mechanismů": the hours of each vehicle's machinery and the fuel drawn into it.
class TdSpotrebyMechanismuForm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit TdSpotrebyMechanismuForm(QWidget* parent = nullptr);
};

} // namespace kvoro
