/*
 * Sets up the currency list: its select ordered by the running number, its columns, the table, the
 * change message it reacts to, and TaMenyEditForm as the class that edits one row.
 */
#include "masterdata/TaMenyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaMenyEditForm.h"

namespace kvoro {

TaMenyForm::TaMenyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaMenyForm"));
    setWindowTitle(QStringLiteral("Měny"));
    setSelect(QStringLiteral(
        "Select ID, CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV, TUZEMSKA_MENA, FLAGDEL from ALL_MENY order by CISLO_MENY"));
    addColumn(QStringLiteral("CISLO_MENY"), QStringLiteral("Číslo"), 60);
    addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Zkratka"), 70);
    addColumn(QStringLiteral("MNOZSTVI_MENY"), QStringLiteral("Množství"), 70);
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 200);
    addColumn(QStringLiteral("TUZEMSKA_MENA"), QStringLiteral("Tuzemská měna"), 90, false);
    addColumn(QStringLiteral("FLAGDEL"), QStringLiteral("FLAGDEL"), 60, false);
    Tabulka = QStringLiteral("ALL_MENY");
    ZpravaAktualizace = ALL_MENY_CHANGE;
    // Rows are edited in a separate TaMenyEditForm window, where the code and home-currency checks
    // run.
    TridaEditace = editorClass<TaMenyEditForm>();
    MaFiltr = false;
}

} // namespace kvoro
