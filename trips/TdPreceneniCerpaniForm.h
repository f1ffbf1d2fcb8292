#pragma once

#include "framework/forms/TSabForm.h"

class QLineEdit;
class QPushButton;

namespace kvoro {

class DateEdit;

// "Přecenění čerpání": one price per litre on every home-currency fuel draw of the trip sheets
// departing in a period, in one transaction with the cash settlement of those sheets.
class TdPreceneniCerpaniForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TdPreceneniCerpaniForm(QWidget* parent = nullptr);

    DateEdit* EditOd() const { return m_od; }
    DateEdit* EditDo() const { return m_do; }
    QLineEdit* EditCena() const { return m_cena; }
    QPushButton* BtnOK() const { return m_ok; }

    // "OK": re-prices and closes; false (shown) when refused or failed, the window stays.
    bool provest();

private:
    DateEdit* m_od;
    DateEdit* m_do;
    QLineEdit* m_cena;
    QPushButton* m_ok;
};

} // namespace kvoro
