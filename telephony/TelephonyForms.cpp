#include "telephony/TelephonyForms.h"

#include "framework/forms/FormOpeners.h"
#include "telephony/TaPrichoziHovorForm.h"
#include "telephony/TaSendSMSFrm.h"
#include "telephony/TaTapiSettingsFrm.h"

namespace kvoro {

void registerTelephonyForms()
{
    registerSingleWindow<TaTapiSettingsFrm>(QStringLiteral("TaTapiSettingsFrm"));
    registerSingleWindow<TaSendSMSFrm>(QStringLiteral("TaSendSMSFrm"));
    // A window per call, so that one left open does not hide the next caller.
    FormRegistry::registerOpener(QStringLiteral("TaPrichoziHovorForm"), [](const FormRequest& request) -> QObject* {
        auto* window = new TaPrichoziHovorForm(request.argument.toString());
        window->show();
        return window;
    });
}

} // namespace kvoro
