#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Dodací podmínky": the delivery terms of forwarding orders, kept through their own editor
// (TsDodaciPodminkyEditForm). A deleted term is only marked and no longer listed.
class TsDodaciPodminkyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsDodaciPodminkyForm(QWidget* parent = nullptr);

    void DeleteExecute() override;
};

} // namespace kvoro
