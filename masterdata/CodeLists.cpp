/*
 * Declares the fee code list and its editor, and the city list that is edited in its grid.
 * registerMasterdataForms registers all three forms under their class names. The fee code list
 * opens TdKodyPoplatkuEditForm for editing. In that editor the code number comes from
 * GEN_DOP_KODY_POPLATKU_CISLO, and both the number and the description are required before saving.
 */
#include "masterdata/CodeLists.h"

#include "framework/core/Messages.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

TdKodyPoplatkuEditForm::TdKodyPoplatkuEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TdKodyPoplatkuEditForm"));
    setRecordName(QStringLiteral("Kódy poplatků"));
    setRelation(QStringLiteral("DOP_KODY_POPLATKU"));
    GeneratorID = QStringLiteral("GEN_DOP_KODY_POPLATKU_ID");
    // A new code gets its number proposed from a generator separate from the one that gives its
    // ID.
    addRunningNumber(QStringLiteral("CISLO_KODU"), QStringLiteral("Číslo poplatku:"), QStringLiteral("GEN_DOP_KODY_POPLATKU_CISLO"));
    addText(QStringLiteral("NAZEV_KODU"), QStringLiteral("Popis:"));
    // Each mandatory field carries the message shown when it is left empty.
    addMandatory(QStringLiteral("CISLO_KODU"), QStringLiteral("Číslo poplatku musí být zadáno."));
    addMandatory(QStringLiteral("NAZEV_KODU"), QStringLiteral("Popis musí být zadán."));
    resize(420, 150);
}

QWidget* TdKodyPoplatkuEditForm::firstControl() const
{
    // The number of a new code is proposed; the description is what the user types first.
    return binder()->controlOf(TypEditace == EditMode::New ? QStringLiteral("NAZEV_KODU") : QStringLiteral("CISLO_KODU"));
}

TdKodyPoplatkuForm::TdKodyPoplatkuForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdKodyPoplatkuForm"));
    setWindowTitle(QStringLiteral("Kódy poplatků"));
    setSelect(QStringLiteral("Select ID, CISLO_KODU, NAZEV_KODU from DOP_KODY_POPLATKU order by CISLO_KODU"));
    addColumn(QStringLiteral("CISLO_KODU"), QStringLiteral("Číslo"), 70);
    addColumn(QStringLiteral("NAZEV_KODU"), QStringLiteral("Popis poplatku"), 300);
    Tabulka = QStringLiteral("DOP_KODY_POPLATKU");
    ZpravaAktualizace = DOP_KODY_POPLATKU_CHANGE;
    // Records are edited in the separate editor form, not in the grid.
    TridaEditace = editorClass<TdKodyPoplatkuEditForm>();
}

// Cities are edited in the grid itself, with no filter.
TaMestaForm::TaMestaForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaMestaForm"));
    setWindowTitle(QStringLiteral("Města"));
    setSelect(QStringLiteral("Select ID, NAZEV_MESTA, PSC from ALL_MESTA order by NAZEV_MESTA"));
    addColumn(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Název města"), 300);
    addColumn(QStringLiteral("PSC"), QStringLiteral("PSČ"), 60, false);
    Tabulka = QStringLiteral("ALL_MESTA");
    ZpravaAktualizace = ALL_MESTA_CHANGE;
    GeneratorID = QStringLiteral("GEN_ALL_MESTA_ID");
    MaFiltr = false;
}

// Each form is registered under the same string its constructor sets as its object name.
void registerMasterdataForms()
{
    registerListForm<TdKodyPoplatkuForm>(QStringLiteral("TdKodyPoplatkuForm"));
    registerEditForm<TdKodyPoplatkuEditForm>(QStringLiteral("TdKodyPoplatkuEditForm"));
    registerListForm<TaMestaForm>(QStringLiteral("TaMestaForm"));
}

} // namespace kvoro
