#include "forwarding/ForwardingForms.h"

#include "forwarding/TsZasilkyEditForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

void registerForwardingForms()
{
    registerListForm<TsZasilkyForm>(QStringLiteral("TsZasilkyForm"));
    registerEditForm<TsZasilkyEditForm>(QStringLiteral("TsZasilkyEditForm"));
}

} // namespace kvoro
