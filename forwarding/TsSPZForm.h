#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Seznam SPZ": the registration plates of own and hired vehicles with their owner, driver, kind,
// body type and usual trailer; the transport editor picks its tractor and trailer here.
class TsSPZForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsSPZForm(QWidget* parent = nullptr);
};

} // namespace kvoro
