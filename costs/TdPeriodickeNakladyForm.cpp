/*
 * Lists the recurring vehicle cost definitions and starts the wizard that enters new ones. The
 * list never edits a row: the Edit action is hidden and EditExecute does nothing, so a definition
 * is changed by deleting it and entering it again. Insert opens a wizard that stores one
 * definition for many vehicles and then refreshes this list through the pointer it keeps.
 */
#include "costs/TdPeriodickeNakladyForm.h"

#include "costs/TdPeriodickeNakladyWizardForm.h"
#include "framework/core/Messages.h"

#include <QAction>

namespace kvoro {

TdPeriodickeNakladyForm::TdPeriodickeNakladyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdPeriodickeNakladyForm"));
    setWindowTitle(QStringLiteral("Definice periodických nákladů na vozidla"));
    // The LEFT JOIN keeps a definition in the list even when its vehicle row is missing; SPZ and
    // the vehicle number then come back empty.
    setSelect(QStringLiteral("SELECT A.ID, A.ID_VOZIDLA, A.CASTKA, A.DATUM_ZACATEK, A.DATUM_KONEC, A.PERIODA_MESICU, A.POPIS, B.SPZ, "
                             "B.CISLO_VOZIDLA as EVID_CISLO_VOZIDLA FROM DOP_PERIODICKE_NAKLADY A LEFT JOIN DOP_VOZIDLA B ON "
                             "A.ID_VOZIDLA = B.ID"));
    addColumn(QStringLiteral("SPZ"), QStringLiteral("SPZ"), 90);
    addColumn(QStringLiteral("EVID_CISLO_VOZIDLA"), QStringLiteral("Ev. číslo vozidla"), 90, false);
    addColumn(QStringLiteral("CASTKA"), QStringLiteral("Částka"), 100);
    addColumn(QStringLiteral("DATUM_ZACATEK"), QStringLiteral("Začátek"), 90);
    addColumn(QStringLiteral("DATUM_KONEC"), QStringLiteral("Konec"), 90);
    addColumn(QStringLiteral("PERIODA_MESICU"), QStringLiteral("Perioda (měs)"), 80);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 250);
    setColumnFormat(QStringLiteral("CASTKA"), QStringLiteral("# ### ### ##0.00"));
    Tabulka = QStringLiteral("DOP_PERIODICKE_NAKLADY");
    // This is the message the wizard broadcasts after it stores definitions.
    ZpravaAktualizace = DOP_PERIODICKE_NAKLADY_CHANGE;
    MaFiltr = false;
    // Hiding the action goes with the empty EditExecute override, so there is no way in to change
    // a stored definition.
    action(ListAction::Edit)->setVisible(false);
}

void TdPeriodickeNakladyForm::InsertExecute()
{
    // The list is passed as the wizard's `list` argument, not as its Qt parent, so the wizard is a
    // top-level window that only refreshes this list afterwards. WA_DeleteOnClose frees it when
    // closed.
    auto* wizard = new TdPeriodickeNakladyWizardForm(this);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->show();
}

} // namespace kvoro
