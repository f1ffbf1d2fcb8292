/*
 * Tests the data grid widget against an embedded database file created once in a temporary folder,
 * driving it with mouse clicks, key presses, drag events and menu actions as a user would. A
 * single connection serves every test: initTestCase creates the tables, and init reloads the same
 * eight customers before each test, so a customer's source row is always its ID minus one. The
 * helpers build a data set on that table, show a grid over it and read the visible lines back.
 * TestDialogs records each message the grid shows and hands back queued answers and file names, so
 * dialogs never block. Later tests run the routine functions that forms call on their grids, such
 * as deleting, refreshing, moving rows and summing.
 */
#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/TypedDates.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/grid/GridRoutines.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QXmlStreamReader>

using namespace kvoro;

namespace {

using Key = DataGrid::SortKey;

// The first sheet of an .xlsx, row by row; each cell "n:" + number or "s:" + text.
QList<QStringList> sheetRows(const QString& path)
{
    // The sheet is read by piping one entry of the archive through the external unzip tool, so the
    // tool must be on the PATH. The wait is capped at thirty seconds.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    // On failure a single row is returned holding the error text, so a comparison against the
    // expected rows fails and shows why, rather than comparing against an empty list.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {{QStringLiteral("not a zip with xl/worksheets/sheet1.xml: ") + QString::fromLocal8Bit(unzip.readAllStandardError())}};
    QList<QStringList> rows;
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    // column and type are set by each cell element and used by its value child, which the reader
    // reaches on a later iteration.
    int column = 0;
    QString type;
    while (!xml.atEnd()) {
        // Only start elements are examined. The text of a value is pulled by readElementText when
        // its element is reached.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("row")) {
            rows.append(QStringList());
        } else if (name == QLatin1String("c")) {
            // A reference such as "AB3" gives the column from its letters in base 26 with A as 1,
            // and the digits are ignored. For "AB3", A gives 0*26+1 = 1 and B gives 1*26+2 = 28,
            // which becomes 27 once made zero-based.
            const QString ref = xml.attributes().value(QLatin1String("r")).toString();
            column = 0;
            for (QChar c : ref) {
                if (c.isLetter())
                    column = column * 26 + (c.unicode() - 'A' + 1);
            }
            --column;
            // "inlineStr" and "s" mark text cells. An absent attribute gives an empty string,
            // which is treated as a number.
            type = xml.attributes().value(QLatin1String("t")).toString();
            // Skipped cells are padded with empty strings so later values keep their columns. A
            // customer with no date therefore exports a row whose first cell is empty.
            while (rows.last().size() < column)
                rows.last().append(QString());
        } else if (name == QLatin1String("v") || name == QLatin1String("t")) {
            // The prefix comes from the type of the enclosing cell. The element's text follows it
            // verbatim, with no lookup of shared strings.
            rows.last().append(
                (type == QLatin1String("inlineStr") || type == QLatin1String("s") ? QStringLiteral("s:") : QStringLiteral("n:"))
                + xml.readElementText());
        }
    }
    return rows;
}

// Types text the way a keyboard does, Czech letters included (QTest::keyClicks takes ASCII only).
void type(QWidget* widget, const QString& text)
{
    // Each character is sent synchronously as a press and a release carrying the character as
    // event text, with Qt::Key_unknown as the key code. Text widgets insert the event text, which
    // lets letters outside ASCII through.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

// The data grid over a real embedded database, driven the way a user drives it.
class TstDataGrid : public QObject
{
    Q_OBJECT

private:
    // Holds the database file and every settings, ini and export file the tests write. It is
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // A single connection serves all tests. Data sets built by customers() and the tests' direct
    // statements and checks all go through it.
    FbDatabase m_db;
    // Records the dialogs shown and answers them from queued buttons and texts. init clears it.
    test::TestDialogs m_dialogs;

    // The select is ordered by ID, so after init a source row holds the customer whose ID is one
    // higher. Modify and delete locate the row by its old ID. The data set is opened before it is
    // returned. OnDemand mode is passed where a test needs rows fetched in batches.
    std::unique_ptr<TMyIBDataSet> customers(TMyIBDataSet::FetchMode mode = TMyIBDataSet::FetchMode::All)
    {
        auto ds = std::make_unique<TMyIBDataSet>(&m_db);
        ds->setObjectName(QStringLiteral("IBData"));
        ds->setSelectSql(QStringLiteral("select ID, NAZEV, MESTO, CASTKA, DATUM, FLAGDEL from ZAKAZNICI order by ID"));
        ds->setModifySql(QStringLiteral("update ZAKAZNICI set NAZEV = :NAZEV, MESTO = :MESTO, CASTKA = :CASTKA, DATUM = :DATUM, "
                                        "FLAGDEL = :FLAGDEL where ID = :OLD_ID"));
        ds->setInsertSql(QStringLiteral("insert into ZAKAZNICI (ID, NAZEV, MESTO, CASTKA, DATUM, FLAGDEL) "
                                        "values (:ID, :NAZEV, :MESTO, :CASTKA, :DATUM, :FLAGDEL)"));
        ds->setDeleteSql(QStringLiteral("delete from ZAKAZNICI where ID = :OLD_ID"));
        ds->setFetchMode(mode);
        ds->open();
        return ds;
    }

    // FLAGDEL is selected but gets no column. The grid still strikes out the rows where it is 'T',
    // as retiredRowsAndCustomCells checks. ID is counted and CASTKA summed in the footer and in
    // the group rows.
    static QList<DataGrid::Column> columns()
    {
        QList<DataGrid::Column> list;
        auto add = [&list](const char* field, const char* caption, SummaryKind summary = SummaryKind::None) {
            DataGrid::Column c;
            c.field = QString::fromLatin1(field);
            c.caption = QString::fromUtf8(caption);
            c.summary = summary;
            list.append(c);
        };
        add("ID", "Číslo", SummaryKind::Count);
        add("NAZEV", "Název");
        add("MESTO", "Město");
        add("CASTKA", "Částka", SummaryKind::Sum);
        add("DATUM", "Datum");
        return list;
    }

    // Columns are set before the data set. The fixed 720x360 size is what the width tests resize
    // back to. Waiting for exposure gives the header real section geometry, which clickHeader
    // needs. A failed wait only warns.
    static std::unique_ptr<DataGrid> shownGrid(TMyIBDataSet* ds, const QList<DataGrid::Column>& cols = columns())
    {
        auto grid = std::make_unique<DataGrid>();
        grid->setColumns(cols);
        grid->setDataSet(ds);
        grid->resize(720, 360);
        grid->show();
        if (!QTest::qWaitForWindowExposed(grid.get()))
            qWarning("grid window not exposed");
        return grid;
    }

    // NAZEV of the lines in view order; group headers as "[label]".
    static QStringList lines(const DataGrid& grid)
    {
        // For a data row, the name is read from the data set's second field through sourceRow.
        // This matches NAZEV only for selects that list ID first and NAZEV second.
        QStringList result;
        const auto* model = grid.model();
        for (int v = 0; v < grid.viewRowCount(); ++v) {
            if (grid.isGroupRow(v))
                result << QLatin1Char('[') + model->index(v, 0).data(GridModel::GroupLabelRole).toString() + QLatin1Char(']');
            else
                result << grid.dataSet()->valueAt(grid.sourceRow(v), 1).toString();
        }
        return result;
    }

    static void clickHeader(DataGrid& grid, const QString& field, Qt::KeyboardModifiers modifiers = {})
    {
        // The click lands at the middle of the column's visible section, six pixels down in the
        // header viewport, so the column must be scrolled into view. Qt::ControlModifier makes the
        // click add a sort key instead of replacing the keys.
        QHeaderView* header = grid.view()->header();
        const int logical = grid.model()->columnOfField(field);
        const QPoint pos(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, 6);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, pos);
    }

    template <typename T>
    static T* child(const QObject& parent, const char* name)
    {
        // Searches recursively by object name. A missing child gives a null pointer, which the
        // tests dereference at once.
        return parent.findChild<T*>(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole class. Each test leaves these tables to init or restores them
        // itself.
        QVERIFY(m_dir.isValid());
        m_db.createDatabase(test::embeddedParams(m_dir.filePath(QStringLiteral("grid.fdb"))));
        // The check on CASTKA lets inGridEditReachesTheDatabase provoke a refusal from the server:
        // 99999999 is not below 10000000.
        m_db.executeImmediate(QStringLiteral("create table ZAKAZNICI (ID integer not null primary key, NAZEV varchar(40) not null, "
                                             "MESTO varchar(30), CASTKA numeric(18,3) check (CASTKA is null or CASTKA < 10000000), "
                                             "DATUM date, FLAGDEL char(1) default 'F' not null)"));
        m_db.executeImmediate(QStringLiteral("create table VELKA (ID integer not null primary key, NAZEV varchar(40))"));
        // Fills VELKA with 300 rows named "Řádek 001" to "Řádek 300". Zero-padding to three digits
        // makes text order equal number order, so a descending sort puts "Řádek 300" first.
        m_db.executeImmediate(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 300) do begin "
                                             "insert into VELKA values (:i, 'Řádek ' || lpad(:i, 3, '0')); i = i + 1; end end"));
        // The foreign key lets deleteFocusedRowThroughTheGrid see a customer with an order refused
        // on delete.
        m_db.executeImmediate(QStringLiteral("create table OBJEDNAVKY (ID integer not null primary key, "
                                             "ID_ZAKAZNIKA integer references ZAKAZNICI (ID))"));
        // Row numbers of a document; the last two must not trade places (a rule of the relation).
        m_db.executeImmediate(QStringLiteral("create table RADKY (ID integer not null primary key, CISLO_RADKU integer, TEXT varchar(10), "
                                             "check (not (TEXT = 'z' and CISLO_RADKU = 4)))"));
    }

    void init()
    {
        // Orders are deleted first because they reference customers. Deleting the customers first
        // would violate the foreign key.
        m_db.executeImmediate(QStringLiteral("delete from OBJEDNAVKY"));
        m_db.executeImmediate(QStringLiteral("delete from ZAKAZNICI"));
        // One statement per row: a union of literals would pad the names to the longest one.
        const char* const rows[] = {"1, 'Čech', 'Praha', 10.5, '2024-01-04', 'F'",        "2, 'Cyril', 'Brno', 0.001, '2024-01-01', 'F'",
                                    "3, 'chata', 'Praha', 0.1, '2022-11-27', 'F'",        "4, 'Hrad', 'Brno', 0.2, null, 'F'",
                                    "5, 'Šťastný', 'Ostrava', -3.333, '2024-01-02', 'T'", "6, 'Sýkora', null, null, '2024-01-03', 'T'",
                                    "7, 'Adam', 'Praha', 1234567.891, '2024-01-04', 'F'", "8, 'Cyril', 'Ostrava', 10.5, '2024-01-06', 'F'"};
        // Eight customers in all. Sýkora and Šťastný are retired, Hrad has no date, Sýkora has no
        // town and no amount, and two customers share the name Cyril.
        for (const char* row : rows)
            m_db.executeImmediate(QStringLiteral("insert into ZAKAZNICI (ID, NAZEV, MESTO, CASTKA, DATUM, FLAGDEL) values (")
                                  + QString::fromUtf8(row) + QLatin1Char(')'));
        // An opener installed by an earlier test captures that test's locals by reference.
        // Resetting the opener keeps it from being called after that test has ended.
        m_dialogs.clear();
        DataGrid::setFileOpener({});
    }

    void modelKeepsItsContract()
    {
        // The tester is attached to the model before any data arrives, so it checks every signal
        // the later arrangements emit.
        auto ds = customers(TMyIBDataSet::FetchMode::OnDemand);
        DataGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        ds->setFetchBatchSize(3);
        // The data set is closed before it is given to the grid, so the reopen below resets the
        // model under the tester. A batch size of 3 makes the model fetch more rows several times.
        ds->close();
        grid.setColumns(columns());
        grid.setDataSet(ds.get());
        ds->open(); // the tester itself fetches on demand

        grid.setSortKeys({{QStringLiteral("NAZEV"), false}});
        // All eight customers show under a plain ascending sort.
        QCOMPARE(grid.viewRowCount(), 8);
        grid.setGroupKeys({{QStringLiteral("MESTO"), false}});
        grid.setAllGroupsCollapsed(true);
        // Grouping by town gives four groups: no town, Brno, Ostrava and Praha. Collapsed, only
        // their four header lines remain.
        QCOMPARE(grid.viewRowCount(), 4);
        grid.setAllGroupsCollapsed(false);
        grid.setFilterText(QStringLiteral("NAZEV"), QStringLiteral("c"));
        grid.setEditable(true);
        // viewRow maps source row 1 (ID 2, Cyril) to its current line under the filter. The edit
        // goes through the model the way a cell editor's would.
        const int row = grid.viewRow(1);
        QVERIFY(grid.model()->setData(grid.model()->index(row, 1), QStringLiteral("Cyrilek")));

        // Rows added and removed behind an arrangement, then without one. A new row shows while it
        // is filled in, though empty it passes no filter, and then takes its place.
        ds->append();
        // The appended row is empty, so the "c" filter would hide it. It shows anyway, and the
        // grid's current row follows the data set's record.
        QVERIFY(grid.viewRow(ds->recNo()) >= 0);
        QCOMPARE(grid.currentRow(), ds->recNo());
        ds->setValue(QStringLiteral("ID"), 9);
        ds->setValue(QStringLiteral("NAZEV"), QStringLiteral("Cecilie"));
        ds->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
        ds->post();
        // Once posted, Cecilie has no town and matches "c". She forms the first group on her own,
        // with a count of 1, because Sýkora, who also has no town, does not contain "c".
        QCOMPARE(lines(grid).mid(0, 2), (QStringList{QStringLiteral("[Město: (nevyplněno) (1)]"), QStringLiteral("Cecilie")}));
        QCOMPARE(grid.currentRow(), ds->recNo());
        // The new row is removed first, then the arrangement is dropped, so the second removal (ID
        // 1) happens with no sort, group or filter. That leaves 8 - 1 = 7 lines.
        ds->remove();
        grid.setGroupKeys({});
        grid.setSortKeys({});
        grid.clearFilters();
        ds->setRecNo(0);
        ds->remove();
        QCOMPARE(grid.viewRowCount(), 7);
        ds->close();
        QCOMPARE(grid.viewRowCount(), 0);
        // Rolling back discards the renamed customer and the deleted row, so the server keeps the
        // data that init loaded.
        ds->transaction()->rollback();
    }

    void headerClicksSortInCzech()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        clickHeader(*grid, QStringLiteral("NAZEV"));
        // Sorting follows Czech rules. Č and Š come after C and S, "ch" sorts as one letter after
        // H, and case is ignored. The two Cyrils keep their ID order.
        QCOMPARE(lines(*grid).join(QLatin1Char(',')), QStringLiteral("Adam,Cyril,Cyril,Čech,Hrad,chata,Sýkora,Šťastný"));

        clickHeader(*grid, QStringLiteral("MESTO"));
        // A plain click on MESTO replaces the keys with that column alone. Ctrl+click on NAZEV
        // appends it as a second, ascending key, so names sort within towns and the customer with
        // no town comes first.
        clickHeader(*grid, QStringLiteral("NAZEV"), Qt::ControlModifier);
        QCOMPARE(grid->sortKeys(), (QList<Key>{{QStringLiteral("MESTO"), false}, {QStringLiteral("NAZEV"), false}}));
        QCOMPARE(lines(*grid).join(QLatin1Char(',')), QStringLiteral("Sýkora,Cyril,Hrad,Cyril,Šťastný,Adam,Čech,chata"));

        // A second Ctrl+click on an existing key turns it descending, which reverses the names
        // within each town. A third Ctrl+click removes the key.
        clickHeader(*grid, QStringLiteral("NAZEV"), Qt::ControlModifier);
        QCOMPARE(lines(*grid).join(QLatin1Char(',')), QStringLiteral("Sýkora,Hrad,Cyril,Šťastný,Cyril,chata,Čech,Adam"));
        clickHeader(*grid, QStringLiteral("NAZEV"), Qt::ControlModifier);
        QCOMPARE(grid->sortKeys(), (QList<Key>{{QStringLiteral("MESTO"), false}}));
        // A plain click on the only key flips it. The second member of a key is true for
        // descending.
        clickHeader(*grid, QStringLiteral("MESTO"));
        QCOMPARE(grid->sortKeys(), (QList<Key>{{QStringLiteral("MESTO"), true}}));
        // Painting the sorted view must yield an image.
        QVERIFY(!grid->grab().isNull());
    }

    void groupAndFooterSumsAreExact()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        auto* footer = child<QWidget>(*grid, "GridFooter");
        QVERIFY(footer->isVisible());
        // The footer sum is exact: 10.5 + 0.001 + 0.1 + 0.2 - 3.333 + 1234567.891 + 10.5 =
        // 1234585.859, and the null amount is skipped. The text is rounded to two places, with
        // spaces between thousands and a decimal comma.
        QCOMPARE(grid->footerValue(QStringLiteral("CASTKA")).value<Decimal>(), Decimal(1234585859, 3));
        QCOMPARE(grid->footerText(QStringLiteral("CASTKA")), QStringLiteral("1 234 585,86"));
        QCOMPARE(grid->footerValue(QStringLiteral("ID")).toInt(), 8);

        // A header dropped on the grouping panel groups by that column.
        grid->setGroupPanelVisible(true);
        auto* panel = child<QWidget>(*grid, "GroupPanel");
        QCOMPARE(panel->accessibleName(), QStringLiteral("Seskupovací panel"));
        QMimeData mime;
        // The panel accepts this mime type, whose payload is the field name of the dragged column.
        // The enter event must be accepted before the drop is sent.
        mime.setData(QStringLiteral("application/x-kvoro-grid-column"), "MESTO");
        QDragEnterEvent enter(QPoint(20, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &drop);
        QCOMPARE(grid->groupKeys(), (QList<Key>{{QStringLiteral("MESTO"), false}}));
        // Groups ascend with the empty town first. Inside each group rows keep the data set's ID
        // order: Brno holds IDs 2 and 4, Ostrava 5 and 8, Praha 1, 3 and 7.
        QCOMPARE(lines(*grid),
                 (QStringList{QStringLiteral("[Město: (nevyplněno) (1)]"), QStringLiteral("Sýkora"), QStringLiteral("[Město: Brno (2)]"),
                              QStringLiteral("Cyril"), QStringLiteral("Hrad"), QStringLiteral("[Město: Ostrava (2)]"),
                              QStringLiteral("Šťastný"), QStringLiteral("Cyril"), QStringLiteral("[Město: Praha (3)]"),
                              QStringLiteral("Čech"), QStringLiteral("chata"), QStringLiteral("Adam")}));
        // These are the view lines of the Brno and Praha group headers in the list above.
        const int brno = 2;
        const int praha = 8;
        // Brno sums to 0.001 + 0.2 = 0.201 and Praha to 10.5 + 0.1 + 1234567.891 = 1234578.491. A
        // header line shows its sum in the amount column and its row count in the ID column.
        QCOMPARE(grid->groupValue(brno, QStringLiteral("CASTKA")).value<Decimal>(), Decimal(201, 3));
        QCOMPARE(grid->groupValue(praha, QStringLiteral("CASTKA")).value<Decimal>(), Decimal(1234578491, 3));
        QCOMPARE(grid->model()->index(praha, 3).data().toString(), QStringLiteral("1 234 578,49"));
        QCOMPARE(grid->model()->index(praha, 0).data().toString(), QStringLiteral("3"));

        // Collapsing from the keyboard; the footer counts what the filter lets through.
        grid->view()->setCurrentIndex(grid->model()->index(praha, 1));
        // Left on a group header folds its three rows, 12 - 3 = 9 lines. Right unfolds them again.
        QTest::keyClick(grid->view(), Qt::Key_Left);
        QCOMPARE(grid->viewRowCount(), 9);
        QTest::keyClick(grid->view(), Qt::Key_Right);
        QCOMPARE(grid->viewRowCount(), 12);
        // "a" matches Praha and Ostrava but not Brno. The footer then counts 3 + 2 = 5 rows and
        // sums 1234578.491 + 10.5 - 3.333 = 1234585.658.
        grid->setFilterText(QStringLiteral("MESTO"), QStringLiteral("a"));
        QCOMPARE(grid->footerValue(QStringLiteral("CASTKA")).value<Decimal>(), Decimal(1234585658, 3));
        QCOMPARE(grid->footerValue(QStringLiteral("ID")).toInt(), 5);
        QVERIFY(!grid->grab().isNull());

        // A row re-read after an editor saved it moves to its new group, with the sums.
        grid->setFilterText(QStringLiteral("MESTO"), QString());
        // Locating moves the record to ID 1, so replaceRow overwrites that row with the edited
        // list of all field values.
        QVERIFY(ds->locate(QStringLiteral("ID"), 1)); // Čech, Praha, 10.5
        QVariantList values;
        for (int f = 0; f < ds->fieldCount(); ++f)
            values << ds->value(f);
        values[1] = QStringLiteral("Žofie");
        values[2] = QStringLiteral("Brno");
        ds->replaceRow(ds->recNo(), values);
        // Žofie is source row 0, so she comes first in Brno. The group sum becomes 0.201 + 10.5 =
        // 10.701.
        QCOMPARE(lines(*grid).mid(2, 4), (QStringList{QStringLiteral("[Město: Brno (3)]"), QStringLiteral("Žofie"), QStringLiteral("Cyril"),
                                                      QStringLiteral("Hrad")})); // in the rows' own order within the group
        QCOMPARE(grid->groupValue(brno, QStringLiteral("CASTKA")).value<Decimal>(), Decimal(10701, 3));
    }

    void filterRow()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        // The grid writes the filter row's state to GLOBAL/GRID_FILTER of this ini file, as "1"
        // when shown and "0" when hidden.
        IniFile ini(m_dir.filePath(QStringLiteral("kvoro.ini")));
        grid->setIniFile(&ini);
        // Filter editors are named "Filter_" plus the field and stay hidden until the filter row
        // is switched on.
        QVERIFY(!child<QLineEdit>(*grid, "Filter_MESTO")->isVisible());
        child<QAction>(*grid, "ItemGridFilter")->trigger();
        QVERIFY(grid->isFilterRowVisible());
        QCOMPARE(ini.readString(QStringLiteral("GLOBAL"), QStringLiteral("GRID_FILTER")), QStringLiteral("1"));

        auto* town = child<QLineEdit>(*grid, "Filter_MESTO");
        QVERIFY(town->isVisible());
        QCOMPARE(town->accessibleName(), QStringLiteral("Filtr: Město"));
        // Matching ignores case, so "PRAHA" keeps the three Praha customers. Return applies the
        // filter.
        QTest::keyClicks(town, QStringLiteral("PRAHA"));
        QTest::keyClick(town, Qt::Key_Return);
        QCOMPARE(lines(*grid), (QStringList{QStringLiteral("Čech"), QStringLiteral("chata"), QStringLiteral("Adam")}));
        auto* amount = child<QLineEdit>(*grid, "Filter_CASTKA");
        // A leading "<" compares numbers. Among the Praha rows only chata's 0.1 is below 1.
        QTest::keyClicks(amount, QStringLiteral("< 1"));
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines(*grid), (QStringList{QStringLiteral("chata")}));
        // Escape clears only this editor's filter, so the three Praha rows remain.
        QTest::keyClick(amount, Qt::Key_Escape);
        QCOMPARE(grid->viewRowCount(), 3);

        // Switching the row off keeps no hidden filter and remembers the choice.
        child<QAction>(*grid, "ItemGridFilter")->trigger();
        QVERIFY(!grid->isFilterRowVisible());
        QCOMPARE(grid->viewRowCount(), 8);
        QCOMPARE(ini.readString(QStringLiteral("GLOBAL"), QStringLiteral("GRID_FILTER")), QStringLiteral("0"));
        QVERIFY(town->text().isEmpty());

        // Hiding a filtered column drops its filter as well.
        grid->setFilterRowVisible(true);
        grid->setFilterText(QStringLiteral("MESTO"), QStringLiteral("Brno"));
        QCOMPARE(grid->viewRowCount(), 2);
        // Hiding the column clears its "Brno" filter too, and all eight rows come back.
        grid->setColumnVisible(QStringLiteral("MESTO"), false);
        QCOMPARE(grid->viewRowCount(), 8);
        grid->setColumnVisible(QStringLiteral("MESTO"), true);
    }

    void retiredRowsAndCustomCells()
    {
        auto ds = customers();
        // The owner draws the amounts itself, and learns which rows are retired.
        QList<DataGrid::Cell> painted;
        QList<DataGrid::Column> cols = columns();
        // The painter gets one Cell per painted amount. Each Cell carries the source row, the
        // field, the raw value, the displayed text and the retired flag.
        cols[3].painter = [&painted](QPainter*, const QStyleOptionViewItem&, const DataGrid::Cell& cell) {
            painted.append(cell);
            return true;
        };
        auto grid = shownGrid(ds.get(), cols);
        grid->setSortKeys({{QStringLiteral("NAZEV"), false}});
        QStringList struck;
        // Only retired rows get a font role, with strike-out. The comparison checks that this
        // holds for every line, not just the two struck ones.
        for (int v = 0; v < grid->viewRowCount(); ++v) {
            const QVariant font = grid->model()->index(v, 1).data(Qt::FontRole);
            if (font.isValid() && font.value<QFont>().strikeOut())
                struck << lines(*grid).at(v);
            QCOMPARE(grid->isRowDeleted(grid->sourceRow(v)), font.isValid());
        }
        QCOMPARE(struck, (QStringList{QStringLiteral("Sýkora"), QStringLiteral("Šťastný")}));

        painted.clear();
        // The 360-pixel viewport fits all eight rows, so grabbing paints one amount cell per row,
        // the empty amount included.
        grid->grab();
        QCOMPARE(painted.size(), 8);
        const DataGrid::Cell& last = painted.last(); // "Šťastný", sorted last
        // Šťastný is ID 5, so source row 4. The text is the rounded display "-3,33", while the
        // value keeps all three decimals.
        QCOMPARE(last.row, 4);
        QCOMPARE(last.field, QStringLiteral("CASTKA"));
        QCOMPARE(last.value.value<Decimal>(), Decimal(-3333, 3));
        QCOMPARE(last.text, QStringLiteral("-3,33"));
        QVERIFY(last.deleted);
        QVERIFY(!painted.first().deleted);
    }

    void layoutSurvivesSaveAndRestore()
    {
        auto ds = customers();
        // Layout files are kept per user in this folder.
        const UserSettingsFolder folder(m_dir.filePath(QStringLiteral("SETTING")), QStringLiteral("EVA"));
        const QString className = QStringLiteral("TdZakazniciForm");
        {
            auto grid = shownGrid(ds.get());
            grid->moveColumn(QStringLiteral("DATUM"), 0);
            grid->setColumnWidth(QStringLiteral("NAZEV"), 222);
            grid->setColumnVisible(QStringLiteral("MESTO"), false);
            grid->setSortKeys({{QStringLiteral("CASTKA"), true}, {QStringLiteral("NAZEV"), false}});
            grid->setGroupKeys({{QStringLiteral("MESTO"), true}});
            grid->setGroupPanelVisible(true);
            grid->setFilterRowVisible(true);
            grid->setAutoWidth(false);

            const UserSettingsFolder off(m_dir.filePath(QStringLiteral("OFF")), QStringLiteral("EVA"));
            // With the final argument false nothing is written, though the call still reports
            // success.
            QVERIFY(grid->saveLayout(off, className, {}, false));
            QVERIFY(!QFile::exists(off.gridFilePath(className)));
            QVERIFY(grid->saveLayout(folder, className, {}, true));
        }
        // A newer version of the list shows one more column; it keeps its place at the end.
        QList<DataGrid::Column> more = columns();
        DataGrid::Column flag;
        flag.field = QStringLiteral("FLAGDEL");
        more.append(flag);
        auto grid = shownGrid(ds.get(), more);
        // Auto-width is switched on before loading, so the check after loading shows that the
        // saved off state wins.
        grid->setAutoWidth(true);
        QVERIFY(grid->loadLayout(folder, className, {}));
        // DATUM keeps the first place it was moved to, and the hidden MESTO is left out. FLAGDEL,
        // unknown to the saved layout, comes last.
        QCOMPARE(grid->visibleColumns(), (QStringList{QStringLiteral("DATUM"), QStringLiteral("ID"), QStringLiteral("NAZEV"),
                                                      QStringLiteral("CASTKA"), QStringLiteral("FLAGDEL")}));
        QCOMPARE(grid->columnWidth(QStringLiteral("NAZEV")), 222);
        QVERIFY(!grid->isColumnVisible(QStringLiteral("MESTO")));
        QCOMPARE(grid->sortKeys(), (QList<Key>{{QStringLiteral("CASTKA"), true}, {QStringLiteral("NAZEV"), false}}));
        QCOMPARE(grid->groupKeys(), (QList<Key>{{QStringLiteral("MESTO"), true}}));
        QVERIFY(grid->isGroupPanelVisible());
        QVERIFY(grid->isFilterRowVisible());
        QVERIFY(!grid->autoWidth());
        // A descending group by town puts Praha first, with its three customers.
        QCOMPARE(lines(*grid).first(), QStringLiteral("[Město: Praha (3)]"));
    }

    void excelExportOfTheVisibleView()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        grid->setColumnVisible(QStringLiteral("MESTO"), false);
        grid->moveColumn(QStringLiteral("DATUM"), 0);
        grid->setSortKeys({{QStringLiteral("NAZEV"), false}});
        // The filter drops Šťastný's negative amount and Sýkora's null amount, leaving six rows in
        // name order without the town column.
        grid->setFilterText(QStringLiteral("CASTKA"), QStringLiteral(">0"));

        QString opened;
        DataGrid::setFileOpener([&opened](const QString& path) { opened = path; });
        const QString path = m_dir.filePath(QStringLiteral("zakaznici")); // the suffix is added
        // The queued text answers the save dialog and the queued Yes answers the question that
        // follows. An answer of Yes makes the grid call the opener with the written file.
        m_dialogs.queueText(path);
        m_dialogs.queueAnswer(BtnYes);
        child<QAction>(*grid, "ItemExportExcel")->trigger();
        QCOMPARE(opened, path + QStringLiteral(".xlsx"));
        // The first dialog shown is the file dialog, whose detail is the file filter.
        QCOMPARE(m_dialogs.shown().first().detail, QStringLiteral("Microsoft Excel (*.xlsx)"));
        QVERIFY(m_dialogs.showed(QStringLiteral("Chcete se podívat na právě vytvořený soubor?")));

        const QDate excelEpoch(1899, 12, 30);
        // Dates are exported as day numbers counted from the excelEpoch day, and amounts with all
        // their decimals, not as the grid displays them.
        auto day = [&](int y, int m, int d) { return QStringLiteral("n:%1").arg(excelEpoch.daysTo(QDate(y, m, d))); };
        const QList<QStringList> expected{
            {QStringLiteral("s:Datum"), QStringLiteral("s:Číslo"), QStringLiteral("s:Název"), QStringLiteral("s:Částka")},
            {day(2024, 1, 4), QStringLiteral("n:7"), QStringLiteral("s:Adam"), QStringLiteral("n:1234567.891")},
            {day(2024, 1, 1), QStringLiteral("n:2"), QStringLiteral("s:Cyril"), QStringLiteral("n:0.001")},
            {day(2024, 1, 6), QStringLiteral("n:8"), QStringLiteral("s:Cyril"), QStringLiteral("n:10.5")},
            {day(2024, 1, 4), QStringLiteral("n:1"), QStringLiteral("s:Čech"), QStringLiteral("n:10.5")},
            {QString(), QStringLiteral("n:4"), QStringLiteral("s:Hrad"), QStringLiteral("n:0.2")},
            {day(2022, 11, 27), QStringLiteral("n:3"), QStringLiteral("s:chata"), QStringLiteral("n:0.1")}};
        QCOMPARE(sheetRows(path + QStringLiteral(".xlsx")), expected);

        // Saying no leaves the file closed.
        opened.clear();
        // This time the chosen name already carries the suffix, and No is the answer to the offer
        // to view the file.
        m_dialogs.queueText(path + QStringLiteral(".xlsx"));
        m_dialogs.queueAnswer(BtnNo);
        grid->exportData(DataGrid::ExportFormat::Excel);
        QVERIFY(opened.isEmpty());
    }

    void htmlExport()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        grid->setColumnVisible(QStringLiteral("ID"), false);
        grid->setColumnVisible(QStringLiteral("DATUM"), false);
        grid->setFilterText(QStringLiteral("MESTO"), QStringLiteral("Brno"));
        const QString path = m_dir.filePath(QStringLiteral("brno.htm"));
        // exportTo writes straight to the given path, with no dialog.
        QVERIFY(grid->exportTo(DataGrid::ExportFormat::Html, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("<tr><th>Název</th><th>Město</th><th>Částka</th></tr>")));
        // Cells carry the displayed text, so 0.001 appears as "0,00". Number cells get class "n".
        // Only the two Brno rows remain under the filter.
        QVERIFY(html.contains(QStringLiteral("<tr><td>Cyril</td><td>Brno</td><td class=\"n\">0,00</td></tr>\n"
                                             "<tr><td>Hrad</td><td>Brno</td><td class=\"n\">0,20</td></tr>\n</tbody>")));

        // A path in a folder that does not exist fails, and the failure is reported in a dialog.
        QVERIFY(!grid->exportTo(DataGrid::ExportFormat::Html, m_dir.filePath(QStringLiteral("missing/folder/x.htm"))));
        QVERIFY(m_dialogs.showed(QStringLiteral("Export dat se nezdařil.")));
    }

    void incrementalSearch()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        QTreeView* view = grid->view();
        view->setFocus();
        view->setCurrentIndex(grid->model()->index(3, 1)); // in the name column
        // A letter typed on a line in the name column opens the search popup and seeds it with
        // that letter.
        QTest::keyClicks(view, QStringLiteral("c"));
        auto* popup = grid->searchPopup();
        QVERIFY(popup && popup->isVisible());
        auto* text = child<QLineEdit>(*popup, "SearchEdit");
        QCOMPARE(text->text(), QStringLiteral("c"));
        // The search moves to the first line, in view order, whose name starts with "c" regardless
        // of case. Čech in row 0 is passed over because Č is a letter of its own.
        QCOMPARE(grid->currentRow(), 1); // "Cyril": "Čech" does not start with c
        QTest::keyClicks(text, QStringLiteral("H"));
        QCOMPARE(grid->currentRow(), 2); // "chata"
        // The data set's record follows the grid's current row.
        QCOMPARE(ds->recNo(), 2);
        QTest::keyClicks(text, QStringLiteral("x"));
        QCOMPARE(grid->currentRow(), 2); // nothing starts with "chx": stay
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());

        // In the shown order, and with capitals of Czech letters.
        grid->setSortKeys({{QStringLiteral("NAZEV"), true}});
        // In descending name order the first name starting with "če" is Čech, source row 0, so
        // currentRow, which gives source rows, is 0.
        type(view, QStringLiteral("ČE"));
        QCOMPARE(grid->currentRow(), 0);
        QTest::keyClick(child<QLineEdit>(*popup, "SearchEdit"), Qt::Key_Return);
        QVERIFY(!popup->isVisible());
    }

    void incrementalSearchFetchesOnDemand()
    {
        TMyIBDataSet ds(&m_db);
        ds.setSelectSql(QStringLiteral("select ID, NAZEV from VELKA order by ID"));
        ds.setFetchMode(TMyIBDataSet::FetchMode::OnDemand);
        ds.setFetchBatchSize(20);
        ds.open();
        DataGrid grid;
        grid.setDataSet(&ds);
        grid.view()->setCurrentIndex(grid.model()->index(0, 1));
        // Only 20 rows are fetched at first. The search fetches further batches until a name
        // starts with "řádek 250", matching the capital Ř, and stops there. currentRow is then
        // 249, the row of ID 250, and the last 50 rows stay unfetched.
        QVERIFY(grid.searchFocusedColumn(QStringLiteral("řádek 250")));
        QCOMPARE(grid.currentRow(), 249);
        QVERIFY(!ds.allFetched());
    }

    void inGridEditReachesTheDatabase()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        grid->setEditable(true);
        QTreeView* view = grid->view();
        view->setFocus();
        // The current index is view row 1 in the name column, which is Cyril, ID 2.
        view->setCurrentIndex(grid->model()->index(1, 1));
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // The editor's accessible name is the column caption.
        QCOMPARE(editor->accessibleName(), QStringLiteral("Název"));
        editor->selectAll();
        type(editor, QStringLiteral("Cyril Ždárský"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits from the event loop
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Cyril Ždárský"));
        // The row is written when the user leaves it, not cell by cell.
        QCOMPARE(ds->state(), TMyIBDataSet::State::Edit);
        // The direct select runs outside the data set's pending edit, so the database still holds
        // the old name.
        QCOMPARE(m_db.selectValue(QStringLiteral("select NAZEV from ZAKAZNICI where ID = 2")).toString(), QStringLiteral("Cyril"));
        view->setCurrentIndex(grid->model()->index(3, 1));
        // Moving to another row posts the edit. The commit then makes it visible to the separate
        // select.
        QCOMPARE(ds->state(), TMyIBDataSet::State::Browse);
        ds->transaction()->commit();
        QCOMPARE(m_db.selectValue(QStringLiteral("select NAZEV from ZAKAZNICI where ID = 2")).toString(), QStringLiteral("Cyril Ždárský"));

        // The server refuses: leaving the row shows the error and is refused, the row keeps what was typed.
        ds->close();
        // Reopening re-reads the rows after the commit. Row 2 is chata, whose amount is 0.1.
        ds->open();
        view->setCurrentIndex(grid->model()->index(2, 3));
        QVERIFY(grid->model()->setData(grid->model()->index(2, 3), QStringLiteral("99999999")));
        QCOMPARE(ds->state(), TMyIBDataSet::State::Edit);
        QCOMPARE(grid->model()->index(2, 3).data().toString(), QStringLiteral("99 999 999,00"));
        // Leaving the row posts 99999999, which the table's check refuses. The grid shows the
        // server's refusal and keeps the row with the typed value.
        view->setCurrentIndex(grid->model()->index(5, 3));
        QVERIFY(m_dialogs.showed(QStringLiteral("Záznam nelze uložit.")));
        QCoreApplication::processEvents(); // the way back is queued behind the refused move
        QCOMPARE(grid->currentRow(), 2);
        // Escape cancels the edit and brings back the stored 0.10.
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(ds->state(), TMyIBDataSet::State::Browse);
        QCOMPARE(grid->model()->index(2, 3).data().toString(), QStringLiteral("0,10"));

        // A date is typed as text: an empty cell stays empty unless typed into, "1.2.24" is 2024.
        const QModelIndex emptyDate = grid->model()->index(3, 4); // Hrad has no date
        QCOMPARE(emptyDate.data(Qt::EditRole).toString(), QString());
        QVERIFY(grid->model()->setData(emptyDate, QString()));
        QCOMPARE(ds->state(), TMyIBDataSet::State::Browse); // nothing changed, nothing to save
        // A date is typed day.month.year. A two-digit year is read as 20xx, so "1.2.24" is the
        // first of February 2024.
        QVERIFY(grid->model()->setData(emptyDate, QStringLiteral("1.2.24")));
        QCOMPARE(ds->valueAt(3, ds->fieldIndex(QStringLiteral("DATUM"))).toDate(), QDate(2024, 2, 1));
        m_dialogs.clear();
        // February has no 31st, so the value is refused. The message names the column by its
        // caption.
        QVERIFY(!grid->model()->setData(emptyDate, QStringLiteral("31.2.2024")));
        QVERIFY(m_dialogs.showed(QStringLiteral("Datum není platné datum.")));
        QVERIFY(grid->model()->setData(emptyDate, QString())); // and emptied again
        QVERIFY(ds->valueAt(3, ds->fieldIndex(QStringLiteral("DATUM"))).isNull());
        // Cancelling drops the date edits so nothing is posted.
        ds->cancel();
    }

    // Cells driven by the keyboard alone: typing over a cell, Tab and Shift+Tab past the
    // read-only key column, Enter moving on, a refused number keeping its text and the keyboard,
    // Esc taking the typing back, F2 editing in place, and a new row started from the last cell.
    void keyboardDrivesTheCells()
    {
        // The read-only key column is never asked to edit.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editing failed")));
        // Today is fixed so that "15.3." takes the year 2026. The override is reset to an invalid
        // date at the end.
        setTodayOverride(QDate(2026, 3, 13));
        auto ds = customers();
        QList<DataGrid::Column> cols = columns();
        cols[0].readOnly = true;
        auto grid = shownGrid(ds.get(), cols);
        grid->setEditable(true);
        grid->activateWindow();
        // Key clicks go to the focus widget, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        int nextId = 100;
        // Called when Tab leaves the last cell of the last row. The new row gets IDs from 100
        // upward.
        grid->setNewRowHandler([&] {
            ds->append();
            ds->setValue(QStringLiteral("ID"), nextId++);
            return true;
        });
        QTreeView* view = grid->view();
        GridModel* model = grid->model();
        // Keys go where the keyboard is, as they do from a keyboard.
        auto keys = [](const char* text) {
            for (const char* c = text; *c; ++c)
                QTest::keyClick(QApplication::focusWidget(), *c);
        };
        // Returns the line edit that has focus when it lies inside the view, or null when no cell
        // is being edited.
        auto cellEditor = [view]() {
            return qobject_cast<QLineEdit*>(QApplication::focusWidget()) && view->isAncestorOf(QApplication::focusWidget())
                       ? static_cast<QLineEdit*>(QApplication::focusWidget())
                       : nullptr;
        };
        auto field = [&](int row, const char* name) { return ds->valueAt(row, ds->fieldIndex(QString::fromLatin1(name))); };
        view->setFocus();
        view->setCurrentIndex(model->index(0, 1));

        // Typing over a cell that is not being edited replaces it; Tab takes it and goes on.
        keys("Jihlava");
        QVERIFY(cellEditor());
        QCOMPARE(cellEditor()->text(), QStringLiteral("Jihlava"));
        QTest::keyClick(cellEditor(), Qt::Key_Tab);
        QCOMPARE(view->currentIndex(), model->index(0, 2));
        keys("Praha");
        QTest::keyClick(cellEditor(), Qt::Key_Tab);
        // Both values sit in the data set's row, which is still being edited rather than stored.
        QCOMPARE(field(0, "NAZEV").toString(), QStringLiteral("Jihlava"));
        QCOMPARE(field(0, "MESTO").toString(), QStringLiteral("Praha"));

        // Text that is no number is refused by the column's caption; the cell keeps it.
        QCOMPARE(view->currentIndex(), model->index(0, 3));
        QVERIFY(cellEditor());
        cellEditor()->selectAll();
        keys("4x0");
        QTest::keyClick(cellEditor(), Qt::Key_Tab);
        // The message names the column by its caption, Částka. The editor stays open with "4x0"
        // and focus stays on the cell.
        QVERIFY2(m_dialogs.showed(QStringLiteral("Hodnota „4x0“ položky Částka není číslo.")),
                 qPrintable(m_dialogs.messages().join(QLatin1Char('|'))));
        QVERIFY(cellEditor());
        QCOMPARE(cellEditor()->text(), QStringLiteral("4x0"));
        QCOMPARE(view->currentIndex(), model->index(0, 3));
        // Decimal::toString keeps the column's three decimals, so the untouched 10.5 reads
        // "10.500".
        QCOMPARE(field(0, "CASTKA").value<Decimal>().toString(), QStringLiteral("10.500"));

        // Enter takes the cell and moves on; a date as people type it.
        cellEditor()->selectAll();
        keys("800");
        QTest::keyClick(cellEditor(), Qt::Key_Return);
        // Decimal(800000, 3) is 800.000. Return moved on to DATUM and opened its editor.
        QCOMPARE(field(0, "CASTKA").value<Decimal>(), Decimal(800000, 3));
        QCOMPARE(view->currentIndex(), model->index(0, 4));
        QVERIFY(cellEditor());
        cellEditor()->selectAll();
        keys("15.3.");
        // Shift+Tab goes back, past nothing read-only here.
        QTest::keyClick(cellEditor(), Qt::Key_Backtab, Qt::ShiftModifier);
        // "15.3." has no year, so the overridden current year fills it in. Shift+Tab commits the
        // date before moving back.
        QCOMPARE(field(0, "DATUM").toDate(), QDate(2026, 3, 15));
        QCOMPARE(view->currentIndex(), model->index(0, 3));

        // Esc takes the typing of the cell back.
        QVERIFY(cellEditor());
        cellEditor()->selectAll();
        keys("999");
        QTest::keyClick(cellEditor(), Qt::Key_Escape);
        // The editor closes and the amount keeps the 800 committed earlier.
        QVERIFY(!cellEditor());
        QCOMPARE(field(0, "CASTKA").value<Decimal>(), Decimal(800000, 3));

        // F2 edits the text where it stands.
        view->setCurrentIndex(model->index(0, 1));
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(cellEditor());
        // F2 opens the editor with the cursor after the text and nothing selected, so " 2" is
        // appended.
        QVERIFY(!cellEditor()->hasSelectedText());
        keys(" 2");
        QTest::keyClick(cellEditor(), Qt::Key_Return);
        QCOMPARE(field(0, "NAZEV").toString(), QStringLiteral("Jihlava 2"));
        // Return moved on to the town cell with its editor open. Escape closes it unchanged.
        QTest::keyClick(cellEditor(), Qt::Key_Escape);

        // Shift+Tab from the first editable cell wraps to the row before, past the key column.
        view->setCurrentIndex(model->index(1, 1));
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        // Column 0 is read-only, so going back from column 1 wraps to the last column of the row
        // before. Tab from there wraps forward to column 1.
        QCOMPARE(view->currentIndex(), model->index(0, 4));
        // Tab from the last cell wraps to the next row, past the key column again.
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(view->currentIndex(), model->index(1, 1));
        // commitRetaining stores row 0, which was posted when the focus left it, and keeps the
        // transaction open for the rest of the test.
        ds->transaction()->commitRetaining();

        // Past the last cell of the last row a new row begins, at its first editable cell.
        const int last = model->rowCount() - 1;
        view->setCurrentIndex(model->index(last, 4));
        QTest::keyClick(view, Qt::Key_Tab);
        // The new-row handler added one line, so the count is last + 2.
        QCOMPARE(model->rowCount(), last + 2);
        QCOMPARE(view->currentIndex(), model->index(last + 1, 1));
        keys("Novak");
        QTest::keyClick(cellEditor(), Qt::Key_Return);
        // The new row is still in insert state. model->sourceRow maps its view line to the data
        // set row.
        QCOMPARE(ds->state(), TMyIBDataSet::State::Insert);
        QCOMPARE(field(model->sourceRow(last + 1), "NAZEV").toString(), QStringLiteral("Novak"));
        QTest::keyClick(cellEditor(), Qt::Key_Escape);
        // The first Escape closes the editor. The second cancels the insert, so the row goes and
        // the count returns to last + 1.
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(model->rowCount(), last + 1);
        setTodayOverride(QDate());
    }

    // A choice offered while typing is taken only when picked: "Praha" stays "Praha".
    void pickListCompletionOnlyWhenChosen()
    {
        auto ds = customers();
        QList<DataGrid::Column> cols = columns();
        cols[2].choices = {QStringLiteral("Praha 1"), QStringLiteral("Brno")};
        // An editable pick list lets any text be typed. "Praha" is a prefix of "Praha 1", which
        // the combo could offer while typing.
        cols[2].choicesEditable = true;
        auto grid = shownGrid(ds.get(), cols);
        grid->setEditable(true);
        grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        QTreeView* view = grid->view();
        auto keys = [](const char* text) {
            for (const char* c = text; *c; ++c)
                QTest::keyClick(QApplication::focusWidget(), *c);
        };
        view->setFocus();
        view->setCurrentIndex(grid->model()->index(1, 2));
        QTest::keyClick(view, Qt::Key_F2);
        auto* combo = view->viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        combo->lineEdit()->selectAll();
        keys("Praha");
        // Tab commits the typed text, not the offered choice, and moves to the next column.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(ds->valueAt(1, ds->fieldIndex(QStringLiteral("MESTO"))).toString(), QStringLiteral("Praha"));
        QCOMPARE(view->currentIndex(), grid->model()->index(1, 3));
        // Cancelling drops the change to the town.
        ds->cancel();
    }

    // Bands name neighbouring columns over their captions: the header makes room for them above
    // the captions and the filter row, and a band whose columns are all hidden goes. A look-up with
    // details drops down the entries' details as further columns and still stores the key.
    void bandsAndLookupDetails()
    {
        auto ds = customers();
        // A plain grid with its filter row serves as the reference for header height and filter
        // position.
        auto plain = shownGrid(ds.get());
        plain->setFilterRowVisible(true);
        QList<DataGrid::Column> banded = columns();
        banded[1].band = QStringLiteral("Zákazník");
        banded[2].band = QStringLiteral("Zákazník");
        banded[3].band = QStringLiteral("Peníze");
        // The look-up shows an entry by its text, such as "PRG" for "Praha". lookupDetail adds a
        // detail text for each entry.
        banded[2].lookup = {{QStringLiteral("Praha"), QStringLiteral("PRG")}, {QStringLiteral("Brno"), QStringLiteral("BRN")}};
        banded[2].lookupDetail = {{QStringLiteral("Praha"), QStringLiteral("hlavní město")},
                                  {QStringLiteral("Brno"), QStringLiteral("Morava")}};
        auto grid = shownGrid(ds.get(), banded);
        grid->setFilterRowVisible(true);
        QCoreApplication::processEvents();
        // bands() lists the band names in column order, each once.
        QCOMPARE(grid->bands(), (QStringList{QStringLiteral("Zákazník"), QStringLiteral("Peníze")}));
        // The band line makes the header taller than the plain grid's, and the filter editors sit
        // lower.
        QVERIFY(grid->view()->header()->height() > plain->view()->header()->height());
        auto* filter = child<QLineEdit>(*grid, "Filter_NAZEV");
        auto* plainFilter = child<QLineEdit>(*plain, "Filter_NAZEV");
        QVERIFY(filter && plainFilter);
        QVERIFY(filter->y() > plainFilter->y());
        plain.reset();
        grid->setColumnVisible(QStringLiteral("CASTKA"), false);
        // Peníze covered only CASTKA, so hiding CASTKA removes that band.
        QCOMPARE(grid->bands(), QStringList{QStringLiteral("Zákazník")});

        grid->setEditable(true);
        QTreeView* view = grid->view();
        view->setFocus();
        const QModelIndex city = grid->model()->index(0, 2);
        // The cell shows the stored town.
        QCOMPARE(city.data().toString(), QStringLiteral("Praha"));
        view->setCurrentIndex(city);
        grid->editCurrentCell();
        auto* box = view->viewport()->findChild<QComboBox*>(QStringLiteral("cbMESTO"));
        QVERIFY(box);
        // The look-up combo is named "cb" plus the field. It shows the entry text, and its model
        // has three columns.
        QCOMPARE(box->model()->columnCount(), 3);
        QCOMPARE(box->currentText(), QStringLiteral("PRG"));
        // findData finds the entry by the stored key, and Return stores that key.
        box->setCurrentIndex(box->findData(QStringLiteral("Brno")));
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(ds->value(QStringLiteral("MESTO")).toString(), QStringLiteral("Brno"));
        ds->cancel();
    }

    void fetchOnDemandUntilArranged()
    {
        TMyIBDataSet ds(&m_db);
        ds.setSelectSql(QStringLiteral("select ID, NAZEV from VELKA order by ID"));
        ds.setFetchMode(TMyIBDataSet::FetchMode::OnDemand);
        ds.setFetchBatchSize(20);
        ds.open();
        DataGrid grid;
        grid.setDataSet(&ds);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Only rows enough for the visible screen have been fetched.
        QVERIFY(ds.recordCount() < 300);
        const int firstScreen = ds.recordCount();
        QCOMPARE(grid.viewRowCount(), firstScreen);
        QScrollBar* bar = grid.view()->verticalScrollBar();
        // Scrolling to the bottom fetches further batches, but not all 300 rows.
        bar->setValue(bar->maximum());
        QVERIFY(ds.recordCount() > firstScreen);
        QVERIFY(!ds.allFetched());

        // A sort has to see every row, so setting one fetches all 300. Descending name order puts
        // "Řádek 300" first.
        grid.setSortKeys({{QStringLiteral("NAZEV"), true}});
        QVERIFY(ds.allFetched());
        QCOMPARE(grid.viewRowCount(), 300);
        QCOMPARE(ds.valueAt(grid.sourceRow(0), 1).toString(), QStringLiteral("Řádek 300"));
    }

    void rowsDragWithTheirKeys()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        QList<QVariant> droppedKeys;
        int target = -2;
        grid->setRowDragEnabled(true);
        grid->setDropHandler([&](const QList<QVariant>& keys, const QMimeData*, int row) {
            droppedKeys = keys;
            target = row;
            return true;
        });
        grid->setMultiSelect(true);
        // The second member true sorts descending, so the view runs from ID 8 down to ID 1.
        grid->setSortKeys({{QStringLiteral("ID"), true}});
        auto* model = grid->model();
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled);
        auto* selection = grid->view()->selectionModel();
        selection->select(model->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // View rows 1 and 3 are IDs 7 and 5, whose source rows are 6 and 4. selectedRows reports
        // source rows in view order.
        QCOMPARE(grid->selectedRows(), (QList<int>{6, 4}));
        std::unique_ptr<QMimeData> mime(model->mimeData(selection->selectedIndexes()));
        // The mime data carries the rows' keys, and also lists them as text, one per line.
        QCOMPARE(DataGrid::draggedKeys(mime.get()), (QList<QVariant>{7, 5}));
        QCOMPARE(mime->text(), QStringLiteral("7\n5"));
        // Dropping on view row 7, which is ID 1, hands the handler the keys and the source row 0
        // of the row dropped on.
        QVERIFY(model->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, model->index(7, 2)));
        QCOMPARE(droppedKeys, (QList<QVariant>{7, 5}));
        QCOMPARE(target, 0);
    }

    void positionByKeyAfterReread()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        grid->setSortKeys({{QStringLiteral("NAZEV"), false}});
        // setCurrentRow takes a source row. Row 3 is ID 4, Hrad.
        grid->setCurrentRow(3); // Hrad
        const DataGrid::Position here = grid->position();
        // position(true) records the line that follows in view order, which is chata, ID 3.
        const DataGrid::Position next = grid->position(true);
        QCOMPARE(here.key.toInt(), 4);
        QCOMPARE(next.key.toInt(), 3); // chata follows Hrad

        grid->moveColumn(QStringLiteral("DATUM"), 0);
        grid->setColumnVisible(QStringLiteral("MESTO"), false);
        m_db.executeImmediate(QStringLiteral("update ZAKAZNICI set NAZEV = 'Bedřich' where ID = 6"));
        ds->close();
        // The data set is closed before the commit, and reopening re-reads the renamed row.
        ds->transaction()->commit();
        ds->open();
        // The re-read kept the user's columns, and the order.
        QCOMPARE(grid->visibleColumns(),
                 (QStringList{QStringLiteral("DATUM"), QStringLiteral("ID"), QStringLiteral("NAZEV"), QStringLiteral("CASTKA")}));
        // The rename puts Bedřich second in name order, right after Adam.
        QCOMPARE(lines(*grid).mid(0, 2), (QStringList{QStringLiteral("Adam"), QStringLiteral("Bedřich")}));
        // The position is found again by key, ID 4, even after the re-read.
        grid->restorePosition(here);
        QCOMPARE(grid->currentRow(), 3);
        QCOMPARE(ds->recNo(), 3);
        grid->restorePosition(DataGrid::Position{QVariant(404), {}, -1, 2}); // the key is gone: the same line
        QCOMPARE(grid->view()->currentIndex().row(), 2);
    }

    void menuChooserAndWidths()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        QStringList texts;
        for (QAction* action : grid->contextMenu()->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{QStringLiteral("Volitelné položky"), QStringLiteral("Šířky sloupců přizpůsobit šířce okna"),
                                     QStringLiteral("Zvolit optimální šířky sloupců"), QStringLiteral("Zobrazit seskupovací panel"),
                                     QStringLiteral("Používat filtrování přímo v tabulkách"), QStringLiteral("Export dat"),
                                     QStringLiteral("Ukládat nastavení gridů")}));
        QStringList exports;
        for (QAction* action : child<QMenu>(*grid, "ItemExport")->actions())
            exports << action->text();
        QCOMPARE(exports, (QStringList{QStringLiteral("Excel"), QStringLiteral("HTML")}));

        child<QAction>(*grid, "ItemVolitelnePolozky")->trigger();
        auto* chooser = child<QWidget>(*grid, "ColumnChooser");
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Volitelné položky"));
        auto* list = child<QListWidget>(*chooser, "ColumnList");
        // The chooser lists the columns in order, so item 2 is the town. Unchecking it hides the
        // column at once.
        QCOMPARE(list->item(2)->text(), QStringLiteral("Město"));
        list->item(2)->setCheckState(Qt::Unchecked);
        QVERIFY(!grid->isColumnVisible(QStringLiteral("MESTO")));

        bool saveOption = true;
        // The option is read through the first function and written through the second. Showing
        // the menu reads the value into the check mark, and triggering the action writes the
        // toggled value.
        grid->setSaveSettingsOption([&] { return saveOption; }, [&](bool on) { saveOption = on; });
        emit grid->contextMenu()->aboutToShow();
        auto* save = child<QAction>(*grid, "ItemUkladatNastaveni");
        QVERIFY(save->isChecked());
        save->trigger();
        QVERIFY(!saveOption);

        child<QAction>(*grid, "ItemBestFit")->trigger();
        // Best fit makes a column at least as wide as its widest text, which here is Šťastný.
        QVERIFY(grid->columnWidth(QStringLiteral("NAZEV")) >= grid->view()->fontMetrics().horizontalAdvance(QStringLiteral("Šťastný")));
        child<QAction>(*grid, "ItemAutoWidth")->trigger();
        QVERIFY(grid->autoWidth());
        int total = 0;
        for (const QString& field : grid->visibleColumns())
            total += grid->columnWidth(field);
        // With auto-width on, the visible columns share out the viewport width exactly.
        QCOMPARE(total, grid->view()->viewport()->width());
        QCOMPARE(grid->view()->accessibleName(), QStringLiteral("Tabulka"));

        // Resizing the window back and forth gives the columns back their widths.
        QList<int> before;
        for (const QString& field : grid->visibleColumns())
            before << grid->columnWidth(field);
        // The last width, 720, is the starting size, so after all the resizes the widths must
        // match the ones before.
        for (int width : {600, 430, 910, 520, 720}) {
            grid->resize(width, 360);
            QCoreApplication::processEvents();
        }
        QList<int> after;
        for (const QString& field : grid->visibleColumns())
            after << grid->columnWidth(field);
        QCOMPARE(after, before);
    }

    void currentRowFollowsAndSignals()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        QSignalSpy current(grid.get(), &DataGrid::currentRowChanged);
        QSignalSpy activated(grid.get(), &DataGrid::activated);
        // Locating ID 5 moves the data set to source row 4. The grid follows and signals that row.
        QVERIFY(ds->locate(QStringLiteral("ID"), 5));
        QCOMPARE(grid->currentRow(), 4);
        QCOMPARE(current.last().first().toInt(), 4);

        grid->setGroupKeys({{QStringLiteral("MESTO"), false}});
        QCOMPARE(grid->currentRow(), 4); // the grouping kept the row
        grid->view()->setFocus();
        // Return on a data line emits activated with its source row.
        QTest::keyClick(grid->view(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toInt(), 4);

        // A group header is no data row, so the current row becomes -1.
        grid->view()->setCurrentIndex(grid->model()->index(0, 1)); // a group header: Enter folds it
        QCOMPARE(current.last().first().toInt(), -1);
        QTest::keyClick(grid->view(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        // The first group, with no town, holds Sýkora alone. Folding it leaves 12 - 1 = 11 lines,
        // and activated is not emitted again.
        QCOMPARE(grid->viewRowCount(), 11);
    }

    // --- routines forms run on their grids ------------------------------------------------------

    void deleteFocusedRowThroughTheGrid()
    {
        // Collects each message event posted to it through the bus as a list of message, wParam
        // and lParam, so the test can compare what the delete announced.
        struct Receiver : QObject
        {
            QList<QList<qint64>> messages;
            bool event(QEvent* e) override
            {
                if (e->type() != KvoroMessageEvent::eventType())
                    return QObject::event(e);
                auto* m = static_cast<KvoroMessageEvent*>(e);
                messages.append({m->message(), m->wParam(), m->lParam()});
                return true;
            }
        } receiver;
        MessageBus::registerWindow(&receiver);
        // An order on customer 7 makes the server refuse that customer's delete later.
        m_db.executeImmediate(QStringLiteral("insert into OBJEDNAVKY values (1, 7)"));
        auto ds = customers();
        ds->transaction()->setDefaultAction(FbTransaction::EndAction::Commit);
        auto grid = shownGrid(ds.get());
        auto count = [this] { return m_db.selectValue(QStringLiteral("select count(*) from ZAKAZNICI")).toInt(); };

        grid->setCurrentRow(2); // ID 3
        // The queued No answers the delete question, so nothing is deleted.
        m_dialogs.queueAnswer(BtnNo);
        QVERIFY(!SmazatZaznam(*grid, true, 1344, 99));
        QCOMPARE(ds->recordCount(), 8);

        m_dialogs.queueAnswer(BtnYes);
        QVERIFY(SmazatZaznam(*grid, true, 1344, 99));
        // The delete is committed at once, so the direct count already shows 8 - 1 = 7.
        QCOMPARE(count(), 7); // committed
        QCOMPARE(grid->keyOf(grid->currentRow()).toInt(), 4); // the next row took the focus
        // The message is posted rather than sent, so it is delivered here. It carries the deleted
        // key 3 as wParam and the passed 99 as lParam.
        QCoreApplication::sendPostedEvents(&receiver, KvoroMessageEvent::eventType());
        QCOMPARE(receiver.messages, (QList<QList<qint64>>{{1344, 3, 99}}));

        ds->last(); // ID 8: at the end the previous row takes the focus
        // No answer is queued, so the dialog takes its first button, Yes. With false the delete of
        // ID 8 waits in the data set's transaction, which is why the count stays 7 until the
        // commit below.
        QVERIFY(SmazatZaznam(*grid, false, 0)); // answered by the first button, yes
        QCOMPARE(grid->keyOf(grid->currentRow()).toInt(), 7);

        // A new row not stored yet is only dropped: its neighbour stays.
        ds->append();
        ds->setValue(QStringLiteral("ID"), 50);
        ds->setValue(QStringLiteral("NAZEV"), QStringLiteral("Rozepsaný"));
        grid->setCurrentRow(ds->recNo());
        QVERIFY(SmazatZaznam(*grid, true, 1344));
        // Two deletes left six rows. The unstored row was added and then dropped without touching
        // the server.
        QCOMPARE(ds->recordCount(), 6);
        QCOMPARE(count(), 7);
        ds->locate(QStringLiteral("ID"), 7);

        // A customer with an order stays, with the server's reason.
        m_dialogs.clear();
        QVERIFY(!SmazatZaznam(*grid, true, 1344));
        // The foreign key on the order makes the server refuse the delete. The row stays, keeps
        // the focus, and the error is shown.
        QVERIFY(m_dialogs.showed(QStringLiteral("Vyjímka při mazání záznamu.")));
        QCOMPARE(ds->recordCount(), 6);
        QCOMPARE(grid->keyOf(grid->currentRow()).toInt(), 7);
        QCOMPARE(count(), 7); // the delete without commit waits for the owner's commit
        ds->transaction()->commit();
        // The commit stores the pending delete of ID 8, giving 7 - 1 = 6.
        QCOMPARE(count(), 6);
        // The receiver is a local object, so it leaves the bus before it is destroyed.
        MessageBus::unregisterWindow(&receiver);
    }

    void refreshKeepsThePlace()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        grid->setCurrentRow(5); // ID 6
        // Remembers the focused row, ID 6, for SetGridPosition below.
        GetGridPosition(*grid);
        m_db.executeImmediate(QStringLiteral("update ZAKAZNICI set NAZEV = 'Nový' where ID = 6"));
        m_db.executeImmediate(QStringLiteral("insert into ZAKAZNICI (ID, NAZEV) values (0, 'První')"));
        // The re-read brings in ID 0 ahead of the others, so ID 6 moves to another source row. The
        // focus still follows its key, and the renamed value shows.
        QVERIFY(RefreshGrid(*grid));
        QCOMPARE(ds->recordCount(), 9);
        QCOMPARE(grid->keyOf(grid->currentRow()).toInt(), 6);
        QCOMPARE(ds->value(QStringLiteral("NAZEV")).toString(), QStringLiteral("Nový"));

        grid->setCurrentRow(0);
        SetGridPosition(*grid);
        QCOMPARE(grid->keyOf(grid->currentRow()).toInt(), 6);

        DataGrid empty;
        empty.setObjectName(QStringLiteral("GridPolozky"));
        // A grid with no data set cannot be refreshed. The error detail names the grid's object
        // name.
        QVERIFY(!RefreshGrid(empty));
        QVERIFY(m_dialogs.showed(QStringLiteral("Chyba ve funkci RefreshGrid")));
        QCOMPARE(m_dialogs.shown().last().detail, QStringLiteral("GridPolozky.DataSource.DataSet není typ TIBDataSet"));
    }

    void moveRowSwapsTheOrder()
    {
        m_db.executeImmediate(QStringLiteral("delete from RADKY"));
        for (const char* row : {"1, 1, 'a'", "2, 2, 'b'", "3, 3, 'c'", "4, 4, 'y'", "5, 5, 'z'"})
            m_db.executeImmediate(QStringLiteral("insert into RADKY values (") + QString::fromLatin1(row) + QLatin1Char(')'));
        TMyIBDataSet ds(&m_db);
        ds.setSelectSql(QStringLiteral("select ID, CISLO_RADKU, TEXT from RADKY order by CISLO_RADKU"));
        ds.setModifySql(QStringLiteral("update RADKY set CISLO_RADKU = :CISLO_RADKU, TEXT = :TEXT where ID = :OLD_ID"));
        ds.open();
        // With no columns given, the grid keeps the select's order by row number.
        auto grid = shownGrid(&ds, {}); // in the select's order, not sorted by the grid
        auto texts = [&grid, &ds] {
            QString result;
            for (int v = 0; v < grid->viewRowCount(); ++v)
                result += ds.valueAt(grid->sourceRow(v), 2).toString();
            return result;
        };
        auto stored = [this] {
            QString result;
            FbTransaction t(&m_db);
            t.start();
            FbStatement s(&m_db, &t);
            // list() joins the texts, in row-number order, into one string with no separator.
            s.prepare(QStringLiteral("select list(TEXT, '') from (select TEXT from RADKY order by CISLO_RADKU)"));
            result = s.execute().value(QStringLiteral("LIST")).toString();
            return result;
        };

        grid->setCurrentRow(0);
        // Moving up from the first row fails with no change. true moves a row down by swapping its
        // row number with its neighbour's.
        QVERIFY(!MoveRow(*grid, false, QStringLiteral("CISLO_RADKU"))); // already first
        QVERIFY(MoveRow(*grid, true, QStringLiteral("CISLO_RADKU")));
        QCOMPARE(texts(), QStringLiteral("bacyz"));
        // After a swap the focus stays on the moved row, so a second move carries it further.
        QCOMPARE(ds.valueAt(grid->currentRow(), 2).toString(), QStringLiteral("a")); // the moved row keeps the focus
        QVERIFY(MoveRow(*grid, true, QStringLiteral("CISLO_RADKU"))); // and moves on
        QCOMPARE(texts(), QStringLiteral("bcayz"));
        QVERIFY(MoveRow(*grid, false, QStringLiteral("CISLO_RADKU")));
        ds.transaction()->commit();
        // Moving up once undid one step, so the committed order is bacyz.
        QCOMPARE(stored(), QStringLiteral("bacyz"));

        ds.open();
        grid->setCurrentRow(3); // y
        // Moving y down would give z the number 4, which the table's check forbids. The swap is
        // refused, the dialog shown and y keeps its number.
        QVERIFY(!MoveRow(*grid, true, QStringLiteral("CISLO_RADKU"))); // z may not take 4
        QVERIFY(m_dialogs.showed(QStringLiteral("Záznam nelze uložit.")));
        QCOMPARE(texts(), QStringLiteral("bacyz"));
        ds.transaction()->commit();
        QCOMPARE(stored(), QStringLiteral("bacyz")); // y got its number back
        ds.open();
        grid->setCurrentRow(4);
        // The last row cannot move down.
        QVERIFY(!MoveRow(*grid, true, QStringLiteral("CISLO_RADKU"))); // already last
    }

    void selectionOrderSumsAndMaximum()
    {
        auto ds = customers();
        auto grid = shownGrid(ds.get());
        grid->setMultiSelect(true);
        // Source row 1 (ID 2) becomes current and selected.
        grid->setCurrentRow(1, true);
        // SelectNode adds source row 4 (ID 5) to the selection without taking the focus.
        SelectNode(*grid, 4);
        QCOMPARE(grid->currentRow(), 1); // selected, not focused
        // The selected values are joined in parentheses, ready for an SQL "in" list.
        QCOMPARE(SeznamVybranychPolozek(*grid, QStringLiteral("ID")), QStringLiteral("(2,5)"));
        ds->setRecNo(1);
        ds->edit();
        ds->setValue(QStringLiteral("NAZEV"), QStringLiteral("D'Artagnan"));
        ds->post();
        // Texts are quoted with apostrophes, and an apostrophe inside a text is doubled.
        QCOMPARE(SeznamVybranychPolozek(*grid, QStringLiteral("NAZEV")), QStringLiteral("('D''Artagnan','Šťastný')"));
        // Amounts are listed with a decimal point and all their decimals.
        QCOMPARE(SeznamVybranychPolozek(*grid, QStringLiteral("CASTKA")), QStringLiteral("(0.001,-3.333)"));
        grid->view()->clearSelection();
        QCOMPARE(SeznamVybranychPolozek(*grid, QStringLiteral("ID")), QString());

        QCOMPARE(GetOrderFromGrid(*grid), QString());
        grid->setSortKeys({{QStringLiteral("NAZEV"), true}, {QStringLiteral("DATUM"), false}});
        // The sort fields are joined by commas, without their directions. An unsorted grid gives
        // an empty string.
        QCOMPARE(GetOrderFromGrid(*grid), QStringLiteral("NAZEV,DATUM"));

        QCOMPARE(GetMaxValueInColumn(*grid, QStringLiteral("ID")), 8);
        // A limit asks for the largest value below it: below 8 that is 7. Below 1 nothing
        // qualifies, which gives 0.
        QCOMPARE(GetMaxValueInColumn(*grid, QStringLiteral("ID"), 8), 7);
        QCOMPARE(GetMaxValueInColumn(*grid, QStringLiteral("ID"), 1), 0);
        QCOMPARE(GetMaxValueInColumn(*grid, QStringLiteral("CASTKA"), 100), 0); // only fractions below 100

        ds->close();
        grid->setFilterRowVisible(true);
        grid->setFilterText(QStringLiteral("MESTO"), QStringLiteral("Praha"));
        // Soucet sums only the rows the Praha filter lets through: 10.5 + 0.1 + 1234567.891 =
        // 1234578.491.
        const QVariant sum = Soucet(*grid, QStringLiteral("CASTKA")); // opens the closed list
        QVERIFY(ds->isOpen());
        QCOMPARE(sum.value<Decimal>(), *Decimal::fromString(QStringLiteral("1234578.491")));
    }
};

KVORO_GUI_TEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
