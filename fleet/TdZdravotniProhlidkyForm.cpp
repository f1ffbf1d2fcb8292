/*
 * Lists the drivers' medical checks. Each check is joined with its driver, the driver's company
 * and centre, and the kind of check. The driver and company columns come from helpers of the
 * driver-list base class. The kind column is a lookup on DOP_TYPY_ZDRAV_PROHLIDEK with its own
 * change message. A toolbar action opens the list of check kinds in a separate window.
 */
#include "fleet/TdZdravotniProhlidkyForm.h"

#include "fleet/TdTypyZdravProhlidekFrm.h"
#include "framework/core/Messages.h"

#include <QAction>
#include <QToolBar>

namespace kvoro {

TdZdravotniProhlidkyForm::TdZdravotniProhlidkyForm(QWidget* parent) : TSabRidici(parent)
{
    setObjectName(QStringLiteral("TdZdravotniProhlidkyForm"));
    setWindowTitle(QStringLiteral("Zdravotní prohlídky"));
    // Left joins keep a check whose driver, company, centre or kind is missing; those columns then
    // come back null. The company and centre belong to the driver, not to the check. Sorting by
    // date and then by ID keeps the order stable for checks on the same day.
    setSelect(
        QStringLiteral("select A.ID, A.ID_RIDICI, A.DATUM, A.PLATNOST_DO, A.POZNAMKA, A.ID_TYPY, R.PRIJMENI || ' ' || R.JMENO as RIDIC, "
                       "R.OSOBNI_CISLO as RIDIC_CISLO, R.ID_FIRMY as ID_FIRMY, R.ID_STREDISKA as ID_STREDISKA, F.NAZEV_FIRMY, "
                       "S.NAZEV_STREDISKA, T.NAZEV as TYP_PROHLIDKY from DOP_ZDR_PROHLIDKY A left join DOP_RIDICI R on R.ID = A.ID_RIDICI "
                       "left join ALL_FIRMY F on F.ID = R.ID_FIRMY left join DOP_STREDISKA S on S.ID = R.ID_STREDISKA "
                       "left join DOP_TYPY_ZDRAV_PROHLIDEK T on T.ID = A.ID_TYPY order by A.DATUM, A.ID"));
    addDriverColumns();
    // The column shows TYP_PROHLIDKY but edits ID_TYPY. The choices come from the kinds sorted by
    // name, and the given message is shown when that list cannot be opened.
    addKindColumn(QStringLiteral("TYP_PROHLIDKY"), QStringLiteral("ID_TYPY"), QStringLiteral("Typ prohlídky"),
                  QStringLiteral("Select ID, NAZEV from DOP_TYPY_ZDRAV_PROHLIDEK order by NAZEV"), DOP_TYPY_ZDRAV_PROHLIDEK_CHANGE,
                  QStringLiteral("Nelze otevřít typy zdravotních prohlídek."));
    addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200);
    addCompanyColumns();
    Tabulka = QStringLiteral("DOP_ZDR_PROHLIDKY");
    ZpravaAktualizace = DOP_ZDR_PROHLIDKY_CHANGE;
    // New rows get their ID from this generator.
    GeneratorID = QStringLiteral("GEN_DOP_ZDR_PROHLIDKY_ID");
    MaFiltr = false;

    auto* kinds = new QAction(QStringLiteral("Typy prohlídek"), this);
    kinds->setObjectName(QStringLiteral("ActionTypyProhlidek"));
    kinds->setToolTip(QStringLiteral("Typy prohlídek"));
    ToolBar1()->addSeparator();
    ToolBar1()->addAction(kinds);
    // widgetForAction can return null, so the button is renamed only when it exists. It gets a
    // fixed object name, and its accessible name is the action text.
    if (QWidget* button = ToolBar1()->widgetForAction(kinds)) {
        button->setObjectName(QStringLiteral("BtnTypyProhlidek"));
        button->setAccessibleName(kinds->text());
    }
    connect(kinds, &QAction::triggered, this, &TdZdravotniProhlidkyForm::TypyProhlidekExecute);
}

void TdZdravotniProhlidkyForm::TypyProhlidekExecute()
{
    // The kinds list is created without a parent and shown as its own window, so every click opens
    // another one.
    auto* list = new TdTypyZdravProhlidekFrm;
    list->TypFormulare = 1;
    list->show();
}

} // namespace kvoro
