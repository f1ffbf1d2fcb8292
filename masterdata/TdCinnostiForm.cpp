/*
 * Grid-edited list of crew activities from DOP_CINNOSTI, sorted by vehicle group and then name.
 * The wage kind and unit cells take fixed choices, the rate has a number format, and two flag
 * columns are check boxes. A new row gets 'F' in both flags.
 */
#include "masterdata/TdCinnostiForm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TdCinnostiForm::TdCinnostiForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdCinnostiForm"));
    setWindowTitle(QStringLiteral("Činnosti"));
    setSelect(QStringLiteral("Select ID, SKUPINA_VOZIDEL, DRUH_MZDY, JEDNOTKA, NAZEV, SAZBA_UKOL, PRIPLATEK_ZA_RIZENI, "
                             "PRIPLATEK_ZA_HODINU, PRACE_MECHANISMU from DOP_CINNOSTI order by SKUPINA_VOZIDEL, NAZEV"));
    addColumn(QStringLiteral("SKUPINA_VOZIDEL"), QStringLiteral("Skupina vozidel"), 100);
    addColumn(QStringLiteral("DRUH_MZDY"), QStringLiteral("Druh mzdy"), 80);
    addColumn(QStringLiteral("JEDNOTKA"), QStringLiteral("Jednotka"), 70);
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 220);
    addColumn(QStringLiteral("SAZBA_UKOL"), QStringLiteral("Sazba"), 90);
    addColumn(QStringLiteral("PRIPLATEK_ZA_RIZENI"), QStringLiteral("Příplatek za řízení"), 110);
    addColumn(QStringLiteral("PRIPLATEK_ZA_HODINU"), QStringLiteral("Příplatek za hodinu"), 110);
    addColumn(QStringLiteral("PRACE_MECHANISMU"), QStringLiteral("Práce mechanizmu"), 110);
    // The wage-kind and unit cells are given these fixed lists of values as their choices.
    setColumnChoices(QStringLiteral("DRUH_MZDY"), {QStringLiteral("Úkolová"), QStringLiteral("Časová")});
    setColumnChoices(QStringLiteral("JEDNOTKA"),
                     {QStringLiteral("km"), QStringLiteral("t"), QStringLiteral("hod"), QStringLiteral("počet")});
    // The rate shows two decimals, with the integer digits grouped in threes.
    setColumnFormat(QStringLiteral("SAZBA_UKOL"), QStringLiteral("### ### ##0.00"));
    // Only the two flags that fillNewRow sets become check boxes. PRIPLATEK_ZA_HODINU stays an
    // ordinary column.
    setColumnCheckBox(QStringLiteral("PRIPLATEK_ZA_RIZENI"));
    setColumnCheckBox(QStringLiteral("PRACE_MECHANISMU"));
    Tabulka = QStringLiteral("DOP_CINNOSTI");
    ZpravaAktualizace = DOP_CINNOSTI_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_CINNOSTI_ID");
    MaFiltr = false;
}

void TdCinnostiForm::fillNewRow()
{
    // A box never clicked is a clear answer too: the flags are stored 'F', never left empty.
    IBData()->setValue(QStringLiteral("PRIPLATEK_ZA_RIZENI"), QStringLiteral("F"));
    IBData()->setValue(QStringLiteral("PRACE_MECHANISMU"), QStringLiteral("F"));
}

} // namespace kvoro
