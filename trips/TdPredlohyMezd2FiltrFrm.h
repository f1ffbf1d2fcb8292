#pragma once

#include "framework/filter/TSabObdobiFiltr.h"

namespace kvoro {

class TdMzdy2Form;

// "Období pro vypracování předloh mezd" of the wages by share of invoicing: computes the chosen
// month in the database, then opens its rows.
class TdPredlohyMezd2FiltrFrm : public TSabObdobiFiltr
{
    Q_OBJECT
public:
    explicit TdPredlohyMezd2FiltrFrm(QWidget* parent = nullptr);

    // "Pokračovat": the month's list, or null when the computation failed (the dialog stays).
    TdMzdy2Form* pokracovat();

protected:
    void BtnProvestClick() override { pokracovat(); }
};

} // namespace kvoro
