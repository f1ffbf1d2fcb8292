/*
 * Sets up the list window over DOP_SABLONY_TRAS with its select, an ID column (passed false) and
 * the number and description columns. It names the table and change message it answers to, and
 * opens TdSablonyTrasEditForm to edit a row. It has no filter, and its detail query fetches a
 * template's state rows by its ID, ordered by CISLO.
 */
#include "trips/TdSablonyTrasForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "trips/TdSablonyTrasEditForm.h"

namespace kvoro {

TdSablonyTrasForm::TdSablonyTrasForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdSablonyTrasForm"));
    setWindowTitle(QStringLiteral("Šablony tras"));
    setSelect(QStringLiteral("Select ID, CISLO_SABLONY, POPIS_SABLONY from DOP_SABLONY_TRAS"));
    addColumn(QStringLiteral("ID"), QStringLiteral("ID"), 50, false);
    addColumn(QStringLiteral("CISLO_SABLONY"), QStringLiteral("Číslo šablony"), 90);
    addColumn(QStringLiteral("POPIS_SABLONY"), QStringLiteral("Popis"), 280);
    Tabulka = QStringLiteral("DOP_SABLONY_TRAS");
    ZpravaAktualizace = DOP_SABLONY_TRAS_CHANGE;
    TridaEditace = editorClass<TdSablonyTrasEditForm>();
    MaFiltr = false;
    // The template's states print with it.
    SQLDetail = {QStringLiteral("Select * from DOP_SEL_SABLONY_TRAS_DET where ID_SABLONY_TRAS=:ID order by CISLO")};
    resize(460, 380);
}

} // namespace kvoro
