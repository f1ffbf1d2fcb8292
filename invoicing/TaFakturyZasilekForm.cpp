/*
 * Lists the invoices of a consignment from the row source FAKT_ZASILEK_S(:ID_ZASILKY).
 * hostedParameter names that row source's parameter.
 */
#include "invoicing/TaFakturyZasilekForm.h"

namespace kvoro {

TaFakturyZasilekForm::TaFakturyZasilekForm(QWidget* parent) : ForwardingInvoicesList(Source::Consignment, parent)
{
    setObjectName(QStringLiteral("TaFakturyZasilekForm"));
    setWindowTitle(QStringLiteral("Faktury zásilek"));
}

QString TaFakturyZasilekForm::hostedSelect()
{
    return invoicesSelect(QStringLiteral("FAKT_ZASILEK_S(:ID_ZASILKY)"));
}

QString TaFakturyZasilekForm::hostedParameter()
{
    return QStringLiteral("ID_ZASILKY");
}

} // namespace kvoro
