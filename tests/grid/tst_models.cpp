/*
 * Runs the dataset model and the grid model over a real table in an embedded database and holds
 * both to the item-model contract through a list's lifetime. Each case starts from 30 freshly
 * inserted towns: towns() builds an on-demand dataset, makeModel() wraps it, arrange() gives a
 * grid its sort, group and filter, and checkLines() compares every line with the dataset's records
 * after each step. The dataset is opened before the grid is arranged, and the edit step is skipped
 * when groups are collapsed, since no line then shows a row.
 */
#include "framework/db/DataSetModel.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/ValueFormat.h"
#include "framework/grid/GridModel.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace kvoro;

namespace {

// Which model wraps the dataset: the plain DataSetModel or a GridModel, which can also arrange
// rows.
enum class Kind { DataSet, Grid };

// How a grid arranges the rows; nothing arranged shows the dataset's own order.
struct Mode
{
    QString sort; // field, ascending
    QString group; // field
    QString filter; // text under the NAZEV column
    // Collapses every group after arranging, so only group lines remain.
    bool collapsed = false;
};

// Rows inserted by init(); more than one batch, so a plain list cannot show them all after
// opening.
constexpr int kRows = 30;
// Records read per fetch in on-demand mode; one fetchMore adds at most this many lines.
constexpr int kBatch = 4;

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Mode)

// Every table model over the dataset, in each of its modes, kept to the item-model contract
// while a list does to its rows what lists do: fetch on demand, insert, edit, re-read one row,
// remove, re-read all and close. After each step the lines must be exactly the rows that pass,
// in their order and under their groups.
class TstModels : public QObject
{
    Q_OBJECT

private:
    // Holds the database file for the whole test object, so the database outlives every slot.
    QTemporaryDir m_dir;
    FbDatabase m_db;
    // Records dialogs shown; init() clears it so each case can check that a refused edit raised
    // none.
    test::TestDialogs m_dialogs;

    std::unique_ptr<TMyIBDataSet> towns()
    {
        auto ds = std::make_unique<TMyIBDataSet>(&m_db);
        ds->setSelectSql(QStringLiteral("select ID, NAZEV, KRAJ, POCET, CASTKA from OBCE order by ID"));
        ds->setInsertSql(QStringLiteral("insert into OBCE (ID, NAZEV, KRAJ, POCET, CASTKA) values (:ID, :NAZEV, :KRAJ, :POCET, :CASTKA)"));
        ds->setModifySql(
            QStringLiteral("update OBCE set NAZEV = :NAZEV, KRAJ = :KRAJ, POCET = :POCET, CASTKA = :CASTKA where ID = :OLD_ID"));
        ds->setDeleteSql(QStringLiteral("delete from OBCE where ID = :OLD_ID"));
        // On-demand fetching with kBatch means open() reads only part of the 30 rows, which the
        // fetch step relies on.
        ds->setFetchMode(TMyIBDataSet::FetchMode::OnDemand);
        ds->setFetchBatchSize(kBatch);
        return ds;
    }

    static std::unique_ptr<DataSetModel> makeModel(Kind kind, TMyIBDataSet* ds)
    {
        // A GridModel is returned through its DataSetModel base, so both kinds are driven through
        // one interface.
        if (kind == Kind::DataSet)
            return std::make_unique<DataSetModel>(ds);
        auto grid = std::make_unique<GridModel>();
        // Editable, so setData in the edit step is accepted by the grid too.
        grid->setEditable(true);
        grid->setDataSet(ds);
        return grid;
    }

    static void arrange(DataSetModel& model, const Mode& mode)
    {
        auto* grid = qobject_cast<GridModel*>(&model);
        // The plain dataset model has no arrangement and keeps the dataset's order.
        if (!grid)
            return;
        grid->setColumns({{QStringLiteral("ID"), {}, {}, SummaryKind::Count, false, {}, {}, {}},
                          {QStringLiteral("NAZEV"), QStringLiteral("Název"), {}, SummaryKind::None, false, {}, {}, {}},
                          {QStringLiteral("KRAJ"), QStringLiteral("Kraj"), {}, SummaryKind::None, false, {}, {}, {}},
                          {QStringLiteral("POCET"), {}, {}, SummaryKind::Sum, false, {}, {}, {}},
                          {QStringLiteral("CASTKA"), {}, {}, SummaryKind::Sum, false, {}, {}, {}}});
        GridModel::Arrangement a;
        // Sort and group are single ascending keys found by field name; the filter always sits
        // under NAZEV.
        if (!mode.sort.isEmpty())
            a.sort.push_back({grid->columnOfField(mode.sort), false});
        if (!mode.group.isEmpty())
            a.groups.push_back({grid->columnOfField(mode.group), false});
        if (!mode.filter.isEmpty())
            a.filters.insert(grid->columnOfField(QStringLiteral("NAZEV")), mode.filter);
        grid->setArrangement(a);
        if (mode.collapsed)
            grid->setAllGroupsCollapsed(true);
    }

    // The lines against the dataset's rows.
    static void checkLines(const DataSetModel& model, const TMyIBDataSet& ds, const Mode& mode)
    {
        const int name = model.columnOfField(QStringLiteral("NAZEV"));
        const int region = model.columnOfField(QStringLiteral("KRAJ"));
        const int count = model.columnOfField(QStringLiteral("POCET"));
        std::vector<int> expected;
        // Expected rows are records whose NAZEV (field 1) contains the filter in any case, in
        // record order.
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (mode.filter.isEmpty() || ds.valueAt(r, 1).toString().contains(mode.filter, Qt::CaseInsensitive))
                expected.push_back(r);
        }
        std::vector<int> shown;
        QString groupValue;
        int groupLeft = 0;
        int groups = 0;
        for (int v = 0; v < model.rowCount(); ++v) {
            // A negative source row marks a group line; any other line must map back through
            // viewRow to itself.
            const int row = model.sourceRow(v);
            if (row < 0) {
                QVERIFY2(!mode.group.isEmpty(), qPrintable(QStringLiteral("line %1 is no row").arg(v)));
                QCOMPARE(groupLeft, 0); // the previous group had as many lines as its label said
                const QString label = model.index(v, 0).data(GridModel::GroupLabelRole).toString();
                QVERIFY2(label.startsWith(QStringLiteral("Kraj: ")), qPrintable(label));
                // Labels read "Kraj: value (n)": value is cut between ": " and " (", so "Kraj:
                // (nevyplněno) (5)" gives "(nevyplněno)", and n is the text after the last '('.
                groupValue = label.section(QStringLiteral(": "), 1).section(QStringLiteral(" ("), 0, 0);
                // Collapsed groups show no rows, so there is nothing to count down.
                groupLeft = mode.collapsed ? 0 : label.section(QLatin1Char('('), -1).chopped(1).toInt();
                ++groups;
                continue;
            }
            QCOMPARE(model.viewRow(row), v);
            QCOMPARE(model.index(v, name).data().toString(), ds.valueAt(row, 1).toString());
            QCOMPARE(model.index(v, count).data(DataSetModel::ValueRole), ds.valueAt(row, 3));
            if (!mode.group.isEmpty()) {
                // An empty region is named (nevyplněno) in the group label but shown as an empty
                // cell in the row.
                const QString value = ds.valueAt(row, 2).isNull() ? QStringLiteral("(nevyplněno)") : ds.valueAt(row, 2).toString();
                QCOMPARE(model.index(v, region).data().toString(), value == QStringLiteral("(nevyplněno)") ? QString() : value);
                QCOMPARE(value, groupValue);
                --groupLeft;
            }
            // POCET must not fall between consecutive row lines; the check is skipped right after
            // a group line.
            if (!mode.sort.isEmpty() && !shown.empty() && model.sourceRow(v - 1) >= 0)
                QVERIFY(ds.valueAt(model.sourceRow(v - 1), 3).toInt() <= ds.valueAt(row, 3).toInt());
            shown.push_back(row);
        }
        QCOMPARE(groupLeft, 0);
        // With every group collapsed no row line may remain, and at least one group line must show
        // unless no row passed.
        if (mode.collapsed) {
            QVERIFY(shown.empty());
            QVERIFY(groups > 0 || expected.empty());
            return;
        }
        if (mode.sort.isEmpty() && mode.group.isEmpty()) {
            QCOMPARE(shown, expected); // the dataset's own order
        } else {
            // Arranged views reorder rows, so only the set of shown rows is compared.
            std::sort(shown.begin(), shown.end());
            QCOMPARE(shown, expected);
        }
    }

    static int lineOf(const DataSetModel& model, const TMyIBDataSet& ds, int id)
    {
        // Returns the line of the record with this ID, or -1 when no record has it.
        for (int r = 0; r < ds.recordCount(); ++r) {
            if (ds.valueAt(r, 0).toInt() == id)
                return model.viewRow(r);
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Creates the database once for the class; init() only refills the table.
        m_db.createDatabase(test::embeddedParams(m_dir.filePath(QStringLiteral("models.fdb"))));
        m_db.executeImmediate(QStringLiteral("create table OBCE (ID integer not null primary key, NAZEV varchar(40) not null, "
                                             "KRAJ varchar(20), POCET integer, CASTKA numeric(18,3))"));
    }

    void init()
    {
        m_db.executeImmediate(QStringLiteral("delete from OBCE"));
        // Town i gets names[i % 10] plus i, region regions[i % 4] or null for multiples of 7,
        // POCET (i·7) mod 11 and CASTKA i·1.25; i = 7 gives "Písek 7", no region, POCET 5 and
        // 8.75.
        const char* const names[] = {"Aš", "Beroun", "Cheb", "Děčín", "Jihlava", "Kolín", "Most", "Písek", "Tábor", "Zlín"};
        const char* const regions[] = {"Praha", "Vysočina", "Morava", "Čechy"};
        for (int i = 1; i <= kRows; ++i) {
            m_db.executeImmediate(
                QStringLiteral("insert into OBCE values (%1, '%2 %1', %3, %4, %5)")
                    .arg(i)
                    .arg(QString::fromUtf8(names[i % 10]))
                    .arg(i % 7 == 0 ? QStringLiteral("null") : QStringLiteral("'%1'").arg(QString::fromUtf8(regions[i % 4])))
                    .arg((i * 7) % 11)
                    .arg(i * 1.25));
        }
        m_dialogs.clear();
    }

    void modelsKeepTheContract_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Mode>("mode");
        QTest::newRow("dataset model") << Kind::DataSet << Mode{};
        QTest::newRow("grid, rows as read") << Kind::Grid << Mode{};
        QTest::newRow("grid sorted") << Kind::Grid << Mode{QStringLiteral("POCET"), {}, {}};
        QTest::newRow("grid grouped") << Kind::Grid << Mode{{}, QStringLiteral("KRAJ"), {}};
        QTest::newRow("grid grouped, collapsed") << Kind::Grid << Mode{{}, QStringLiteral("KRAJ"), {}, true};
        QTest::newRow("grid filtered") << Kind::Grid << Mode{{}, {}, QStringLiteral("a")};
        // The last mode combines sorting, grouping and filtering, so both checks of checkLines
        // apply together.
        QTest::newRow("grid sorted, grouped and filtered")
            << Kind::Grid << Mode{QStringLiteral("POCET"), QStringLiteral("KRAJ"), QStringLiteral("n")};
    }

    void modelsKeepTheContract()
    {
        QFETCH(Kind, kind);
        QFETCH(Mode, mode);
        auto ds = towns();
        auto model = makeModel(kind, ds.get());
        // Attached before open(), so the signals of the first read are checked too.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Counts refused edits; only the deliberate refusal below may occur.
        QSignalSpy failures(model.get(), &DataSetModel::failed);
        ds->open();
        arrange(*model, mode);
        const bool arranged = !mode.sort.isEmpty() || !mode.group.isEmpty() || !mode.filter.isEmpty();
        checkLines(*model, *ds, mode);

        // Fetch on demand: a plain list pulls one batch at a time, an arranged one has every row.
        QCOMPARE(model->canFetchMore({}), !arranged);
        if (!arranged) {
            const int before = model->rowCount();
            QVERIFY(before < kRows);
            model->fetchMore({});
            // Worked: with 30 rows and a batch of 4, one fetch adds four lines, or fewer at the
            // end.
            QCOMPARE(model->rowCount(), std::min(kRows, before + kBatch));
            // Reads the rest so every later step works on all 30 rows.
            model->fetchAllRows();
        }
        QVERIFY(ds->allFetched());
        checkLines(*model, *ds, mode);

        // Insert.
        ds->append();
        // ID 100 lies above the 30 inserted IDs, so lineOf finds exactly this row later.
        ds->setValue(QStringLiteral("ID"), 100);
        ds->setValue(QStringLiteral("NAZEV"), QStringLiteral("Nová Paka"));
        ds->setValue(QStringLiteral("KRAJ"), QStringLiteral("Čechy"));
        ds->setValue(QStringLiteral("POCET"), 5);
        ds->post();
        checkLines(*model, *ds, mode);

        // An edit typed into a cell; a refused one is reported, not shown, and changes nothing.
        if (!mode.collapsed) {
            const int line = lineOf(*model, *ds, 100);
            QVERIFY(line >= 0);
            const int count = model->columnOfField(QStringLiteral("POCET"));
            // Typed with a group space; it must parse as 1000.
            QVERIFY(model->setData(model->index(line, count), QStringLiteral("1 000")));
            QVERIFY(model->postPending());
            // Commits while keeping the transaction open, so the query below sees the posted 1000.
            ds->transaction()->commitRetaining();
            QCOMPARE(m_db.selectValue(QStringLiteral("select POCET from OBCE where ID = 100")).toInt(), 1000);
            checkLines(*model, *ds, mode);
            // Looked up again because the new value can move the row, as when sorted by POCET.
            const int again = lineOf(*model, *ds, 100);
            QVERIFY(!model->setData(model->index(again, count), QStringLiteral("tisíc")));
            QCOMPARE(failures.size(), 1);
            // The sentence names the column and what was typed; nothing more to say under "Více".
            QCOMPARE(failures.at(0).at(0).toString(), QStringLiteral("Hodnota „tisíc“ položky POCET není celé číslo."));
            QVERIFY(m_dialogs.shown().isEmpty());
            QCOMPARE(ds->state(), TMyIBDataSet::State::Browse);
            checkLines(*model, *ds, mode);
        }

        // Re-read one row: another workstation renamed it and moved it to another region.
        QVariantList values;
        for (int f = 0; f < ds->fieldCount(); ++f)
            values << ds->valueAt(2, f);
        // Fields 1 to 3 are NAZEV, KRAJ and POCET from the select list; losing the region and
        // dropping POCET to 0 must move the row in grouped and sorted modes.
        values[1] = QStringLiteral("Vrchlabí");
        values[2] = QVariant();
        values[3] = 0;
        ds->replaceRow(2, values);
        checkLines(*model, *ds, mode);

        // Remove, through the statements and from the buffer only.
        ds->setRecNo(5);
        // remove() deletes record 5 through the delete statement, while dropRow(0) below drops
        // record 0 from the buffer only.
        ds->remove();
        checkLines(*model, *ds, mode);
        ds->dropRow(0);
        checkLines(*model, *ds, mode);

        // Re-read all, then close.
        ds->resync(false);
        checkLines(*model, *ds, mode);
        ds->close();
        QCOMPARE(model->rowCount(), 0);
        ds->open();
        checkLines(*model, *ds, mode);
        // One failure, the refused "tisíc", unless the edit step was skipped.
        QCOMPARE(failures.size(), mode.collapsed ? 0 : 1);
        // Undoes this case's uncommitted changes; init() empties the table before the next case
        // anyway.
        ds->transaction()->rollback();
    }
};

KVORO_GUI_TEST_MAIN(TstModels)
#include "tst_models.moc"
