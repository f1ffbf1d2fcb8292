#pragma once

#include "costs/MonthRangeDialog.h"

namespace kvoro {

// "Období pro spotřebu mechanismů".
class TdSpotrebyMechanismuFiltrFrm : public MonthRangeDialog
{
    Q_OBJECT
public:
    explicit TdSpotrebyMechanismuFiltrFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
