#pragma once

#include "fleet/TSabRidici.h"

namespace kvoro {

// "Školení bezpečnosti práce": the drivers' work-safety trainings and who gave them.
class TdSkoleniBPForm : public TSabRidici
{
    Q_OBJECT
public:
    explicit TdSkoleniBPForm(QWidget* parent = nullptr);
};

} // namespace kvoro
