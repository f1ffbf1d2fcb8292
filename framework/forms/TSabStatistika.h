#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/routines/ValueEdits.h"

namespace kvoro {

// A read-only analysis list whose data depend on parameters chosen in the window: "Zobrazit"
// loads them, and turns bold while the parameters differ from what is shown.
class TSabStatistika : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TSabStatistika(QWidget* parent = nullptr);

    QPushButton* BtnZobrazit() const { return m_btnZobrazit; }
    QWidget* PanelFiltr() const { return m_panelFiltr; }
    // "Zobrazit": opens the data and marks the parameters as shown.
    void NactiStatistiku();
    void setParametersChanged(bool changed);
    bool parametersChanged() const { return m_changed; }

protected:
    bool canEdit() const override { return false; }
    bool needsRelation() const override { return false; }

private:
    QWidget* m_panelFiltr;
    QPushButton* m_btnZobrazit;
    bool m_changed = false;
};

// An analysis over a period: "od:" (first day of this month) and "do:" (today); the select takes
// them as OBDOBI_OD and OBDOBI_DO.
class TSabStatistikaObdobi : public TSabStatistika
{
    Q_OBJECT
public:
    explicit TSabStatistikaObdobi(QWidget* parent = nullptr);

    DateEdit* EditObdobiOd() const { return m_od; }
    DateEdit* EditObdobiDo() const { return m_do; }
    void OpenData() override;

private:
    DateEdit* m_od;
    DateEdit* m_do;
};

} // namespace kvoro
