#pragma once

#include "framework/filter/TSabObdobiFiltr.h"

namespace kvoro {

class TdPredlohyMezdForm;

// "Období pro vypracování předloh mezd": opens the wage templates by activity for the period.
class TdMzdyFiltrForm : public TSabObdobiFiltr
{
    Q_OBJECT
public:
    explicit TdMzdyFiltrForm(QWidget* parent = nullptr);

    // "Pokračovat": the templates' window, or null when the period was refused.
    TdPredlohyMezdForm* pokracovat();

protected:
    void BtnProvestClick() override { pokracovat(); }
};

// The period of a wage dialog, refused with its sentence when "Do" lies before "Od".
bool wagePeriodAccepted(const TSabObdobiFiltr& filter);

} // namespace kvoro
