/*
 * Registers the trips module's windows with the form registry under the names they are requested
 * by. Most use registerListForm, registerEditForm or registerSingleWindow. TaOpatreniDietForm and
 * TdGenerovaniStazekForm each get a custom opener that builds and shows a new window for each
 * request.
 */
#include "trips/TripsForms.h"

#include "framework/forms/FormOpeners.h"
#include "trips/TaOpatreniDietForm.h"
#include "trips/TdDietyForm.h"
#include "trips/TdDietyZeStazkySetForm.h"
#include "trips/TdEvidenceDietEditForm.h"
#include "trips/TdEvidenceDietForm.h"
#include "trips/TdGenerovaniStazekForm.h"
#include "trips/TdHodinyFiltrFrm.h"
#include "trips/TdKnihaJizdForm.h"
#include "trips/TdKraceniDietForm.h"
#include "trips/TdMzdyFiltrForm.h"
#include "trips/TdMzdyNastaveniForm.h"
#include "trips/TdPreceneniCerpaniForm.h"
#include "trips/TdPredlohyMezd2FiltrFrm.h"
#include "trips/TdSablonyTrasEditForm.h"
#include "trips/TdSablonyTrasForm.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TdStazkyForm.h"
#include "trips/TdZalohyDietEditForm.h"
#include "trips/TdZalohyDietForm.h"

namespace kvoro {

// Each name is the key a request uses, and it matches the class it opens.
void registerTripsForms()
{
    registerListForm<TdStazkyForm>(QStringLiteral("TdStazkyForm"));
    registerEditForm<TdStazkyEditAForm>(QStringLiteral("TdStazkyEditAForm"));
    registerListForm<TdZalohyDietForm>(QStringLiteral("TdZalohyDietForm"));
    registerEditForm<TdZalohyDietEditForm>(QStringLiteral("TdZalohyDietEditForm"));
    registerListForm<TdSablonyTrasForm>(QStringLiteral("TdSablonyTrasForm"));
    registerEditForm<TdSablonyTrasEditForm>(QStringLiteral("TdSablonyTrasEditForm"));
    // The decrees open in the area the menu names: "true" foreign, anything else domestic.
    FormRegistry::registerOpener(QStringLiteral("TaOpatreniDietForm"), [](const FormRequest& request) -> QObject* {
        // Only the exact text "true" selects the foreign area. A missing or different argument
        // gives the domestic one.
        auto* list = new TaOpatreniDietForm(request.argument.toString() == QLatin1String("true"));
        list->TypFormulare = 1;
        list->show();
        // The new window is returned to whoever made the request.
        return list;
    });
    registerListForm<TdEvidenceDietForm>(QStringLiteral("TdEvidenceDietForm"));
    registerEditForm<TdEvidenceDietEditForm>(QStringLiteral("TdEvidenceDietEditForm"));
    registerListForm<TdDietyForm>(QStringLiteral("TdDietyForm"));
    registerSingleWindow<TdDietyZeStazkySetForm>(QStringLiteral("TdDietyZeStazkySetForm"));
    registerListForm<TdKnihaJizdForm>(QStringLiteral("TdKnihaJizdForm"));
    // The request is not used. Each call builds a new window.
    FormRegistry::registerOpener(QStringLiteral("TdGenerovaniStazekForm"), [](const FormRequest&) -> QObject* {
        auto* window = new TdGenerovaniStazekForm;
        // Qt deletes the widget when it is closed, so every window created here is freed on close.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    });
    registerSingleWindow<TdPreceneniCerpaniForm>(QStringLiteral("TdPreceneniCerpaniForm"));
    registerSingleWindow<TdMzdyNastaveniForm>(QStringLiteral("TdMzdyNastaveniForm"));
    registerSingleWindow<TdMzdyFiltrForm>(QStringLiteral("TdMzdyFiltrForm"));
    registerSingleWindow<TdPredlohyMezd2FiltrFrm>(QStringLiteral("TdPredlohyMezd2FiltrFrm"));
    registerSingleWindow<TdHodinyFiltrFrm>(QStringLiteral("TdHodinyFiltrFrm"));
    registerSingleWindow<TdKraceniDietForm>(QStringLiteral("TdKraceniDietForm"));
}

} // namespace kvoro
