#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Dopravní nehody": the accidents of the vehicles with their damage in home currency.
class TdNehodyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdNehodyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
