#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Typy firem": free types that sort companies beyond their roles, edited in the grid.
class TaTypyFiremForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaTypyFiremForm(QWidget* parent = nullptr);
};

} // namespace kvoro
