/*
 * Checks how TripPerDiemPlan turns the back side of a sheet into per diem stays. Each data row
 * gives settings words, legs written as text and the expected stays; legs() parses the text into
 * Leg values, workingList picks and cuts the legs that count, stays joins them, and text() prints
 * each stay for comparison. The plan takes Brno as headquarters and the CZ state as domestic, and
 * the stays' numbers must run from 1 in order.
 */
#include "trips/TripPerDiemPlan.h"

#include <QTest>

using namespace kvoro;

namespace {

// State codes to ids; text() maps ids back through key().
const QHash<QString, qint64> kStates{{QStringLiteral("CZ"), 1}, {QStringLiteral("D"), 2}, {QStringLiteral("A"), 3}};

// Date and time are joined and parsed as 'd.M.yyyy hh:mm', so times need two-digit hours.
WallMinute moment(const QString& date, const QString& time)
{
    return *wallMinute(QDateTime::fromString(date + QLatin1Char(' ') + time, QStringLiteral("d.M.yyyy hh:mm")));
}

// "CZ 1.3.2026 06:00 - 1.3.2026 09:00 Jihlava>Brno; …": the back side of a sheet.
QList<TripPerDiemPlan::Leg> legs(const QString& text)
{
    QList<TripPerDiemPlan::Leg> list;
    // Legs split at ';', words at spaces: 0 state, 1 and 2 departure, 3 the dash, 4 and 5 arrival.
    // The route is everything from word 6 split at '>', spaces kept: 'Jihlava> BRNO' gives to '
    // BRNO', which must still match headquarters.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        TripPerDiemPlan::Leg leg;
        leg.stateId = kStates.value(words[0]);
        leg.departure = moment(words[1], words[2]);
        leg.arrival = moment(words[4], words[5]);
        const QStringList places = part.trimmed().section(QLatin1Char(' '), 6).split(QLatin1Char('>'));
        leg.from = places.value(0);
        leg.to = places.value(1);
        list.append(leg);
    }
    return list;
}

QString text(const PerDiemStay& stay)
{
    // Stays print without the year, as 'CZ 1.3. 22:00 - 2.3. 00:00'; start and end must be set.
    auto at = [](WallMinute m) { return wallDateTime(m).toString(QStringLiteral("d.M. hh:mm")); };
    return kStates.key(stay.stateId) + QLatin1Char(' ') + at(*stay.start) + QStringLiteral(" - ") + at(*stay.end);
}

} // namespace

// Per diems made from a sheet's back side: which legs count and how they join into stays.
class TstTripPerDiemPlan : public QObject
{
    Q_OBJECT

private slots:
    void buildsTheStays_data()
    {
        QTest::addColumn<QString>("settings"); // "split", "whole"
        QTest::addColumn<QString>("legs");
        QTest::addColumn<QStringList>("stays");

        // Two work trips of 3 and 5 hours: only the longer one counts. The headquarters is
        // typed with other spaces and case than in the settings.
        QTest::newRow("longest work trip of the day")
            << "split"
            << "CZ 1.3.2026 06:00 - 1.3.2026 09:00 Jihlava> BRNO ; CZ 1.3.2026 10:00 - 1.3.2026 15:00 Brno>Olomouc"
            << QStringList{"CZ 1.3. 10:00 - 1.3. 15:00"};
        // Both last 3 hours, so the first is kept.
        QTest::newRow("equal work trips keep the first")
            << "split"
            << "CZ 1.3.2026 06:00 - 1.3.2026 09:00 Jihlava>Brno; CZ 1.3.2026 10:00 - 1.3.2026 13:00 Brno>Olomouc"
            << QStringList{"CZ 1.3. 06:00 - 1.3. 09:00"};
        QTest::newRow("without splitting both count")
            << ""
            << "CZ 1.3.2026 06:00 - 1.3.2026 09:00 Jihlava>Brno; CZ 1.3.2026 10:00 - 1.3.2026 15:00 Brno>Olomouc"
            << QStringList{"CZ 1.3. 06:00 - 1.3. 09:00", "CZ 1.3. 10:00 - 1.3. 15:00"};
        // 'Brno>brno' matches headquarters at both ends regardless of case and is dropped; the
        // 4-hour leg remains.
        QTest::newRow("headquarters to headquarters is left out")
            << "split"
            << "CZ 1.3.2026 06:00 - 1.3.2026 07:00 Brno>brno; CZ 1.3.2026 08:00 - 1.3.2026 12:00 Brno>Jihlava"
            << QStringList{"CZ 1.3. 08:00 - 1.3. 12:00"};
        QTest::newRow("cut at midnight") << "split"
                                         << "CZ 1.3.2026 22:00 - 2.3.2026 02:00 Brno>Praha"
                                         << QStringList{"CZ 1.3. 22:00 - 2.3. 00:00", "CZ 2.3. 00:00 - 2.3. 02:00"};
        // 22:00 on 1 March to 02:00 on 3 March gives three parts, one per calendar day.
        QTest::newRow("cut at every midnight") << "split"
                                               << "CZ 1.3.2026 22:00 - 3.3.2026 02:00 Brno>Praha"
                                               << QStringList{"CZ 1.3. 22:00 - 2.3. 00:00", "CZ 2.3. 00:00 - 3.3. 00:00",
                                                              "CZ 3.3. 00:00 - 3.3. 02:00"};
        // An arrival at exactly 00:00 adds no empty part on 2 March.
        QTest::newRow("ending at midnight is not cut")
            << "split"
            << "CZ 1.3.2026 22:00 - 2.3.2026 00:00 Brno>Praha" << QStringList{"CZ 1.3. 22:00 - 2.3. 00:00"};
        // Domestic legs 06:00-09:00 and 10:00-15:00 join into one stay 06:00-15:00, the hour
        // between counted.
        QTest::newRow("domestic as a whole, gaps included")
            << "whole"
            << "CZ 1.3.2026 06:00 - 1.3.2026 09:00 Brno>Praha; CZ 1.3.2026 10:00 - 1.3.2026 15:00 Praha>Plzeň"
            << QStringList{"CZ 1.3. 06:00 - 1.3. 15:00"};
        // Foreign legs in one state always join; a new state opens a new stay.
        QTest::newRow("foreign legs join by state")
            << ""
            << "CZ 1.3.2026 06:00 - 1.3.2026 08:00 Brno>Mikulov; A 1.3.2026 08:00 - 1.3.2026 10:00 Mikulov>Wien; "
               "A 1.3.2026 11:00 - 1.3.2026 14:00 Wien>Linz; D 1.3.2026 14:00 - 1.3.2026 18:00 Linz>München; "
               "A 1.3.2026 18:00 - 1.3.2026 20:00 München>Salzburg"
            << QStringList{"CZ 1.3. 06:00 - 1.3. 08:00", "A 1.3. 08:00 - 1.3. 14:00", "D 1.3. 14:00 - 1.3. 18:00",
                           "A 1.3. 18:00 - 1.3. 20:00"};
        // Splitting touches domestic legs only: the foreign part of the day stays whole.
        QTest::newRow("splitting keeps foreign legs")
            << "split"
            << "CZ 1.3.2026 06:00 - 1.3.2026 07:00 Jihlava>Brno; CZ 1.3.2026 08:00 - 1.3.2026 10:00 Brno>Mikulov; "
               "A 1.3.2026 10:00 - 2.3.2026 02:00 Mikulov>Wien"
            << QStringList{"CZ 1.3. 08:00 - 1.3. 10:00", "A 1.3. 10:00 - 2.3. 02:00"};
    }

    void buildsTheStays()
    {
        QFETCH(QString, settings);
        QFETCH(QString, legs);
        QFETCH(QStringList, stays);
        // The settings string only switches flags: 'split' sets splitTrips, 'whole' sets
        // domesticAsWhole, '' neither.
        TripPerDiemPlan::Settings s;
        s.splitTrips = settings.contains(QLatin1String("split"));
        s.domesticAsWhole = settings.contains(QLatin1String("whole"));
        s.headquarters = QStringLiteral("Brno");
        const TripPerDiemPlan plan(s, kStates.value(QStringLiteral("CZ")));
        QStringList result;
        // ::legs names the parsing function, which the fetched legs string hides.
        const QList<PerDiemStay> built = plan.stays(plan.workingList(::legs(legs)));
        for (const PerDiemStay& stay : built)
            result.append(text(stay));
        QCOMPARE(result, stays);
        // Stays are numbered from 1 in the order built.
        for (int i = 0; i < built.size(); ++i)
            QCOMPARE(built[i].number, i + 1);
    }
};

QTEST_GUILESS_MAIN(TstTripPerDiemPlan)
#include "tst_tripperdiemplan.moc"
