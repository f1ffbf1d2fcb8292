#pragma once

#include "framework/filter/TSabFiltr.h"

class QComboBox;
class QLineEdit;

namespace kvoro {

class DateEdit;
class FilterPickEdit;

// The filter of the transport list: the generic filter with the month and year of the agreement,
// the state, the loading and unloading dates and postcodes of the consignments aboard, the
// carrier and the tractor.
class TsPrepravyFiltrForm : public TSabFiltr
{
    Q_OBJECT
public:
    explicit TsPrepravyFiltrForm(TSabCiselnik* list);

    QComboBox* ComboMesic() const { return m_mesic; }
    QLineEdit* EditRok() const { return m_rok; }
    QComboBox* ComboStav() const { return m_stav; }
    DateEdit* date(int which) const { return m_dates[which]; } // nakl. od, nakl. do, vykl. od, vykl. do
    QLineEdit* EditPscNakladky() const { return m_pscNakladky; }
    QLineEdit* EditPscVykladky() const { return m_pscVykladky; }
    FilterPickEdit* Dopravce() const { return m_dopravce; }
    FilterPickEdit* SPZ() const { return m_spz; }

    bool ownCondition(QString& condition);
    bool VytvorSQL() override;
    void StoreRestoreValues(const QString& name, bool store) override;
    void clearOwn();

private:
    QWidget* m_panel;
    QComboBox* m_mesic;
    QLineEdit* m_rok;
    QComboBox* m_stav;
    DateEdit* m_dates[4];
    QLineEdit* m_pscNakladky;
    QLineEdit* m_pscVykladky;
    FilterPickEdit* m_dopravce;
    FilterPickEdit* m_spz;
};

} // namespace kvoro
