/*
 * Runs two workstations, each with its own settings folder, against one Firebird database served
 * by a test server over loopback. The checks are that received invoices saved at the same time get
 * separate numbers, and that payments from both sides add up on one invoice. initTestCase builds
 * the database file embedded and seeds it through InvoiceFixture, then copies it into the server's
 * folder. It also fills the connection parameters that station() hands to every Workstation. Each
 * workstation runs its UI code through as(), and m_series and m_invoice carry the seeded keys into
 * both tests.
 */
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "invoicing/InvoicePaymentsForm.h"
#include "invoicing/PaymentsPanel.h"
#include "invoicing/TaFakturyPrijateEditForm.h"
#include "invoicing/TaFakturyPrijateForm.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Workstation.h"

#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace kvoro;

// Two workstations on a Firebird server of the test's own, reached over loopback, working with
// received invoices and their payments at once.
class TstReceivedWorkstations : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Collects the dialogs the program shows; the payment test compares its count before and after
    // a refused payment and looks for the refusal's text among them.
    std::unique_ptr<test::TestDialogs> m_dialogs;
    // Reset first in cleanupTestCase, ahead of the dialogs and the program folder.
    std::unique_ptr<test::FbTestServer> m_server;
    // Filled at the end of initTestCase with the server's connection string, SYSDBA and the
    // server's password; station() passes it to every Workstation, so all stations reach the same
    // database file.
    FbConnectParams m_params;
    // Key of the received series added in initTestCase; station() writes it into each station's
    // global ini under FAKTURY_PRIJATE/RADA.
    qint64 m_series = 0;
    // Key of the one received invoice seeded in initTestCase; both payment lists are positioned on
    // it.
    qint64 m_invoice = 0;

    // Each test asks for different numbers (0 and 1 for numbering, 2 and 3 for payments), so every
    // test gets stations with folders of their own.
    std::unique_ptr<test::Workstation> station(int n)
    {
        const QString folder = m_folder->filePath(QStringLiteral("station%1").arg(n));
        // mkpath creates any missing parent folders and also succeeds when the folder already
        // exists.
        QDir().mkpath(folder);
        auto result = std::make_unique<test::Workstation>(m_params, folder);
        // Written before the station is returned, so any form the station opens afterwards already
        // finds the series key in its settings.
        result->globalIni()->writeString(QStringLiteral("FAKTURY_PRIJATE"), QStringLiteral("RADA"), QString::number(m_series));
        return result;
    }

    static QString amount(FbDatabase& db, const QString& sql)
    {
        // A null or unconvertible result falls back to a default-constructed Decimal; rescaling to
        // two places turns a stored 1110 into "1110.00", the form the comparisons expect.
        return toDecimal(db.selectValue(sql)).value_or(Decimal()).rescaled(2).toString();
    }

    // The received invoices of `host` with their payments panel, on the invoice `id`.
    static TaFakturyPrijateForm* openList(test::Workstation& host, qint64 id)
    {
        // The form is created inside host.as(), so it runs in that workstation's context; the
        // lambda's result is returned through as().
        return host.as([id] {
            auto* list = new TaFakturyPrijateForm;
            list->TypFormulare = 1;
            list->ZobrazitFiltrPriOtevreni = false;
            list->show();
            // Lets the freshly shown form finish its start-up before the payments panel's action
            // is triggered.
            QCoreApplication::processEvents();
            // Opens the payments panel that pay() later reaches through panelUhrady()->payments().
            list->panelUhrady()->action()->trigger();
            // The grid row is moved only when the invoice is found; otherwise the current row
            // stays where the list opened.
            if (list->IBData()->locate(QStringLiteral("ID"), id))
                setGridCurrentRow(list->Grid(), list->IBData()->recNo(), true);
            return list;
        });
    }

    // A payment of `value` typed into the panel and stored; false when it was refused.
    static bool pay(test::Workstation& host, TaFakturyPrijateForm* list, const QString& value)
    {
        // `value` is captured by reference; this works because as() runs the lambda and hands back
        // its result before pay() returns.
        return host.as([list, &value] {
            InvoicePaymentsForm* payments = list->panelUhrady()->payments();
            // A new payment row is started only from Browse; when a row is still being edited, the
            // value is written into that row instead of into a second new one.
            if (payments->IBData()->state() == TMyIBDataSet::State::Browse)
                payments->action(TSabCiselnik::ListAction::Insert)->trigger();
            payments->IBData()->setValue(QStringLiteral("CASTKA"), value);
            payments->findChild<QAction*>(QStringLiteral("ActionUlozit"))->trigger();
            // True only if saving returned the payments data set to Browse; a refused store leaves
            // it in its editing state.
            return payments->IBData()->state() == TMyIBDataSet::State::Browse;
        });
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_server = std::make_unique<test::FbTestServer>();
        // Stops the whole test case with the server's error text when the server does not start.
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        // The database is first prepared as a local file and opened embedded; only afterwards is
        // it copied to the server.
        const QString local = test::freshDatabase(m_folder->path());
        {
            // The connection lives only in this block, so the file is no longer open when it is
            // copied below.
            FbDatabase db;
            db.connect(test::embeddedParams(local));
            test::InvoiceFixture fixture(db);
            fixture.homeCurrency();
            fixture.addVatRates(QDate(2024, 1, 1), 12, 21);
            // The expectations in twoWorkstationsNumberApart, a first previewed number of 101 and
            // document numbers FP00101 and FP00102, go with these arguments.
            m_series = fixture.addReceivedSeries(QStringLiteral("FP"), 5, 100);
            // Invoice total 1210: the payment test pays 1000 + 110 + 100 = 1210 and then expects
            // nothing left to pay.
            m_invoice = fixture.addReceivedInvoice(m_series, 1, QStringLiteral("1210"), QDate(2026, 2, 1));
        }
        // QFile::copy fails rather than overwrite an existing target, so this also fails if the
        // server folder already holds the file.
        QVERIFY(QFile::copy(local, m_server->filePath(QStringLiteral("Kvoro.fdb"))));
        m_params.database = m_server->connectionString(QStringLiteral("Kvoro.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        m_params.password = m_server->password();
    }

    void cleanupTestCase()
    {
        // Torn down in reverse order of creation.
        m_server.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Two workstations open new received invoices of one series, both previewing the same number,
    // and save: each gets its own number and document number.
    void twoWorkstationsNumberApart()
    {
        auto first = station(0);
        auto second = station(1);
        std::vector<std::pair<test::Workstation*, TaFakturyPrijateEditForm*>> editors;
        for (test::Workstation* host : {first.get(), second.get()}) {
            // Both editors open as new records before either saves, so both preview the same
            // number 101.
            auto* editor = host->open<TaFakturyPrijateEditForm>(EditMode::New, -1, [](auto* e) { e->ZpravaAktualizace = 1238; });
            QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DOKLADU")).toLongLong(), qint64(101));
            editors.emplace_back(host, editor);
        }
        // Saved one after the other; the second save must not reuse the number already taken by
        // the first.
        for (auto [host, editor] : editors) {
            QVERIFY(host->as([editor] {
                editor->GridPolozky()->insertRow();
                editor->IBDataPolozky()->setValue(QStringLiteral("POPIS"), QStringLiteral("Přeprava"));
                editor->IBDataPolozky()->setValue(QStringLiteral("CENA_ZAKLAD"), QStringLiteral("1000"));
                // postRow comes before Ulozit, so the item is posted before the invoice is stored;
                // the && skips saving when the row is refused.
                return editor->GridPolozky()->postRow() && editor->Ulozit();
            }));
        }
        // Either station's connection would do; both invoices are committed by now.
        FbDatabase& db = first->db();
        // list() joins the document numbers in CISLO_DOKLADU order, so "FP00101 FP00102" means the
        // second save got 102 even though it previewed 101.
        QCOMPARE(db.selectValue(QStringLiteral("select list(DOKLAD, ' ') from (select DOKLAD from FAKT_PRIJATE "
                                               "where CISLO_DOKLADU > 100 order by CISLO_DOKLADU)"))
                     .toString(),
                 QStringLiteral("FP00101 FP00102"));
        // Closed inside as() like every other UI call on a station.
        for (auto [host, editor] : editors)
            host->as([editor] { return editor->close(); });
    }

    // Two workstations pay one invoice: both payments are stored and the invoice's paid amount is
    // their sum. A payment refused while the other workstation holds the invoice is told and stays
    // in the grid, and stores when posted again.
    void twoWorkstationsPayOneInvoice()
    {
        auto first = station(2);
        auto second = station(3);
        TaFakturyPrijateForm* one = openList(*first, m_invoice);
        TaFakturyPrijateForm* two = openList(*second, m_invoice);
        // 1000 from the first station and then 110 from the second give the 1110 checked below.
        QVERIFY(pay(*first, one, QStringLiteral("1000")));
        QVERIFY(pay(*second, two, QStringLiteral("110")));
        FbDatabase& db = first->db();
        const QString paid = QStringLiteral("select UHRAZENO from FAKT_PRIJATE where ID = %1").arg(m_invoice);
        QCOMPARE(amount(db, paid), QStringLiteral("1110.00"));

        // The first workstation changes the invoice and has not committed yet.
        FbTransaction hold(&db);
        hold.start();
        {
            FbStatement change(&db, &hold);
            change.prepare(QStringLiteral("update FAKT_PRIJATE set POZNAMKA = 'kontrola' where ID = %1").arg(m_invoice));
            // The uncommitted update holds the invoice row; the second station's payment, which
            // changes the invoice's paid amount, then conflicts with it.
            change.execute();
        }
        // Counted before the refused payment, so the check below proves that at least one dialog
        // came from the refusal itself.
        const int errors = int(m_dialogs->shown().size());
        QVERIFY(!pay(*second, two, QStringLiteral("100")));
        QVERIFY(int(m_dialogs->shown().size()) > errors);
        QVERIFY(m_dialogs->showed(QStringLiteral("Fakturu právě mění jiný uživatel.")));
        // Committing releases the row, so the same payment can now be stored.
        hold.commit();
        // Still 1110: the refused payment reached nothing in the database.
        QCOMPARE(amount(db, paid), QStringLiteral("1110.00"));
        // The refused row is still being edited, so only Save is triggered; pay() would insert
        // nothing here either, but it would overwrite the value.
        QVERIFY(second->as([two] {
            InvoicePaymentsForm* payments = two->panelUhrady()->payments();
            payments->findChild<QAction*>(QStringLiteral("ActionUlozit"))->trigger();
            return payments->IBData()->state() == TMyIBDataSet::State::Browse;
        }));
        QCOMPARE(amount(db, paid), QStringLiteral("1210.00"));
        // 1210 paid against a total of 1210 leaves 0.00.
        QCOMPARE(amount(db, QStringLiteral("select ZBYVA_UHRADIT from FAKT_PRIJATE where ID = %1").arg(m_invoice)), QStringLiteral("0.00"));
        // Three payment rows: 1000, 110 and 100; the refused attempt left no row of its own.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from FAKT_PRIJATE_UHRADY")).toInt(), 3);
        first->as([one] { return one->close(); });
        second->as([two] { return two->close(); });
    }
};

KVORO_GUI_TEST_MAIN(TstReceivedWorkstations)
#include "tst_receivedworkstations.moc"
