#pragma once

#include "framework/filter/TSabFiltr.h"

class QComboBox;

namespace kvoro {

// The company filter: the generic filter with "Vozový park", which keeps the companies that run
// vehicles of the chosen kind.
class TaFirmyFiltrForm : public TSabFiltr
{
    Q_OBJECT
public:
    explicit TaFirmyFiltrForm(TSabCiselnik* list);

    QComboBox* ComboVozovyPark() const { return m_druhy; }
    // Re-reads the vehicle kinds; false after "Nelze načíst druhy vozidel." was shown.
    bool NactiDruhyVozidel();

    bool VytvorSQL() override;

private:
    QComboBox* m_druhy;
};

} // namespace kvoro
