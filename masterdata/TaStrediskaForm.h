#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Střediska": the cost centres of every firm, with the firm's name; kept through
// TaStrediskaEditForm.
class TaStrediskaForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaStrediskaForm(QWidget* parent = nullptr);
};

} // namespace kvoro
