#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Zálohy na cesty": the travel advances handed to drivers, with the trip sheet that took each.
class TdZalohyDietForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdZalohyDietForm(QWidget* parent = nullptr);
};

} // namespace kvoro
