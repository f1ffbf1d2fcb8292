/*
 * Exercises the client layer (connection, transactions, prepared statements with named parameters,
 * cursors and errors) against an embedded database file created once in a temporary directory,
 * with a table T holding one column per type. cleanup empties T after each slot, so every slot
 * starts with no rows. Slots that need isolation start their own FbTransaction and bind
 * FbStatement objects to it, while selectRows, selectRow and selectValue run without one. Server
 * failures surface as FbError, whose predicates tell unique violations, update conflicts and lost
 * connections apart.
 */
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace kvoro;

// The client layer against a real embedded database created for this test.
class TstFbClient : public QObject
{
    Q_OBJECT

private:
    // Temporary directory holding the database file, which is created once in initTestCase.
    QTemporaryDir m_dir;
    // Path of that file, kept so a second attachment to it can be opened later.
    QString m_path;
    // The main attachment shared by all slots.
    FbDatabase m_db;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("client.fdb"));
        m_db.createDatabase(test::embeddedParams(m_path));
        m_db.executeImmediate(QStringLiteral(
            "create table T (ID integer not null primary key, S smallint, I integer, B bigint, N numeric(18,3), D double precision, "
            "DT date, TM time, TS timestamp, C char(3), V varchar(10), M blob sub_type text)"));
    }

    // Runs after each slot, so the next one starts with T empty.
    void cleanup() { m_db.executeImmediate(QStringLiteral("delete from T")); }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("smallint") << "S" << QVariant(-32768) << QVariant(-32768);
        // Text is converted to the column's type after its surrounding spaces are dropped.
        QTest::newRow("integer from text") << "I" << QVariant(QStringLiteral(" 42 ")) << QVariant(42);
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value must travel as an
        // integer all the way.
        QTest::newRow("bigint") << "B" << QVariant(Q_INT64_C(9007199254740993)) << QVariant(Q_INT64_C(9007199254740993));
        QTest::newRow("numeric exact") << "N" << QVariant::fromValue(*Decimal::fromString(QStringLiteral("123456789012345.678")))
                                       << QVariant::fromValue(*Decimal::fromString(QStringLiteral("123456789012345.678")));
        // -0.0005 at scale 3 is a tie and goes away from zero to -0.001.
        QTest::newRow("numeric rounds half away")
            << "N" << QVariant::fromValue(*Decimal::fromString(QStringLiteral("-0.0005"))) << QVariant::fromValue(Decimal(-1, 3));
        // Czech notation: space groups and a decimal comma.
        QTest::newRow("numeric from Czech text") << "N" << QVariant(QStringLiteral("1 234,5")) << QVariant::fromValue(Decimal(1234500, 3));
        // A double goes in as the decimal it was written as, not as its binary value a hair below.
        QTest::newRow("numeric from a double") << "N" << QVariant(0.5005) << QVariant::fromValue(Decimal(501, 3));
        QTest::newRow("double") << "D" << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("date") << "DT" << QVariant(QDate(2026, 2, 28)) << QVariant(QDate(2026, 2, 28));
        // Milliseconds survive the round trip: 120 ms is read back unchanged.
        QTest::newRow("time") << "TM" << QVariant(QTime(23, 59, 58, 120)) << QVariant(QTime(23, 59, 58, 120));
        QTest::newRow("timestamp") << "TS" << QVariant(QDateTime(QDate(1999, 12, 31), QTime(7, 5)))
                                   << QVariant(QDateTime(QDate(1999, 12, 31), QTime(7, 5)));
        // char(3) pads 'T' with spaces, and reading removes them again.
        QTest::newRow("char trims its padding") << "C" << QVariant(QStringLiteral("T")) << QVariant(QStringLiteral("T"));
        QTest::newRow("varchar Czech") << "V" << QVariant(QStringLiteral("Žluťoučký")) << QVariant(QStringLiteral("Žluťoučký"));
        // A long multi-line text with non-ASCII characters checks the blob column in both
        // directions.
        QTest::newRow("memo") << "M" << QVariant(QStringLiteral("Řádek 1\nŘádek 2 – ").repeated(4000))
                              << QVariant(QStringLiteral("Řádek 1\nŘádek 2 – ").repeated(4000));
        QTest::newRow("null") << "V" << QVariant() << QVariant();
    }

    void valuesRoundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        // Insert and read share one transaction, so the read sees the uncommitted row.
        FbTransaction tx(&m_db);
        tx.start();
        FbStatement insert(&m_db, &tx);
        insert.prepare(QStringLiteral("insert into T (ID, %1) values (1, :VALUE)").arg(column));
        insert.setParameter(QStringLiteral("VALUE"), written);
        insert.execute();
        QCOMPARE(insert.affectedRows(), 1);
        FbStatement select(&m_db, &tx);
        select.prepare(QStringLiteral("select %1 from T where ID = 1").arg(column));
        auto cursor = select.openCursor();
        QVERIFY(cursor->fetchNext());
        const QVariant read = cursor->value(0);
        // Nulls are compared by nullness alone, Decimals by value, and anything else as a variant.
        QCOMPARE(read.isNull(), expected.isNull());
        if (expected.userType() == qMetaTypeId<Decimal>())
            QCOMPARE(read.value<Decimal>(), expected.value<Decimal>());
        else if (!expected.isNull())
            QCOMPARE(read, expected);
        // The cursor is closed before the commit.
        cursor->close();
        tx.commit();
    }

    // Reads without a transaction of the caller's: every row in order, the first one, or none;
    // nothing stays open after them.
    void selectRowsAndRow()
    {
        m_db.executeImmediate(QStringLiteral("insert into T (ID, I, V) values (1, 10, 'jedna')"));
        m_db.executeImmediate(QStringLiteral("insert into T (ID, I, V) values (2, 20, 'dva')"));
        m_db.executeImmediate(QStringLiteral("insert into T (ID, I, V) values (3, 30, null)"));
        // Named parameters are passed as name and value pairs; FROM = 20 keeps IDs 2 and 3.
        const QList<QVariantList> rows =
            m_db.selectRows(QStringLiteral("select ID, V from T where I >= :FROM order by ID"), {{QStringLiteral("FROM"), 20}});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (QVariantList{2, QStringLiteral("dva")}));
        QCOMPARE(rows[1].value(0).toInt(), 3);
        // A null column comes back as a null variant inside the row.
        QVERIFY(rows[1].value(1).isNull());
        QCOMPARE(m_db.selectRow(QStringLiteral("select V, I from T order by ID desc")).value(1).toInt(), 30);
        // No matching row gives an empty list from both helpers.
        QVERIFY(m_db.selectRow(QStringLiteral("select V from T where ID = 99")).isEmpty());
        QVERIFY(m_db.selectRows(QStringLiteral("select V from T where ID = 99")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(FbError, m_db.selectRows(QStringLiteral("select NOPE from T")));
        // No read left a transaction open: the rows can be dropped at once.
        m_db.executeImmediate(QStringLiteral("delete from T"));
        QCOMPARE(m_db.selectValue(QStringLiteral("select count(*) from T")).toInt(), 0);
    }

    void namedParametersRepeatAndSkipQuotes()
    {
        FbTransaction tx(&m_db);
        tx.start();
        FbStatement statement(&m_db, &tx);
        // :A occurs twice and :B once as real parameters; the quoted ':A', the :B inside the block
        // comment and the :C after -- are plain text.
        statement.prepare(
            QStringLiteral("select cast(:A as integer) + cast(:A as integer), ':A' /* :B */, cast(:B as integer) from rdb$database -- :C"));
        // Each name is listed once, in order of first use.
        QCOMPARE(statement.parameterNames(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        statement.setParameter(QStringLiteral("A"), 20);
        statement.setParameter(QStringLiteral("B"), 2);
        auto cursor = statement.openCursor();
        QVERIFY(cursor->fetchNext());
        // Both uses of A take the one value: 20 + 20 = 40.
        QCOMPARE(cursor->value(0).toInt(), 40);
        QCOMPARE(cursor->value(1).toString(), QStringLiteral(":A"));
        QCOMPARE(cursor->value(2).toInt(), 2);
        // C is not a parameter of this statement, so binding it throws.
        QVERIFY_THROWS_EXCEPTION(FbError, statement.setParameter(QStringLiteral("C"), 1));
    }

    void executableProcedureReturnsOutputs()
    {
        m_db.executeImmediate(
            QStringLiteral("create or alter procedure P_SUM (A integer, B numeric(18,3)) returns (R numeric(18,3), T varchar(5)) "
                           "as begin R = A + B; T = 'ok'; end"));
        FbTransaction tx(&m_db);
        tx.start();
        FbStatement statement(&m_db, &tx);
        statement.prepare(QStringLiteral("execute procedure P_SUM :A, :B"));
        statement.setParameter(QStringLiteral("A"), 2);
        statement.setParameter(QStringLiteral("B"), QVariant::fromValue(Decimal(1500, 3)));
        // execute returns the procedure's outputs keyed by name.
        const QVariantMap out = statement.execute();
        // R = 2 + 1.500 = 3.500.
        QCOMPARE(out.value(QStringLiteral("R")).value<Decimal>(), Decimal(3500, 3));
        QCOMPARE(out.value(QStringLiteral("T")).toString(), QStringLiteral("ok"));
        tx.commit();
    }

    void errorsCarryServerTextAndCodes()
    {
        FbTransaction tx(&m_db);
        tx.start();
        FbStatement statement(&m_db, &tx);
        try {
            statement.prepare(QStringLiteral("selec 1 from rdb$database"));
            QFAIL("a syntax error must throw");
        } catch (const FbError& e) {
            // The syntax error carries the server's SQL code and its message text.
            QCOMPARE(e.sqlCode(), -104);
            QVERIFY2(e.text().contains(QStringLiteral("Token unknown")), qPrintable(e.text()));
        }
        statement.prepare(QStringLiteral("insert into T (ID) values (:ID)"));
        statement.setParameter(QStringLiteral("ID"), 7);
        statement.execute();
        try {
            // Running the same prepared insert again repeats key 7.
            statement.execute();
            QFAIL("a duplicate key must throw");
        } catch (const FbError& e) {
            QVERIFY(e.isUniqueViolation());
            QVERIFY(e.text().contains(QStringLiteral("PRIMARY")) || e.text().contains(QStringLiteral("unique")));
        }
        // Rolled back, so row 7 is not kept.
        tx.rollback();
    }

    // Nothing is silently cut or replaced: the statement fails and the row is not stored.
    void refusesValuesThatDoNotFit_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text too long") << "V" << QVariant(QStringLiteral("12345678901"));
        // These characters cannot be written in WIN1250, so the text is refused rather than
        // replaced.
        QTest::newRow("character outside WIN1250") << "V" << QVariant(QStringLiteral("漢字"));
        // 40000 is above the smallint maximum of 32767.
        QTest::newRow("smallint overflow") << "S" << QVariant(40000);
        QTest::newRow("not a number") << "N" << QVariant(QStringLiteral("abc"));
        // 1.5 would need rounding to fit an integer column.
        QTest::newRow("fraction for integer") << "I" << QVariant(1.5);
    }

    void refusesValuesThatDoNotFit()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        FbTransaction tx(&m_db);
        tx.start();
        FbStatement statement(&m_db, &tx);
        statement.prepare(QStringLiteral("insert into T (ID, %1) values (5, :VALUE)").arg(column));
        statement.setParameter(QStringLiteral("VALUE"), value);
        QVERIFY_THROWS_EXCEPTION(FbError, statement.execute());
        // Committing after the failure and then counting shows that no row was stored.
        tx.commit();
        QCOMPARE(m_db.selectValue(QStringLiteral("select count(*) from T")).toInt(), 0);
    }

    void readCommittedAndNoWait()
    {
        m_db.executeImmediate(QStringLiteral("insert into T (ID, I) values (1, 0)"));
        FbTransaction first(&m_db);
        FbTransaction second(&m_db);
        // Both transactions run at the same time over the same table.
        first.start();
        second.start();
        FbStatement insert(&m_db, &first);
        insert.prepare(QStringLiteral("insert into T (ID) values (2)"));
        insert.execute();
        auto countIn = [this](FbTransaction& tx) {
            FbStatement count(&m_db, &tx);
            count.prepare(QStringLiteral("select count(*) from T"));
            auto cursor = count.openCursor();
            cursor->fetchNext();
            return cursor->value(0).toInt();
        };
        // The second transaction does not see the first one's uncommitted row.
        QCOMPARE(countIn(second), 1);
        first.commitRetaining();
        // After commitRetaining the row shows up in the second transaction's next read, while the
        // first stays usable for the updates below.
        QCOMPARE(countIn(second), 2);

        FbStatement update1(&m_db, &first);
        update1.prepare(QStringLiteral("update T set I = 1 where ID = 1"));
        update1.execute();
        FbStatement update2(&m_db, &second);
        update2.prepare(QStringLiteral("update T set I = 2 where ID = 1"));
        try {
            update2.execute(); // must not wait for the first transaction
            QFAIL("a concurrent update must fail at once");
        } catch (const FbError& e) {
            // The clash is reported at once as an update conflict.
            QVERIFY2(e.isUpdateConflict(), qPrintable(e.text()));
        }
        first.commit();
        second.rollback();
        QCOMPARE(m_db.selectValue(QStringLiteral("select I from T where ID = 1")).toInt(), 1);
    }

    void lostConnectionIsAnErrorNotACrash()
    {
        // A separate attachment to the same file, so that m_db can throw it out.
        FbDatabase victim;
        victim.connect(test::embeddedParams(m_path));
        QSignalSpy disconnected(&victim, &FbDatabase::disconnected);
        FbTransaction tx(&victim);
        tx.start();
        // Another attachment throws this one out, as a server shutdown would.
        m_db.executeImmediate(QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
        try {
            FbStatement statement(&victim, &tx);
            statement.prepare(QStringLiteral("select count(*) from T"));
            statement.openCursor();
            QFAIL("a dropped attachment must throw");
        } catch (const FbError& e) {
            // The failure must be reported as a lost connection.
            QVERIFY2(e.isConnectionLost(), qPrintable(e.text()));
        }
        // Afterwards the attachment counts as disconnected, the signal has fired exactly once, its
        // transaction is inactive, and a further read throws instead of crashing.
        QVERIFY(!victim.isConnected());
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(!tx.isActive());
        QVERIFY_THROWS_EXCEPTION(FbError, victim.selectValue(QStringLiteral("select 1 from rdb$database")));
    }

    void connectFailuresAreClear()
    {
        FbDatabase db;
        try {
            // No such file exists in the temporary directory.
            db.connect(test::embeddedParams(m_dir.filePath(QStringLiteral("missing.fdb"))));
            QFAIL("a missing file must throw");
        } catch (const FbError& e) {
            // The error must carry a message, and the database stays unconnected.
            QVERIFY(!e.text().isEmpty());
        }
        QVERIFY(!db.isConnected());
    }
};

QTEST_GUILESS_MAIN(TstFbClient)
#include "tst_fbclient.moc"
