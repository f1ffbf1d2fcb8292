#pragma once

#include "framework/forms/TSabEditCiselnik.h"

#include <QDate>

namespace kvoro {

class CurrencyRate;

// "Náklady na vozidlo": every cost charged to a vehicle in a period, edited in the grid. Costs
// typed here are rows of DOP_NAKLADY_NA_VOZIDLO; a cost that another record carries (a tyre
// change, an inspection, a trip sheet …) is read-only here and opens that record's editor.
class TdNakladyNaVozidloForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdNakladyNaVozidloForm(QWidget* parent = nullptr);

    // The period the list reads; the filter sets it before every load.
    void setPeriod(const QDate& from, const QDate& to);
    QDate periodFrom() const { return m_from; }
    QDate periodTo() const { return m_to; }

    void OpenData() override;
    void EditExecute() override;
    void DeleteExecute() override;
    // The record the focused foreign cost belongs to, opened in its editor; false for a direct cost.
    bool openOrigin();

    // The drop-down buttons of the vehicle, currency and fee-code columns.
    void pickVehicle();
    void pickCurrency();
    void pickFeeCode();

protected:
    void fillNewRow() override;
    void beforeNewRowPosted() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    bool FirstShow() override;

private:
    void reloadLookups();
    void currentRowChanged();
    void checkRow();
    void rereadRow(const QVariant& number);
    QVariant focusedKeyOf(const QString& listClass) const;

    TMyIBDataSet* m_vehicles;
    TMyIBDataSet* m_currencies;
    TMyIBDataSet* m_feeCodes;
    CurrencyRate* m_rate;
    QDate m_from;
    QDate m_to;
};

} // namespace kvoro
