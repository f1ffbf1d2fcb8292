#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print dialog of trip sheets: each sheet with its legs, fuel draws and other costs.
class TdStazkyPrintFrm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TdStazkyPrintFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
