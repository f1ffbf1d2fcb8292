#pragma once

#include "framework/forms/TSabDetailEdit.h"

#include <QDateTime>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kvoro {

// One stay of a per-diem record: the state, its start and end typed as a date and a time each,
// and the overrides of the daily rate, its currency, the exchange rate and the pocket money.
// The stay goes into the record's cached rows; the record computes its per diem when it saves.
class TdEvidenceDietDetailForm : public TSabDetailEdit
{
    Q_OBJECT
public:
    struct NewStay
    {
        QVariant masterId;
        int number = 1;
        QDateTime start; // the end of the record's last stay, when there is one
        QVariant stateId; // from a route template
    };

    TdEvidenceDietDetailForm(TMyIBDataSet* stays, const NewStay& defaults, QWidget* parent = nullptr);

    bool FormShow() override;
    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;

private:
    // Date and time of one end of the stay into its field; false when the typed time is no time.
    bool joinMoment(bool end);
    void showMoments();
    void showHours();
    void stateChosen();

    NewStay m_defaults;
    TMyIBDataSet* m_states;
    TMyIBDataSet* m_currencies;
    QComboBox* m_state;
    QLineEdit* m_dateFrom;
    QLineEdit* m_timeFrom;
    QLineEdit* m_dateTo;
    QLineEdit* m_timeTo;
    QLabel* m_hours;
    QLineEdit* m_meals;
};

} // namespace kvoro
