#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"
#include "framework/routines/ValueEdits.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvoro {

class RecordLookups;
class TdUsporadaniNapravForm;

// The editor of one vehicle ("Vozidla"): the vehicle number drawn at the save unless typed, the
// carrier and its cost centre, drivers and regular trailer, the kind that decides whether fuel
// and consumption norms apply, the axle layout chosen in its picker, and the retirement date that
// takes the vehicle out of the list and every look-up.
class TdVozidlaEditForm : public TSabEdit, private TransferTarget
{
    Q_OBJECT
public:
    explicit TdVozidlaEditForm(QWidget* parent = nullptr);

    // Sets the company; a cost centre, driver or crew mate not of that company is cleared.
    void setFirma(const QVariant& idFirmy);
    // The company picker, limited to carriers.
    void VybratFirmu();
    // Leaving the retirement date: a date after today is questioned, and kept.
    void VyrazenoExit();
    // The axle-layout picker over this vehicle; null when the record is not open.
    TdUsporadaniNapravForm* vybratNapravy();
    // Whether the kind makes the fuel and norms apply (a motor vehicle).
    bool fuelApplies() const { return m_fuelApplies; }

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    bool FirstShow() override;
    bool beginNext() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void transferValue(const QVariant& value, int mark) override;
    QComboBox* addCombo(const QString& name, const QString& label, const QString& buttonName, const QString& hint);
    QWidget* withButton(QWidget* control, const QString& name, const QString& hint);
    QPushButton* buttonOf(QWidget* control) const;
    bool reopen(TMyIBDataSet& lookup, const QVariantMap& params, const QString& failure);
    void openOwnLookups();
    void reopenForCompany(bool clearForeign);
    void updateClass();
    void showLayout();
    void showCurrency();
    void openList(const QString& className, const QString& field, const QString& condition = {});

    QComboBox* m_firma;
    QComboBox* m_stredisko;
    QComboBox* m_ridic;
    QComboBox* m_zavoznik;
    QComboBox* m_pripojne;
    QComboBox* m_druh;
    QComboBox* m_palivo;
    QComboBox* m_skupina;
    QLineEdit* m_napravy;
    QList<QWidget*> m_motorOnly;
    QList<QLabel*> m_currencyLabels;
    DateEdit* m_vyrazeno = nullptr;
    RecordLookups* m_lookups;
    TMyIBDataSet* m_firmy;
    TMyIBDataSet* m_strediska;
    TMyIBDataSet* m_ridici;
    TMyIBDataSet* m_zavoznici;
    TMyIBDataSet* m_prives;
    TMyIBDataSet* m_skupiny;
    bool m_fuelApplies = true;
    bool m_settingCompany = false;
    QDate m_checkedRetirement; // the retirement date questioned last
};

} // namespace kvoro
