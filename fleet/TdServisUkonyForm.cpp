/*
 * An editable list of the servicing operations in DOP_SERVIS_UKONY. New IDs come from
 * GEN_DOP_SERVIS_UKONY_ID, the list has no filter, and OBNOVA_ZIVOTNOSTI shows as a check box.
 */
#include "fleet/TdServisUkonyForm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TdServisUkonyForm::TdServisUkonyForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdServisUkonyForm"));
    setWindowTitle(QStringLiteral("Servisní úkony"));
    setSelect(QStringLiteral("Select ID, NAZEV, OBNOVA_ZIVOTNOSTI from DOP_SERVIS_UKONY order by NAZEV"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 220);
    addColumn(QStringLiteral("OBNOVA_ZIVOTNOSTI"), QStringLiteral("Úkonem se obnovuje životnost"), 150);
    setColumnCheckBox(QStringLiteral("OBNOVA_ZIVOTNOSTI"));
    Tabulka = QStringLiteral("DOP_SERVIS_UKONY");
    ZpravaAktualizace = DOP_SERVIS_UKONY_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_SERVIS_UKONY_ID");
    MaFiltr = false;
}

void TdServisUkonyForm::fillNewRow()
{
    // A new operation starts as not renewing the lifetime ("F"), so the check box column is never
    // null.
    IBData()->setValue(QStringLiteral("OBNOVA_ZIVOTNOSTI"), QStringLiteral("F"));
}

} // namespace kvoro
