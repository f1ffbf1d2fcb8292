#pragma once

#include "framework/forms/TSabForm.h"
#include "trips/TripBatches.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kvoro {

class DateEdit;

// "Vytvoření prázdných stazek pro vybraná vozidla a období": the motor vehicles in use with their
// usual trailer and crew, changeable here for this run only; one empty sheet per selected
// vehicle and chosen weekday of the period, each committed on its own. A vehicle whose days all
// went through is deselected, so a second press repeats only the others; days that already have
// a sheet are passed over.
class TdGenerovaniStazekForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TdGenerovaniStazekForm(QWidget* parent = nullptr);

    QTableWidget* Grid() const { return m_grid; }
    DateEdit* EditOd() const { return m_od; }
    DateEdit* EditDo() const { return m_do; }
    QCheckBox* day(int dayOfWeek) const { return m_days[size_t(dayOfWeek - 1)]; }
    QProgressBar* progress() const { return m_progress; }

    // "Generovat stazky": the number of sheets made.
    int generovat();
    // "Přerušit": the run stops after the sheet being made.
    void prerusit() { m_cancelled = true; }

protected:
    bool FirstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    TripBatches::VehicleCrew crewOf(int row) const;
    QComboBox* makeChoice(const QList<std::pair<QVariant, QString>>& choices, const QVariant& current, const QString& name);

    DateEdit* m_od;
    DateEdit* m_do;
    std::array<QCheckBox*, 7> m_days{};
    QTableWidget* m_grid;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_generate;
    QPushButton* m_cancel;
    QPushButton* m_close;
    bool m_running = false;
    bool m_cancelled = false;
};

} // namespace kvoro
