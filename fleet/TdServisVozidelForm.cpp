/*
 * Lists the vehicle servicings with their vehicle, item, operation, currency and amount in the
 * home currency. It uses TdServisVozidelEditForm to edit records and TdServisVozidelFiltr as the
 * filter. Two tool-bar buttons open the item list and the operation list as separate windows.
 */
#include "fleet/TdServisVozidelForm.h"

#include "fleet/TdServisPolozkyForm.h"
#include "fleet/TdServisUkonyForm.h"
#include "fleet/TdServisVozidelEditForm.h"
#include "fleet/TdServisVozidelFiltr.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"

#include <QAction>
#include <QToolBar>

namespace kvoro {

TdServisVozidelForm::TdServisVozidelForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdServisVozidelForm"));
    setWindowTitle(QStringLiteral("Jiné opravy a servis vozidel"));
    // The note shows as its first 256 characters, line breaks as spaces; the vehicle's firm and
    // cost centre serve the filter. Wrapped so that conditions name the columns without an alias.
    setSelect(QStringLiteral(
        "select * from (select A.ID, A.ID_VOZIDLA, A.ID_SERVIS_POLOZKY, A.ID_SERVIS_UKONY, A.DATUM, A.SLEDOVAT_ZIVOTNOST, "
        "A.OBNOVA_ZIVOTNOSTI, "
        "A.ZIVOTNOST_KM, A.ZIVOTNOST_DO, A.ID_MENY, A.CASTKA_VALUTY, A.KURZ_ZADAVANY, A.KURZ_SKUTECNY, "
        "cast(A.CASTKA_VALUTY * A.KURZ_SKUTECNY as numeric(18,3)) as CASTKA_DOMACI, A.FAKTURA, A.INTERNI_DOKLAD, "
        "cast(substring(replace(A.POZNAMKA, ascii_char(13)||ascii_char(10), ' ') from 1 for 256) as varchar(256)) as POZNAMKA, "
        "V.VOZIDLO, V.CISLO_VOZIDLA as EVID_CISLO_VOZIDLA, V.ID_FIRMY, V.ID_STREDISKA, P.NAZEV as POLOZKA, U.NAZEV as UKON, "
        "M.ZKRATKA_MENY as MENA from DOP_SERVIS_VOZIDEL A left join DOP_SEL_VOZIDLA V on V.ID = A.ID_VOZIDLA "
        "left join DOP_SERVIS_POLOZKY P on P.ID = A.ID_SERVIS_POLOZKY left join DOP_SERVIS_UKONY U on U.ID = A.ID_SERVIS_UKONY "
        "left join ALL_MENY M on M.ID = A.ID_MENY) S order by DATUM, ID"));
    // The select computes CASTKA_DOMACI as CASTKA_VALUTY times KURZ_SKUTECNY, kept to three
    // decimals: 100.00 at 25.5 gives 2550.000. Its left joins keep a servicing even when its
    // vehicle, item, operation or currency row is missing; the joined names are then null.
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 85);
    addColumn(QStringLiteral("POLOZKA"), QStringLiteral("Položka"), 140);
    addColumn(QStringLiteral("UKON"), QStringLiteral("Úkon"), 140);
    // Shown as a check box; the editor writes this flag from its renewal box at each save.
    addColumn(QStringLiteral("SLEDOVAT_ZIVOTNOST"), QStringLiteral("Sledovat životnost"), 60);
    addColumn(QStringLiteral("ZIVOTNOST_DO"), QStringLiteral("Životnost do"), 85);
    addColumn(QStringLiteral("ZIVOTNOST_KM"), QStringLiteral("Životnost (km)"), 85);
    addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka"), 90);
    addColumn(QStringLiteral("MENA"), QStringLiteral("Měna"), 50);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka v tuzemské měně"), 110);
    addColumn(QStringLiteral("FAKTURA"), QStringLiteral("Faktura"), 90, false);
    addColumn(QStringLiteral("INTERNI_DOKLAD"), QStringLiteral("Interní doklad"), 90, false);
    addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200, false);
    addColumn(QStringLiteral("EVID_CISLO_VOZIDLA"), QStringLiteral("Číslo vozidla"), 70, false);
    setColumnCheckBox(QStringLiteral("SLEDOVAT_ZIVOTNOST"));
    // Both amount columns share one thousands-grouped format with two decimals.
    for (const char* amount : {"CASTKA_VALUTY", "CASTKA_DOMACI"})
        setColumnFormat(QString::fromLatin1(amount), QStringLiteral("# ### ### ##0.00"));
    Tabulka = QStringLiteral("DOP_SERVIS_VOZIDEL");
    ZpravaAktualizace = DOP_SERVIS_VOZIDEL_CHANGE;
    TridaEditace = editorClass<TdServisVozidelEditForm>();
    // Each filter made for this list is the servicing filter with its item and operation grids.
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TdServisVozidelFiltr(list); };

    ToolBar1()->addSeparator();
    // Adds one action per list. The action is named "Action" plus the name and its tool button
    // "Btn" plus the name. The open function runs on triggered.
    auto addList = [this](const QString& hint, const QString& name, auto open) {
        auto* action = new QAction(hint, this);
        action->setObjectName(QStringLiteral("Action") + name);
        action->setToolTip(hint);
        ToolBar1()->addAction(action);
        if (QWidget* button = ToolBar1()->widgetForAction(action)) {
            button->setObjectName(QStringLiteral("Btn") + name);
            button->setAccessibleName(hint);
        }
        connect(action, &QAction::triggered, this, open);
    };
    // Each click creates a new parentless list window with TypFormulare set to 1.
    addList(QStringLiteral("Servisní položky na vozidle"), QStringLiteral("ServisPolozky"), [] {
        auto* list = new TdServisPolozkyForm;
        list->TypFormulare = 1;
        list->show();
    });
    addList(QStringLiteral("Servisní úkony"), QStringLiteral("ServisUkony"), [] {
        auto* list = new TdServisUkonyForm;
        list->TypFormulare = 1;
        list->show();
    });
    resize(860, 420);
}

} // namespace kvoro
