#pragma once

#include "framework/filter/TSabFiltr.h"

class QComboBox;
class QSpinBox;

namespace kvoro {

class DateEdit;
class TdNakladyNaVozidloForm;
class TMyIBDataSet;

// "Náklady na vozidlo - filtr": the generic filter with the period of the costs (a month of a
// year or free dates) and the supplier.
class TdNakladyNaVozidloFiltrFrm : public TSabFiltr
{
    Q_OBJECT
public:
    explicit TdNakladyNaVozidloFiltrFrm(TdNakladyNaVozidloForm* list);

    DateEdit* EditOd() const { return m_od; }
    DateEdit* EditDo() const { return m_do; }
    QComboBox* ComboMesic() const { return m_mesic; }
    QSpinBox* EditRok() const { return m_rok; }
    QComboBox* ComboDodavatel() const { return m_dodavatel; }

    bool VytvorSQL() override;
    bool PrefiltrujDataset() override;
    // The month list closed or the year changed: the dates follow.
    void periodChanged();

protected:
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    void showEvent(QShowEvent* event) override;

private:
    void reloadSuppliers();

    TdNakladyNaVozidloForm* m_costs;
    DateEdit* m_od;
    DateEdit* m_do;
    QComboBox* m_mesic;
    QSpinBox* m_rok;
    QComboBox* m_dodavatel;
};

} // namespace kvoro
