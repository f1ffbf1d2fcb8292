#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QDate>

class QAction;

namespace kvoro {

class DataGrid;
class TMyIBDataSet;
class TdStazkyEditAForm;

// "Předlohy pro mzdy": the drivers with their piece-rate and time-rate totals of a period and,
// below, the priced activities of the focused driver, each leading back to its trip-sheet row.
class TdPredlohyMezdForm : public TSabCiselnik
{
    Q_OBJECT
public:
    TdPredlohyMezdForm(const QString& obdobi, const QDate& from, const QDate& to, QWidget* parent = nullptr);

    TMyIBDataSet* IBDataCinnosti() const { return m_activities; }
    DataGrid* GridCinnosti() const { return m_activityGrid; }
    QAction* actZdroj() const { return m_source; }

    void OpenData() override;
    // "Ukázat zdroj výpočtu": the trip sheet of the focused activity on its back-side row.
    TdStazkyEditAForm* ukazatZdroj();

protected:
    bool canEdit() const override { return false; }
    bool needsRelation() const override { return false; }

private:
    void openActivities();

    QString m_obdobi;
    QDate m_from;
    QDate m_to;
    TMyIBDataSet* m_activities;
    DataGrid* m_activityGrid;
    QAction* m_source;
};

} // namespace kvoro
