/*
 * An editable list of the serviced vehicle items in DOP_SERVIS_POLOZKY. New IDs come from
 * GEN_DOP_SERVIS_POLOZKY_ID, the list has no filter, and SLEDOVAT_ZIVOTNOST shows as a check box.
 */
#include "fleet/TdServisPolozkyForm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TdServisPolozkyForm::TdServisPolozkyForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdServisPolozkyForm"));
    setWindowTitle(QStringLiteral("Servisní položky na vozidle"));
    setSelect(QStringLiteral("Select ID, NAZEV, SLEDOVAT_ZIVOTNOST from DOP_SERVIS_POLOZKY order by NAZEV"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 220);
    addColumn(QStringLiteral("SLEDOVAT_ZIVOTNOST"), QStringLiteral("Sledovat životnost"), 150);
    setColumnCheckBox(QStringLiteral("SLEDOVAT_ZIVOTNOST"));
    Tabulka = QStringLiteral("DOP_SERVIS_POLOZKY");
    ZpravaAktualizace = DOP_SERVIS_POLOZKY_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_SERVIS_POLOZKY_ID");
    MaFiltr = false;
}

void TdServisPolozkyForm::fillNewRow()
{
    // A new item starts with lifetime watching off ("F"), so its check box column is never null.
    IBData()->setValue(QStringLiteral("SLEDOVAT_ZIVOTNOST"), QStringLiteral("F"));
}

} // namespace kvoro
