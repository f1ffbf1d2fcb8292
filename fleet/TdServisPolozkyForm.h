#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Servisní položky na vozidle": the serviced parts of a vehicle, some with a watched lifetime.
class TdServisPolozkyForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdServisPolozkyForm(QWidget* parent = nullptr);

protected:
    void fillNewRow() override;
};

} // namespace kvoro
