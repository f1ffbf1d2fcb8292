/*
 * The payments list of issued invoices; it differs from the received one only in its names and a
 * shorter amount mask.
 */
#include "invoicing/TaFaktVydaneUhradyForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TaFaktVydaneUhradyForm::TaFaktVydaneUhradyForm(QWidget* parent)
    : InvoicePaymentsForm({"TaFaktVydaneUhradyForm", "Úhrady faktur vydaných", "FAKT_VYDANE_UHRADY", "ID_FAKT_VYDANE",
                           "GEN_FAKT_VYDANE_UHRADY_ID", FAKT_VYDANE_UHRADY_CHANGE, FAKT_VYDANE_CHANGE, "# ### ##0.00"},
                          parent)
{
}

} // namespace kvoro
