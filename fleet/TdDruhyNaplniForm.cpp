/*
 * Lists the kinds of operating fillings from DOP_DRUHY_NAPLNI, ordered by their number. Adding and
 * editing open TdDruhyNaplniEditForm. The list is tied to the DOP_DRUHY_NAPLNI_CHANGE message.
 */
#include "fleet/TdDruhyNaplniForm.h"

#include "fleet/TdDruhyNaplniEditForm.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

TdDruhyNaplniForm::TdDruhyNaplniForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdDruhyNaplniForm"));
    setWindowTitle(QStringLiteral("Druhy provozních náplní"));
    // The grid sort follows CISLO, the number the editor draws or takes typed.
    setSelect(QStringLiteral("Select * from DOP_DRUHY_NAPLNI order by CISLO"));
    addColumn(QStringLiteral("CISLO"), QStringLiteral("Číslo"), 70);
    addColumn(QStringLiteral("NAZEV_NAPLNE"), QStringLiteral("Druh náplně"), 250);
    Tabulka = QStringLiteral("DOP_DRUHY_NAPLNI");
    ZpravaAktualizace = DOP_DRUHY_NAPLNI_CHANGE;
    TridaEditace = editorClass<TdDruhyNaplniEditForm>();
}

} // namespace kvoro
