/*
 * Lists the vehicle kinds from the DOP_SEL_DRUHY_VOZIDEL select, ordered by kind number. That
 * select also supplies ZARAZENI_STR, the class as text. Saving and the change message go to the
 * DOP_DRUHY_VOZIDEL table. Editing opens TdDruhyVozidelEditForm.
 */
#include "fleet/TdDruhyVozidelForm.h"

#include "fleet/TdDruhyVozidelEditForm.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

TdDruhyVozidelForm::TdDruhyVozidelForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdDruhyVozidelForm"));
    setWindowTitle(QStringLiteral("Druhy vozidel"));
    // The list reads a select rather than the table, for the ZARAZENI_STR column.
    setSelect(QStringLiteral("Select * from DOP_SEL_DRUHY_VOZIDEL order by CISLO_DRUHU"));
    addColumn(QStringLiteral("CISLO_DRUHU"), QStringLiteral("Číslo druhu"), 80);
    addColumn(QStringLiteral("NAZEV_DRUHU"), QStringLiteral("Název"), 250);
    addColumn(QStringLiteral("ZARAZENI_STR"), QStringLiteral("Zařazení"), 90);
    Tabulka = QStringLiteral("DOP_DRUHY_VOZIDEL");
    ZpravaAktualizace = DOP_DRUHY_VOZIDEL_CHANGE;
    TridaEditace = editorClass<TdDruhyVozidelEditForm>();
}

} // namespace kvoro
