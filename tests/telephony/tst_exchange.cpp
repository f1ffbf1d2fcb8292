/*
 * Tests ExchangeTelephony against FakeExchange, which init() starts listening on loopback before
 * each test function and cleanup() drops after it. Most tests build a service with readyService,
 * which opens the line before start() and waits for the first linesChanged. They then either call
 * the service's methods and read the actions the fake recorded, or push events through event() and
 * watch the service's signals. dialString and reconnectDelay are checked directly, as static or
 * free functions.
 */
#include "telephony/ExchangeTelephony.h"
#include "tests/support/FakeExchange.h"

#include <QSignalSpy>
#include <QTest>

using namespace kvoro;
using kvoro::test::FakeExchange;

class TstExchange : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeExchange> m_exchange;

    // Points at the fake on its current port and defaults to line index 1 named SIP/102. The port
    // comes from m_exchange, so this works only after init() has started it listening.
    TelephonySettings settings(int deviceId = 1, const QString& name = QStringLiteral("SIP/102")) const
    {
        TelephonySettings s;
        s.deviceId = deviceId;
        s.deviceName = name;
        s.server = QStringLiteral("127.0.0.1");
        s.port = m_exchange->port();
        s.user = QStringLiteral("kvoro");
        s.secret = QStringLiteral("tajne");
        s.context = QStringLiteral("from-internal");
        return s;
    }

    // A service logged in and holding the exchange's line list.
    std::unique_ptr<ExchangeTelephony> readyService(const TelephonySettings& s)
    {
        auto service = std::make_unique<ExchangeTelephony>(s);
        service->setIntervals(30000, 50);
        // The spy exists before openLine and start, so a linesChanged emitted during them is not
        // missed. A null return makes the caller fail on QVERIFY(service) instead of using a
        // half-started service.
        QSignalSpy listed(service.get(), &TelephonyService::linesChanged);
        service->openLine(s.deviceId, s.deviceName);
        service->start();
        if (!listed.wait(5000))
            return nullptr;
        return service;
    }

    void event(const QString& name, const FakeExchange::Fields& fields)
    {
        // Event leads the field list, and the caller's fields follow in the order given.
        FakeExchange::Fields all{{QStringLiteral("Event"), name}};
        all += fields;
        m_exchange->sendEvent(all);
    }

private slots:
    void init()
    {
        // A new fake for each test function, so recorded actions, connection counts and edited
        // members such as lines, secret or silent never carry over. listen() is given no port
        // here; a later test passes a saved port to reopen on it.
        m_exchange = std::make_unique<FakeExchange>();
        QVERIFY(m_exchange->listen());
    }
    void cleanup() { m_exchange.reset(); }

    void dialString_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("error");
        // A leading + becomes 00 and spaces, slashes and dashes drop out, so +420 777 123 456
        // gives 00420777123456. * and # survive. A line break anywhere, a letter, or a plus that
        // is not first (or stands alone) empties the result and sets the refusal text, so no
        // further action line can ride in on a number.
        const QString refused = QStringLiteral("Telefonní číslo obsahuje nepovolený znak.");
        QTest::newRow("international") << QStringLiteral("+420 777 123 456") << QStringLiteral("00420777123456") << QString();
        QTest::newRow("separators") << QStringLiteral(" 777/123-456 ") << QStringLiteral("777123456") << QString();
        QTest::newRow("service code") << QStringLiteral("*21#") << QStringLiteral("*21#") << QString();
        QTest::newRow("blank") << QStringLiteral("   ") << QString() << QStringLiteral("Není zadáno číslo");
        QTest::newRow("line break inside") << QStringLiteral("777\r\nAction: Hangup") << QString() << refused;
        QTest::newRow("trailing line break") << QStringLiteral("777123456\n") << QString() << refused;
        QTest::newRow("letters") << QStringLiteral("777 ABC") << QString() << refused;
        QTest::newRow("inner plus") << QStringLiteral("777+123") << QString() << refused;
        QTest::newRow("plus alone") << QStringLiteral("+") << QString() << refused;
    }
    void dialString()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        QString why;
        QCOMPARE(kvoro::dialString(typed, &why), sent);
        QCOMPARE(why, error);
    }

    // The login, the line list and a call: prefix + number on the chosen line, asynchronous.
    void callGoesOutOnTheChosenLine()
    {
        auto service = readyService(settings());
        QVERIFY(service);
        QVERIFY(service->isReady());
        QCOMPARE(service->lineNames(), m_exchange->lines);
        QCOMPARE(service->currentLine(), QStringLiteral("SIP/102"));
        // Login is the first recorded action. Its ActionID must be filled in, and it must differ
        // from the ActionID of the Originate checked below.
        const auto login = m_exchange->actions(QStringLiteral("Login")).value(0);
        QCOMPARE(login.value(QStringLiteral("Username")), QStringLiteral("kvoro"));
        QVERIFY(!login.value(QStringLiteral("ActionID")).isEmpty());

        QString error;
        QVERIFY(service->makeCall(QStringLiteral("00420777123456"), &error));
        // makeCall returns before the exchange has the action, so the test waits on the fake's
        // side for it.
        QVERIFY(m_exchange->waitForActions(QStringLiteral("Originate"), 1));
        const auto call = m_exchange->actions(QStringLiteral("Originate")).value(0);
        QCOMPARE(call.value(QStringLiteral("Channel")), QStringLiteral("SIP/102"));
        // Exten is the dial string with a 9 put in front: 00420777123456 goes out as
        // 900420777123456, in the context from the settings, at priority 1.
        QCOMPARE(call.value(QStringLiteral("Exten")), QStringLiteral("900420777123456"));
        QCOMPARE(call.value(QStringLiteral("Context")), QStringLiteral("from-internal"));
        QCOMPARE(call.value(QStringLiteral("Priority")), QStringLiteral("1"));
        QCOMPARE(call.value(QStringLiteral("Async")), QStringLiteral("true"));
        QVERIFY(call.value(QStringLiteral("ActionID")) != login.value(QStringLiteral("ActionID")));
    }

    void failedCallIsToldInCzech_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        // Each row sets the reason the fake returns for the Originate and the Czech text the
        // failed signal must carry. A code with no text of its own, such as 3, gets the general
        // sentence with the code in brackets.
        QTest::newRow("no such number") << "0" << QStringLiteral("Číslo neexistuje.");
        QTest::newRow("no answer") << "1" << QStringLiteral("Volaný nezvedá.");
        QTest::newRow("busy") << "5" << QStringLiteral("Volané číslo je obsazené.");
        QTest::newRow("congestion") << "8" << QStringLiteral("Síť je přetížená.");
        QTest::newRow("other") << "3" << QStringLiteral("Hovor se nepodařilo spojit (kód 3).");
    }
    void failedCallIsToldInCzech()
    {
        QFETCH(QString, reason);
        QFETCH(QString, message);
        // Set before the service exists, so the first call already gets this reason.
        m_exchange->originateReason = reason;
        auto service = readyService(settings());
        QVERIFY(service);
        QSignalSpy failed(service.get(), &TelephonyService::failed);
        QVERIFY(service->makeCall(QStringLiteral("777123456"), nullptr));
        QVERIFY(failed.wait(5000));
        // makeCall returned true, so the refusal arrives only later with the exchange's reply, and
        // exactly once.
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), message);
    }

    // Calls to the watched line are offered with the caller's number, withheld numbers as
    // "N/A"; the states follow the channel; another line's calls stay unseen.
    void incomingCallsOfTheWatchedLine()
    {
        auto service = readyService(settings());
        QVERIFY(service);
        QSignalSpy offered(service.get(), &TelephonyService::callOffered);
        QSignalSpy states(service.get(), &TelephonyService::callState);
        // The first two calls must stay unseen. SIP/101-0001 is another line, and its Channel
        // field names a trunk, so matching goes by DestChannel. SIP/1020-0001 begins with SIP/102
        // but names line SIP/1020, so the line must match up to the dash.
        event(QStringLiteral("DialBegin"), {{QStringLiteral("Channel"), QStringLiteral("SIP/trunk-01")},
                                            {QStringLiteral("DestChannel"), QStringLiteral("SIP/101-0001")},
                                            {QStringLiteral("CallerIDNum"), QStringLiteral("999888777")}});
        event(QStringLiteral("DialBegin"), {{QStringLiteral("DestChannel"), QStringLiteral("SIP/1020-0001")},
                                            {QStringLiteral("CallerIDNum"), QStringLiteral("999888777")}});
        event(QStringLiteral("DialBegin"),
              {{QStringLiteral("DestChannel"), QStringLiteral("SIP/102-0002")}, {QStringLiteral("CallerIDNum"), QStringLiteral("123456")}});
        event(QStringLiteral("Newstate"),
              {{QStringLiteral("Channel"), QStringLiteral("SIP/102-0002")}, {QStringLiteral("ChannelStateDesc"), QStringLiteral("Up")}});
        event(QStringLiteral("Hangup"), {{QStringLiteral("Channel"), QStringLiteral("SIP/102-0002")}});
        event(QStringLiteral("DialBegin"), {{QStringLiteral("DestChannel"), QStringLiteral("SIP/102-0003")},
                                            {QStringLiteral("CallerIDNum"), QStringLiteral("<unknown>")}});
        event(QStringLiteral("DialBegin"),
              {{QStringLiteral("DestChannel"), QStringLiteral("SIP/102-0004")}, {QStringLiteral("CallerIDNum"), QString()}});
        // Events travel through the socket, so the count is polled rather than read at once.
        QTRY_COMPARE(offered.size(), 3);
        QCOMPARE(offered.at(0).at(0).toString(), QStringLiteral("123456"));
        QCOMPARE(offered.at(1).at(0).toString(), QStringLiteral("N/A"));
        QCOMPARE(offered.at(2).at(0).toString(), QStringLiteral("N/A"));
        QStringList seen;
        for (const auto& s : states)
            seen << s.at(0).toString();
        // Five states for three offered calls: OFFERING, CONNECTED and IDLE for SIP/102-0002
        // (DialBegin, Up, Hangup), then one OFFERING for each of the two withheld numbers.
        QCOMPARE(seen, QStringList({"OFFERING", "CONNECTED", "IDLE", "OFFERING", "OFFERING"}));
    }

    // The name chosen wins over the list's order; an older setting with the index alone takes the
    // line at that place. Opening another line closes the first: one call, one notice.
    void lineByNameThenIndexAndReopening()
    {
        // In this list index 0 is SIP/103. Opening with index 0 and the name SIP/101 therefore
        // shows whether the name wins, and openLine(0, empty name) then takes SIP/103 by its
        // place.
        m_exchange->lines = {QStringLiteral("SIP/103"), QStringLiteral("SIP/102"), QStringLiteral("SIP/101")};
        auto service = readyService(settings(0, QStringLiteral("SIP/101")));
        QVERIFY(service);
        QCOMPARE(service->currentLine(), QStringLiteral("SIP/101"));
        service->openLine(0, QString());
        QCOMPARE(service->currentLine(), QStringLiteral("SIP/103"));
        // SIP/102 is opened twice. The single offer checked below shows that the repeat leaves one
        // watch, not two.
        service->openLine(1, QStringLiteral("SIP/102"));
        service->openLine(1, QStringLiteral("SIP/102"));
        QSignalSpy offered(service.get(), &TelephonyService::callOffered);
        // The SIP/103 call must bring nothing, because reopening left that line. The 50 ms wait
        // after the first offer gives a stray second notice time to arrive before the count is
        // checked again.
        event(QStringLiteral("DialBegin"), {{QStringLiteral("DestChannel"), QStringLiteral("SIP/103-0001")},
                                            {QStringLiteral("CallerIDNum"), QStringLiteral("111222333")}});
        event(QStringLiteral("DialBegin"), {{QStringLiteral("DestChannel"), QStringLiteral("SIP/102-0001")},
                                            {QStringLiteral("CallerIDNum"), QStringLiteral("444555666")}});
        QTRY_COMPARE(offered.size(), 1);
        QTest::qWait(50);
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.at(0).at(0).toString(), QStringLiteral("444555666"));
    }

    // A refused login, a dead port and a silent exchange leave the service waiting to try again;
    // a call then says why it cannot go and sends nothing.
    void unusableExchangeIsTriedAgain()
    {
        // The fake refuses this secret. Two or more connections show that the service dialled in
        // again after the refusal.
        m_exchange->secret = QStringLiteral("jine");
        ExchangeTelephony refused(settings());
        refused.setIntervals(30000, 50);
        refused.openLine(1, QStringLiteral("SIP/102"));
        refused.start();
        QTRY_VERIFY_WITH_TIMEOUT(m_exchange->connections() >= 2, 5000);
        QString error;
        // While waiting to retry, makeCall fails at once, and its error begins with the login
        // refusal.
        QVERIFY(!refused.makeCall(QStringLiteral("777123456"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Telefonní ústředna odmítla přihlášení")), qPrintable(error));
        refused.stop();

        // Dead port: nothing listens until the exchange comes up again on it.
        const int port = m_exchange->port();
        // Taken before close(), so the settings hold the port the fake reopens on below.
        const TelephonySettings onThatPort = settings();
        m_exchange->close();
        m_exchange->secret = QStringLiteral("tajne");
        ExchangeTelephony dead(onThatPort);
        dead.setIntervals(30000, 50);
        dead.openLine(1, QStringLiteral("SIP/102"));
        dead.start();
        // After 100 ms with nothing listening, the error calls the exchange unreachable.
        // listen(port) brings the fake back on the same port, and the service must find it and
        // become ready within five seconds.
        QTest::qWait(100);
        QVERIFY(!dead.makeCall(QStringLiteral("777123456"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Telefonní ústředna není dostupná.")), qPrintable(error));
        QVERIFY(m_exchange->listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(dead.isReady(), 5000);
        dead.stop();

        // The fake still accepts connections but stays silent. With both intervals at 50 the test
        // expects at least two new connections within five seconds, and a service that never
        // becomes ready.
        m_exchange->silent = true;
        const int before = m_exchange->connections();
        ExchangeTelephony silent(settings());
        silent.setIntervals(50, 50);
        silent.openLine(1, QStringLiteral("SIP/102"));
        silent.start();
        QTRY_VERIFY_WITH_TIMEOUT(m_exchange->connections() >= before + 2, 5000);
        QVERIFY(!silent.isReady());
        QVERIFY(!silent.makeCall(QStringLiteral("777123456"), &error));
        QVERIFY(m_exchange->actions(QStringLiteral("Originate")).isEmpty());
        // The raw received data is searched as well as the parsed actions, so no Originate text
        // reached the fake in any form.
        QVERIFY(!m_exchange->received().contains("Originate"));
    }

    // The ready service is restarted with a first interval of 100; it must send three Ping actions
    // and still be ready. reconnectDelay(attempt, base) must give the base on attempt 1, double it
    // on attempt 2, and stop at 60000 for attempt 12 and any later one, such as 40.
    void keepAliveAndReconnectDelays()
    {
        auto service = readyService(settings());
        QVERIFY(service);
        service->setIntervals(100, 50);
        service->start();
        QVERIFY(m_exchange->waitForActions(QStringLiteral("Ping"), 3));
        QVERIFY(service->isReady());
        QCOMPARE(ExchangeTelephony::reconnectDelay(1, 5000), 5000);
        QCOMPARE(ExchangeTelephony::reconnectDelay(2, 5000), 10000);
        QCOMPARE(ExchangeTelephony::reconnectDelay(12, 5000), 60000);
        QCOMPARE(ExchangeTelephony::reconnectDelay(40, 5000), 60000);
    }
};

QTEST_GUILESS_MAIN(TstExchange)
#include "tst_exchange.moc"
