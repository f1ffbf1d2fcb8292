#pragma once

#include "framework/forms/TSabForm.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace kvoro {

class DateEdit;
class ListGrid;
class TMyIBDataSet;
class TSabCiselnik;

// "Zádání periodických nákladů": the vehicles in service on the first page, one recurring cost on
// the second, stored for every chosen vehicle in one transaction — all of them or none.
class TdPeriodickeNakladyWizardForm : public TSabForm
{
    Q_OBJECT
public:
    // `list` is refreshed after the definitions are stored; it may close meanwhile.
    explicit TdPeriodickeNakladyWizardForm(TSabCiselnik* list, QWidget* parent = nullptr);

    ListGrid* GridVozidla() const { return m_grid; }
    TMyIBDataSet* Vozidla() const { return m_vehicles; }
    QPushButton* BtnPredchozi() const { return m_back; }
    QPushButton* BtnDalsi() const { return m_next; }
    QLineEdit* EditCastka() const { return m_castka; }
    DateEdit* EditPrvniPlatba() const { return m_prvni; }
    DateEdit* EditPosledniPlatba() const { return m_posledni; }
    QSpinBox* EditPerioda() const { return m_perioda; }
    QLabel* LabelMesicu() const { return m_mesicu; }
    QLineEdit* EditPopis() const { return m_popis; }
    int page() const;

    // "Další >" on the first page, "Dokončit" on the second.
    void next();
    void back();

protected:
    bool FirstShow() override;

private:
    bool finish();

    QPointer<TSabCiselnik> m_list;
    QStackedWidget* m_pages;
    TMyIBDataSet* m_vehicles;
    ListGrid* m_grid;
    QLineEdit* m_castka;
    DateEdit* m_prvni;
    DateEdit* m_posledni;
    QSpinBox* m_perioda;
    QLabel* m_mesicu;
    QLineEdit* m_popis;
    QPushButton* m_back;
    QPushButton* m_next;
};

} // namespace kvoro
