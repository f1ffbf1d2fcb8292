#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Řady faktur vydaných": the number series of issued invoices (TaFVRadyEditForm).
class TaFVRadyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaFVRadyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
