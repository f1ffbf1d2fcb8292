/*
 * The payments list of received invoices: the shared payments form given its name, title, table,
 * invoice key column, key generator, two change messages and amount mask.
 */
#include "invoicing/TaFaktPrijateUhradyForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TaFaktPrijateUhradyForm::TaFaktPrijateUhradyForm(QWidget* parent)
    : InvoicePaymentsForm({"TaFaktPrijateUhradyForm", "Úhrady faktur přijatých", "FAKT_PRIJATE_UHRADY", "ID_FAKT_PRIJATE",
                           "GEN_FAKT_PRIJATE_UHRADY_ID", FAKT_PRIJATE_UHRADY_CHANGE, FAKT_PRIJATE_CHANGE, "# ### ### ##0.00"},
                          parent)
{
}

} // namespace kvoro
