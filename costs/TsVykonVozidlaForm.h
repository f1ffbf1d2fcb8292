#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabStatistika.h"

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace kvoro {

class BarChartView;

// "Výkon vozidla za období": the transports of one forwarding vehicle in a period, and two charts
// of all vehicles for the same period. The charts are read only when one of them is looked at
// after the period changed.
class TsVykonVozidlaForm : public TSabStatistikaObdobi, private TransferTarget
{
    Q_OBJECT
public:
    explicit TsVykonVozidlaForm(QWidget* parent = nullptr);

    QTabWidget* Pages() const { return m_pages; }
    BarChartView* GrafKm() const { return m_km; }
    BarChartView* GrafCeny() const { return m_ceny; }
    QLineEdit* EditVozidlo() const { return m_vozidlo; }
    QVariant vehicleId() const { return m_vehicleId; }
    void setVehicle(const QVariant& id);
    // The forwarding vehicles' plates for picking.
    TSabCiselnik* pickVehicle();
    bool chartsStale() const { return m_chartsStale; }

    void OpenData() override;

protected:
    bool FirstShow() override;

private:
    void transferValue(const QVariant& value, int mark) override;
    void readChartsIfSeen();

    QTabWidget* m_pages;
    BarChartView* m_km;
    BarChartView* m_ceny;
    QLineEdit* m_vozidlo;
    QToolButton* m_btnVozidlo;
    QVariant m_vehicleId;
    bool m_chartsStale = false;
};

} // namespace kvoro
