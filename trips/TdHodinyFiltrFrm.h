#pragma once

#include "framework/filter/TSabObdobiFiltr.h"

namespace kvoro {

class TSabCiselnik;

// "Období pro výpočet odpracovaných hodin": opens the worked hours of the period.
class TdHodinyFiltrFrm : public TSabObdobiFiltr
{
    Q_OBJECT
public:
    explicit TdHodinyFiltrFrm(QWidget* parent = nullptr);

    TSabCiselnik* pokracovat();

protected:
    void BtnProvestClick() override { pokracovat(); }
};

} // namespace kvoro
