/*
 * Checks the import of a vehicle tracking export: readTelematicsFile turns raw bytes into trips or
 * one error message, and foldShortTelematicsTrips then merges short trips into their neighbours.
 * The helpers build files line by line, so each data row states exactly which bytes, separators
 * and line endings the reader meets. readsAndFolds runs both steps and compares the error, the
 * count read and the folded kilometres as text. Date and number fields are also checked alone, and
 * single trips are checked for encodings, trimming and the place length limit.
 */
#include "trips/TelematicsImport.h"

#include <QTest>

using namespace kvoro;

// The vehicle tracking export read byte by byte, and its short trips folded: what becomes the
// back side's rows, and the message that names a bad line.
class TstTelematicsImport : public QObject
{
    Q_OBJECT

private:
    // The fields are, in order, start, end, route, a driver, an empty column, duration, speed,
    // then the kilometres as the eighth field and the odometer as the ninth.
    static QByteArray trip(const char* start, const char* end, const char* km, const char* odometer, const char* route = "Praha > Brno")
    {
        return QByteArray(start) + ';' + end + ';' + route + ";Novák;;2:05;130;" + km + ';' + odometer;
    }

    // The terminator follows every row, the last included; the default is CR LF.
    static QByteArray lines(const QList<QByteArray>& rows, const char* end = "\r\n")
    {
        QByteArray out;
        for (const QByteArray& row : rows)
            out += row + end;
        return out;
    }

    static const QByteArray& headings()
    {
        static const QByteArray text = "Jízdy vozidla 1AB 2345\r\nZačátek;Konec;Trasa;Řidič;;Doba;Rychlost;Vzdálenost;Tachometr\r\n";
        return text;
    }

    // Folded kilometres come out with three decimals (15.500), while a trip only read keeps its
    // own, as 196.4 in tripValues.
    static QStringList kilometres(const QList<TelematicsTrip>& trips)
    {
        QStringList out;
        for (const TelematicsTrip& t : trips)
            out.append(t.km.toString());
        return out;
    }

private slots:
    void readsAndFolds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("read");
        QTest::addColumn<QStringList>("rows"); // kilometres of the rows after folding
        QTest::addColumn<QString>("error");

        const QByteArray a = trip("3.5.2024 7:05:12", "3.5.2024 9:10:40", "12,0", "12,0");
        const QByteArray b = trip("3.5.2024 9:30", "3.5.2024 9:40", "3.5", "15.5");
        const QByteArray c = trip("3.5.2024 10:00", "3.5.2024 10:30", " 20 ", "35,5");
        // b has 3.5 km, under the limit, so it is added to a: 12 + 3.5 = 15.500. The 'Celkem'
        // footer ends reading, so read is 3.
        QTest::newRow("headings, trips and a footer; a trip after the footer is not read")
            << headings() + lines({a, b, c, "Celkem;;;;;;;35,5;", trip("4.5.2024 8:00", "4.5.2024 9:00", "50", "85,5")}) << 3
            << QStringList{"15.500", "20.000"} << QString();
        QTest::newRow("lines ending LF alone") << lines({a, b, c}, "\n") << 3 << QStringList{"15.500", "20.000"} << QString();
        // The limit is met at exactly 5 km: the 5.0 trip stays and takes the 4.99 after it, 5 +
        // 4.99 = 9.990.
        QTest::newRow("5.0 stays, 4.99 goes to the trip before")
            << lines({a, trip("3.5.2024 9:30", "3.5.2024 9:40", "5,0", "17"), trip("3.5.2024 9:50", "3.5.2024 9:55", "4,99", "21,99"), c})
            << 4 << QStringList{"12.000", "9.990", "20.000"} << QString();
        // The 2 km first trip has nothing before it, so it joins the next, 2 + 8 = 10; the 1 km
        // last trip joins that, giving 11.000.
        QTest::newRow("a short first trip goes to the next, a short last one to the one before")
            << lines({trip("3.5.2024 7:00", "3.5.2024 7:10", "2", "2"), trip("3.5.2024 8:00", "3.5.2024 9:00", "8", "10"),
                      trip("3.5.2024 9:10", "3.5.2024 9:20", "1", "11")})
            << 3 << QStringList{"11.000"} << QString();
        QTest::newRow("a single short trip stays")
            << lines({trip("3.5.2024 7:00", "3.5.2024 7:10", "1", "1")}) << 1 << QStringList{"1.000"} << QString();
        // 1.0005 + 9 is summed exactly to 10.0005, and only then rounded, to 10.001 rather than
        // 10.000.
        QTest::newRow("sums exact, then three decimals half away from zero")
            << lines({trip("3.5.2024 7:00", "3.5.2024 7:10", "1,0005", "1"), trip("3.5.2024 8:00", "3.5.2024 9:00", "9", "10")}) << 2
            << QStringList{"10.001"} << QString();
        QTest::newRow("no data line") << headings() + "\r\n" << 0 << QStringList() << QString();

        const QByteArray bad = "31.2.2024 8:00;1.3.2024 9:00;Praha > Brno;;;;;10;100";
        // One bad line fails the whole file, so read is 0. The line number counts the two heading
        // lines (a is 3, b is 4, bad is 5), and the message gives it, the raw line and the quoted
        // field on CR LF separated lines.
        QTest::newRow("31 February: the line counted over the whole file, nothing read")
            << headings() + lines({a, b, bad, c}) << 0 << QStringList()
            << QStringLiteral("Chyba v souboru na řádku 5\r\n%1\r\n\r\n'31.2.2024 8:00' není platné datum a čas.")
                   .arg(QString::fromLatin1(bad));
        const QByteArray grouped = "3.5.2024 8:00;3.5.2024 9:00;Praha > Brno;;;;;1 250;100";
        // A space inside the digits is refused, while ' 20 ' above passes because its spaces only
        // surround them.
        QTest::newRow("a grouped number")
            << lines({grouped}) << 0 << QStringList()
            << QStringLiteral("Chyba v souboru na řádku 1\r\n%1\r\n\r\n'1 250' není platné číslo.").arg(QString::fromLatin1(grouped));
        // A line one field short reports the missing odometer as an empty value.
        QTest::newRow("a missing odometer")
            << lines({a, "3.5.2024 8:00;3.5.2024 9:00;Praha > Brno;;;;;10"}) << 0 << QStringList()
            << QStringLiteral("Chyba v souboru na řádku 2\r\n3.5.2024 8:00;3.5.2024 9:00;Praha > Brno;;;;;10\r\n\r\n'' "
                              "není platné číslo.");
    }

    void readsAndFolds()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, read);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        const TelematicsFile result = readTelematicsFile(file);
        QCOMPARE(result.error, error);
        QCOMPARE(result.trips.size(), read);
        QCOMPARE(kilometres(foldShortTelematicsTrips(result.trips)), rows);
    }

    // A valid text is day.month.four-digit year, day and month with one or two digits, then any
    // run of spaces and H:MM with two-digit minutes; hour 24 is refused, seconds are dropped, and
    // nothing may precede the date.
    void fieldValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("seconds dropped") << QStringLiteral("3.5.2024 7:05:12") << true;
        QTest::newRow("two-digit day and month, spaces between") << QStringLiteral("03.05.2024   17:05") << true;
        QTest::newRow("hour 24") << QStringLiteral("3.5.2024 24:00") << false;
        QTest::newRow("two-digit year") << QStringLiteral("3.5.24 7:05") << false;
        QTest::newRow("no time") << QStringLiteral("3.5.2024") << false;
        QTest::newRow("one-digit minutes") << QStringLiteral("3.5.2024 7:5") << false;
        QTest::newRow("space before") << QStringLiteral(" 3.5.2024 7:05") << false;
    }

    void fieldValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(telematicsDateTime(text).has_value(), valid);
    }

    // One decimal separator, comma or point, with digits after it, spaces around allowed; signs
    // and grouping are refused, and toString gives the point form.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value"); // empty: not a number
        QTest::newRow("comma") << QStringLiteral("196,4") << QStringLiteral("196.4");
        QTest::newRow("point, spaces around") << QStringLiteral("  100196.45 ") << QStringLiteral("100196.45");
        QTest::newRow("whole") << QStringLiteral("130") << QStringLiteral("130");
        QTest::newRow("sign") << QStringLiteral("-5") << QString();
        QTest::newRow("two separators") << QStringLiteral("1.250,5") << QString();
        QTest::newRow("separator without decimals") << QStringLiteral("5,") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        const auto number = telematicsNumber(text);
        QCOMPARE(number ? number->toString() : QString(), value);
    }

    // The places, times and kilometres of one trip, whether the file is Windows-1250 or UTF-8
    // with its byte-order mark; a trip over midnight ends on the next day.
    void tripValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QString line =
            QStringLiteral("3.5.2024 23:50;4.5.2024 0:20:30;  České Budějovice >  Brno, Hala 3 ;Novák;;0:30;130;196,4;100196,4");
        // What the Windows-1250 file holds for Č, é, ě and á.
        QTest::newRow("Windows-1250") << QByteArray("3.5.2024 23:50;4.5.2024 0:20:30;  \xC8"
                                                    "esk\xE9 Bud\xEC"
                                                    "jovice >  Brno, Hala 3 ;Nov\xE1"
                                                    "k;;0:30;130;196,4;100196,4\r\n");
        // The same line in UTF-8 behind its byte-order mark, ending in LF where the Windows-1250
        // row ends in CR LF.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + line.toUtf8() + "\n";
    }

    void tripValues()
    {
        QFETCH(QByteArray, file);
        const TelematicsFile result = readTelematicsFile(file);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.trips.size(), 1);
        const TelematicsTrip& t = result.trips.first();
        // The route is split at '>' and each side trimmed, so outer and doubled spaces go while
        // the comma in 'Brno, Hala 3' stays.
        QCOMPARE(t.from, QStringLiteral("České Budějovice"));
        QCOMPARE(t.to, QStringLiteral("Brno, Hala 3"));
        QCOMPARE(t.start, QDateTime(QDate(2024, 5, 3), QTime(23, 50)));
        // Seconds are dropped: 0:20:30 becomes 0:20 on 4 May, the day after the start.
        QCOMPARE(t.end, QDateTime(QDate(2024, 5, 4), QTime(0, 20)));
        QCOMPARE(t.km.toString(), QStringLiteral("196.4"));
        QCOMPARE(t.odometer.toString(), QStringLiteral("100196.4"));
        QCOMPARE(t.line, 1);
    }

    // A route with no '>' gives only a start place, and 60-character places come out with exactly
    // kTelematicsPlaceLength characters each.
    void placesWithoutArrowAndTooLong()
    {
        const QByteArray longPlace(60, 'x');
        const TelematicsFile result = readTelematicsFile("3.5.2024 8:00;3.5.2024 9:00; Ostrava ;;;;;10;100\r\n3.5.2024 9:00;3.5.2024 10:00;"
                                                         + longPlace + " > " + longPlace + ";;;;;10;110\r\n");
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.trips.at(0).from, QStringLiteral("Ostrava"));
        QCOMPARE(result.trips.at(0).to, QString());
        QCOMPARE(result.trips.at(1).from.size(), kTelematicsPlaceLength);
        QCOMPARE(result.trips.at(1).to.size(), kTelematicsPlaceLength);
    }
};

QTEST_GUILESS_MAIN(TstTelematicsImport)
#include "tst_telematicsimport.moc"
