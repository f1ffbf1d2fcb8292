#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Uživatelé": the application profiles of login names (full name, telephones, e-mail),
// edited in the grid.
class TaUzivateleForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaUzivateleForm(QWidget* parent = nullptr);

protected:
    void fillNewRow() override;
};

} // namespace kvoro
