/*
 * Sets up the read-only list "Podrobný rozpis diety" over DOP_SEL_DIETY, one grid column per entry
 * of a local table, with a footer that totals the amounts kept in Kč and in the converted
 * currency. The list names DOP_DIETY as its table and DOP_EV_DIET_CHANGE as its update message,
 * which TdEvidenceDietEditForm also sets.
 */
#include "trips/TdDietyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"

namespace kvoro {

TdDietyForm::TdDietyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdDietyForm"));
    setWindowTitle(QStringLiteral("Podrobný rozpis diety"));
    // Rows are ordered by day, then by start time, then by ID, so stays of one day that share a
    // start time always keep the same order.
    setSelect(QStringLiteral("Select * from DOP_SEL_DIETY order by DATUM_POBYTU, CAS_OD, ID"));
    // One entry per grid column; sum marks the columns whose footer shows their total.
    struct Col
    {
        const char* field;
        const char* caption;
        int width;
        bool sum;
    };
    const Col columns[] = {{"ZKRATKA_STATU", "Stát", 50, false},
                           {"DATUM_POBYTU", "Datum", 80, false},
                           {"CAS_OD_STR", "Čas od", 50, false},
                           {"CAS_DO_STR", "Čas do", 50, false},
                           {"HODINY_STR", "Hodin", 50, false},
                           {"PROCENTA_DD", "% dne", 55, false},
                           {"DENNI_DIETA", "Denní dieta", 80, false},
                           {"ZKRATKA_MENY", "Měna", 50, false},
                           {"KURZ", "Kurz", 60, false},
                           {"BEZPLATNA_JIDLA", "Bezplatná jídla", 60, false},
                           {"KRACENI_PROCENTA", "Krácení (%)", 70, false},
                           {"KRACENI", "Krácení", 80, false},
                           {"KRACENI_KC", "Krácení (Kč)", 80, true},
                           {"DIETA_TUZEM", "Dieta tuzemská", 90, true},
                           {"DIETA_ZAHR_VALUTY", "Dieta zahr. (valuty)", 90, false},
                           {"DIETA_ZAHR_KC", "Dieta zahr. (Kč)", 90, true},
                           {"KAPESNE_PROCENTA", "Kapesné (%)", 70, false},
                           {"KAPESNE_CASTKA_VALUTY", "Kapesné (valuty)", 90, false},
                           {"KAPESNE_CASTKA_KC", "Kapesné (Kč)", 90, true},
                           {"ZKRATKA_MENY_PREPOCET", "Měna (přepočet)", 60, false},
                           {"DIETA_ZAHR_VAL_PREPOCET", "Dieta (přepočet)", 90, true},
                           {"KAPESNE_CASTKA_VAL_PREPOCET", "Kapesné (přepočet)", 90, true},
                           {"NAZEV_STATU", "Název státu", 120, false}};
    // Every column passes true as addColumn's last argument, except NAZEV_STATU.
    for (const Col& c : columns) {
        addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width,
                  QLatin1String(c.field) != QLatin1String("NAZEV_STATU"));
        // Only the amounts in Kč and in the converted currency get a total; the foreign-currency
        // (valuty) columns and the rates get none.
        if (c.sum)
            changeGridColumn(Grid(), QString::fromLatin1(c.field), [](DataGrid::Column& column) { column.summary = SummaryKind::Sum; });
    }
    setColumnFormat(QStringLiteral("PROCENTA_DD"), QStringLiteral("0.00"));
    // The footer is what shows the Sum summaries set in the loop above.
    dataGrid(Grid())->setFooterVisible(true);
    Tabulka = QStringLiteral("DOP_DIETY");
    ZpravaAktualizace = DOP_EV_DIET_CHANGE;
    MaFiltr = false;
    resize(900, 420);
}

} // namespace kvoro
