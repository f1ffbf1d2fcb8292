/*
 * Read-only list of states, each joined to its currency's abbreviation and shown with its flags,
 * sorted by state number. The left join keeps a state whose ID_MENY is null or points at no
 * currency, with an empty Měna cell. Records are edited in TaStatyEditForm, and the list is tied
 * to ALL_STATY_CHANGE.
 */
#include "masterdata/TaStatyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaStatyEditForm.h"

namespace kvoro {

TaStatyForm::TaStatyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaStatyForm"));
    setWindowTitle(QStringLiteral("Státy"));
    // Every ALL_STATY column is prefixed with "a." so it cannot clash with ALL_MENY columns, and
    // only ZKRATKA_MENY comes from the currency side.
    setSelect(QStringLiteral("Select a.ID, a.CISLO_STATU, a.ZKRATKA_STATU, a.NAZEV_STATU, m.ZKRATKA_MENY, a.POCITAT_DPH, a.DOMACI_STAT, "
                             "a.FLAGDEL from ALL_STATY a left join ALL_MENY m on m.ID = a.ID_MENY order by a.CISLO_STATU"));
    addColumn(QStringLiteral("CISLO_STATU"), QStringLiteral("Číslo státu"), 70);
    addColumn(QStringLiteral("ZKRATKA_STATU"), QStringLiteral("Zkratka"), 60);
    addColumn(QStringLiteral("NAZEV_STATU"), QStringLiteral("Název"), 220);
    addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Měna"), 60);
    addColumn(QStringLiteral("POCITAT_DPH"), QStringLiteral("Počítat DPH"), 80);
    addColumn(QStringLiteral("DOMACI_STAT"), QStringLiteral("Tuzemský stát"), 90);
    addColumn(QStringLiteral("FLAGDEL"), QStringLiteral("Vyřazeno"), 70);
    Tabulka = QStringLiteral("ALL_STATY");
    ZpravaAktualizace = ALL_STATY_CHANGE;
    // A record opens in TaStatyEditForm instead of being edited in the grid.
    TridaEditace = editorClass<TaStatyEditForm>();
}

} // namespace kvoro
