#pragma once

#include "framework/forms/TSabEdit.h"

namespace kvoro {

// The editor of one delivery term ("Dodací podmínky").
class TsDodaciPodminkyEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TsDodaciPodminkyEditForm(QWidget* parent = nullptr);

protected:
    void fillNewRecord() override;
};

} // namespace kvoro
