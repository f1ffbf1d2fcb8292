#include "invoicing/InvoicingForms.h"

#include "framework/forms/FormOpeners.h"
#include "invoicing/TaFaktVydaneDoplTextyForm.h"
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
}

} // namespace kvoro
