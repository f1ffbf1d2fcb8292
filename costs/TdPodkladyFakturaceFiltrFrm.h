#pragma once

#include "costs/CalendarPeriodDialog.h"
#include "framework/forms/TSabCiselnik.h"

class QLineEdit;
class QToolButton;

namespace kvoro {

// "Období pro předlohy fakturace": the period and the company whose invoicing bases are listed.
class TdPodkladyFakturaceFiltrFrm : public CalendarPeriodDialog, private TransferTarget
{
    Q_OBJECT
public:
    explicit TdPodkladyFakturaceFiltrFrm(QWidget* parent = nullptr);

    QLineEdit* EditFirma() const { return m_firma; }
    QToolButton* BtnFirma() const { return m_btnFirma; }
    QVariant companyId() const { return m_companyId; }
    // The button of "Firma:": the company list for picking, limited by the typed name, else to
    // customers.
    TSabCiselnik* pickCompany();

protected:
    bool canContinue() override;
    bool prepare(PeriodListForm* list) override;

private:
    void transferValue(const QVariant& value, int mark) override;

    QLineEdit* m_firma;
    QToolButton* m_btnFirma;
    QVariant m_companyId;
};

} // namespace kvoro
