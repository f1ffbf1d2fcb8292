#pragma once

#include "framework/forms/TSabCiselnik.h"

class QAction;

namespace kvoro {

class InvoiceExporter;
class PaymentsPanel;

// "Faktury vydané": the issued invoices with their currency, states, supplier, customer and
// author for the printout, the payment state in the row colours ("Legenda"), a lock in front of
// the number of a locked invoice, locking and unlocking of the picked invoices and the copy of
// the focused one.
class TaFakturyVydaneForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaFakturyVydaneForm(QWidget* parent = nullptr);

    QAction* ActionLegenda() const { return m_legenda; }
    QAction* ActionKopie() const { return m_kopie; }
    QAction* ActionUzamknout() const { return m_uzamknout; }
    PaymentsPanel* panelUhrady() const { return m_uhrady; }

    // "Vytvořit kopii faktury": a new invoice in the editor filled from the focused one.
    void VytvoritKopii();
    // "Uzamknout"/"Odemknout" over the picked invoices, as the focused one asks.
    void UzamknoutOdemknout();
    void ZobrazitLegendu();
    void DeleteExecute() override;
    // "Aconto" and "FIBU" in the export menu: the picked invoices into a file for the accounting;
    // FIBU marks them exported and locked.
    void itemExportAcontoClick();
    void itemExportFIBUClick();

private:
    bool focusedLocked() const;
    QList<qint64> pickedInvoices() const;
    // The picked invoices through the export, then the list refreshed when it marked them and
    // the user told how many went into the file.
    qsizetype exportPicked(InvoiceExporter& exporter);

    QAction* m_legenda;
    QAction* m_kopie;
    QAction* m_uzamknout;
    PaymentsPanel* m_uhrady;
};

} // namespace kvoro
