#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Firmy": the address book — customers, carriers, places, suppliers and the own firms — with
// the company filter ("Vozový park") and the company print data. Kept through TaFirmyEditForm.
class TaFirmyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaFirmyForm(QWidget* parent = nullptr);

    // The select of the list: the companies with the names of their states.
    static QString selectText();

    // Suppliers only ("DODAVATEL = 'T'"); set before the list is shown.
    void SetDodavatele(bool dodavatele);
};

} // namespace kvoro
