/*
 * Registers this module's windows by name with the form registry, and stores the host that
 * masterdataHost returns to windows. List, edit and single-window openers come from templates. One
 * form registers itself, and the rate-for-date picker has a hand-written opener.
 * registerMasterdataForms must run before any window reads masterdataHost, which returns null
 * until then. A second call replaces the stored host and registers every name again.
 */
#include "masterdata/MasterdataForms.h"

#include "framework/forms/FormOpeners.h"
#include "masterdata/MasterdataHost.h"
#include "masterdata/TaBankyEditForm.h"
#include "masterdata/TaBankyForm.h"
#include "masterdata/TaFPRadyEditForm.h"
#include "masterdata/TaFPRadyForm.h"
#include "masterdata/TaFVRadyEditForm.h"
#include "masterdata/TaFVRadyForm.h"
#include "masterdata/TaFirmyEditForm.h"
#include "masterdata/TaFirmyForm.h"
#include "masterdata/TaFirmyVyberForm.h"
#include "masterdata/TaKurzListkyEditForm.h"
#include "masterdata/TaKurzListkyForm.h"
#include "masterdata/TaKurzListkyImportForm.h"
#include "masterdata/TaKurzyKDatumuForm.h"
#include "masterdata/TaMenyEditForm.h"
#include "masterdata/TaMenyForm.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TaOvereniPlatcuDphForm.h"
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
#include "masterdata/TsRadyPrepravForm.h"
#include "masterdata/TsRadyZasilekForm.h"

#include <QPointer>

namespace kvoro {

namespace {
// Not owned: the host passed in must outlive every use of masterdataHost().
MasterdataHost* g_host = nullptr;
} // namespace

MasterdataHost* masterdataHost()
{
    return g_host;
}

void registerMasterdataForms(MasterdataHost& host)
{
    g_host = &host;
    // Each template registration uses the class name as its key, so a menu opens a window by the
    // same name as its class.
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
    // This form registers its own opener and chooses its own key.
    TaVyberFirmyStrediskaForm::registerOpener();
    registerListForm<TaMenyForm>(QStringLiteral("TaMenyForm"));
    registerEditForm<TaMenyEditForm>(QStringLiteral("TaMenyEditForm"));
    registerListForm<TaKurzListkyForm>(QStringLiteral("TaKurzListkyForm"));
    registerEditForm<TaKurzListkyEditForm>(QStringLiteral("TaKurzListkyEditForm"));
    registerListForm<TaFVRadyForm>(QStringLiteral("TaFVRadyForm"));
    registerEditForm<TaFVRadyEditForm>(QStringLiteral("TaFVRadyEditForm"));
    registerListForm<TaFPRadyForm>(QStringLiteral("TaFPRadyForm"));
    registerEditForm<TaFPRadyEditForm>(QStringLiteral("TaFPRadyEditForm"));
    registerListForm<TsRadyZasilekForm>(QStringLiteral("TsRadyZasilekForm"));
    registerListForm<TsRadyPrepravForm>(QStringLiteral("TsRadyPrepravForm"));
    // One import at a time: a second opening shows the running one.
    registerSingleWindow<TaKurzListkyImportForm>(QStringLiteral("TaKurzListkyImportForm"));
    registerSingleWindow<TaOvereniPlatcuDphForm>(QStringLiteral("TaOvereniPlatcuDphForm"));
    // The rates valid on the date in `argument`, shown modally; the returned picker's "tag" is the
    // chosen currency's ID or -1. The caller reads it at once: the picker is deleted later.
    FormRegistry::registerOpener(QStringLiteral("TaKurzyKDatumuForm"), [](const FormRequest& request) -> QObject* {
        // Created without a parent. deleteLater frees it only once control is back in the event
        // loop, so the pointer returned below stays valid for the caller's immediate read.
        auto* picker = new TaKurzyKDatumuForm;
        picker->Datum = request.argument.toDate();
        // Blocks until the user closes the picker.
        picker->exec();
        picker->deleteLater();
        return picker;
    });
}

} // namespace kvoro
