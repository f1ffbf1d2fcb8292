#pragma once

#include "framework/forms/TSabCiselnik.h"

class QMenu;

namespace kvoro {

class TaFakturyPrijateEditForm;
class TaFakturyVydaneEditForm;

// The invoices of one consignment or transport, shown in the detail panel of the consignment or
// transport list: every issued or received invoice with an item linked to it. "Nový záznam"
// offers "Vydaná" and "Přijatá" (a new issued or received invoice with the record's lines); "Oprava záznamu"
// opens the invoice in its own editor; a delete removes the whole invoice, never a locked one.
class ForwardingInvoicesList : public TSabCiselnik
{
    Q_OBJECT
public:
    enum class Source { Consignment, Transport };

    ForwardingInvoicesList(Source source, QWidget* parent = nullptr);

    // The menu of "Nový záznam"; shown at the mouse by InsertExecute.
    QMenu* newMenu() const { return m_newMenu; }
    // "Vydaná": a new issued invoice with the lines of the owner's record; null when there is
    // no record or the editor failed to open.
    TaFakturyVydaneEditForm* NovaVydana();
    // "Přijatá": a new received invoice with the lines of the owner's record, its orderer or
    // carrier the supplier.
    TaFakturyPrijateEditForm* NovaPrijata();

    // The rows of the invoices procedure `procedure` ("FAKT_ZASILEK_S(:ID_ZASILKY)") with their currency.
    static QString invoicesSelect(const QString& procedure);

    void InsertExecute() override;
    void EditExecute() override;
    void DeleteExecute() override;

protected:
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    QVariant focused(const char* field) const;

    Source m_source;
    QMenu* m_newMenu;
};

} // namespace kvoro
