#include "masterdata/MasterdataForms.h"

#include "framework/forms/FormOpeners.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TdKodyPoplatkuEditForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"

namespace kvoro {

void registerMasterdataForms()
{
    registerListForm<TdKodyPoplatkuForm>(QStringLiteral("TdKodyPoplatkuForm"));
    registerEditForm<TdKodyPoplatkuEditForm>(QStringLiteral("TdKodyPoplatkuEditForm"));
    registerListForm<TaMestaForm>(QStringLiteral("TaMestaForm"));
}

} // namespace kvoro
