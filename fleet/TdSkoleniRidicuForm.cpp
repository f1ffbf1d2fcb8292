/*
 * Configures the list of other driver trainings on top of TSabRidici: driver columns, a kind
 * column backed by the training-kind code list, trainer, note and company columns, plus the table,
 * change message and generator. checkRow refuses a row that has no kind ID.
 */
#include "fleet/TdSkoleniRidicuForm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TdSkoleniRidicuForm::TdSkoleniRidicuForm(QWidget* parent) : TSabRidici(parent)
{
    setObjectName(QStringLiteral("TdSkoleniRidicuForm"));
    setWindowTitle(QStringLiteral("Ostatní školení řidičů"));
    setSelect(QStringLiteral("Select * from DOP_SEL_SKOLENI_RIDICU order by DATUM, ID"));
    addDriverColumns();
    // The kind is shown by its name from DRUH_SKOLENI but stored as ID_DRUHY_SKOLENI. The look-up
    // query is the same one the training-kind list uses, and the change message ties it to that
    // list.
    addKindColumn(QStringLiteral("DRUH_SKOLENI"), QStringLiteral("ID_DRUHY_SKOLENI"), QStringLiteral("Druh školení"),
                  QStringLiteral("Select ID, NAZEV from DOP_SKOLENI_RIDICU_DRUHY order by NAZEV"), DOP_SKOLENI_RIDICU_DRUHY_CHANGE,
                  QStringLiteral("Nelze otevřít druhy školení."));
    addColumn(QStringLiteral("SKOLENI_PROVEDL"), QStringLiteral("Školení provedl"), 160);
    addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200);
    addCompanyColumns();
    Tabulka = QStringLiteral("DOP_SKOLENI_RIDICU");
    ZpravaAktualizace = DOP_SKOLENI_RIDICU_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_SKOLENI_RIDICU_ID");
    MaFiltr = false;
}

void TdSkoleniRidicuForm::checkRow()
{
    // Only a null ID is refused, so any value chosen through the kind column passes; refuse
    // receives the message the user sees.
    if (IBData()->value(QStringLiteral("ID_DRUHY_SKOLENI")).isNull())
        refuse(QStringLiteral("Druh školení musí být zadán."));
}

} // namespace kvoro
