/*
 * Builds the list window of trip sheets over DOP_SEL_STAZKY and wires it to the sheet editor and
 * the sheet print dialog. The constructor sets up the columns, the sums and the grouping, then the
 * extra actions: a copy entry under the Insert action, toolbar actions that create or open the per
 * diem of the current sheet, and a settings menu that opens per-diem forms by their registry
 * names. updatePerDiemActions keeps the two per-diem actions enabled only while they have
 * something to act on. It runs on every row change, on every open of the data set and once at
 * construction.
 */
#include "trips/TdStazkyForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/OdometerText.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TdStazkyPrintFrm.h"
#include "trips/TripPerDiemActions.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>

namespace kvoro {

TdStazkyForm::TdStazkyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdStazkyForm"));
    setWindowTitle(QStringLiteral("Stazky"));
    // Ordering by ID after the register number keeps sheets that share a register number in a
    // fixed order between refreshes.
    setSelect(QStringLiteral("Select * from DOP_SEL_STAZKY order by EVIDENCNI_CISLO, ID"));
    addColumn(QStringLiteral("EVIDENCNI_CISLO"), QStringLiteral("Evidenční číslo"), 80);
    addColumn(QStringLiteral("RIDIC1"), QStringLiteral("1. člen posádky"), 150);
    addColumn(QStringLiteral("VOZIDLO_MOTOR"), QStringLiteral("Motorové vozidlo"), 200);
    addColumn(QStringLiteral("ODJEZD_ZE_STANOVISTE"), QStringLiteral("Odjezd ze stanoviště"), 120, false);
    addColumn(QStringLiteral("PRIJEZD_NA_STANOVISTE"), QStringLiteral("Příjezd na stanoviště"), 120, false);
    addColumn(QStringLiteral("POCET_HODIN_VYKONU"), QStringLiteral("Hodin výkonu"), 80, false);
    addColumn(QStringLiteral("VOZIDLO_PRIP1"), QStringLiteral("1. přípojné vozidlo"), 200, false);
    addColumn(QStringLiteral("VOZIDLO_PRIP2"), QStringLiteral("2. přípojné vozidlo"), 200, false);
    addColumn(QStringLiteral("VOZIDLO_JINE"), QStringLiteral("Jiné vozidlo"), 200, false);
    addColumn(QStringLiteral("RIDIC2"), QStringLiteral("2. člen posádky"), 150, false);
    addColumn(QStringLiteral("RIDIC3"), QStringLiteral("3. člen posádky"), 150, false);
    addColumn(QStringLiteral("RIDIC4"), QStringLiteral("4. člen posádky"), 150, false);
    addColumn(QStringLiteral("STANOVISTE_VOZIDLA"), QStringLiteral("Stanoviště vozidla"), 150, false);
    addColumn(QStringLiteral("POCITADLO_KM_PRED"), QStringLiteral("Stav km před odjezdem"), 90, false);
    addColumn(QStringLiteral("POCITADLO_KM_PO"), QStringLiteral("Stav km po příjezdu"), 90, false);
    addColumn(QStringLiteral("POCITADLO_KM_ROZDIL"), QStringLiteral("Ujeto km"), 80, false);
    addColumn(QStringLiteral("CERPANO_LITRU"), QStringLiteral("Čerpáno PHM"), 80, false);
    addColumn(QStringLiteral("SPOTREBA_PHM"), QStringLiteral("Spotřeba při jízdě"), 80, false);
    addColumn(QStringLiteral("DATUM_ZAUCTOVANI"), QStringLiteral("Měsíc pro zaúčtování"), 90, false);
    addColumn(QStringLiteral("CISLO_DIETY"), QStringLiteral("Číslo diety"), 80, false);
    for (const char* km : {"POCITADLO_KM_PRED", "POCITADLO_KM_PO", "POCITADLO_KM_ROZDIL"})
        setColumnFormat(QString::fromLatin1(km), kOdometerFormat);
    // Sheets are summed by driver or vehicle: the group panel and the sums of what was driven and drawn.
    for (const char* field : {"POCITADLO_KM_ROZDIL", "CERPANO_LITRU", "POCET_HODIN_VYKONU"})
        changeGridColumn(Grid(), QString::fromLatin1(field), [](DataGrid::Column& c) { c.summary = SummaryKind::Sum; });
    // The group panel lets the user drag a column such as the driver or the vehicle into it, and
    // the Sum summaries then total each group.
    dataGrid(Grid())->setGroupPanelVisible(true);
    Tabulka = QStringLiteral("DOP_STAZKY");
    ZpravaAktualizace = DOP_STAZKY_CHANGE;
    TridaEditace = editorClass<TdStazkyEditAForm>();
    // Each print request builds a fresh parentless TdStazkyPrintFrm, handed back as a plain
    // QWidget.
    TridaTisku = [] { return static_cast<QWidget*>(new TdStazkyPrintFrm); };

    // A copy starts as a new sheet does: the editor proposes the vehicle's readings anew.
    auto* newMenu = new QMenu(this);
    m_novaKopie = newMenu->addAction(QStringLiteral("Nová (kopie)"));
    m_novaKopie->setObjectName(QStringLiteral("ActionNovaKopie"));
    // The exception is caught in the slot, so a failed editor open shows the message and the list
    // stays usable.
    connect(m_novaKopie, &QAction::triggered, this, [this] {
        try {
            InsertExecute();
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Chyba při otvírání formuláře editace."), e);
        }
    });
    // The copy entry becomes a drop-down on the existing Insert action, which keeps its own plain
    // insert on click.
    action(ListAction::Insert)->setMenu(newMenu);

    // Per diems from sheets: made from the current sheet, opened from it, and their settings.
    ToolBar1()->addSeparator();
    m_vytvoritDietu = ToolBar1()->addAction(QStringLiteral("Vytvořit dietu"));
    m_vytvoritDietu->setObjectName(QStringLiteral("ActionVytvoritDietu"));
    connect(m_vytvoritDietu, &QAction::triggered, this, [this] {
        // There is a current key only when the data set is open and holds a row; otherwise the
        // click does nothing.
        if (IBData()->isOpen() && !IBData()->isEmpty())
            createPerDiemsFromTrip(*IBData()->database(), currentKey().toLongLong(), handle());
    });
    m_otevritDietu = ToolBar1()->addAction(QStringLiteral("Otevřít dietu"));
    m_otevritDietu->setObjectName(QStringLiteral("ActionOtevritDietu"));
    connect(m_otevritDietu, &QAction::triggered, this, [this] {
        // The value stays null both with no row and with a sheet that has no per diem yet, and a
        // null value opens nothing.
        const QVariant record = IBData()->isOpen() && !IBData()->isEmpty() ? IBData()->value(QStringLiteral("ID_EV_DIET")) : QVariant();
        if (!record.isNull())
            openPerDiemRecord(record.toLongLong(), handle());
    });
    auto* settings = new QMenu(this);
    QMenu* rates = settings->addMenu(QStringLiteral("Sazby stravného"));
    // Two entries open the same rate form and differ only in the text argument, "true" for foreign
    // rates and "false" for domestic ones.
    for (const auto& [caption, foreign] : {std::pair{"Zahraniční", "true"}, std::pair{"Tuzemské", "false"}}) {
        QAction* a = rates->addAction(QString::fromUtf8(caption));
        // Whether the rate form is registered is checked once, here; the enabled state is not
        // updated later.
        a->setEnabled(FormRegistry::has(QStringLiteral("TaOpatreniDietForm")));
        // The captured pointer refers to a string literal, so it stays valid for every later
        // click.
        connect(a, &QAction::triggered, this, [foreign] {
            FormRequest request;
            request.argument = QString::fromLatin1(foreign);
            FormRegistry::open(QStringLiteral("TaOpatreniDietForm"), request);
        });
    }
    QAction* fromSheets = settings->addAction(QStringLiteral("Výpočet diet ze stazky"));
    fromSheets->setObjectName(QStringLiteral("ActionDietyZeStazkySet"));
    connect(fromSheets, &QAction::triggered, this, [] { FormRegistry::open(QStringLiteral("TdDietyZeStazkySetForm")); });
    m_nastaveni = ToolBar1()->addAction(QStringLiteral("Nastavení"));
    m_nastaveni->setObjectName(QStringLiteral("ActionNastaveni"));
    m_nastaveni->setMenu(settings);
    // A click on the button itself pops the same menu at the cursor instead of doing nothing.
    connect(m_nastaveni, &QAction::triggered, this, [this, settings] { settings->popup(QCursor::pos()); });
    connect(IBData(), &TMyIBDataSet::currentRowChanged, this, [this] { updatePerDiemActions(); });
    connect(IBData(), &TMyIBDataSet::opened, this, [this] { updatePerDiemActions(); });
    // This first call sets the states before the data set has raised any signal, when it may not
    // be open yet.
    updatePerDiemActions();
    resize(820, 460);
}

void TdStazkyForm::updatePerDiemActions()
{
    const bool rows = IBData()->isOpen() && !IBData()->isEmpty();
    m_vytvoritDietu->setEnabled(rows);
    // This is the same test the open handler applies, so an enabled Otevřít dietu always finds a
    // per-diem ID to open.
    m_otevritDietu->setEnabled(rows && !IBData()->value(QStringLiteral("ID_EV_DIET")).isNull());
}

} // namespace kvoro
