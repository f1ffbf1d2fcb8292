#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Státy": the states of addresses, each with its currency; the home state is the one flagged
// "Tuzemský stát". Kept through TaStatyEditForm.
class TaStatyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaStatyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
