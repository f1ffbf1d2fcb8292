#pragma once

#include "framework/forms/TSabCiselnik.h"

class QAction;

namespace kvoro {

class PaymentsPanel;

// "Faktury přijaté": the suppliers' invoices with their currency, states and the supplier's IBAN,
// the payment state in the row colours ("Legenda") and the payments of the focused invoice
// ("Úhrady").
class TaFakturyPrijateForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaFakturyPrijateForm(QWidget* parent = nullptr);

    QAction* ActionLegenda() const { return m_legenda; }
    PaymentsPanel* panelUhrady() const { return m_uhrady; }

private:
    QAction* m_legenda;
    PaymentsPanel* m_uhrady;
};

} // namespace kvoro
