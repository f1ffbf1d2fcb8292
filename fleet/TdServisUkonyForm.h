#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Servisní úkony": the operations of servicing, some renewing the lifetime of the part.
class TdServisUkonyForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdServisUkonyForm(QWidget* parent = nullptr);

protected:
    void fillNewRow() override;
};

} // namespace kvoro
