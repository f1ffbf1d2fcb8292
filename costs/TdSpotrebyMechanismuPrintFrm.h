#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print of machinery consumption: the same procedure for the window's period, through the
// shipped layouts "SpotrebyMechanismu*.pts".
class TdSpotrebyMechanismuPrintFrm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TdSpotrebyMechanismuPrintFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
