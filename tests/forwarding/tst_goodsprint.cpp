/*
 * Tests that the per-transport "not printed" marks on goods lines survive two consignment editors
 * saving at the same time from separate workstations. initTestCase creates a database file, fills
 * it over an embedded connection with a currency, VAT rates, delivery terms, a series, one
 * transport and three consignments, each with one goods line and linked to the transport, with the
 * third line already excluded. It then copies the file to a test server and keeps the connection
 * parameters. station() gives each workstation a folder of its own and those parameters, so it can
 * only be called after initTestCase has run. The test opens both editors before either saves,
 * marks each editor's own line, saves both, and counts the exclusions on a third connection.
 */
#include "forwarding/GoodsPrintMatrix.h"
#include "forwarding/TransportLinksPage.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Workstation.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace kvoro;

// Which goods lines print on which transport, kept by consignment editors at two workstations
// with attachments of their own to a server of the test's own over loopback.
class TstGoodsPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records which dialogs were shown, so the test can check that no "Nelze uložit" dialog
    // appeared.
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<test::FbTestServer> m_server;
    // Filled at the end of initTestCase with the server's connection string, the user and the
    // server's password; every station and the check connection use it.
    FbConnectParams m_params;
    // The IDs of the rows seeded in initTestCase, read back as the largest ID right after each
    // insert.
    qint64 m_transport = 0;
    qint64 m_first = 0;
    qint64 m_second = 0;
    qint64 m_third = 0;

    // Station n works in its own folder, stationN; mkpath creates it if missing, so two stations
    // never share files.
    std::unique_ptr<test::Workstation> station(int n)
    {
        const QString folder = m_folder->filePath(QStringLiteral("station%1").arg(n));
        QDir().mkpath(folder);
        return std::make_unique<test::Workstation>(m_params, folder);
    }

    // Inserts one consignment in the given series with the given delivery terms, plus one goods
    // line. Its ID is read back as the largest ID, which is the new row only while nothing else
    // inserts in between, as is the case in this single-connection setup.
    static qint64 addConsignment(FbDatabase& db, qint64 series, qint64 terms, const QString& number)
    {
        db.executeImmediate(
            QStringLiteral("insert into SPE_ZASILKY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, ROK, CISLO_ZASILKY, DATUM_OBJEDNANI, "
                           "ID_DODACI_PODMINKY, ZADAL, KURZ_SKUTECNY, KURZ_ZADAVANY) values (1, 1, %1, 'ZZK', 2026, '%2', "
                           "current_date, %3, 'SYSDBA', 1, 1)")
                .arg(series)
                .arg(number)
                .arg(terms));
        const qint64 id = db.selectValue(QStringLiteral("select max(ID) from SPE_ZASILKY")).toLongLong();
        db.executeImmediate(
            QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI, BRUTTO) values (%1, 1, 'Palety', 100)")
                .arg(id));
        return id;
    }
    // Each consignment here has exactly one goods line, so the single value read is that line's
    // ID.
    static qint64 goodsOf(FbDatabase& db, qint64 consignment)
    {
        return db.selectValue(QStringLiteral("select ID from SPE_ZASILKY_ZBOZI where ID_ZASILKY = %1").arg(consignment)).toLongLong();
    }
    // The goods line's check cell for the transport, clicked to "not printed".
    static void excludeGoods(TsZasilkyEditForm* editor)
    {
        TMyIBDataSet* goods = editor->goods();
        // columnOf maps the linked transport's ID to its matrix column, and columnField turns that
        // into the goods field name; column 0 becomes "PREPRAVA_0", as the test checks.
        const QString field = GoodsPrintMatrix::columnField(
            editor->printMatrix().columnOf(editor->transportLinks()->links()->value(QStringLiteral("ID_PREPRAVA"))));
        // The first goods line is edited, set and posted in that order; "F" in the transport's
        // field means the line is not printed.
        goods->setRecNo(0);
        goods->edit();
        goods->setValue(field, QStringLiteral("F"));
        goods->post();
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_server = std::make_unique<test::FbTestServer>();
        // If the server does not start, its errorString becomes the failure text.
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        // The database is seeded over an embedded connection before the server ever sees the file.
        const QString local = test::freshDatabase(m_folder->path());
        {
            // The braces end db's lifetime before the file is copied to the server.
            FbDatabase db;
            db.connect(test::embeddedParams(local));
            db.executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
            db.executeImmediate(
                QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
            db.executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"));
            const qint64 terms = db.selectValue(QStringLiteral("select max(ID) from SPE_DODACI_PODMINKY")).toLongLong();
            db.executeImmediate(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
            const qint64 series = db.selectValue(QStringLiteral("select max(ID) from SPE_RADY_ZASILEK")).toLongLong();
            db.executeImmediate(
                QStringLiteral("insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, CISLO_PREPRAVY, DATUM_DOHODY, ROK) values "
                               "(1, 1, 'P/00007', current_date, 2026)"));
            m_transport = db.selectValue(QStringLiteral("select max(ID) from SPE_PREPRAVY")).toLongLong();
            m_first = addConsignment(db, series, terms, QStringLiteral("ZZK/00001"));
            m_second = addConsignment(db, series, terms, QStringLiteral("ZZK/00002"));
            m_third = addConsignment(db, series, terms, QStringLiteral("ZZK/00003"));
            // Thirty "null" words joined by commas fill the trailing arguments of the procedure
            // call.
            const QString nulls = QStringList(30, QStringLiteral("null")).join(QLatin1Char(','));
            // The 'I' call links each consignment to the transport.
            for (qint64 consignment : {m_first, m_second, m_third})
                db.executeImmediate(QStringLiteral("execute procedure SPE_VAZEBNI_ZASPRE_ZAS_IUD('I', null, %1, %2, null, 0, 'F', %3, 0)")
                                        .arg(consignment)
                                        .arg(m_transport)
                                        .arg(nulls));
            // The third consignment's line is left off the transport's documents already.
            db.executeImmediate(QStringLiteral("insert into SPE_ZASILKY_ZBOZI_NETISK (ID_ZASILKY_ZBOZI, ID_PREPRAVY) values (%1, %2)")
                                    .arg(goodsOf(db, m_third))
                                    .arg(m_transport));
        }
        // Copying fails if the target already exists, and QVERIFY then stops the setup.
        QVERIFY(QFile::copy(local, m_server->filePath(QStringLiteral("Kvoro.fdb"))));
        m_params.database = m_server->connectionString(QStringLiteral("Kvoro.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        m_params.password = m_server->password();
    }

    void cleanupTestCase()
    {
        // Released in the reverse order of creation: the server first, the folder last.
        m_server.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Each editor read the transport's exclusions before the other saved; each saves the one of
    // its own goods line. Both stay, and so does the third consignment's, which neither touched.
    void twoEditorsKeepTheirExclusions()
    {
        auto first = station(1);
        auto second = station(2);
        // Each editor is opened in Edit mode on one consignment; processEvents lets its opening
        // work run before the editor is returned.
        const auto open = [](test::Workstation& station, qint64 id) {
            return station.as([id] {
                auto* editor = new TsZasilkyEditForm;
                editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
                editor->TypEditace = EditMode::Edit;
                editor->idRecord = id;
                editor->show();
                QCoreApplication::processEvents();
                return editor;
            });
        };
        auto* a = open(*first, m_first);
        auto* b = open(*second, m_second);
        // Both editors are open, so each one has read the transport's exclusions before the other
        // saves.
        QVERIFY(a->IBDataEdit()->isOpen() && b->IBDataEdit()->isOpen());
        for (TsZasilkyEditForm* editor : {a, b}) {
            // The transport is the only one linked, so it is matrix column 0.
            QCOMPARE(editor->printMatrix().columnOf(m_transport), 0);
            // The lambda finds the index of PREPRAVA_0; if it returns -1, value() gives a default
            // Column and the caption check fails.
            const DataGrid::Column column = editor->goodsGrid()->grid()->columns().value([editor] {
                const QList<DataGrid::Column> all = editor->goodsGrid()->grid()->columns();
                for (int i = 0; i < all.size(); ++i)
                    if (all[i].field == QLatin1String("PREPRAVA_0"))
                        return i;
                return -1;
            }());
            QCOMPARE(column.caption, QStringLiteral("P/00007"));
            QVERIFY(column.visible);
            // The line starts as "T", which means printed on this transport.
            QCOMPARE(editor->goods()->value(QStringLiteral("PREPRAVA_0")).toString(), QStringLiteral("T"));
        }
        // The callable returns 0 only because as() expects a result.
        first->as([a] {
            excludeGoods(a);
            return 0;
        });
        second->as([b] {
            excludeGoods(b);
            return 0;
        });
        // The first editor saves before the second; the second must not wipe the exclusion the
        // first one wrote.
        QVERIFY(first->as([a] { return a->Zapsat(); }));
        QVERIFY(second->as([b] { return b->Zapsat(); }));

        // A separate connection reads what was actually stored by both saves.
        FbDatabase check;
        check.connect(m_params);
        const QString excluded = QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI_NETISK N join SPE_ZASILKY_ZBOZI G on G.ID = "
                                                "N.ID_ZASILKY_ZBOZI where N.ID_PREPRAVY = %1 and G.ID_ZASILKY = %2");
        // Each of the three consignments must have exactly one exclusion for the transport,
        // including the third one, which neither editor touched.
        for (qint64 consignment : {m_first, m_second, m_third})
            QCOMPARE(check.selectValue(excluded.arg(m_transport).arg(consignment)).toInt(), 1);
        check.disconnect();
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));
        a->close();
        b->close();
        // Deletes posted by the closed editors are processed here, before the test ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

KVORO_GUI_TEST_MAIN(TstGoodsPrint)
#include "tst_goodsprint.moc"
