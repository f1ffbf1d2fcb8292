#include "masterdata/MasterdataForms.h"

#include "framework/forms/FormOpeners.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TaPlatebniKartyForm.h"
#include "masterdata/TaSazbyDPHFrm.h"
#include "masterdata/TdCinnostiForm.h"
#include "masterdata/TdDruhyNakladuForm.h"
#include "masterdata/TdKodyPoplatkuEditForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "masterdata/TsDodaciPodminkyEditForm.h"
#include "masterdata/TsDodaciPodminkyForm.h"
#include "masterdata/TsDruhyNastavebForm.h"

namespace kvoro {

void registerMasterdataForms()
{
    registerListForm<TdKodyPoplatkuForm>(QStringLiteral("TdKodyPoplatkuForm"));
    registerEditForm<TdKodyPoplatkuEditForm>(QStringLiteral("TdKodyPoplatkuEditForm"));
    registerListForm<TaMestaForm>(QStringLiteral("TaMestaForm"));
    registerListForm<TaSazbyDPHFrm>(QStringLiteral("TaSazbyDPHFrm"));
    registerListForm<TaPlatebniKartyForm>(QStringLiteral("TaPlatebniKartyForm"));
    registerListForm<TdCinnostiForm>(QStringLiteral("TdCinnostiForm"));
    registerListForm<TdDruhyNakladuForm>(QStringLiteral("TdDruhyNakladuForm"));
    registerListForm<TsDruhyNastavebForm>(QStringLiteral("TsDruhyNastavebForm"));
    registerListForm<TsDodaciPodminkyForm>(QStringLiteral("TsDodaciPodminkyForm"));
    registerEditForm<TsDodaciPodminkyEditForm>(QStringLiteral("TsDodaciPodminkyEditForm"));
}

} // namespace kvoro
