#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Druhy nástaveb vozidel": kinds of vehicle bodies asked for in forwarding, edited in the grid.
class TsDruhyNastavebForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TsDruhyNastavebForm(QWidget* parent = nullptr);
};

} // namespace kvoro
