#pragma once

#include "fleet/VehicleRecordEdit.h"

class QLineEdit;

namespace kvoro {

// The editor of one accident ("Dopravní nehody"): its number, vehicle and driver, the damage in
// a currency settled on a date, the rate of that date taken from the rate lists unless the user
// typed another and wants to keep it, and the amount in home currency.
class TdNehodyEditForm : public VehicleRecordEdit
{
    Q_OBJECT
public:
    explicit TdNehodyEditForm(QWidget* parent = nullptr);

    // Reads the rates valid on the settlement date again (the currency drop-down lists them).
    void NactiKurzy();
    // Takes the list's rate of the chosen currency, asking first when a typed rate differs.
    void PrevzitKurz();
    // The rate of one unit and the amount in home currency from the amount and the typed rate.
    void Prepocitat();
    // The currency button: the rates of the settlement date, to choose from.
    void vybratMenu();
    bool KurzZadanUzivatelem() const { return m_rateTyped; }

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    void reopenLookups() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row of the chosen currency in the rates of the settlement date, or -1.
    int rateRow() const;

    TMyIBDataSet* m_kurzy;
    QComboBox* m_mena;
    QComboBox* m_ridic;
    QLineEdit* m_castka;
    QLineEdit* m_kurz;
    bool m_rateTyped = false;
};

} // namespace kvoro
