#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Manipulace s pneu": kinds of tyre handling (fitting, swapping, repair …), edited in the grid.
class TdPneuManipulaceForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdPneuManipulaceForm(QWidget* parent = nullptr);
};

} // namespace kvoro
