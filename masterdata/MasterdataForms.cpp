#include "masterdata/MasterdataForms.h"

#include "framework/forms/FormOpeners.h"
#include "masterdata/MasterdataHost.h"
#include "masterdata/TaBankyEditForm.h"
#include "masterdata/TaBankyForm.h"
#include "masterdata/TaFirmyEditForm.h"
#include "masterdata/TaFirmyForm.h"
#include "masterdata/TaFirmyVyberForm.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TaPlatebniKartyForm.h"
#include "masterdata/TaSazbyDPHFrm.h"
#include "masterdata/TaStatyEditForm.h"
#include "masterdata/TaStatyForm.h"
#include "masterdata/TaStrediskaEditForm.h"
#include "masterdata/TaStrediskaForm.h"
#include "masterdata/TaTypyFiremForm.h"
#include "masterdata/TaVyberFirmyStrediskaForm.h"
#include "masterdata/TdCinnostiForm.h"
#include "masterdata/TdDruhyNakladuForm.h"
#include "masterdata/TdKodyPoplatkuEditForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "masterdata/TsDodaciPodminkyEditForm.h"
#include "masterdata/TsDodaciPodminkyForm.h"
#include "masterdata/TsDruhyNastavebForm.h"

namespace kvoro {

namespace {
MasterdataHost* g_host = nullptr;
} // namespace

MasterdataHost* masterdataHost()
{
    return g_host;
}

void registerMasterdataForms(MasterdataHost& host)
{
    g_host = &host;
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
    registerListForm<TaFirmyForm>(QStringLiteral("TaFirmyForm"));
    registerEditForm<TaFirmyEditForm>(QStringLiteral("TaFirmyEditForm"));
    registerListForm<TaFirmyVyberForm>(QStringLiteral("TaFirmyVyberForm"));
    registerListForm<TaBankyForm>(QStringLiteral("TaBankyForm"));
    registerEditForm<TaBankyEditForm>(QStringLiteral("TaBankyEditForm"));
    registerListForm<TaTypyFiremForm>(QStringLiteral("TaTypyFiremForm"));
    registerListForm<TaStrediskaForm>(QStringLiteral("TaStrediskaForm"));
    registerEditForm<TaStrediskaEditForm>(QStringLiteral("TaStrediskaEditForm"));
    registerListForm<TaStatyForm>(QStringLiteral("TaStatyForm"));
    registerEditForm<TaStatyEditForm>(QStringLiteral("TaStatyEditForm"));
    TaVyberFirmyStrediskaForm::registerOpener();
}

} // namespace kvoro
