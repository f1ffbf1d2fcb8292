#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Kódy poplatků": fee codes of trip-sheet costs, kept through their own editor
// (TdKodyPoplatkuEditForm).
class TdKodyPoplatkuForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdKodyPoplatkuForm(QWidget* parent = nullptr);
};

} // namespace kvoro
