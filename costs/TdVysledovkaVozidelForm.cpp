/*
 * Builds the vehicle results list over dop_vysledovka_vozidel. A table of seventeen columns sets
 * the width, mask, footer sum and background tint of each column. A print form reads the same
 * procedure, and a chart page shows each vehicle's ZISK.
 */
#include "costs/TdVysledovkaVozidelForm.h"

#include "costs/BarChartView.h"
#include "costs/CostColumns.h"
#include "costs/TdVysledovkaVozidelPrintFrm.h"
#include "framework/forms/GridHost.h"

namespace kvoro {

TdVysledovkaVozidelForm::TdVysledovkaVozidelForm(QWidget* parent)
    : PeriodListForm(QStringLiteral("Výsledovka vozidel za období "), QStringLiteral("d.M.yyyy"), parent)
{
    setObjectName(QStringLiteral("TdVysledovkaVozidelForm"));
    setSelect(QStringLiteral("select *  from dop_vysledovka_vozidel(:obdobi_od, :obdobi_do)"));
    // kind picks the mask and width, group picks the tint from tints below, and footer asks for a
    // column sum; per-km values, percentages and POCET_DNU carry no sum.
    struct Column
    {
        const char* field;
        const char* caption;
        int kind; // 0 km, 1 money, 2 per km or %, 3 days
        int group; // 0 none, 1 income, 2 costs, 3 profit
        bool footer;
    };
    static const Column columns[] = {
        {"UJETE_KM_CELKEM", "Ujeté km celkem", 0, 0, true},
        {"UJETE_KM_S_NAKLADEM", "Ujete km s nákl.", 0, 0, true},
        {"UJETE_KM_BEZ_NAKLADU", "Ujeté km bez nákl.", 0, 0, true},
        {"UJETE_KM_BEZ_NAKLADU_PROC", "Km bez nákl. v %", 2, 0, false},
        {"TRZBA", "Tržba", 1, 1, true},
        {"TRZBA_1KM", "Tržba na 1km", 2, 1, false},
        {"PERIODICKE_NAKLADY", "Periodické náklady", 1, 2, true},
        {"NAKLADY_PHM", "Náklady na PHM", 1, 2, true},
        {"TECHNICKE_NAKLADY", "Technické náklady", 1, 2, true},
        {"OSTATNI_NAKLADY", "Ostatní náklady", 1, 2, true},
        {"NAKLADY_NA_DIETU", "Náklady na dietu", 1, 2, true},
        {"NAKLADY_CELKEM", "Náklady celkem", 1, 2, true},
        {"NAKLADY_1KM", "Náklady na 1km", 2, 2, false},
        {"ZISK", "Zisk", 1, 3, true},
        {"ZISK_1KM", "Zisk na 1km", 2, 3, false},
        {"POCET_DNU", "Počet dnů", 3, 0, false},
        {"ODPRACOVANE_DNY", "Odpracované dny", 3, 0, true},
    };
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    // Indexed by group. Entry 0 is an invalid QColor, so ungrouped columns get no tint painter and
    // keep the default painting.
    const QColor tints[] = {QColor(), QColor(226, 244, 226), QColor(250, 232, 226), QColor(226, 234, 250)};
    for (const Column& c : columns) {
        const QString field = QString::fromLatin1(c.field);
        // Day columns are 80 wide and the rest 100. VOZIDLO is added before the loop, so it stays
        // the leftmost column.
        addColumn(field, QString::fromUtf8(c.caption), c.kind == 3 ? 80 : 100);
        // Example: NAKLADY_1KM has kind 2, so it gets the two-decimal mask, width 100, tint
        // tints[2] and no sum. ODPRACOVANE_DNY has kind 3, so it gets "# ##0" and a sum.
        setColumnFormat(field, c.kind == 0   ? QStringLiteral("# ### ### ##0")
                               : c.kind == 3 ? QStringLiteral("# ##0")
                                             : QStringLiteral("# ### ### ##0.00"));
        const QColor tint = tints[c.group];
        const bool footer = c.footer;
        // tint and footer are captured by value, so each column keeps its own settings whenever
        // the callback runs.
        changeGridColumn(Grid(), field, [tint, footer](DataGrid::Column& column) {
            if (footer)
                column.summary = SummaryKind::Sum;
            if (tint.isValid())
                column.painter = tintedNumber(tint);
        });
    }
    // Print factory: the print form runs the same procedure with the window's period.
    TridaTisku = [] { return static_cast<QWidget*>(new TdVysledovkaVozidelPrintFrm); };

    // setSignedBars takes ZISK with its sign, so a loss-making vehicle gets a negative bar; the
    // page is reachable through GrafZisku.
    m_zisk =
        addChartPage(QStringLiteral("Graf zisku"), QStringLiteral("Zisk vozidel za období"), QStringLiteral("GrafZisku"),
                     [this](BarChartView* chart) { chart->setSignedBars(columnBars(QStringLiteral("VOZIDLO"), QStringLiteral("ZISK"))); });
}

} // namespace kvoro
