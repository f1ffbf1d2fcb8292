/*
 * A data-driven Qt test that types each case into a date, time or timestamp field, once through a
 * bound editor and once through a grid cell. Each run first calls row() to reset record 1 to known
 * values and opens a dataset on it. It then moves the keyboard into the box, replaces the box's
 * text by key presses, and presses Tab to leave. If the input is refused, the test checks the
 * dialog, the focus and that the text and the field are unchanged. If it is accepted, the test
 * posts, commits and reads the value back as the server's own text.
 */
#include "framework/db/TypedDates.h"
#include "framework/forms/FieldBinder.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/ValueEdits.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

using namespace kvoro;

// Dates, times and moments typed key by key into an editor's boxes and into grid cells of a
// real database: what was typed is stored, what is no date or time is refused by the field's
// label with the text and the keyboard left where they were, and an emptied date stores NULL.
class TstDateEntry : public QObject
{
    Q_OBJECT

private:
    test::TestProgramFolder m_folder;
    FbDatabase m_db;

    // Reset before every row, so the value captured as "before" in typed() is always the same. A
    // false result from VyplnUpdate_2 yields null, which QVERIFY(ds) turns into a failure.
    std::unique_ptr<TMyIBDataSet> row()
    {
        m_db.executeImmediate(QStringLiteral("update T_TERMINY set DATUM = '2020-01-01', CAS = '07:00', OKAMZIK = '2020-01-01 07:00' "
                                             "where ID = 1"));
        auto ds = std::make_unique<TMyIBDataSet>(&m_db);
        ds->setObjectName(QStringLiteral("IBDataEdit"));
        ds->setSelectSql(QStringLiteral("select * from T_TERMINY where ID = 1"));
        ds->open();
        if (!VyplnUpdate_2(*ds, QStringLiteral("T_TERMINY")))
            return nullptr;
        return ds;
    }

    // These captions begin the expected refusal messages. Any field other than DATUM or CAS, which
    // here means only OKAMZIK, gets "Příjezd".
    static QString caption(const QString& field)
    {
        return field == QLatin1String("DATUM") ? QStringLiteral("Datum narození")
               : field == QLatin1String("CAS") ? QStringLiteral("Čas odjezdu")
                                               : QStringLiteral("Příjezd");
    }

private slots:
    void initTestCase()
    {
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        m_db.executeImmediate(
            QStringLiteral("create table T_TERMINY (ID integer not null primary key, DATUM date, CAS time, OKAMZIK timestamp)"));
        m_db.executeImmediate(QStringLiteral("insert into T_TERMINY (ID) values (1)"));
        // Fixing today makes the relative inputs predictable. For example, "15" stores 2026-03-15,
        // "+1" stores 2026-03-14 and "-1" stores 2026-03-12.
        setTodayOverride(QDate(2026, 3, 13));
    }

    void cleanupTestCase() { setTodayOverride(QDate()); }

    void typed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // as the database casts it to text; "null"; empty: refused
        QTest::addColumn<QString>("message"); // the refusal
        struct Case
        {
            const char* name;
            const char* field;
            const char* typed;
            const char* stored;
            const char* message;
        };
        const Case cases[] = {
            {"full date", "DATUM", "15.3.1985", "1985-03-15", ""},
            {"date with zeros", "DATUM", "15.03.1985", "1985-03-15", ""},
            {"date as digits", "DATUM", "15031985", "1985-03-15", ""},
            {"day and month with a dot", "DATUM", "15.3.", "2026-03-15", ""},
            {"day and month", "DATUM", "15.3", "2026-03-15", ""},
            {"day", "DATUM", "15", "2026-03-15", ""},
            {"tomorrow", "DATUM", "+1", "2026-03-14", ""},
            {"yesterday", "DATUM", "-1", "2026-03-12", ""},
            {"emptied date", "DATUM", "", "null", ""},
            {"no such date", "DATUM", "31.2.2026", "", "Datum narození není platné datum."},
            {"hour", "CAS", "6", "06:00:00.0000", ""},
            {"three digits", "CAS", "600", "06:00:00.0000", ""},
            {"four digits", "CAS", "0600", "06:00:00.0000", ""},
            {"colon", "CAS", "6:00", "06:00:00.0000", ""},
            {"dot", "CAS", "6.00", "06:00:00.0000", ""},
            {"comma", "CAS", "6,30", "06:30:00.0000", ""},
            {"no such time", "CAS", "25:00", "", "Čas odjezdu není platný čas."},
            {"moment", "OKAMZIK", "15.3.2026 6:30", "2026-03-15 06:30:00.0000", ""},
            {"moment as digits", "OKAMZIK", "15032026 0630", "2026-03-15 06:30:00.0000", ""},
            {"moment of no such time", "OKAMZIK", "15.3.2026 25:00", "", "Příjezd není platné datum a čas."},
        };
        // Each of the 20 cases runs on both paths, giving 40 rows named, for example, "editor:
        // full date".
        for (const char* path : {"editor", "grid"}) {
            for (const Case& c : cases) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(path), QString::fromUtf8(c.name))))
                    << QString::fromLatin1(path) << QString::fromLatin1(c.field) << QString::fromUtf8(c.typed)
                    << QString::fromUtf8(c.stored) << QString::fromUtf8(c.message);
            }
        }
    }

    void typed()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        test::TestDialogs dialogs;
        auto ds = row();
        QVERIFY(ds);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QWidget* box = nullptr; // where the keys go
        std::unique_ptr<FieldBinder> binder;
        DataGrid* grid = nullptr;
        if (path == QLatin1String("editor")) {
            // The editor class follows the column type, and OKAMZIK falls through to DateTimeEdit.
            ValueEdit* edit = field == QLatin1String("DATUM") ? static_cast<ValueEdit*>(new DateEdit(&window))
                              : field == QLatin1String("CAS") ? static_cast<ValueEdit*>(new TimeEdit(&window))
                                                              : static_cast<ValueEdit*>(new DateTimeEdit(&window));
            edit->setAccessibleName(caption(field) + QLatin1Char(':'));
            layout->addWidget(edit);
            // A second focusable widget gives Tab somewhere to go, so an accepted value can be
            // seen leaving the box.
            layout->addWidget(new QLineEdit(&window));
            binder = std::make_unique<FieldBinder>(ds.get());
            binder->bind(edit, field);
            // Fills the editor with the reset values before any key is pressed.
            binder->load();
            box = edit;
        } else {
            grid = new DataGrid(&window);
            DataGrid::Column column;
            column.field = field;
            column.caption = caption(field);
            grid->setColumns({column});
            grid->setDataSet(ds.get());
            grid->setEditable(true);
            layout->addWidget(grid);
        }
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QVariant before = ds->value(field);
        if (grid) {
            grid->view()->setFocus();
            grid->view()->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid->view(), Qt::Key_F2);
            box = QApplication::focusWidget();
        } else {
            box->setFocus();
        }
        QVERIFY(qobject_cast<QLineEdit*>(box));
        // Whatever stood there goes, as Ctrl+A and Backspace take it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        // Nothing while typing, but a whole date, which no further key could change.
        if (grid || !isWholeTypedDate(typed))
            QCOMPARE(ds->value(field), before);
        // Leaving the box is what triggers the check. processEvents lets any refusal dialog and
        // the focus change take effect before the assertions.
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (stored.isEmpty()) {
            QVERIFY2(dialogs.showed(message), qPrintable(dialogs.messages().join(QLatin1Char('|'))));
            QCOMPARE(QApplication::focusWidget(), box); // the keyboard stays
            QCOMPARE(static_cast<QLineEdit*>(box)->text(), typed); // and so does the text
            QCOMPARE(ds->value(field), before);
            if (binder) {
                QString reason;
                // validate() returns the widget at fault and fills in its reason. It must match
                // the dialog's text.
                QCOMPARE(binder->validate(&reason), box); // the editor's check names it too
                QCOMPARE(reason, message);
            }
            // Drops the dataset's pending edit before the row ends.
            ds->cancel();
            return;
        }
        QVERIFY2(dialogs.shown().isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('|'))));
        QVERIFY(QApplication::focusWidget() != box);
        // The value is written and committed with the dataset's transaction kept open, and only
        // then read through m_db.
        ds->post();
        ds->transaction()->commitRetaining();
        // Casting to varchar makes the server format the value itself, for example "06:00:00.0000"
        // for a time. A NULL result is mapped to "null" to match the emptied-date case.
        const QVariant inDatabase =
            m_db.selectValue(QStringLiteral("select cast(%1 as varchar(40)) from T_TERMINY where ID = 1").arg(field));
        QCOMPARE(inDatabase.isNull() ? QStringLiteral("null") : inDatabase.toString(), stored);
    }
};

KVORO_GUI_TEST_MAIN(TstDateEntry)
#include "tst_dateentry.moc"
