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
    QAction* actionVytvoritDietu() const { return m_vytvoritDietu; }
    QAction* actionOtevritDietu() const { return m_otevritDietu; }

private:
    // The per-diem actions follow the current sheet.
    void updatePerDiemActions();

    QAction* m_novaKopie;
    QAction* m_vytvoritDietu;
    QAction* m_otevritDietu;
    QAction* m_nastaveni;
};

} // namespace kvoro
