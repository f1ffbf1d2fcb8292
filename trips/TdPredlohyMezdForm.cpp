/*
 * Shows a read-only master–detail list. The inherited master dataset selects each driver's totals
 * from PREDLOHA_PRO_MZDY_MASTER for the period name and dates given to the constructor. A second
 * dataset, m_activities, reads PREDLOHA_PRO_MZDY for the driver that is current. OpenData and
 * every change of the master row call openActivities, which reopens the detail in a fresh
 * transaction. A context action on the activity grid opens the trip-sheet editor on the back-side
 * row the activity came from. Printing uses the same procedures, with the values written into
 * SQLSestavy and SQLDetail as literals.
 */
#include "trips/TdPredlohyMezdForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/report/TSabPrint.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/WindowParts.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Dates are written without leading zeros, e.g. 5 March 2024 becomes "5.3.2024". The same text
// appears in the title and in the report SQL.
QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

} // namespace

TdPredlohyMezdForm::TdPredlohyMezdForm(const QString& obdobi, const QDate& from, const QDate& to, QWidget* parent)
    : TSabCiselnik(parent), m_obdobi(obdobi), m_from(from), m_to(to)
{
    setObjectName(QStringLiteral("TdPredlohyMezdForm"));
    setWindowTitle(QStringLiteral("Předlohy pro mzdy ") + shortDate(from) + QStringLiteral(" - ") + shortDate(to));
    // No filter, and the insert, edit, delete, all-records and filter actions are hidden, so the
    // list can only be viewed.
    MaFiltr = false;
    ZpravaAktualizace = STATISTIKA_CHANGE;
    for (ListAction which :
         {ListAction::Insert, ListAction::Edit, ListAction::Delete, ListAction::VsechnyZaznamy, ListAction::NastavitFiltr})
        action(which)->setVisible(false);
    // The three parameters are bound in OpenData through prepareParams.
    setSelect(QStringLiteral("Select * from PREDLOHA_PRO_MZDY_MASTER (:OBDOBI, :OBDOBI_OD, :OBDOBI_DO)"));
    struct Col
    {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    };
    // Each entry holds a field, a caption, a width and a visibility flag. Only the personal
    // number, full name and centre are added visible.
    const Col drivers[] = {{"ID", "ID", 50, false},
                           {"OSOBNI_CISLO", "Os. číslo", 70, true},
                           {"PRIJMENI_JMENO", "Příjmení, jméno", 180, true},
                           {"JMENO", "Jméno", 90, false},
                           {"PRIJMENI", "Příjmení", 110, false},
                           {"ULICE", "Ulice", 110, false},
                           {"CISLO_POPISNE", "Č.p.", 60, false},
                           {"MESTO", "Město", 110, false},
                           {"PSC", "PSČ", 60, false},
                           {"NAZEV_FIRMY", "Firma", 160, false},
                           {"NAZEV_STREDISKA", "Středisko", 140, true},
                           {"RIDIC", "Řidič", 160, false},
                           {"MZDA_TARIF", "Mzdový tarif", 160, false},
                           {"MZDA_SAZBA", "Sazba /hod", 80, false},
                           {"OPRAVNENI_ADR", "Oprávnění ADR", 80, false},
                           {"UKOLOVA_HODIN_CELKEM", "Úkolová mzda (hod)", 110, false},
                           {"UKOLOVA_CASTKA_CELKEM", "Úkolová mzda (částka)", 120, false},
                           {"CASOVA_HODIN_CELKEM", "Časová mzda (hod)", 110, false},
                           {"CASOVA_CASTKA_CELKEM", "Časová mzda (částka)", 120, false}};
    for (const Col& c : drivers)
        addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width, c.visible);
    // The hour totals get the same two-decimal format as the money columns.
    for (const char* money : {"MZDA_SAZBA", "UKOLOVA_CASTKA_CELKEM", "CASOVA_CASTKA_CELKEM", "UKOLOVA_HODIN_CELKEM", "CASOVA_HODIN_CELKEM"})
        setColumnFormat(QString::fromLatin1(money), QStringLiteral("### ### ##0.00"));

    FormHost* host = FormHost::instance();
    m_activities = new TMyIBDataSet(host ? host->database() : nullptr, this);
    m_activities->setObjectName(QStringLiteral("IBDataCinnosti"));
    // The activities come in chronological order of their start.
    m_activities->setSelectSql(QStringLiteral(
        "Select ID_STAZKY, ID_STAZKY_ZADNI_STRANA, ID_CINNOSTI, CINNOST, DRUH_MZDY, JEDNOTKA, SAZBA, PRIPLATEK_ZA_HODINU, "
        "PRIPLATEK_ZA_RIZENI, DATUM_CAS_OD, DATUM_CAS_DO, DOBA_CINNOSTI, DOBA_PRERUSENI, UJETE_KM, POCET_UKONU, TUNY, CASTKA, "
        "CISLO_STAZKY from PREDLOHA_PRO_MZDY (:ID, :DATUM_OD, :DATUM_DO) ORDER BY DATUM_CAS_OD"));
    m_activityGrid = new DataGrid(this);
    m_activityGrid->setObjectName(QStringLiteral("GridCinnosti"));
    m_activityGrid->setAccessibleName(QStringLiteral("Činnosti řidiče"));
    m_activityGrid->setDataSet(m_activities);
    // ID_STAZKY_ZADNI_STRANA identifies an activity row; ukazatZdroj uses the same value to find
    // the back-side row in the editor.
    m_activityGrid->setKeyField(QStringLiteral("ID_STAZKY_ZADNI_STRANA"));
    const Col activities[] = {{"CINNOST", "Činnost", 160, true},
                              {"DRUH_MZDY", "Druh mzdy", 80, true},
                              {"JEDNOTKA", "Jednotka", 60, true},
                              {"SAZBA", "Sazba", 70, true},
                              {"PRIPLATEK_ZA_HODINU", "Příplatek /hod", 80, true},
                              {"PRIPLATEK_ZA_RIZENI", "Příplatek za řízení /hod", 110, true},
                              {"DATUM_CAS_OD", "Datum, čas od", 120, true},
                              {"DATUM_CAS_DO", "Datum čas do", 120, true},
                              {"DOBA_CINNOSTI", "Doba činnosti", 80, true},
                              {"DOBA_PRERUSENI", "Doba přerušení", 80, false},
                              {"UJETE_KM", "Ujeté km", 70, true},
                              {"POCET_UKONU", "Počet úkonů", 70, true},
                              {"TUNY", "Počet tun", 70, true},
                              {"CASTKA", "Částka k výplatě", 100, true},
                              {"CISLO_STAZKY", "Stazka (číslo)", 80, true}};
    for (const Col& c : activities)
        m_activityGrid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width, c.visible);
    // The footer shows sums of these four columns in the two-decimal format.
    for (const char* summed : {"DOBA_CINNOSTI", "UJETE_KM", "POCET_UKONU", "CASTKA"})
        m_activityGrid->changeColumn(QString::fromLatin1(summed), [](DataGrid::Column& column) {
            column.summary = SummaryKind::Sum;
            column.format = QStringLiteral("### ### ##0.00");
        });
    m_activityGrid->setFooterVisible(true);
    // The activities sit under the drivers, in the list's own layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
        // The index is taken before the master grid is removed, so the splitter holding both grids
        // takes its place. It gets stretch 1.
        const int at = layout->indexOf(gridWidget(Grid()));
        auto* splitter = new QSplitter(Qt::Vertical, this);
        layout->removeWidget(gridWidget(Grid()));
        splitter->addWidget(gridWidget(Grid()));
        splitter->addWidget(m_activityGrid);
        layout->insertWidget(at, splitter, 1);
    }
    m_source = new QAction(QStringLiteral("Ukázat zdroj výpočtu"), this);
    m_source->setObjectName(QStringLiteral("actZdroj"));
    m_activityGrid->contextMenu()->addAction(m_source);
    connect(m_source, &QAction::triggered, this, [this] { ukazatZdroj(); });
    // The source action is enabled only while an activity row is current.
    connect(m_activityGrid, &DataGrid::currentRowChanged, this, [this](int row) { m_source->setEnabled(row >= 0); });
    // The first handler reopens the activities for the master grid's row; the second is left
    // empty.
    connectGridSignals(
        Grid(), this, [this](int) { openActivities(); }, [](int) {});
    // Printing: every driver with his activities, the dates written into the detail select, through
    // the shipped layouts "PredlohyMezd*.pts".
    TridaTisku = [] {
        auto* print = new TSabPrint;
        print->setObjectName(QStringLiteral("TdPredlohyMezdPrintFrm"));
        print->PrefixSestav = QStringLiteral("PredlohyMezd");
        return static_cast<QWidget*>(print);
    };
    // The report SQL carries its values as literals. Single quotes in the period name are doubled,
    // so a'b becomes a''b inside the string; the dates are shortDate texts.
    SQLSestavy = QStringLiteral("Select * from PREDLOHA_PRO_MZDY_MASTER ('%1', '%2', '%3')")
                     .arg(QString(m_obdobi).replace(QLatin1Char('\''), QStringLiteral("''")), shortDate(from), shortDate(to));
    // :ID stays the only parameter of the detail select; the dates are literals.
    SQLDetail = {QStringLiteral("Select * from PREDLOHA_PRO_MZDY (:ID, '") + shortDate(from) + QStringLiteral("', '") + shortDate(to)
                 + QStringLiteral("') ORDER BY DATUM_CAS_OD")};
    resize(900, 600);
}

void TdPredlohyMezdForm::OpenData()
{
    // If the parameters cannot be set, a message is shown and nothing opens.
    if (!prepareParams(IBData(),
                       {{QStringLiteral("OBDOBI"), m_obdobi}, {QStringLiteral("OBDOBI_OD"), m_from}, {QStringLiteral("OBDOBI_DO"), m_to}},
                       QStringLiteral("Data nelze otevřít.")))
        return;
    TSabCiselnik::OpenData();
    // After the master opens, the activities of its current row are loaded.
    openActivities();
}

void TdPredlohyMezdForm::openActivities()
{
    // The driver is null when the master is closed or empty; the detail then stays closed.
    const QVariant driver = IBData()->isOpen() && !IBData()->isEmpty() ? IBData()->value(QStringLiteral("ID")) : QVariant();
    try {
        // The previous read is closed and its transaction rolled back before every reopen, so each
        // driver's activities are read in a new transaction. With no driver, the detail is left
        // closed and the action disabled.
        m_activities->close();
        if (m_activities->transaction()->isActive())
            m_activities->transaction()->rollback();
        if (driver.isNull()) {
            m_source->setEnabled(false);
            return;
        }
        m_activities->transaction()->start();
        m_activities->setParam(QStringLiteral("ID"), driver);
        m_activities->setParam(QStringLiteral("DATUM_OD"), m_from);
        m_activities->setParam(QStringLiteral("DATUM_DO"), m_to);
        m_activities->open();
        // All rows are fetched here, so ukazatZdroj can read any row by its index.
        m_activities->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít předlohu pro mzdy."), e);
        return;
    }
    // The current row is -1 when there are no activities, otherwise the first row.
    m_activityGrid->setCurrentRow(m_activities->isEmpty() ? -1 : 0);
    m_source->setEnabled(!m_activities->isEmpty());
}

TdStazkyEditAForm* TdPredlohyMezdForm::ukazatZdroj()
{
    // Nothing opens and null is returned without a current activity or an open dataset.
    const int row = m_activityGrid->currentRow();
    if (row < 0 || !m_activities->isOpen())
        return nullptr;
    // Both ids are read at the grid's current row index, not at the dataset cursor.
    const QVariant sheet = m_activities->valueAt(row, m_activities->fieldIndex(QStringLiteral("ID_STAZKY")));
    const QVariant leg = m_activities->valueAt(row, m_activities->fieldIndex(QStringLiteral("ID_STAZKY_ZADNI_STRANA")));
    BusyCursor busy;
    try {
        auto* editor = new TdStazkyEditAForm;
        editor->TypEditace = EditMode::Edit;
        editor->idRecord = sheet;
        editor->ZpravaAktualizace = DOP_STAZKY_CHANGE;
        editor->show();
        // The editor settles on its front page once shown; the back side is chosen after that.
        QCoreApplication::processEvents();
        // The tab is found by its text, accelerator included. If no tab matches, the editor stays
        // on its front page.
        QTabWidget* pages = editor->pages();
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->tabText(i) == QStringLiteral("&Zadní strana"))
                pages->setCurrentIndex(i);
        }
        // If the back-side row is found, the grid moves to its record number; otherwise the back
        // side shows without moving.
        if (editor->IBDataZadniStrana()->locate(QStringLiteral("ID"), leg))
            editor->gridZadniStrana()->grid()->setCurrentRow(editor->IBDataZadniStrana()->recNo(), true);
        return editor;
    } catch (const std::exception& e) {
        // On failure the error is reported and null is returned.
        Chyba(QStringLiteral("Chyba při otvírání záznamu."), e);
    }
    return nullptr;
}

} // namespace kvoro
