/*
 * Registers each fleet window under a string name with FormRegistry, so that menus and other
 * modules can open it by that name. Plain lists and editors go through registerListForm and
 * registerEditForm. The three validity checks (STK, emissions, GO) share one editor class; each
 * opener captures its own ValidityRecordKind to tell them apart. The reminder list and the
 * post-connection check get openers that call into DeadlineReminders. The reminder settings window
 * is registered with registerSingleWindow.
 */
#include "fleet/FleetForms.h"

#include "fleet/DeadlineReminders.h"
#include "fleet/TdDruhyNaplniEditForm.h"
#include "fleet/TdDruhyNaplniForm.h"
#include "fleet/TdDruhyVozidelEditForm.h"
#include "fleet/TdDruhyVozidelForm.h"
#include "fleet/TdEmiseForm.h"
#include "fleet/TdGOForm.h"
#include "fleet/TdHlaseniTerminuForm.h"
#include "fleet/TdInspekceEditForm.h"
#include "fleet/TdMzdoveTarifyForm.h"
#include "fleet/TdNastaveniTachometruForm.h"
#include "fleet/TdNastaveniTerminuForm.h"
#include "fleet/TdNehodyEditForm.h"
#include "fleet/TdNehodyForm.h"
#include "fleet/TdPalivaEditForm.h"
#include "fleet/TdPalivaForm.h"
#include "fleet/TdPneuManipulaceForm.h"
#include "fleet/TdRidiciEditForm.h"
#include "fleet/TdRidiciForm.h"
#include "fleet/TdSTKForm.h"
#include "fleet/TdServisPolozkyForm.h"
#include "fleet/TdServisUkonyForm.h"
#include "fleet/TdServisVozidelEditForm.h"
#include "fleet/TdServisVozidelForm.h"
#include "fleet/TdSkoleniBPForm.h"
#include "fleet/TdSkoleniRidicuDruhyForm.h"
#include "fleet/TdSkoleniRidicuForm.h"
#include "fleet/TdSkupinyVozidelFrm.h"
#include "fleet/TdTypyZdravProhlidekFrm.h"
#include "fleet/TdVozidlaEditForm.h"
#include "fleet/TdVozidlaForm.h"
#include "fleet/TdVymenyNaplniEditForm.h"
#include "fleet/TdVymenyNaplniForm.h"
#include "fleet/TdVymenyPneuEditForm.h"
#include "fleet/TdVymenyPneuForm.h"
#include "fleet/TdZdravotniProhlidkyForm.h"
#include "fleet/ValidityRecordKind.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

void registerFleetForms()
{
    // The string is the key under which the opener is registered. It matches the class name here,
    // but callers find the form only by the string, so the two must be changed together.
    registerListForm<TdRidiciForm>(QStringLiteral("TdRidiciForm"));
    registerEditForm<TdRidiciEditForm>(QStringLiteral("TdRidiciEditForm"));
    registerListForm<TdZdravotniProhlidkyForm>(QStringLiteral("TdZdravotniProhlidkyForm"));
    registerListForm<TdSkoleniRidicuForm>(QStringLiteral("TdSkoleniRidicuForm"));
    registerListForm<TdSkoleniBPForm>(QStringLiteral("TdSkoleniBPForm"));
    registerListForm<TdTypyZdravProhlidekFrm>(QStringLiteral("TdTypyZdravProhlidekFrm"));
    registerListForm<TdSkoleniRidicuDruhyForm>(QStringLiteral("TdSkoleniRidicuDruhyForm"));
    registerListForm<TdMzdoveTarifyForm>(QStringLiteral("TdMzdoveTarifyForm"));
    registerListForm<TdDruhyVozidelForm>(QStringLiteral("TdDruhyVozidelForm"));
    registerEditForm<TdDruhyVozidelEditForm>(QStringLiteral("TdDruhyVozidelEditForm"));
    registerListForm<TdPalivaForm>(QStringLiteral("TdPalivaForm"));
    registerEditForm<TdPalivaEditForm>(QStringLiteral("TdPalivaEditForm"));
    registerListForm<TdSkupinyVozidelFrm>(QStringLiteral("TdSkupinyVozidelFrm"));
    registerListForm<TdVozidlaForm>(QStringLiteral("TdVozidlaForm"));
    registerEditForm<TdVozidlaEditForm>(QStringLiteral("TdVozidlaEditForm"));
    registerListForm<TdVymenyPneuForm>(QStringLiteral("TdVymenyPneuForm"));
    registerEditForm<TdVymenyPneuEditForm>(QStringLiteral("TdVymenyPneuEditForm"));
    registerListForm<TdPneuManipulaceForm>(QStringLiteral("TdPneuManipulaceForm"));
    registerListForm<TdVymenyNaplniForm>(QStringLiteral("TdVymenyNaplniForm"));
    registerEditForm<TdVymenyNaplniEditForm>(QStringLiteral("TdVymenyNaplniEditForm"));
    registerListForm<TdDruhyNaplniForm>(QStringLiteral("TdDruhyNaplniForm"));
    registerEditForm<TdDruhyNaplniEditForm>(QStringLiteral("TdDruhyNaplniEditForm"));
    // The lists of the three checks are ordinary list forms; only their editors are shared in the
    // loop below.
    registerListForm<TdSTKForm>(QStringLiteral("TdSTKForm"));
    registerListForm<TdEmiseForm>(QStringLiteral("TdEmiseForm"));
    registerListForm<TdGOForm>(QStringLiteral("TdGOForm"));
    // The three checks share one editor; other modules open a record of each kind by its name.
    for (const auto& [name, kind] :
         {std::pair{"TdSTKEditForm", ValidityRecordKind::stk()}, std::pair{"TdEmiseEditForm", ValidityRecordKind::emise()},
          std::pair{"TdGOEditForm", ValidityRecordKind::go()}}) {
        // Each lambda captures its own kind by value, so the opener registered as TdEmiseEditForm
        // always builds the editor with the emission kind, however late it is called.
        FormRegistry::registerOpener(QString::fromLatin1(name), [kind](const FormRequest& request) -> QObject* {
            // A new editor is created for each request and handed to showEditor together with the
            // request it came from.
            auto* editor = new TdInspekceEditForm(kind);
            showEditor(editor, request);
            // The editor is returned as the opener's result, the same way the other openers return
            // the window they open.
            return editor;
        });
    }
    registerListForm<TdNastaveniTachometruForm>(QStringLiteral("TdNastaveniTachometruForm"));
    registerListForm<TdServisVozidelForm>(QStringLiteral("TdServisVozidelForm"));
    registerEditForm<TdServisVozidelEditForm>(QStringLiteral("TdServisVozidelEditForm"));
    registerListForm<TdServisPolozkyForm>(QStringLiteral("TdServisPolozkyForm"));
    registerListForm<TdServisUkonyForm>(QStringLiteral("TdServisUkonyForm"));
    registerListForm<TdNehodyForm>(QStringLiteral("TdNehodyForm"));
    registerEditForm<TdNehodyEditForm>(QStringLiteral("TdNehodyEditForm"));
    // The menu's "Aktuální" and "Aktuální včetně odložených" ("true" as argument) check first.
    FormRegistry::registerOpener(QStringLiteral("TdHlaseniTerminuForm"), [](const FormRequest& request) -> QObject* {
        // Only the exact text "true" includes postponed reminders. A missing argument, or text
        // such as "1" or "True", opens the pending ones only.
        return openReminderList(request.argument.toString() == QLatin1String("true"));
    });
    // Run by the main window after every connection.
    FormRegistry::registerOpener(QStringLiteral("ZjistitHlaseniTerminu"),
                                 [](const FormRequest&) -> QObject* { return ZjistitHlaseniTerminu(); });
    // The reminder settings are registered as a single window rather than as a list or edit form.
    registerSingleWindow<TdNastaveniTerminuForm>(QStringLiteral("TdNastaveniTerminuForm"));
}

} // namespace kvoro
