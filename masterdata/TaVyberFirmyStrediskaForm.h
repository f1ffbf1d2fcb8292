#pragma once

#include "framework/forms/TSabForm.h"

class QPushButton;

namespace kvoro {

class ListGrid;
class TMyIBDataSet;

// "Výběr firmy a střediska": the user's current firm and cost centre. The upper grid lists the
// firms that have cost centres, the lower one the cost centres of the focused firm; "OK" stores
// the pair in the user's parameter record and the main window shows it.
class TaVyberFirmyStrediskaForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaVyberFirmyStrediskaForm(QWidget* parent = nullptr);

    // Registers the opener of the main window's firm and cost-centre labels.
    static void registerOpener();

    TMyIBDataSet* IBDataFirmy() const { return m_firmy; }
    TMyIBDataSet* IBDataStrediska() const { return m_strediska; }
    ListGrid* GridFirmy() const { return m_gridFirmy; }
    ListGrid* GridStrediska() const { return m_gridStrediska; }
    QPushButton* BtnOK() const { return m_ok; }

    // "OK": true when the choice was stored and the window closes.
    bool Potvrdit();

protected:
    bool FirstShow() override;

private:
    bool openStrediska(const QVariant& idFirmy);

    TMyIBDataSet* m_firmy;
    TMyIBDataSet* m_strediska;
    ListGrid* m_gridFirmy;
    ListGrid* m_gridStrediska;
    QPushButton* m_ok;
    QPushButton* m_storno;
};

} // namespace kvoro
