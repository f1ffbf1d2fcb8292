/*
 * The consignment list over SPE_ZASILKY sets up its columns and footer sums, multiselect and row
 * drag, the editor, print and filter factories, the copy, export-mark and lock actions, and three
 * detail panels (goods lines, transports, invoices). selectColumns and selectJoins feed both the
 * plain list select and the select of one transport's consignments, so both give identical
 * columns. State colours are read in FirstShow and reread on the state-change message. adjustCell
 * combines those colours with the overdue and lock marks to paint unselected cells. The copy
 * action opens a new editor and fills it from the focused row.
 */
#include "forwarding/TsZasilkyForm.h"

#include "forwarding/ListMarks.h"
#include "forwarding/ListRules.h"
#include "forwarding/StateCells.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "forwarding/TsZasilkyFiltrForm.h"
#include "forwarding/TsZasilkyPrintFrm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DetailPanels.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/LockIcon.h"
#include "framework/grid/DataGrid.h"

#include <QAction>
#include <QDate>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

QString TsZasilkyForm::selectColumns()
{
    return QStringLiteral(
        "Select A.ID, A.ID_FIRMY, B.NAZEV_FIRMY as FIRMA, A.ID_STREDISKA, C.NAZEV_STREDISKA as STREDISKO, A.CISLO_ZASILKY, "
        "A.CISLO_V_RADE, A.ID_RADA, A.RADA, A.ROK, A.DATUM_OBJEDNANI, A.ID_DODACI_PODMINKY, A.DODACI_PODMINKY, A.ZADAL, A.ZAPSAL, "
        "A.POZICE_OBJEDNAVATELE, A.OBJEDNAVATEL_ID, A.OBJEDNAVATEL_NAZEV_FIRMY, A.PLATCE_ID, A.PLATCE_NAZEV_FIRMY, A.CASTKA_VALUTY, "
        "A.MENA_ID, D.ZKRATKA_MENY as MENA_ZKRATKA, A.KURZ_ZADAVANY, A.CASTKA_DOMACI, A.CELKEM_VYNOSY, A.CELKEM_NAKLADY, A.CELKEM_ZISK, "
        "A.COLLI, A.BRUTTO, A.KUBATURA, A.LOZNE_METRY, A.NAKLADKA_ID, A.NAKLADKA_MESTO, A.NAKLADKA_ULICE, A.NAKLADKA_PSC, "
        "A.NAKLADKA_STAT_ID, E.ZKRATKA_STATU as NAKLADKA_STAT_ZKRATKA, A.NAKLADKA_DATUM_OD, A.NAKLADKA_DATUM_DO, A.NAKLADKA_CAS_OD, "
        "A.NAKLADKA_CAS_DO, A.VYKLADKA_ID, A.VYKLADKA_MESTO, A.VYKLADKA_ULICE, A.VYKLADKA_PSC, A.VYKLADKA_STAT_ID, "
        "F.ZKRATKA_STATU as VYKLADKA_STAT_ZKRATKA, A.VYKLADKA_DATUM_OD, A.VYKLADKA_DATUM_DO, A.VYKLADKA_CAS_OD, A.VYKLADKA_CAS_DO, "
        "A.ODESILATEL_ID, A.ODESILATEL_NAZEV_FIRMY, A.PRIJEMCE_ID, A.PRIJEMCE_NAZEV_FIRMY, A.HODNOTA_ZBOZI_CASTKA, "
        "A.HODNOTA_ZBOZI_MENA_ID, G.ZKRATKA_MENY as HODNOTA_ZBOZI_MENA_ZKRATKA, A.VYRIZENO, A.ID_STAVY_ZASILEK, H.ZKRATKA as STAV_ZASILKY, "
        "A.ID_STAVY_ZAS_OBJEDNAVATEL, I.ZKRATKA as STAV_ZASILKY_OBJEDNAVATEL, A.STORNO, A.FLAGDEL, A.IMPORTOVANO, A.EXPORTOVAT, "
        "A.PRIJEMCE_PLATI_HOTOVE, A.ODESILATEL_PLATI_HOTOVE, A.FAKT_PRIJATA, A.FAKT_VYDANA, A.POPLATKY, A.SPZT, A.SPZN, A.CISLO_PREPRAVY, "
        "J.CISLO_SKUPINY, A.VRACENE_PALETY, Q.ZKRATKA as OBJEDNAVATEL_ZKRATKA, A.FAKT_PRIJATA_INT, A.DATUM_UHRAZENI_PRIJ_FAKT, "
        "A.DATUM_UHRAZENI_VYDANE_FAKT, A.DATUM_SPLATNOSTI_FV, A.UZAVRENO, Q.KOD_OBLASTI ");
}

QString TsZasilkyForm::selectJoins()
{
    return QStringLiteral(
        "left join ALL_FIRMY B on B.ID = A.ID_FIRMY left join DOP_STREDISKA C on C.ID = A.ID_STREDISKA "
        "left join ALL_MENY D on D.ID = A.MENA_ID left join ALL_STATY E on E.ID = A.NAKLADKA_STAT_ID "
        "left join ALL_STATY F on F.ID = A.VYKLADKA_STAT_ID left join ALL_MENY G on G.ID = A.HODNOTA_ZBOZI_MENA_ID "
        "left join SPE_STAVY_ZASILEK H on H.ID = A.ID_STAVY_ZASILEK left join SPE_STAVY_ZASILEK I on I.ID = A.ID_STAVY_ZAS_OBJEDNAVATEL "
        "left join SPE_ZASILKY_SKUPINY J on J.ID = A.ID_SKUPINY left join ALL_FIRMY Q on Q.ID = A.OBJEDNAVATEL_ID");
}

QString TsZasilkyForm::listSelect()
{
    return selectColumns() + QStringLiteral("from SPE_ZASILKY A ") + selectJoins();
}

// The columns are the same, but the rows come from the link table, filtered by the :ID_PREPRAVA
// parameter. The left join keeps a link row even when its consignment is missing.
QString TsZasilkyForm::consignmentsOfTransportSelect()
{
    return selectColumns() + QStringLiteral("from SPE_VAZEBNI_ZAS_PRE X left join SPE_ZASILKY A on X.ID_ZASILKA = A.ID ") + selectJoins()
           + QStringLiteral(" WHERE X.ID_PREPRAVA = :ID_PREPRAVA");
}

TsZasilkyForm::TsZasilkyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsZasilkyForm"));
    // Consignments are dragged from here onto a transport's loading list.
    dataGrid(Grid())->setRowDragEnabled(true);
    setWindowTitle(QStringLiteral("Zásilky"));
    setSelect(listSelect());
    // What a dispatcher looks at every day fits a 1 280 pixel screen; the rest is a right click away.
    addColumn(QStringLiteral("CISLO_ZASILKY"), QStringLiteral("Číslo zásilky"), 100);
    addColumn(QStringLiteral("DATUM_OBJEDNANI"), QStringLiteral("Datum objednání"), 85);
    addColumn(QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("Firma"), 170);
    addColumn(QStringLiteral("POZICE_OBJEDNAVATELE"), QStringLiteral("Zakázka"), 90);
    addColumn(QStringLiteral("OBJEDNAVATEL_ZKRATKA"), QStringLiteral("Objednavatel (zkratka)"), 80, false);
    addColumn(QStringLiteral("KOD_OBLASTI"), QStringLiteral("Kód oblasti"), 60, false);
    addColumn(QStringLiteral("PLATCE_NAZEV_FIRMY"), QStringLiteral("Firma (fakturační)"), 160);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Sjedn. cena (Kč)"), 90);
    addColumn(QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Výnosy"), 90);
    addColumn(QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("Náklady"), 90);
    addColumn(QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk"), 90);
    addColumn(QStringLiteral("FAKT_VYDANA"), QStringLiteral("Fakt. vydaná"), 90);
    addColumn(QStringLiteral("FAKT_PRIJATA_INT"), QStringLiteral("Fakt. přijatá int."), 90, false);
    addColumn(QStringLiteral("DATUM_UHRAZENI_PRIJ_FAKT"), QStringLiteral("Datum uhrazení fakt. přij."), 90, false);
    addColumn(QStringLiteral("UZAVRENO"), QStringLiteral("Uzamčeno"), 60);
    addColumn(QStringLiteral("COLLI"), QStringLiteral("Colli"), 50, false);
    addColumn(QStringLiteral("BRUTTO"), QStringLiteral("Brutto (kg)"), 80, false);
    addColumn(QStringLiteral("KUBATURA"), QStringLiteral("Kubatura (m3)"), 80, false);
    addColumn(QStringLiteral("LOZNE_METRY"), QStringLiteral("Ložné metry (m2)"), 80, false);
    addColumn(QStringLiteral("VYRIZENO"), QStringLiteral("Vyřízeno"), 60);
    addColumn(QStringLiteral("NAKLADKA_DATUM_DO"), QStringLiteral("Datum do (nakl.)"), 85, false);
    addColumn(QStringLiteral("VYKLADKA_DATUM_DO"), QStringLiteral("Datum do (vykl.)"), 85, false);
    addColumn(QStringLiteral("VRACENE_PALETY"), QStringLiteral("Vrácené palety"), 60, false);
    addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Sjedn. cena (val.)"), 90, false);
    addColumn(QStringLiteral("MENA_ZKRATKA"), QStringLiteral("Měna"), 50, false);
    addColumn(QStringLiteral("STAV_ZASILKY"), QStringLiteral("Stav zásilky"), 70, false);
    addColumn(QStringLiteral("STAV_ZASILKY_OBJEDNAVATEL"), QStringLiteral("Stav zás.objedn."), 70, false);
    addColumn(QStringLiteral("SPZT"), QStringLiteral("SPZ tahače"), 80, false);
    addColumn(QStringLiteral("SPZN"), QStringLiteral("SPZ návěsu"), 80, false);
    addColumn(QStringLiteral("CISLO_PREPRAVY"), QStringLiteral("Číslo přepravy"), 90, false);
    addColumn(QStringLiteral("DATUM_UHRAZENI_VYDANE_FAKT"), QStringLiteral("Dt. uhrazení FV"), 85, false);
    addColumn(QStringLiteral("DATUM_SPLATNOSTI_FV"), QStringLiteral("Dt. splatnosti FV"), 85, false);
    addColumn(QStringLiteral("NAKLADKA_ULICE"), QStringLiteral("Nakládka ulice"), 120, false);
    addColumn(QStringLiteral("NAKLADKA_PSC"), QStringLiteral("Nakládka PSČ"), 60, false);
    addColumn(QStringLiteral("NAKLADKA_STAT_ZKRATKA"), QStringLiteral("Nakládka stát"), 50, false);
    addColumn(QStringLiteral("VYKLADKA_ULICE"), QStringLiteral("Vykládka ulice"), 120, false);
    addColumn(QStringLiteral("VYKLADKA_PSC"), QStringLiteral("Vykládka PSČ"), 60, false);
    addColumn(QStringLiteral("VYKLADKA_STAT_ZKRATKA"), QStringLiteral("Vykládka stát"), 50, false);
    // These T/F flag columns are shown as check boxes.
    for (const char* flag : {"UZAVRENO", "VYRIZENO", "VRACENE_PALETY"})
        setColumnCheckBox(QString::fromLatin1(flag));
    // Every listed column gets a footer sum. COLLI uses a whole-number format, and the others use
    // two decimals.
    for (const char* amount :
         {"CASTKA_DOMACI", "CELKEM_VYNOSY", "CELKEM_NAKLADY", "CELKEM_ZISK", "BRUTTO", "KUBATURA", "LOZNE_METRY", "COLLI"}) {
        const QString field = QString::fromLatin1(amount);
        changeGridColumn(Grid(), field, [field](DataGrid::Column& c) {
            c.summary = SummaryKind::Sum;
            c.format = field == QStringLiteral("COLLI") ? QStringLiteral("# ### ##0") : QStringLiteral("# ### ##0.00");
        });
    }
    dataGrid(Grid())->setFooterVisible(true);
    setGridMultiSelect(Grid(), true);
    Tabulka = QStringLiteral("SPE_ZASILKY");
    ZpravaAktualizace = SPE_ZASILKY_CHANGE;
    // Embedded under a transport, a new consignment travels on that transport.
    TridaEditace = [this]() -> TSabEdit* {
        auto* editor = new TsZasilkyEditForm;
        // A list hosted under a transport passes the host's key to the editor, which then adds the
        // link row when it opens.
        if (isHostedList(this))
            editor->setLinkedTransport(hostedValue(this));
        return editor;
    };

    m_copy = new QAction(QStringLiteral("Vytvořit kopii zásilky"), this);
    m_copy->setObjectName(QStringLiteral("ActionKopie"));
    ToolBar1()->addAction(m_copy);
    connect(m_copy, &QAction::triggered, this, [this] { BtnKopirovatClick(); });

    // One button serves both directions: true sets the export mark and false clears it, both
    // through OznacitExport.
    addExportMarkButton(
        *this, QStringLiteral("BtnExportZakazek"), QStringLiteral("Označit pro export potvrzené zakázky"),
        [this](bool mark) { OznacitExport(mark); }, m_exportOn, m_exportOff);
    m_lock = addLockAction(
        *this, [this] { UzamknoutClick(); }, [this] { updateActions(); });
    TridaTisku = []() -> QWidget* { return new TsZasilkyPrintFrm; };
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TsZasilkyFiltrForm(list); };

    // Each grid cell is passed through adjustCell, which can change the cell's look before it is
    // drawn.
    installCellLook(*this, [this](int row, const QString& field, QStyleOptionViewItem& item) { return adjustCell(row, field, item); });
    addDetailPanels();
    resize(1000, 600);
}

void TsZasilkyForm::addDetailPanels()
{
    // A change of invoice marks triggers rowChanged on the panels, so the shown details are
    // rebuilt.
    m_panels = new DetailPanels(this, QStringLiteral("Zasilky"));
    m_invoiceReread = addInvoiceMarksReread(*this, [this] { m_panels->rowChanged(); });
    DetailPanels::Panel goods;
    goods.key = QStringLiteral("Zbozi");
    goods.caption = QStringLiteral(" Zboží (detail zásilky)");
    goods.buttonText = QStringLiteral("Zobrazit detail Zboží");
    goods.failure = QStringLiteral("Chyba zobrazení detailu zboží.");
    goods.create = [this](QWidget* panel) -> QWidget* {
        // The dataset uses the list's database and is owned by the panel. It reads the goods lines
        // of the consignment bound to :ID.
        auto* rows = new TMyIBDataSet(IBData()->database(), panel);
        rows->setObjectName(QStringLiteral("IBDataZbozi"));
        rows->setSelectSql(QStringLiteral("select * from SPE_SEL_ZASILKY_ZBOZI(:ID)"));
        auto* grid = new DataGrid(panel);
        grid->setObjectName(QStringLiteral("GridZbozi"));
        grid->setDataSet(rows);
        const QList<QPair<const char*, const char*>> columns = {{"CISLO_DRUHU_ZBOZI", "Číslo druhu zboží"},
                                                                {"DRUH_ZBOZI", "Druh zboží"},
                                                                {"MERNA_JEDNOTKA", "Měrná jednotka"},
                                                                {"POCET_JEDNOTEK", "Počet jednotek"},
                                                                {"OBAL", "Obal"},
                                                                {"COLLI", "Colli"},
                                                                {"ROZMERY", "Rozměry"},
                                                                {"BRUTTO", "Brutto (kg)"},
                                                                {"KUBATURA", "Kubatura (m3)"},
                                                                {"LOZNE_METRY", "Ložné metry (m2)"},
                                                                {"NAKLADKA_MESTO", "Nakládka (město)"},
                                                                {"VYKLADKA_MESTO", "Vykládka (město)"}};
        for (const auto& [field, caption] : columns) {
            DataGrid::Column c;
            c.field = QString::fromLatin1(field);
            c.caption = QString::fromUtf8(caption);
            c.readOnly = true;
            const QString name = c.field;
            // Only the quantity columns get a footer sum.
            if (name == QLatin1String("POCET_JEDNOTEK") || name == QLatin1String("COLLI") || name == QLatin1String("BRUTTO")
                || name == QLatin1String("KUBATURA") || name == QLatin1String("LOZNE_METRY"))
                c.summary = SummaryKind::Sum;
            // Each column is grouped into a band. NAKLADKA_MESTO goes to "Místo", ROZMERY to
            // "Obal", DRUH_ZBOZI to "Identifikace zboží", and the rest, such as POCET_JEDNOTEK or
            // BRUTTO, to "Jednotky".
            c.band = name.startsWith(QLatin1String("NAKLADKA")) || name.startsWith(QLatin1String("VYKLADKA")) ? QStringLiteral("Místo")
                     : name == QLatin1String("OBAL") || name == QLatin1String("COLLI") || name == QLatin1String("ROZMERY")
                         ? QStringLiteral("Obal")
                     : name == QLatin1String("CISLO_DRUHU_ZBOZI") || name == QLatin1String("DRUH_ZBOZI")
                         ? QStringLiteral("Identifikace zboží")
                         : QStringLiteral("Jednotky");
            grid->addColumn(c);
        }
        // CISLO_RADKU is not a shown column, but it comes from the procedure's "select *", which
        // is enough for sorting by line number.
        grid->setSortKeys({{QStringLiteral("CISLO_RADKU"), false}});
        grid->setFooterVisible(true);
        return grid;
    };
    goods.refresh = [this](QWidget* content) {
        auto* grid = static_cast<DataGrid*>(content);
        TMyIBDataSet* rows = grid->dataSet();
        // The dataset is closed and its still-active transaction rolled back, so the reopen runs
        // in a new transaction instead of the one the previous read used. Without a focused row,
        // the parameter is null.
        rows->close();
        if (rows->transaction()->isActive())
            rows->transaction()->rollback();
        rows->setParam(QStringLiteral("ID"), currentKey().isNull() ? QVariant() : QVariant(currentKey().toLongLong()));
        rows->open();
    };
    m_panels->add(goods);

    DetailPanels::Panel transports;
    transports.key = QStringLiteral("Dorudur");
    transports.caption = QStringLiteral(" Přepravy (detail zásilky)");
    transports.buttonText = QStringLiteral("Zobrazit detail Přepravy");
    transports.failure = QStringLiteral("Chyba zobrazení detailu přeprav.");
    transports.create = [](QWidget* panel) -> QWidget* {
        auto* list = new TsPrepravyForm;
        // The embedded transport list shows the transports linked to the consignment whose key is
        // bound to ID_ZASILKA.
        embedList(list, panel, TsPrepravyForm::transportsOfConsignmentSelect(), QStringLiteral("ID_ZASILKA"));
        list->show();
        return list;
    };
    transports.refresh = [this](QWidget* content) {
        // The hosted transport list is reopened for the focused consignment's key, or for null
        // when no row is focused.
        reopenHostedList(static_cast<TSabCiselnik*>(content), currentKey().isNull() ? QVariant() : QVariant(currentKey().toLongLong()));
    };
    m_panels->add(transports);

    DetailPanels::Panel invoices;
    invoices.key = QStringLiteral("Faktury");
    invoices.caption = QStringLiteral(" Faktury (detail zásilky)");
    invoices.buttonText = QStringLiteral("Zobrazit detail Faktury");
    invoices.failure = QStringLiteral("Chyba zobrazení detailu faktur.");
    // The invoices belong to the invoicing module, which registers its panel by name.
    invoices.create = [](QWidget* panel) -> QWidget* { return openHostedList(QStringLiteral("TaFakturyZasilekForm"), panel); };
    invoices.refresh = [this](QWidget* content) {
        reopenHostedList(static_cast<TSabCiselnik*>(content), currentKey().isNull() ? QVariant() : QVariant(currentKey().toLongLong()));
    };
    m_panels->add(invoices);
}

bool TsZasilkyForm::FirstShow()
{
    // The panels are finished and the state colours loaded before the template's first show, so
    // the first paint already has them.
    m_panels->finish();
    loadStates();
    return TSabCiselnik::FirstShow();
}

void TsZasilkyForm::loadStates()
{
    reloadStates(m_states, IBData()->database());
}

void TsZasilkyForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabCiselnik::handleMessage(message, wParam, lParam);
    // The template handles every message first. A change of consignment states reloads the colours
    // and repaints the grid without rereading rows. Other messages go to the invoice-reread
    // helper.
    if (message == SPE_STAVY_ZASILEK_CHANGE) {
        loadStates();
        dataGrid(Grid())->view()->viewport()->update();
    } else {
        rereadOnInvoiceChange(m_invoiceReread, message);
    }
}

void TsZasilkyForm::RefreshExecute()
{
    // After the rows are reread, each of the three panels' timers is restarted.
    TSabCiselnik::RefreshExecute();
    m_panels->restartTimer(PanelZbozi);
    m_panels->restartTimer(PanelPrepravy);
    m_panels->restartTimer(PanelFaktury);
}

bool TsZasilkyForm::adjustCell(int row, const QString& field, QStyleOptionViewItem& item) const
{
    TMyIBDataSet* data = IBData();
    // Rows outside the dataset and selected cells are left as they are, so the selection colour
    // always shows.
    if (row < 0 || row >= data->recordCount() || (item.state & QStyle::State_Selected))
        return false;
    const auto value = [data, row](const char* name) { return data->valueAt(row, data->fieldIndex(QString::fromLatin1(name))); };
    bool changed = false;
    // The pallet column turns yellow whenever pallets are not marked as returned. Every other
    // column takes the colour of a consignment state: the ordering party's state in its own
    // column, and the consignment's state everywhere else.
    if (field == QLatin1String("VRACENE_PALETY")) {
        if (value("VRACENE_PALETY").toString() != QLatin1String("T")) {
            item.backgroundBrush = QColor(255, 255, 0);
            changed = true;
        }
    } else {
        const CellStyle style = m_states.styleOf(field == QLatin1String("STAV_ZASILKY_OBJEDNAVATEL") ? value("ID_STAVY_ZAS_OBJEDNAVATEL")
                                                                                                     : value("ID_STAVY_ZASILEK"));
        if (!style.isEmpty()) {
            applyCellStyle(item, style);
            changed = true;
        }
    }
    // For the price and issued-invoice columns, the overdue test runs after the state style. A red
    // background therefore replaces any state background on these cells.
    if (field == QLatin1String("CASTKA_VALUTY") || field == QLatin1String("CASTKA_DOMACI")
        || field == QLatin1String("DATUM_UHRAZENI_VYDANE_FAKT") || field == QLatin1String("DATUM_SPLATNOSTI_FV")) {
        switch (overdueMark(value("DATUM_SPLATNOSTI_FV").toDate(), value("DATUM_UHRAZENI_VYDANE_FAKT").toDate(), QDate::currentDate())) {
        case OverdueMark::RedBackground:
            item.backgroundBrush = QColor(255, 0, 0);
            changed = true;
            break;
        case OverdueMark::RedFont:
            item.palette.setColor(QPalette::Text, QColor(255, 0, 0));
            changed = true;
            break;
        case OverdueMark::None:
            break;
        }
    }
    // Locked consignments show the lock on their number. The result is true when any rule changed
    // the cell.
    if (field == QLatin1String("CISLO_ZASILKY") && value("UZAVRENO").toString() == QLatin1String("T")) {
        showLock(item);
        changed = true;
    }
    return changed;
}

void TsZasilkyForm::afterOpen()
{
    updateActions();
}

void TsZasilkyForm::updateActions()
{
    TMyIBDataSet* data = IBData();
    // Copying needs a row to copy, so the action is enabled only when the dataset is open and not
    // empty.
    m_copy->setEnabled(data && data->isOpen() && !data->isEmpty());
    // The caption follows the focused row.
    m_lock->setText(lockCaption(*this));
}

void TsZasilkyForm::UzamknoutClick()
{
    // The caption is refreshed first, because it decides the direction: "Odemknout" unlocks the
    // selected rows, and any other caption locks them. The list is refreshed only when setLockMark
    // succeeds.
    updateActions();
    if (setLockMark(*IBData()->database(), QStringLiteral("SPE_ZASILKY"), selectedKeyList(*this),
                    m_lock->text() == QStringLiteral("Odemknout")))
        RefreshExecute();
}

void TsZasilkyForm::OznacitExport(bool mark)
{
    const QString keys = selectedKeyList(*this);
    if (keys.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Nejsou vybrány žádné zákázky k nastavení exportu"));
        return;
    }
    // Only consignments that came from the outside system go back to it.
    const QString sql =
        mark ? QString(QStringLiteral("Update SPE_ZASILKY set EXPORTOVAT = 'T' where (IMPORTOVANO = 'T') and (ID in ") + keys + u')')
             : QString(QStringLiteral("Update SPE_ZASILKY set EXPORTOVAT = 'F' where ID in ") + keys);
    if (runMarkUpdate(*IBData()->database(), sql, QStringLiteral("Nelze označit export")))
        RefreshExecute();
}

TsZasilkyEditForm* TsZasilkyForm::BtnKopirovatClick()
{
    TMyIBDataSet* data = IBData();
    // Without an open, non-empty list, nothing is opened and null is returned. Null is also
    // returned when the created editor is not a TsZasilkyEditForm.
    if (!data || !data->isOpen() || data->isEmpty())
        return nullptr;
    const QVariant source = data->value(QStringLiteral("ID"));
    auto* editor = qobject_cast<TsZasilkyEditForm*>(createEditor(EditMode::New));
    if (!editor)
        return nullptr;
    // Reactions are turned off before the editor is shown and filled from the source.
    editor->setReactions(false);
    editor->show();
    // If the new record failed to open, the editor is returned without copying, and no check runs.
    if (!editor->IBDataEdit()->isOpen())
        return editor;
    if (editor->copyFrom(source)) {
        // The copy carries the source's rate and companies: today's rate and inactive addresses
        // are checked now that the editor holds them.
        editor->KontrolaKurzu();
        editor->KontrolaNeaktivnichAdres();
    }
    return editor;
}

} // namespace kvoro
