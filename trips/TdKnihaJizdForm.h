#pragma once

#include "framework/forms/TSabEditCiselnik.h"

#include <QDate>

class QComboBox;
class QPushButton;

namespace kvoro {

class DateEdit;

// "Kniha jízd": the journeys of one motor vehicle in one period, typed into the grid. The grid
// keeps the odometer, the kilometres and the fuel price consistent with the cell the user typed;
// a new journey starts where the vehicle's latest one ended.
class TdKnihaJizdForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdKnihaJizdForm(QWidget* parent = nullptr);

    QComboBox* vehicleBox() const { return m_vehicleBox; }
    DateEdit* periodFrom() const { return m_from; }
    DateEdit* periodTo() const { return m_to; }
    QPushButton* applyPeriodButton() const { return m_applyPeriod; }
    QPushButton* recomputeButton() const { return m_recompute; }
    // The chosen vehicle's key; null when none.
    QVariant vehicle() const;

    void InsertExecute() override;
    // "Přepočítat stavy tachometru".
    void recomputeOdometer();

protected:
    bool FirstShow() override;
    void fillNewRow() override;
    void closeEvent(QCloseEvent* event) override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    void loadVehicles();
    void loadDrivers();
    void reload();
    // The caption names the vehicle shown; the period as shown is applied.
    void showLoaded();
    void applyPeriod();
    void periodTyped();
    void cellTyped(const QString& field);
    // Departure date or time set: the arrival date follows, and the odometer at the departure.
    void departureSet();
    void setRuleValues(const QVariantMap& values);
    void checkRow();
    void focusColumn(const QString& field);

    TMyIBDataSet* m_vehicles;
    QComboBox* m_vehicleBox;
    DateEdit* m_from;
    DateEdit* m_to;
    QPushButton* m_applyPeriod;
    QPushButton* m_recompute;
    QDate m_appliedFrom;
    QDate m_appliedTo;
    int m_applying = 0;
};

} // namespace kvoro
