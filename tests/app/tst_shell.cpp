/*
 * Tests the shell's functions that need no widget: reading the protocol and server from a database
 * name, evaluating calculator expressions and formatting their results in Czech, deciding when a
 * local database server has to be started, and describing unhandled exceptions.
 */
#include "app/Calculator.h"
#include "app/KvoroApplication.h"
#include "app/TDMMain.h"
#include "framework/db/FbError.h"

#include <QTcpServer>
#include <QTest>

using namespace kvoro;

// Widget-free pieces of the shell.
class TstShell : public QObject
{
    Q_OBJECT

private slots:
    void connectionStrings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("server");
        QTest::newRow("embedded file") << "/home/eva/kvoro/Kvoro.fdb" << false << "";
        QTest::newRow("relative file") << "./Kvoro.fdb" << false << "";
        QTest::newRow("server") << "server:/data/x.fdb" << true << "server";
        QTest::newRow("server with port") << "server/3051:/data/x.fdb" << true << "server/3051";
        QTest::newRow("localhost") << "localhost:/data/x.fdb" << true << "localhost";
        QTest::newRow("localhost upper case with port") << "LOCALHOST/3051:/data/x.fdb" << true << "localhost/3051";
        QTest::newRow("loopback address") << "127.0.0.1:/data/x.fdb" << true << "localhost";
        QTest::newRow("old drive letter path") << "C:\\data\\x.fdb" << false << "";
        QTest::newRow("old server with drive") << "server:C:\\data\\x.fdb" << true << "server";
        QTest::newRow("old named pipe form") << "\\\\server\\C:\\x.fdb" << true << "server";
    }

    void connectionStrings()
    {
        QFETCH(QString, name);
        QFETCH(bool, tcp);
        QFETCH(QString, server);
        // Any protocol other than Tcp counts as false.
        QCOMPARE(GetProtocolFromDBName(name) == DbProtocol::Tcp, tcp);
        QCOMPARE(GetServerNameFromDBName(name), server);
    }

    // A comma and a point both serve as decimal separators: (1,5 + 0.5) / 4 is 2 / 4 = 0.5. An
    // invalid text yields no value, and its value column is not used.
    void calculator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("precedence") << "2 + 3 * 4" << 14.0 << true;
        QTest::newRow("decimal comma and brackets") << "(1,5 + 0.5) / 4" << 0.5 << true;
        QTest::newRow("unary minus") << "-3 * -2" << 6.0 << true;
        QTest::newRow("division by zero") << "1 / 0" << 0.0 << false;
        QTest::newRow("garbage after a number") << "12 abc" << 0.0 << false;
        QTest::newRow("unclosed bracket") << "(1 + 2" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
    }

    void calculator()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, valid);
        const auto result = evaluateExpression(text);
        QCOMPARE(result.has_value(), valid);
        if (valid)
            QCOMPARE(*result, value);
    }

    // Only a server of this computer that does not answer is started.
    void serverPresenceCheck()
    {
        // running listens on a free local port and answers. probe only takes another free port and
        // gives it back, so silent is a local port where nothing listens.
        QTcpServer running;
        QVERIFY(running.listen(QHostAddress::LocalHost));
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 silent = probe.serverPort();
        probe.close(); // nothing listens there now

        int starts = 0;
        // Counts every call instead of starting a server. Returning true reports the start as
        // done.
        const auto start = [&starts] {
            ++starts;
            return true;
        };
        // A file path, a remote host and a local port that answers must not start anything. Only
        // the local port with no listener does, and exactly once.
        TestFirebirdRun(QStringLiteral("/var/lib/kvoro/Kvoro.fdb"), start, 0);
        TestFirebirdRun(QStringLiteral("server.example.cz:/data/Kvoro.fdb"), start, 0);
        TestFirebirdRun(QStringLiteral("localhost/%1:/data/Kvoro.fdb").arg(running.serverPort()), start, 0);
        QCOMPARE(starts, 0);
        TestFirebirdRun(QStringLiteral("localhost/%1:/data/Kvoro.fdb").arg(silent), start, 0);
        QCOMPARE(starts, 1);
    }

    // Whole numbers carry no thousands separator. 0.1 + 0.2 is just above 0.3 as a double but
    // still shows as 0,3. 12345678901234567 has no exact double and is stored as
    // 12345678901234568, which is printed in full without an exponent.
    void calculatorText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("czech");
        QTest::newRow("thousands without a separator") << 2469.0 << "2469";
        QTest::newRow("binary noise goes") << 0.1 + 0.2 << "0,3";
        QTest::newRow("large without exponent") << 12345678901234567.0 << "12345678901234568";
        QTest::newRow("negative fraction") << -1234.5 << "-1234,5";
        QTest::newRow("small") << 0.000125 << "0,000125";
    }

    void calculatorText()
    {
        QFETCH(double, value);
        QFETCH(QString, czech);
        // The locale is given explicitly, so the result does not depend on the system's locale.
        QCOMPARE(kvoro::calculatorText(value, QLocale(QLocale::Czech, QLocale::CzechRepublic)), czech);
    }

    // A lock conflict is described: message is the error text, and detail is the receiver's class
    // name, a blank CRLF line and the text. "Record not found for update" is not described. With
    // no receiver, the class name is "?".
    void unhandledExceptionsAreDescribed()
    {
        QString message;
        QString detail;
        QObject receiver;
        QVERIFY(describeUnhandled(FbError(QStringLiteral("lock conflict on no wait transaction")), &receiver, message, detail));
        QCOMPARE(message, QStringLiteral("lock conflict on no wait transaction"));
        QCOMPARE(detail, QStringLiteral("QObject\r\n\r\nlock conflict on no wait transaction"));
        QVERIFY(!describeUnhandled(FbError(QStringLiteral("Record not found for update")), &receiver, message, detail));
        QVERIFY(describeUnhandled(std::runtime_error("boom"), nullptr, message, detail));
        QCOMPARE(detail, QStringLiteral("?\r\n\r\nboom"));
    }
};

QTEST_GUILESS_MAIN(TstShell)
#include "tst_shell.moc"
