/*
 * Tests the arithmetic behind a trip sheet: three-decimal rounding, hours read and written as text
 * in two forms, the text of advance amounts, per-currency driver settlement, and the kilometres,
 * tonnes, fuel, prices and balances that TripSettlement derives for sheets stored in an embedded
 * database. initTestCase builds a fresh database and seeds currencies, a rate list, a driver, a
 * vehicle, a machinery activity and a payment card with two dated prices, and later slots find
 * these through the m_ ids. Each sheet test inserts a DOP_STAZKY row and opens it through open().
 * It then adds rows with addRow or typeDraw, calls the TripSettlement methods under test, and
 * compares the fields they set. All slots share the one database, so rows one slot leaves behind
 * stay visible to later slots.
 */
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/Lookups.h"
#include "tests/support/TestSupport.h"
#include "trips/AdvanceSummary.h"
#include "trips/DriverSettlement.h"
#include "trips/HoursText.h"
#include "trips/TripArithmetic.h"
#include "trips/TripSettlement.h"

#include <QTest>

#include <memory>

using namespace kvoro;

namespace {

// Parses a literal the tests write out themselves and dereferences the result with no check, so it
// is only for text known to parse.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Decimal values print through Decimal::toString, which in the expectations below always shows
// three decimals ("200.000"); anything else falls back to QVariant's text.
QString text(const QVariant& value)
{
    const auto d = toDecimal(value);
    return d ? d->toString() : value.toString();
}

} // namespace

// The numbers a trip sheet derives, over the cached rows of a sheet of a real database: the
// worked examples a fleet manager checks a sheet against, the price rules of fuel and costs, and
// the driver's balances carried from sheet to sheet.
class TstSettlement : public QObject
{
    Q_OBJECT

private:
    // Holds the folder of the fresh database that initTestCase connects to.
    test::TestProgramFolder m_folder;
    FbDatabase m_db;
    // Created after the connection in initTestCase; the balance test checks that it recorded no
    // dialog at the end.
    std::unique_ptr<test::TestDialogs> m_dialogs;
    // Ids of rows seeded in initTestCase, read back through lastId; m_czk is the row with
    // TUZEMSKA_MENA 'T' and is given to each settlement as its home currency.
    qint64 m_czk = 0;
    qint64 m_eur = 0;
    qint64 m_huf = 0;
    qint64 m_vehicle = 0;
    qint64 m_driver = 0;

    // One sheet and its parts as the editor holds them: the header, and the rows cached in its
    // transaction.
    struct Sheet
    {
        // Declared before settlement, so the settlement is destroyed first and the header last,
        // after the sets that share its transaction.
        std::unique_ptr<TMyIBDataSet> header, legs, draws, costs, balances;
        std::unique_ptr<TripSettlement> settlement;
    };

    // Takes the highest ID in the table as the row just inserted, which holds as long as inserts
    // follow one another on this connection.
    qint64 lastId(const QString& relation) { return m_db.selectValue(QStringLiteral("select max(ID) from ") + relation).toLongLong(); }

    // The new sheet arrives on its departure day at 23:00 with a counter of 0; values is an
    // optional SET clause applied by a second statement to the row found through lastId.
    qint64 insertSheet(const QString& departure, const QString& time, const QString& values = {})
    {
        m_db.executeImmediate(
            QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ODJEZDU, CAS_ODJEZDU, "
                           "DATUM_PRIJEZDU, CAS_PRIJEZDU, POCITADLO_KM_PRED) values (%1, %2, '%3', '%4', '%3', '23:00', 0)")
                .arg(m_vehicle)
                .arg(m_driver)
                .arg(departure, time));
        const qint64 id = lastId(QStringLiteral("DOP_STAZKY"));
        // An empty clause would give invalid SQL, so the update is skipped.
        if (!values.isEmpty())
            m_db.executeImmediate(QStringLiteral("update DOP_STAZKY set %1 where ID = %2").arg(values).arg(id));
        return id;
    }

    // Opens the sheet as the editor does: the header on its own transaction, and the legs, draws,
    // costs and balances sharing that transaction with cached updates, so rows added below stay in
    // memory until applyUpdates and a commit.
    std::unique_ptr<Sheet> open(qint64 id)
    {
        auto sheet = std::make_unique<Sheet>();
        // The header must be made first, because each cached set calls shareTransaction on
        // sheet->header before it opens.
        auto make = [&](const QString& sql, bool cached, const QString& relation = {}) {
            auto set = std::make_unique<TMyIBDataSet>(&m_db);
            set->setSelectSql(sql);
            if (cached) {
                set->shareTransaction(sheet->header.get());
                set->setCachedUpdates(true);
            }
            set->setParam(QStringLiteral("ID"), id);
            set->open();
            // Every row is fetched so that recordCount and valueAt cover the whole result.
            set->fetchAll();
            // Only the balances set is given a relation name, and it is the only set the balance
            // test later writes back with applyUpdates.
            if (!relation.isEmpty())
                VyplnUpdate_2(*set, relation);
            return set;
        };
        sheet->header = make(QStringLiteral("Select * from DOP_STAZKY where ID = :ID"), false);
        sheet->legs = make(QStringLiteral("Select * from DOP_SEL_STAZKY_ZADNI_STRANA(:ID)"), true);
        sheet->draws = make(QStringLiteral("Select * from DOP_SEL_STAZKY_CERPANI where ID_STAZKY = :ID"), true);
        sheet->costs = make(QStringLiteral("Select * from DOP_SEL_STAZKY_NAKLADY where ID_STAZKY = :ID"), true);
        sheet->balances = make(QStringLiteral("Select * from DOP_SEL_STAZKY_VYUCTOVANI where ID_STAZKY = :ID"), true,
                               QStringLiteral("DOP_STAZKY_VYUCTOVANI"));
        // The settlement holds raw pointers to the five sets, which live in the same Sheet and
        // outlast it.
        sheet->settlement =
            std::make_unique<TripSettlement>(m_db, TripSettlement::DataSets{sheet->header.get(), sheet->legs.get(), sheet->draws.get(),
                                                                            sheet->costs.get(), sheet->balances.get()});
        sheet->settlement->homeCurrency = m_czk;
        return sheet;
    }

    // Adds one posted row with a negative ID, so it cannot take the ID of any stored row seeded
    // here; values are set in the map's key order with no rule run between them.
    static void addRow(TMyIBDataSet& rows, const QVariantMap& values)
    {
        rows.append();
        rows.setValue(QStringLiteral("ID"), -(rows.recordCount() + 1));
        for (auto it = values.begin(); it != values.end(); ++it)
            rows.setValue(it.key(), it.value());
        rows.post();
    }

    // A fuel draw typed field by field, each followed by its rule, as the grid does.
    static void typeDraw(Sheet& sheet, const QList<QPair<QString, QVariant>>& fields)
    {
        TMyIBDataSet& draws = *sheet.draws;
        draws.append();
        draws.setValue(QStringLiteral("ID"), -(draws.recordCount() + 1));
        // Every typed draw gets the same date, which the card prices seeded in initTestCase are
        // laid out around.
        draws.setValue(QStringLiteral("DATUM"), QDate(2024, 5, 6));
        // fuelDrawChanged runs after each field in list order, so a rule sees only the fields set
        // before it; in fuelDrawPrices the currency comes before the price so the rate is known
        // when the total is priced.
        for (const auto& [field, value] : fields) {
            draws.setValue(field, value);
            sheet.settlement->fuelDrawChanged(field);
        }
        draws.post();
    }

    // Returns each balance row as five strings in the fixed column order of the expected lists in
    // the balance test.
    QList<QStringList> balances(Sheet& sheet)
    {
        QList<QStringList> rows;
        TMyIBDataSet& b = *sheet.balances;
        for (int row = 0; row < b.recordCount(); ++row) {
            QStringList cells;
            for (const char* field : {"ZKRATKA_MENY", "PREVOD", "ZALOHA", "VYDAJ", "ZUSTATEK"})
                cells << text(b.valueAt(row, b.fieldIndex(QString::fromLatin1(field))));
            rows << cells;
        }
        return rows;
    }

private slots:
    // Seeds the rows every later slot relies on: currency ids, one rate list, the driver and
    // vehicle that insertSheet uses, the machinery activity, and a payment card with two prices.
    void initTestCase()
    {
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
        m_czk = lastId(QStringLiteral("ALL_MENY"));
        m_db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY) values (2, 'EUR')"));
        m_eur = lastId(QStringLiteral("ALL_MENY"));
        // The forint row carries MNOZSTVI_MENY 100, so its rate is quoted per 100 units.
        m_db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY) values (3, 'HUF', 100)"));
        m_huf = lastId(QStringLiteral("ALL_MENY"));
        m_db.executeImmediate(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('2024-01-01')"));
        const qint64 list = lastId(QStringLiteral("ALL_KURZOVNI_LISTKY"));
        m_db.executeImmediate(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) "
                                             "values (%1, %2, 25, 1, 25)")
                                  .arg(list)
                                  .arg(m_eur));
        // 6.5 per 100 forints is stored as KURZ 0.065, so 20 000 forints convert to 20000 × 0.065
        // = 1300 in the home currency.
        m_db.executeImmediate(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) "
                                             "values (%1, %2, 6.5, 100, 0.065)")
                                  .arg(list)
                                  .arg(m_huf));
        m_db.executeImmediate(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) "
                                             "values (1, 1, 1, 'Jan', 'Novák')"));
        m_driver = lastId(QStringLiteral("DOP_RIDICI"));
        // SPOTREBA_MECHANISMU 5 on the vehicle gives 2 hours of machinery work × 5 = the 10 litres
        // in the consumption test.
        m_db.executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, SPOTREBA_MECHANISMU) "
                                             "values (1, 1, 1, '1AB 2345', 5)"));
        m_vehicle = lastId(QStringLiteral("DOP_VOZIDLA"));
        // PRACE_MECHANISMU 'T' marks the activity whose leg time legMachineryTime turns into
        // DOBA_PRACE_MECHANISMU.
        m_db.executeImmediate(QStringLiteral("insert into DOP_CINNOSTI (DRUH_MZDY, JEDNOTKA, NAZEV, PRACE_MECHANISMU) "
                                             "values ('H', 'hod', 'Jeřáb', 'T')"));
        m_db.executeImmediate(QStringLiteral("insert into DOP_PLATEBNI_KARTY (CISLO, NAZEV) values (7, 'CCS')"));
        const qint64 card = lastId(QStringLiteral("DOP_PLATEBNI_KARTY"));
        // The first card price starts before typeDraw's fixed draw date; the second, below, starts
        // the day after it, so moving a draw by one day switches between 38.9 and 40.1.
        m_db.executeImmediate(QStringLiteral("insert into DOP_PLATEBNI_KARTY_CENY (ID_PLATEBNI_KARTY, DATUM_OD, CENA_PHM) values "
                                             "(%1, '2024-05-01', 38.9)")
                                  .arg(card));
        m_db.executeImmediate(QStringLiteral("insert into DOP_PLATEBNI_KARTY_CENY (ID_PLATEBNI_KARTY, DATUM_OD, CENA_PHM) values "
                                             "(%1, '2024-05-07', 40.1)")
                                  .arg(card));
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");
        // 0.005 × 0.1 = 0.0005, half of the third decimal, which rounds up to 0.001; the row below
        // gives −0.001, so halves round away from zero.
        QTest::newRow("half up") << "*"
                                 << "0.005"
                                 << "0.1"
                                 << "0.001";
        QTest::newRow("half away below zero") << "*"
                                              << "-0.005"
                                              << "0.1"
                                              << "-0.001";
        QTest::newRow("just below half") << "*"
                                         << "0.004"
                                         << "0.1"
                                         << "0.000";
        // 999999999999.999 × 1000 must come out exact to the last digit, which a double could not
        // hold.
        QTest::newRow("large amount stays exact") << "*"
                                                  << "999999999999.999"
                                                  << "1000"
                                                  << "999999999999999.000";
        QTest::newRow("third") << "/"
                               << "10"
                               << "3"
                               << "3.333";
        // 20 / 3 = 6.666…, whose fourth decimal rounds the third up to 6.667.
        QTest::newRow("two thirds up") << "/"
                                       << "20"
                                       << "3"
                                       << "6.667";
        QTest::newRow("negative quotient") << "/"
                                           << "-20"
                                           << "3"
                                           << "-6.667";
        // An empty result stands for divideRounded returning no value, which rounding() compares
        // as an empty QString.
        QTest::newRow("by zero") << "/"
                                 << "1"
                                 << "0"
                                 << "";
        // timesRate takes the rate as a double, and 20000 × 0.065 must still give exactly
        // 1300.000.
        QTest::newRow("rate as typed") << "r"
                                       << "20000"
                                       << "0.065"
                                       << "1300.000";
        QTest::newRow("rate rounds half away") << "r"
                                               << "0.5"
                                               << "0.001"
                                               << "0.001";
    }

    void rounding()
    {
        QFETCH(QString, operation);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const Decimal x = *Decimal::fromString(a);
        const Decimal y = *Decimal::fromString(b);
        if (operation == QLatin1String("*"))
            QCOMPARE(multiplyRounded(x, y).toString(), result);
        else if (operation == QLatin1String("/"))
            QCOMPARE(divideRounded(x, y) ? divideRounded(x, y)->toString() : QString(), result);
        else
            QCOMPARE(timesRate(x, b.toDouble()).toString(), result);
    }

    // wallClockHours subtracts the times as typed, ignoring any time zone.
    void wallClockHoursKeepTheTypedTimes()
    {
        // The night of the change to summer time has 23 hours on the clock of a zone with it, but a
        // driver who types 01:00 and 05:00 worked 4 hours as far as the sheet is concerned.
        QCOMPARE(wallClockHours(QDate(2024, 3, 31), QTime(1, 0), QDate(2024, 3, 31), QTime(5, 0)), 4.0);
        // A shift that crosses midnight: 22:00 to 02:30 the next day is 2 + 2.5 = 4.5 hours.
        QCOMPARE(wallClockHours(QDate(2024, 10, 26), QTime(22, 0), QDate(2024, 10, 27), QTime(2, 30)), 4.5);
    }

    // Hour cells in both forms: what a stored value reads as, and what typed text stores. The
    // same "1,30" is an hour and a half in hours and minutes but 1.3 hours as a decimal number.
    void hoursShown_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("h:mm") << QVariant(1.5) << false << "01:30";
        // 2.999 hours is 2 h 59.94 min; the minutes round to 60 and carry into the hour, giving
        // 03:00.
        QTest::newRow("h:mm, minutes round and carry") << QVariant(2.999) << false << "03:00";
        QTest::newRow("h:mm, a quarter") << QVariant(0.25) << false << "00:15";
        QTest::newRow("h:mm, a long haul") << QVariant(36.75) << false << "36:45";
        QTest::newRow("h:mm, empty") << QVariant() << false << "";
        QTest::newRow("decimal") << QVariant(1.5) << true << "1,50";
        QTest::newRow("decimal, empty") << QVariant() << true << "";
    }

    void hoursShown()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, decimal);
        QFETCH(QString, shown);
        // Reading back is held to half a minute, 1/120 of an hour, because the h:mm form keeps
        // whole minutes only.
        QCOMPARE(hoursText(stored, decimal), shown);
        // What is shown reads back as the value stored (to the minute in h:mm).
        if (!stored.isNull())
            QVERIFY(qAbs(*hoursFromText(shown, decimal) - stored.toDouble()) <= 1.0 / 120.0);
    }

    void hoursTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<double>("hours"); // -1: refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("h:mm") << "1:30" << false << 1.5 << "";
        // In h:mm the part after the comma counts as minutes, so 7,30 is 7.5 hours and 0.45 below
        // is 0.75.
        QTest::newRow("h:mm with a comma") << "7,30" << false << 7.5 << "";
        QTest::newRow("h:mm with a dot") << "0.45" << false << 0.75 << "";
        QTest::newRow("h:mm, whole hours") << "8" << false << 8.0 << "";
        QTest::newRow("h:mm, empty is zero") << " " << false << 0.0 << "";
        QTest::newRow("h:mm, no time") << "půl" << false << -1.0 << "půl není platný časový údaj.\r\nZadávejte ve tvaru HH,MM";
        QTest::newRow("decimal with a comma") << "1,30" << true << 1.3 << "";
        QTest::newRow("decimal with a dot") << "2.25" << true << 2.25 << "";
        QTest::newRow("decimal, empty is zero") << "" << true << 0.0 << "";
        QTest::newRow("decimal, no number") << "1:30" << true << -1.0 << "„1:30“ není platné číslo.";
    }

    void hoursTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, decimal);
        QFETCH(double, hours);
        QFETCH(QString, reason);
        QString why;
        const std::optional<double> read = hoursFromText(typed, decimal, &why);
        // A refused text must return no value and give, through the out parameter, exactly the
        // message in the reason column.
        if (hours < 0) {
            QVERIFY(!read);
            QCOMPARE(why, reason);
        } else {
            QVERIFY(read);
            QCOMPARE(*read, hours);
        }
    }

    // castkyText writes each amount without trailing zeros and with a decimal comma, followed by
    // its code, in list order and joined by ", ".
    void castky_data()
    {
        QTest::addColumn<QList<AdvanceItem>>("items");
        QTest::addColumn<QString>("castky");
        QTest::newRow("no items") << QList<AdvanceItem>{} << QString();
        QTest::newRow("three currencies in grid order")
            << QList<AdvanceItem>{{dec("2000.000"), "CZK"}, {dec("150.500"), "EUR"}, {dec("1234567.125"), "HUF"}}
            << "2000 CZK, 150,5 EUR, 1234567,125 HUF";
        QTest::newRow("fraction below one, negative")
            << QList<AdvanceItem>{{dec("0.250"), "EUR"}, {dec("-10.000"), "CZK"}} << "0,25 EUR, -10 CZK";
        QList<AdvanceItem> many;
        for (int i = 0; i < 20; ++i)
            many.append({dec("123456.780"), QStringLiteral("EUR")});
        // Twenty items of "123456,78 EUR" would take 20 × 13 + 19 × 2 = 298 characters, so
        // matching the first 128 of castkyText's own output means it stops at 128.
        QTest::newRow("cut to the column") << many << castkyText(many).left(128);
    }

    void castky()
    {
        QFETCH(QList<AdvanceItem>, items);
        QFETCH(QString, castky);
        QCOMPARE(castkyText(items), castky);
        // Whatever the items, the text must fit kCastkyLength.
        QVERIFY(castkyText(items).size() <= kCastkyLength);
    }

    // The result's prevod takes the first list's value and vydaj the third's, and zustatek =
    // prevod + zaloha − vydaj: 1500 + 2000 − 1800 = 1700.
    void settleDriverPerCurrency()
    {
        // The worked example: balances carried in two currencies, an advance, cash paid.
        const auto result = settleDriver({{1, dec("1500")}, {2, dec("100")}, {3, dec("0")}}, {{1, dec("2000")}},
                                         {{1, dec("1800")}, {2, dec("20")}, {3, dec("0")}});
        // Currency 3 is zero in every list and gets no entry, so two rows are left.
        QCOMPARE(result.size(), size_t(2));
        QCOMPARE(result[0].currency, 1);
        QCOMPARE(result[0].zustatek, dec("1700"));
        QCOMPARE(result[1].currency, 2);
        QCOMPARE(result[1].prevod, dec("100"));
        QCOMPARE(result[1].vydaj, dec("20"));
        QCOMPARE(result[1].zustatek, dec("80"));
        // Paying more than he held leaves a negative balance, which is kept.
        const auto overspent = settleDriver({}, {}, {{2, dec("20")}});
        QCOMPARE(overspent.size(), size_t(1));
        QCOMPARE(overspent[0].zustatek, dec("-20"));
    }

    // Recomputes the header from two legs typed out of order: counters, departure and arrival, and
    // the tonnes each leg carries.
    void kilometresTonnesAndDates()
    {
        auto sheet = open(insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("06:00")));
        sheet->header->edit();
        sheet->header->setValue(QStringLiteral("POCITADLO_KM_PRED"), QVariant::fromValue(dec("100000")));
        // The second leg is typed first: the rows count in their row-number order.
        addRow(*sheet->legs, {{"CISLO_RADKU", 2},
                              {"UJETE_KM_CELKEM", 80},
                              {"UJETE_KM_S_NAKLADEM", 100},
                              {"DATUM_ODJEZDU", QDate(2024, 5, 6)},
                              {"DATUM_PRIJEZDU", QDate(2024, 5, 7)},
                              {"CAS_PRIJEZDU", QTime(17, 30)}});
        // Leg 1 loads 10 t, 4 of them on the trailer, and unloads 4, which leaves 6 t on the
        // vehicle for leg 2.
        addRow(*sheet->legs, {{"CISLO_RADKU", 1},
                              {"UJETE_KM_CELKEM", 120},
                              {"NALOZENO_TUN_CELKEM", 10},
                              {"NALOZENO_TUN_PRIP_VOZ", 4},
                              {"VYLOZENO_TUN_CELKEM", 4},
                              {"DATUM_ODJEZDU", QDate(2024, 5, 5)},
                              {"CAS_ODJEZDU", QTime(5, 15)}});
        // Marks the arrival time as typed by the user, so the recompute below keeps the 23:00 that
        // insertSheet stored.
        sheet->settlement->typed.arrivalTime = true;
        sheet->settlement->recomputeKilometres();
        sheet->settlement->recomputeTonnesAndDates();

        TMyIBDataSet& h = *sheet->header;
        // 100000 + 120 + 80 = 100200; the difference is the 200 km driven.
        QCOMPARE(text(h.value(QStringLiteral("POCITADLO_KM_PO"))), QStringLiteral("100200.000"));
        QCOMPARE(text(h.value(QStringLiteral("POCITADLO_KM_ROZDIL"))), QStringLiteral("200.000"));
        QCOMPARE(h.value(QStringLiteral("DATUM_ODJEZDU")).toDate(), QDate(2024, 5, 5));
        QCOMPARE(h.value(QStringLiteral("CAS_ODJEZDU")).toTime(), QTime(5, 15));
        QCOMPARE(h.value(QStringLiteral("DATUM_ZACATKU_VYKONU")).toDate(), QDate(2024, 5, 5));
        // The earliest departure comes from leg 1 and the latest arrival from leg 2.
        QCOMPARE(h.value(QStringLiteral("DATUM_PRIJEZDU")).toDate(), QDate(2024, 5, 7));
        QCOMPARE(h.value(QStringLiteral("DATUM_UKONCENI_VYKONU")).toDate(), QDate(2024, 5, 7));
        // A time the user typed stays.
        QCOMPARE(h.value(QStringLiteral("CAS_PRIJEZDU")).toTime(), QTime(23, 0));

        TMyIBDataSet& legs = *sheet->legs;
        auto leg = [&](int number, const char* field) {
            for (int row = 0; row < legs.recordCount(); ++row) {
                if (legs.valueAt(row, legs.fieldIndex(QStringLiteral("CISLO_RADKU"))).toInt() == number)
                    return text(legs.valueAt(row, legs.fieldIndex(QString::fromLatin1(field))));
            }
            return QString();
        };
        // Leg 1 has no UJETE_KM_S_NAKLADEM, so its tonne-kilometres are 10 × 0 = 0.
        QCOMPARE(leg(1, "TUN_NA_VOZIDLE"), QStringLiteral("10.000"));
        QCOMPARE(leg(1, "VYKON_TKM_CELKEM"), QStringLiteral("0.000"));
        // Leg 2 carries 10 − 4 = 6 t over its 100 laden km, not its 80 total km: 6 × 100 = 600.
        QCOMPARE(leg(2, "TUN_NA_VOZIDLE"), QStringLiteral("6.000"));
        QCOMPARE(leg(2, "VYKON_TKM_CELKEM"), QStringLiteral("600.000"));
        // Nothing was unloaded from the trailer: its 4 t ride on.
        QCOMPARE(leg(2, "VYKON_TKM_PRIP_VOZ"), QStringLiteral("400.000"));

        // Running again changes nothing, so no leg is written again.
        const auto pending = legs.pendingChanges();
        // A second pass must set no value that differs, or the cached legs would hold extra
        // pending writes.
        sheet->settlement->recomputeTonnesAndDates();
        QCOMPARE(legs.pendingChanges().size(), pending.size());
        for (int i = 0; i < pending.size(); ++i)
            QCOMPARE(legs.pendingChanges().at(i).values, pending.at(i).values);
    }

    // Consumption is (before + drawn − after − machinery litres) per 100 km; machinery litres are
    // hours × the vehicle's 5.
    void consumption_data()
    {
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("draws"); // litres, with "M" for a draw into the machinery
        QTest::addColumn<double>("machineryHours");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("consumption");
        QTest::addColumn<QString>("machinery");
        // 300 + 150 − 250 = 200 litres over 500 km is 40 per 100 km.
        QTest::newRow("driving only") << "500"
                                      << "300"
                                      << "250" << QStringList{"100", "50"} << 0.0 << "150.000"
                                      << "40.000"
                                      << "0.000";
        // 2 h × 5 = 10 litres go to the machinery: (200 − 10) / 500 × 100 = 38.
        QTest::newRow("with machinery work") << "500"
                                             << "300"
                                             << "250" << QStringList{"150"} << 2.0 << "150.000"
                                             << "38.000"
                                             << "10.000";
        // A draw marked CERPANI_MECHANISMU 'T' counts neither in CERPANO_LITRU nor in the
        // consumption.
        QTest::newRow("machinery draw not drawn") << "500"
                                                  << "300"
                                                  << "250" << QStringList{"150", "M30"} << 0.0 << "150.000"
                                                  << "40.000"
                                                  << "0.000";
        // With no kilometres the consumption is 0 rather than a failed division.
        QTest::newRow("no km") << "0"
                               << "300"
                               << "250" << QStringList{"150"} << 0.0 << "150.000"
                               << "0.000"
                               << "0.000";
    }

    void consumption()
    {
        QFETCH(QString, km);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, draws);
        QFETCH(double, machineryHours);
        QFETCH(QString, drawn);
        QFETCH(QString, consumption);
        QFETCH(QString, machinery);
        // Each data row inserts a sheet of its own, with the fuel levels set through the extra SET
        // clause.
        auto sheet = open(insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("06:00"),
                                      QStringLiteral("STAV_PHM_PRED = %1, STAV_PHM_PO = %2").arg(before, after)));
        const QDateTime from(QDate(2024, 5, 6), QTime(8, 0));
        addRow(*sheet->legs, {{"CISLO_RADKU", 1},
                              {"UJETE_KM_CELKEM", QVariant::fromValue(*Decimal::fromString(km))},
                              {"ID_CINNOSTI", lastId("DOP_CINNOSTI")},
                              {"DATUM_ODJEZDU", from.date()},
                              {"CAS_ODJEZDU", from.time()}});
        // The activity is machinery work: its time is the leg's, hour for hour.
        sheet->legs->edit();
        // Arrival is the departure plus the machinery hours, so the leg lasts exactly that long.
        sheet->legs->setValue(QStringLiteral("DATUM_PRIJEZDU"), from.addSecs(qint64(machineryHours * 3600)).date());
        sheet->legs->setValue(QStringLiteral("CAS_PRIJEZDU"), from.addSecs(qint64(machineryHours * 3600)).time());
        // Runs on the row still in edit, before post, as the grid does when a time changes.
        sheet->settlement->legMachineryTime();
        sheet->legs->post();
        QCOMPARE(sheet->legs->value(QStringLiteral("DOBA_PRACE_MECHANISMU")).toDouble(), machineryHours);
        for (const QString& d : draws) {
            const bool intoMachinery = d.startsWith(QLatin1Char('M'));
            addRow(*sheet->draws, {{"MNOZSTVI_PHM", QVariant::fromValue(*Decimal::fromString(intoMachinery ? d.mid(1) : d))},
                                   {"CERPANI_MECHANISMU", intoMachinery ? "T" : "F"}});
        }
        sheet->header->edit();
        // Kilometres first, since the consumption divides by the distance they total.
        sheet->settlement->recomputeKilometres();
        sheet->settlement->recomputeLitresDrawn();
        QCOMPARE(text(sheet->header->value(QStringLiteral("CERPANO_LITRU"))), drawn);
        QCOMPARE(text(sheet->header->value(QStringLiteral("SPOTREBA_PHM"))), consumption);
        QCOMPARE(text(sheet->header->value(QStringLiteral("SPOTREBA_MECHANISMU"))), machinery);
    }

    // Prices of fuel draws as each field is typed: foreign currency conversion, total against
    // price per litre, and card prices that depend on the draw date.
    void fuelDrawPrices()
    {
        auto sheet = open(insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("06:00")));
        // 50 l at 400 forints, forints quoted 6,50 per 100.
        typeDraw(*sheet,
                 {{"MNOZSTVI_PHM", QVariant::fromValue(dec("50"))}, {"ID_MENY", m_huf}, {"CENA_LITR", QVariant::fromValue(dec("400"))}});
        TMyIBDataSet& d = *sheet->draws;
        // 50 l × 400 = 20000 forints; the rate and its quantity of 100 come from the seeded rate
        // list.
        QCOMPARE(text(d.value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("20000.000"));
        QCOMPARE(text(d.value(QStringLiteral("KURZ_ZADAVANY"))), QStringLiteral("6.500"));
        QCOMPARE(d.value(QStringLiteral("MNOZSTVI_MENY")).toInt(), 100);
        // 20000 × 0.065 = 1300 in the home currency.
        QCOMPARE(text(d.value(QStringLiteral("CENA_TUZEM_CELKEM"))), QStringLiteral("1300.000"));
        QCOMPARE(d.value(QStringLiteral("ZKRATKA_MENY")).toString(), QStringLiteral("HUF"));

        // A typed total with no litres gives a price per litre of 0, not a failure.
        typeDraw(*sheet, {{"MNOZSTVI_PHM", QVariant::fromValue(dec("0"))}, {"CENA_CELKEM", QVariant::fromValue(dec("500"))}});
        // 500 / 0 litres gives 0 rather than an error.
        QCOMPARE(text(d.value(QStringLiteral("CENA_LITR"))), QStringLiteral("0.000"));
        // A typed total sets the price per litre; the price typed before is not kept.
        typeDraw(*sheet, {{"MNOZSTVI_PHM", QVariant::fromValue(dec("3"))}, {"CENA_CELKEM", QVariant::fromValue(dec("100"))}});
        // 100 / 3 = 33.333 to three decimals.
        QCOMPARE(text(d.value(QStringLiteral("CENA_LITR"))), QStringLiteral("33.333"));
        // A typed price per litre is kept as typed, however the total rounds.
        typeDraw(*sheet, {{"MNOZSTVI_PHM", QVariant::fromValue(dec("3"))}, {"CENA_LITR", QVariant::fromValue(dec("33.333"))}});
        QCOMPARE(text(d.value(QStringLiteral("CENA_LITR"))), QStringLiteral("33.333"));
        // 3 × 33.333 = 99.999: the total follows the typed price instead of returning to 100.
        QCOMPARE(text(d.value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("99.999"));

        // A card takes the card's price valid on the draw's date; a date before any price keeps
        // what was typed.
        const qint64 card = lastId(QStringLiteral("DOP_PLATEBNI_KARTY"));
        typeDraw(*sheet, {{"MNOZSTVI_PHM", QVariant::fromValue(dec("100"))},
                          {"CENA_LITR", QVariant::fromValue(dec("30"))},
                          {"ID_PLATEBNI_KARTY", card}});
        // The card overrides the typed 30: its price on the draw date is 38.9, and 100 × 38.9 =
        // 3890.
        QCOMPARE(text(d.value(QStringLiteral("CENA_LITR"))), QStringLiteral("38.900"));
        QCOMPARE(text(d.value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("3890.000"));
        d.edit();
        d.setValue(QStringLiteral("DATUM"), QDate(2024, 5, 7));
        sheet->settlement->fuelDrawChanged(QStringLiteral("DATUM"));
        // One day later the second card price, 40.1, is in force.
        QCOMPARE(text(d.value(QStringLiteral("CENA_LITR"))), QStringLiteral("40.100"));
        d.setValue(QStringLiteral("DATUM"), QDate(2024, 4, 30));
        sheet->settlement->fuelDrawChanged(QStringLiteral("DATUM"));
        // Before the first card price there is none to take, so the 40.1 already in the row stays.
        QCOMPARE(text(d.value(QStringLiteral("CENA_LITR"))), QStringLiteral("40.100"));
        d.post();
        // The card's name is filled in on the row by the time it is posted.
        QCOMPARE(d.value(QStringLiteral("NAZEV_KARTY")).toString(), QStringLiteral("CCS"));
    }

    // Sheets from earlier slots are in another month, so the only balances in reach are the ones
    // inserted here.
    void driverSettlementCarriesTheLatestBalance()
    {
        // Sheets of their own month. The driver's earlier sheet of the same day left 1 500 CZK and 100 EUR; a sheet of the day
        // before left other balances, which are not carried.
        const qint64 older = insertSheet(QStringLiteral("2024-07-05"), QStringLiteral("06:00"));
        const qint64 earlier = insertSheet(QStringLiteral("2024-07-06"), QStringLiteral("05:00"));
        // Only the latest earlier sheet of the driver carries its balances; the 999 on the older
        // one must not show up in the result.
        for (const auto& [sheet, currency, balance] :
             {std::tuple{older, m_czk, 999}, std::tuple{earlier, m_czk, 1500}, std::tuple{earlier, m_eur, 100}})
            m_db.executeImmediate(QStringLiteral("insert into DOP_STAZKY_VYUCTOVANI (ID_STAZKY, ID_MENY, ZUSTATEK) values (%1, %2, %3)")
                                      .arg(sheet)
                                      .arg(currency)
                                      .arg(balance));
        // The advance reaches the sheet through ID_ZALOHY_DIET and counts by its detail rows, 2000
        // in the home currency.
        m_db.executeImmediate(
            QStringLiteral("insert into DOP_ZALOHY_DIET (ID_RIDICI, DATUM, CASTKY) values (%1, '2024-07-05', '2000 CZK')").arg(m_driver));
        const qint64 advance = lastId(QStringLiteral("DOP_ZALOHY_DIET"));
        m_db.executeImmediate(QStringLiteral("insert into DOP_ZALOHY_DIET_DETAIL (ID_ZALOHY_DIET, CASTKA, ID_MENY) values (%1, 2000, %2)")
                                  .arg(advance)
                                  .arg(m_czk));
        const qint64 id =
            insertSheet(QStringLiteral("2024-07-06"), QStringLiteral("14:00"), QStringLiteral("ID_ZALOHY_DIET = %1").arg(advance));
        // A row of a currency that no longer has anything is deleted.
        m_db.executeImmediate(
            QStringLiteral("insert into DOP_STAZKY_VYUCTOVANI (ID_STAZKY, ID_MENY, ZUSTATEK) values (%1, %2, 5)").arg(id).arg(m_huf));
        // The forint row stored on the sheet itself has nothing carried, advanced or paid, so the
        // recompute must remove it.
        auto sheet = open(id);
        const qint64 card = lastId(QStringLiteral("DOP_PLATEBNI_KARTY"));
        // Only the draw of 1800 without a card counts as paid by the driver; the 5000 on a card
        // does not.
        addRow(*sheet->draws, {{"ID_MENY", m_czk}, {"CENA_CELKEM", 1800}});
        addRow(*sheet->draws, {{"ID_MENY", m_czk}, {"CENA_CELKEM", 5000}, {"ID_PLATEBNI_KARTY", card}});
        addRow(*sheet->draws, {{"ID_MENY", m_eur}, {"CENA_CELKEM", 0}, {"ID_PLATEBNI_KARTY", 0}});
        // Of the costs only the one with PLATBA_HOTOVE 'T' counts: 20 EUR, not 70.
        addRow(*sheet->costs, {{"ID_MENY", m_eur}, {"CASTKA_VALUTY", 20}, {"PLATBA_HOTOVE", "T"}});
        addRow(*sheet->costs, {{"ID_MENY", m_eur}, {"CASTKA_VALUTY", 70}, {"PLATBA_HOTOVE", "F"}});
        sheet->settlement->recomputeDriverSettlement();
        // CZK: 1500 + 2000 − 1800 = 1700; EUR: 100 + 0 − 20 = 80.
        const QList<QStringList> expected{{"CZK", "1500.000", "2000.000", "1800.000", "1700.000"},
                                          {"EUR", "100.000", "0.000", "20.000", "80.000"}};
        QCOMPARE(balances(*sheet), expected);

        // Stored, the balances carry into the driver's next sheet.
        sheet->balances->applyUpdates();
        // The commit goes through the header's transaction, which the balance rows share, so the
        // next sheet's queries see them.
        sheet->header->transaction()->commit();
        // The next sheet, two days later, has no advance and no rows, so it only takes over the
        // stored balances.
        auto next = open(insertSheet(QStringLiteral("2024-07-08"), QStringLiteral("06:00")));
        next->settlement->recomputeDriverSettlement();
        const QList<QStringList> carried{{"CZK", "1700.000", "0.000", "0.000", "1700.000"}, {"EUR", "80.000", "0.000", "0.000", "80.000"}};
        QCOMPARE(balances(*next), carried);
        // The whole settlement must run without showing any dialog.
        QVERIFY(m_dialogs->shown().isEmpty());
    }
};

// Runs initTestCase, then every slot in the order they are declared, without a GUI application.
QTEST_GUILESS_MAIN(TstSettlement)
#include "tst_settlement.moc"
