/*
 * Tests PerDiemComputation against cases worked out by hand, using in-memory tables with no
 * database. tables() builds the PerDiemTables from setup keywords. stays() parses a compact text
 * into PerDiemStay records, and line() renders each PerDiemRow as one string to compare.
 * computesTheDays runs the stays, plus an optional record-level pocket percent, through compute
 * and compares the rendered rows. refusesTheRecord checks that each faulty input leaves no rows
 * and a message list ending with an empty line and kNotSaved. Two further slots check wall-clock
 * minute counting over a clock change and endAfterMidnight.
 */
#include "trips/PerDiemComputation.h"

#include <QTest>
#include <QTimeZone>

using namespace kvoro;

namespace {

// State ids for the tables below. kCz is the only home state, and kNoRate has a state entry but
// never gets a foreign rate.
enum : qint64 { kCz = 1, kD = 2, kPl = 3, kGb = 4, kNoRate = 5 };
enum : qint64 { kCzk = 1, kEur = 2, kPln = 3, kGbp = 4 };

// Dereferences the optional from fromString unchecked, so only literals that parse may be passed.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// Minutes since midnight, e.g. hm(17, 59) = 17 × 60 + 59 = 1079.
int hm(int h, int m)
{
    return h * 60 + m;
}

// limits holds three from/to pairs in band order: band i takes limits[2i], limits[2i+1] and
// values[i]. The one proportional flag is set on all three bands.
PerDiemDecree decree(std::array<int, 6> limits, std::array<const char*, 3> values, bool proportional = false)
{
    PerDiemDecree d;
    for (int i = 0; i < 3; ++i)
        d.bands[i] = {limits[2 * i], limits[2 * i + 1], dec(values[i]), proportional};
    return d;
}

// Bands 1:00–4:59, 5:00–17:59 and 18:00–24:00, where 24:00 is minute 1440.
const std::array<int, 6> kDefaultLimits{hm(1, 0), hm(4, 59), hm(5, 0), hm(17, 59), hm(18, 0), hm(24, 0)};

// A firm's tables: a domestic and a foreign decree for the year (the values a new decree
// proposes), the daily rates of three foreign states and the exchange rates of March.
PerDiemTables tables(const QStringList& setup)
{
    // Setup keywords: bands5 swaps the domestic bands for ones starting at 5:00. newDecreeOn2.3
    // splits the domestic year at 2 March. proportional makes the default domestic and the foreign
    // bands proportional. The no… keywords drop one table entry each.
    const QDate from(2026, 1, 1);
    const QDate to(2026, 12, 31);
    PerDiemTables t;
    t.homeCurrencyId = kCzk;
    t.states = {{kCz, {true, kCzk}}, {kD, {false, kEur}}, {kPl, {false, kPln}}, {kGb, {false, kGbp}}, {kNoRate, {false, kEur}}};
    t.currencyCodes = {
        {kCzk, QStringLiteral("CZK")}, {kEur, QStringLiteral("EUR")}, {kPln, QStringLiteral("PLN")}, {kGbp, QStringLiteral("GBP")}};

    if (setup.contains(QStringLiteral("bands5")))
        t.setDecree(false, from, to, decree({hm(5, 0), hm(11, 59), hm(12, 0), hm(17, 59), hm(18, 0), hm(24, 0)}, {"58", "88", "139"}));
    else if (setup.contains(QStringLiteral("newDecreeOn2.3")))
        t.setDecree(false, QDate(2026, 3, 2), to, decree(kDefaultLimits, {"60", "90", "140"}));
    // Without bands5 the default domestic decree is set. With newDecreeOn2.3 it ends on 1 March,
    // so the 60/90/140 decree set above covers 2 March on.
    if (!setup.contains(QStringLiteral("bands5")))
        t.setDecree(false, from, setup.contains(QStringLiteral("newDecreeOn2.3")) ? QDate(2026, 3, 1) : to,
                    decree(kDefaultLimits, {"58", "88", "139"}, setup.contains(QStringLiteral("proportional"))));
    // Removes the domestic decree entry keyed on 1 March; the refusal case expects the message to
    // name 1.3.2026 while 28.2 still computes.
    if (setup.contains(QStringLiteral("noDomesticDecreeBefore2.3")))
        t.decrees.remove(PerDiemTables::key(QDate(2026, 3, 1), 0));
    // The foreign decree's values act as percentages of a state's daily rate: 3 hours in band 1
    // give 25 % of 45 EUR in the cases below.
    t.setDecree(true, from, to, decree(kDefaultLimits, {"25", "50", "100"}, setup.contains(QStringLiteral("proportional"))));

    // Each foreign rate holds a currency, a daily amount, the pocket percent (shown as 40.000% in
    // the rows) and an optional payout currency.
    t.setForeignRate(kD, from, to, {kEur, dec("45"), dec("40"), std::nullopt});
    t.setForeignRate(kPl, from, to, {kPln, dec("200"), dec("40"), std::nullopt});
    // Great Britain's rate is in GBP but is paid out in EUR, which exercises the payout columns.
    t.setForeignRate(kGb, from, to, {kGbp, dec("35"), dec("40"), kEur});
    // Exchange rates exist only for March, in home units per unit: EUR 25, PLN 6, GBP 30.
    t.setExchangeRate(kEur, QDate(2026, 3, 1), QDate(2026, 3, 31), 25.0);
    t.setExchangeRate(kPln, QDate(2026, 3, 1), QDate(2026, 3, 31), 6.0);
    if (!setup.contains(QStringLiteral("noGbpRate")))
        t.setExchangeRate(kGbp, QDate(2026, 3, 1), QDate(2026, 3, 31), 30.0);
    if (setup.contains(QStringLiteral("noEurRate")))
        t.exchangeRates.remove(PerDiemTables::key(QDate(2026, 3, 1), kEur));
    return t;
}

// "CZ 1.3.2026 06:00 - 1.3.2026 15:00; D …": the stays in order, numbered from 1.
QList<PerDiemStay> stays(const QString& text)
{
    // "?" maps to id 99, which has no entry in the tables' states, for the unknown-state refusal.
    // An unlisted code gets 0 from value().
    static const QHash<QString, qint64> states{{QStringLiteral("CZ"), kCz}, {QStringLiteral("D"), kD},      {QStringLiteral("PL"), kPl},
                                               {QStringLiteral("GB"), kGb}, {QStringLiteral("X"), kNoRate}, {QStringLiteral("?"), 99}};
    QList<PerDiemStay> list;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Word layout: state, start date, start time, "-", end date, end time, then optional
        // key/value pairs.
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        PerDiemStay stay;
        stay.number = int(list.size()) + 1;
        stay.stateId = states.value(words[0]);
        stay.stateText = words[0];
        stay.start = wallMinute(QDateTime::fromString(words[1] + QLatin1Char(' ') + words[2], QStringLiteral("d.M.yyyy hh:mm")));
        stay.end = wallMinute(QDateTime::fromString(words[4] + QLatin1Char(' ') + words[5], QStringLiteral("d.M.yyyy hh:mm")));
        // Pairs start at word 6; a trailing key with no value is skipped. denni sets the daily
        // rate, kurz the exchange rate, kapesne the pocket percent, jidla the free meals.
        for (int i = 6; i + 1 < words.size(); i += 2) {
            if (words[i] == QLatin1String("denni"))
                stay.dailyRate = *Decimal::fromString(words[i + 1]);
            else if (words[i] == QLatin1String("kurz"))
                stay.rate = words[i + 1].toDouble();
            else if (words[i] == QLatin1String("kapesne"))
                stay.pocketPercent = *Decimal::fromString(words[i + 1]);
            else if (words[i] == QLatin1String("jidla"))
                stay.freeMeals = words[i + 1].toInt();
        }
        list.append(stay);
    }
    return list;
}

QString time(int minute)
{
    // Pads hours and minutes to two digits; 1440 prints as "24:00", the end of a row that runs to
    // midnight.
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// One computed row as a line: day, part of the day, kind and the amounts that matter for it.
QString line(const PerDiemRow& row)
{
    QString text = row.day.toString(QStringLiteral("d.M.")) + QLatin1Char(' ') + time(row.fromMinute) + QLatin1Char('-')
                   + time(row.toMinute) + QLatin1Char(' ') + row.kind;
    // Free meals: their count, the cut of the day's per diem and what it took (home currency).
    const QString meals = row.freeMeals == 0 ? QString()
                                             : QStringLiteral(" jidla %1 -%2% -%3 (%4)")
                                                   .arg(row.freeMeals)
                                                   .arg(row.mealCutPercent.toString(), row.mealCut.toString(), row.mealCutHome.toString());
    // Domestic rows (kind T) show only the domestic amount. Other rows list the daily rate,
    // currency id (0 when none), rate, foreign and home amounts, and pocket money in both.
    if (row.kind == QLatin1Char('T'))
        return text + QStringLiteral(" %1").arg(row.domestic.toString()) + meals;
    text += QLatin1Char(' ') + row.dailyRate.toString() + QStringLiteral(" cur") + QString::number(row.currencyId.value_or(0))
            + QStringLiteral(" x") + QString::number(row.rate) + QStringLiteral(" = ") + row.foreign.toString() + QLatin1Char(' ')
            + row.foreignHome.toString() + QStringLiteral(" kapesne ") + row.pocketPercent.toString() + QStringLiteral("% ")
            + row.pocketForeign.toString() + QStringLiteral(" = ") + row.pocketHome.toString();
    // The payout part appears only when a payout currency is set; a missing amount prints as "-".
    if (row.payoutCurrencyId)
        text += QStringLiteral(" -> cur%1 %2 + %3")
                    .arg(*row.payoutCurrencyId)
                    .arg(row.payoutForeign ? row.payoutForeign->toString() : QStringLiteral("-"),
                         row.payoutPocket ? row.payoutPocket->toString() : QStringLiteral("-"));
    return text + meals;
}

} // namespace

// The per diem of a record as the wage clerk checks it by hand: the days, bands and amounts of
// the worked cases, and the reasons a record is refused.
class TstPerDiemComputation : public QObject
{
    Q_OBJECT

private slots:
    void computesTheDays_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("stays");
        QTest::addColumn<QString>("headerPocket");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("domestic 6-15, band 2") << ""
                                               << "CZ 1.3.2026 06:00 - 1.3.2026 15:00"
                                               << "" << QStringList{"1.3. 06:00-15:00 T 88.000"};
        // 88 × 9 h / 17 h 59 min.
        QTest::newRow("domestic 6-15, proportional") << "proportional"
                                                     << "CZ 1.3.2026 06:00 - 1.3.2026 15:00"
                                                     << "" << QStringList{"1.3. 06:00-15:00 T 44.041"};
        // 0:00–17:59 is 1079 minutes, still inside band 2 (5:00–17:59), so 88.
        QTest::newRow("17:59 is still band 2") << ""
                                               << "CZ 1.3.2026 00:00 - 1.3.2026 17:59"
                                               << "" << QStringList{"1.3. 00:00-17:59 T 88.000"};
        // One more minute makes 1080 = 18:00, the start of band 3, so 139.
        QTest::newRow("18:00 is band 3") << ""
                                         << "CZ 1.3.2026 00:00 - 1.3.2026 18:00"
                                         << "" << QStringList{"1.3. 00:00-18:00 T 139.000"};
        // 59 minutes is under band 1's start of 1:00, so the row is paid 0.
        QTest::newRow("59 minutes give nothing") << ""
                                                 << "CZ 1.3.2026 06:00 - 1.3.2026 06:59"
                                                 << "" << QStringList{"1.3. 06:00-06:59 T 0.000"};
        // 4 h and 3 h stay under band 1 from 5:00; the 7 h together reach it, paid on the last row.
        QTest::newRow("over midnight, together") << "bands5"
                                                 << "CZ 1.3.2026 20:00 - 2.3.2026 03:00"
                                                 << "" << QStringList{"1.3. 20:00-24:00 T 0.000", "2.3. 00:00-03:00 T 58.000"};
        // Band 1 on each day gives 58 + 58, more than the 88 of the whole 7 hours.
        QTest::newRow("over midnight, apart") << ""
                                              << "CZ 1.3.2026 20:00 - 2.3.2026 03:00"
                                              << "" << QStringList{"1.3. 20:00-24:00 T 58.000", "2.3. 00:00-03:00 T 58.000"};
        // The same 3 hours abroad that alone give 11.250 EUR give 0 here, on a day that already
        // carries a domestic 88.
        QTest::newRow("3 h abroad after a domestic per diem")
            << ""
            << "CZ 1.3.2026 06:00 - 1.3.2026 15:00; D 1.3.2026 15:00 - 1.3.2026 18:00"
            << ""
            << QStringList{"1.3. 06:00-15:00 T 88.000", "1.3. 15:00-18:00 Z 45.000 cur2 x25 = 0.000 0.000 kapesne 40.000% 0.000 = 0.000"};
        // 25 % of 45 EUR, and 40 % of that as pocket money.
        QTest::newRow("3 h abroad alone") << ""
                                          << "D 1.3.2026 06:00 - 1.3.2026 09:00"
                                          << ""
                                          << QStringList{
                                                 "1.3. 06:00-09:00 Z 45.000 cur2 x25 = 11.250 281.250 kapesne 40.000% 4.500 = 112.500"};
        // 12 h: band 2 of the 9-hour state's 200 PLN, shared 3:9.
        QTest::newRow("two states 3 h and 9 h")
            << ""
            << "D 1.3.2026 06:00 - 1.3.2026 09:00; PL 1.3.2026 09:00 - 1.3.2026 18:00"
            << ""
            << QStringList{"1.3. 06:00-09:00 Z 200.000 cur3 x6 = 25.000 150.000 kapesne 40.000% 10.000 = 60.000",
                           "1.3. 09:00-18:00 Z 200.000 cur3 x6 = 75.000 450.000 kapesne 40.000% 30.000 = 180.000"};
        // 1440 minutes fall in band 3 (100 %): 45 EUR × 25 = 1125 CZK, and 40 % is 18 EUR = 450
        // CZK.
        QTest::newRow("24 h counts 24 hours when proportional")
            << "proportional"
            << "D 1.3.2026 00:00 - 2.3.2026 00:00"
            << "" << QStringList{"1.3. 00:00-24:00 Z 45.000 cur2 x25 = 45.000 1125.000 kapesne 40.000% 18.000 = 450.000"};
        // 35 GBP × 30 = 1050 CZK, paid as 1050 / 25 = 42 EUR. Pocket 14 GBP = 420 CZK = 16.8 EUR.
        QTest::newRow("payout currency") << ""
                                         << "GB 1.3.2026 00:00 - 2.3.2026 00:00"
                                         << ""
                                         << QStringList{"1.3. 00:00-24:00 Z 35.000 cur4 x30 = 35.000 1050.000 kapesne 40.000% 14.000 = "
                                                        "420.000 -> cur2 42.000 + 16.800"};
        // Free meals: the day of two stays takes the larger count (2 × 35 % in band 2), shared by time.
        QTest::newRow("free meals, a day of two stays")
            << ""
            << "CZ 1.3.2026 06:00 - 1.3.2026 10:00 jidla 1; CZ 1.3.2026 10:00 - 1.3.2026 15:00 jidla 2"
            << ""
            << QStringList{"1.3. 06:00-10:00 T 11.733 jidla 2 -70.000% -27.378 (27.378)",
                           "1.3. 10:00-15:00 T 14.667 jidla 2 -70.000% -34.222 (34.222)"};
        // Seven hours over midnight reach band 1 together: the cut is that band's, on the row paid.
        QTest::newRow("free meal over midnight, together") << "bands5"
                                                           << "CZ 1.3.2026 20:00 - 2.3.2026 03:00 jidla 1"
                                                           << ""
                                                           << QStringList{"1.3. 20:00-24:00 T 0.000 jidla 1 -0.000% -0.000 (0.000)",
                                                                          "2.3. 00:00-03:00 T 17.400 jidla 1 -70.000% -40.600 (40.600)"};
        // Abroad the cut follows the part of the rate: 25 % at the full rate; pocket money and its
        // payout keep the base of 35 GBP.
        QTest::newRow("free meal abroad, payout currency")
            << ""
            << "GB 1.3.2026 00:00 - 2.3.2026 00:00 jidla 1"
            << ""
            << QStringList{"1.3. 00:00-24:00 Z 35.000 cur4 x30 = 26.250 787.500 kapesne 40.000% 14.000 = 420.000 -> cur2 31.500 + 16.800 "
                           "jidla 1 -25.000% -8.750 (262.500)"};
        // 3 hours give 25 % = 11.25 EUR. Two meals cut it 100 % to 0, which is 281.25 CZK, but the
        // pocket money of 4.5 EUR is still paid.
        QTest::newRow("two free meals abroad at a third of the rate")
            << ""
            << "D 1.3.2026 06:00 - 1.3.2026 09:00 jidla 2"
            << ""
            << QStringList{
                   "1.3. 06:00-09:00 Z 45.000 cur2 x25 = 0.000 0.000 kapesne 40.000% 4.500 = 112.500 jidla 2 -100.000% -11.250 (281.250)"};
        // 1 March 06:00–24:00 is 18 hours, band 3 of the old decree = 139. 2 March 00:00–15:00 is
        // 15 hours, band 2 of the new one = 90.
        QTest::newRow("a decree from the second day") << "newDecreeOn2.3"
                                                      << "CZ 1.3.2026 06:00 - 2.3.2026 15:00"
                                                      << "" << QStringList{"1.3. 06:00-24:00 T 139.000", "2.3. 00:00-15:00 T 90.000"};
        // The record's pocket percent of 10 applies to stay 1, whose own daily rate 60 and
        // exchange rate 26.5 give 1590 CZK and pocket 6 EUR = 159 CZK. Stay 2 overrides the pocket
        // percent with 20: 10 hours at 50 % = 22.5 EUR, and 20 % of that is 4.5 EUR.
        QTest::newRow("overrides of the record and the stay")
            << ""
            << "D 1.3.2026 00:00 - 2.3.2026 00:00 denni 60 kurz 26.5; D 2.3.2026 00:00 - 2.3.2026 10:00 kapesne 20"
            << "10"
            << QStringList{"1.3. 00:00-24:00 Z 60.000 cur2 x26.5 = 60.000 1590.000 kapesne 10.000% 6.000 = 159.000",
                           "2.3. 00:00-10:00 Z 45.000 cur2 x25 = 22.500 562.500 kapesne 20.000% 4.500 = 112.500"};
        // The typed rate 31 replaces the missing GBP list rate: 8.75 GBP × 31 = 271.25 CZK. The
        // EUR payout still uses the list rate 25: 10.85 and 4.34.
        QTest::newRow("a rate typed for the stay needs no rate list") << "noGbpRate"
                                                                      << "GB 1.3.2026 06:00 - 1.3.2026 09:00 kurz 31"
                                                                      << ""
                                                                      << QStringList{"1.3. 06:00-09:00 Z 35.000 cur4 x31 = 8.750 "
                                                                                     "271.250 kapesne 40.000% 3.500 = 108.500 -> "
                                                                                     "cur2 10.850 + 4.340"};
    }

    void computesTheDays()
    {
        QFETCH(QString, setup);
        QFETCH(QString, stays);
        QFETCH(QString, headerPocket);
        QFETCH(QStringList, rows);
        // The setup column is a space-separated list of the keywords tables() checks.
        const PerDiemTables t = tables(setup.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        std::optional<Decimal> pocket;
        // An empty column means the record carries no pocket percent of its own.
        if (!headerPocket.isEmpty())
            pocket = Decimal::fromString(headerPocket);
        // The global qualifier reaches the helper, which the local QString named stays hides.
        const PerDiemResult result = PerDiemComputation(t).compute(::stays(stays), pocket);
        QVERIFY2(result.ok, qPrintable(result.messages.join(QLatin1Char('\n'))));
        QStringList lines;
        for (const PerDiemRow& row : result.rows)
            lines.append(line(row));
        QCOMPARE(lines, rows);
    }

    void refusesTheRecord_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("stays");
        QTest::addColumn<QString>("message");

        // The stay begins on 28.2, which has a decree, and runs into 1.3, which has none.
        QTest::newRow("a day without a decree") << "noDomesticDecreeBefore2.3"
                                                << "CZ 28.2.2026 10:00 - 2.3.2026 10:00"
                                                << "Není zadáno opatření výše diet v tuzemsku pro datum 1.3.2026";
        QTest::newRow("a state without a rate") << ""
                                                << "X 1.3.2026 06:00 - 1.3.2026 15:00"
                                                << "Není stanovena výše denní diety v některém ze států pro datum 1.3.2026";
        // The EUR rate is removed for 1 March only, the first day of the stay.
        QTest::newRow("no exchange rate") << "noEurRate"
                                          << "D 1.3.2026 06:00 - 2.3.2026 15:00"
                                          << "V kurzovních lístcích není zadán kurz měny EUR pro datum 1.3.2026";
        // Only the GBP list rate is missing; the message names GBP, the rate's currency, not the
        // EUR payout currency.
        QTest::newRow("no rate of the payout currency") << "noGbpRate"
                                                        << "GB 1.3.2026 06:00 - 1.3.2026 15:00"
                                                        << "V kurzovních lístcích není zadán kurz měny GBP pro datum 1.3.2026";
        QTest::newRow("an unknown state") << ""
                                          << "? 1.3.2026 06:00 - 1.3.2026 15:00"
                                          << "Stát id:99 ? nebyl nalezen v číselníku států. Nelze zjistit druh diety.";
        QTest::newRow("end before start") << ""
                                          << "CZ 1.3.2026 06:00 - 1.3.2026 15:00; CZ 1.3.2026 15:00 - 1.3.2026 14:00"
                                          << "Pobyt 2: Konec pobytu musí být později než jeho začátek.";
        // compute refuses an end equal to its start, while endAfterMidnight below treats an equal
        // time as the next day.
        QTest::newRow("end at start") << ""
                                      << "CZ 1.3.2026 06:00 - 1.3.2026 06:00"
                                      << "Pobyt 1: Konec pobytu musí být později než jeho začátek.";
    }

    // Any reason fails the whole record: no row is left, and the report ends with the sentence
    // that says so.
    void refusesTheRecord()
    {
        QFETCH(QString, setup);
        QFETCH(QString, stays);
        QFETCH(QString, message);
        const PerDiemTables t = tables(setup.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        const PerDiemResult result = PerDiemComputation(t).compute(::stays(stays), std::nullopt);
        QVERIFY(!result.ok);
        QVERIFY(result.rows.isEmpty());
        QVERIFY2(result.messages.contains(message), qPrintable(result.messages.join(QLatin1Char('\n'))));
        QCOMPARE(result.messages.last(), PerDiemComputation::kNotSaved);
        // The message before kNotSaved must be an empty string, separating the reasons from the
        // closing sentence.
        QCOMPARE(result.messages.at(result.messages.size() - 2), QString());
    }

    // The time of a stay is the time on the wall clock: the night the clocks go forward still
    // has ten hours between midnight and ten.
    void countsWallClockTime()
    {
        // On 29 March 2026 Prague clocks go forward, so 00:00–10:00 spans nine real hours.
        const QTimeZone prague("Europe/Prague");
        PerDiemStay stay;
        stay.number = 1;
        stay.stateId = kCz;
        stay.start = wallMinute(QDateTime(QDate(2026, 3, 29), QTime(0, 0), prague));
        stay.end = wallMinute(QDateTime(QDate(2026, 3, 29), QTime(10, 0), prague));
        const PerDiemResult result = PerDiemComputation(tables({})).compute({stay}, std::nullopt);
        QVERIFY(result.ok);
        QCOMPARE(result.rows.size(), 1);
        // 600 wall minutes of 1440 is 41.666…%, expected as 41.670.
        QCOMPARE(result.rows[0].minutes(), 600);
        QCOMPARE(result.rows[0].percentOfDay, dec("41.670"));
    }

    void movesAnEarlierEndPastMidnight_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("result");
        // Minutes from the day's midnight: 22:00 to 2:00 becomes 26:00 = 1560, and 6:00 to 6:00
        // becomes 30:00 = 1800.
        QTest::newRow("later end stays") << hm(6, 0) << hm(15, 0) << hm(15, 0);
        QTest::newRow("earlier end is tomorrow") << hm(22, 0) << hm(2, 0) << hm(26, 0);
        QTest::newRow("equal end is tomorrow") << hm(6, 0) << hm(6, 0) << hm(30, 0);
    }

    void movesAnEarlierEndPastMidnight()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, result);
        // Minute 0 of 1 March; the data's minute offsets are added to it.
        const WallMinute day = wallMinute(QDate(2026, 3, 1), 0);
        QCOMPARE(PerDiemComputation::endAfterMidnight(day + start, day + end), day + result);
    }
};

QTEST_GUILESS_MAIN(TstPerDiemComputation)
#include "tst_perdiemcomputation.moc"
