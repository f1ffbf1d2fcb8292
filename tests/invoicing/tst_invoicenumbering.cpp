/*
 * Runs invoice numbering and locking across several simulated workstations that share one Firebird
 * server started by the test over loopback. initTestCase builds a database through an embedded
 * connection, seeds it with a home currency, VAT rates and one series, copies the file into the
 * server's folder, and stores the connection parameters that every workstation later uses.
 * station() gives each workstation its own folder and an ini pointing at that series. The
 * workstation's as() runs editor actions under that workstation. The second test picks an invoice
 * saved by the first, so the two tests must run in the order they are declared.
 */
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Workstation.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

using namespace kvoro;

// Several workstations on a Firebird server of the test's own, reached over loopback.
class TstInvoiceNumbering : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records the dialogs the program shows and holds queued answers; the tests read it through
    // showed() and fill it through queueAnswer().
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<test::FbTestServer> m_server;
    // Filled at the end of initTestCase; each workstation connects to the server's copy of the
    // database with these parameters.
    FbConnectParams m_params;
    // Id of the series added in initTestCase; station() writes it into each workstation's ini as
    // the series that new invoices take.
    qint64 m_series = 0;

    // Each call makes a folder named after n, so workstations with different n never share
    // settings; the caller owns the result and must keep it alive while its editors are in use.
    std::unique_ptr<test::Workstation> station(int n)
    {
        const QString folder = m_folder->filePath(QStringLiteral("station%1").arg(n));
        QDir().mkpath(folder);
        auto result = std::make_unique<test::Workstation>(m_params, folder);
        result->globalIni()->writeString(QStringLiteral("FAKTURY_VYDANE"), QStringLiteral("RADA"), QString::number(m_series));
        return result;
    }

    // An invoice editor of `host`, shown, with the message the invoice list gives its editors.
    static TaFakturyVydaneEditForm* openInvoice(test::Workstation& host, EditMode mode, qint64 id = -1)
    {
        // The editor is created, given this ZpravaAktualizace value and shown by the workstation's
        // open(); id stays -1 for a new invoice.
        return host.open<TaFakturyVydaneEditForm>(mode, id, [](TaFakturyVydaneEditForm* editor) { editor->ZpravaAktualizace = 1237; });
    }

private slots:
    void initTestCase()
    {
        // Program folder, dialog recorder and server are created in this order; cleanupTestCase
        // destroys them in reverse.
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_server = std::make_unique<test::FbTestServer>();
        // A server that does not start fails the whole test case with its own error text.
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        // The database file is built in the program folder first; the inner block ends the
        // embedded connection before the file is copied.
        const QString local = test::freshDatabase(m_folder->path());
        {
            FbDatabase db;
            db.connect(test::embeddedParams(local));
            test::InvoiceFixture fixture(db);
            fixture.homeCurrency();
            fixture.addVatRates(QDate(2024, 1, 1), 12, 21);
            // Series VF with width 5 and counter 100: the first number drawn is 101, written as
            // VF00101.
            m_series = fixture.addSeries(QStringLiteral("VF"), 5, 100);
        }
        // From here on only the server's copy is used; the local file is not opened again.
        QVERIFY(QFile::copy(local, m_server->filePath(QStringLiteral("Kvoro.fdb"))));
        m_params.database = m_server->connectionString(QStringLiteral("Kvoro.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        m_params.password = m_server->password();
    }

    void cleanupTestCase()
    {
        // Reverse of creation, so the server goes before the folder and dialog recorder it was
        // started with.
        m_server.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Four workstations open new invoices of one series, all previewing the same number, and save
    // them in turns: the numbers follow one another, none twice, each with its document number and
    // variable symbol. A number typed ahead by a fifth is skipped.
    void workstationsGetConsecutiveNumbers()
    {
        // The stations own their database attachments and must outlive the editors collected
        // alongside them.
        std::vector<std::unique_ptr<test::Workstation>> stations;
        std::vector<TaFakturyVydaneEditForm*> editors;
        for (int n = 0; n < 4; ++n) {
            stations.push_back(station(n));
            editors.push_back(openInvoice(*stations.back(), EditMode::New));
            // Nothing has been drawn yet, so each of the four previews shows 101; the preview does
            // not reserve the number.
            QCOMPARE(editors.back()->IBDataEdit()->value(QStringLiteral("CISLO_DOKLADU")).toLongLong(), qint64(101));
        }
        // The fifth types 102 and saves first.
        auto ahead = station(4);
        auto* typed = openInvoice(*ahead, EditMode::New);
        typed->EditCislo()->setFocus();
        typed->EditCislo()->selectAll();
        QTest::keyClicks(typed->EditCislo(), QStringLiteral("102"));
        // Saved before any of the four, so 102 is already taken when they draw their numbers.
        QVERIFY(ahead->as([typed] { return typed->Zapsat(); }));

        // Saved in index order: the first draws 101, the second meets the taken 102 and goes on to
        // 103, then 104 and 105.
        for (size_t n = 0; n < editors.size(); ++n) {
            TaFakturyVydaneEditForm* editor = editors[n];
            test::Workstation* host = stations[n].get();
            // The lambda captures n by value only for the customer's name; its bool result becomes
            // the result of as() and so the check.
            QVERIFY(host->as([editor, n] {
                editor->IBDataEdit()->setValue(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Odběratel %1").arg(n));
                editor->GridPolozky()->insertRow();
                editor->IBDataPolozky()->setValue(QStringLiteral("POPIS"), QStringLiteral("Přeprava"));
                editor->IBDataPolozky()->setValue(QStringLiteral("CENA_ZAKLAD"), QStringLiteral("1000"));
                // The item row is posted before the save; a failed post short-circuits and the
                // save is not attempted.
                return editor->GridPolozky()->postRow() && editor->Zapsat();
            }));
        }
        // Read back through the first station's own transaction; the cursor is released before the
        // commit.
        FbDatabase& db = stations.front()->db();
        FbTransaction tx(&db);
        tx.start();
        FbStatement select(&db, &tx);
        select.prepare(
            QStringLiteral("select CISLO_DOKLADU, DOKLAD, VAR_SYMBOL from FAKT_VYDANE where ID_RADY = :R order by CISLO_DOKLADU"));
        select.setParameter(QStringLiteral("R"), m_series);
        auto cursor = select.openCursor();
        QStringList rows;
        while (cursor->fetchNext())
            rows << QStringLiteral("%1 %2 %3").arg(cursor->value(0).toString(), cursor->value(1).toString(), cursor->value(2).toString());
        cursor.reset();
        tx.commit();
        // Five rows in number order: four from the loop and the typed 102, each with DOKLAD and
        // VAR_SYMBOL equal to the prefixed, padded number.
        QCOMPARE(rows, (QStringList{QStringLiteral("101 VF00101 VF00101"), QStringLiteral("102 VF00102 VF00102"),
                                    QStringLiteral("103 VF00103 VF00103"), QStringLiteral("104 VF00104 VF00104"),
                                    QStringLiteral("105 VF00105 VF00105")}));
        // The taken number is replaced without a "cannot save" message to the user.
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));
        // The closed editors go before their workstations' attachments.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An invoice open in one workstation is locked in another: the first cannot save over it, not
    // even past its own check, and its items stay as they were.
    void lockedWhileOpenCannotBeSaved()
    {
        auto first = station(10);
        auto second = station(11);
        // One of the invoices stored by the previous test.
        const qint64 id = first->db().selectValue(QStringLiteral("select min(ID) from FAKT_VYDANE")).toLongLong();
        auto* editor = openInvoice(*first, EditMode::Edit, id);
        // The editor must open for writing; otherwise the refused save below would prove nothing
        // about the lock.
        QVERIFY(!editor->JenProCteni);
        // The lock is set from another attachment while the editor is already open, so the editor
        // loaded the record unlocked.
        second->db().executeImmediate(QStringLiteral("update FAKT_VYDANE set UZAVRENO = 'T' where ID = %1").arg(id));

        // The edits stay in the editor's data sets; the result of this block is not checked.
        first->as([editor] {
            editor->IBDataEdit()->setValue(QStringLiteral("ANOTACE"), QStringLiteral("po uzamčení"));
            editor->GridPolozky()->insertRow();
            editor->IBDataPolozky()->setValue(QStringLiteral("POPIS"), QStringLiteral("Dodatek"));
            editor->IBDataPolozky()->setValue(QStringLiteral("CENA_ZAKLAD"), QStringLiteral("10"));
            return editor->GridPolozky()->postRow();
        });
        // The save checks the lock stored in the database and is refused with the lock message.
        QVERIFY(!first->as([editor] { return editor->Zapsat(); }));
        QVERIFY(m_dialogs->showed(QStringLiteral("Doklad je uzamčen a nelze jej změnit ani smazat.")));
        // Past the editor's check the database refuses the header and the items alike.
        FbTransaction tx(&first->db());
        tx.start();
        // Both statements run in one transaction and each must raise FbError from the database
        // itself, not from the editor.
        for (const QString& sql : {QStringLiteral("update FAKT_VYDANE set ANOTACE = 'x' where ID = %1").arg(id),
                                   QStringLiteral("insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, POPIS) values (%1, 'x')").arg(id)}) {
            FbStatement statement(&first->db(), &tx);
            statement.prepare(sql);
            QVERIFY_THROWS_EXCEPTION(FbError, statement.execute());
        }
        // Rolled back so that nothing from the refused statements can remain.
        tx.rollback();
        // The other attachment still sees no annotation and the one item the invoice had.
        QVERIFY(second->db().selectValue(QStringLiteral("select ANOTACE from FAKT_VYDANE where ID = %1").arg(id)).isNull());
        QCOMPARE(
            second->db().selectValue(QStringLiteral("select count(*) from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE = %1").arg(id)).toInt(),
            1);
        // Answers No to any question that closing an edited editor raises, so nothing is saved on
        // close.
        m_dialogs->queueAnswer(BtnNo);
        editor->close();
        // The closed editor is deleted now, while its workstation and attachment still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

KVORO_GUI_TEST_MAIN(TstInvoiceNumbering)
#include "tst_invoicenumbering.moc"
