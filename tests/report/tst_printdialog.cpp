/*
 * Drives the print dialog of a list form end to end against a test database session. Each test
 * opens a fee-code list and opens its print dialog through the list's print action. It then
 * presses the dialog's buttons by object name and checks what reaches the preview hook, the test
 * dialogs' message log, the report folder and the global ini. init builds a fresh session with
 * five fee codes and an empty report folder before every test, and cleanup drops it, so files and
 * settings written by one test never reach the next. The preview handler installed once in
 * initTestCase replaces the preview window and records each document's plain text, which the tests
 * then search.
 */
#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridRoutines.h"
#include "framework/report/ReportDesigner.h"
#include "framework/report/ReportFormat.h"
#include "framework/report/TSabPrint.h"
#include "framework/report/TaPrintForm.h"
#include "framework/settings/IniFile.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeView>

using namespace kvoro;

namespace kvoro::test {

// A list of fee codes under the trip-sheet list's name, so that it sees the
// trip-sheet reports.
class TdStazkyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    // Sets up the list from a fixed select over the fee-code table with three grid columns. The
    // fourth argument false on ID keeps the key column out of the grid, which is why the list's
    // own preview later shows no key column.
    TdStazkyForm()
    {
        setWindowTitle(QStringLiteral("Stázky"));
        setSelect(QStringLiteral("Select A.ID, A.CISLO_KODU, A.NAZEV_KODU from "
                                 "DOP_KODY_POPLATKU A order by A.CISLO_KODU"));
        addColumn(QStringLiteral("ID"), QStringLiteral("Klíč"), 50, false);
        addColumn(QStringLiteral("CISLO_KODU"), QStringLiteral("Číslo"), 70);
        addColumn(QStringLiteral("NAZEV_KODU"), QStringLiteral("Popis poplatku"), 300);
        Tabulka = QStringLiteral("DOP_KODY_POPLATKU");
        ZpravaAktualizace = 1;
        TypFormulare = 1;
        MaFiltr = false;
    }
    // Starts from PuvodniSQL each time rather than from the current ZakladniSQL, so a second call
    // does not build on the first. The data set is closed before its select is swapped, then
    // reopened through OpenData.
    void filter(const QString& condition)
    {
        ZakladniSQL = PridatPodminku_2(PuvodniSQL, condition, true);
        IBData()->close();
        IBData()->setSelectSql(ZakladniSQL);
        OpenData();
    }
};

} // namespace kvoro::test

// Qt Test runs each private slot as a test, calls init and cleanup around every one, and feeds
// each _data slot's rows to the slot of the same name.
class TstPrintDialog : public QObject
{
    Q_OBJECT

private:
    // Owns the connection, main form, program folder and dialog stub for one test. The three
    // pointers below point into it and are reassigned in init after each new session.
    std::unique_ptr<test::MainWindowSession> m_session;
    test::TestProgramFolder* m_folder = nullptr;
    test::TestDialogs* m_dialogs = nullptr;
    TaMainForm* m_main = nullptr;
    // Cleared in init; a preview built as plain ASCII is stored with an extra first line "ASCII"
    // so tests can tell the two kinds apart.
    std::vector<QString> m_previews; // plain text of every preview
    int m_previewPages = 0;

    // Report files live in the Sestavy subfolder of the program folder, which init creates.
    QString reports() const { return m_folder->filePath(QStringLiteral("Sestavy")); }

    // Writes the bytes exactly as given, so tests control line endings and encoding. QVERIFY
    // inside this helper returns from the helper only, not from the calling test.
    void writeReport(const QString& name, const QByteArray& text)
    {
        QFile file(QDir(reports()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Shows a new list and processes events so its data set is open before the test touches the
    // grid or its actions.
    test::TdStazkyForm* openList()
    {
        auto* list = new test::TdStazkyForm;
        list->show();
        QCoreApplication::processEvents();
        return list;
    }

    // Triggers the list's print action, lets events run so the dialog can appear, and returns the
    // first visible print dialog among the top-level widgets, or nullptr when none appeared.
    TSabPrint* openPrint(TSabCiselnik* list)
    {
        list->action(TSabCiselnik::ListAction::Tisk)->trigger();
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* print = qobject_cast<TSabPrint*>(w); print && print->isVisible())
                return print;
        }
        return nullptr;
    }

    // Presses a button found by its object name, so these tests depend on the dialog's widget
    // names staying as they are.
    static void click(QWidget* dialog, const char* name) { dialog->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    // The report picker: its item text is the report title and its item data the file name, which
    // is why tests pick entries with findData.
    static QComboBox* picker(QWidget* dialog) { return dialog->findChild<QComboBox*>(QStringLiteral("ComboBoxPredloha")); }

private slots:
    // Installed once for the whole run, the hook stores text instead of showing a preview window,
    // so every test can assert on the previews it caused.
    void initTestCase()
    {
        registerApplicationForms();
        TSabPrint::setPreviewHandler([this](const ReportDocument& document, bool ascii) {
            m_previews.push_back(ascii ? QStringLiteral("ASCII\n") + document.plainText() : document.plainText());
            m_previewPages = document.pageCount();
        });
    }

    void init()
    {
        m_session = std::make_unique<test::MainWindowSession>();
        QVERIFY(m_session->isConnected());
        m_folder = &m_session->folder();
        m_dialogs = m_session->dialogs();
        m_main = &m_session->mainForm();
        // The report folder must exist before writeReport opens files in it.
        QDir(m_folder->path()).mkpath(QStringLiteral("Sestavy"));
        FbDatabase& db = m_session->database();
        // Five fee codes with IDs 1 to 5 and codes 10 to 50 in steps of 10; for example i = 2
        // inserts ID 3 with code 30. The third name holds typographic quotes, used later to check
        // ASCII and HTML output.
        const char* names[] = {"Dálniční známka", "Parkovné", "Mýtné „Brno“", "Trajekt", "Čištění"};
        for (int i = 0; i < 5; ++i)
            db.executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, "
                                               "NAZEV_KODU) values (%1, %2, '%3')")
                                    .arg(i + 1)
                                    .arg(10 * (i + 1))
                                    .arg(QString::fromUtf8(names[i])));
        // Previews left by an earlier test are dropped so size checks count only this test's.
        m_previews.clear();
    }

    // Destroying the session ends this test's database and folder state.
    void cleanup() { m_session.reset(); }

    // Only files matching the list's mask Stazky*.pts are offered, so Firmy.pts is left out and
    // the picker holds Stazky.pts plus the generated list of columns.
    void maskRuleOffersTheListsReportsAndNamesUserFiles()
    {
        writeReport(QStringLiteral("Stazky.pts"), "I,0,\"Stázky – "
                                                  "přehled\"\r\nB,MASTER,5\r\nF,0,0,80,5,\"NAZEV_KODU\"\r\n");
        writeReport(QStringLiteral("Firmy.pts"), "I,0,\"Firmy\"\r\n");
        auto* list = openList();
        TSabPrint* print = openPrint(list);
        QVERIFY(print);
        QCOMPARE(print->windowTitle(), QStringLiteral("Stázky -tisk"));
        QCOMPARE(print->findChild<QLabel*>(QStringLiteral("LabelMaska"))->text(), QStringLiteral("Stazky*.pts"));
        QCOMPARE(picker(print)->count(), 2); // the file and the list of columns
        QCOMPARE(picker(print)->itemText(0), QStringLiteral("Stázky – přehled"));

        // BtnNova asks for a title through the queued text and writes a file holding only its
        // title line, with embedded quotes doubled. Two presses take numbers 1 and 2 and select
        // the newer file.
        m_dialogs->queueText(QStringLiteral("Moje \"první\""));
        click(print, "BtnNova");
        m_dialogs->queueText(QStringLiteral("Druhá"));
        click(print, "BtnNova");
        QFile first(QDir(reports()).filePath(QStringLiteral("Stazky_uziv1.pts")));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("I,0,\"Moje \"\"první\"\"\"\r\n"));
        QVERIFY(QFile::exists(QDir(reports()).filePath(QStringLiteral("Stazky_uziv2.pts"))));
        QCOMPARE(print->reportFileName(), QStringLiteral("Stazky_uziv2.pts"));
        // Four entries now: Stazky.pts, both user files and the list of columns.
        QCOMPARE(picker(print)->count(), 4);

        // BtnKopie copies the selected file whole under the next free number, 3, and replaces only
        // its title line.
        picker(print)->setCurrentIndex(picker(print)->findData(QStringLiteral("Stazky.pts")));
        m_dialogs->queueText(QStringLiteral("Stázky – kopie"));
        click(print, "BtnKopie");
        QVERIFY(m_dialogs->showed(QStringLiteral("Kopie tiskové sestavy byla vytvořena")));
        QCOMPARE(print->reportFileName(), QStringLiteral("Stazky_uziv3.pts"));
        QCOMPARE(print->reportTitle(), QStringLiteral("Stázky – kopie"));
        QFile copy(QDir(reports()).filePath(QStringLiteral("Stazky_uziv3.pts")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(copy.readAll()), QStringLiteral("I,0,\"Stázky – "
                                                                   "kopie\"\r\nB,MASTER,5\r\nF,0,0,80,5,\"NAZEV_KODU\"\r\n"));

        picker(print)->setCurrentIndex(picker(print)->findData(QStringLiteral("Stazky_uziv2.pts")));
        // Deleting asks for confirmation naming the title and full path; the queued BtnYes answers
        // it.
        m_dialogs->queueAnswer(BtnYes);
        click(print, "BtnSmazat");
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Opravdu si přejete odstranit tiskovou sestavu "
                                                                   "\"Druhá\"\r\numístěnou v \"%1\" ?")
                                                        .arg(QDir(reports()).filePath(QStringLiteral("Stazky_uziv2.pts"))));
        QVERIFY(!QFile::exists(QDir(reports()).filePath(QStringLiteral("Stazky_uziv2.pts"))));
        // The copy had raised the count to five; the deleted file leaves the picker, so four
        // remain.
        QCOMPARE(picker(print)->count(), 4);
        // The smallest free number again.
        m_dialogs->queueText(QStringLiteral("Třetí"));
        click(print, "BtnNova");
        QCOMPARE(print->reportFileName(), QStringLiteral("Stazky_uziv2.pts"));

        // The chosen report and the record range are remembered for the next
        // dialog.
        print->findChild<QRadioButton*>(QStringLiteral("CheckVyberZaznamu"))->setChecked(true);
        // Closing writes the chosen file under the list's class name, and the state of each range
        // button under Tisk, to the global ini.
        print->close();
        QCoreApplication::processEvents();
        IniFile* ini = m_main->globalIni();
        QCOMPARE(ini->readString(QStringLiteral("DefaultPrintSest"), QStringLiteral("TdStazkyForm")), QStringLiteral("Stazky_uziv2.pts"));
        QVERIFY(ini->readBool(QStringLiteral("Tisk"), QStringLiteral("CheckVyberZaznamu"), false));
        QVERIFY(!ini->readBool(QStringLiteral("Tisk"), QStringLiteral("CheckVsechnyZaznamy"), true));
        // A new dialog reads both back; the reversed checkbox is enabled together with the
        // selected-records range.
        print = openPrint(list);
        QCOMPARE(print->reportFileName(), QStringLiteral("Stazky_uziv2.pts"));
        QVERIFY(print->findChild<QRadioButton*>(QStringLiteral("CheckVyberZaznamu"))->isChecked());
        QVERIFY(print->findChild<QCheckBox*>(QStringLiteral("CheckVyberObracene"))->isEnabled());
    }

    // Each row gives the range button to check, the reversed flag and the names the preview must
    // hold, in order.
    void recordRangesFollowTheGrid_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QStringList>("printed");
        // Descending by code, the grid shows Čištění (50) first and Dálniční známka (10) last. The
        // reversed selection prints the three rows not selected, in that same grid order.
        QTest::newRow("all, in the grid's order")
            << "CheckVsechnyZaznamy" << false << QStringList{"Čištění", "Trajekt", "Mýtné „Brno“", "Parkovné", "Dálniční známka"};
        QTest::newRow("selected") << "CheckVyberZaznamu" << false << QStringList{"Trajekt", "Parkovné"};
        QTest::newRow("selected reversed") << "CheckVyberZaznamu" << true << QStringList{"Čištění", "Mýtné „Brno“", "Dálniční známka"};
        QTest::newRow("current") << "CheckAktualniZaznam" << false << QStringList{"Parkovné"};
    }

    // The report prints NAZEV_KODU once per master row, so the preview's non-empty lines are
    // exactly the printed names.
    void recordRangesFollowTheGrid()
    {
        QFETCH(QString, range);
        QFETCH(bool, reversed);
        QFETCH(QStringList, printed);
        writeReport(QStringLiteral("Stazky.pts"), "I,0,\"Poplatky\"\r\nB,MASTER,5\r\nF,0,0,80,5,\"NAZEV_KODU\"\r\n");
        auto* list = openList();
        DataGrid* grid = dataGrid(list->Grid());
        grid->setSortKeys({{QStringLiteral("CISLO_KODU"), true}});
        // Rows in the grid's order now: 50, 40, 30, 20, 10; Trajekt and Parkovné
        // selected.
        grid->setCurrentRow(grid->sourceRow(1), true);
        SelectNode(*grid, grid->sourceRow(3));
        grid->setCurrentRow(grid->sourceRow(3));
        SelectNode(*grid, grid->sourceRow(1));
        TSabPrint* print = openPrint(list);
        print->findChild<QRadioButton*>(range)->setChecked(true);
        print->findChild<QCheckBox*>(QStringLiteral("CheckVyberObracene"))->setChecked(reversed);
        click(print, "BtnNahled");
        QCOMPARE(m_previews.size(), size_t(1));
        QStringList lines;
        // Lines are trimmed and compared with the names passed through toPlainAscii, since the
        // preview's plain text drops diacritics.
        for (const QString& line : m_previews.front().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.trimmed();
        QStringList expected;
        for (const QString& name : printed)
            expected << toPlainAscii(name);
        QCOMPARE(lines, expected);
        QVERIFY(print->isVisible()); // the preview leaves the dialog open
    }

    // With the selected-records range but an empty grid selection, the preview is refused with a
    // message and the hook is never called.
    void nothingSelectedOrNoRowIsExplained()
    {
        writeReport(QStringLiteral("Stazky.pts"), "I,0,\"Poplatky\"\r\n");
        auto* list = openList();
        TSabPrint* print = openPrint(list);
        print->findChild<QRadioButton*>(QStringLiteral("CheckVyberZaznamu"))->setChecked(true);
        dataGrid(list->Grid())->view()->clearSelection();
        click(print, "BtnNahled");
        QVERIFY(m_dialogs->showed(QStringLiteral("Nemáte označeny žádné záznamy pro tisk")));
        QVERIFY(m_previews.empty());
    }

    // The list is filtered to codes 20 and 40 in each row. The count is 2 when the filter reaches
    // the master select, and 4 when the report's own WHERE replaces it (codes 20, 30, 40 and 50
    // exceed 10).
    void masterSelectInheritsTheListsFilter_data()
    {
        QTest::addColumn<QString>("reportSelect");
        QTest::addColumn<int>("rows");
        QTest::newRow("without WHERE") << "select A.ID, A.NAZEV_KODU from DOP_KODY_POPLATKU A" << 2;
        QTest::newRow("own WHERE") << "select A.ID, A.NAZEV_KODU from "
                                      "DOP_KODY_POPLATKU A where A.CISLO_KODU > 10"
                                   << 4;
        QTest::newRow("the list's select") << "" << 2;
    }

    void masterSelectInheritsTheListsFilter()
    {
        QFETCH(QString, reportSelect);
        QFETCH(int, rows);
        auto* list = openList();
        list->filter(QStringLiteral("A.CISLO_KODU in (20, 40)"));
        QCOMPARE(list->IBData()->recordCount(), 2);
        list->SQLSestavy = reportSelect;
        TSabPrint* print = openPrint(list);
        // PripravitData must succeed before master() holds the rows counted here.
        QVERIFY(print->PripravitData());
        QCOMPARE(print->master()->recordCount(), rows);
        // The dialog keeps the report select as given; the inherited filter shows only in the
        // master query's rows.
        QCOMPARE(print->SQLSestavy, reportSelect);
        click(print, "BtnNahled"); // the list of columns, the only report here
        QCOMPARE(m_previews.size(), size_t(1));
        // Parkovné (20) and Trajekt (40) always print and Dálniční známka (10) never does; Čištění
        // (50) prints only when the own WHERE widened the rows to four.
        QCOMPARE(m_previews.front().contains(QStringLiteral("Parkovne")), true);
        QCOMPARE(m_previews.front().contains(QStringLiteral("Trajekt")), true);
        QVERIFY(!m_previews.front().contains(QStringLiteral("Dalnicni znamka")));
        QCOMPARE(m_previews.front().contains(QStringLiteral("Cisteni")), rows == 4);
    }

    // A plain TSabPrint from the TridaTisku factory offers no list of columns, and Firmy.pts
    // misses the mask. The picker is therefore empty, and every output button must refuse without
    // closing the dialog.
    void withoutMatchingReportNothingPrints()
    {
        writeReport(QStringLiteral("Firmy.pts"), "I,0,\"Firmy\"\r\n");
        auto* list = openList();
        list->TridaTisku = [] { return new TSabPrint; }; // a dialog without the list of columns
        TSabPrint* print = openPrint(list);
        QVERIFY(print);
        QCOMPARE(picker(print)->count(), 0);
        click(print, "BtnTisk");
        click(print, "BtnNahled");
        click(print, "BtnMail");
        // Print, preview and mail each raise the same message once, three in total.
        QCOMPARE(m_dialogs->messages().count(QStringLiteral("Není vybrán žádný tiskový formulář")), 3);
        QVERIFY(print->isVisible());
        QVERIFY(m_previews.empty());
        // Copying checks for a selected file and reports its absence with a message of its own.
        click(print, "BtnKopie");
        QVERIFY(m_dialogs->showed(QStringLiteral("Není vybraná žádná tisková sestava")));
    }

    void damagedReportIsReportedAndNothingBreaks()
    {
        writeReport(QStringLiteral("Stazky.pts"), "I,0,\"Poplatky\"\r\nB,MASTER,5\r\nF,0,0,80,5,\"NAZEV_");
        auto* list = openList();
        TSabPrint* print = openPrint(list);
        // The title line is still read for the picker although the body is damaged.
        QCOMPARE(print->reportTitle(), QStringLiteral("Poplatky"));
        click(print, "BtnNahled");
        click(print, "BtnTisk");
        QVERIFY(m_previews.empty());
        // The last dialog is an error naming the damage and the line, and the dialog stays open
        // and usable.
        const ShownDialog& shown = m_dialogs->shown().last();
        QCOMPARE(shown.kind, DialogKind::Error);
        QVERIFY2(shown.message.contains(QStringLiteral("je poškozená")), qPrintable(shown.message));
        QVERIFY(shown.message.contains(QStringLiteral("Řádek 3: text v uvozovkách není ukončen")));
        QVERIFY(print->isVisible());
        // The list of columns still prints.
        picker(print)->setCurrentIndex(picker(print)->count() - 1);
        click(print, "BtnNahled");
        QCOMPARE(m_previews.size(), size_t(1));
    }

    // A layout of 100 000 field lines in its master band: "Náhled" and "Tisk" refuse it with the
    // reason before a page is built, and the process stays far from the memory building it
    // would take.
    void hugeLayoutIsRefusedBeforeItIsBuilt()
    {
        // Every field line takes its x from i % 19, cycling through 0 to 180 mm in steps of 10, so
        // all 100 000 items sit within the page width.
        QByteArray text = "I,0,\"Obří\"\r\nB,MASTER,5\r\n";
        for (int i = 0; i < 100000; ++i)
            text += "F," + QByteArray::number((i % 19) * 10) + ",0,10,5,\"NAZEV_KODU\"\r\n";
        writeReport(QStringLiteral("Stazky.pts"), text);
        auto* list = openList();
        TSabPrint* print = openPrint(list);
        QCOMPARE(print->reportTitle(), QStringLiteral("Obří"));
        // Sampled before either button, so the growth checked below covers both refused attempts.
        const qint64 before = test::residentMegabytes();
        for (const char* button : {"BtnNahled", "BtnTisk"}) {
            click(print, button);
            QVERIFY(m_previews.empty());
            const ShownDialog& shown = m_dialogs->shown().last();
            QCOMPARE(shown.kind, DialogKind::Error);
            QVERIFY2(shown.message.startsWith(QStringLiteral("Sestavu nelze sestavit.")), qPrintable(shown.message));
            // The detail text carries the band's item count, 100000.
            QVERIFY2(shown.detail.contains(QStringLiteral("má 100000 položek")), qPrintable(shown.detail));
        }
        QVERIFY(print->isVisible());
        const qint64 grown = test::residentMegabytes() - before;
        QVERIFY2(grown < 300, qPrintable(QStringLiteral("the process grew by %1 MB").arg(grown)));
    }

    // The list's own preview action prints the grid's visible columns directly, with title,
    // captions, rows and record count, and leaves no print dialog visible.
    void listPreviewPrintsVisibleColumnsAndClosesTheDialog()
    {
        auto* list = openList();
        list->action(TSabCiselnik::ListAction::Nahled)->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(m_previews.size(), size_t(1));
        const QString text = m_previews.front();
        QVERIFY(text.contains(QStringLiteral("Stazky")));
        // Captions and values appear without diacritics in the plain text; \s+ allows any column
        // padding between them.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Cislo\\s+Popis poplatku"))), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("30\\s+Mytne \"Brno\""))));
        QVERIFY(!text.contains(QStringLiteral("Klic"))); // hidden in the grid
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Pocet zaznamu:\\s+5"))));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TSabPrint*>(w) || !w->isVisible());
    }

    // Choosing the PDF printer updates the type label, and printing asks for the target path
    // through the queued text. pdftotext then reads the written file back with its diacritics
    // intact.
    void printsToPdfAsciiAndMail()
    {
        auto* list = openList();
        TSabPrint* print = openPrint(list);
        auto* printers = print->findChild<QComboBox*>(QStringLiteral("CbTiskarna"));
        printers->setCurrentIndex(printers->findText(QStringLiteral("Soubor PDF")));
        QCOMPARE(print->findChild<QLabel*>(QStringLiteral("LabelTyp"))->text(), QStringLiteral("Soubor PDF"));
        const QString pdf = m_folder->filePath(QStringLiteral("poplatky.pdf"));
        m_dialogs->queueText(pdf);
        click(print, "BtnTisk");
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("Mýtné „Brno“")), qPrintable(printed));
        QVERIFY(printed.contains(QStringLiteral("Čištění")));

        // Plain text: the option belongs to the report file and prints without
        // diacritics.
        writeReport(QStringLiteral("Stazky.pts"), "I,0,\"Poplatky\"\r\n");
        print = openPrint(list);
        picker(print)->setCurrentIndex(picker(print)->findData(QStringLiteral("Stazky.pts")));
        // Clicking CheckAscii stores the choice at once under ASCII_PRINT, keyed by the report's
        // file name.
        print->findChild<QCheckBox*>(QStringLiteral("CheckAscii"))->click();
        QVERIFY(m_main->globalIni()->readBool(QStringLiteral("ASCII_PRINT"), QStringLiteral("Stazky.pts"), false));
        click(print, "BtnNahled");
        // The hook marks an ASCII preview with its first line, and the typographic quotes come out
        // as plain ones.
        QVERIFY(m_previews.back().startsWith(QStringLiteral("ASCII\n")));
        QVERIFY(m_previews.back().contains(QStringLiteral("Mytne \"Brno\"")));
        // Unchecking removes the key instead of writing false.
        print->findChild<QCheckBox*>(QStringLiteral("CheckAscii"))->click();
        QVERIFY(!m_main->globalIni()->valueExists(QStringLiteral("ASCII_PRINT"), QStringLiteral("Stazky.pts")));

        TSabPrint::MailMessage sent;
        // The sender hook captures the message instead of sending it, and is reset to empty right
        // after, so it does not stay installed for later tests.
        TSabPrint::setMailSender([&sent](const TSabPrint::MailMessage& mail) {
            sent = mail;
            return true;
        });
        click(print, "BtnMail");
        TSabPrint::setMailSender({});
        // The subject is the report title with no recipients. The HTML body is written to
        // temp.html in the program folder in ISO-8859-2, with characters outside that set written
        // as numeric references.
        QCOMPARE(sent.subject, QStringLiteral("Poplatky"));
        QVERIFY(sent.recipients.isEmpty());
        QCOMPARE(sent.htmlPath, m_folder->filePath(QStringLiteral("temp.html")));
        QFile html(sent.htmlPath);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QByteArray page = html.readAll();
        QVERIFY(page.contains("charset=iso-8859-2"));
        QVERIFY(page.contains("&#8222;Brno&#8220;")); // quotes ISO-8859-2 lacks
    }

    // Edits a layout through the designer's controls with in-memory data only: a master band with
    // one bold field at x 25 and width 60, a text item added then removed, and a second band
    // switched to a summary holding the text Konec. The file is then saved and read back.
    void designerChangesLayoutWithLivePreview()
    {
        ReportData data;
        DataField name;
        name.name = QStringLiteral("NAZEV_KODU");
        name.type = FbType::String;
        data.master.fields = {name};
        data.master.rows = {{QStringLiteral("Parkovné")}, {QStringLiteral("Trajekt")}};
        ReportLayout layout;
        layout.title = QStringLiteral("Poplatky");
        const QString path = QDir(reports()).filePath(QStringLiteral("Stazky_uziv1.pts"));
        ReportDesigner designer(layout, data, path);
        designer.show();
        const QImage empty = designer.previewImage();
        designer.addBand(ReportBand::Kind::Master);
        designer.addItem(ReportItem::Kind::Field);
        // A new field item starts with the first data field as its content.
        QCOMPARE(designer.findChild<QComboBox*>(QStringLiteral("CbObsah"))->currentText(), QStringLiteral("NAZEV_KODU"));
        designer.findChild<QDoubleSpinBox*>(QStringLiteral("EditX"))->setValue(25);
        designer.findChild<QDoubleSpinBox*>(QStringLiteral("EditSirka"))->setValue(60);
        designer.findChild<QCheckBox*>(QStringLiteral("CheckTucne"))->setChecked(true);
        designer.addItem(ReportItem::Kind::Text);
        designer.findChild<QComboBox*>(QStringLiteral("CbObsah"))->setCurrentText(QStringLiteral("Smazat"));
        // removeSelected drops the text item just added, leaving one item in the first band.
        designer.removeSelected();
        designer.addBand(ReportBand::Kind::Master);
        designer.findChild<QComboBox*>(QStringLiteral("CbDruhPasma"))->setCurrentIndex(int(ReportBand::Kind::Summary));
        designer.addItem(ReportItem::Kind::Text);
        designer.findChild<QComboBox*>(QStringLiteral("CbObsah"))->setCurrentText(QStringLiteral("Konec"));
        // The live preview redraws later, so the image is polled until it differs from the empty
        // layout's.
        QTRY_VERIFY(designer.previewImage() != empty);
        QCOMPARE(designer.previewPages(), 1);
        QVERIFY(designer.save());
        QString error;
        const std::optional<ReportLayout> saved = loadReportLayout(path, &error);
        QVERIFY2(saved, qPrintable(error));
        QCOMPARE(saved->bands.size(), 2);
        QCOMPARE(saved->bands[0].items.size(), 1);
        QCOMPARE(saved->bands[0].items[0].x, 25.0);
        QCOMPARE(saved->bands[0].items[0].width, 60.0);
        QVERIFY(saved->bands[0].items[0].bold);
        QCOMPARE(saved->bands[1].kind, ReportBand::Kind::Summary);
        // Building from the reloaded layout puts each master row's name on its own line and the
        // summary text once.
        const QString text = ReportDocument::build(*saved, data).plainText();
        QVERIFY(text.contains(QStringLiteral("Parkovne\n")));
        QVERIFY(text.contains(QStringLiteral("Konec")));
    }
};

// Expands to the test's main function; the moc include below supplies the Q_OBJECT code for both
// classes in this file.
KVORO_GUI_TEST_MAIN(TstPrintDialog)

#include "tst_printdialog.moc"
