#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Definice periodických nákladů na vozidla": recurring costs per vehicle. A definition is not
// changed: it is deleted and entered again, for many vehicles at once, through the wizard.
class TdPeriodickeNakladyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdPeriodickeNakladyForm(QWidget* parent = nullptr);

    void InsertExecute() override;
    void EditExecute() override {}

protected:
    bool canEdit() const override { return true; }
};

} // namespace kvoro
