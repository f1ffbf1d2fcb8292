#pragma once

#include "framework/forms/TSabEdit.h"

namespace kvoro {

// The editor of one bank ("Banky").
class TaBankyEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TaBankyEditForm(QWidget* parent = nullptr);
};

} // namespace kvoro
