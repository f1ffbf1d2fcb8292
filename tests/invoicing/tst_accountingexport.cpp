/*
 * Drives the invoice list's two export entries, Aconto and FIBU, over a fresh embedded session for
 * each test. Invoices are seeded with raw SQL inserts. Each test then checks the written file
 * against reference files kept in the test source folder, the export and closing marks stored in
 * FAKT_VYDANE, and the dialogs the dialog service recorded. init creates the series, states,
 * company, cost centre and item types that the invoice builders refer to by id. Tests queue dialog
 * answers before calling exportAll, which selects every row, queues the save dialog's path and
 * triggers the menu action.
 */
#include "app/AppForms.h"
#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/IniFile.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/TaFakturyVydaneForm.h"
#include "tests/support/EditorTestKit.h"
#include "tests/support/InvoiceFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace kvoro;

namespace {

using Columns = QList<std::pair<QString, QString>>; // column and its SQL literal

// Turns text into an SQL string literal by doubling embedded single quotes, so O'Neil becomes
// 'O''Neil'; the copy is needed because replace works in place and the parameter is const.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

// The accounting exports driven from the invoice list over an embedded database: the files byte by
// byte against files kept with the tests, and the runs that must leave neither file nor marks.
class TstAccountingExport : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Rebuilt in every init over the new session's database and reset in cleanup before the
    // session ends.
    std::unique_ptr<test::InvoiceFixture> m_fixture;
    // Ids of rows that init inserts; the invoice builders put them into header and item columns as
    // foreign keys.
    qint64 m_series = 0;
    qint64 m_company = 0;
    qint64 m_centre = 0;
    // Item types for VAT code 21 with kind V, code 12 with kind N and code 0 with kind 0, each
    // with its own credit account.
    qint64 m_standard = 0;
    qint64 m_reduced = 0;
    qint64 m_zero = 0;
    // Last document number handed out; invoice() pre-increments it, so the first invoice after
    // init gets CISLO_DOKLADU 1.
    int m_number = 0;

    // Export target under the session folder; filesMatchByteForByte also expects a run to store
    // this folder as export_dir in the global ini.
    QString folder() const { return m_session->folder().filePath(QStringLiteral("export/nova")); }

    // Inserts an item type whose movement kind and description are built from the code, so code 21
    // gives T21 and "Typ 21", with debit account 311000. Returns the generated id.
    qint64 itemType(const QString& code, const QString& kind, const QString& account)
    {
        exec(QStringLiteral("insert into ALL_TYPY_POLOZEK_FV (DRUH_POHYBU, POPIS, KOD_DPH, SAZBA_DPH, UCET_MD, UCET_D) "
                            "values ('T%1', 'Typ %1', '%1', '%2', '311000', '%3')")
                 .arg(code, kind, account));
        return lastId(QStringLiteral("ALL_TYPY_POLOZEK_FV"));
    }

    // An invoice of the customer as the editor stores it, with the given header columns and items
    // (each item: line, description, base, percentage, VAT, price with VAT, quantity, type, centre).
    qint64 invoice(const Columns& header, const QList<QStringList>& items)
    {
        // Defaults every invoice shares; values are SQL literals or subselects, so texts go
        // through quoted(). The seat address is Czech and the invoicing address Slovak.
        Columns columns{{QStringLiteral("ID_RADY"), QString::number(m_series)},
                        {QStringLiteral("CISLO_DOKLADU"), QString::number(++m_number)},
                        {QStringLiteral("PRIJEMCE_ID_FIRMY"), QString::number(m_company)},
                        {QStringLiteral("NAZEV_FIRMY"), quoted(QStringLiteral("Dopravní servis s.r.o."))},
                        {QStringLiteral("ADRESA_ULICE"), quoted(QStringLiteral("Vídeňská 12"))},
                        {QStringLiteral("ADRESA_MESTO"), quoted(QStringLiteral("Brno"))},
                        {QStringLiteral("ADRESA_PSC"), quoted(QStringLiteral("639 00"))},
                        {QStringLiteral("ADRESA_ID_STATY"), QStringLiteral("(select ID from ALL_STATY where ZKRATKA_STATU = 'CZ')")},
                        {QStringLiteral("FAK_ADRESA_ULICE"), quoted(QStringLiteral("Hlavná 5"))},
                        {QStringLiteral("FAK_ADRESA_MESTO"), quoted(QStringLiteral("Bratislava"))},
                        {QStringLiteral("FAK_ADRESA_PSC"), quoted(QStringLiteral("811 01"))},
                        {QStringLiteral("FAK_ADRESA_ID_STATY"), QStringLiteral("(select ID from ALL_STATY where ZKRATKA_STATU = 'SK')")},
                        {QStringLiteral("ICO"), quoted(QStringLiteral("25512897"))},
                        {QStringLiteral("DIC"), quoted(QStringLiteral("CZ25512897"))},
                        {QStringLiteral("SAZBA_DPH_0"), QStringLiteral("0")},
                        {QStringLiteral("SAZBA_DPH_1"), QStringLiteral("12")},
                        {QStringLiteral("SAZBA_DPH_2"), QStringLiteral("21")}};
        // The header columns are appended after the defaults rather than replacing them, so
        // callers pass only columns the defaults lack.
        columns += header;
        QStringList names;
        QStringList values;
        // Splits the pairs into two lists in the same order, so each name lines up with its value
        // in the insert.
        for (const auto& [name, value] : columns) {
            names.append(name);
            values.append(value);
        }
        exec(QStringLiteral("insert into FAKT_VYDANE (%1) values (%2)").arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
        const qint64 id = lastId(QStringLiteral("FAKT_VYDANE"));
        // Each item must hold exactly nine SQL literals in the insert's column order, because they
        // are joined straight after the invoice id.
        for (const QStringList& item : items) {
            exec(QStringLiteral("insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, CISLO_RADKU, POPIS, CENA_ZAKLAD, DPH_PROCENTA, "
                                "DPH_CASTKA, CENA_S_DPH, MNOZSTVI, ID_TYPY_POLOZEK_FV, ID_STREDISKA) values (%1, %2)")
                     .arg(id)
                     .arg(item.join(QLatin1Char(','))));
        }
        return id;
    }

    // Domestic, two VAT codes, a rounding item, an item with a zero quantity left out, texts with a
    // ";" and a line break.
    qint64 domesticInvoice(const QString& doklad = QStringLiteral("F260001"))
    {
        // Header totals add up the items: base 0.346 + 225 + 2469.134 = 2694.48 and price 0.346 +
        // 252 + 2987.654 = 3240. Item 1 is 1234.567 × 2 at 21 %, and item 2 is 150 × 1.5 = 225
        // with VAT 18 × 1.5 = 27. Item 3 has quantity 0 and counts in no total. The rounding line
        // has no type and no centre.
        return invoice(
            {{QStringLiteral("DOKLAD"), quoted(doklad)},
             {QStringLiteral("VAR_SYMBOL"), quoted(QStringLiteral("260001"))},
             {QStringLiteral("ANOTACE"), quoted(QStringLiteral("Přepravy; únor"))},
             {QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("'2026-03-02'")},
             {QStringLiteral("DATUM_ZD_PLNENI"), QStringLiteral("'2026-02-28'")},
             {QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("'2026-03-16'")},
             {QStringLiteral("ID_MENY"), QString::number(m_fixture->homeCurrency())},
             {QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("1")},
             {QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("1")},
             {QStringLiteral("ZAKLAD_0"), QStringLiteral("0.346")},
             {QStringLiteral("ZAKLAD_1"), QStringLiteral("225")},
             {QStringLiteral("ZAKLAD_2"), QStringLiteral("2469.134")},
             {QStringLiteral("ZAKLAD_CELKEM"), QStringLiteral("2694.48")},
             {QStringLiteral("DPH_1"), QStringLiteral("27")},
             {QStringLiteral("DPH_2"), QStringLiteral("518.52")},
             {QStringLiteral("DPH_CELKEM"), QStringLiteral("545.52")},
             {QStringLiteral("CENA_0"), QStringLiteral("0.346")},
             {QStringLiteral("CENA_1"), QStringLiteral("252")},
             {QStringLiteral("CENA_2"), QStringLiteral("2987.654")},
             {QStringLiteral("CENA_CELKEM"), QStringLiteral("3240")}},
            {{QStringLiteral("1"), quoted(QStringLiteral("Přeprava Praha – Brno; expres")), QStringLiteral("1234.567"),
              QStringLiteral("21"), QStringLiteral("259.259"), QStringLiteral("1493.826"), QStringLiteral("2"), QString::number(m_standard),
              QString::number(m_centre)},
             {QStringLiteral("2"), quoted(QStringLiteral("Vykládka\nnavíc")), QStringLiteral("150"), QStringLiteral("12"),
              QStringLiteral("18"), QStringLiteral("168"), QStringLiteral("1.5"), QString::number(m_reduced), QStringLiteral("null")},
             {QStringLiteral("3"), quoted(QStringLiteral("Nevyúčtováno")), QStringLiteral("500"), QStringLiteral("21"),
              QStringLiteral("105"), QStringLiteral("605"), QStringLiteral("0"), QString::number(m_standard), QStringLiteral("null")},
             {QString::number(kRoundingLine), quoted(roundingItemText()), QStringLiteral("0.346"), QStringLiteral("0"), QStringLiteral("0"),
              QStringLiteral("0.346"), QStringLiteral("1"), QStringLiteral("null"), QStringLiteral("null")}});
    }

    // A credit note in forints quoted per 100 at 6.25: the rate 0.0625, negative amounts, and
    // 0.0625 × −99.92 = −6.245 rounding away from zero.
    qint64 forintCreditNote()
    {
        // HUF is quoted per 100 units, so the entered rate 6.25 becomes the actual rate 0.0625 per
        // forint. The base is −100.08 × 10 + (−99.92) = −1100.72.
        const qint64 huf = m_fixture->addCurrency(QStringLiteral("HUF"), 100, QStringLiteral("6.25"), QDate(2026, 1, 1));
        return invoice({{QStringLiteral("DOKLAD"), quoted(QStringLiteral("D260001"))},
                        {QStringLiteral("VAR_SYMBOL"), quoted(QStringLiteral("D260001"))},
                        {QStringLiteral("ANOTACE"), quoted(QStringLiteral("Dobropis k F260001"))},
                        {QStringLiteral("DOBROPIS"), QStringLiteral("'T'")},
                        {QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("'2026-03-05'")},
                        {QStringLiteral("DATUM_ZD_PLNENI"), QStringLiteral("'2026-03-05'")},
                        {QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("'2026-03-19'")},
                        {QStringLiteral("ID_MENY"), QString::number(huf)},
                        {QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("6.25")},
                        {QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("0.0625")},
                        {QStringLiteral("ZAKLAD_2"), QStringLiteral("-1100.72")},
                        {QStringLiteral("ZAKLAD_CELKEM"), QStringLiteral("-1100.72")},
                        {QStringLiteral("DPH_2"), QStringLiteral("-231.16")},
                        {QStringLiteral("DPH_CELKEM"), QStringLiteral("-231.16")},
                        {QStringLiteral("CENA_2"), QStringLiteral("-1331.88")},
                        {QStringLiteral("CENA_CELKEM"), QStringLiteral("-1331.88")}},
                       {{QStringLiteral("1"), quoted(QStringLiteral("Dobropis přepravy")), QStringLiteral("-100.08"), QStringLiteral("21"),
                         QStringLiteral("-21.017"), QStringLiteral("-121.097"), QStringLiteral("10"), QString::number(m_standard),
                         QString::number(m_centre)},
                        {QStringLiteral("2"), quoted(QStringLiteral("Sleva")), QStringLiteral("-99.92"), QStringLiteral("21"),
                         QStringLiteral("-20.983"), QStringLiteral("-120.903"), QStringLiteral("1"), QString::number(m_standard),
                         QStringLiteral("null")}});
    }

    // In euros at 25.125: 1 000.20 × 25.125 = 25 130.025, a tie that goes to 25 130.03.
    qint64 euroInvoice()
    {
        // EUR is quoted per single unit, so the entered and actual rates are both 25.125. The only
        // item is at the zero rate and uses the zero item type.
        const qint64 eur = m_fixture->addCurrency(QStringLiteral("EUR"), 1, QStringLiteral("25.125"), QDate(2026, 1, 1));
        return invoice(
            {{QStringLiteral("DOKLAD"), quoted(QStringLiteral("F260002"))},
             {QStringLiteral("VAR_SYMBOL"), quoted(QStringLiteral("260002"))},
             {QStringLiteral("ANOTACE"), quoted(QStringLiteral("Hamburk"))},
             {QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("'2026-03-31'")},
             {QStringLiteral("DATUM_ZD_PLNENI"), QStringLiteral("'2026-03-31'")},
             {QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("'2026-04-30'")},
             {QStringLiteral("ID_MENY"), QString::number(eur)},
             {QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("25.125")},
             {QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("25.125")},
             {QStringLiteral("ZAKLAD_0"), QStringLiteral("1000.2")},
             {QStringLiteral("ZAKLAD_CELKEM"), QStringLiteral("1000.2")},
             {QStringLiteral("CENA_0"), QStringLiteral("1000.2")},
             {QStringLiteral("CENA_CELKEM"), QStringLiteral("1000.2")}},
            {{QStringLiteral("1"), quoted(QStringLiteral("Přeprava Hamburk")), QStringLiteral("1000.2"), QStringLiteral("0"),
              QStringLiteral("0"), QStringLiteral("1000.2"), QStringLiteral("1"), QString::number(m_zero), QStringLiteral("null")}});
    }

    // Returns the exported flag followed by the closed flag, so "TF" means exported but not
    // closed.
    QString marks(qint64 id)
    {
        return stored(QStringLiteral("select VYEXPORTOVANO || UZAVRENO from FAKT_VYDANE where ID = %1").arg(id)).toString();
    }

    // The list with every invoice picked and the export menu's entry run, the save dialog
    // answered with `path` (empty: cancelled); `cancelProgress` presses "Přerušit" as soon as the
    // progress window shows.
    TaFakturyVydaneForm* exportAll(const QString& entry, const QString& path, bool cancelProgress = false)
    {
        // The dialog answer is queued before the action runs, so the save dialog the export opens
        // takes it.
        auto* list = test::showList<TaFakturyVydaneForm>();
        dataGrid(list->Grid())->view()->selectAll();
        m_dialogs->queueText(path);
        auto* action = list->findChild<QAction*>(entry);
        // Returns null when the entry is missing or disabled, and callers turn that into a failed
        // QVERIFY.
        if (!action || !action->isEnabled())
            return nullptr;
        if (cancelProgress) {
            // The zero-delay timer fires from the event loop while the export runs. It clicks the
            // first push button of the progress dialog found by object name, and does nothing if
            // no such dialog exists at that moment.
            QTimer::singleShot(0, list, [list] {
                if (auto* progress = list->findChild<QProgressDialog*>(QStringLiteral("ExportProgress")))
                    progress->findChild<QPushButton*>()->click();
            });
        }
        action->trigger();
        // Lets pending events run so the file, marks and dialogs are final before the caller
        // checks them.
        settle();
        return list;
    }

    // Returns an empty array when the file cannot be opened, so a missing output compares unequal
    // instead of failing inside the helper.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // Each test gets its own session, so rows and generated ids from earlier tests never show
        // up.
        QVERIFY(startSession());
        m_fixture = std::make_unique<test::InvoiceFixture>(db());
        m_number = 0;
        const qint64 czk = m_fixture->homeCurrency();
        m_series = m_fixture->addSeries(QStringLiteral("F26"), 4);
        // States CZ and SK, both in the home currency, that the invoice headers look up by
        // abbreviation.
        for (const auto& [number, code] : {std::pair{1, "CZ"}, std::pair{2, "SK"}})
            exec(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (%1, '%2', '%2', %3)")
                     .arg(number)
                     .arg(QString::fromLatin1(code))
                     .arg(czk));
        m_company = m_fixture->addCompany(QStringLiteral("Dopravní servis s.r.o."), QStringLiteral("Vídeňská 12"));
        // DOPSERV has seven characters, the most FIBU accepts for a customer abbreviation.
        exec(QStringLiteral("update ALL_FIRMY set ZKRATKA = 'DOPSERV' where ID = %1").arg(m_company));
        m_centre = m_fixture->addCostCentre(m_company, QStringLiteral("01"));
        m_standard = itemType(QStringLiteral("21"), QStringLiteral("V"), QStringLiteral("602100"));
        m_reduced = itemType(QStringLiteral("12"), QStringLiteral("N"), QStringLiteral("602200"));
        m_zero = itemType(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("604000"));
        // Decimal commas and other dates in the user's locale change nothing in the files.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void cleanup()
    {
        // The fixture is released before the session ends, since it was built over the session's
        // database.
        m_fixture.reset();
        endSession();
    }

    // Runs every invoice through both formats. The reference name is the invoice name with dashes
    // for spaces, plus .csv for Aconto or .txt for FIBU: "forint credit note" with FIBU expects
    // forint-credit-note.txt.
    void filesMatchByteForByte_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("expected");
        for (const char* invoice : {"domestic", "forint credit note", "euro tie"}) {
            const QString name = QString::fromLatin1(invoice).replace(QLatin1Char(' '), QLatin1Char('-'));
            QTest::addRow("Aconto %s", invoice) << "ItemExportAconto" << invoice << name + QStringLiteral(".csv");
            QTest::addRow("FIBU %s", invoice) << "ItemExportFIBU" << invoice << name + QStringLiteral(".txt");
        }
    }
    void filesMatchByteForByte()
    {
        QFETCH(QString, entry);
        QFETCH(QString, invoice);
        QFETCH(QString, expected);
        const qint64 id = invoice == QLatin1String("domestic")             ? domesticInvoice()
                          : invoice == QLatin1String("forint credit note") ? forintCreditNote()
                                                                           : euroInvoice();
        const QString path = QDir(folder()).filePath(expected);
        TaFakturyVydaneForm* list = exportAll(entry, path);
        QVERIFY(list);
        const QByteArray written = contents(path);
        const QByteArray wanted = contents(QStringLiteral(QT_TESTCASE_SOURCEDIR "/export/") + expected);
        // An empty reference means the kept file is missing, which is reported apart from a
        // content mismatch.
        QVERIFY(!wanted.isEmpty());
        // Percent-encodes every byte outside letters, digits and the listed characters, so CR and
        // non-ASCII bytes become visible in the log.
        if (written != wanted)
            qWarning().noquote() << "written:\n" << written.toPercentEncoding(" ;,.-:/\n");
        QCOMPARE(written, wanted);
        QVERIFY(m_dialogs->showed(QStringLiteral("Exportována 1 faktura")));
        const bool fibu = entry == QLatin1String("ItemExportFIBU");
        // FIBU marks the invoice both exported and closed, while Aconto leaves both flags at F.
        QCOMPARE(marks(id), fibu ? QStringLiteral("TT") : QStringLiteral("FF"));
        // The list shows the marks at once.
        TMyIBDataSet* rows = list->IBData();
        // Row 0 is the only invoice; the grid's dataset must show the new closed flag without a
        // reload.
        QCOMPARE(rows->valueAt(0, rows->fieldIndex(QStringLiteral("UZAVRENO"))).toString(),
                 fibu ? QStringLiteral("T") : QStringLiteral("F"));
        QCOMPARE(FormHost::instance()->globalIni()->readString(QStringLiteral("FAKTURY_VYDANE"), QStringLiteral("export_dir")), folder());
    }

    // "Ne" to the question, a cancelled save dialog, a cancelled progress, a refused invoice and
    // marks the database refuses leave neither a file nor a mark.
    void stoppedRunsLeaveNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Ne") << "no"
                            << "Exportujete již exportovaný doklad.\nPokračovat v exportu?";
        QTest::newRow("save dialog cancelled") << "cancel" << QString();
        QTest::newRow("progress cancelled") << "progress" << QString();
        // In the refused row the second document number F2600003 has eight characters, one more
        // than FIBU accepts.
        QTest::newRow("mark refused") << "marks"
                                      << "Faktury nelze označit jako exportované.";
        QTest::newRow("refused") << "refused"
                                 << "Faktura č. F2600003: číslo dokladu „F2600003“ je delší než 7 znaků.\nNelze exportovat";
    }
    void stoppedRunsLeaveNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, shown);
        // The first invoice is always exportable; the second one's number and state are what each
        // case varies.
        const qint64 fresh = domesticInvoice();
        const qint64 second = domesticInvoice(how == QLatin1String("refused") ? QStringLiteral("F2600003") : QStringLiteral("F260003"));
        if (how == QLatin1String("no")) {
            // A previously exported invoice makes the export ask first; answering No must stop the
            // run, so the second invoice keeps its "TF".
            exec(QStringLiteral("update FAKT_VYDANE set VYEXPORTOVANO = 'T' where ID = %1").arg(second));
            m_dialogs->queueAnswer(BtnNo);
        }
        if (how == QLatin1String("marks"))
            exec(QStringLiteral("create trigger REFUSE_MARKS for FAKT_VYDANE before update as begin exception E_KVORO; end"));
        const QString path = QDir(folder()).filePath(QStringLiteral("FIBU.txt"));
        // An empty path stands for a cancelled save dialog.
        auto* list = exportAll(QStringLiteral("ItemExportFIBU"), how == QLatin1String("cancel") ? QString() : path,
                               how == QLatin1String("progress"));
        QVERIFY(list);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(marks(fresh), QStringLiteral("FF"));
        QCOMPARE(marks(second), how == QLatin1String("no") ? QStringLiteral("TF") : QStringLiteral("FF"));
        // A stopped run must report no count of exported invoices.
        QVERIFY(!m_dialogs->showed(QStringLiteral("Exportován")));
        if (!shown.isEmpty())
            QVERIFY(m_dialogs->showed(shown));
    }

    // A second export of exported invoices asks once for the whole run and writes them again.
    void secondRunAsksOnce()
    {
        const qint64 first = domesticInvoice();
        const qint64 second = domesticInvoice(QStringLiteral("F260003"));
        const QString path = QDir(folder()).filePath(QStringLiteral("FIBU.txt"));
        // The first run marks both invoices, so in the second run both count as already exported.
        QVERIFY(exportAll(QStringLiteral("ItemExportFIBU"), path));
        QCOMPARE(marks(first), QStringLiteral("TT"));
        QCOMPARE(marks(second), QStringLiteral("TT"));
        const QByteArray once = contents(path);
        // The file is removed so the comparison below proves the second run wrote it again.
        QVERIFY(QFile::remove(path));

        // Clears the recorded dialogs so only the second run's questions are counted, and queues a
        // single Yes for its one question.
        m_dialogs->clear();
        m_dialogs->queueAnswer(BtnYes);
        QVERIFY(exportAll(QStringLiteral("ItemExportFIBU"), path));
        int questions = 0;
        for (const ShownDialog& dialog : m_dialogs->shown())
            questions += dialog.kind == DialogKind::Question;
        QCOMPARE(questions, 1);
        QCOMPARE(contents(path), once);
        // The pattern occurs once for each of the two invoices.
        QCOMPARE(once.count("K 555"), 2);
        QVERIFY(m_dialogs->showed(QStringLiteral("Exportovány 2 faktury")));
    }

    // The Aconto rows come from a procedure that reads with its own grants: a user who may not
    // read the invoices gets nothing through it.
    void acontoProcedureKeepsTheRights()
    {
        const qint64 id = domesticInvoice();
        // KAREL first gets read access to the items only; the procedure must then fail for him.
        exec(QStringLiteral("create or alter user KAREL password 'karel'"));
        exec(QStringLiteral("grant select on FAKT_VYDANE_POL to KAREL"));
        FbDatabase other;
        FbConnectParams params = db().params();
        params.user = QStringLiteral("KAREL");
        params.password = QStringLiteral("karel");
        // With the role cleared, only grants made to KAREL himself apply on the new connection.
        params.role.clear();
        other.connect(params);
        QVERIFY_THROWS_EXCEPTION(FbError, other.selectValue(QStringLiteral("select DOKLAD from FAKT_EXPORT_ACONTO_SEL(%1)").arg(id)));
        other.disconnect();
        // After the grant on the invoice table, a fresh connection reads the invoice's document
        // number through the procedure.
        exec(QStringLiteral("grant select on FAKT_VYDANE to KAREL"));
        other.connect(params);
        QCOMPARE(other.selectValue(QStringLiteral("select DOKLAD from FAKT_EXPORT_ACONTO_SEL(%1)").arg(id)).toString(),
                 QStringLiteral("F260001"));
        other.disconnect();
    }
};

// Runs the test class under the project's GUI test main.
KVORO_GUI_TEST_MAIN(TstAccountingExport)
#include "tst_accountingexport.moc"
