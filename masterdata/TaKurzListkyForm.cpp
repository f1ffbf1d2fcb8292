/*
 * Sets up the "Kurzovní lístky" list of dated rate lists, newest first. It uses the rate-list
 * editor and a detail query of the rates, and has no filter dialog. It adds a toolbar action that
 * opens the import form through the form registry.
 */
#include "masterdata/TaKurzListkyForm.h"

#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaKurzListkyEditForm.h"

#include <QAction>
#include <QToolBar>

namespace kvoro {

TaKurzListkyForm::TaKurzListkyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaKurzListkyForm"));
    setWindowTitle(QStringLiteral("Kurzovní lístky"));
    // Sorted by PLATNOST_OD descending, so the newest list is at the top.
    setSelect(QStringLiteral("Select ID, PLATNOST_OD, PLATNOST_DO from ALL_KURZOVNI_LISTKY order by PLATNOST_OD desc"));
    addColumn(QStringLiteral("PLATNOST_OD"), QStringLiteral("Platnost od"), 100);
    addColumn(QStringLiteral("PLATNOST_DO"), QStringLiteral("Platnost do"), 100);
    Tabulka = QStringLiteral("ALL_KURZOVNI_LISTKY");
    ZpravaAktualizace = ALL_KURZOVNI_LISTKY_CHANGE;
    TridaEditace = editorClass<TaKurzListkyEditForm>();
    // The detail rows come from the ALL_SEL_KURZY procedure for the current list's ID.
    SQLDetail = {QStringLiteral("Select * from ALL_SEL_KURZY(:ID)")};
    MaFiltr = false;

    auto* import = new QAction(QStringLiteral("Import kurzovních lístků"), this);
    import->setObjectName(QStringLiteral("ActionImport"));
    import->setToolTip(import->text());
    ToolBar1()->addSeparator();
    ToolBar1()->addAction(import);
    if (QWidget* button = ToolBar1()->widgetForAction(import)) {
        button->setObjectName(QStringLiteral("BtnImport"));
        button->setAccessibleName(import->text());
    }
    import->setEnabled(FormRegistry::has(QStringLiteral("TaKurzListkyImportForm")));
    connect(import, &QAction::triggered, this, [] {
        FormRequest request;
        // The request asks the registry for the Singleton kind of opening for the import form.
        request.kind = FormRequest::Kind::Singleton;
        FormRegistry::open(QStringLiteral("TaKurzListkyImportForm"), request);
    });
}

} // namespace kvoro
