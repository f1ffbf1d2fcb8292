#pragma once

#include "framework/forms/TSabEditCiselnik.h"

#include <QPointer>

namespace kvoro {

// The payments of invoices of one kind, edited in the grid: text, date, amount and document
// number, the amounts summed in the footer. Inside an invoice list ("Úhrady") the list shows the
// focused invoice's payments; a new payment belongs to that invoice and proposes what is left to
// pay, and every stored or deleted payment has the invoice list re-read that invoice's row once
// it is committed.
class InvoicePaymentsForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    struct Kind
    {
        const char* objectName;
        const char* caption;
        const char* relation; // FAKT_VYDANE_UHRADY
        const char* invoiceKey; // ID_FAKT_VYDANE
        const char* generator;
        int message; // of the payments
        int invoiceMessage; // of the invoices
        const char* amountFormat;
    };

    InvoicePaymentsForm(const Kind& kind, QWidget* parent = nullptr);

    // The list of invoices whose focused row the payments belong to.
    void setInvoiceList(TSabCiselnik* invoices) { m_invoices = invoices; }
    TSabCiselnik* invoiceList() const { return m_invoices; }
    QString invoiceKey() const { return QString::fromLatin1(m_kind.invoiceKey); }
    // "select * from FAKT_VYDANE_UHRADY where ID_FAKT_VYDANE = :ID_FAKT_VYDANE": the payments of one invoice.
    QString paymentsOfInvoiceSelect() const;
    // The invoice focused in the invoice list; null without one.
    QVariant focusedInvoice() const;
    // "Nový záznam" is offered only while there is an invoice to pay.
    void updateInsertAction();

    void InsertExecute() override;
    void DeleteExecute() override;

protected:
    void fillNewRow() override;

private:
    void announce(const QVariant& invoice);

    Kind m_kind;
    QPointer<TSabCiselnik> m_invoices;
};

} // namespace kvoro
