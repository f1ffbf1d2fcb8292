/*
 * A logged-in main window loses its database server to `m_server.kill()`, and each test checks
 * what survives. Typed text must be kept, the broken-connection message must be shown, and after a
 * new `connectWith` the same data must save to the right database. `init` gives every test a
 * freshly recreated `Kvoro.fdb`, new dialogs and a new `TaMainForm`. `loseAndLogInAgain` runs a
 * test's checks while the server is down, then restarts the server and logs in again. `stored`
 * reads through a separate connection so results do not depend on the main form's connection.
 */
#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// The database server goes away under a logged-in workstation: what the user was typing is
// kept, the message says in Czech what happened, and after logging in again it can be saved.
class TstLostConnection : public QObject
{
    Q_OBJECT

private:
    // Started once for the whole case and again in each `init`, since a test may have killed it.
    test::FbTestServer m_server;
    QString m_database;
    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<TaMainForm> m_main;

    // Logs in as SYSDBA to `Kvoro.fdb` through the test server's connection string and password.
    LoginValues login() const
    {
        LoginValues values;
        values.user = QStringLiteral("SYSDBA");
        values.password = m_server.password();
        values.databasePath = m_server.connectionString(QStringLiteral("Kvoro.fdb"));
        return values;
    }

    // Through a connection of its own: what really is in the database.
    QVariant stored(const QString& sql)
    {
        // A fresh connection on each call, so a value counts only if it was really committed.
        FbDatabase db;
        FbConnectParams params;
        params.database = login().databasePath;
        params.user = QStringLiteral("SYSDBA");
        params.password = m_server.password();
        db.connect(params);
        return db.selectValue(sql);
    }

    // Processes events five times, so events posted while earlier ones are handled get handled
    // too.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Opens a list through the main window's menu action and returns the first top-level widget of
    // that type. It returns `nullptr` if the action opened none.
    template <typename List>
    List* openList(const char* menuAction)
    {
        m_main->menuAction(QString::fromLatin1(menuAction))->trigger();
        settle();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* list = qobject_cast<List*>(w))
                return list;
        }
        return nullptr;
    }

    // The cities list with a new row whose name is typed into the grid and not saved yet.
    TaMestaForm* cityBeingTyped(const QString& name)
    {
        auto* list = openList<TaMestaForm>("actMesta");
        if (!list)
            return nullptr;
        list->InsertExecute();
        DataGrid* grid = dataGrid(list->Grid());
        const int column = grid->model()->columnOfField(QStringLiteral("NAZEV_MESTA"));
        QAbstractItemModel* model = grid->view()->model();
        return model->setData(model->index(grid->viewRow(gridCurrentRow(list->Grid())), column), name) ? list : nullptr;
    }

    void loseAndLogInAgain(const std::function<void()>& whileLost)
    {
        // An abrupt stop, so the client meets a dead connection instead of an orderly shutdown.
        m_server.kill();
        whileLost();
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QString error;
        QVERIFY2(m_main->connectWith(login(), &error), qPrintable(error));
        settle();
    }

    bool saidConnectionBroke() const
    {
        for (const ShownDialog& shown : m_dialogs->shown()) {
            if (shown.message.contains(QStringLiteral("Spojení s databázovým serverem bylo přerušeno. Přihlaste se znovu.")))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        registerApplicationForms();
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    // Removes and recreates `Kvoro.fdb` each time, so `stored` can expect exactly the rows a test
    // made.
    void init()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QFile::remove(m_server.filePath(QStringLiteral("Kvoro.fdb")));
        test::freshDatabase(m_server.folder(), QStringLiteral("Kvoro.fdb"));
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_main = std::make_unique<TaMainForm>();
        m_main->setStartUpLogin(false);
        m_main->show();
        QString error;
        QVERIFY2(m_main->connectWith(login(), &error), qPrintable(error));
        settle();
    }

    void cleanup()
    {
        QList<QPointer<QWidget>> forms; // deleting one may delete others it owns
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TSabForm*>(w))
                forms.append(w);
        }
        for (const QPointer<QWidget>& form : forms) {
            if (auto* editor = qobject_cast<TSabEdit*>(form.data()))
                editor->JenProCteni = true; // no question on the way out
            delete form.data();
        }
        // The main form goes only after every form it opened has been deleted.
        m_main.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    void cleanupTestCase() { m_server.stop(); }

    void newRecordInAnEditor()
    {
        auto* list = openList<TdKodyPoplatkuForm>("actDKodyPoplatku");
        QVERIFY(list);
        list->InsertExecute();
        settle();
        // A `QPointer`, so the later `editor && ...` check sees a null instead of a dangling
        // pointer if the editor was deleted.
        QPointer<TSabEdit> editor = list->lastEditor();
        QVERIFY(editor);
        auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"));
        test::typeText(name, QStringLiteral("Dálniční známka"));

        loseAndLogInAgain([&] {
            QVERIFY(!editor->Zapsat());
            QVERIFY2(saidConnectionBroke(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
            QVERIFY(editor && editor->isVisible());
            QCOMPARE(name->text(), QStringLiteral("Dálniční známka"));
        });
        // The same editor, with the same text, saves once the new login is up.
        QVERIFY(editor->Zapsat());
        settle();
        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU from DOP_KODY_POPLATKU")).toString(), QStringLiteral("Dálniční známka"));
    }

    void rowTypedIntoAGrid()
    {
        TaMestaForm* list = cityBeingTyped(QStringLiteral("Vyškov"));
        QVERIFY(list);

        loseAndLogInAgain([&] {
            QVERIFY(!list->UlozitZaznam());
            QVERIFY2(saidConnectionBroke(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        });
        // The row waited through the new login, and is stored now.
        QCOMPARE(list->IBData()->value(QStringLiteral("NAZEV_MESTA")).toString(), QStringLiteral("Vyškov"));
        // The insert kept through the lost connection is saved under the new login.
        QVERIFY(list->UlozitZaznam());
        settle();
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from ALL_MESTA")).toString(), QStringLiteral("Vyškov"));
        // After the save, the list no longer holds anything as kept, and the one city is its only
        // row.
        QVERIFY(!list->IBData()->keptThroughLostConnection()); // the list was read again
        QCOMPARE(list->IBData()->recordCount(), 1);
    }

    // Kept changes belong to their database: logging in to another one drops them there.
    void keptRowNeverReachesAnotherDatabase()
    {
        test::freshDatabase(m_server.folder(), QStringLiteral("Jina.fdb"));
        TaMestaForm* list = cityBeingTyped(QStringLiteral("Vyškov"));
        QVERIFY(list);
        // Killed directly instead of through `loseAndLogInAgain`, because the new login has to
        // target `Jina.fdb`.
        m_server.kill();
        QVERIFY(!list->UlozitZaznam());
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        LoginValues other = login();
        other.databasePath = m_server.connectionString(QStringLiteral("Jina.fdb"));
        QString error;
        QVERIFY2(m_main->connectWith(other, &error), qPrintable(error));
        settle();
        // Logging in to another database must drop the pending insert.
        QVERIFY(list->IBData()->state() != TMyIBDataSet::State::Insert);
        // The result is not checked. What counts is that `Jina.fdb`, which the main data module
        // now uses, has no city.
        list->UlozitZaznam();
        settle();
        QCOMPARE(m_main->dataModule().database()->selectValue(QStringLiteral("select count(*) from ALL_MESTA")).toInt(), 0);
    }
};

KVORO_GUI_TEST_MAIN(TstLostConnection)
#include "tst_lostconnection.moc"
