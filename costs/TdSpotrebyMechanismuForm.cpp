/*
 * Builds the machinery consumption list over DOP_SPOTREBY_MECHANISMU for a period. Each vehicle
 * shows hours, fuel drawn and litres per hour, all with two-decimal masks, and a print form reads
 * the same procedure.
 */
#include "costs/TdSpotrebyMechanismuForm.h"

#include "costs/TdSpotrebyMechanismuPrintFrm.h"
#include "framework/forms/GridHost.h"

namespace kvoro {

TdSpotrebyMechanismuForm::TdSpotrebyMechanismuForm(QWidget* parent)
    : PeriodListForm(QStringLiteral("Spotřeby mechanismů za období "), QStringLiteral("d.M.yyyy"), parent)
{
    setObjectName(QStringLiteral("TdSpotrebyMechanismuForm"));
    setSelect(QStringLiteral("select * from DOP_SPOTREBY_MECHANISMU(:obdobi_od, :obdobi_do)"));
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    addColumn(QStringLiteral("MOTOHODIN"), QStringLiteral("Motohodin"), 90);
    addColumn(QStringLiteral("TANKOVANO"), QStringLiteral("Čerpáno PHM"), 90);
    addColumn(QStringLiteral("SPOTREBA"), QStringLiteral("Spotřeba l/h"), 90);
    for (const char* field : {"MOTOHODIN", "TANKOVANO", "SPOTREBA"})
        setColumnFormat(QString::fromLatin1(field), QStringLiteral("# ### ##0.00"));
    // Hours and litres drawn are summed; the l/h rate is not, because a sum of per-vehicle rates
    // means nothing.
    for (const char* field : {"MOTOHODIN", "TANKOVANO"})
        changeGridColumn(Grid(), QString::fromLatin1(field), [](DataGrid::Column& column) { column.summary = SummaryKind::Sum; });
    // Print factory: the print form runs DOP_SPOTREBY_MECHANISMU with the same :obdobi_od and
    // :obdobi_do.
    TridaTisku = [] { return static_cast<QWidget*>(new TdSpotrebyMechanismuPrintFrm); };
}

} // namespace kvoro
