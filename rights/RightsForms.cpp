/*
 * Registers the two rights windows with the form registry and installs one process-wide
 * ServerRights as the rights provider. The user list uses the generic list-form opener. The
 * administration window gets its own opener, which keeps it to a single visible instance.
 */
#include "rights/RightsForms.h"

#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "rights/ServerRights.h"
#include "rights/TaPravaSkupinyForm.h"
#include "rights/TaUzivateleForm.h"

#include <QApplication>

namespace kvoro {

void registerRightsForms()
{
    registerListForm<TaUzivateleForm>(QStringLiteral("TaUzivateleForm"));
    // One administration window: opening it again brings the open one forward.
    FormRegistry::registerOpener(QStringLiteral("TaPravaSkupinyForm"), [](const FormRequest&) -> QObject* {
        // Only a visible administration window is reused. If none is found, a new one is created
        // and shown.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<TaPravaSkupinyForm*>(widget); open && open->isVisible()) {
                open->raise();
                open->activateWindow();
                return open;
            }
        }
        auto* form = new TaPravaSkupinyForm;
        form->show();
        return form;
    });
    // The function-local static lives until the program ends, so the pointer passed to setInstance
    // stays valid. The lambda asks the host for its connection at each check, not once here.
    static ServerRights serverRights([]() -> FbDatabase* {
        FormHost* host = FormHost::instance();
        return host ? host->database() : nullptr;
    });
    RightsProvider::setInstance(&serverRights);
}

} // namespace kvoro
