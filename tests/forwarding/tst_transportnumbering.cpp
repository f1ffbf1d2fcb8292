#include "forwarding/TransportLoadingList.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/DocumentNumbering.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Workstation.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

using namespace kvoro;

namespace {

// A loading list that, while its transport is being saved (its header stored, not yet
// committed), lets something else happen: another workstation's save, say.
class InterleavingList : public TransportLoadingList
{
public:
    using TransportLoadingList::TransportLoadingList;
    std::function<bool()> meanwhile;

    bool store() override
    {
        if (!meanwhile)
            return true;
        auto work = std::move(meanwhile);
        meanwhile = nullptr;
        return work();
    }
};

} // namespace

// Transports of one series saved by workstations with attachments of their own to a server of the
// test's own over loopback, each while the one before is in the middle of its save.
class TstTransportNumbering : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<test::FbTestServer> m_server;
    FbConnectParams m_params;
    qint64 m_series = 0;

    std::unique_ptr<test::Workstation> station(int n)
    {
        const QString folder = m_folder->filePath(QStringLiteral("station%1").arg(n));
        QDir().mkpath(folder);
        return std::make_unique<test::Workstation>(m_params, folder);
    }

    TsPrepravyEditForm* newTransport(test::Workstation& host)
    {
        return host.as([&] {
            auto* editor = new TsPrepravyEditForm;
            editor->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
            editor->TypEditace = EditMode::New;
            editor->show();
            QCoreApplication::processEvents();
            editor->setValue(QStringLiteral("ID_RADA"), m_series);
            editor->setValue(QStringLiteral("ID_FIRMY"), 1);
            editor->setValue(QStringLiteral("ID_STREDISKA"), 1);
            return editor;
        });
    }

    static InterleavingList* list(TsPrepravyEditForm* editor) { return static_cast<InterleavingList*>(editor->loadingList()); }

    QStringList storedNumbers()
    {
        FbDatabase check;
        check.connect(m_params);
        FbTransaction tx(&check);
        tx.start();
        FbStatement select(&check, &tx);
        select.prepare(QStringLiteral("select CISLO_PREPRAVY from SPE_PREPRAVY order by CISLO_V_RADE"));
        auto cursor = select.openCursor();
        QStringList numbers;
        while (cursor->fetchNext())
            numbers << cursor->value(0).toString();
        cursor.reset();
        tx.commit();
        return numbers;
    }

private slots:
    void initTestCase()
    {
        TransportLoadingList::setFactory([](TsPrepravyEditForm* editor) { return new InterleavingList(editor); });
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_server = std::make_unique<test::FbTestServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        const QString local = test::freshDatabase(m_folder->path());
        {
            FbDatabase db;
            db.connect(test::embeddedParams(local));
            db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
            db.executeImmediate(
                QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
            db.executeImmediate(QStringLiteral("insert into SPE_RADY_PREPRAV (NAZEV_RADY, POPIS) values ('PRE', 'Přepravy')"));
            m_series = db.selectValue(QStringLiteral("select max(ID) from SPE_RADY_PREPRAV")).toLongLong();
            QVERIFY(createSeriesGenerator(db, SeriesKind::Transports, m_series));
        }
        QVERIFY(QFile::copy(local, m_server->filePath(QStringLiteral("Kvoro.fdb"))));
        m_params.database = m_server->connectionString(QStringLiteral("Kvoro.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        m_params.password = m_server->password();
    }

    void cleanupTestCase()
    {
        m_server.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Three workstations propose the same first number. The second saves while the first holds
    // that number uncommitted, the third while the second does: each draws past the numbers held,
    // every save succeeds and no number repeats. A number typed by a fourth that is taken is
    // refused, and nothing of that transport is stored.
    void concurrentSavesGetDistinctNumbers()
    {
        std::vector<std::unique_ptr<test::Workstation>> stations;
        std::vector<TsPrepravyEditForm*> editors;
        for (int n = 0; n < 3; ++n) {
            stations.push_back(station(n));
            editors.push_back(newTransport(*stations.back()));
            QVERIFY(editors.back()->IBDataEdit()->isOpen());
            QCOMPARE(editors.back()->IBDataEdit()->database(), &stations.back()->db());
        }
        bool secondSaved = false;
        bool thirdSaved = false;
        list(editors[0])->meanwhile = [&] {
            secondSaved = stations[1]->as([&] { return editors[1]->Zapsat(); });
            return true;
        };
        list(editors[1])->meanwhile = [&] {
            thirdSaved = stations[2]->as([&] { return editors[2]->Zapsat(); });
            return true;
        };
        QVERIFY(stations[0]->as([&] { return editors[0]->Zapsat(); }));
        QVERIFY(secondSaved);
        QVERIFY(thirdSaved);
        QCOMPARE(storedNumbers(), (QStringList{QStringLiteral("PRE/00001"), QStringLiteral("PRE/00002"), QStringLiteral("PRE/00003")}));
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));

        auto fourth = station(3);
        TsPrepravyEditForm* typed = newTransport(*fourth);
        QVERIFY(!fourth->as([&] {
            typed->setValue(QStringLiteral("CISLO_V_RADE"), 2);
            return typed->Zapsat();
        }));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze uložit hlavičku záznamu.")));
        QCOMPARE(storedNumbers().size(), 3);
        // "Zapsat" closed the three that were saved.
        typed->Zmeneno = false;
        typed->close();
        // The closed editors go before their workstations' attachments.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

KVORO_GUI_TEST_MAIN(TstTransportNumbering)
#include "tst_transportnumbering.moc"
