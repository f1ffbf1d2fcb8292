#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Řady faktur přijatých": the number series of received invoices (TaFPRadyEditForm).
class TaFPRadyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaFPRadyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
