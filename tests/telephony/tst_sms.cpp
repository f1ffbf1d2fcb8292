/*
 * Tests SmsQueue, which puts text messages into the QUEUE table of the SMS server's database,
 * against a database that init() creates anew for each test function. The helpers splitMessages
 * and recipientNumber are checked with data rows. send() is checked by reading QUEUE back through
 * a separate attachment made by rows(), down to the stored bytes. The last test runs a database
 * server and two threads to show that concurrent sends store every part exactly once.
 */
#include "framework/db/FbText.h"
#include "telephony/SmsQueue.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/SmsDatabase.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace kvoro;

// The SMS server's queue over a database the test creates as the server keeps it.
class TstSms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The current test function's database file. init() gives each function a new name inside
    // m_dir, which lives as long as the test object.
    QString m_path;

    SmsSettings settings() const
    {
        // Confirm and ident on, flash off: queuesEveryMessage expects these back as 1, 0 and 1.
        SmsSettings s;
        s.databaseName = m_path;
        s.userName = QStringLiteral("SYSDBA");
        s.method = QStringLiteral("SMScz");
        s.confirm = true;
        s.flash = false;
        s.ident = true;
        return s;
    }

    // What the server holds, read through an attachment of its own.
    QList<QVariantList> rows(const QString& sql)
    {
        // Its own WIN1250 attachment, made on each call and never shared with the SmsQueue under
        // test, so the check does not go through the code it checks.
        FbDatabase database;
        FbConnectParams params = test::embeddedParams(m_path);
        params.charset = QStringLiteral("WIN1250");
        database.connect(params);
        return database.selectRows(sql);
    }

private slots:
    void init()
    {
        // The millisecond stamp gives each test function a different file in the same folder, so
        // no function sees another's rows.
        m_path = m_dir.filePath(QStringLiteral("sms%1.fdb").arg(QString::number(QDateTime::currentMSecsSinceEpoch())));
        test::createSmsDatabase(test::embeddedParams(m_path));
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");
        // A part ends at a line holding only #. Empty and blank parts are dropped, and a # with a
        // space before it or inside a line is text. Every line end (CR, LF or CRLF) comes out as
        // CRLF, so A\rB\r\nC gives A\r\nB\r\nC. Text made only of separators gives no messages.
        QTest::newRow("two") << "A\n#\nB" << QStringList{"A", "B"};
        QTest::newRow("empty one skipped") << "A\r\n#\r\n#\r\nB" << QStringList{"A", "B"};
        QTest::newRow("blank before # is text") << "A\n #\nB" << QStringList{"A\r\n #\r\nB"};
        QTest::newRow("# inside a line") << "A # B\nC#" << QStringList{"A # B\r\nC#"};
        QTest::newRow("line ends") << "A\rB\r\nC\n#\rD" << QStringList{"A\r\nB\r\nC", "D"};
        QTest::newRow("only separators") << "#\n#\r\n#" << QStringList{};
        QTest::newRow("blank part skipped") << "  \n#\nB\n#\n" << QStringList{"B"};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        QCOMPARE(SmsQueue::splitMessages(text), messages);
    }

    void recipient_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("error");
        // Spaces around and inside the number go; digits and a leading + stay. Dashes, letters and
        // a later plus are refused, unlike in the dial string. A + with 19 digits (20 characters)
        // passes, while 21 digits are refused with the same text.
        const QString onlyDigits = QStringLiteral("Číslo příjemce smí obsahovat jen číslice a úvodní +.");
        QTest::newRow("international") << " +420 777 123 456 "
                                       << "+420777123456" << QString();
        QTest::newRow("empty") << "   " << QString() << QStringLiteral("Číslo příjemce musí být zadáno");
        QTest::newRow("letters") << "777 12a 456" << QString() << onlyDigits;
        QTest::newRow("separator") << "777-123-456" << QString() << onlyDigits;
        QTest::newRow("inner plus") << "777+123" << QString() << onlyDigits;
        QTest::newRow("twenty") << "+1234567890123456789"
                                << "+1234567890123456789" << QString();
        QTest::newRow("too long") << "123456789012345678901" << QString() << onlyDigits;
    }
    void recipient()
    {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(QString, error);
        QString why;
        QCOMPARE(SmsQueue::recipientNumber(typed, &why), number);
        QCOMPARE(why, error);
    }

    // One row per message with the settings' flags and method; Czech text reaches the server's
    // NONE columns as Windows-1250 bytes and reads back as typed.
    void queuesEveryMessage()
    {
        SmsQueue queue(settings());
        // Two parts give two rows and queued 2, and the number is stored in its cleaned form.
        const SmsQueue::Result result = queue.send(QStringLiteral("+420 777 123 456"), QStringLiteral("Žluťoučký\n#\nkůň"));
        QVERIFY2(result.ok, qPrintable(result.message + result.detail));
        QCOMPARE(result.queued, 2);
        const auto stored = rows(QStringLiteral("select PHONE, MSG, CONFIRM, FLASH, IDENT, SCRIPT from QUEUE order by ID"));
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored[0], (QVariantList{"+420777123456", QStringLiteral("Žluťoučký"), 1, 0, 1, "SMScz"}));
        QCOMPARE(stored[1].value(1).toString(), QStringLiteral("kůň"));
        // Nine ascii_val(substring(...)) columns read the first nine stored bytes of MSG one at a
        // time. chop(2) removes the final ", " so the select list parses.
        QString bytes;
        for (int i = 1; i <= 9; ++i)
            bytes += QStringLiteral("ascii_val(substring(MSG from %1 for 1)), ").arg(i);
        bytes.chop(2);
        const QVariantList raw = rows(QStringLiteral("select %1 from QUEUE order by ID").arg(bytes)).value(0);
        QVariantList expected;
        for (int b : {0x8E, 0x6C, 0x75, 0x9D, 0x6F, 0x75, 0xE8, 0x6B, 0xFD})
            expected << b;
        // The stored bytes must equal this list exactly. The last check reads the same message
        // through queueRows(), whose column 3 is the text.
        QCOMPARE(raw, expected);
        QCOMPARE(queue.queueRows().value(0).value(3).toString(), QStringLiteral("Žluťoučký"));
    }

    void refusedTextsQueueNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detailStart");
        // Every row must fail with its message and queue nothing. In the too-long row the first
        // part is valid and the second has 10001 characters; the detail starts with Text, and the
        // zero count shows the first part was not stored either.
        QTest::newRow("only separators") << "777123456"
                                         << "#\n#" << QStringLiteral("Nebyl vložen žádný text pro odeslání.") << QString();
        QTest::newRow("outside Windows-1250") << "777123456" << QStringLiteral("Ahoj\n#\nЖ")
                                              << QStringLiteral("Text obsahuje znak, který SMS server nepřijme: „Ж“.") << QString();
        QTest::newRow("letters in number") << "777 ABC"
                                           << "Ahoj" << QStringLiteral("Číslo příjemce smí obsahovat jen číslice a úvodní +.") << QString();
        QTest::newRow("part too long") << "777123456" << QStringLiteral("první\n#\n") + QString(10001, QLatin1Char('x'))
                                       << QStringLiteral("SMS nelze zařadit do fronty.") << QStringLiteral("Text");
    }
    void refusedTextsQueueNothing()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, detailStart);
        SmsQueue queue(settings());
        const SmsQueue::Result result = queue.send(number, text);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        QVERIFY2(result.detail.startsWith(detailStart), qPrintable(result.detail));
        QCOMPARE(rows(QStringLiteral("select count(*) from QUEUE")).value(0).value(0).toInt(), 0);
    }

    // The data layer writes text in the attachment's character set: a WIN1250 attachment refuses
    // a character Windows-1250 lacks before the server sees it, and stores nothing.
    void attachmentCharsetRefusesForeignCharacters()
    {
        // Bypasses SmsQueue and binds the text straight to an FbStatement, to show the refusal
        // comes from the data layer with a Transliteration error that quotes the offending
        // character.
        FbConnectParams params = test::embeddedParams(m_path);
        params.charset = QStringLiteral("WIN1250");
        FbDatabase db;
        db.connect(params);
        FbTransaction tx(&db);
        tx.start();
        FbStatement insert(&db, &tx);
        insert.prepare(QStringLiteral("insert into QUEUE (PHONE, MSG) values (:PHONE, :MSG)"));
        insert.setParameter(QStringLiteral("PHONE"), QStringLiteral("777"));
        insert.setParameter(QStringLiteral("MSG"), QStringLiteral("Dobrý den — Ж"));
        try {
            insert.execute();
            QFAIL("a character outside Windows-1250 was sent");
        } catch (const FbError& e) {
            QCOMPARE(e.kind(), FbError::Kind::Transliteration);
            QVERIFY2(e.text().contains(QStringLiteral("„Ж“")), qPrintable(e.text()));
        }
        // The transaction is rolled back after the throw, and a fresh attachment then finds no
        // row.
        tx.rollback();
        QCOMPARE(rows(QStringLiteral("select count(*) from QUEUE")).value(0).value(0).toInt(), 0);
        // A KOI8R attachment is refused already at connect, with an FbError.
        params.charset = QStringLiteral("KOI8R");
        FbDatabase other;
        QVERIFY_THROWS_EXCEPTION(FbError, other.connect(params));
    }

    // No database set: nothing to connect to, and the window is told to show its settings.
    void missingDatabaseAndConnectionTest()
    {
        // An empty database name fails before any connection, and result.field is Settings.
        SmsSettings none = settings();
        none.databaseName.clear();
        SmsQueue queue(none);
        const SmsQueue::Result result = queue.send(QStringLiteral("777123456"), QStringLiteral("Ahoj"));
        QCOMPARE(result.message, QStringLiteral("Není nastavena databáze SMS serveru."));
        QCOMPARE(result.field, SmsQueue::Result::Field::Settings);
        QCOMPARE(SmsQueue::testConnection(settings()), QStringLiteral("OK"));
        SmsSettings wrong = settings();
        wrong.databaseName = m_dir.filePath(QStringLiteral("chybi.fdb"));
        // testConnection answers exactly OK on success. Otherwise it returns some other text that
        // names the missing file.
        const QString answer = SmsQueue::testConnection(wrong);
        QVERIFY(answer != QLatin1String("OK"));
        QVERIFY2(answer.contains(QLatin1String("chybi.fdb")), qPrintable(answer));
    }

    // Two workstations queue texts at the same moment over a server: every part is stored once.
    void twoWorkstationsQueueAtOnce()
    {
        // A running server instead of an embedded file, so the two threads attach to it
        // separately. If it cannot start, its error string is shown.
        test::FbTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        FbConnectParams params;
        params.database = server.connectionString(QStringLiteral("sms.fdb"));
        params.user = QStringLiteral("SYSDBA");
        params.password = server.password();
        test::createSmsDatabase(params);
        SmsSettings s = settings();
        s.databaseName = params.database;
        s.password = server.password();
        constexpr int kTexts = 15;
        constexpr int kParts = 4;
        // One list per station, indexed by the station number, so each thread writes only its own
        // list.
        QStringList failures[2];
        const auto workstation = [&](int station) {
            SmsQueue queue(s);
            for (int t = 0; t < kTexts; ++t) {
                QStringList parts;
                for (int p = 0; p < kParts; ++p)
                    parts << QStringLiteral("stanice %1 text %2 část %3").arg(station).arg(t).arg(p);
                // Each send joins four parts with lines of #, and every part is unique by station,
                // text and part.
                const SmsQueue::Result r = queue.send(QStringLiteral("777123456"), parts.join(QStringLiteral("\n#\n")));
                if (!r.ok)
                    failures[station] << r.message + r.detail;
            }
        };
        std::thread a(workstation, 0);
        std::thread b(workstation, 1);
        a.join();
        b.join();
        QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable((failures[0] + failures[1]).join(QLatin1Char('\n'))));
        FbDatabase check;
        FbConnectParams read = params;
        read.charset = QStringLiteral("WIN1250");
        check.connect(read);
        const auto counts = check.selectRow(QStringLiteral("select count(*), count(distinct MSG), count(distinct ID) from QUEUE"));
        // 2 × 15 × 4 = 120 rows, 120 different texts and 120 different IDs. A lost part would
        // lower the counts; a doubled part or a shared ID would make them differ.
        QCOMPARE(counts, (QVariantList{2 * kTexts * kParts, 2 * kTexts * kParts, 2 * kTexts * kParts}));
        check.disconnect();
        server.stop();
    }
};

QTEST_GUILESS_MAIN(TstSms)
#include "tst_sms.moc"
