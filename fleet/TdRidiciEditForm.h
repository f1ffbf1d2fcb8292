#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"
#include "framework/routines/ValueEdits.h"

#include <QDate>

class QComboBox;
class QLineEdit;

namespace kvoro {
class CompanyPicker;
}

namespace kvoro {

// The editor of one driver ("Řidiči"): the personal number drawn at the save unless typed, the
// company picked by name, the cost centre and wage tariff, and the leaving date that takes the
// driver out of every look-up at once.
class TdRidiciEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdRidiciEditForm(QWidget* parent = nullptr);

    // The company picker, limited to the name typed into the company box.
    void VybratFirmu();
    // Sets the company and shows its name; a cost centre of another company is cleared.
    void setFirma(const QVariant& idFirmy);
    // The wage-tariff list as a picker for the driver's tariff.
    void vybratTarif();
    // Leaving the leaving date: a date after today is questioned, and kept.
    void DatOdchoduExit();

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    bool FirstShow() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A cost centre of another company is cleared.
    void companyChanged(const QVariant& idFirmy);
    QWidget* withButton(QWidget* control, const QString& name, const QString& hint);
    void openTariffs();

    CompanyPicker* m_firma;
    QComboBox* m_stredisko;
    QComboBox* m_tarif;
    DateEdit* m_datOdchodu = nullptr;
    TMyIBDataSet* m_tarify;
    QDate m_checkedLeaving; // the leaving date questioned last
};

} // namespace kvoro
