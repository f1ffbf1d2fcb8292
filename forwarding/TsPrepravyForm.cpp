#include "forwarding/TsPrepravyForm.h"

#include "forwarding/ListMarks.h"
#include "forwarding/TransportMarks.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"

#include <QAction>

namespace kvoro {

TsPrepravyForm::TsPrepravyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsPrepravyForm"));
    setWindowTitle(QStringLiteral("Přepravy"));
    setSelect(QStringLiteral("Select * from SPE_SEL_PREPRAVY A"));
    addColumn(QStringLiteral("TISTENO"), QStringLiteral("Tisk"), 40);
    addColumn(QStringLiteral("CISLO_PREPRAVY"), QStringLiteral("Číslo přepravy"), 100);
    addColumn(QStringLiteral("DATUM_DOHODY"), QStringLiteral("Datum dohody"), 85);
    addColumn(QStringLiteral("DOPRAVCE_NAZEV_FIRMY"), QStringLiteral("Jméno dopravce"), 170);
    addColumn(QStringLiteral("DOPRAVCE_STAT_ZKRATKA"), QStringLiteral("Dopravce stát (zkr.)"), 60);
    addColumn(QStringLiteral("DOPRAVCE_STAT_NAZEV"), QStringLiteral("Dopravce stát"), 110,
              false); // the state\'s code beside the carrier says it
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Sjedn. cena (Kč)"), 90);
    addColumn(QStringLiteral("MZDA_RIDICE"), QStringLiteral("Mzda řidiče"), 80);
    addColumn(QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Výnosy"), 90);
    addColumn(QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("Náklady"), 90);
    addColumn(QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk"), 90);
    addColumn(QStringLiteral("ZISKOVOST"), QStringLiteral("Ziskovost %"), 70);
    addColumn(QStringLiteral("UZAVRENO"), QStringLiteral("Uzamčeno"), 60);
    addColumn(QStringLiteral("VYRIZENO"), QStringLiteral("Vyřízeno"), 60);
    addColumn(QStringLiteral("ZADAL"), QStringLiteral("Zadal"), 80);
    addColumn(QStringLiteral("ZAPSAL"), QStringLiteral("Zapsal"), 80);
    addColumn(QStringLiteral("SPZT"), QStringLiteral("SPZ tahače"), 80, false);
    addColumn(QStringLiteral("SPZN"), QStringLiteral("SPZ návěsu"), 80, false);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 120, false);
    addColumn(QStringLiteral("CMR"), QStringLiteral("Číslo CMR"), 80, false);
    addColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma"), 120, false);
    addColumn(QStringLiteral("STREDISKO"), QStringLiteral("Středisko"), 120, false);
    addColumn(QStringLiteral("STORNO"), QStringLiteral("Storno"), 50, false);
    for (const char* flag : {"TISTENO", "UZAVRENO", "VYRIZENO", "STORNO"})
        setColumnCheckBox(QString::fromLatin1(flag));
    for (const char* amount : {"CASTKA_DOMACI", "CELKEM_VYNOSY", "CELKEM_NAKLADY", "CELKEM_ZISK"}) {
        changeGridColumn(Grid(), QString::fromLatin1(amount), [](DataGrid::Column& c) {
            c.summary = SummaryKind::Sum;
            c.format = QStringLiteral("# ### ### ##0.00");
        });
    }
    changeGridColumn(Grid(), QStringLiteral("ZISKOVOST"), [](DataGrid::Column& c) { c.format = QStringLiteral("0.00"); });
    dataGrid(Grid())->setFooterVisible(true);
    setGridMultiSelect(Grid(), true);
    Tabulka = QStringLiteral("SPE_PREPRAVY");
    ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
    TridaEditace = editorClass<TsPrepravyEditForm>();

    addExportMarkButton(
        *this, QStringLiteral("BtnExportPreprav"), QStringLiteral("Označit pro export"), [this](bool mark) { OznacitExport(mark); },
        m_exportOn, m_exportOff);
    m_lock = addLockAction(
        *this, [this] { UzamknoutClick(); }, [this] { updateActions(); });
    resize(1000, 600);
}

void TsPrepravyForm::afterOpen()
{
    updateActions();
}

void TsPrepravyForm::updateActions()
{
    // The caption follows the focused row.
    m_lock->setText(lockCaption(*this));
}

void TsPrepravyForm::UzamknoutClick()
{
    updateActions();
    if (setLockMark(*IBData()->database(), QStringLiteral("SPE_PREPRAVY"), selectedKeyList(*this),
                    m_lock->text() == QStringLiteral("Odemknout")))
        RefreshExecute();
}

void TsPrepravyForm::OznacitExport(bool mark)
{
    if (OznacitExportPreprav(*IBData()->database(), selectedKeyList(*this), mark))
        RefreshExecute();
}

} // namespace kvoro
