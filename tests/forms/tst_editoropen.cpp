#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/db/SqlMonitor.h"
#include "masterdata/TdKodyPoplatkuEditForm.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QPointer>
#include <QTest>

using namespace kvoro;

// Opening an editor asks the server only for the record: what the relation looks like is read by
// the first editor of the connection and remembered, until the next login.
class TstEditorOpen : public QObject
{
    Q_OBJECT

private:
    test::TestProgramFolder m_folder;
    test::TestDialogs m_dialogs;
    std::unique_ptr<TaMainForm> m_main;

    // The statements the server ran while a new editor of the fee codes opened.
    QStringList statementsOfANewEditor()
    {
        QStringList lines;
        SqlMonitor::setSink([&lines](const QString& line) { lines.append(line); });
        QPointer<TdKodyPoplatkuEditForm> editor = new TdKodyPoplatkuEditForm;
        editor->TypEditace = EditMode::New;
        editor->show();
        QCoreApplication::processEvents();
        SqlMonitor::clearSink();
        const bool opened = editor->IBDataEdit()->state() == TMyIBDataSet::State::Insert;
        editor->Zmeneno = false;
        delete editor.data();
        return opened ? lines : QStringList{QStringLiteral("not opened")};
    }

    static int metadataReads(const QStringList& lines)
    {
        return int(
            std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(QLatin1String("RDB$RELATION_FIELDS")); }));
    }

    bool login()
    {
        LoginValues values;
        values.user = QStringLiteral("SYSDBA");
        values.databasePath = m_main->dataModule().database()->databaseName();
        return m_main->connectWith(values);
    }

private slots:
    void initTestCase()
    {
        registerApplicationForms();
        m_main = std::make_unique<TaMainForm>();
        m_main->setStartUpLogin(false);
        LoginValues values;
        values.user = QStringLiteral("SYSDBA");
        values.databasePath = test::freshDatabase(m_folder.path());
        QVERIFY(m_main->connectWith(values));
    }

    void secondEditorReadsNoMetadata()
    {
        const QStringList first = statementsOfANewEditor();
        QVERIFY2(!first.contains(QStringLiteral("not opened")),
                 qPrintable(m_dialogs.shown().isEmpty() ? QString() : m_dialogs.shown().last().message));
        QCOMPARE(metadataReads(first), 1);
        const QStringList second = statementsOfANewEditor();
        QVERIFY2(!second.contains(QStringLiteral("not opened")), "the second editor did not open");
        QCOMPARE(metadataReads(second), 0);
        QVERIFY2(second.size() < first.size(), qPrintable(second.join(QLatin1Char('\n'))));

        // A new login may meet another schema: it reads the relation again.
        QVERIFY(login());
        QCOMPARE(metadataReads(statementsOfANewEditor()), 1);
    }
};

KVORO_GUI_TEST_MAIN(TstEditorOpen)
#include "tst_editoropen.moc"
