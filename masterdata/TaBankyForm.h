#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Banky": the banks of the companies' accounts, by bank code; kept through TaBankyEditForm.
class TaBankyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaBankyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
