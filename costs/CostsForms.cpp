#include "costs/CostsForms.h"

#include "costs/TdNakladyNaVozidloForm.h"
#include "costs/TdPeriodickeNakladyForm.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

void registerCostsForms()
{
    registerListForm<TdNakladyNaVozidloForm>(QStringLiteral("TdNakladyNaVozidloForm"));
    registerListForm<TdPeriodickeNakladyForm>(QStringLiteral("TdPeriodickeNakladyForm"));
}

} // namespace kvoro
