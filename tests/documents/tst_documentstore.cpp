/*
 * Runs DocumentStore against real Firebird datasets in a fresh embedded database created for every
 * test. Station stands for one workstation: a header dataset and a goods dataset sharing one
 * transaction on their own connection, with series numbering and three parts sent in order (the
 * goods, a check that can be made to throw once, and the server's recalculation procedure).
 * m_other is a second connection acting as another workstation; it inserts rows, changes rows and
 * reads the series generator. committed() opens a third connection so that only committed data is
 * counted. The last test copies the database to a loopback server and saves from several threads
 * at once.
 */
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CompanyColumns.h"
#include "framework/documents/DocumentLock.h"
#include "framework/documents/DocumentStore.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DocumentNumbering.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace kvoro;

namespace {

// kChanged is the expected text of a RowChanged error; kTaken serves as the numbering's message
// for a taken typed number and as the expected message and notice.
const QString kChanged = QStringLiteral("Záznam byl mezitím změněn jiným uživatelem. Načtěte jej znovu.");
const QString kTaken = QStringLiteral("Číslo je v řadě již obsazeno.");

// One workstation's consignment as a document: the header row and its goods lines in one
// transaction of its own attachment, numbered in the series, recalculated by the server.
class Station
{
public:
    Station(const FbConnectParams& params, qint64 series, qint64 terms) : m_series(series), m_terms(terms)
    {
        // Connects before the datasets are built on m_db.
        m_db.connect(params);
        m_header = std::make_unique<TMyIBDataSet>(&m_db);
        m_header->setSelectSql(QStringLiteral("select * from SPE_ZASILKY where ID = :ID"));
        // With cached updates, changes stay pending in the dataset until the store sends them,
        // which is what lets a failed save keep them.
        m_header->setCachedUpdates(true);
        m_goods = std::make_unique<TMyIBDataSet>(&m_db);
        m_goods->setSelectSql(QStringLiteral("select * from SPE_ZASILKY_ZBOZI where ID_ZASILKY = :ID order by ID"));
        m_goods->setCachedUpdates(true);
        // One transaction for header and goods, so a save commits or rolls back both together.
        m_goods->shareTransaction(m_header.get());
        // Parts are indexed in the order added: goods 0, check 1, recalculation 2; wholeOrNothing
        // expects part 1 from the check.
        store = std::make_unique<DocumentStore>(*m_header);
        store->setHeaderFailure(QStringLiteral("Nelze uložit hlavičku záznamu"));
        DocumentNumbering numbering;
        numbering.field = QStringLiteral("CISLO_V_RADE");
        // The generator is named after the series, the same name the test reads through
        // generator().
        numbering.generator = [series] { return seriesGenerator(SeriesKind::Consignments, series); };
        numbering.uniqueIndex = QStringLiteral("UNQ_SPE_ZASILKY_CISLO_INDEX");
        numbering.typedTaken = kTaken;
        // Writes both the number and its code: 7 becomes "ZZK/00007", zero-padded to five digits.
        numbering.apply = [this](qint64 number) {
            m_header->setValue(QStringLiteral("CISLO_V_RADE"), number);
            m_header->setValue(QStringLiteral("CISLO_ZASILKY"), QStringLiteral("ZZK/%1").arg(number, 5, 10, QLatin1Char('0')));
        };
        store->setNumbering(numbering);
        store->addPart({m_goods.get(), QStringLiteral("ID_ZASILKY"), {}, QStringLiteral("Nelze uložit seznam zboží."), {}, {}});
        DocumentPart check;
        check.failure = QStringLiteral("Kontrola neprošla.");
        // Throws once when failNext is set and clears the flag first, so the next save passes the
        // check.
        check.send = [this] {
            if (failNext) {
                failNext = false;
                throw FbError(FbError::Kind::Other, QStringLiteral("kontrola"));
            }
            return true;
        };
        store->addPart(check);
        // The recalculation procedure carries the goods' BRUTTO into the header; wholeOrNothing
        // reads 800 there.
        store->addPart(store->procedurePart(QStringLiteral("SPE_ZASILKA_RECALC"), QStringLiteral("Nelze přepočítat zásilku.")));
    }

    void setTyped(DocumentNumbering::Typed typed)
    {
        // Copies the numbering, changes only the policy for typed numbers, and installs it again.
        DocumentNumbering numbering = store->numbering();
        numbering.typed = typed;
        store->setNumbering(numbering);
    }

    // A new consignment with one goods line, not saved yet.
    void startNew()
    {
        // Draws the new ID with step 1. Opening that not-yet-stored ID yields empty datasets, so
        // open leaves the header out of edit and append starts the new row.
        const qint64 id = m_db.generatorValue(QStringLiteral("GEN_SPE_ZASILKY_ID"), 1);
        open(id);
        m_header->append();
        m_header->setValue(QStringLiteral("ID"), id);
        m_header->setValue(QStringLiteral("ID_DODACI_PODMINKY"), m_terms);
        m_header->setValue(QStringLiteral("ID_RADA"), m_series);
        m_header->setValue(QStringLiteral("RADA"), QStringLiteral("ZZK"));
        m_header->setValue(QStringLiteral("ROK"), 2026);
        m_goods->append();
        m_goods->setValue(QStringLiteral("ID"), m_db.generatorValue(QStringLiteral("GEN_SPE_ZASILKY_ZBOZI_ID"), 1));
        m_goods->setValue(QStringLiteral("CISLO_RADKU"), 1);
        m_goods->setValue(QStringLiteral("COLLI"), 4);
        m_goods->setValue(QStringLiteral("BRUTTO"), 800);
        // Only the goods line is posted; the header stays in append mode, which is why a failed
        // save may leave it editing rather than pending.
        m_goods->post();
    }

    void open(qint64 id)
    {
        // Both datasets are closed and reopened with the new ID, each with its update statements
        // filled in for its table.
        m_header->close();
        m_header->setParam(QStringLiteral("ID"), id);
        m_header->open();
        QVERIFY(VyplnUpdate_2(*m_header, QStringLiteral("SPE_ZASILKY")));
        m_goods->close();
        m_goods->setParam(QStringLiteral("ID"), id);
        m_goods->open();
        QVERIFY(VyplnUpdate_2(*m_goods, QStringLiteral("SPE_ZASILKY_ZBOZI")));
        // Edit mode only when the row exists, so changes to a stored consignment go through as an
        // update.
        if (!m_header->isEmpty())
            m_header->edit();
    }

    TMyIBDataSet& header() { return *m_header; }
    TMyIBDataSet& goods() { return *m_goods; }
    FbDatabase& db() { return m_db; }
    // Public so tests call save directly and read its collision log.
    std::unique_ptr<DocumentStore> store;
    bool failNext = false;

private:
    // Declared before the datasets, so the connection is built before them and destroyed after
    // them.
    FbDatabase m_db;
    std::unique_ptr<TMyIBDataSet> m_header;
    std::unique_ptr<TMyIBDataSet> m_goods;
    qint64 m_series;
    qint64 m_terms;
};

} // namespace

// The document store over real datasets of an embedded database (and of a loopback server where
// several workstations store at once): the whole document or nothing, a change only over the row
// as it was read, and numbers that never make a save fail.
class TstDocumentStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<FbDatabase> m_other; // another workstation
    QString m_path;
    qint64 m_series = 0;
    qint64 m_terms = 0;
    QString m_generator;

    // Every call gives a new workstation with its own connection to the embedded database.
    std::unique_ptr<Station> station() { return std::make_unique<Station>(test::embeddedParams(m_path), m_series, m_terms); }
    // An increment of 0 reads the series generator without advancing it.
    qint64 generator() { return m_other->generatorValue(m_generator, 0); }
    // A new connection sees only committed rows, never the pending work of a Station's open
    // transaction.
    QVariant committed(const QString& sql)
    {
        FbDatabase fresh;
        fresh.connect(test::embeddedParams(m_path));
        return fresh.selectValue(sql);
    }
    // Consignments another workstation stored with numbers typed there, the generator left alone.
    void otherStores(const QList<int>& numbers)
    {
        // Each number is both CISLO_V_RADE and the code: 3 becomes 'ZZK/00003'. No ID is given.
        for (const int number : numbers)
            m_other->executeImmediate(QStringLiteral("insert into SPE_ZASILKY (ID_DODACI_PODMINKY, ID_RADA, RADA, ROK, CISLO_V_RADE, "
                                                     "CISLO_ZASILKY) values (%1, %2, 'ZZK', 2026, %3, 'ZZK/%4')")
                                          .arg(m_terms)
                                          .arg(m_series)
                                          .arg(number)
                                          .arg(number, 5, 10, QLatin1Char('0')));
    }

private slots:
    void init()
    {
        // Runs for every test function and data row, so each starts from an empty database.
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_path = test::freshDatabase(m_folder->path());
        m_other = std::make_unique<FbDatabase>();
        m_other->connect(test::embeddedParams(m_path));
        // One delivery term and one series; their IDs are read back with max(ID) because the
        // tables are otherwise empty.
        m_other->executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV) values ('EXW')"));
        m_other->executeImmediate(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
        m_terms = m_other->selectValue(QStringLiteral("select max(ID) from SPE_DODACI_PODMINKY")).toLongLong();
        m_series = m_other->selectValue(QStringLiteral("select max(ID) from SPE_RADY_ZASILEK")).toLongLong();
        m_generator = seriesGenerator(SeriesKind::Consignments, m_series);
        // The series generator starts at 0, which the numbering rows rely on.
        QVERIFY(createSeriesGenerator(*m_other, SeriesKind::Consignments, m_series));
    }

    void cleanup()
    {
        // The connection is closed before the folder holding the database is removed.
        m_other.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // A part failing after the header and the goods were sent takes them back: nothing is
    // committed, all stays pending, the number drawn stays the document's; the next save stores
    // it all once.
    void wholeOrNothing()
    {
        auto a = station();
        a->startNew();
        a->failNext = true;
        // The goods are sent, then the check throws at part 1; the store must roll back what it
        // sent.
        DocumentStore::Result result = a->store->save();
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("Kontrola neprošla."));
        QCOMPARE(result.part, 1);
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_ZASILKY")).toInt(), 0);
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI")).toInt(), 0);
        QVERIFY(a->header().hasPendingUpdates() || a->header().isEditing());
        QVERIFY(a->goods().hasPendingUpdates());
        // Number 1 was drawn and applied to the header before the failure and stays with the
        // document.
        QCOMPARE(a->header().value(QStringLiteral("CISLO_V_RADE")).toInt(), 1);

        result = a->store->save();
        // The second save sends everything once and commits.
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(!a->goods().hasPendingUpdates());
        QCOMPARE(generator(), qint64(1)); // the number of the failed save was used, not a second one
        QCOMPARE(committed(QStringLiteral("select CISLO_ZASILKY from SPE_ZASILKY")).toString(), QStringLiteral("ZZK/00001"));
        // The goods got their owner's key and the server's recalculation ran.
        QCOMPARE(committed(QStringLiteral("select cast(BRUTTO as integer) from SPE_ZASILKY")).toInt(), 800);
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI")).toInt(), 1);
        // A save without changes sends nothing and draws nothing.
        QVERIFY(a->store->save().ok);
        QCOMPARE(generator(), qint64(1));
    }

    // Another workstation changed the stored consignment after it was read: a change of the same
    // column is refused with the reason and kept in the edit, a change of another column goes
    // through and keeps the other one's value.
    void changedMeanwhile_data()
    {
        QTest::addColumn<QString>("otherColumn");
        QTest::addColumn<bool>("refused");
        // Each row names the column m_other changes after the station has read the row.
        QTest::newRow("same column") << QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY") << true;
        QTest::newRow("another column") << QStringLiteral("TISKNUTA_POZNAMKA") << false;
    }
    void changedMeanwhile()
    {
        QFETCH(QString, otherColumn);
        QFETCH(bool, refused);
        // One stored consignment, found by max(ID).
        otherStores({1});
        const qint64 id = m_other->selectValue(QStringLiteral("select max(ID) from SPE_ZASILKY")).toLongLong();
        auto a = station();
        a->open(id);
        // The other change is committed; the query after the save reads it back.
        m_other->executeImmediate(QStringLiteral("update SPE_ZASILKY set %1 = 'B' where ID = %2").arg(otherColumn).arg(id));
        a->header().setValue(QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("A"));
        const DocumentStore::Result result = a->store->save();
        QCOMPARE(result.ok, !refused);
        // Gives "name/other". For the same column the second half is empty, so a refused save
        // reads "B/" and a merged one "A/B".
        const QString stored =
            committed(QStringLiteral("select OBJEDNAVATEL_NAZEV_FIRMY || '/' || coalesce(%1, '') from SPE_ZASILKY")
                          .arg(otherColumn == QLatin1String("OBJEDNAVATEL_NAZEV_FIRMY") ? QStringLiteral("''") : otherColumn))
                .toString();
        if (refused) {
            QCOMPARE(result.message, QStringLiteral("Nelze uložit hlavičku záznamu"));
            QVERIFY(result.error);
            QCOMPARE(result.error->kind(), FbError::Kind::RowChanged);
            QCOMPARE(result.error->text(), kChanged);
            // The refused change stays in the edit with A, so the user can reload without losing
            // what was typed.
            QVERIFY(a->header().isEditing());
            QCOMPARE(a->header().value(QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY")).toString(), QStringLiteral("A"));
            QCOMPARE(stored, QStringLiteral("B/"));
        } else {
            QCOMPARE(stored, QStringLiteral("A/B"));
        }
    }

    // Numbers taken ahead of the generator by another workstation: a drawn number is drawn again
    // until it stores, a typed one is refused or replaced as the document says; the server's
    // text never becomes the message.
    void numbering_data()
    {
        // An invalid QVariant means no number is typed and one is drawn from the series.
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<int>("policy"); // DocumentNumbering::Typed
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<qint64>("generatorAfter");
        const int refuse = int(DocumentNumbering::Typed::Refuse);
        const int replace = int(DocumentNumbering::Typed::Replace);
        // Numbers 1, 2 and 3 are taken, the generator stands at 0.
        QTest::newRow("drawn three times") << QVariant() << refuse << true << 4 << QString() << qint64(4);
        // Refused: the header keeps 2, the generator stays at 0, nothing new is stored and
        // numberField is set.
        QTest::newRow("typed and taken, refused") << QVariant(2) << refuse << false << 2 << QString() << qint64(0);
        // Replaced: typed 2 collides, then drawing runs as in the first row, ending at 4 with
        // kTaken as notice.
        QTest::newRow("typed and taken, replaced") << QVariant(2) << replace << true << 4 << kTaken << qint64(4);
        // A free typed number stores as typed and draws nothing.
        QTest::newRow("typed and free") << QVariant(9) << refuse << true << 9 << QString() << qint64(0);
    }
    void numbering()
    {
        QFETCH(QVariant, typed);
        QFETCH(int, policy);
        QFETCH(bool, saved);
        QFETCH(int, number);
        QFETCH(QString, notice);
        QFETCH(qint64, generatorAfter);
        otherStores({1, 2, 3});
        auto a = station();
        a->setTyped(DocumentNumbering::Typed(policy));
        a->startNew();
        if (typed.isValid()) {
            a->header().setValue(QStringLiteral("CISLO_V_RADE"), typed);
            a->header().setValue(QStringLiteral("CISLO_ZASILKY"), QStringLiteral("ZZK/%1").arg(typed.toInt(), 5, 10, QLatin1Char('0')));
        }
        const DocumentStore::Result result = a->store->save();
        QCOMPARE(result.ok, saved);
        QCOMPARE(a->header().value(QStringLiteral("CISLO_V_RADE")).toInt(), number);
        QCOMPARE(result.notice, notice);
        QCOMPARE(generator(), generatorAfter);
        // No server error reaches the result in any row; collisions are handled, not reported as
        // errors.
        QVERIFY(!result.error);
        if (!saved) {
            QCOMPARE(result.message, kTaken);
            QVERIFY(result.numberField);
            QCOMPARE(committed(QStringLiteral("select count(*) from SPE_ZASILKY")).toInt(), 3);
        } else {
            QCOMPARE(committed(QStringLiteral("select count(*) from SPE_ZASILKY where CISLO_V_RADE = %1").arg(number)).toInt(), 1);
        }
        // Each logged collision is the server's text naming the unique index; it goes to the log,
        // not the message.
        for (const QString& text : a->store->collisionLog())
            QVERIFY2(text.contains(QLatin1String("UNQ_SPE_ZASILKY_CISLO_INDEX")), qPrintable(text));
    }

    // A number held by a row another transaction has not committed yet is taken as well.
    void uncommittedRowIsTaken()
    {
        // This row holds number 1 in a transaction that stays open until the end of the test.
        FbTransaction pending(m_other.get());
        pending.start();
        FbStatement insert(m_other.get(), &pending);
        insert.prepare(QStringLiteral("insert into SPE_ZASILKY (ID_DODACI_PODMINKY, ID_RADA, RADA, ROK, CISLO_V_RADE, CISLO_ZASILKY) "
                                      "values (:T, :R, 'ZZK', 2026, 1, 'ZZK/00001')"));
        insert.setParameter(QStringLiteral("T"), m_terms);
        insert.setParameter(QStringLiteral("R"), m_series);
        insert.execute();
        auto a = station();
        a->startNew();
        const DocumentStore::Result result = a->store->save();
        QVERIFY2(result.ok, qPrintable(result.message));
        // The pending row makes 1 collide once, so the store draws again and stores 2.
        QCOMPARE(a->header().value(QStringLiteral("CISLO_V_RADE")).toInt(), 2);
        QCOMPARE(a->store->collisionLog().size(), 1);
        // Committed only after the station's save, so the row is pending for the whole save.
        pending.commit();
    }

    // A document takes the company's columns its map declares, texts trimmed and in the map's
    // order, the payer from the invoicing address and a supplier with its bank; an inactive
    // company is marked, an unknown one not found.
    void companyColumns()
    {
        // The active company's name has trailing spaces that must be trimmed; NEAKTIVNI 'F' marks
        // it active, 'T' inactive.
        m_other->executeImmediate(QStringLiteral("insert into ALL_BANKY (KOD_BANKY, NAZEV_BANKY) values ('0800', 'Spořitelna')"));
        const QVariant bank = m_other->selectValue(QStringLiteral("select max(ID) from ALL_BANKY"));
        m_other->executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, FAK_NAZEV_FIRMY, "
                                                 "FAK_ADRESA_ULICE, ID_BANKY, CISLO_UCTU, NEAKTIVNI) values ('Sklady a.s.  ', "
                                                 "'Skladová 1', 'Brno', 'Sklady fakturace', 'Účetní 9', %1, '123/0800', 'F')")
                                      .arg(bank.toLongLong()));
        const qint64 active = m_other->selectValue(QStringLiteral("select max(ID) from ALL_FIRMY")).toLongLong();
        m_other->executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, NEAKTIVNI) values ('Spící s.r.o.', 'T')"));
        const qint64 inactive = m_other->selectValue(QStringLiteral("select max(ID) from ALL_FIRMY")).toLongLong();

        const CompanyCopy party = readCompany(*m_other, active, companyColumns::party(QStringLiteral("OBJEDNAVATEL")));
        QVERIFY(party.found);
        QVERIFY(!party.inactive);
        // Column names are the map's prefix joined to the field name, in the map's order.
        QCOMPARE(party.values.first(),
                 (QPair<QString, QVariant>(QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("Sklady a.s."))));
        QCOMPARE(party.values.size(), companyColumns::party(QStringLiteral("OBJEDNAVATEL")).size());
        const CompanyCopy payer = readCompany(*m_other, active, companyColumns::invoicingParty(QStringLiteral("PLATCE")));
        // The invoicing party reads the FAK_ columns: name first, then street.
        QCOMPARE(payer.values.at(0).second.toString(), QStringLiteral("Sklady fakturace"));
        QCOMPARE(payer.values.at(1), (QPair<QString, QVariant>(QStringLiteral("PLATCE_ULICE"), QStringLiteral("Účetní 9"))));
        const CompanyCopy supplier = readCompany(*m_other, active, companyColumns::invoiceSupplier());
        // The supplier ends with the bank's code and then its name, looked up through ID_BANKY.
        QCOMPARE(supplier.values.last(), (QPair<QString, QVariant>(QStringLiteral("NAZEV_BANKY"), QStringLiteral("Spořitelna"))));
        QCOMPARE(supplier.values.at(supplier.values.size() - 2).second.toString(), QStringLiteral("0800"));

        const CompanyCopy sleeping = readCompany(*m_other, inactive, companyColumns::carrier(QStringLiteral("DOPRAVCE")));
        QVERIFY(sleeping.found);
        QVERIFY(sleeping.inactive);
        // An unknown ID and a null ID are both not found.
        QVERIFY(!readCompany(*m_other, inactive + 100, companyColumns::address(QStringLiteral("ODESILATEL"))).found);
        QVERIFY(!readCompany(*m_other, QVariant(), companyColumns::address(QStringLiteral("ODESILATEL"))).found);
    }

    // The one rule for unlocking, which every list and editor that locks asks.
    void unlockRule_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("may");
        // User names are matched regardless of case.
        QTest::newRow("SYSDBA") << "sysdba"
                                << "" << false << true;
        QTest::newRow("ADMINISTRATOR") << "Administrator"
                                       << "" << false << true;
        // Membership decides even under another group; a user who is not a member may not,
        // whatever the group.
        QTest::newRow("member of UCETNI under another group") << "NOVAK"
                                                              << "DISPECER" << true << true;
        QTest::newRow("logged in as UCETNI") << "NOVAK"
                                             << "ucetni" << true << true;
        QTest::newRow("ordinary user") << "NOVAK"
                                       << "DISPECER" << false << false;
        QTest::newRow("no group") << "NOVAK"
                                  << "" << false << false;
    }
    void unlockRule()
    {
        QFETCH(QString, user);
        QFETCH(QString, role);
        QFETCH(bool, member);
        QFETCH(bool, may);
        QCOMPARE(mayUnlockDocument(user, role, member), may);
    }

    // Workstations saving new consignments of one series at once on a server over loopback:
    // every save stores, every number once.
    void concurrentSavesOnAServer()
    {
        test::FbTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // The embedded connection is closed before the database file is copied to the server's
        // folder.
        m_other.reset();
        QVERIFY(QFile::copy(m_path, server.filePath(QStringLiteral("Kvoro.fdb"))));
        FbConnectParams params;
        params.database = server.connectionString(QStringLiteral("Kvoro.fdb"));
        params.user = QStringLiteral("SYSDBA");
        params.password = server.password();
        // Four stations save 25 new consignments each, 100 in all.
        constexpr int kStations = 4;
        constexpr int kEach = 25;
        // Atomic because every thread counts its own successful saves.
        std::atomic<int> saved{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kStations; ++i) {
            threads.emplace_back([&] {
                // Each thread builds its own Station, so every workstation has its own connection
                // and transaction.
                Station station(params, m_series, m_terms);
                for (int n = 0; n < kEach; ++n) {
                    station.startNew();
                    if (station.store->save().ok)
                        ++saved;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(saved.load(), kStations * kEach);
        FbDatabase check;
        check.connect(params);
        // 100 distinct codes prove that no number was stored twice; 100 goods lines prove each
        // document stored whole.
        QCOMPARE(check.selectValue(QStringLiteral("select count(distinct CISLO_ZASILKY) from SPE_ZASILKY")).toInt(), kStations * kEach);
        QCOMPARE(check.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI")).toInt(), kStations * kEach);
        check.disconnect();
        server.stop();
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstDocumentStore)
#include "tst_documentstore.moc"
