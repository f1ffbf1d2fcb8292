#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Druhy provozních náplní": the kinds of operating fillings (oils, coolants …).
class TdDruhyNaplniForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdDruhyNaplniForm(QWidget* parent = nullptr);
};

} // namespace kvoro
