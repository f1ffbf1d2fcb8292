/*
 * Configures the work-safety training list: it selects from DOP_SEL_SKOLENI_BP ordered by date and
 * then ID, shows the driver columns, the trainer and note, then the company columns, and hands the
 * TSabRidici base the table, change message and ID generator, with no filter.
 */
#include "fleet/TdSkoleniBPForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TdSkoleniBPForm::TdSkoleniBPForm(QWidget* parent) : TSabRidici(parent)
{
    setObjectName(QStringLiteral("TdSkoleniBPForm"));
    setWindowTitle(QStringLiteral("Školení bezpečnosti práce"));
    setSelect(QStringLiteral("Select * from DOP_SEL_SKOLENI_BP order by DATUM, ID"));
    addDriverColumns();
    addColumn(QStringLiteral("SKOLENI_PROVEDL"), QStringLiteral("Školení provedl"), 160);
    addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200);
    addCompanyColumns();
    // Reads come from the DOP_SEL_ view and writes go to DOP_SKOLENI_BP, so the two must keep
    // matching column names.
    Tabulka = QStringLiteral("DOP_SKOLENI_BP");
    ZpravaAktualizace = DOP_SKOLENI_BP_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_SKOLENI_BP_ID");
    MaFiltr = false;
}

} // namespace kvoro
