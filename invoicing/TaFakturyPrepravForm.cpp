/*
 * The invoices of one transport: the forwarding-invoices list in transport mode, with its rows
 * coming from FAKT_PREPRAV_S.
 */
#include "invoicing/TaFakturyPrepravForm.h"

namespace kvoro {

TaFakturyPrepravForm::TaFakturyPrepravForm(QWidget* parent) : ForwardingInvoicesList(Source::Transport, parent)
{
    setObjectName(QStringLiteral("TaFakturyPrepravForm"));
    setWindowTitle(QStringLiteral("Faktury přeprav"));
}

QString TaFakturyPrepravForm::hostedSelect()
{
    return invoicesSelect(QStringLiteral("FAKT_PREPRAV_S(:ID_PREPRAVY)"));
}

QString TaFakturyPrepravForm::hostedParameter()
{
    // This name must match the :ID_PREPRAVY placeholder of hostedSelect.
    return QStringLiteral("ID_PREPRAVY");
}

} // namespace kvoro
