/*
 * Tests FieldBinder against a real embedded database. initTestCase creates a database file in a
 * temporary directory, with a MENY table of two currencies and a JIZDY table holding one row. Each
 * test opens that row through record(), binds widgets to its fields, and then checks both sides.
 * It reads the widget after load() and the dataset after typing, after leaving a box or after
 * commit(). Every test binds its widgets before calling load(), so the widgets start from the
 * record's current values.
 */
#include "framework/forms/FieldBinder.h"
#include "framework/routines/EditKeys.h"
#include "framework/routines/ValueEdits.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kvoro;

// Editor controls bound to a record of a real embedded database: what the user sees is what
// the record stores.
class TstFieldBinder : public QObject
{
    Q_OBJECT

private:
    // Holds the database file for the whole run; the directory and the file go away with the test
    // object.
    QTemporaryDir m_dir;
    FbDatabase m_db;
    std::unique_ptr<test::TestDialogs> m_dialogs;

    // Opens one JIZDY row by key with cached updates on. Edits made by the binder stay in this
    // dataset, and the checks read them back from the dataset, not from the database.
    std::unique_ptr<TMyIBDataSet> record(int id)
    {
        auto ds = std::make_unique<TMyIBDataSet>(&m_db);
        ds->setSelectSql(QStringLiteral("select * from JIZDY where ID = :ID"));
        ds->setParam(QStringLiteral("ID"), id);
        ds->setCachedUpdates(true);
        ds->open();
        return ds;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db.createDatabase(test::embeddedParams(m_dir.filePath(QStringLiteral("binder.fdb"))));
        m_db.executeImmediate(QStringLiteral("create table MENY (ID integer not null primary key, ZKRATKA varchar(5))"));
        m_db.executeImmediate(QStringLiteral("create table JIZDY (ID integer not null primary key, AKTIVNI char(1), SPORNA char(1), "
                                             "DATUM date, ODJEZD time, ID_MENY integer)"));
        m_db.executeImmediate(QStringLiteral("insert into MENY values (1, 'CZK')"));
        m_db.executeImmediate(QStringLiteral("insert into MENY values (2, 'EUR')"));
        // Row 1 starts with AKTIVNI, SPORNA and ODJEZD null, so the tests can see what the binder
        // does with empty fields. Its ID_MENY of 2 is the EUR row that the look-up test expects to
        // be selected.
        m_db.executeImmediate(QStringLiteral("insert into JIZDY values (1, null, null, '2024-05-06', null, 2)"));
    }

    // Each test gets fresh dialogs, so answers or messages left by an earlier test cannot leak
    // into it.
    void init() { m_dialogs = std::make_unique<test::TestDialogs>(); }

    // Flags never clicked are stored as 'F' (or '*' for a grey three-state box), not left empty.
    void untouchedCheckBoxesAreStored()
    {
        auto ds = record(1);
        QWidget window;
        auto* active = new QCheckBox(&window);
        auto* disputed = new QCheckBox(&window);
        // Only a three-state box can show a null field as grey; a plain box has no third state.
        disputed->setTristate(true);
        FieldBinder binder(ds.get());
        binder.bind(active, QStringLiteral("AKTIVNI"));
        binder.bind(disputed, QStringLiteral("SPORNA"));
        binder.load();
        QCOMPARE(disputed->checkState(), Qt::PartiallyChecked); // no value yet: grey
        // load() only fills the widgets: it writes nothing back, so both fields are still null
        // until commit().
        QVERIFY(ds->isNull(QStringLiteral("AKTIVNI")) && ds->isNull(QStringLiteral("SPORNA")));
        binder.commit();
        QCOMPARE(ds->value(QStringLiteral("AKTIVNI")).toString(), QStringLiteral("F"));
        QCOMPARE(ds->value(QStringLiteral("SPORNA")).toString(), QStringLiteral("*"));
    }

    // An empty date shows as an empty box; a date emptied by the keyboard stays empty and the
    // row gets no date once the box is left; nothing reaches the row while keys arrive.
    void datesMayBeEmpty()
    {
        auto ds = record(1);
        QWidget window;
        auto* date = new DateEdit(&window);
        date->setAccessibleName(QStringLiteral("Datum:"));
        // Gives Tab somewhere to go, so leaving the date box is a real focus change that the test
        // can check.
        auto* next = new QLineEdit(&window);
        FieldBinder binder(ds.get());
        binder.bind(date, QStringLiteral("DATUM"));
        binder.load();
        window.show();
        window.activateWindow();
        // Simulated keys only reach the box once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(date->text(), QStringLiteral("6.5.2024"));
        // Counts changed() from here on; leaving the emptied box must emit it exactly once.
        QSignalSpy changed(&binder, &FieldBinder::changed);
        date->setFocus();
        // Ctrl+A selects the whole date so that the single Backspace empties the box.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(date, Qt::Key_Backspace);
        QCOMPARE(ds->value(QStringLiteral("DATUM")).toDate(), QDate(2024, 5, 6)); // still typing
        // Leaving the box is what writes the empty text to the row, as null rather than as an
        // invalid date.
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QVERIFY(ds->isNull(QStringLiteral("DATUM")));
        QCOMPARE(date->text(), QString());
        QCOMPARE(changed.size(), 1);
        date->setFocus();
        // Typing only a day, 7, then Return gives the 7th of today's month and year; Return
        // commits just as leaving the box does.
        QTest::keyClicks(date, QStringLiteral("7"));
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(ds->value(QStringLiteral("DATUM")).toDate(), QDate(today().year(), today().month(), 7));
        // A date set by code goes to the row at once, with no focus change needed.
        date->setDate(QDate(2024, 6, 1));
        QCOMPARE(ds->value(QStringLiteral("DATUM")).toDate(), QDate(2024, 6, 1));
        // The row is made null behind the binder's back; load() must then clear the box rather
        // than keep the last date.
        ds->cancel();
        ds->edit();
        ds->setValue(QStringLiteral("DATUM"), QVariant());
        binder.load();
        QCOMPARE(date->text(), QString());
    }

    // A time the entry helper rewrote ("830" → "08:30") reaches the record.
    void correctedTextReachesTheRecord()
    {
        auto ds = record(1);
        QWidget window;
        auto* departure = new QLineEdit(&window);
        FieldBinder binder(ds.get());
        binder.bind(departure, QStringLiteral("ODJEZD"));
        // The entry helper is installed after bind(), and the rewritten text still has to reach
        // the field.
        installTimeEntry(departure);
        binder.load();
        departure->setFocus();
        test::typeText(departure, QStringLiteral("830"));
        QTest::keyClick(departure, Qt::Key_Return);
        QCOMPARE(departure->text(), QStringLiteral("08:30"));
        // Lets queued events run, so the rewritten text is written before the dataset is read.
        QCoreApplication::processEvents();
        QCOMPARE(ds->value(QStringLiteral("ODJEZD")).toTime(), QTime(8, 30)); // as soon as typing ends
        binder.commit();
        QString message;
        // The test expects validate() to return false for the corrected time; if it returns true,
        // message is printed as the reason.
        QVERIFY2(!binder.validate(&message), qPrintable(message));
        // commit() must keep the corrected 08:30 and not write the raw typed text back over it.
        QCOMPARE(ds->value(QStringLiteral("ODJEZD")).toTime(), QTime(8, 30));
    }

    // A look-up opened after the record (or re-read later) still shows the record's value.
    void lookUpFilledWhenItOpens()
    {
        auto ds = record(1);
        // The look-up dataset is created but left closed until after load(), to cover a look-up
        // that opens later.
        TMyIBDataSet currencies(&m_db);
        currencies.setSelectSql(QStringLiteral("select ID, ZKRATKA from MENY order by ID"));
        QWidget window;
        auto* currency = new QComboBox(&window);
        FieldBinder binder(ds.get());
        // The box lists ZKRATKA and stores the matching ID in ID_MENY, so ID_MENY 2 shows as EUR.
        binder.bind(currency, QStringLiteral("ID_MENY"), &currencies, QStringLiteral("ID"), QStringLiteral("ZKRATKA"));
        binder.load();
        QCOMPARE(currency->count(), 0);
        currencies.open();
        QCOMPARE(currency->count(), 2);
        QCOMPARE(currency->currentText(), QStringLiteral("EUR"));
        QVERIFY(!ds->isModified()); // filling the box is not the user's change

        // A third currency checks that reopening the look-up refills the list without losing the
        // selection. The delete below restores two rows for any test that runs later.
        m_db.executeImmediate(QStringLiteral("insert into MENY values (3, 'USD')"));
        currencies.close();
        currencies.open();
        QCOMPARE(currency->count(), 3);
        QCOMPARE(currency->currentText(), QStringLiteral("EUR"));
        m_db.executeImmediate(QStringLiteral("delete from MENY where ID = 3"));
    }
};

KVORO_GUI_TEST_MAIN(TstFieldBinder)
#include "tst_fieldbinder.moc"
