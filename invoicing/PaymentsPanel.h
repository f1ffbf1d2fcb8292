#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QTimer;
class QWidget;

namespace kvoro {

class InvoicePaymentsForm;
class TSabCiselnik;

// "Úhrady" of an invoice list: a panel 145 px high above the list's bottom panel holding the
// focused invoice's payments as a hosted list. The toolbar button shows and releases it; the
// payments are read again 300 ms after the focused invoice last changed, so moving through the
// list reads them once when the focus rests.
class PaymentsPanel : public QObject
{
    Q_OBJECT
public:
    PaymentsPanel(TSabCiselnik* invoices, std::function<InvoicePaymentsForm*()> create);

    QAction* action() const { return m_action; }
    QWidget* panel() const { return m_panel; }
    QTimer* timer() const { return m_timer; }
    // The payments shown; null while the panel is off.
    InvoicePaymentsForm* payments() const { return m_payments; }

    void toggle();
    // Reads the payments of the invoice focused now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSabCiselnik* m_invoices;
    std::function<InvoicePaymentsForm*()> m_create;
    QAction* m_action;
    QWidget* m_panel;
    QTimer* m_timer;
    QPointer<InvoicePaymentsForm> m_payments;
};

} // namespace kvoro
