#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Mzdové tarify": the tariff classes with their hourly rate that drivers are paid by, edited in
// the grid.
class TdMzdoveTarifyForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdMzdoveTarifyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
