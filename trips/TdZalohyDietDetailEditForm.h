#pragma once

#include "framework/forms/TSabDetailEdit.h"

#include <QDate>

class QComboBox;
class QLineEdit;

namespace kvoro {

class CurrencyRate;

// One item of a travel advance: an amount in one currency with the currency's rate on the
// advance's date. The advance's editor stores it with the advance.
class TdZalohyDietDetailEditForm : public TSabDetailEdit
{
    Q_OBJECT
public:
    // `items`: the advance's item rows; `advanceId` and `date`: the advance's key and date.
    TdZalohyDietDetailEditForm(TMyIBDataSet* items, const QVariant& advanceId, const QDate& date, QWidget* parent);

    bool FormShow() override;
    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;

private:
    // The chosen currency's code, and its rate on the advance's date as the typed rate.
    void currencyChosen();

    CurrencyRate* m_rate;
    QVariant m_advanceId;
    QDate m_date;
    TMyIBDataSet* m_currencies;
    QComboBox* m_currency;
    QLineEdit* m_amount;
};

} // namespace kvoro
