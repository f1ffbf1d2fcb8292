#include "invoicing/InvoicingForms.h"

#include "framework/forms/FormOpeners.h"
#include "invoicing/TaFaktPrijateUhradyForm.h"
#include "invoicing/TaFaktVydaneDoplTextyForm.h"
#include "invoicing/TaFaktVydaneUhradyForm.h"
#include "invoicing/TaFakturyPrijateEditForm.h"
#include "invoicing/TaFakturyPrijateForm.h"
#include "invoicing/TaFakturySplatnostForm.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "invoicing/TaFakturyVydaneForm.h"
#include "invoicing/TaTypyPolozekFVFrm.h"

namespace kvoro {

void registerInvoicingForms()
{
    registerListForm<TaFakturyVydaneForm>(QStringLiteral("TaFakturyVydaneForm"));
    registerEditForm<TaFakturyVydaneEditForm>(QStringLiteral("TaFakturyVydaneEditForm"));
    registerListForm<TaTypyPolozekFVFrm>(QStringLiteral("TaTypyPolozekFVFrm"));
    registerListForm<TaFaktVydaneDoplTextyForm>(QStringLiteral("TaFaktVydaneDoplTextyForm"));
    registerListForm<TaFakturyPrijateForm>(QStringLiteral("TaFakturyPrijateForm"));
    registerEditForm<TaFakturyPrijateEditForm>(QStringLiteral("TaFakturyPrijateEditForm"));
    registerListForm<TaFaktVydaneUhradyForm>(QStringLiteral("TaFaktVydaneUhradyForm"));
    registerListForm<TaFaktPrijateUhradyForm>(QStringLiteral("TaFaktPrijateUhradyForm"));
    registerSingleWindow<TaFakturySplatnostForm>(QStringLiteral("TaFakturySplatnostForm"));
}

} // namespace kvoro
