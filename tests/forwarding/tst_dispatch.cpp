/*
 * Tests the dispatch routines directly. dispatchAction maps a drag between the vehicle panel and
 * the journal to an action, writeVehicleMarks keeps per-user marks on plates, VehicleDispatch puts
 * a tractor or trailer on a transport or takes it off and reports an outcome, and a selectable
 * procedure finds a vehicle's last unloading. init builds a fresh database with a tractor plate
 * tied to a trailer plate and one consignment linked to one transport. The helpers read back the
 * transport's vehicle columns, the mark counts and the panel view. The last test copies the file
 * to a test server and repeats marks and drops as several users.
 */
#include "forwarding/VehicleDispatch.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/ForwardingFixture.h"
#include "tests/support/JournalFixture.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QTest>

#include <memory>

using namespace kvoro;

// Dispatching without windows: what a drop between the vehicle panel and the journal does, the
// dispatcher's vehicle marks, and where a vehicle last unloaded.
class TstDispatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<FbDatabase> m_db;
    std::unique_ptr<test::JournalFixture> m_journal;
    // IDs of the fixture's rows, set anew by init before every test.
    qint64 m_tractor = 0;
    qint64 m_trailer = 0;
    qint64 m_consignment = 0;
    qint64 m_transport = 0;

    FbDatabase& db() { return *m_db; }
    // Tractor ID and plate, then trailer ID and plate, of the test's transport; mid(0, 2) and
    // mid(2) split the halves, and an empty list means the row is gone.
    QVariantList transport() const
    {
        return m_db->selectRow(QStringLiteral("select ID_TAHAC, SPZT, ID_NAVES, SPZN from SPE_PREPRAVY where ID = :ID"),
                               {{QStringLiteral("ID"), m_transport}});
    }
    // Counts every row of the given mark table, whichever user set it.
    int marks(const QString& relation) { return m_db->selectValue(QStringLiteral("select count(*) from ") + relation).toInt(); }
    // Reads one column of the panel view for a plate; a plate the view does not list gives an
    // empty string, as the trailer does.
    QString panelValue(qint64 plate, const QString& column)
    {
        return m_db
            ->selectValue(QStringLiteral("select ") + column + QStringLiteral(" from SPE_SEL_SPZ_DENIK where ID = :ID"),
                          {{QStringLiteral("ID"), plate}})
            .toString();
    }
    // The journal's view of the transport with no vehicles on it, which matches the transport as
    // init creates it, so a drop starting from it is not stale.
    ShownTransport shownEmpty() const
    {
        ShownTransport shown;
        shown.id = m_transport;
        return shown;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_db = std::make_unique<FbDatabase>();
        m_db->connect(test::embeddedParams(test::freshDatabase(m_folder->path())));
        test::ForwardingFixture fixture(db());
        // Two vehicle kinds; the trailer plate is added first, so the tractor plate can name it as
        // its last argument.
        const qint64 motor = fixture.addVehicleKind(1, QStringLiteral("Tahač"), QStringLiteral("M"));
        const qint64 trailer = fixture.addVehicleKind(2, QStringLiteral("Návěs"), QStringLiteral("P"));
        m_trailer = fixture.addPlate(QStringLiteral("1AB2345"), trailer, 0);
        m_tractor = fixture.addPlate(QStringLiteral("1AB23"), motor, 0, {}, m_trailer);
        // Consignment Z1 is linked to transport P1, so a tractor dropped on P1 reaches the
        // consignment too.
        m_journal = std::make_unique<test::JournalFixture>(db());
        m_consignment = m_journal->addConsignment(QStringLiteral("Z1"));
        m_transport = m_journal->addTransport(QStringLiteral("P1"));
        m_journal->link(m_consignment, m_transport);
    }
    void cleanup()
    {
        // The journal fixture goes before the attachment it uses, and the attachment before the
        // folder holding its file.
        m_journal.reset();
        m_db.reset();
        m_folder.reset();
    }

    void dropActions_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("transport");
        QTest::addColumn<int>("action");
        // Grids go through the data table as ints and are cast back in dropActions.
        const int panel = int(DispatchGrid::VehiclePanel);
        const int journal = int(DispatchGrid::Journal);
        // From the panel onto a journal row with a transport, SPZ_PRIPOJNE assigns the trailer and
        // any other column the tractor; onto a row without one, the row expects NewTransport. Back
        // to the panel, only SPZT and SPZN from a row with a transport remove a vehicle.
        QTest::newRow("plate on a transport") << panel << "SPZ" << journal << true << int(DispatchAction::AssignTractor);
        QTest::newRow("any other column") << panel << "ROZPIS" << journal << true << int(DispatchAction::AssignTractor);
        QTest::newRow("coupled trailer") << panel << "SPZ_PRIPOJNE" << journal << true << int(DispatchAction::AssignTrailer);
        QTest::newRow("no transport yet") << panel << "SPZ_PRIPOJNE" << journal << false << int(DispatchAction::NewTransport);
        QTest::newRow("tractor back") << journal << "SPZT" << panel << true << int(DispatchAction::RemoveTractor);
        QTest::newRow("trailer back") << journal << "SPZN" << panel << true << int(DispatchAction::RemoveTrailer);
        QTest::newRow("other journal column") << journal << "RIDIC" << panel << true << int(DispatchAction::None);
        QTest::newRow("row without transport back") << journal << "SPZT" << panel << false << int(DispatchAction::None);
        QTest::newRow("panel onto itself") << panel << "SPZ" << panel << true << int(DispatchAction::None);
        QTest::newRow("from elsewhere") << int(DispatchGrid::Other) << "SPZ" << journal << true << int(DispatchAction::None);
    }
    void dropActions()
    {
        QFETCH(int, source);
        QFETCH(QString, field);
        QFETCH(int, target);
        QFETCH(bool, transport);
        QFETCH(int, action);
        DispatchDrop drop;
        drop.source = DispatchGrid(source);
        drop.sourceField = field;
        drop.target = DispatchGrid(target);
        drop.rowHasTransport = transport;
        QCOMPARE(int(dispatchAction(drop)), action);
        // A drag from the journal starts only on SPZT or SPZN, the two columns that can be taken
        // back.
        QCOMPARE(journalDragStarts(field), field == QLatin1String("SPZT") || field == QLatin1String("SPZN"));
    }

    // A mark set twice is one row; clearing is as harmless twice; a bulk setting is one
    // transaction, so a plate gone meanwhile leaves every mark as it was. The view answers for
    // the connected user, trailers are not listed.
    void marksAreIdempotentAndBulkAllOrNothing()
    {
        // Before any mark the tractor reads F, and the trailer, which the view does not list,
        // reads empty.
        QCOMPARE(panelValue(m_tractor, QStringLiteral("VOLNE")), QStringLiteral("F"));
        QCOMPARE(panelValue(m_trailer, QStringLiteral("VOLNE")), QString());
        // Setting the same mark twice on both plates leaves one row per plate.
        for (int twice = 0; twice < 2; ++twice)
            writeVehicleMarks(db(), VehicleMark::Volne, {m_tractor, m_trailer}, true);
        QCOMPARE(marks(QStringLiteral("SPE_SPZ_VOLNE")), 2);
        QCOMPARE(panelValue(m_tractor, QStringLiteral("VOLNE")), QStringLiteral("T"));
        QCOMPARE(panelValue(m_tractor, QStringLiteral("ZADANE")), QStringLiteral("F"));
        // Clearing the trailer twice removes its row once and leaves the tractor's row.
        for (int twice = 0; twice < 2; ++twice)
            writeVehicleMarks(db(), VehicleMark::Volne, {m_trailer}, false);
        QCOMPARE(marks(QStringLiteral("SPE_SPZ_VOLNE")), 1);

        // The second ID names no plate, so the bulk write throws, and the tractor's ZADANE mark is
        // not kept either.
        QVERIFY_THROWS_EXCEPTION(FbError, writeVehicleMarks(db(), VehicleMark::Zadane, {m_tractor, m_trailer + 1000}, true));
        QCOMPARE(marks(QStringLiteral("SPE_SPZ_ZADANE")), 0);
        writeVehicleMarks(db(), VehicleMark::Rozpis, {m_tractor}, true);
        // The view shows a ROZPIS mark as Ano rather than T.
        QCOMPARE(panelValue(m_tractor, QStringLiteral("ROZPIS")), QStringLiteral("Ano"));

        // Deleting the plate takes its marks along.
        db().executeImmediate(QStringLiteral("delete from SPE_SPZ where ID = ") + QString::number(m_tractor));
        // The tractor had a VOLNE and a ROZPIS mark; both go with the plate.
        QCOMPARE(marks(QStringLiteral("SPE_SPZ_VOLNE")) + marks(QStringLiteral("SPE_SPZ_ROZPIS")), 0);
    }

    // The tractor goes on with its "Rozpis" and the consignment takes the state flagged for it;
    // taken back, the transport has no tractor and the plate's "Rozpis" is "Ne".
    void tractorOnAndOff()
    {
        // A consignment state whose PO_ZADANI_PREPRAVY_VC_SPZ flag is T; assigning a tractor moves
        // the linked consignment into it.
        const qint64 state =
            m_journal->addState(QStringLiteral("NALOZ"), {{QStringLiteral("PO_ZADANI_PREPRAVY_VC_SPZ"), QStringLiteral("T")}});
        VehicleDispatch dispatch(db());
        // The drop starts from the empty transport the journal shows; on failure the message
        // carries the outcome's sentence and detail.
        DispatchOutcome outcome = dispatch.assignTractor(shownEmpty(), m_tractor);
        QVERIFY2(outcome.done(), qPrintable(outcome.sentence + u' ' + outcome.detail));
        QCOMPARE(transport().mid(0, 2), (QVariantList{m_tractor, QStringLiteral("1AB23")}));
        QCOMPARE(panelValue(m_tractor, QStringLiteral("ROZPIS")), QStringLiteral("Ano"));
        QCOMPARE(db().selectValue(QStringLiteral("select ID_STAVY_ZASILEK from SPE_ZASILKY where ID = ") + QString::number(m_consignment))
                     .toLongLong(),
                 state);

        // The shown transport now includes the tractor, matching the row after the assignment.
        ShownTransport shown = shownEmpty();
        shown.tractorId = m_tractor;
        shown.tractorPlate = QStringLiteral("1AB23");
        outcome = dispatch.removeTractor(shown, m_tractor);
        QVERIFY(outcome.done());
        QCOMPARE(transport().mid(0, 2), (QVariantList{QVariant(), QVariant()}));
        // Taking the tractor off clears both tractor columns and turns the plate's ROZPIS back to
        // Ne.
        QCOMPARE(panelValue(m_tractor, QStringLiteral("ROZPIS")), QStringLiteral("Ne"));
    }

    // "Přípojné": the vehicle's coupled trailer goes on the transport; a vehicle without one
    // empties the trailer. Taking the trailer back empties it too.
    void coupledTrailer()
    {
        VehicleDispatch dispatch(db());
        // The trailer's ID and plate land in the second half of transport().
        QVERIFY(dispatch.assignTrailer(shownEmpty(), m_trailer, QStringLiteral("1AB2345")).done());
        QCOMPARE(transport().mid(2), (QVariantList{m_trailer, QStringLiteral("1AB2345")}));
        ShownTransport shown = shownEmpty();
        shown.trailerId = m_trailer;
        shown.trailerPlate = QStringLiteral("1AB2345");
        // A null ID with an empty plate stands for a vehicle without a coupled trailer and empties
        // the trailer columns; shown already lists the trailer, as the row then holds it.
        QVERIFY(dispatch.assignTrailer(shown, QVariant(), QString()).done());
        QCOMPARE(transport().mid(2), (QVariantList{QVariant(), QVariant()}));
        // Assigned again, the row once more matches shown, which removeTrailer then uses.
        QVERIFY(dispatch.assignTrailer(shownEmpty(), m_trailer, QStringLiteral("1AB2345")).done());
        QVERIFY(dispatch.removeTrailer(shown).done());
        QCOMPARE(transport().mid(2), (QVariantList{QVariant(), QVariant()}));
        // Trailer operations leave no ROZPIS mark.
        QCOMPARE(marks(QStringLiteral("SPE_SPZ_ROZPIS")), 0);
    }

    // A transport deleted or locked meanwhile, or changed by someone since the journal showed it,
    // refuses the drop with its sentence: nothing on the transport changes and nothing is marked.
    void refusedDrops_data()
    {
        // Each row changes the transport behind the journal with an SQL template whose %1 is the
        // transport ID, then expects the given refusal sentence.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("deleted") << "delete from SPE_PREPRAVY where ID = %1" << false << "Přeprava již neexistuje.";
        QTest::newRow("retired") << "update SPE_PREPRAVY set FLAGDEL = 'T' where ID = %1" << false << "Přeprava již neexistuje.";
        QTest::newRow("locked") << "update SPE_PREPRAVY set UZAVRENO = 'T' where ID = %1" << false
                                << "Přeprava je uzamčena, vozidlo na ni nelze přiřadit.";
        QTest::newRow("locked, taking back") << "update SPE_PREPRAVY set UZAVRENO = 'T' where ID = %1" << true
                                             << "Přeprava je uzamčena, vozidlo z ní nelze odebrat.";
        QTest::newRow("another tractor meanwhile") << "update SPE_PREPRAVY set SPZT = '5T99999' where ID = %1" << false
                                                   << "Přepravu mezitím změnil jiný uživatel, nic nebylo změněno. Deník se načte znovu.";
    }
    void refusedDrops()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, removing);
        QFETCH(QString, sentence);
        ShownTransport shown = shownEmpty();
        // For removals the tractor is first put on the transport and marked, so shown matches the
        // row until the meanwhile change.
        if (removing) {
            db().executeImmediate(
                QStringLiteral("update SPE_PREPRAVY set ID_TAHAC = %1, SPZT = '1AB23' where ID = %2").arg(m_tractor).arg(m_transport));
            shown.tractorId = m_tractor;
            shown.tractorPlate = QStringLiteral("1AB23");
            writeVehicleMarks(db(), VehicleMark::Rozpis, {m_tractor}, true);
        }
        const QVariantList before = transport();
        db().executeImmediate(meanwhile.arg(m_transport));
        VehicleDispatch dispatch(db());
        const DispatchOutcome outcome = removing ? dispatch.removeTractor(shown, m_tractor) : dispatch.assignTractor(shown, m_tractor);
        QCOMPARE(int(outcome.status), int(DispatchOutcome::Refused));
        QCOMPARE(outcome.sentence, sentence);
        // Compared only when the row still exists and the change did not itself touch SPZT, since
        // otherwise that change alone makes the columns differ.
        if (!transport().isEmpty() && !meanwhile.contains(QLatin1String("SPZT")))
            QCOMPARE(transport(), before);
        // A refusal marks nothing; only the mark set before a removal remains.
        QCOMPARE(marks(QStringLiteral("SPE_SPZ_ROZPIS")), removing ? 1 : 0);
        // The server refuses the same on its own.
        if (!removing && transport().isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(
                FbError, db().executeImmediate(
                             QStringLiteral("execute procedure SPE_VLOZIT_SPZ_NA_PREPRAVU(%1, %2)").arg(m_tractor).arg(m_transport)));
        }
    }

    // The last unloading of a vehicle counts transports naming it by its record or by its typed
    // plate, and never those of a plate that merely begins alike.
    void lastUnloading()
    {
        // Runs the procedure for a typed plate and returns its first row, unloading city and date;
        // no row gives an empty list.
        const auto unloading = [this](const QString& plate) {
            return db().selectRow(QStringLiteral("select VYKLADKA_MESTO, VYKLADKA_DATUM_DO from SPE_SEL_POSLEDNI_ZASILKA_SPZ(:SPZ)"),
                                  {{QStringLiteral("SPZ"), plate}});
        };
        // No transport names the tractor yet, so there is no last unloading.
        QVERIFY(unloading(QStringLiteral("1AB23")).isEmpty());
        const QDate day(2026, 3, 10);
        const qint64 early = m_journal->addConsignment(
            QStringLiteral("Z2"), {{QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Brno")}, {QStringLiteral("VYKLADKA_DATUM_DO"), day}});
        const qint64 late = m_journal->addConsignment(QStringLiteral("Z3"), {{QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Zlín")},
                                                                             {QStringLiteral("VYKLADKA_DATUM_DO"), day.addDays(2)}});
        const qint64 other = m_journal->addConsignment(QStringLiteral("Z4"), {{QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Cheb")},
                                                                              {QStringLiteral("VYKLADKA_DATUM_DO"), day.addDays(9)}});
        // P2 names the tractor by its record, P3 by plate text only, and P4 by a plate that merely
        // begins with 1AB23.
        const qint64 byRecord = m_journal->addTransport(QStringLiteral("P2"), {{QStringLiteral("ID_TAHAC"), m_tractor}});
        const qint64 byText = m_journal->addTransport(QStringLiteral("P3"), {{QStringLiteral("SPZT"), QStringLiteral("1AB23")}});
        const qint64 longer = m_journal->addTransport(QStringLiteral("P4"), {{QStringLiteral("SPZT"), QStringLiteral("1AB2345")}});
        m_journal->link(early, byRecord);
        m_journal->link(late, byText);
        m_journal->link(other, longer);
        // Of Brno on day and Zlín on day plus two, the later wins; Cheb on day plus nine is later
        // still but belongs to 1AB2345 and is not counted.
        QCOMPARE(unloading(QStringLiteral("1AB23")), (QVariantList{QStringLiteral("Zlín"), day.addDays(2)}));
        // Asked for the longer plate, the typed text matches P4 and gives Cheb.
        QCOMPARE(unloading(QStringLiteral("1AB2345")).value(0).toString(), QStringLiteral("Cheb"));
    }

    // Dispatchers of two users, and one user on two workstations, against a server of the test's
    // own over loopback.
    void dispatchersOnTheServer()
    {
        test::FbTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        m_db.reset(); // the fixture's rows are in the file the server gets
        m_journal.reset();
        // With the attachment closed, the whole file is copied into the server's folder.
        QVERIFY(QFile::copy(m_folder->filePath(QStringLiteral("Kvoro.fdb")), server.filePath(QStringLiteral("Kvoro.fdb"))));
        // Opens a new attachment to the server copy as the given user; each call acts as a
        // separate workstation.
        const auto connectAs = [&server](const QString& user, const QString& password) {
            FbConnectParams params;
            params.database = server.connectionString(QStringLiteral("Kvoro.fdb"));
            params.user = user;
            params.password = password;
            auto db = std::make_unique<FbDatabase>();
            db->connect(params);
            return db;
        };
        auto admin = connectAs(QStringLiteral("SYSDBA"), server.password());
        // Two ordinary users get the grants on the panel view, transports, procedure and plates
        // that these statements use.
        for (const char* user : {"EVA", "PETR"}) {
            const QString name = QString::fromLatin1(user);
            admin->executeImmediate(QStringLiteral("create or alter user %1 password 'heslo'").arg(name));
            for (const char* grant : {"grant select on SPE_SEL_SPZ_DENIK to %1", "grant select, update on SPE_PREPRAVY to %1",
                                      "grant execute on procedure SPE_VLOZIT_SPZ_NA_PREPRAVU to %1",
                                      "grant select, delete on SPE_SPZ to %1"})
                admin->executeImmediate(QString::fromLatin1(grant).arg(name));
        }
        auto eva = connectAs(QStringLiteral("EVA"), QStringLiteral("heslo"));
        // A second attachment of EVA plays the same user on another workstation.
        auto evaElsewhere = connectAs(QStringLiteral("EVA"), QStringLiteral("heslo"));
        auto petr = connectAs(QStringLiteral("PETR"), QStringLiteral("heslo"));
        const QList<qint64> all{m_tractor, m_trailer};
        // Counts VOLNE marks through the administrator, who sees every user's rows.
        const auto count = [&admin](const QString& where) {
            return admin->selectValue(QStringLiteral("select count(*) from SPE_SPZ_VOLNE where ") + where).toInt();
        };

        // "Všechny volné" of one user, "Žádné volné" of the other: each keeps his own.
        writeVehicleMarks(*eva, VehicleMark::Volne, all, true);
        writeVehicleMarks(*petr, VehicleMark::Volne, all, true);
        // PETR sets and then clears all; EVA's rows stay, and PETR's view shows F for the tractor
        // although EVA marked it.
        writeVehicleMarks(*petr, VehicleMark::Volne, all, false);
        QCOMPARE(count(QStringLiteral("UZIVATEL = 'EVA'")), 2);
        QCOMPARE(count(QStringLiteral("UZIVATEL = 'PETR'")), 0);
        QCOMPARE(
            petr->selectValue(QStringLiteral("select VOLNE from SPE_SEL_SPZ_DENIK where ID = :ID"), {{QStringLiteral("ID"), m_tractor}})
                .toString(),
            QStringLiteral("F"));
        // PETR's attempt to delete EVA's mark rows throws, and her two rows remain.
        QVERIFY_THROWS_EXCEPTION(FbError, petr->executeImmediate(QStringLiteral("delete from SPE_SPZ_VOLNE where UZIVATEL = 'EVA'")));
        QCOMPARE(count(QStringLiteral("UZIVATEL = 'EVA'")), 2);

        // The same user on two workstations, the second while the first has not committed yet:
        // one row per plate.
        writeVehicleMarks(*eva, VehicleMark::Volne, all, false);
        // The first workstation's marks stay uncommitted in this transaction while the other
        // attachment writes the same marks; after the commit and one more write, EVA still has one
        // row per plate.
        FbTransaction first(eva.get());
        first.start();
        writeVehicleMarks(first, VehicleMark::Volne, all, true);
        writeVehicleMarks(*evaElsewhere, VehicleMark::Volne, all, true);
        first.commit();
        writeVehicleMarks(*evaElsewhere, VehicleMark::Volne, all, true);
        QCOMPARE(count(QStringLiteral("UZIVATEL = 'EVA'")), 2);

        // Two dispatchers drop different vehicles on one transport at once: PETR's drop holds the
        // transport while EVA's comes; EVA is told, PETR's vehicle stays with his "Rozpis" alone.
        admin->executeImmediate(QStringLiteral("insert into SPE_SPZ (SPZ) values ('9Z99999')"));
        const qint64 other = admin->selectValue(QStringLiteral("select max(ID) from SPE_SPZ")).toLongLong();
        FbTransaction petrsDrop(petr.get());
        petrsDrop.start();
        // PETR's procedure call and ROZPIS mark stay in an open transaction, which holds the
        // transport until the commit.
        FbStatement put(petr.get(), &petrsDrop);
        put.prepare(QStringLiteral("execute procedure SPE_VLOZIT_SPZ_NA_PREPRAVU(:S, :P)"));
        put.setParameter(QStringLiteral("S"), m_tractor);
        put.setParameter(QStringLiteral("P"), m_transport);
        put.execute();
        writeVehicleMarks(petrsDrop, VehicleMark::Rozpis, {m_tractor}, true);
        // EVA drops the new plate 9Z99999 while PETR's transaction is open, and the drop is
        // refused with the busy sentence.
        DispatchOutcome outcome = VehicleDispatch(*eva).assignTractor(shownEmpty(), other);
        QCOMPARE(int(outcome.status), int(DispatchOutcome::Refused));
        QCOMPARE(outcome.sentence, QStringLiteral("Přepravu právě mění jiný uživatel, nic nebylo změněno. Zkuste to prosím znovu."));
        petrsDrop.commit();
        // Her journal still shows the transport empty: a second try is refused as stale.
        outcome = VehicleDispatch(*eva).assignTractor(shownEmpty(), other);
        QCOMPARE(outcome.sentence, QStringLiteral("Přepravu mezitím změnil jiný uživatel, nic nebylo změněno. Deník se načte znovu."));
        // The transport keeps PETR's tractor, and the only ROZPIS row is PETR's; EVA's refused
        // drops marked nothing.
        QCOMPARE(
            admin->selectValue(QStringLiteral("select ID_TAHAC from SPE_PREPRAVY where ID = :ID"), {{QStringLiteral("ID"), m_transport}})
                .toLongLong(),
            m_tractor);
        QCOMPARE(admin->selectRows(QStringLiteral("select UZIVATEL, ID_SPZ from SPE_SPZ_ROZPIS")),
                 (QList<QVariantList>{{QStringLiteral("PETR"), m_tractor}}));

        // A plate deleted by one dispatcher takes the other's marks with it.
        writeVehicleMarks(*eva, VehicleMark::Zadane, {other}, true);
        // PETR deletes the plate EVA marked, and the ZADANE count over all users drops to 0.
        petr->executeImmediate(QStringLiteral("delete from SPE_SPZ where ID = %1").arg(other));
        QCOMPARE(admin->selectValue(QStringLiteral("select count(*) from SPE_SPZ_ZADANE")).toInt(), 0);
    }
};

QTEST_MAIN(TstDispatch)
#include "tst_dispatch.moc"
