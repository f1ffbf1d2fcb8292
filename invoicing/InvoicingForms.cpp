/*
 * Registers the invoicing windows under their own class names and chooses for each class how it is
 * opened: as a list, as an editor, as a single window, or as a list hosted in another window's
 * panel.
 */
#include "invoicing/InvoicingForms.h"

#include "framework/forms/FormOpeners.h"
#include "invoicing/TaFaktPrijateUhradyForm.h"
#include "invoicing/TaFaktVydaneDoplTextyForm.h"
#include "invoicing/TaFaktVydaneUhradyForm.h"
#include "invoicing/TaFakturyPrijateEditForm.h"
#include "invoicing/TaFakturyPrijateForm.h"
#include "invoicing/TaFakturySplatnostForm.h"
#include "invoicing/TaFakturyPrepravForm.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "invoicing/TaFakturyVydaneForm.h"
#include "invoicing/TaFakturyZasilekForm.h"
#include "invoicing/TaPopisFaktPrepravyFrm.h"
#include "invoicing/TaPopisFaktZasilkyFrm.h"
#include "invoicing/TaTypyPolozekFVFrm.h"

namespace kvoro {

void registerInvoicingForms()
{
    // Issued invoices: the list and its editor, followed by two code lists of theirs.
    registerListForm<TaFakturyVydaneForm>(QStringLiteral("TaFakturyVydaneForm"));
    registerEditForm<TaFakturyVydaneEditForm>(QStringLiteral("TaFakturyVydaneEditForm"));
    registerListForm<TaTypyPolozekFVFrm>(QStringLiteral("TaTypyPolozekFVFrm"));
    registerListForm<TaFaktVydaneDoplTextyForm>(QStringLiteral("TaFaktVydaneDoplTextyForm"));
    // Received invoices: the list and its editor.
    registerListForm<TaFakturyPrijateForm>(QStringLiteral("TaFakturyPrijateForm"));
    registerEditForm<TaFakturyPrijateEditForm>(QStringLiteral("TaFakturyPrijateEditForm"));
    // The payment lists of issued and of received invoices.
    registerListForm<TaFaktVydaneUhradyForm>(QStringLiteral("TaFaktVydaneUhradyForm"));
    registerListForm<TaFaktPrijateUhradyForm>(QStringLiteral("TaFaktPrijateUhradyForm"));
    // The due-date window is the only one registered as a single window.
    registerSingleWindow<TaFakturySplatnostForm>(QStringLiteral("TaFakturySplatnostForm"));
    registerListForm<TaPopisFaktZasilkyFrm>(QStringLiteral("TaPopisFaktZasilkyFrm"));
    registerListForm<TaPopisFaktPrepravyFrm>(QStringLiteral("TaPopisFaktPrepravyFrm"));
    // The invoices of a consignment or transport in the forwarding lists' detail panels.
    registerHostedListForm<TaFakturyZasilekForm>(QStringLiteral("TaFakturyZasilekForm"));
    registerHostedListForm<TaFakturyPrepravForm>(QStringLiteral("TaFakturyPrepravForm"));
}

} // namespace kvoro
