#pragma once

#include "framework/forms/TSabEditCiselnik.h"

class QAction;

namespace kvoro {

class TaPlatebniKartyCenyFrm;

// "Platební karty": the fuel cards of the firm, edited in the grid; "Ceny PHM" opens the fuel
// prices of the focused card.
class TaPlatebniKartyForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaPlatebniKartyForm(QWidget* parent = nullptr);

    // "Ceny PHM": the fuel-price list of the focused card; null when no stored card is focused.
    TaPlatebniKartyCenyFrm* CenyPHMExecute();

protected:
    void fillNewRow() override;

private:
    QAction* m_cenyPHM;
};

} // namespace kvoro
