/*
 * Builds the fuel consumption list. The grid reads DOP_SPOTREBA_PHM for the period and shows fuel,
 * km and machinery columns per vehicle, with footer totals under the additive ones. A chart page
 * plots each vehicle's l/100 km against its summer norm, both taken from the same grid rows.
 */
#include "costs/TdSpotrebaPHMForm.h"

#include "costs/BarChartView.h"
#include "framework/forms/GridHost.h"

namespace kvoro {

TdSpotrebaPHMForm::TdSpotrebaPHMForm(QWidget* parent) : PeriodListForm(QStringLiteral("Spotřeba PHM "), QStringLiteral("d.M.yyyy"), parent)
{
    setObjectName(QStringLiteral("TdSpotrebaPHMForm"));
    setSelect(QStringLiteral("select * from dop_spotreba_phm (:datum_od, :datum_do)"));
    // The same procedure for the reports, with the period parameters under the same names as in
    // the grid's select.
    SQLSestavy = QStringLiteral("Select * from DOP_SPOTREBA_PHM (:DATUM_OD, :DATUM_DO)");
    // One mask for all numeric columns, whether litres, km or hours: one decimal place.
    const QString litres = QStringLiteral("# ### ##0.0");
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    // The false argument keeps the column out of the visible grid, but its data is still read;
    // NORMA_LETNI in particular feeds the chart.
    addColumn(QStringLiteral("POCATECNI_STAV_PHM"), QStringLiteral("Nádrž (začátek)"), 90, false);
    addColumn(QStringLiteral("KONECNY_STAV_PHM"), QStringLiteral("Nádrž (konec)"), 90, false);
    addColumn(QStringLiteral("TANKOVANO_LITRU"), QStringLiteral("Čerpáno"), 90);
    addColumn(QStringLiteral("SPOTREBA_PHM"), QStringLiteral("Spotřebováno"), 90);
    addColumn(QStringLiteral("UJETE_KM"), QStringLiteral("Ujeté km"), 90);
    addColumn(QStringLiteral("PRUMERNA_SPOTREBA"), QStringLiteral("l/100 km"), 70);
    addColumn(QStringLiteral("DOBA_PRACE_MECHANISMU"), QStringLiteral("Práce mechanizmu (hod)"), 110);
    addColumn(QStringLiteral("SPOTREBA_MECHANISMU"), QStringLiteral("Spotřeba mechanizmu (litrů)"), 120);
    addColumn(QStringLiteral("EVID_CISLO_VOZIDLA"), QStringLiteral("Ev. číslo vozidla"), 80);
    addColumn(QStringLiteral("NORMA_LETNI"), QStringLiteral("Norma letní"), 70, false);
    for (const char* field : {"POCATECNI_STAV_PHM", "KONECNY_STAV_PHM", "TANKOVANO_LITRU", "SPOTREBA_PHM", "UJETE_KM", "PRUMERNA_SPOTREBA",
                              "DOBA_PRACE_MECHANISMU", "SPOTREBA_MECHANISMU", "NORMA_LETNI"})
        setColumnFormat(QString::fromLatin1(field), litres);
    // Only quantities that add up across vehicles get a footer sum; tank states, averages and
    // norms would give a meaningless total.
    for (const char* field : {"TANKOVANO_LITRU", "SPOTREBA_PHM", "UJETE_KM", "DOBA_PRACE_MECHANISMU", "SPOTREBA_MECHANISMU"})
        changeGridColumn(Grid(), QString::fromLatin1(field), [](DataGrid::Column& column) { column.summary = SummaryKind::Sum; });
    // The callback fills the chart from the grid's rows; the chart is reachable through
    // GrafSpotreby.
    m_spotreba = addChartPage(QStringLiteral("Graf spotřeby"), QStringLiteral("Spotřeba l/100 km a letní norma"),
                              QStringLiteral("GrafSpotreby"), [this](BarChartView* chart) {
                                  // Only the values of the norm pairs are kept, so setBarsAgainst
                                  // matches them to the averages by position, not by vehicle name.
                                  QList<double> norms;
                                  for (const auto& norm : columnBars(QStringLiteral("VOZIDLO"), QStringLiteral("NORMA_LETNI")))
                                      norms.append(norm.second);
                                  chart->setBarsAgainst(columnBars(QStringLiteral("VOZIDLO"), QStringLiteral("PRUMERNA_SPOTREBA")), norms);
                              });
}

} // namespace kvoro
