#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Typy položek": the accounting item types of issued invoices, with the VAT rate kind ("0",
// "N" reduced, "V" standard) and the description, price and quantity an item of the type starts
// with.
class TaTypyPolozekFVFrm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaTypyPolozekFVFrm(QWidget* parent = nullptr);

protected:
    void fillNewRow() override;
};

} // namespace kvoro
