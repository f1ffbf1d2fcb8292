/*
 * Registers the forwarding module's windows under string names through the framework's
 * registration helpers. List forms and edit forms go through separate helpers, and the price
 * offers are registered as a single window for their filter form plus an edit form. The call also
 * installs the factory that gives each transport editor a LoadingListPage as its loading list.
 */
#include "forwarding/ForwardingForms.h"

#include "forwarding/LoadingListPage.h"
#include "forwarding/TsCenoveNabidkyEditFrm.h"
#include "forwarding/TsCenoveNabidkyFiltrFrm.h"
#include "forwarding/TsDenikForm.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsSPZEditForm.h"
#include "forwarding/TsSPZForm.h"
#include "forwarding/TsSkupinyZasilekForm.h"
#include "forwarding/TsStavyZasilekEditForm.h"
#include "forwarding/TsStavyZasilekForm.h"
#include "forwarding/TsZasilkyCenikEditForm.h"
#include "forwarding/TsZasilkyCenikForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

void registerForwardingForms()
{
    // The transport editor's loading list with its link rows to consignments.
    TransportLoadingList::setFactory([](TsPrepravyEditForm* editor) -> TransportLoadingList* { return new LoadingListPage(editor); });
    // The literal is the name the form is registered under, and it equals the class name. Renaming
    // a class leaves this key unchanged unless the literal is changed with it.
    registerListForm<TsZasilkyForm>(QStringLiteral("TsZasilkyForm"));
    registerEditForm<TsZasilkyEditForm>(QStringLiteral("TsZasilkyEditForm"));
    registerListForm<TsPrepravyForm>(QStringLiteral("TsPrepravyForm"));
    registerEditForm<TsPrepravyEditForm>(QStringLiteral("TsPrepravyEditForm"));
    registerListForm<TsSPZForm>(QStringLiteral("TsSPZForm"));
    registerEditForm<TsSPZEditForm>(QStringLiteral("TsSPZEditForm"));
    registerListForm<TsStavyZasilekForm>(QStringLiteral("TsStavyZasilekForm"));
    registerEditForm<TsStavyZasilekEditForm>(QStringLiteral("TsStavyZasilekEditForm"));
    registerListForm<TsSkupinyZasilekForm>(QStringLiteral("TsSkupinyZasilekForm"));
    // The journal and the consignment groups are registered with a list form only, with no edit
    // form.
    registerListForm<TsDenikForm>(QStringLiteral("TsDenikForm"));
    registerListForm<TsZasilkyCenikForm>(QStringLiteral("TsZasilkyCenikForm"));
    registerEditForm<TsZasilkyCenikEditForm>(QStringLiteral("TsZasilkyCenikEditForm"));
    // The offers begin with their filter, whose "OK" makes the list.
    registerSingleWindow<TsCenoveNabidkyFiltrFrm>(QStringLiteral("TsCenoveNabidkyFiltrFrm"));
    // The offer editor is registered as an edit form, separately from its filter window.
    registerEditForm<TsCenoveNabidkyEditFrm>(QStringLiteral("TsCenoveNabidkyEditFrm"));
}

} // namespace kvoro
