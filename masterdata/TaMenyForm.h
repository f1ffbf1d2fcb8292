#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Měny": the currencies amounts are kept in, kept through their own editor (TaMenyEditForm).
class TaMenyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaMenyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
