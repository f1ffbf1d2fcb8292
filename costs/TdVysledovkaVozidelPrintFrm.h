#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print of the vehicle results: the same procedure for the window's period, through the
// shipped layouts "Vysledovka*.pts".
class TdVysledovkaVozidelPrintFrm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TdVysledovkaVozidelPrintFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
