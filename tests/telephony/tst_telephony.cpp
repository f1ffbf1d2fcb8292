/*
 * Tests the client's telephone and SMS windows end to end. Each test function gets a new
 * FakeExchange on loopback and a new MainWindowSession, writes the TAPI section of the global ini
 * with writeLine, and applies it with TDMMain::ConfigTapi. Results are read from the fake's
 * recorded actions, logins and connections, from the dialogs the session records, from visible
 * top-level windows, and from telephony log messages that captureTelephonyLog gathers into g_log
 * between init() and cleanup().
 */
#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/TSabEdit.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/Passwords.h"
#include "framework/settings/UserSettings.h"
#include "telephony/ExchangeTelephony.h"
#include "telephony/TaPrichoziHovorForm.h"
#include "telephony/TaSendSMSFrm.h"
#include "telephony/TaTapiSettingsFrm.h"
#include "tests/support/FakeExchange.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/SmsDatabase.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using namespace kvoro;
using kvoro::test::FakeExchange;
using kvoro::test::MainWindowSession;

namespace {

// Messages of category kvoro.telephony, cleared in init() and filled by the handler below.
QStringList g_log;

// While installed it keeps only kvoro.telephony messages and does not pass any message on to the
// previous handler, so all others are dropped during a test.
void captureTelephonyLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category) == "kvoro.telephony")
        g_log.append(message);
}

} // namespace

// The client's telephone and SMS windows over a fake exchange on loopback and an SMS database of
// the test's own.
class TstTelephony : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeExchange> m_exchange;
    std::unique_ptr<MainWindowSession> m_session;
    // The handler that was active before init(); cleanup() puts it back first.
    QtMessageHandler m_previousHandler = nullptr;

    IniFile& ini() { return *FormHost::instance()->globalIni(); }
    TDMMain& dm() { return *TDMMain::instance(); }
    test::TestDialogs& dialogs() { return *m_session->dialogs(); }

    // kvoro.ini as an older version left it: the secret in the clear.
    void writeLine(int deviceId, const QString& name, const QString& secret = QStringLiteral("tajne"))
    {
        ini().writeInt(QStringLiteral("TAPI"), QStringLiteral("DEVICE_ID"), deviceId);
        ini().writeString(QStringLiteral("TAPI"), QStringLiteral("DEVICE_NAME"), name);
        ini().writeString(QStringLiteral("TAPI"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        // Writes the fake's current port. After close() a test must write its saved port itself,
        // as unusableExchangeTellsOnlyWhenDialling does.
        ini().writeInt(QStringLiteral("TAPI"), QStringLiteral("Port"), m_exchange->port());
        ini().writeString(QStringLiteral("TAPI"), QStringLiteral("User"), QStringLiteral("kvoro"));
        ini().writeString(QStringLiteral("TAPI"), QStringLiteral("Secret"), secret);
        ini().writeString(QStringLiteral("TAPI"), QStringLiteral("Context"), QStringLiteral("from-internal"));
    }

    bool lineReady()
    {
        // Null when ConfigTapi made no service or one of another kind. Otherwise it waits up to 5
        // s for a login and a non-empty line list.
        auto* service = qobject_cast<ExchangeTelephony*>(dm().telephony());
        return service && QTest::qWaitFor([service] { return service->isReady() && !service->lineNames().isEmpty(); }, 5000);
    }

    void dialBegin(const QString& destination, const QString& caller)
    {
        m_exchange->sendEvent({{QStringLiteral("Event"), QStringLiteral("DialBegin")},
                               {QStringLiteral("DestChannel"), destination},
                               {QStringLiteral("CallerIDNum"), caller}});
    }

    QList<TaPrichoziHovorForm*> callWindows() const
    {
        QList<TaPrichoziHovorForm*> out;
        // Only visible call windows count, so a closed one is not counted even if it still exists.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* call = qobject_cast<TaPrichoziHovorForm*>(w); call && call->isVisible())
                out.append(call);
        }
        return out;
    }

    void closeCallWindows()
    {
        for (TaPrichoziHovorForm* w : callWindows())
            w->close();
        // settle() lets the closes take effect before the next check or test.
        MainWindowSession::settle();
    }

private slots:
    // Done once for all test functions, before any form is opened by name or from the menu.
    void initTestCase() { registerApplicationForms(); }
    void init()
    {
        m_exchange = std::make_unique<FakeExchange>();
        QVERIFY(m_exchange->listen());
        m_session = std::make_unique<MainWindowSession>();
        QVERIFY2(m_session->isConnected(), qPrintable(m_session->error()));
        g_log.clear();
        m_previousHandler = qInstallMessageHandler(captureTelephonyLog);
    }
    void cleanup()
    {
        // Call windows are closed while the session still exists, and the fake goes last, after
        // the session.
        qInstallMessageHandler(m_previousHandler);
        closeCallWindows();
        m_session.reset();
        m_exchange.reset();
    }

    // Without a line the exchange is never asked and the company windows dial through the desktop.
    void noLineNoConnection()
    {
        // With DEVICE_ID -1, after 200 ms the fake must have had no connection, and neither dm()
        // nor TelephonyService::current() may hold a service.
        writeLine(-1, QStringLiteral("SIP/102"));
        dm().ConfigTapi();
        QTest::qWait(200);
        QCOMPARE(m_exchange->connections(), 0);
        QVERIFY(!dm().telephony());
        QVERIFY(!TelephonyService::current());
    }

    // "☎" beside a number dials it on the chosen line; a blank number and a number with a line
    // break send nothing.
    void dialFromTheCompanyEditor()
    {
        writeLine(1, QStringLiteral("SIP/102"));
        dm().ConfigTapi();
        QVERIFY(lineReady());
        FormRequest request;
        request.kind = FormRequest::Kind::NewRecord;
        request.changeMessage = 1225;
        auto* editor = qobject_cast<TSabEdit*>(FormRegistry::open(QStringLiteral("TaFirmyEditForm"), request));
        QVERIFY(editor);
        MainWindowSession::settle();
        auto* dial = editor->findChild<QPushButton*>(QStringLiteral("BtnVolat1"));
        QVERIFY(dial);
        // The first click comes while the telephone field is still empty. The single Originate
        // checked below shows that this click sent nothing.
        dial->click();
        QTest::keyClicks(editor->findChild<QLineEdit*>(QStringLiteral("edTELEFON_1")), QStringLiteral("+420 777 123 456"));
        dial->click();
        QVERIFY(m_exchange->waitForActions(QStringLiteral("Originate"), 1));
        const auto call = m_exchange->actions(QStringLiteral("Originate")).constFirst();
        // +420 777 123 456 becomes 00420777123456 and, with the 9 in front, Exten 900420777123456.
        QCOMPARE(call.value(QStringLiteral("Exten")), QStringLiteral("900420777123456"));
        QCOMPARE(call.value(QStringLiteral("Channel")), QStringLiteral("SIP/102"));

        // Both refusals show as dialogs the session records. After the 100 ms wait there is still
        // one Originate and no Hangup text in the received data, so the line break added no
        // action.
        QVERIFY(!dm().Call(QStringLiteral("777123456\r\nAction: Hangup")));
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("Telefonní číslo obsahuje nepovolený znak."));
        QVERIFY(!dm().Call(QStringLiteral("   ")));
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("Není zadáno číslo"));
        QTest::qWait(100);
        QCOMPARE(m_exchange->actions(QStringLiteral("Originate")).size(), 1);
        QVERIFY(!m_exchange->received().contains("Hangup"));
        editor->JenProCteni = true;
        editor->close();
    }

    // A caller with a longer number opens "Příchozí hovor" with the companies and representatives
    // whose telephone ends alike; short and withheld numbers and other lines' calls are only logged.
    void incomingCallShowsWhoCalls()
    {
        FbDatabase& db = m_session->database();
        // Company 71 matches the caller through TELEFON_1. Company 72's own TELEFON_2 ends in 457
        // and does not match, but its representative's 605/123456 does, so the grid expects the
        // company and the representative.
        db.executeImmediate(QStringLiteral(
            "insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, TELEFON_1) values (71, 71, 'Kamion Trans', '+420 605 123 456')"));
        db.executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, TELEFON_2) values (72, 72, 'Jiná firma', '605 123 457')"));
        db.executeImmediate(QStringLiteral(
            "insert into ALL_FIRMY_ZASTUPCI (ID, ID_FIRMY, JMENO, PRIJMENI, TELEFON2) values (1, 72, 'Jan', 'Novák', '605/123456')"));
        writeLine(1, QStringLiteral("SIP/102"));
        dm().ConfigTapi();
        QVERIFY(lineReady());

        // Four calls: a five-digit caller and a withheld one on SIP/102 are only logged, SIP/101
        // is another line, and only SIP/102-0004 opens a window. The 100 ms wait shows that no
        // second window follows.
        dialBegin(QStringLiteral("SIP/102-0001"), QStringLiteral("12345"));
        dialBegin(QStringLiteral("SIP/102-0002"), QStringLiteral("<unknown>"));
        dialBegin(QStringLiteral("SIP/101-0003"), QStringLiteral("420605123456"));
        dialBegin(QStringLiteral("SIP/102-0004"), QStringLiteral("420605123456"));
        QTRY_COMPARE(callWindows().size(), 1);
        QTest::qWait(100);
        QCOMPARE(callWindows().size(), 1);
        QVERIFY(g_log.contains(QStringLiteral("OnCallerID 12345")));
        QVERIFY(g_log.contains(QStringLiteral("OnCallerID N/A")));
        // Three OFFERING lines, one for each call on SIP/102; the SIP/101 call logs none.
        QCOMPARE(g_log.count(QStringLiteral("message LINE_CALLSTATE: OFFERING")), 3);

        TaPrichoziHovorForm* window = callWindows().constFirst();
        QCOMPARE(window->windowTitle(), QStringLiteral("Příchozí hovor"));
        // The label shows the caller's number as it came, without the + or spaces the stored phone
        // numbers have.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblCislo"))->text(), QStringLiteral("420605123456"));
        auto* grid = window->findChild<QTreeWidget*>(QStringLiteral("GridVolajici"));
        QCOMPARE(grid->topLevelItemCount(), 2);
        QCOMPARE(grid->topLevelItem(0)->text(0), QStringLiteral("Kamion Trans"));
        QCOMPARE(grid->topLevelItem(1)->text(1), QStringLiteral("Jan Novák"));
        QVERIFY(!window->isModal());

        grid->setFocus();
        // Down moves to the representative's row, so the editor that opens is that of company 72,
        // the representative's company.
        QTest::keyClick(grid, Qt::Key_Down);
        window->findChild<QPushButton*>(QStringLiteral("BtnOtevritFirmu"))->click();
        MainWindowSession::settle();
        TSabEdit* opened = nullptr;
        // The opened editor is found among the visible top-level widgets by its form class name.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<TSabEdit*>(w); e && e->isVisible() && formClassName(e) == QLatin1String("TaFirmyEditForm"))
                opened = e;
        }
        QVERIFY(opened);
        QCOMPARE(opened->idRecord.toInt(), 72);
        QCOMPARE(opened->findChild<QLineEdit*>(QStringLiteral("edNAZEV_FIRMY"))->text(), QStringLiteral("Jiná firma"));
        opened->close();
    }

    // The settings window lists the exchange's lines; OK stores the choice and watches the new
    // line at once, one notice per call. The secret an older version left in the clear is read
    // and replaced by its scrambled form.
    void settingsWindowSwitchesTheLine()
    {
        writeLine(1, QStringLiteral("SIP/102"));
        dm().ConfigTapi();
        QVERIFY(lineReady());
        QVERIFY(m_session->openFromMenu(QStringLiteral("actNastaveniTelefonu")).size() == 1);
        // The active window may not be set yet, so the visible top-level widgets are searched as a
        // fallback.
        auto* window = qobject_cast<TaTapiSettingsFrm*>(QApplication::activeWindow());
        if (!window) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<TaTapiSettingsFrm*>(w); s && s->isVisible())
                    window = s;
        }
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Nastavení telefonu"));
        auto* lines = window->findChild<QListWidget*>(QStringLiteral("ListLinky"));
        QCOMPARE(lines->count(), 3);
        QCOMPARE(lines->currentItem()->text(), QStringLiteral("SIP/102"));
        // The secret left in the clear in the ini shows in the field.
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("EditSecret"))->text(), QStringLiteral("tajne"));
        lines->setFocus();
        // Up from SIP/102 selects SIP/101. The login count taken before OK must then grow by one.
        QTest::keyClick(lines, Qt::Key_Up);
        QCOMPARE(lines->currentItem()->text(), QStringLiteral("SIP/101"));
        const int logins = m_exchange->logins();
        window->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
        MainWindowSession::settle();
        QVERIFY(m_exchange->waitForLogins(logins + 1));
        QVERIFY(lineReady());
        QCOMPARE(dm().telephony()->currentLine(), QStringLiteral("SIP/101"));

        // One call on the old line and one on SIP/101: only the second opens a window and is
        // logged, and only once.
        dialBegin(QStringLiteral("SIP/102-0001"), QStringLiteral("777888999"));
        dialBegin(QStringLiteral("SIP/101-0002"), QStringLiteral("777111222"));
        QTRY_COMPARE(callWindows().size(), 1);
        QTest::qWait(100);
        QCOMPARE(callWindows().size(), 1);
        QCOMPARE(g_log.count(QStringLiteral("OnCallerID 777111222")), 1);
        QCOMPARE(g_log.count(QStringLiteral("OnCallerID 777888999")), 0);

        // On disk the ini names the new line with DEVICE_ID 0 and no longer holds the secret in
        // the clear; no telephony log line holds it either.
        QFile file(ini().path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.contains("DEVICE_NAME=SIP/101"));
        QVERIFY(content.contains("DEVICE_ID=0"));
        QVERIFY(!content.contains("tajne"));
        for (const QString& line : std::as_const(g_log))
            QVERIFY2(!line.contains(QLatin1String("tajne")), qPrintable(line));
    }

    // Without a line yet, the window asks the exchange typed in it for its lines; the line chosen
    // is watched at once.
    void firstLineChosenFromTheExchangesList()
    {
        writeLine(-1, QString());
        dm().ConfigTapi();
        QVERIFY(!dm().telephony());
        auto* window = m_session->openFromMenu<TaTapiSettingsFrm>(QStringLiteral("actNastaveniTelefonu"));
        QVERIFY(window);
        auto* lines = window->findChild<QListWidget*>(QStringLiteral("ListLinky"));
        // Polled, because the list fills only after the window has asked the fake for its lines.
        QTRY_COMPARE(lines->count(), 3);
        QCOMPARE(lines->currentRow(), 0);
        lines->setFocus();
        // Two Downs from row 0 reach row 2, SIP/102, which is stored as DEVICE_ID 1. Dialling then
        // works at once, and 603 418 552 goes out as Exten 9603418552.
        QTest::keyClick(lines, Qt::Key_Down);
        QTest::keyClick(lines, Qt::Key_Down);
        window->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
        MainWindowSession::settle();
        QVERIFY(lineReady());
        QCOMPARE(dm().telephony()->currentLine(), QStringLiteral("SIP/102"));
        QCOMPARE(ini().readInt(QStringLiteral("TAPI"), QStringLiteral("DEVICE_ID"), -1), 1);
        QVERIFY(dm().Call(QStringLiteral("603 418 552")));
        QVERIFY(m_exchange->waitForActions(QStringLiteral("Originate"), 1));
        QCOMPARE(m_exchange->actions(QStringLiteral("Originate")).constFirst().value(QStringLiteral("Exten")),
                 QStringLiteral("9603418552"));
    }

    // A refused login, a silent exchange or a dead port leaves the client running and says
    // nothing; dialling then says why.
    void unusableExchangeTellsOnlyWhenDialling()
    {
        // Wrong secret: lastError gets the refusal, yet no dialog appears within 100 ms. Only the
        // failed Call below shows it.
        writeLine(1, QStringLiteral("SIP/102"), QStringLiteral("spatne"));
        dm().ConfigTapi();
        auto* refused = qobject_cast<ExchangeTelephony*>(dm().telephony());
        QVERIFY(refused);
        QTRY_VERIFY(refused->lastError().contains(QStringLiteral("odmítla přihlášení")));
        const int shown = int(dialogs().shown().size());
        QTest::qWait(100);
        QCOMPARE(int(dialogs().shown().size()), shown);
        QVERIFY(!dm().Call(QStringLiteral("777123456")));
        QVERIFY2(dialogs().shown().last().message.contains(QStringLiteral("odmítla přihlášení")),
                 qPrintable(dialogs().shown().last().message));

        // ConfigTapi again, now with a silent fake. The dialog count must stay at shown + 1, that
        // one being the failed Call above, so the silent exchange raised no dialog of its own.
        m_exchange->silent = true;
        writeLine(1, QStringLiteral("SIP/102"));
        dm().ConfigTapi();
        QTRY_VERIFY(m_exchange->connections() >= 2);
        QTest::qWait(100);
        QCOMPARE(int(dialogs().shown().size()), shown + 1);
        QVERIFY(!dm().Call(QStringLiteral("777123456")));
        QVERIFY(dialogs().shown().last().message.contains(QStringLiteral("není dostupná")));

        // writeLine writes the fake's current port, so the port saved before close() is written
        // over it. The main form must stay visible, the call must report the exchange as
        // unreachable, and no Originate may ever have been recorded.
        const int port = m_exchange->port();
        m_exchange->close();
        writeLine(1, QStringLiteral("SIP/102"));
        ini().writeInt(QStringLiteral("TAPI"), QStringLiteral("Port"), port);
        dm().ConfigTapi();
        QTest::qWait(100);
        QVERIFY(m_session->mainForm().isVisible());
        QVERIFY(!dm().Call(QStringLiteral("777123456")));
        QVERIFY(dialogs().shown().last().message.contains(QStringLiteral("není dostupná")));
        QVERIFY(m_exchange->actions(QStringLiteral("Originate")).isEmpty());
    }

    // The SMS window: no database set sends the user to "Nastavení"; leaving that page saves
    // (password scrambled); the text's parts are counted as typed and queued with Ctrl+Enter.
    void smsWindowQueuesTheText()
    {
        // The database lives in the session's folder; the window learns of it only when its path
        // is typed on the settings page.
        const QString path = m_session->folder().filePath(QStringLiteral("sms.fdb"));
        test::createSmsDatabase(test::embeddedParams(path));
        auto* window = m_session->openFromMenu<TaSendSMSFrm>(QStringLiteral("actOdeslatSMS"));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Odeslání SMS"));
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl"));
        auto* number = window->findChild<QLineEdit*>(QStringLiteral("EditCislo"));
        auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("MemoText"));
        QTest::keyClicks(number, QStringLiteral("+420 777 123 456"));
        QTest::keyClicks(text, QStringLiteral("Ahoj"));
        window->findChild<QPushButton*>(QStringLiteral("BtnPoslat"))->click();
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("Není nastavena databáze SMS serveru."));
        // The failed send switches the window to page 3, the settings.
        QCOMPARE(pages->currentIndex(), 3);

        auto* database = window->findChild<QLineEdit*>(QStringLiteral("EditDatabaze"));
        QTest::keyClicks(database, path);
        // Clicking the identification box turns it off, which is stored below as Ident 0. Leaving
        // the page with setCurrentIndex(0) is what saves, so the global ini is read only after
        // that.
        window->findChild<QCheckBox*>(QStringLiteral("CheckIdentifikace"))->click();
        window->findChild<QPushButton*>(QStringLiteral("BtnTestPripojeni"))->click();
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("OK"));
        pages->setCurrentIndex(0);
        const auto global = CreateGlobalIni(FormHost::instance()->userSettings().settingDirectory());
        QCOMPARE(global->readString(QStringLiteral("SMSSender"), QStringLiteral("DatabaseName")), path);
        QCOMPARE(global->readString(QStringLiteral("SMSSender"), QStringLiteral("Ident")), QStringLiteral("0"));
        QVERIFY(!global->readString(QStringLiteral("SMSSender"), QStringLiteral("Password")).isEmpty());
        QVERIFY(global->readString(QStringLiteral("SMSSender"), QStringLiteral("Password")) != defaultAdminPassword(ini()));

        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("#"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("Nashle"));
        // Ahoj, Return, #, Return, Nashle gives 4 + 6 = 10 characters in 2 messages, so neither
        // the # line nor the line ends are counted.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblPocet"))->text(), QStringLiteral("Znaků: 10, zpráv: 2"));
        // QPointer because after queueing the window may be deleted; either deleted or hidden is
        // accepted.
        QPointer<TaSendSMSFrm> guard(window);
        QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("SMS byla zařazena do fronty pro odeslání"));
        MainWindowSession::settle();
        QVERIFY(!guard || !guard->isVisible());

        FbDatabase sms;
        FbConnectParams params = test::embeddedParams(path);
        params.charset = QStringLiteral("WIN1250");
        sms.connect(params);
        const auto rows = sms.selectRows(QStringLiteral("select PHONE, MSG, IDENT from QUEUE order by ID"));
        QCOMPARE(rows.size(), 2);
        // Ident 0 comes from the box turned off above.
        QCOMPARE(rows[0], (QVariantList{"+420777123456", "Ahoj", 0}));
        QCOMPARE(rows[1].value(1).toString(), QStringLiteral("Nashle"));

        // The history, newest first.
        sms.executeImmediate(
            QStringLiteral("insert into HISTORY (ID, ID_QUEUE, PHONE, SENTTIME, MSG) values (1, 1, '777', '2026-01-05 10:00', 'starší')"));
        sms.executeImmediate(
            QStringLiteral("insert into HISTORY (ID, ID_QUEUE, PHONE, SENTTIME, MSG) values (2, 2, '777', '2026-02-05 10:00', 'novější')"));
        sms.disconnect();
        // Reopened, the window reads the database path back from the global ini. Page 2 lists the
        // two history rows with the newer text first, and page 1 lists the two queued rows.
        auto* again = m_session->openFromMenu<TaSendSMSFrm>(QStringLiteral("actOdeslatSMS"));
        QVERIFY(again);
        QCOMPARE(again->findChild<QLineEdit*>(QStringLiteral("EditDatabaze"))->text(), path);
        again->findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(2);
        auto* history = again->findChild<QTableWidget*>(QStringLiteral("GridHistorie"));
        QCOMPARE(history->rowCount(), 2);
        QCOMPARE(history->item(0, 2)->text(), QStringLiteral("novější"));
        again->findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(1);
        QCOMPARE(again->findChild<QTableWidget*>(QStringLiteral("GridFronta"))->rowCount(), 2);
        again->close();
    }
};

KVORO_GUI_TEST_MAIN(TstTelephony)
#include "tst_telephony.moc"
