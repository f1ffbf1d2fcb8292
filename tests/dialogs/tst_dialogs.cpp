/*
 * Tests the dialog rules as plain functions and then drives real windows through a
 * GuiDialogService, which init installs as the DialogService instance and cleanup removes and
 * deletes. A windowed test must call onModal before the call that blocks (Dialog, Chyba,
 * inputText, saveFileName), because the polling timer only fires inside that window's own event
 * loop. The timer finds the active modal widget, runs the test's action on it and arms a 3 s
 * watchdog. The watchdog rejects a QDialog still open and sets m_stuck. cleanup then fails the
 * test when m_stuck is set or any modal window is left.
 */
#include "framework/core/DialogService.h"
#include "framework/dialogs/DialogRules.h"
#include "framework/dialogs/GuiDialogService.h"
#include "framework/dialogs/MessageListWindow.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace kvoro;

// Registers StandardButtonSet with the meta-type system so it can be a QTest data column and the
// target of QFETCH.
Q_DECLARE_METATYPE(kvoro::StandardButtonSet)

namespace {

// Searches every descendant, not only direct children, and returns the first button whose object
// name or raw text equals name, or nullptr when none does. Text is compared as is, so a caption
// carrying a '&' mnemonic is found only by its object name.
QAbstractButton* buttonNamed(QWidget* window, const QString& name)
{
    const auto buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->objectName() == name || button->text() == name)
            return button;
    }
    return nullptr;
}

// Windows and buttons whose accessible name is not their caption.
QStringList unnamedForScreenReaders(QWidget* window)
{
    QStringList result;
    // The window is checked only when it has a title; it is then reported by object name, because
    // a window whose title is unreadable has no caption to list.
    if (!window->windowTitle().isEmpty() && window->accessibleName() != window->windowTitle())
        result.append(window->objectName());
    const auto buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        // Hidden buttons are skipped, and mnemonic ampersands are stripped before comparing. A
        // button with the text "&Ano" must therefore have the accessible name "Ano"; otherwise its
        // raw text is listed.
        if (button->isVisible() && button->accessibleName() != QString(button->text()).remove(QLatin1Char('&')))
            result.append(button->text());
    }
    return result;
}

} // namespace

class TstDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void standardButtonSet_data();
    void standardButtonSet();
    void fileFilters_data();
    void fileFilters();
    void explainError_data();
    void explainError();

    void answers_data();
    void answers();
    void ownWindowLayout();
    void errorWindowDetail();
    void errorWindowLimits();
    void reportListsEachLineOnce();
    void reportKeepsParagraphsAndShorterLines();
    void inputKeepsTextOnCancel();
    void saveFileName();
    void fileDialogsSpeakCzech();
    void busyCursor();

private:
    // Acts on the next modal window from inside its event loop, so the test never blocks on it.
    // A window the action leaves open is closed after a while and fails the test.
    void onModal(std::function<void(QWidget*)> act);

    // Owned by the fixture: a new one for every test function and data row, deleted in cleanup.
    GuiDialogService* m_service = nullptr;
    // Set only by the watchdog in onModal when it had to close a window; cleanup turns it into a
    // failure.
    bool m_stuck = false;
};

void TstDialogs::onModal(std::function<void(QWidget*)> act)
{
    // Polls every 5 ms. The timer is parented to the test object and removes itself with
    // deleteLater once it has found a window or given up.
    auto* poll = new QTimer(this);
    poll->setInterval(5);
    QElapsedTimer waited;
    waited.start();
    // act is captured by value so it outlives this call. waited is a copy of the started timer, so
    // elapsed() still counts from the moment onModal was called.
    connect(poll, &QTimer::timeout, this, [this, poll, waited, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // After 5000 ms with no modal window the timer only schedules its own deletion and
            // records no failure; the test's own checks then fail instead.
            if (waited.elapsed() > 5000)
                poll->deleteLater();
            return;
        }
        // Stopped before act runs, because act clicks and types and so processes events; a
        // still-running timer could fire again and act a second time on the same or a nested
        // window.
        poll->stop();
        poll->deleteLater();
        act(modal);
        // The QPointer becomes null if the window was destroyed, so a window that closed and was
        // deleted is ignored. Only a QDialog still visible after 3000 ms counts as stuck;
        // rejecting it ends its exec loop so the blocking call in the test returns.
        QTimer::singleShot(3000, this, [this, window = QPointer<QWidget>(modal)] {
            if (auto* dialog = qobject_cast<QDialog*>(window.data()); dialog && dialog->isVisible()) {
                m_stuck = true;
                dialog->reject();
            }
        });
    });
    poll->start();
}

void TstDialogs::init()
{
    m_stuck = false;
    m_service = new GuiDialogService;
    // The tests expect Dialog, Chyba and ZobrazitReport to reach this service; reportWindow() is
    // read from m_service after ZobrazitReport.
    DialogService::setInstance(m_service);
}

void TstDialogs::cleanup()
{
    // Unregistered before deletion so no pointer to the deleted service stays installed between
    // tests.
    DialogService::setInstance(nullptr);
    delete m_service;
    m_service = nullptr;
    // Checked after teardown so the service is released even when a window had to be forced shut.
    QVERIFY2(!m_stuck, "a modal window stayed open");
    QVERIFY(!QApplication::activeModalWidget());
}

void TstDialogs::standardButtonSet_data()
{
    // Each row lists button codes in the order given to a dialog and the standard set they must
    // map to, or None when no set fits.
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<StandardButtonSet>("expected");

    QTest::newRow("OK") << QList<int>{BtnOk} << StandardButtonSet::Ok;
    QTest::newRow("OK, Storno") << QList<int>{BtnOk, BtnCancel} << StandardButtonSet::OkCancel;
    QTest::newRow("Ano, Ne") << QList<int>{BtnYes, BtnNo} << StandardButtonSet::YesNo;
    QTest::newRow("Ano, Ne, Storno") << QList<int>{BtnYes, BtnNo, BtnCancel} << StandardButtonSet::YesNoCancel;
    QTest::newRow("retry, Storno") << QList<int>{BtnRetry, BtnCancel} << StandardButtonSet::RetryCancel;
    QTest::newRow("abort, retry, ignore") << QList<int>{BtnAbort, BtnRetry, BtnIgnore} << StandardButtonSet::AbortRetryIgnore;
    // The leading buttons of a set pick it.
    QTest::newRow("no buttons") << QList<int>{} << StandardButtonSet::Ok;
    // A lone first button picks the set it starts: Ano alone gives YesNo, retry alone gives
    // RetryCancel.
    QTest::newRow("Ano alone") << QList<int>{BtnYes} << StandardButtonSet::YesNo;
    QTest::newRow("retry alone") << QList<int>{BtnRetry} << StandardButtonSet::RetryCancel;
    QTest::newRow("abort, retry") << QList<int>{BtnAbort, BtnRetry} << StandardButtonSet::AbortRetryIgnore;
    // Order matters and nothing may be dropped.
    QTest::newRow("Ano, Storno") << QList<int>{BtnYes, BtnCancel} << StandardButtonSet::None;
    QTest::newRow("Ne, Ano") << QList<int>{BtnNo, BtnYes} << StandardButtonSet::None;
    QTest::newRow("Storno, OK") << QList<int>{BtnCancel, BtnOk} << StandardButtonSet::None;
    QTest::newRow("OK, Ne") << QList<int>{BtnOk, BtnNo} << StandardButtonSet::None;
    // Storno and ignore never start a set, so alone they match nothing.
    QTest::newRow("Storno alone") << QList<int>{BtnCancel} << StandardButtonSet::None;
    QTest::newRow("ignore alone") << QList<int>{BtnIgnore} << StandardButtonSet::None;
    // Four codes exceed the longest set, which has three buttons.
    QTest::newRow("longer than any set") << QList<int>{BtnYes, BtnNo, BtnCancel, BtnOk} << StandardButtonSet::None;
}

void TstDialogs::standardButtonSet()
{
    QFETCH(QList<int>, buttons);
    QFETCH(StandardButtonSet, expected);
    QCOMPARE(kvoro::standardButtonSet(buttons), expected);
}

void TstDialogs::fileFilters_data()
{
    // The input filter, its Qt-style form, and the suffix defaultSuffix derives from the first
    // filter of that form.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("suffix");

    // A string already in Qt form with ";;" separators passes through unchanged.
    QTest::newRow("Qt form stays") << "Sestavy (*.pts);;Vše (*)"
                                   << "Sestavy (*.pts);;Vše (*)"
                                   << "pts";
    QTest::newRow("old form") << "Sestavy|*.pts"
                              << "Sestavy (*.pts)"
                              << "pts";
    // Old form alternates name and patterns. Semicolons between patterns become spaces and the
    // pairs are joined with ";;", so "*.xlsx;*.xls" becomes "(*.xlsx *.xls)" and the suffix comes
    // from the first pattern, "xlsx".
    QTest::newRow("old form, several") << "Excel|*.xlsx;*.xls|Všechny soubory|*.*"
                                       << "Excel (*.xlsx *.xls);;Všechny soubory (*.*)"
                                       << "xlsx";
    // A name that already ends with its parenthesised patterns is not given a second pair.
    QTest::newRow("patterns already named") << "Kurzy (*.txt)|*.txt"
                                            << "Kurzy (*.txt)"
                                            << "txt";
    // An empty trailing field after the last bar is dropped.
    QTest::newRow("trailing bar") << "Sestavy|*.pts|"
                                  << "Sestavy (*.pts)"
                                  << "pts";
    // Only patterns shaped like "*.ext" yield a suffix: "*.*" and "kurzy*.txt" both give an empty
    // one.
    QTest::newRow("any file") << "Vše|*.*"
                              << "Vše (*.*)"
                              << "";
    QTest::newRow("name pattern") << "Kurzovní lístky|kurzy*.txt"
                                  << "Kurzovní lístky (kurzy*.txt)"
                                  << "";
    QTest::newRow("none") << ""
                          << ""
                          << "";
}

void TstDialogs::fileFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QFETCH(QString, suffix);
    const QString converted = qtFileFilter(filter);
    QCOMPARE(converted, expected);
    // For an empty filter, split yields one empty item, so value(0) passes an empty string and the
    // suffix is empty.
    QCOMPARE(defaultSuffix(converted.split(QStringLiteral(";;")).value(0)), suffix);
}

void TstDialogs::explainError_data()
{
    // The detail is the server's text; a recognised one appends a Czech explanation after "\r\n",
    // anything else leaves the message untouched.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");

    const QString message = QStringLiteral("Záznam nelze uložit.");
    const QString fk = QStringLiteral("violation of FOREIGN KEY constraint \"FK_MESTA_ZEME\" on table \"MESTA\"");
    const QString null = QStringLiteral("validation error for column \"ZEME\".\"NAZEV\", value \"*** null ***\"");

    QTest::newRow("unknown server text") << message << "lock conflict on no wait transaction" << message;
    QTest::newRow("no detail") << message << "" << message;
    // Only the detail is searched, so a known server text that appears in the message alone
    // changes nothing.
    QTest::newRow("marker only in the message") << fk << "" << fk;
    QTest::newRow("duplicate") << message << "violation of PRIMARY or UNIQUE KEY constraint \"PK_ZEME\" on table \"ZEME\""
                               << message + "\r\nPokus o založení duplicitní hodnoty";
    QTest::newRow("foreign key") << message << fk << message + "\r\nNa tento záznam se odkazuje jiný záznam v jiné tabulce.";
    QTest::newRow("login") << message
                           << "Your user name and password are not defined. Ask your database administrator to set up a Firebird login."
                           << message + "\r\nVaše uživatelské jméno nebo heslo není správné.";
    QTest::newRow("server down") << message << "unavailable database"
                                 << message + "\r\nDatabázový server není spuštěný nebo není dostupný.";
    QTest::newRow("character outside Windows-1250")
        << message << "arithmetic exception, numeric overflow, or string truncation\n-Cannot transliterate character between character sets"
        << message + "\r\nText obsahuje znak, který databáze neumí uložit (mimo znakovou sadu Windows-1250).";
    // The column is the fifth word, exactly as the server writes it.
    QTest::newRow("null names the column") << message << null << message + "\r\nPoložka \"ZEME\".\"NAZEV\", není vyplněna.";
    QTest::newRow("foreign key wins over null")
        << message << fk + "\n" + null << message + "\r\nNa tento záznam se odkazuje jiný záznam v jiné tabulce.";
    // "unavailable database" comes first in the detail, yet the duplicate-key rule is tried first
    // and wins.
    QTest::newRow("only the first rule") << message << "unavailable database\nviolation of PRIMARY or UNIQUE KEY"
                                         << message + "\r\nPokus o založení duplicitní hodnoty";
}

void TstDialogs::explainError()
{
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    QCOMPARE(kvoro::explainError(message, detail), expected);
}

void TstDialogs::answers_data()
{
    QTest::addColumn<QList<int>>("buttons");
    // Esc and Return are pressed as keys; any other value is looked up with buttonNamed and
    // clicked.
    QTest::addColumn<QString>("press"); // a button's object name, or a key
    // Whether the window must be a QMessageBox. Rows whose buttons form a standard set expect one;
    // the own: rows use orders that standardButtonSet maps to None and expect the service's own
    // window.
    QTest::addColumn<bool>("platformBox");
    QTest::addColumn<int>("expected");

    QTest::newRow("OK") << QList<int>{BtnOk} << "OK" << true << int(BtnOk);
    QTest::newRow("OK, Storno: Esc") << QList<int>{BtnOk, BtnCancel} << "Esc" << true << int(BtnCancel);
    QTest::newRow("Ano, Ne: Ne") << QList<int>{BtnYes, BtnNo} << "NE" << true << int(BtnNo);
    // Return selects the first listed button, which is the default.
    QTest::newRow("Ano, Ne: Enter takes the first") << QList<int>{BtnYes, BtnNo} << "Return" << true << int(BtnYes);
    QTest::newRow("Ano, Ne, Storno: Storno") << QList<int>{BtnYes, BtnNo, BtnCancel} << "STORNO" << true << int(BtnCancel);
    QTest::newRow("retry") << QList<int>{BtnRetry, BtnCancel} << "OPAKOVAT" << true << int(BtnRetry);
    QTest::newRow("ignore") << QList<int>{BtnAbort, BtnRetry, BtnIgnore} << "IGNOROVAT" << true << int(BtnIgnore);
    QTest::newRow("abort") << QList<int>{BtnAbort, BtnRetry, BtnIgnore} << "PRERUSIT" << true << int(BtnAbort);
    QTest::newRow("own: Ano, Storno: Ano") << QList<int>{BtnYes, BtnCancel} << "ANO" << false << int(BtnYes);
    QTest::newRow("own: Ano, Storno: Esc") << QList<int>{BtnYes, BtnCancel} << "Esc" << false << int(BtnCancel);
    QTest::newRow("own: OK, Ne: Ne") << QList<int>{BtnOk, BtnNo} << "NE" << false << int(BtnNo);
    // The own window likewise makes the first button the default, even when that is Ne.
    QTest::newRow("own: Ne, Ano: Enter takes the first") << QList<int>{BtnNo, BtnYes} << "Return" << false << int(BtnNo);
}

void TstDialogs::answers()
{
    QFETCH(QList<int>, buttons);
    QFETCH(QString, press);
    QFETCH(bool, platformBox);
    QFETCH(int, expected);

    // Captured by reference: the action runs inside Dialog's event loop, before Dialog returns,
    // while these locals are still alive.
    bool wasPlatformBox = false;
    QStringList unnamed;
    QStringList captions;
    onModal([&](QWidget* window) {
        wasPlatformBox = qobject_cast<QMessageBox*>(window) != nullptr;
        unnamed = unnamedForScreenReaders(window);
        // Captions are gathered in the order of the codes, so the comparison with buttonCaption
        // below fails when a button is missing, misnamed or captioned differently.
        for (int code : buttons) {
            if (QAbstractButton* button = buttonNamed(window, buttonObjectName(code)))
                captions.append(button->text());
        }
        // An unknown press name clicks nothing; the watchdog then closes the window and cleanup
        // fails the test.
        if (press == QLatin1String("Esc"))
            QTest::keyClick(window, Qt::Key_Escape);
        else if (press == QLatin1String("Return"))
            QTest::keyClick(window, Qt::Key_Return);
        else if (QAbstractButton* button = buttonNamed(window, press))
            QTest::mouseClick(button, Qt::LeftButton);
    });
    // The message carries a Windows line break, as callers pass it.
    const int answer = Dialog(QStringLiteral("Uložit změny\r\ndo zakázky?"), DialogKind::Question, buttons);

    QCOMPARE(wasPlatformBox, platformBox);
    QCOMPARE(answer, expected);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    QStringList offered;
    for (int code : buttons)
        offered.append(buttonCaption(code));
    QCOMPARE(captions, offered);
}

void TstDialogs::ownWindowLayout()
{
    QRect label;
    int width = 0;
    QList<QRect> row;
    QString focused;
    onModal([&](QWidget* window) {
        width = window->width();
        label = window->findChild<QLabel*>(QStringLiteral("Zprava"))->geometry();
        for (const char* name : {"ANO", "OK", "STORNO"})
            row.append(buttonNamed(window, QLatin1String(name))->geometry());
        if (QWidget* focus = window->focusWidget())
            focused = focus->objectName();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QCOMPARE(Dialog(QStringLiteral("Soubor se sestavou již existuje. Přepsat jej?"), DialogKind::Warning, {BtnYes, BtnOk, BtnCancel}),
             int(BtnCancel));

    // The label starts 55 px from the left, and the window is exactly 90 px wider than the label,
    // leaving 35 px on its right.
    QCOMPARE(label.left(), 55);
    QCOMPARE(width, label.width() + 90);
    // Focus starts on the first button, ANO.
    QCOMPARE(focused, QStringLiteral("ANO"));
    QCOMPARE(row.size(), 3);
    for (int i = 1; i < row.size(); ++i) {
        // QRect::right() is left()+width()-1, hence the extra 1. With one button spanning
        // 100..174, the next must start at 190, since 190-174-1 = 15.
        QCOMPARE(row[i].left() - row[i - 1].right() - 1, 15);
        QCOMPARE(row[i].top(), row[0].top());
    }
    // The left margin equals the right margin, width-1-last.right(), within 1 px, so the row is
    // centred.
    QVERIFY(qAbs(row.first().left() - (width - 1 - row.last().right())) <= 1);
    // The button row lies wholly below the message label.
    QVERIFY(row.first().top() > label.bottom());
}

void TstDialogs::errorWindowDetail()
{
    struct Seen
    {
        QString caption;
        QString message;
        bool moreEnabled = false;
        bool detailVisible = false;
        // Defaults are the opposite of what the detailed case expects, so an action that never ran
        // cannot pass by accident.
        bool moreEnabledAfter = true;
        bool detailVisibleAfter = false;
        QString detail;
        int heightBefore = 0;
        int heightAfter = 0;
        QStringList unnamed;
    };
    // Arms onModal before the Chyba call that follows, which blocks until the window closes.
    const auto drive = [this](Seen& seen) {
        onModal([&seen](QWidget* window) {
            seen.caption = window->windowTitle();
            seen.message = window->findChild<QLabel*>(QStringLiteral("Zprava"))->text();
            seen.unnamed = unnamedForScreenReaders(window);
            auto* more = buttonNamed(window, QStringLiteral("VICE"));
            auto* detail = window->findChild<QPlainTextEdit*>(QStringLiteral("Detail"));
            seen.moreEnabled = more->isEnabled();
            seen.detailVisible = detail->isVisible();
            seen.heightBefore = window->height();
            QTest::mouseClick(more, Qt::LeftButton);
            seen.moreEnabledAfter = more->isEnabled();
            // The detail counts as shown only when it is visible and its whole rectangle lies
            // inside the window.
            seen.detailVisibleAfter = detail->isVisible() && window->rect().contains(detail->geometry());
            seen.detail = detail->toPlainText();
            seen.heightAfter = window->height();
            QTest::keyClick(window, Qt::Key_Escape);
        });
    };

    Seen plain;
    drive(plain);
    // Without a detail the window has the caption Kvoro, VICE is disabled and clicking it changes
    // nothing.
    Chyba(QStringLiteral("Nelze odpojit databázi."));
    QCOMPARE(plain.caption, QStringLiteral("Kvoro"));
    QCOMPARE(plain.message, QStringLiteral("Nelze odpojit databázi."));
    QVERIFY(!plain.moreEnabled);
    QVERIFY(!plain.detailVisibleAfter);
    QCOMPARE(plain.heightAfter, plain.heightBefore);
    QVERIFY2(plain.unnamed.isEmpty(), qPrintable(plain.unnamed.join(QStringLiteral(", "))));

    const QString serverText = QStringLiteral("violation of FOREIGN KEY constraint \"FK_MESTA_ZEME\" on table \"MESTA\"\r\n"
                                              "Foreign key references are present for the record\r\nProblematic key value is (\"ID\" = 7)");
    Seen detailed;
    drive(detailed);
    Chyba(QStringLiteral("Záznam nelze smazat."), serverText);
    // The label shows explainError's text with its "\r\n" turned into "\n".
    QCOMPARE(detailed.message, QStringLiteral("Záznam nelze smazat.\nNa tento záznam se odkazuje jiný záznam v jiné tabulce."));
    QVERIFY(detailed.moreEnabled);
    QVERIFY(!detailed.detailVisible);
    QVERIFY(detailed.detailVisibleAfter);
    // VICE disables itself once the detail is open.
    QVERIFY(!detailed.moreEnabledAfter);
    // The detail box shows the server text with Windows line breaks normalised.
    QCOMPARE(detailed.detail, QString(serverText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The three-line detail grows the window by exactly 55 px, that is 3 * 15 + 10.
    QCOMPARE(detailed.heightAfter, detailed.heightBefore + 3 * 15 + 10);
}

void TstDialogs::errorWindowLimits()
{
    // Forty message lines behind a 400-character unbroken word, and a 100-line detail, exceed
    // every limit the window has.
    QStringList messageLines;
    QStringList detailLines;
    for (int i = 1; i <= 40; ++i)
        messageLines.append(QStringLiteral("Řádek zprávy %1").arg(i));
    for (int i = 1; i <= 100; ++i)
        detailLines.append(QStringLiteral("at frame %1").arg(i));
    const QString longWord(400, QLatin1Char('W'));

    int messageArea = 0;
    int width = 0;
    int expanded = 0;
    bool detailInside = false;
    onModal([&](QWidget* window) {
        // The first scroll area in the window holds the message; its height is capped.
        messageArea = window->findChild<QScrollArea*>()->height();
        width = window->width();
        QTest::mouseClick(buttonNamed(window, QStringLiteral("VICE")), Qt::LeftButton);
        expanded = window->height();
        auto* detail = window->findChild<QPlainTextEdit*>(QStringLiteral("Detail"));
        detailInside = detail->height() > 0 && window->rect().contains(detail->geometry());
        QTest::keyClick(window, Qt::Key_Escape);
    });
    Chyba(longWord + QLatin1Char('\n') + messageLines.join(QLatin1Char('\n')), detailLines.join(QLatin1Char('\n')));

    // The message area stops at 200 px, and the width never passes the screen's available width
    // despite the long word.
    QCOMPARE(messageArea, 200);
    QVERIFY(width <= QGuiApplication::primaryScreen()->availableGeometry().width());
    // With 100 detail lines the expanded window is held at 300 px, where three lines added only
    // 55, yet the detail stays inside it.
    QCOMPARE(expanded, 300);
    QVERIFY(detailInside);
}

void TstDialogs::reportListsEachLineOnce()
{
    // The first report opens the window titled Výpis zpráv.
    ZobrazitReport(QStringLiteral("Vozidlo 1AB 2345: stazka vygenerována"));
    MessageListWindow* window = m_service->reportWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Výpis zpráv"));
    ZobrazitReport(QStringLiteral("Vozidlo 3C4 5678: chybí tachometr"));
    // A line already listed is not added again.
    ZobrazitReport(QStringLiteral("Vozidlo 1AB 2345: stazka vygenerována"));

    // Closed by the user, it comes back with what it had.
    window->close();
    // Reporting after the user closed the window shows the same window again, keeping its earlier
    // lines.
    ZobrazitReport(QStringLiteral("Vozidlo 3C4 5678: chybí tachometr"));
    QCOMPARE(m_service->reportWindow(), window);
    QVERIFY(window->isVisible());
    // Four reports, two distinct lines: each repeated line was dropped.
    QCOMPARE(window->text(), QStringLiteral("Vozidlo 1AB 2345: stazka vygenerována\nVozidlo 3C4 5678: chybí tachometr"));
}

// The reasons a per-diem computation failed, an empty line, the verdict; the next failure's
// reasons follow below. A line that is the start of one already shown is a line of its own.
void TstDialogs::reportKeepsParagraphsAndShorterLines()
{
    const QString verdict = QStringLiteral("Výpočet diety nebyl z těchto důvodů uložen.");
    // First failure: a reason, an empty separator line and the verdict.
    for (const QString& line : {QStringLiteral("Pro stát SK není k 6.5.2024 zadána sazba diety."), QString(), verdict})
        ZobrazitReport(line);
    // Second failure: its repeated reason and verdict are dropped, "Pro stát SK", a prefix of a
    // shown line, is kept, and the empty line is kept as well.
    for (const QString& line :
         {QStringLiteral("Pro stát SK není k 6.5.2024 zadána sazba diety."), QStringLiteral("Pro stát SK"), QString(), verdict})
        ZobrazitReport(line);
    // Hence the trailing "\n": the empty line from the second round comes after "Pro stát SK".
    QCOMPARE(m_service->reportWindow()->text(),
             QStringLiteral("Pro stát SK není k 6.5.2024 zadána sazba diety.\n\n") + verdict + QStringLiteral("\nPro stát SK\n"));
}

void TstDialogs::inputKeepsTextOnCancel()
{
    QString text = QStringLiteral("1AB 2345");
    onModal([](QWidget* window) {
        // The modal is assumed to be a QInputDialog; its value is changed before Esc to prove a
        // cancelled edit is not copied back.
        static_cast<QInputDialog*>(window)->setTextValue(QStringLiteral("zahozeno"));
        QTest::keyClick(window, Qt::Key_Escape);
    });
    // Cancel returns false and leaves text as it was.
    QVERIFY(!m_service->inputText(QStringLiteral("SPZ"), QStringLiteral("Nová SPZ:"), text));
    QCOMPARE(text, QStringLiteral("1AB 2345"));

    QString shownText;
    QString caption;
    onModal([&](QWidget* window) {
        auto* input = static_cast<QInputDialog*>(window);
        shownText = input->textValue();
        // The dialog is named for screen readers by its caption, SPZ.
        caption = input->accessibleName();
        input->setTextValue(QStringLiteral("3C4 5678"));
        QTest::mouseClick(buttonNamed(window, QStringLiteral("OK")), Qt::LeftButton);
    });
    // OK returns true and writes the edited value into text; the dialog opens pre-filled with the
    // current text.
    QVERIFY(m_service->inputText(QStringLiteral("SPZ"), QStringLiteral("Nová SPZ:"), text));
    QCOMPARE(shownText, QStringLiteral("1AB 2345"));
    QCOMPARE(caption, QStringLiteral("SPZ"));
    QCOMPARE(text, QStringLiteral("3C4 5678"));
}

void TstDialogs::saveFileName()
{
    // The folder and its files are removed when the test ends.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList filters;
    onModal([&](QWidget* window) {
        auto* dialog = static_cast<QFileDialog*>(window);
        filters = dialog->nameFilters();
        dialog->setDirectory(folder.path());
        // The bare name has no suffix; the service must add xlsx from the first filter.
        dialog->selectFile(QStringLiteral("vystup"));
        static_cast<QDialog*>(dialog)->accept(); // reads the typed name like the "Save" button
    });
    // The old-form filter reaches the dialog converted to Qt form, as nameFilters shows.
    const QString chosen = m_service->saveFileName(QStringLiteral("Export"), QString(), QStringLiteral("Excel|*.xlsx|Vše|*.*"));
    QCOMPARE(filters, (QStringList{QStringLiteral("Excel (*.xlsx)"), QStringLiteral("Vše (*.*)")}));
    QCOMPARE(chosen, folder.filePath(QStringLiteral("vystup.xlsx")));

    // Esc returns an empty string even though an initial file path was given.
    onModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    QCOMPARE(m_service->saveFileName(QStringLiteral("Export"), folder.filePath(QStringLiteral("a.xlsx")), QStringLiteral("Excel (*.xlsx)")),
             QString());
}

void TstDialogs::fileDialogsSpeakCzech()
{
    // Fails early with the package hint when the Czech Qt catalogues cannot be loaded.
    QVERIFY2(installQtTranslations(), "Qt's Czech translations are not installed (qt6-translations-l10n)");
    QStringList buttons;
    QStringList labels;
    onModal([&](QWidget* window) {
        for (const auto* button : window->findChildren<QAbstractButton*>())
            buttons << button->text();
        for (const auto* label : window->findChildren<QLabel*>())
            labels << label->text();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QCOMPARE(m_service->saveFileName(QStringLiteral("Export"), QString(), QStringLiteral("Excel (*.xlsx)")), QString());
    // The Czech Cancel caption must be present.
    QVERIFY2(buttons.contains(QStringLiteral("Zrušit")), qPrintable(buttons.join(QLatin1Char('|'))));
    // Neither the English Cancel button nor the English file-name label may remain.
    QVERIFY2(!buttons.contains(QStringLiteral("Cancel")) && !labels.contains(QStringLiteral("File &name:")),
             qPrintable(labels.join(QLatin1Char('|'))));
}

void TstDialogs::busyCursor()
{
    // An override cursor that belongs to someone else; busy handling must stack above it and never
    // pop it.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor); // someone else's
    m_service->beginBusy();
    m_service->beginBusy();
    // Two begins and one end leave one level of busy, so the wait cursor stays.
    m_service->endBusy();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    Qt::CursorShape duringQuestion = Qt::WaitCursor;
    onModal([&](QWidget* window) {
        duringQuestion = QGuiApplication::overrideCursor()->shape();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    Dialog(QStringLiteral("Pokračovat?"), DialogKind::Question, {BtnYes, BtnCancel});
    // While a question is open the cursor is an arrow, so the user can answer it.
    QCOMPARE(duringQuestion, Qt::ArrowCursor);
    // After the question closes, the wait cursor returns because the busy level is still one.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // The matching end takes the busy level to zero and removes the wait cursor, uncovering the
    // cross.
    m_service->endBusy();
    m_service->endBusy(); // unmatched: must not take the other cursor away
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Pops the test's own cross cursor so later tests start with no override.
    QGuiApplication::restoreOverrideCursor();
}

KVORO_GUI_TEST_MAIN(TstDialogs)

#include "tst_dialogs.moc"
