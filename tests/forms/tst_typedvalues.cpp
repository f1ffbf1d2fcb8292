/*
 * Pushes values typed as text into each kind of column of one table row and checks that each is
 * either stored exactly or refused with a Czech message, leaving the column null. Every case runs
 * three ways: straight into the dataset, through a `QLineEdit` bound by `FieldBinder`, and through
 * an editable `DataGrid` cell. Each row of `typedValue` reopens the same database row after
 * clearing it, so no row's result leaks into the next. Refusals are gathered from the binder, from
 * `FbError`s on post or commit, and from dialogs captured during the row. The outcome is judged by
 * the database's own text cast of the column.
 */
#include "framework/forms/FieldBinder.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DataRoutines.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// What a user types into a field of each kind of column, through an editor's box, a grid cell
// and the dataset itself: it is stored exactly, or refused with a Czech sentence and nothing is
// stored. Nothing is rounded or cut on the way.
class TstTypedValues : public QObject
{
    Q_OBJECT

private:
    // Folder holding the fresh database file; `m_db` stays connected for the whole test case and
    // serves every row.
    test::TestProgramFolder m_folder;
    FbDatabase m_db;

    // Every column under test is reset to null first, since a refused value is recognised later by
    // the column still being null.
    std::unique_ptr<TMyIBDataSet> row()
    {
        m_db.executeImmediate(QStringLiteral("update T_HODNOTY set CASTKA = null, CENA = null, POCET = null, MALE = null, KOD = null, "
                                             "DATUM = null where ID = 1"));
        auto ds = std::make_unique<TMyIBDataSet>(&m_db);
        ds->setObjectName(QStringLiteral("IBDataEdit"));
        ds->setSelectSql(QStringLiteral("select * from T_HODNOTY where ID = 1"));
        ds->open();
        // Without update statements the dataset cannot post; returning null makes `typedValue`
        // stop at its `QVERIFY(ds)`.
        if (!VyplnUpdate_2(*ds, QStringLiteral("T_HODNOTY")))
            return nullptr;
        return ds;
    }

private slots:
    void initTestCase()
    {
        // Only row ID 1 exists, with all other columns null; each column's declared type sets the
        // limits the cases probe.
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        m_db.executeImmediate(
            QStringLiteral("create table T_HODNOTY (ID integer not null primary key, CASTKA numeric(18,3), CENA numeric(9,2), "
                           "POCET integer, MALE smallint, KOD varchar(10), DATUM date)"));
        m_db.executeImmediate(QStringLiteral("insert into T_HODNOTY (ID) values (1)"));
    }

    void typedValue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // as the database casts it to text; empty: refused
        QTest::addColumn<QString>("message"); // part of the refusal
        struct Case
        {
            const char* name;
            const char* field;
            const char* typed;
            const char* stored;
            const char* message;
        };
        // The cases pair limits around each type. "stored" is the database's varchar cast, so
        // numeric(18,3) always shows three decimals ("1,5" becomes "1.500") and a date shows as
        // "2024-05-17".
        const Case cases[] = {
            {"amount with a comma", "CASTKA", "1,5", "1.500", ""},
            {"amount with group spaces", "CASTKA", "12 345,6", "12345.600", ""},
            {"amount with zeros past its decimals", "CASTKA", "1.2340", "1.234", ""},
            {"amount with a decimal too many", "CASTKA", "1.2345", "", "má víc desetinných míst, než položka dovoluje (nejvýše 3)"},
            {"largest amount of its precision", "CASTKA", "999999999999999.999", "999999999999999.999", ""},
            {"largest amount it stores", "CASTKA", "9223372036854775.807", "9223372036854775.807", ""},
            {"amount past the range", "CASTKA", "9999999999999999.999", "",
             "Hodnota „9999999999999999.999“ je mimo rozsah položky CASTKA."},
            {"amount that is no number", "CASTKA", "12a", "", "není číslo"},
            {"price at the top of its range", "CENA", "21474836.47", "21474836.47", ""},
            {"price past the range", "CENA", "99999999.99", "", "Hodnota „99999999.99“ je mimo rozsah položky CENA."},
            {"price with a decimal too many", "CENA", "0,005", "", "nejvýše 2"},
            {"integer at the top", "POCET", "2147483647", "2147483647", ""},
            {"integer past the top", "POCET", "2147483648", "", "Hodnota „2147483648“ je mimo rozsah položky POCET."},
            {"integer with a fraction", "POCET", "1,5", "", "není celé číslo"},
            {"integer with zero decimals", "POCET", "7,00", "7", ""},
            {"small integer at the bottom", "MALE", "-32768", "-32768", ""},
            {"small integer past the top", "MALE", "32768", "", "je mimo rozsah položky MALE"},
            {"text that fits", "KOD", "Žluťoučký", "Žluťoučký", ""},
            {"text too long", "KOD", "ABCDEFGHIJK", "", "10 znaků"},
            {"text with a control character", "KOD",
             "A\x01"
             "B",
             "", "řídicí znak"},
            {"text the database cannot hold", "KOD", "\xe4\xb8\xad", "", "Text obsahuje znak, který databáze neumí uložit"},
            {"date typed the Czech way", "DATUM", "17.5.2024", "2024-05-17", ""},
            {"date that does not exist", "DATUM", "31.2.2024", "", "není platné datum"},
        };
        // Every case is added once per path; the row name is prefixed with the path, so "grid:
        // text too long" and "editor: text too long" fail separately.
        for (const char* path : {"dataset", "editor", "grid"}) {
            for (const Case& c : cases) {
                // A box takes no control characters from the keyboard; grids and code may pass them.
                if (qstrcmp(path, "editor") == 0 && QByteArray(c.typed).contains('\x01'))
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(path), QString::fromUtf8(c.name))))
                    << QString::fromLatin1(path) << QString::fromLatin1(c.field) << QString::fromUtf8(c.typed)
                    << QString::fromUtf8(c.stored) << QString::fromUtf8(c.message);
            }
        }
    }

    void typedValue()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        test::TestDialogs dialogs;
        auto ds = row();
        QVERIFY(ds);
        QStringList said;
        // Stays true unless one of the paths refuses. The dataset path has no check of its own, so
        // a refusal there can only come from post, commit or a dialog.
        bool taken = true;
        std::unique_ptr<QLineEdit> box;
        std::unique_ptr<FieldBinder> binder;
        std::unique_ptr<DataGrid> grid;
        if (path == QLatin1String("dataset")) {
            ds->edit();
            ds->setValue(field, typed);
        } else if (path == QLatin1String("editor")) {
            box = std::make_unique<QLineEdit>();
            binder = std::make_unique<FieldBinder>(ds.get());
            binder->bind(box.get(), field);
            binder->load();
            box->show();
            // Typed key by key like a user, so the box's own input handling takes part.
            test::typeText(box.get(), typed);
            // A number waits for the box to be left; the editor's save hands it over first.
            binder->commit();
            QString reason;
            // A true result from `validate` is counted as a refusal, with its reason recorded.
            if (binder->validate(&reason)) {
                said << reason;
                taken = false;
            }
        } else {
            grid = std::make_unique<DataGrid>();
            DataGrid::Column column;
            column.field = field;
            column.caption = field;
            grid->setColumns({column});
            grid->setDataSet(ds.get());
            grid->setEditable(true);
            grid->show();
            QAbstractItemModel* model = grid->view()->model();
            // The grid path reports a refusal through `setData` returning false.
            taken = model->setData(model->index(0, 0), typed);
        }
        // Only a value that was taken is posted and committed; an `FbError` from either step is a
        // refusal carrying the server's text.
        if (taken) {
            try {
                ds->post();
                ds->transaction()->commitRetaining();
            } catch (const FbError& e) {
                said << e.text();
                taken = false;
            }
        }
        // Message and detail are joined, so the expected fragment may come from either part of a
        // dialog.
        for (const ShownDialog& shown : dialogs.shown())
            said << shown.message + QLatin1Char(' ') + shown.detail;

        // Read through `m_db`'s own query, so the check sees what was committed rather than the
        // dataset's buffer.
        const QVariant inDatabase =
            m_db.selectValue(QStringLiteral("select cast(%1 as varchar(40)) from T_HODNOTY where ID = 1").arg(field));
        // An empty "stored" means a refusal is expected: the value was not taken, some recorded
        // text contains the fragment, and the column is still null.
        if (stored.isEmpty()) {
            QVERIFY2(!taken, qPrintable(inDatabase.toString()));
            QVERIFY2(said.join(QLatin1Char('|')).contains(message), qPrintable(said.join(QLatin1Char('|'))));
            QVERIFY(inDatabase.isNull()); // nothing stored
        } else {
            // On acceptance, any recorded text, even a dialog, fails the row, so a warning shown
            // alongside a stored value is caught.
            QVERIFY2(taken && said.isEmpty(), qPrintable(said.join(QLatin1Char('|'))));
            QCOMPARE(inDatabase.toString(), stored);
        }
    }
};

KVORO_GUI_TEST_MAIN(TstTypedValues)
#include "tst_typedvalues.moc"
