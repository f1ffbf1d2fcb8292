/*
 * Builds the vehicle performance list. One table of sixteen columns drives the captions,
 * visibility and masks, and the grid is sorted on fuel used. setByCostCentre swaps between the
 * plain procedure and the per-cost-centre one; both take the same period parameters.
 */
#include "costs/TdVykonyVozidelForm.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"

namespace kvoro {

TdVykonyVozidelForm::TdVykonyVozidelForm(QWidget* parent)
    : PeriodListForm(QStringLiteral("Výkony vozidel "), QStringLiteral("d.M.yyyy"), parent)
{
    setObjectName(QStringLiteral("TdVykonyVozidelForm"));
    setSelect(QStringLiteral("SELECT * FROM DOP_VYKONY_VOZIDEL(:OBDOBI_OD, :OBDOBI_DO)"));
    const QString tenths = QStringLiteral("# ### ##0.0");
    const QString money = QStringLiteral("# ### ##0.00");
    // One entry per grid column, where format picks the mask: CENA_PHM (2) gets two decimals,
    // UJETE_KM (1) gets one and CISLO_VOZIDLA (0) gets none.
    struct Column
    {
        const char* field;
        const char* caption;
        bool visible;
        int format; // 0 none, 1 tenths, 2 money
    };
    static const Column columns[] = {
        {"CISLO_VOZIDLA", "Číslo vozidla", true, 0},
        {"SPZ_VOZIDLA", "SPZ", true, 0},
        {"CERPANO_PHM", "Čerpáno PHM", false, 1},
        {"CENA_PHM", "Cena PHM", true, 2},
        {"OSTATNI_NAKLADY", "Ost. náklady", true, 2},
        {"FAKTUROVANO_CASTKA", "Fakturováno", true, 2},
        {"UJETE_KM", "Ujeté km", true, 1},
        {"UJETE_KM_S_NAKLADEM", "Ujeté km s nákl.", true, 1},
        {"DOBA_PRACE_MECHANISMU", "Práce mechanizmu [hod]", false, 1},
        {"SPOTREBOVANO_PHM", "Spotřebováno PHM", true, 1},
        {"SPOTREBA_MECHANISMU", "Spotřeba mechanizmu", true, 1},
        {"PRUMERNA_SPOTREBA", "Prům. spotř.", true, 1},
        {"NORMA_LETNI", "Norma letní", true, 1},
        {"NORMA_ZIMNI", "Norma zimní", true, 1},
        {"CISLO_STREDISKA", "Středisko (číslo)", false, 0},
        {"NAZEV_STREDISKA", "Středisko (název)", false, 0},
    };
    for (const Column& c : columns) {
        const QString field = QString::fromLatin1(c.field);
        // Every column is 90 wide. Captions hold non-Latin-1 letters and are read with fromUtf8,
        // while field names stay Latin-1.
        addColumn(field, QString::fromUtf8(c.caption), 90, c.visible);
        if (c.format)
            setColumnFormat(field, c.format == 1 ? tenths : money);
    }
    dataGrid(Grid())->setSortKeys({{QStringLiteral("SPOTREBOVANO_PHM"), false}});
}

// Switches the procedure, the cost-centre name column and the caption prefix together, so the
// three always agree; m_byCentre keeps the choice for byCostCentre.
void TdVykonyVozidelForm::setByCostCentre(bool on)
{
    m_byCentre = on;
    setSelect(on ? QStringLiteral("SELECT * FROM DOP_VYKONY_VOZIDEL_STREDISKA(:OBDOBI_OD, :OBDOBI_DO)")
                 : QStringLiteral("SELECT * FROM DOP_VYKONY_VOZIDEL(:OBDOBI_OD, :OBDOBI_DO)"));
    // Only the centre's name is toggled; CISLO_STREDISKA stays hidden in both modes.
    dataGrid(Grid())->setColumnVisible(QStringLiteral("NAZEV_STREDISKA"), on);
    setCaptionPrefix(on ? QStringLiteral("Výkony vozidel za střediska ") : QStringLiteral("Výkony vozidel "));
}

} // namespace kvoro
