/*
 * Drives the company address book end to end through a live main-window session: every test
 * function gets a fresh `MainWindowSession` in `init()`, which is dropped again in `cleanup()`. It
 * then works the forms as a user would, by typing into the `ed`-prefixed line edits, clicking
 * named buttons and setting grid cells through the view's model. Each test checks both the widgets
 * and the rows read back with `stored()`. The public register and the VAT service are faked by
 * local HTTP servers, whose addresses are written into the global ini before the forms use them.
 * Message boxes go through `m_dialogs`, which records what was shown and hands out queued answers.
 * A modal comparison window is answered from inside its own event loop by a polling timer that is
 * armed before the click that opens it.
 */
#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/settings/IniFile.h"
#include "masterdata/AresChangesDialog.h"
#include "masterdata/CompanyRules.h"
#include "masterdata/TaFirmyEditForm.h"
#include "masterdata/TaFirmyFiltrForm.h"
#include "masterdata/TaFirmyForm.h"
#include "masterdata/TaOvereniPlatcuDphForm.h"
#include "masterdata/TaStatyEditForm.h"
#include "masterdata/TaVyberFirmyStrediskaForm.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VatPayerService.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

using namespace kvoro;

namespace {

// Receives what the desktop would be asked to open (QDesktopServices URL handlers).
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to `open()`, in call order; the contact test reads it only after the
    // handlers have been unset.
    QList<QUrl> urls;
public slots:
    // `QDesktopServices::setUrlHandler` receives this slot by its name, the string `"open"`, so
    // the slot must keep exactly that name for the handler to be reached.
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// The address book driven through the real main window over a database restored from the
// shipped backup: the company editor with its detail lists, the picker, the current firm and the
// states.
class TstCompanies : public QObject
{
    Q_OBJECT

private:
    // Created in `init()` and reset in `cleanup()`, so each test function, and each data row of a
    // data-driven test, runs in its own session; `m_main` and `m_dialogs` point into it.
    std::unique_ptr<test::MainWindowSession> m_session;
    // Borrowed from the session; it is reassigned in every `init()` and must not be used once
    // `cleanup()` has reset the session.
    TaMainForm* m_main = nullptr;
    // Records every message box the forms show and supplies answers queued with `queueAnswer`
    // before the question is asked; tests read it with `shown()`, `showed()` and `messages()`.
    test::TestDialogs* m_dialogs = nullptr;

    FbDatabase& db() { return m_session->database(); }
    // Returns a single value, so tests that compare several columns join them in SQL with `||` and
    // a separator and compare one string.
    QVariant stored(const QString& sql) { return db().selectValue(sql); }
    // Called after each action that shows a form, clicks or saves, so that the checks which follow
    // see what that action set off.
    void settle() { test::MainWindowSession::settle(); }

    // Returns the first visible top-level widget of the given class in the order `QApplication`
    // lists them, or nullptr; hidden windows left from earlier steps are skipped.
    template <typename Window>
    Window* topLevel()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                return window;
        }
        return nullptr;
    }

    // Finds a visible top-level window by its `objectName`, which is how the list windows opened
    // by class name are located here; returns nullptr if none is showing.
    QWidget* topLevelNamed(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        }
        return nullptr;
    }

    // Opens an editor for a new company and lets it settle; the editor has no parent and is not
    // deleted here.
    TaFirmyEditForm* newCompany()
    {
        auto* editor = new TaFirmyEditForm;
        // The same value is given to the company editors that this file opens for existing
        // records.
        editor->ZpravaAktualizace = 1225;
        editor->TypEditace = EditMode::New;
        editor->show();
        settle();
        return editor;
    }

    // Editors name their line edits `ed` followed by the database field, for example
    // `edNAZEV_FIRMY`; the result is nullptr when no such child exists.
    QLineEdit* edit(QWidget* editor, const char* field)
    {
        return editor->findChild<QLineEdit*>(QStringLiteral("ed") + QLatin1String(field));
    }

    // Types into a cell of a detail list as a user does: the cell's editor takes the text.
    void typeIntoCell(TSabDetailGrid* grid, const QString& field, const QVariant& value)
    {
        // Goes through the view's own model and `setData`, the same path a cell editor takes, so
        // the detail dataset receives the value as if typed.
        DataGrid* g = grid->grid();
        QAbstractItemModel* model = g->view()->model();
        // `viewRow` turns the dataset's current record number into the row the view shows it on,
        // and `columnOfField` finds the column bound to the field.
        const int row = g->viewRow(grid->rows()->recNo());
        // A failing `QVERIFY` here returns only from this helper, though the failure is still
        // recorded for the running test.
        QVERIFY(model->setData(model->index(row, g->model()->columnOfField(field)), value));
    }

    // A company as the public register describes it, in the register's own format.
    static QByteArray aresBody(const QString& ico = QStringLiteral("12345679"))
    {
        // `%1` appears twice, as `ico` and `icoId`, so one `arg` fills both. The default IČO is
        // the one the tests type; passing a different one yields a register answer about another
        // subject. The postcode comes as a plain number and again in spaced form in the delivery
        // lines, and the fill test expects the spaced form.
        return QStringLiteral(
                   R"({"ico":"%1","obchodniJmeno":"Dopravní podnik Vltava s.r.o.","sidlo":{"kodStatu":"CZ","nazevStatu":"Česká )"
                   R"(republika","kodKraje":19,"nazevKraje":"Hlavní město Praha","kodOkresu":3100,"nazevObce":"Praha","kodMestskeCastiObvodu":)"
                   R"(500119,"nazevMestskeCastiObvodu":"Praha 4","kodUlice":456021,"nazevUlice":"Budějovická","cisloDomovni":778,)"
                   R"("kodCastiObce":490067,"nazevCastiObce":"Michle","cisloOrientacni":3,"cisloOrientacniPismeno":"a",)"
                   R"("kodAdresnihoMista":21717419,"psc":14000,"textovaAdresa":"Budějovická 778/3a, Michle, 14000 Praha 4",)"
                   R"("typCisloDomovni":1,"standardizaceAdresy":true},"pravniForma":"112","financniUrad":"004","datumVzniku":)"
                   R"("2003-05-20","datumAktualizace":"2024-05-30","dic":"CZ12345679","icoId":"%1","adresaDorucovaci":)"
                   R"({"radekAdresy1":"Budějovická 778/3a","radekAdresy2":"Michle","radekAdresy3":"140 00 Praha 4"},)"
                   R"("seznamRegistraci":{"stavZdrojeVr":"AKTIVNI","stavZdrojeRes":"AKTIVNI","stavZdrojeDph":"AKTIVNI"},)"
                   R"("primarniZdroj":"vr","czNace":["4941","5229"]})")
            .arg(ico)
            .toUtf8();
    }

    // Builds a raw HTTP/1.1 reply. `announced` lets Content-Length promise more bytes than the
    // body carries: for example, a body cut to half its size with the full size announced, then
    // closed by `Connection: close`, arrives incomplete.
    static QByteArray httpResponse(const QByteArray& status, const QByteArray& body, qsizetype announced = -1)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(announced < 0 ? body.size() : announced) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // Points the `ARES`/`Adresa` entry of the global ini at the server's `/rest` base; the fill
    // test shows the editor then requesting `/rest/ekonomicke-subjekty/<IČO>`.
    void useRegister(const test::HttpTestServer& server)
    {
        FormHost::instance()->globalIni()->writeString(QStringLiteral("ARES"), QStringLiteral("Adresa"),
                                                       server.address(QStringLiteral("/rest")));
    }

    // Adds a home currency and a state with the abbreviation CZ, letting the database assign both
    // IDs, and returns the new state's ID, read back as the highest state ID.
    qint64 czechState()
    {
        db().executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
        // The state is tied to the currency just inserted through a `max(ID)` subselect, because
        // its ID is not known in advance.
        db().executeImmediate(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (1, 'CZ', "
                                             "'Česko', (select max(ID) from ALL_MENY))"));
        return stored(QStringLiteral("select max(ID) from ALL_STATY")).toLongLong();
    }

    // Ticks the named fields of the comparison window when it comes, with the keyboard, and takes them.
    static void tickWhenAsked(const QStringList& fields, QStringList* offered)
    {
        // `BtnAres` opens the comparison window modally, and the click does not return until that
        // window closes. The answer therefore has to be prepared beforehand, as a timer that fires
        // inside the modal event loop.
        auto* poll = new QTimer;
        // The lambda keeps the pointer `offered`, so the list it points to must outlive the
        // dialog; callers declare it before the click that blocks.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, fields, offered] {
            // Until the comparison window is the active modal widget, each tick does nothing and
            // the timer keeps polling.
            auto* dialog = qobject_cast<AresChangesDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopping before touching the dialog keeps a later tick from acting on it again;
            // `deleteLater` frees the parentless timer once the loop returns.
            poll->stop();
            poll->deleteLater();
            // Checkbox names are `chk` followed by the field, so `mid(3)` records the field names
            // the window offered, in the order `findChildren` returns them.
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                offered->append(box->objectName().mid(3));
            for (const QString& field : fields) {
                QCheckBox* box = dialog->findChild<QCheckBox*>(QStringLiteral("chk") + field);
                // Focus and Space toggle a box as a keyboard user would; boxes not named in
                // `fields` keep the state the window gave them.
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
            }
            // Clicking OK accepts and closes the window, which ends the modal loop and lets the
            // blocked click in the test return.
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
        });
        poll->start(20);
    }

private slots:
    // Runs once for the whole class, before any session exists; opening forms by class name, as
    // `openListForSelection` and `FormRegistry::open` do, relies on this registration.
    void initTestCase() { registerApplicationForms(); }

    // A valid IČO typed into a new company offers the look-up; the register's answer fills the
    // empty editor and is saved with it.
    void aresFillsANewCompany()
    {
        // Kept so the editor's state can be compared with the row this test added.
        const qint64 cz = czechState();
        test::HttpTestServer server;
        // `files` serves a fixed body for an exact path; requests to any other path are not given
        // this answer.
        server.files.insert("/rest/ekonomicke-subjekty/12345679", aresBody());
        useRegister(server);
        TaFirmyEditForm* editor = newCompany();
        QLineEdit* ico = edit(editor, "ICO");
        ico->setFocus();
        test::typeText(ico, QStringLiteral("12345679"));
        // The offer is asked while focus leaves the IČO field, so the Yes answer has to be queued
        // before the Tab that moves focus.
        m_dialogs->queueAnswer(BtnYes);
        QTest::keyClick(ico, Qt::Key_Tab);
        settle();
        QVERIFY(!m_dialogs->shown().isEmpty());
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Načíst údaje firmy z registru ARES podle IČO?"));
        // Exactly one GET reaches the server, in the form the editor builds from the configured
        // base address.
        QCOMPARE(server.requests, QStringList{QStringLiteral("GET /rest/ekonomicke-subjekty/12345679 HTTP/1.1")});
        QCOMPARE(edit(editor, "NAZEV_FIRMY")->text(), QStringLiteral("Dopravní podnik Vltava s.r.o."));
        QCOMPARE(edit(editor, "DIC")->text(), QStringLiteral("CZ12345679"));
        QCOMPARE(edit(editor, "ADRESA_ULICE")->text(), QStringLiteral("Budějovická 778/3a"));
        // The register sends the postcode as a number; the editor shows it split after the third
        // digit.
        QCOMPARE(edit(editor, "ADRESA_PSC")->text(), QStringLiteral("140 00"));
        QCOMPARE(edit(editor, "ADRESA_MESTO")->text(), QStringLiteral("Praha"));
        // The state was set from the register's answer to the row that `czechState` added.
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ADRESA_ID_STATY")).toLongLong(), cz);
        // `Zapsat` returns whether the save succeeded; the query below then proves the filled
        // values reached the database.
        QVERIFY(editor->Zapsat());
        QCOMPARE(
            stored(QStringLiteral("select NAZEV_FIRMY || '|' || DIC || '|' || ADRESA_ULICE || '|' || ADRESA_PSC || '|' || ADRESA_MESTO "
                                  "from ALL_FIRMY where ICO = '12345679'"))
                .toString(),
            QStringLiteral("Dopravní podnik Vltava s.r.o.|CZ12345679|Budějovická 778/3a|140 00|Praha"));
    }

    // A filled field the register gives differently is shown old beside new and changed only when
    // ticked; empty fields are filled either way.
    void aresChangesOnlyTickedFields()
    {
        // The state row is needed as in the fill test, but its ID is not checked here.
        czechState();
        test::HttpTestServer server;
        server.files.insert("/rest/ekonomicke-subjekty/12345679", aresBody());
        useRegister(server);
        // The same flow runs twice: first with no box ticked, then with only the name ticked, so
        // the two results can be compared.
        for (const bool tickName : {false, true}) {
            TaFirmyEditForm* editor = newCompany();
            test::typeText(edit(editor, "NAZEV_FIRMY"), QStringLiteral("Vltava doprava"));
            test::typeText(edit(editor, "ADRESA_ULICE"), QStringLiteral("Nádražní 5"));
            test::typeText(edit(editor, "ICO"), QStringLiteral("12345679"));
            QTest::keyClick(edit(editor, "ICO"), Qt::Key_Tab);
            settle();
            QStringList offered;
            // Armed before the click, because the click blocks while the comparison window is
            // open.
            tickWhenAsked(tickName ? QStringList{QStringLiteral("NAZEV_FIRMY")} : QStringList{}, &offered);
            QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("BtnAres")), Qt::LeftButton);
            settle();
            // Only the two fields the user had filled and the register gives differently are
            // offered; empty fields such as DIČ and city are filled without a question.
            QCOMPARE(offered, (QStringList{QStringLiteral("NAZEV_FIRMY"), QStringLiteral("ADRESA_ULICE")}));
            QCOMPARE(edit(editor, "NAZEV_FIRMY")->text(),
                     tickName ? QStringLiteral("Dopravní podnik Vltava s.r.o.") : QStringLiteral("Vltava doprava"));
            // The street is offered in both passes but never ticked, so the typed value survives.
            QCOMPARE(edit(editor, "ADRESA_ULICE")->text(), QStringLiteral("Nádražní 5"));
            QCOMPARE(edit(editor, "DIC")->text(), QStringLiteral("CZ12345679"));
            QCOMPARE(edit(editor, "ADRESA_MESTO")->text(), QStringLiteral("Praha"));
            // Clearing the changed flag before `close()` lets the unsaved editor close, so the
            // next pass starts with a fresh one.
            editor->Zmeneno = false;
            editor->close();
            settle();
        }
    }

    // "Adresář" → "Ověřit plátce DPH" checks the active companies in calls of at most 100 numbers
    // with the progress shown; the list then shows each company's answer, and a second check the
    // same day asks nothing.
    void vatPayersCheckedFromTheMenu()
    {
        // Inserts 250 companies numbered 1000 to 1249, with DIČ values from CZ25000000 to
        // CZ25000249.
        db().executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 250) do begin "
            "insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, DIC) values (1000 + :i, 'Firma ' || :i, 'CZ' || (25000000 + :i)); "
            "i = i + 1; end end"));
        test::VatPayerService service;
        // The check form reads its service address from the `DPH`/`AdresaSluzby` entry of the
        // global ini.
        FormHost::instance()->globalIni()->writeString(QStringLiteral("DPH"), QStringLiteral("AdresaSluzby"), service.address());
        auto* check = m_session->openFromMenu<TaOvereniPlatcuDphForm>(QStringLiteral("actOveritPlatceDPH"));
        QVERIFY(check);
        QTest::mouseClick(check->findChild<QPushButton*>(QStringLiteral("BtnOverit")), Qt::LeftButton);
        settle();
        // 250 numbers in calls of at most 100 give 100 + 100 + 50, that is 3 calls.
        QCOMPARE(service.calls.size(), 3);
        auto* progress = check->findChild<QProgressBar*>(QStringLiteral("pbPrubeh"));
        // The bar counts one step per DIČ, so it ends full at 250.
        QCOMPARE(progress->value(), progress->maximum());
        QCOMPARE(progress->maximum(), 250);
        QCOMPARE(check->findChild<QLabel*>(QStringLiteral("lbStav"))->text(),
                 QStringLiteral("Ověření dokončeno. DIČ: 250, ověřeno nyní: 250, už dnes ověřeno: 0."));
        // A second run on the same day counts all 250 as already checked and sends nothing, so the
        // call count stays at 3.
        QTest::mouseClick(check->findChild<QPushButton*>(QStringLiteral("BtnOverit")), Qt::LeftButton);
        settle();
        QCOMPARE(service.calls.size(), 3);
        QVERIFY(
            check->findChild<QLabel*>(QStringLiteral("lbStav"))->text().endsWith(QStringLiteral("ověřeno nyní: 0, už dnes ověřeno: 250.")));
        QTest::mouseClick(check->findChild<QPushButton*>(QStringLiteral("BtnStorno")), Qt::LeftButton);
        settle();
        QVERIFY(!check->isVisible());

        // The expected yes and no values are those that `test::VatPayerService` answers for these
        // numbers; the list shows them per company.
        auto* list = m_session->openFromMenu<TaFirmyForm>(QStringLiteral("actSeznamAdres"));
        QVERIFY(list);
        QVERIFY(list->IBData()->locate(QStringLiteral("DIC"), QStringLiteral("CZ25000007")));
        QCOMPARE(list->IBData()->value(QStringLiteral("SPOLEHLIVY_PLATCE")).toString(), QStringLiteral("Ne"));
        QVERIFY(list->IBData()->locate(QStringLiteral("DIC"), QStringLiteral("CZ25000001")));
        QCOMPARE(list->IBData()->value(QStringLiteral("SPOLEHLIVY_PLATCE")).toString(), QStringLiteral("Ano"));
        list->close();
    }

    void aresFailuresChangeNothing_data()
    {
        QTest::addColumn<QString>("ico");
        // Code 5, used by the malformed-body row, serves half the body with a matching length.
        QTest::addColumn<int>("answer"); // 0 found, 1 not found, 2 truncated, 3 silent, 4 another company
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");
        // The editor refuses these numbers before contacting the server, so 0 requests are
        // expected. The standard IČO check digit for 1234567 is 9 (weights 8 down to 2 give 112,
        // 112 mod 11 = 2, and 11 − 2 = 9), so a final 8 fails that check.
        QTest::newRow("invalid IČO sends nothing") << "12345678" << 0 << "IČO není platné." << 0;
        QTest::newRow("seven digits") << "1234567" << 0 << "IČO není platné." << 0;
        QTest::newRow("not in the register") << "12345679" << 1 << "Subjekt s IČO 12345679 v registru není." << 1;
        QTest::newRow("truncated body") << "12345679" << 2
                                        << "Spojení s registrem ARES se přerušilo dřív, než přišla celá odpověď. Údaje firmy se nezměnily."
                                        << 1;
        QTest::newRow("malformed body") << "12345679" << 5 << "Registr ARES vrátil odpověď, které nelze rozumět. Údaje firmy se nezměnily."
                                        << 1;
        QTest::newRow("another company") << "12345679" << 4 << "Registr ARES vrátil jiný subjekt (IČO 25596641). Údaje firmy se nezměnily."
                                         << 1;
        // −1 makes the test count connections instead of requests, because the silent server never
        // answers what it received.
        QTest::newRow("ten seconds of silence") << "12345679" << 3 << "Registr ARES neodpověděl do 10 s. Údaje firmy se nezměnily." << -1;
    }

    // Whatever goes wrong is told in Czech and leaves the editor as it was.
    void aresFailuresChangeNothing()
    {
        QFETCH(QString, ico);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(int, requests);
        // The constructor flag makes the server silent only for the silence row.
        test::HttpTestServer server(answer == 3);
        // `respond` answers every request, whatever path and content arrive, replacing the fixed
        // `files` map used by the other tests.
        server.respond = [answer](const QByteArray&, const QByteArray&) -> QByteArray {
            const QByteArray body = aresBody();
            switch (answer) {
            case 1:
                return httpResponse("404 Not Found",
                                    R"({"kod":"NENALEZENO","popis":"Ekonomický subjekt nebyl nalezen.","subKod":"VYSLEDEK_NENALEZEN"})");
            case 2:
                // Half the body is sent while the full length is announced, so the connection
                // closes before the promised bytes arrive.
                return httpResponse("200 OK", body.left(body.size() / 2), body.size());
            case 4:
                // A complete and well-formed answer, but for another IČO than the one requested.
                return httpResponse("200 OK", aresBody(QStringLiteral("25596641")));
            case 5:
                // Half the body with a matching length: the transfer is complete, but the JSON is
                // cut off and cannot be read.
                return httpResponse("200 OK", body.left(body.size() / 2));
            default:
                // Serves rows 0 and 3; the invalid-IČO rows never connect, and the silent server
                // does not answer.
                return httpResponse("200 OK", body);
            }
        };
        useRegister(server);
        TaFirmyEditForm* editor = newCompany();
        test::typeText(edit(editor, "NAZEV_FIRMY"), QStringLiteral("Vltava doprava"));
        test::typeText(edit(editor, "ICO"), ico);
        QTest::keyClick(edit(editor, "ICO"), Qt::Key_Tab);
        settle();
        // The Tab may already have shown a message, so the count is taken here and exactly one
        // more is expected after the click.
        const int shown = int(m_dialogs->shown().size());
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("BtnAres")), Qt::LeftButton);
        settle();
        QCOMPARE(m_dialogs->shown().size(), shown + 1);
        // Only the start of the message is compared; the full text is printed if it does not
        // match.
        QVERIFY2(m_dialogs->shown().last().message.startsWith(message), qPrintable(m_dialogs->shown().last().message));
        if (requests >= 0)
            QCOMPARE(server.requests.size(), requests);
        else
            QCOMPARE(server.connections, 1);
        // The name typed before the look-up is unchanged, and every field the register would fill
        // is still empty.
        QCOMPARE(edit(editor, "NAZEV_FIRMY")->text(), QStringLiteral("Vltava doprava"));
        for (const char* field : {"DIC", "ADRESA_ULICE", "ADRESA_MESTO", "ADRESA_PSC"})
            QVERIFY2(edit(editor, field)->text().isEmpty(), field);
        editor->Zmeneno = false;
        editor->close();
        settle();
    }

    void init()
    {
        m_session = std::make_unique<test::MainWindowSession>();
        // Fails the current test, and so the current data row, before anything runs against an
        // unconnected session.
        QVERIFY(m_session->isConnected());
        m_main = &m_session->mainForm();
        m_dialogs = m_session->dialogs();
    }

    // Destroys the session, with its windows and database, after every test function and every
    // data row.
    void cleanup() { m_session.reset(); }

    // A company, its representatives and cost centres are stored together or not at all; a
    // detail the database refuses leaves nothing committed, the editor open on that list and the
    // changes ready to be saved again.
    void companyWithDetailsIsSavedWhole()
    {
        // The database refuses a representative with this one surname, so the second row below
        // fails during the save.
        db().executeImmediate(QStringLiteral("alter table ALL_FIRMY_ZASTUPCI add constraint T_CHK_PRIJMENI check (PRIJMENI <> 'Chyba')"));
        TaFirmyEditForm* editor = newCompany();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Firmy -nový záznam"));
        test::typeText(edit(editor, "NAZEV_FIRMY"), QStringLiteral("Kamion Trans s.r.o."));

        // Two representatives are posted into the detail dataset only; the counts after the failed
        // save show nothing was committed.
        for (const QString& surname : {QStringLiteral("Novák"), QStringLiteral("Chyba")}) {
            editor->GridZastupci()->insertRow();
            typeIntoCell(editor->GridZastupci(), QStringLiteral("PRIJMENI"), surname);
            QVERIFY(editor->GridZastupci()->postRow());
        }
        editor->GridStrediska()->insertRow();
        // A new company's first cost centre is proposed as number 1.
        QCOMPARE(editor->IBDataStrediska()->value(QStringLiteral("CISLO_STREDISKA")).toString(), QStringLiteral("1"));
        typeIntoCell(editor->GridStrediska(), QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Sklad Kolín"));
        QVERIFY(editor->Zmeneno);

        // The save fails as a whole: a message names the detail, the editor stays open on the
        // representatives tab, and neither the company nor any representative is stored.
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze uložit zástupce firmy.")));
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->PageControl()->currentWidget()->objectName(), QStringLiteral("TabZastupci"));
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_FIRMY where NAZEV_FIRMY = 'Kamion Trans s.r.o.'")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_FIRMY_ZASTUPCI")).toInt(), 0);

        // The user corrects the row and saves again: everything arrives once.
        editor->IBDataZastupci()->locate(QStringLiteral("PRIJMENI"), QStringLiteral("Chyba"));
        // `locate` moves only the dataset's cursor; the grid's current row is set to match so that
        // `editRow` opens the refused row.
        editor->GridZastupci()->grid()->setCurrentRow(editor->IBDataZastupci()->recNo());
        editor->GridZastupci()->editRow();
        typeIntoCell(editor->GridZastupci(), QStringLiteral("PRIJMENI"), QStringLiteral("Dvořák"));
        // The corrected save now stores the company, both representatives and the cost centre.
        QVERIFY(editor->Zapsat());
        settle();
        const qint64 id = stored(QStringLiteral("select ID from ALL_FIRMY where NAZEV_FIRMY = 'Kamion Trans s.r.o.'")).toLongLong();
        // The database already holds a company with ID 1, which other tests use as the current
        // firm, so the new company's ID is greater.
        QVERIFY(id > 1);
        QCOMPARE(
            stored(QStringLiteral(
                       "select list(PRIJMENI, ',') from (select PRIJMENI from ALL_FIRMY_ZASTUPCI where ID_FIRMY = %1 order by PRIJMENI)")
                       .arg(id))
                .toString(),
            QStringLiteral("Dvořák,Novák"));
        QCOMPARE(stored(QStringLiteral("select NAZEV_STREDISKA || '/' || CISLO_STREDISKA from DOP_STREDISKA where ID_FIRMY = %1").arg(id))
                     .toString(),
                 QStringLiteral("Sklad Kolín/1"));
        // The one company present before and the new one make 2, so the failed attempt left no
        // duplicate.
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), 2);
    }

    // Rule for `mirroredInvoicingValue(invoicing, before, after)`: the invoicing value follows the
    // new trade value when it was empty or equal to the old one, and otherwise it is kept.
    void invoicingAddressFollows_data()
    {
        QTest::addColumn<QString>("invoicing");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty follows") << ""
                                       << "Alfa"
                                       << "Beta"
                                       << "Beta";
        QTest::newRow("equal follows") << "Alfa"
                                       << "Alfa"
                                       << "Beta"
                                       << "Beta";
        QTest::newRow("different stays") << "Alfa Fakturace"
                                         << "Alfa"
                                         << "Beta"
                                         << "Alfa Fakturace";
        // Clearing follows too: the invoicing value equalled the old one, so the empty new value
        // replaces it.
        QTest::newRow("cleared follows") << "Alfa"
                                         << "Alfa"
                                         << ""
                                         << "";
    }

    void invoicingAddressFollows()
    {
        QFETCH(QString, invoicing);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, expected);
        QCOMPARE(mirroredInvoicingValue(invoicing, before, after), expected);
    }

    // The same rule through the editor: accepted trade-address values reach the invoicing
    // address until the user makes it different; the state follows only into an empty one.
    void editorMirrorsTheAddress()
    {
        // Explicit ID 1 lets the state box be set with `findData(1)` below.
        db().executeImmediate(
            QStringLiteral("insert into ALL_MENY (ID, CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 1, 'CZK', 'T')"));
        db().executeImmediate(
            QStringLiteral("insert into ALL_STATY (ID, CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (1, 1, 'CZ', 'Česko', 1)"));
        TaFirmyEditForm* editor = newCompany();
        TMyIBDataSet* data = editor->IBDataEdit();
        QLineEdit* name = edit(editor, "NAZEV_FIRMY");
        QLineEdit* city = edit(editor, "ADRESA_MESTO");
        test::typeText(name, QStringLiteral("Alfa"));
        // Return accepts the typed value, and mirroring happens at that point, updating both the
        // dataset field and the invoicing line edit.
        QTest::keyClick(name, Qt::Key_Return);
        test::typeText(city, QStringLiteral("Brno"));
        QTest::keyClick(city, Qt::Key_Return);
        QCOMPARE(data->value(QStringLiteral("FAK_NAZEV_FIRMY")).toString(), QStringLiteral("Alfa"));
        QCOMPARE(data->value(QStringLiteral("FAK_ADRESA_MESTO")).toString(), QStringLiteral("Brno"));
        QCOMPARE(edit(editor, "FAK_ADRESA_MESTO")->text(), QStringLiteral("Brno"));

        // Once the invoicing name differs from the trade name, a later name change is no longer
        // copied, as in the "different stays" row.
        edit(editor, "FAK_NAZEV_FIRMY")->clear();
        test::typeText(edit(editor, "FAK_NAZEV_FIRMY"), QStringLiteral("Alfa - účtárna"));
        test::typeText(name, QStringLiteral(" a.s."));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(data->value(QStringLiteral("FAK_NAZEV_FIRMY")).toString(), QStringLiteral("Alfa - účtárna"));

        auto* state = editor->findChild<QComboBox*>(QStringLiteral("cbADRESA_ID_STATY"));
        // The invoicing state was empty, so choosing the trade-address state fills it.
        state->setCurrentIndex(state->findData(1));
        QCOMPARE(data->value(QStringLiteral("FAK_ADRESA_ID_STATY")).toInt(), 1);
        // The editor is closed as read-only, and nothing typed here is saved.
        editor->JenProCteni = true;
        editor->close();
    }

    // The number shown for a new company is a preview: the generator moves only at the save,
    // and a number the user typed — or an abbreviation, which stands for a number — is kept.
    void companyNumberPreviewAndDraw()
    {
        // With the generator at 41, the next number it would give is 42; `gen_id(..., 0)` reads
        // the value without moving it.
        db().executeImmediate(QStringLiteral("set generator GEN_ALL_FIRMY_CISLO_FIRMY to 41"));
        const auto generator = [this] {
            return stored(QStringLiteral("select gen_id(GEN_ALL_FIRMY_CISLO_FIRMY, 0) from rdb$database")).toInt();
        };
        TaFirmyEditForm* first = newCompany();
        TaFirmyEditForm* second = newCompany();
        // Both open editors preview 42, and the generator is still 41: showing a number draws
        // nothing.
        QCOMPARE(edit(first, "CISLO_FIRMY")->text(), QStringLiteral("42"));
        QCOMPARE(edit(second, "CISLO_FIRMY")->text(), QStringLiteral("42"));
        QCOMPARE(generator(), 41);

        test::typeText(edit(second, "NAZEV_FIRMY"), QStringLiteral("Druhá"));
        // Saving in reverse order: the second editor draws 42, and the first draws 43 even though
        // it had shown 42.
        QVERIFY(second->Zapsat());
        test::typeText(edit(first, "NAZEV_FIRMY"), QStringLiteral("První"));
        QVERIFY(first->Zapsat());
        QCOMPARE(stored(QStringLiteral("select CISLO_FIRMY from ALL_FIRMY where NAZEV_FIRMY = 'Druhá'")).toInt(), 42);
        QCOMPARE(stored(QStringLiteral("select CISLO_FIRMY from ALL_FIRMY where NAZEV_FIRMY = 'První'")).toInt(), 43);
        QCOMPARE(generator(), 43);

        // With an abbreviation typed, the company is stored with number 44 while the generator
        // stays at 43, so no number is drawn.
        TaFirmyEditForm* external = newCompany();
        test::typeText(edit(external, "ZKRATKA"), QStringLiteral("EXT-7"));
        test::typeText(edit(external, "NAZEV_FIRMY"), QStringLiteral("Externí"));
        QVERIFY(external->Zapsat());
        TaFirmyEditForm* typed = newCompany();
        // The preview is cleared before typing, so the field holds only the typed 500.
        edit(typed, "CISLO_FIRMY")->clear();
        test::typeText(edit(typed, "CISLO_FIRMY"), QStringLiteral("500"));
        test::typeText(edit(typed, "NAZEV_FIRMY"), QStringLiteral("Vlastní číslo"));
        QVERIFY(typed->Zapsat());
        QCOMPARE(stored(QStringLiteral("select CISLO_FIRMY from ALL_FIRMY where NAZEV_FIRMY = 'Externí'")).toInt(), 44);
        QCOMPARE(stored(QStringLiteral("select CISLO_FIRMY from ALL_FIRMY where NAZEV_FIRMY = 'Vlastní číslo'")).toInt(), 500);
        // Neither the abbreviation nor the typed number moved the generator.
        QCOMPARE(generator(), 43);

        // "Nastavit počítadlo" moves the counter to the shown number once confirmed.
        TaFirmyEditForm* counter = newCompany();
        edit(counter, "CISLO_FIRMY")->clear();
        test::typeText(edit(counter, "CISLO_FIRMY"), QStringLiteral("900"));
        // The confirmation is queued before the click that asks it; its text names the new counter
        // value.
        m_dialogs->queueAnswer(BtnYes);
        counter->findChild<QPushButton*>(QStringLiteral("BtnNastavitPocitadloCISLO_FIRMY"))->click();
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Opravdu si přejete změnit počítadlo pořadových čísel na hodnotu 900?"));
        QCOMPARE(generator(), 900);
        counter->JenProCteni = true;
        counter->close();
        TaFirmyEditForm* afterCounter = newCompany();
        // After the counter is set to 900, the next preview is 901.
        QCOMPARE(edit(afterCounter, "CISLO_FIRMY")->text(), QStringLiteral("901"));
        afterCounter->JenProCteni = true;
        afterCounter->close();
        // Puts the generator back at 43 so the check after the refused save below has a known
        // value.
        db().executeImmediate(QStringLiteral("set generator GEN_ALL_FIRMY_CISLO_FIRMY to 43"));

        // Missing values stop the save before anything is drawn or written.
        TaFirmyEditForm* empty = newCompany();
        // An empty name stops the save with a message, and the generator still reads 43.
        QVERIFY(!empty->Zapsat());
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Název firmy musí být zadán."));
        QCOMPARE(generator(), 43);
        empty->JenProCteni = true;
        empty->close();
    }

    // Each row gives typed text and a role for `companyPickCondition`, and the names the picker
    // should list.
    void pickerFiltersByTypedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("part of the name, any case") << "dopr" << int(CompanyRole::Any) << QStringList{QStringLiteral("Dopravní družstvo")};
        QTest::newRow("apostrophe") << "o'bri" << int(CompanyRole::Any) << QStringList{QStringLiteral("O'Brien Logistics")};
        // `%` counts as a literal character: 100% Trans is listed, but 1000 Trans is not, although
        // both begin with 100.
        QTest::newRow("wildcard typed") << "100%" << int(CompanyRole::Any) << QStringList{QStringLiteral("100% Trans")};
        // Text shaped like an SQL clause matches no name and raises no message.
        QTest::newRow("statement typed") << "x' or 1=1 --" << int(CompanyRole::Any) << QStringList{};
        // With no name typed, the role decides: only the company whose `DOPRAVCE` flag is `'T'` is
        // listed.
        QTest::newRow("role without a name") << "" << int(CompanyRole::Dopravce) << QStringList{QStringLiteral("100% Trans")};
        // With a name typed, the role is not applied: the listed company has `DOPRAVCE` `'F'`.
        QTest::newRow("name wins over role") << "brien" << int(CompanyRole::Dopravce) << QStringList{QStringLiteral("O'Brien Logistics")};
    }

    // Whatever was typed is only ever a quoted literal; "Přenést" writes the key into the
    // caller's field.
    void pickerFiltersByTypedName()
    {
        QFETCH(QString, typed);
        QFETCH(int, role);
        QFETCH(QStringList, expected);
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, DOPRAVCE) values (11, 11, 'Dopravní družstvo', 'F')"));
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, DOPRAVCE) values (12, 12, 'O''Brien Logistics', 'F')"));
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, DOPRAVCE) values (13, 13, '100% Trans', 'T')"));
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, DOPRAVCE) values (14, 14, '1000 Trans', 'F')"));
        // A one-row table created for the test receives the picked key through `target`, starting
        // with `ID_FIRMY` null.
        db().executeImmediate(QStringLiteral("create table T_CIL (ID integer not null primary key, ID_FIRMY integer)"));
        db().executeImmediate(QStringLiteral("insert into T_CIL values (1, null)"));
        TMyIBDataSet target(&db());
        target.setSelectSql(QStringLiteral("select * from T_CIL"));
        target.open();

        // The selection binds the picker to the field `ID_FIRMY` of `target` and gives it the
        // condition built from the row's text and role.
        ListSelection selection;
        selection.dataset = &target;
        selection.field = QStringLiteral("ID_FIRMY");
        selection.condition = companyPickCondition(typed, CompanyRole(role));
        TSabCiselnik* picker = openListForSelection(QStringLiteral("TaFirmyVyberForm"), selection);
        QVERIFY(picker);
        settle();
        // Any shown message fails the row, and all messages are printed joined with `|`.
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        QStringList names;
        const int name = picker->IBData()->fieldIndex(QStringLiteral("NAZEV_FIRMY"));
        for (int row = 0; row < picker->IBData()->recordCount(); ++row)
            names.append(picker->IBData()->valueAt(row, name).toString());
        QCOMPARE(names, expected);
        if (!expected.isEmpty()) {
            // Selects the first listed company and exports it; the check then finds that company's
            // ID by name, doubling any apostrophe for the SQL literal.
            setGridCurrentRow(picker->Grid(), 0);
            picker->BtnExportClick();
            QCOMPARE(target.value(QStringLiteral("ID_FIRMY")).toLongLong(),
                     stored(QStringLiteral("select ID from ALL_FIRMY where NAZEV_FIRMY = '%1'")
                                .arg(QString(expected.first()).replace(QLatin1Char('\''), QStringLiteral("''"))))
                         .toLongLong());
        }
    }

    // The fleet kind of the company filter enters the statement only as a checked number.
    void fleetFilterKeepsCarriersOfTheKind()
    {
        // Text that is not a number and a negative number both give a false result, so neither
        // reaches the statement.
        QVERIFY(!fleetKindCondition(QStringLiteral("1) or (1=1")));
        QVERIFY(!fleetKindCondition(-3));
        db().executeImmediate(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (ID, CISLO_DRUHU, NAZEV_DRUHU) values (5, 1, 'Tahač')"));
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (21, 21, 'S tahači')"));
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (22, 22, 'Bez vozidel')"));
        // Gives firm 21 vehicles of kind 5, the Tahač kind; firm 22 gets none.
        db().executeImmediate(QStringLiteral("execute procedure DOP_FIRMA_DRUHY_VOZIDEL_IU (null, 21, 5, 12)"));
        auto* list = new TaFirmyForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        // The filter form is parented to the list and applies itself to the list's dataset through
        // `PrefiltrujDataset`; it is deleted explicitly once checked.
        auto* filter = new TaFirmyFiltrForm(list);
        filter->ComboVozovyPark()->setCurrentIndex(filter->ComboVozovyPark()->findText(QStringLiteral("Tahač")));
        QVERIFY(filter->PrefiltrujDataset());
        // Only the firm with that kind remains.
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(list->IBData()->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("S tahači"));
        delete filter;
    }

    // Clicking the firm in the main window opens the choice; "OK" stores the pair for the user,
    // and the labels and the caption show it at once.
    void switchingTheCurrentFirm()
    {
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (30, 30, 'Pobočka Ostrava s.r.o.')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (31, 30, '1', 'Dílna')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (32, 30, '2', 'Sklad')"));
        // A synthetic left-button release at (2, 2) is sent straight to the label, because the
        // firm choice opens on release.
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_main->firmLabel(), &click);
        settle();
        auto* choice = topLevel<TaVyberFirmyStrediskaForm>();
        QVERIFY(choice);
        // The restored firm with ID 1 has cost centres as well; it is the current firm and is
        // preselected, as the next check shows.
        QCOMPARE(choice->IBDataFirmy()->recordCount(), 2); // only firms with cost centres
        QCOMPARE(choice->IBDataFirmy()->valueAt(gridCurrentRow(choice->GridFirmy()), 0).toInt(), 1);

        QVERIFY(choice->IBDataFirmy()->locate(QStringLiteral("ID"), 30));
        // The grid is moved to the located firm, and after settling, the cost-centre list holds
        // that firm's two centres.
        setGridCurrentRow(choice->GridFirmy(), choice->IBDataFirmy()->recNo());
        settle();
        QCOMPARE(choice->IBDataStrediska()->recordCount(), 2);
        // The second centre, ID 32, is chosen, which the stored pair `30/32` confirms.
        setGridCurrentRow(choice->GridStrediska(), 1);
        QVERIFY(choice->Potvrdit());
        settle();
        // The choice is stored per user in `DOP_PARAMETRY`, as a firm/cost-centre pair.
        QCOMPARE(
            stored(QStringLiteral("select ID_FIRMY_AKTUALNI || '/' || ID_STREDISKA_AKTUALNI from DOP_PARAMETRY where UZIVATEL = 'SYSDBA'"))
                .toString(),
            QStringLiteral("30/32"));
        QCOMPARE(m_main->firmLabel()->text().trimmed(), QStringLiteral("Pobočka Ostrava s.r.o."));
        QCOMPARE(m_main->costCentreLabel()->text().trimmed(), QStringLiteral("Sklad"));
        QVERIFY(m_main->windowTitle().endsWith(QStringLiteral(" - Pobočka Ostrava s.r.o.")));
        QVERIFY(!choice->isVisible());
    }

    // "cz" proposes the home state, which the parameters then name; a state without a currency
    // is refused.
    void czechStateBecomesTheHomeState()
    {
        // Only a currency exists here, so the new state gets number 1 and a currency can be
        // chosen.
        db().executeImmediate(
            QStringLiteral("insert into ALL_MENY (ID, CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 1, 'CZK', 'T')"));
        auto* editor = new TaStatyEditForm;
        editor->ZpravaAktualizace = 1232;
        editor->TypEditace = EditMode::New;
        editor->show();
        settle();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Státy -nový záznam"));
        QCOMPARE(edit(editor, "CISLO_STATU")->text(), QStringLiteral("1"));
        auto* home = editor->findChild<QCheckBox*>(QStringLiteral("cbDOMACI_STAT"));
        QVERIFY(!home->isChecked());
        QLineEdit* abbreviation = edit(editor, "ZKRATKA_STATU");
        // Lowercase `cz` confirmed with Return is enough to tick the home-state box; the stored
        // row keeps it lowercase.
        test::typeText(abbreviation, QStringLiteral("cz"));
        QTest::keyClick(abbreviation, Qt::Key_Return);
        QVERIFY(home->isChecked());
        test::typeText(edit(editor, "NAZEV_STATU"), QStringLiteral("Česká republika"));
        auto* currency = editor->findChild<QComboBox*>(QStringLiteral("cbID_MENY"));
        // Index −1 leaves no currency, and the save is refused with a message.
        currency->setCurrentIndex(-1);
        QVERIFY(!editor->Zapsat());
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Měna musí být zadána."));
        currency->setCurrentIndex(currency->findText(QStringLiteral("CZK")));
        QVERIFY(editor->Zapsat());
        // The expected `Tcz1F` is made of the home flag T, the abbreviation cz, currency ID 1 and
        // the deleted flag F.
        QCOMPARE(stored(QStringLiteral("select DOMACI_STAT || ZKRATKA_STATU || ID_MENY || FLAGDEL from ALL_STATY")).toString(),
                 QStringLiteral("Tcz1F"));
        // Saving a home state also sets the user's home state in the parameters to this row.
        QCOMPARE(stored(QStringLiteral("select ID_STATY_TUZEMSKY from DOP_SEL_PARAMETRY where UZIVATEL = 'SYSDBA'")).toLongLong(),
                 stored(QStringLiteral("select ID from ALL_STATY")).toLongLong());
        // The selection view shows a state as its abbreviation and name joined by " - ".
        QCOMPARE(stored(QStringLiteral("select STAT from ALL_SEL_STATY")).toString(), QStringLiteral("cz - Česká republika"));
    }

    // Links and types are picked from their lists, several at once; only the fleet counts that
    // were changed are written, through the procedure; all of it with the company.
    void linksTypesAndFleetArePickedAndSaved()
    {
        // Two firms, two company types and two vehicle kinds; firm 40 already has 3 vehicles of
        // kind 6.
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (40, 40, 'Hlavní dodavatel')"));
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (41, 41, 'Dceřiná firma')"));
        db().executeImmediate(QStringLiteral("insert into ALL_TYPY_FIREM (ID, NAZEV) values (1, 'Zasílatel')"));
        db().executeImmediate(QStringLiteral("insert into ALL_TYPY_FIREM (ID, NAZEV) values (2, 'Autodoprava')"));
        db().executeImmediate(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (ID, CISLO_DRUHU, NAZEV_DRUHU) values (5, 1, 'Tahač')"));
        db().executeImmediate(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (ID, CISLO_DRUHU, NAZEV_DRUHU) values (6, 2, 'Valník')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_FIRMY_DRUHY_VOZIDEL (ID, ID_FIRMY, ID_DRUHY_VOZIDEL, POCET) values (9, 40, 6, 3)"));
        TaFirmyEditForm* editor = newCompany();
        test::typeText(edit(editor, "NAZEV_FIRMY"), QStringLiteral("Nová firma"));

        // Finds the list window by class name, requires it to allow multiple selection, selects
        // every row and exports them all at once.
        const auto pickAll = [this](const char* className) {
            auto* list = qobject_cast<TSabCiselnik*>(topLevelNamed(className));
            QVERIFY(list);
            QVERIFY(list->VyberVice);
            dataGrid(list->Grid())->view()->selectAll();
            list->BtnExportClick();
            settle();
        };
        // Making the links page current is what opens its dataset.
        editor->PageControl()->setCurrentWidget(editor->GridVazby()->parentWidget());
        QVERIFY(editor->IBDataVazby()->isOpen()); // read when its page is first shown
        // Inserting a row opens the firm list, which `pickAll` then answers.
        editor->GridVazby()->insertRow();
        settle();
        pickAll("TaFirmyForm");
        // The company itself is no link of its own; the others arrive with their names.
        QCOMPARE(editor->IBDataVazby()->recordCount(), 3);
        // Inserting a type row opens the type list in the same way.
        editor->GridTypy()->insertRow();
        settle();
        pickAll("TaTypyFiremForm");
        QCOMPARE(editor->IBDataTypy()->recordCount(), 2);

        editor->PageControl()->setCurrentWidget(editor->GridVozovyPark()->parentWidget());
        TMyIBDataSet* fleet = editor->IBDataVozovyPark();
        // Both vehicle kinds are listed, although the new company has no counts yet.
        QCOMPARE(fleet->recordCount(), 2); // every kind, to type a count for
        // The page opens on the first count, ready for typing since it is empty.
        QCOMPARE(fleet->state(), TMyIBDataSet::State::Edit);
        QCOMPARE(fleet->value(QStringLiteral("DRUH_VOZIDLA")).toString(), QStringLiteral("Tahač"));
        QCOMPARE(editor->GridVozovyPark()->grid()->focusedField(), QStringLiteral("POCET"));
        // Only the Tahač count is typed; the other kind is left untouched.
        typeIntoCell(editor->GridVozovyPark(), QStringLiteral("POCET"), 7);
        QVERIFY(editor->Zapsat());
        settle();
        const qint64 id = stored(QStringLiteral("select ID from ALL_FIRMY where NAZEV_FIRMY = 'Nová firma'")).toLongLong();
        // The three links run from the new company only; the count in the other direction is zero.
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_FIRMY_VAZBY where ID_FIRMY = %1").arg(id)).toInt(), 3);
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_FIRMY_VAZBY where ID_FIRMY_VAZBA = %1").arg(id)).toInt(), 0);
        QCOMPARE(
            stored(
                QStringLiteral("select list(TYP, ',') from (select TYP from ALL_SEL_FIRMY_TYPY where ID_FIRMY = %1 order by TYP)").arg(id))
                .toString(),
            QStringLiteral("Autodoprava,Zasílatel"));
        // `1/7` means one fleet row with a sum of 7: the untouched kind was not written.
        QCOMPARE(stored(QStringLiteral("select count(*) || '/' || sum(POCET) from DOP_FIRMY_DRUHY_VOZIDEL where ID_FIRMY = %1").arg(id))
                     .toString(),
                 QStringLiteral("1/7"));
    }

    // A state marked deleted is offered only to the company that uses it.
    void deletedStateStaysWhereUsed()
    {
        db().executeImmediate(QStringLiteral("insert into ALL_MENY (ID, CISLO_MENY, ZKRATKA_MENY) values (1, 1, 'EUR')"));
        db().executeImmediate(QStringLiteral(
            "insert into ALL_STATY (ID, CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (1, 1, 'SK', 'Slovensko', 1)"));
        // State 2 is marked deleted and is still used by firm 50.
        db().executeImmediate(QStringLiteral("insert into ALL_STATY (ID, CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY, FLAGDEL) values "
                                             "(2, 2, 'YU', 'Jugoslávie', 1, 'T')"));
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, ADRESA_ID_STATY) values (50, 50, 'Stará adresa', 2)"));
        // Describes the state box as its items joined by `|`, then ` @` and the current text.
        const auto offered = [](TaFirmyEditForm* editor) -> QString {
            auto* box = editor->findChild<QComboBox*>(QStringLiteral("cbADRESA_ID_STATY"));
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items.append(box->itemText(i));
            return items.join(QLatin1Char('|')) + QStringLiteral(" @") + box->currentText();
        };
        auto* old = new TaFirmyEditForm;
        old->ZpravaAktualizace = 1225;
        // An existing firm is opened by ID, in edit mode.
        old->TypEditace = EditMode::Edit;
        old->idRecord = 50;
        old->show();
        settle();
        QCOMPARE(old->windowTitle(), QStringLiteral("Firmy -oprava záznamu"));
        // The deleted state is listed and selected for the firm that uses it, and loading it does
        // not mark the editor changed.
        QCOMPARE(offered(old), QStringLiteral("SK - Slovensko|YU - Jugoslávie @YU - Jugoslávie"));
        QVERIFY(!old->Zmeneno);
        TaFirmyEditForm* fresh = newCompany();
        // A new company sees only the live state, and none is selected.
        QCOMPARE(offered(fresh), QStringLiteral("SK - Slovensko @"));
    }

    // A new cost centre belongs to the current firm with the next whole number; the firm box
    // picks another firm, and a name typed without picking is no firm.
    void costCentreEditorNumbersWithinTheFirm()
    {
        // Firm 1 has centres `7` and `A12`; the proposal below is 8, one above the only numeric
        // number.
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (2, 1, '7', 'Dílna')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (3, 1, 'A12', 'Sklad')"));
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (60, 60, 'Partner s.r.o.')"));
        FormRequest request;
        request.changeMessage = 1343;
        // Opened through the registry by class name, with a request carrying its change message.
        auto* editor = qobject_cast<TSabEdit*>(FormRegistry::open(QStringLiteral("TaStrediskaEditForm"), request));
        QVERIFY(editor);
        settle();
        QCOMPARE(edit(editor, "CISLO_STREDISKA")->text(), QStringLiteral("8"));
        // The firm starts as the one with ID 1, the current firm.
        QCOMPARE(edit(editor, "NAZEV_FIRMY")->text(), stored(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = 1")).toString());
        test::typeText(edit(editor, "NAZEV_STREDISKA"), QStringLiteral("Expedice"));
        QLineEdit* firm = edit(editor, "NAZEV_FIRMY");
        // A firm name typed without picking leaves no firm chosen, so the save is refused with a
        // message.
        firm->clear();
        test::typeText(firm, QStringLiteral("partner"));
        QVERIFY(!editor->Zapsat());
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Firma musí být zadána."));
        // The firm button opens the firm picker, which lists only the one company matching the
        // typed `partner`.
        editor->findChild<QPushButton*>(QStringLiteral("BtnFirma"))->click();
        settle();
        auto* picker = qobject_cast<TSabCiselnik*>(topLevelNamed("TaFirmyVyberForm"));
        QVERIFY(picker);
        QCOMPARE(picker->IBData()->recordCount(), 1);
        // Exports the picker's current row, which is its only row.
        picker->BtnExportClick();
        settle();
        QCOMPARE(edit(editor, "NAZEV_FIRMY")->text(), QStringLiteral("Partner s.r.o."));
        // Choosing another firm renumbers the cost centre within that firm, which has none yet, so
        // it becomes 1.
        QCOMPARE(edit(editor, "CISLO_STREDISKA")->text(), QStringLiteral("1"));
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select ID_FIRMY || '/' || CISLO_STREDISKA from DOP_STREDISKA where NAZEV_STREDISKA = 'Expedice'"))
                     .toString(),
                 QStringLiteral("60/1"));
    }

    // A supplier changed through the supplier list is written back and the list shows it; renaming
    // the current firm renames it in the main window.
    void editingThroughTheList()
    {
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, DODAVATEL) values (70, 70, 'Pneuservis Kolář', 'T')"));
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, DODAVATEL) values (71, 71, 'Zákazník a.s.', 'F')"));
        auto* list = new TaFirmyForm;
        list->TypFormulare = 1;
        // The supplier list shows only the firm whose `DODAVATEL` flag is `'T'`.
        list->SetDodavatele(true);
        list->show();
        settle();
        QCOMPARE(list->IBData()->recordCount(), 1);
        setGridCurrentRow(list->Grid(), 0);
        // Opens the editor for the current row; `lastEditor` gives access to it.
        list->EditExecute();
        settle();
        auto* editor = qobject_cast<TaFirmyEditForm*>(list->lastEditor());
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Firmy -oprava záznamu"));
        QLineEdit* name = edit(editor, "NAZEV_FIRMY");
        // Selecting all first makes the typed text replace the old name rather than add to it.
        name->selectAll();
        test::typeText(name, QStringLiteral("Pneuservis Kolář s.r.o."));
        QVERIFY(editor->Zapsat());
        settle();
        QCOMPARE(stored(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = 70")).toString(),
                 QStringLiteral("Pneuservis Kolář s.r.o."));
        // The list's dataset shows the new name after the save.
        QCOMPARE(list->IBData()->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Pneuservis Kolář s.r.o."));

        auto* own = new TaFirmyEditForm;
        own->ZpravaAktualizace = 1225;
        own->TypEditace = EditMode::Edit;
        // ID 1 is the current firm, so renaming it must also change the main window's label.
        own->idRecord = 1;
        own->show();
        settle();
        edit(own, "NAZEV_FIRMY")->selectAll();
        test::typeText(edit(own, "NAZEV_FIRMY"), QStringLiteral("Autodoprava Horák"));
        QVERIFY(own->Zapsat());
        settle();
        QCOMPARE(m_main->firmLabel()->text().trimmed(), QStringLiteral("Autodoprava Horák"));
    }

    // The e-mail and dial buttons hand one trimmed address or the digits of the number to the
    // desktop; whatever the box holds cannot add recipients or headers.
    void contactButtonsHandOverTheAddress()
    {
        UrlCatcher catcher;
        // The local catcher is registered for both schemes and unregistered before the checks,
        // while it still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), &catcher, "open");
        TaFirmyEditForm* editor = newCompany();
        // With no address typed, a message is shown and nothing is handed to the desktop.
        editor->findChild<QPushButton*>(QStringLiteral("BtnEmail1"))->click();
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Není zadán příjemce"));
        QVERIFY(catcher.urls.isEmpty());
        // Padded text containing a query-like suffix, used to check what reaches the URL.
        test::typeText(edit(editor, "MAIL_1"), QStringLiteral(" dispecink@kamion.cz?cc=cizi@example.com "));
        editor->findChild<QPushButton*>(QStringLiteral("BtnEmail1"))->click();
        test::typeText(edit(editor, "TELEFON_2"), QStringLiteral("+420 603 418 552"));
        editor->findChild<QPushButton*>(QStringLiteral("BtnVolat2"))->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls[0].scheme(), QStringLiteral("mailto"));
        // The trimmed text is placed whole in the path and no query is set, so the suffix adds
        // neither a recipient nor a header.
        QCOMPARE(catcher.urls[0].path(), QStringLiteral("dispecink@kamion.cz?cc=cizi@example.com"));
        QVERIFY(!catcher.urls[0].hasQuery());
        // Only the plus sign and the digits of the number remain; the spaces are dropped.
        QCOMPARE(catcher.urls[1].toString(), QStringLiteral("tel:+420603418552"));
        editor->JenProCteni = true;
        editor->close();
    }

    // The states editor picks its currency from the currency list, opened by its class name.
    void stateCurrencyPickedFromTheList()
    {
        db().executeImmediate(
            QStringLiteral("insert into ALL_MENY (ID, CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 1, 'CZK', 'T')"));
        db().executeImmediate(
            QStringLiteral("insert into ALL_MENY (ID, CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (2, 2, 'EUR', 'F')"));
        // A plain list is registered under the class name only when none exists yet; an existing
        // registration is used as it is.
        if (!FormRegistry::has(QStringLiteral("TaMenyForm"))) {
            // The currency windows come with their own module; until then a plain list of them.
            struct Meny : TSabCiselnik
            {
                Meny()
                {
                    // The object name matches what `topLevelNamed` looks for below.
                    setObjectName(QStringLiteral("TaMenyForm"));
                    setWindowTitle(QStringLiteral("Měny"));
                    // The query provides the ID that the editor stores and the abbreviation it
                    // shows.
                    setSelect(QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY order by ZKRATKA_MENY"));
                    addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Zkratka"));
                    Tabulka = QStringLiteral("ALL_MENY");
                    ZpravaAktualizace = 1228;
                }
            };
            // Registers the class under the name the states editor opens it by.
            registerListForm<Meny>(QStringLiteral("TaMenyForm"));
        }
        auto* editor = new TaStatyEditForm;
        editor->ZpravaAktualizace = 1232;
        editor->TypEditace = EditMode::New;
        editor->show();
        settle();
        // The currency button opens the list by class name; this test pins the list's
        // `TypFormulare` at 2.
        editor->findChild<QPushButton*>(QStringLiteral("BtnMena"))->click();
        settle();
        auto* list = qobject_cast<TSabCiselnik*>(topLevelNamed("TaMenyForm"));
        QVERIFY(list);
        QCOMPARE(list->TypFormulare, 2);
        // Chooses EUR, ID 2, and moves the grid to it before exporting.
        QVERIFY(list->IBData()->locate(QStringLiteral("ID"), 2));
        setGridCurrentRow(list->Grid(), list->IBData()->recNo());
        list->BtnExportClick();
        settle();
        // The export writes ID 2 into the edited state, shows EUR in the box and marks the editor
        // changed.
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_MENY")).toInt(), 2);
        QCOMPARE(editor->findChild<QComboBox*>(QStringLiteral("cbID_MENY"))->currentText(), QStringLiteral("EUR"));
        QVERIFY(editor->Zmeneno);
        editor->JenProCteni = true;
        editor->close();
    }
};

// The `.moc` include that follows is needed because `UrlCatcher` and `TstCompanies` declare
// `Q_OBJECT` inside this source file.
KVORO_GUI_TEST_MAIN(TstCompanies)
#include "tst_companies.moc"
