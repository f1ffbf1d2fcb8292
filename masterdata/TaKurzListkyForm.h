#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Kurzovní lístky": the dated exchange-rate lists, each edited with all its rates in
// TaKurzListkyEditForm; the import of the bank's yearly file opens from its toolbar.
class TaKurzListkyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaKurzListkyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
