#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Výměny provozních náplní": changes of oils, coolants and the like, with the next change due.
class TdVymenyNaplniForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdVymenyNaplniForm(QWidget* parent = nullptr);
};

} // namespace kvoro
