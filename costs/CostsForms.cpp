/*
 * Registers the cost windows with the form registry under their class names, so they can be opened
 * by name. The three list windows go through registerListForm. The five period dialogs go through
 * a local opener that builds the dialog and shows it at once.
 */
#include "costs/CostsForms.h"

#include "costs/TdNakladyNaVozidloForm.h"
#include "costs/TdPeriodickeNakladyForm.h"
#include "costs/TdPodkladyFakturaceFiltrFrm.h"
#include "costs/TdSpotrebaPHMFiltrFrm.h"
#include "costs/TdSpotrebyMechanismuFiltrFrm.h"
#include "costs/TdVykonyVozidelFiltrFrm.h"
#include "costs/TdVysledovkaVozidelFiltrFrm.h"
#include "costs/TsVykonVozidlaForm.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

namespace {

template <typename Dialog>
void registerDialog(const QString& className)
{
    // The request is ignored: each call builds a new dialog with no parent, so it opens as its own
    // top-level window. It is returned already shown.
    FormRegistry::registerOpener(className, [](const FormRequest&) -> QObject* {
        auto* dialog = new Dialog;
        dialog->show();
        return dialog;
    });
}

} // namespace

void registerCostsForms()
{
    registerListForm<TdNakladyNaVozidloForm>(QStringLiteral("TdNakladyNaVozidloForm"));
    registerListForm<TdPeriodickeNakladyForm>(QStringLiteral("TdPeriodickeNakladyForm"));
    registerListForm<TsVykonVozidlaForm>(QStringLiteral("TsVykonVozidlaForm"));
    // The period dialogs open their analysis windows themselves and go when they are done.
    registerDialog<TdVysledovkaVozidelFiltrFrm>(QStringLiteral("TdVysledovkaVozidelFiltrFrm"));
    registerDialog<TdSpotrebyMechanismuFiltrFrm>(QStringLiteral("TdSpotrebyMechanismuFiltrFrm"));
    registerDialog<TdSpotrebaPHMFiltrFrm>(QStringLiteral("TdSpotrebaPHMFiltrFrm"));
    registerDialog<TdVykonyVozidelFiltrFrm>(QStringLiteral("TdVykonyVozidelFiltrFrm"));
    registerDialog<TdPodkladyFakturaceFiltrFrm>(QStringLiteral("TdPodkladyFakturaceFiltrFrm"));
}

} // namespace kvoro
