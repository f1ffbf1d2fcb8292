#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Paliva": the fuels of motor vehicles, kept through their own editor (TdPalivaEditForm).
class TdPalivaForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdPalivaForm(QWidget* parent = nullptr);
};

} // namespace kvoro
