#include "trips/TdZalohyDietForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "trips/TdZalohyDietEditForm.h"

namespace kvoro {

TdZalohyDietForm::TdZalohyDietForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdZalohyDietForm"));
    setWindowTitle(QStringLiteral("Zálohy na cesty"));
    setSelect(QStringLiteral("Select * from DOP_SEL_ZALOHY_DIET order by DATUM, ID"));
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 85);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 170);
    addColumn(QStringLiteral("OSOBNI_CISLO_RIDICE"), QStringLiteral("O.č. řidiče"), 70);
    addColumn(QStringLiteral("CASTKY"), QStringLiteral("Částky položek"), 250);
    addColumn(QStringLiteral("CISLO_STAZKY"), QStringLiteral("Číslo stazky"), 80);
    addColumn(QStringLiteral("CISLO_DIETY"), QStringLiteral("Číslo diety"), 80);
    addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200, false);
    addColumn(QStringLiteral("ZALOHA"), QStringLiteral("Záloha"), 300, false);
    Tabulka = QStringLiteral("DOP_ZALOHY_DIET");
    ZpravaAktualizace = DOP_ZALOHY_DIET_CHANGE;
    TridaEditace = editorClass<TdZalohyDietEditForm>();
    // The print shows each advance with its items.
    SQLDetail = {QStringLiteral("Select * from DOP_SEL_ZALOHY_DIET_DETAIL where ID_ZALOHY_DIET=:ID")};
    // Advances are looked through by driver or by sheet: the group panel is offered from the start
    // (a saved layout decides from then on).
    dataGrid(Grid())->setGroupPanelVisible(true);
    resize(820, 420);
}

} // namespace kvoro
