#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Stazky": the trip sheets of the fleet with their vehicles, crew and kilometres.
class TdStazkyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdStazkyForm(QWidget* parent = nullptr);

    QAction* actionNovaKopie() const { return m_novaKopie; }

private:
    QAction* m_novaKopie;
};

} // namespace kvoro
