#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/dialogs/GuiDialogService.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailEdit.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/DataGrid.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace kvoro;

// Where typing goes, tried as a user does: real windows on an X display with a window manager,
// keys pressed through the X server, so each lands in the window the window manager gave the
// keyboard to, not in the widget a test names.
class TstKeyboardFocus : public QObject
{
    Q_OBJECT
public:
    explicit TstKeyboardFocus(const test::XvfbSession& session) : m_session(session) {}

private:
    const test::XvfbSession& m_session;
    std::unique_ptr<test::XKeyboard> m_keys;
    std::unique_ptr<GuiDialogService> m_dialogs;
    std::unique_ptr<test::MainWindowSession> m_client;
    TaMainForm* m_main = nullptr;
    // A message nobody expected would wait for an answer for ever: it is noted and closed.
    QTimer m_unexpectedDialogs;
    QStringList m_unexpected;
    QPointer<QWidget> m_expectedDialog;

    FbDatabase& db() { return m_client->database(); }
    QVariant stored(const QString& sql) { return db().selectValue(sql); }

    // A user looks before typing: waits until the window is drawn and, for a moment, until the
    // window manager has given it the keyboard; where the keys then land is what is checked.
    void waitUntilShown(QWidget* window)
    {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const bool focused = QTest::qWaitFor([&] { return m_keys->focusWindow() == window->winId(); }, 5000);
        Q_UNUSED(focused);
    }

    // The list with a row selected and the keyboard in its grid: the state in which keys that
    // miss the editor do harm (Ctrl+Enter opens the row's "-oprava záznamu").
    TdKodyPoplatkuForm* openFeeList()
    {
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (1, 1, 'Parkovne')"));
        db().executeImmediate(QStringLiteral("set generator GEN_DOP_KODY_POPLATKU_ID to 1"));
        db().executeImmediate(QStringLiteral("set generator GEN_DOP_KODY_POPLATKU_CISLO to 1"));
        auto* list = new TdKodyPoplatkuForm;
        list->TypFormulare = 1;
        list->show();
        list->activateWindow();
        if (!QTest::qWaitForWindowActive(list))
            return nullptr;
        setGridCurrentRow(list->Grid(), 0);
        dataGrid(list->Grid())->view()->setFocus();
        return list;
    }

    static QList<QWidget*> editWindowsOfRows()
    {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle().endsWith(QStringLiteral("-oprava záznamu")))
                found.append(w);
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        if (!m_session.serverRunning())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + m_session.error()));
        QVERIFY2(m_session.windowManagerRunning(), qPrintable(m_session.error()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_keys = std::make_unique<test::XKeyboard>(m_session.display());
        QVERIFY(m_keys->isOpen());
        registerApplicationForms();
        m_unexpectedDialogs.setInterval(3000);
        connect(&m_unexpectedDialogs, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_expectedDialog)
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            m_unexpected.append(box ? box->text() : modal->windowTitle());
            modal->close();
        });
    }

    void init()
    {
        m_dialogs = std::make_unique<GuiDialogService>();
        DialogService::setInstance(m_dialogs.get());
        m_client = std::make_unique<test::MainWindowSession>(test::MainWindowSession::Dialogs::Own);
        QVERIFY(m_client->isConnected());
        m_main = &m_client->mainForm();
        m_unexpected.clear();
        m_unexpectedDialogs.start();
    }

    void cleanup()
    {
        m_unexpectedDialogs.stop();
        QVERIFY2(m_unexpected.isEmpty(), qPrintable(m_unexpected.join(QLatin1Char('|'))));
        QList<QPointer<QWidget>> boxes;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(w))
                boxes.append(w);
        }
        for (const QPointer<QWidget>& w : boxes)
            delete w.data();
        m_client.reset();
        DialogService::setInstance(nullptr);
        m_dialogs.reset();
    }

    // F3 in the list opens the new-record editor; what is typed then goes into it, and
    // Ctrl+Enter stores it, whether editors are tool windows or listed in the taskbar.
    void newRecordEditorTakesTheKeyboard_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::newRow("tool window") << false;
        QTest::newRow("listed in the taskbar") << true;
    }

    void newRecordEditorTakesTheKeyboard()
    {
        QFETCH(bool, listed);
        m_main->setOption(QStringLiteral("ItemZobrazovatNaPanelu"), listed);
        TdKodyPoplatkuForm* list = openFeeList();
        QVERIFY(list);
        m_keys->press("F3");
        QTRY_VERIFY(list->lastEditor());
        QPointer<TSabEdit> editor = list->lastEditor(); // it deletes itself once closed
        waitUntilShown(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Kódy poplatků -nový záznam"));

        m_keys->type(QStringLiteral("Dalnicni znamka"));
        auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"));
        QTRY_COMPARE(name->text(), QStringLiteral("Dalnicni znamka"));
        m_keys->press("Return", true);
        QTRY_COMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU from DOP_KODY_POPLATKU where CISLO_KODU = 2")).toString(),
                 QStringLiteral("Dalnicni znamka"));
        QTRY_VERIFY(!editor || !editor->isVisible());
        QVERIFY(editWindowsOfRows().isEmpty());
    }

    // The message about a missing value takes the keyboard itself (Enter closes it), then gives
    // it back to the field it named: typing fills the description and Ctrl+Enter stores.
    void afterAMessageTypingFillsTheNamedField()
    {
        TdKodyPoplatkuForm* list = openFeeList();
        QVERIFY(list);
        m_keys->press("F3");
        QTRY_VERIFY(list->lastEditor());
        QPointer<TSabEdit> editor = list->lastEditor();
        waitUntilShown(editor);
        // The number field has the keyboard; the description, which the message names, not.
        editor->findChild<QLineEdit*>(QStringLiteral("edCISLO_KODU"))->setFocus();

        // The message runs its own event loop: it is answered from inside it.
        QString shownText;
        bool boxHadKeyboard = false;
        QTimer answer;
        answer.setInterval(20);
        QElapsedTimer waited;
        waited.start();
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_expectedDialog = box;
            shownText = box->text();
            if (QApplication::activeWindow() == box) {
                boxHadKeyboard = true;
                answer.stop();
                m_keys->press("Return");
            } else if (waited.elapsed() > 5000) {
                answer.stop();
                box->reject(); // never left hanging
            }
        });
        answer.start();
        m_keys->press("Return", true);
        QTRY_VERIFY(!answer.isActive());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(shownText, QStringLiteral("Popis musí být zadán."));
        QVERIFY2(boxHadKeyboard, "the message did not get the keyboard");

        waitUntilShown(editor);
        m_keys->type(QStringLiteral("Myto"));
        auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"));
        QTRY_COMPARE(name->text(), QStringLiteral("Myto"));
        m_keys->press("Return", true);
        QTRY_COMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU where NAZEV_KODU = 'Myto'")).toInt(), 1);
        QVERIFY(editWindowsOfRows().isEmpty());
    }

    // A detail row's editor, opened over its owner, takes the keyboard from the owner.
    void detailEditorTakesTheKeyboard()
    {
        struct Detail : TSabDetailEdit
        {
            explicit Detail(QWidget* owner) : TSabDetailEdit(owner)
            {
                GeneratorID = QStringLiteral("GEN_ALL_MESTA_ID");
                addText(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Název:"));
                addText(QStringLiteral("PSC"), QStringLiteral("PSČ:"));
            }
        };
        QWidget owner;
        auto* ownerField = new QLineEdit(&owner);
        owner.show();
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        ownerField->setFocus();
        TMyIBDataSet rows(&db());
        rows.setSelectSql(QStringLiteral("select * from ALL_MESTA"));
        rows.setCachedUpdates(true);
        rows.open();

        QPointer<Detail> detail = new Detail(&owner);
        detail->setDetailDataset(&rows);
        detail->TypEditace = EditMode::New;
        detail->show();
        waitUntilShown(detail);
        m_keys->type(QStringLiteral("Cheb"));
        QTRY_COMPARE(detail->findChild<QLineEdit*>(QStringLiteral("edNAZEV_MESTA"))->text(), QStringLiteral("Cheb"));
        QVERIFY(ownerField->text().isEmpty());
        m_keys->press("Return", true);
        QTRY_VERIFY(!detail || !detail->isVisible());
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.valueAt(0, rows.fieldIndex(QStringLiteral("NAZEV_MESTA"))).toString(), QStringLiteral("Cheb"));
    }
};

int main(int argc, char* argv[])
{
    // The display outlives the application that draws on it.
    test::XvfbSession session;
    if (session.serverRunning()) {
        qputenv("DISPLAY", session.display());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // only to report the skip
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TstKeyboardFocus test(session);
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_keyboardfocus.moc"
