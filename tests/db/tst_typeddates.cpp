/*
 * Table-driven Qt tests of readTypedDate, readTypedTime, readTypedDateTime and isWholeTypedDate,
 * with relative and partial dates read against base(). Each _data slot fills rows of typed text
 * and the expected result, and the slot of the same name fetches a row, parses it and compares it.
 * Validity is compared first, and the value only when the expected one is valid, so a
 * default-constructed invalid QDate, QTime or QDateTime stands for a refusal. The date test also
 * checks isEmpty, which only the blank row expects to be true.
 */
#include "framework/db/TypedDates.h"

#include <QTest>

using namespace kvoro;

// Dates and times as people type them, read against a fixed today (Friday 13.3.2026).
class TstTypedDates : public QObject
{
    Q_OBJECT

    static QDate base() { return QDate(2026, 3, 13); }

private slots:
    void date_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // invalid: refused
        // Tells blank input, which is empty and refused, from text that is there but cannot be
        // read.
        QTest::addColumn<bool>("empty");
        // A default QDate is invalid, so rows that use it expect readTypedDate to refuse the text.
        const QDate refused;
        QTest::newRow("full") << "15.3.1985" << QDate(1985, 3, 15) << false;
        QTest::newRow("leading zeros") << "15.03.1985" << QDate(1985, 3, 15) << false;
        QTest::newRow("spaces after the dots") << " 15. 3. 1985 " << QDate(1985, 3, 15) << false;
        QTest::newRow("eight digits") << "15031985" << QDate(1985, 3, 15) << false;
        QTest::newRow("six digits") << "150385" << QDate(1985, 3, 15) << false;
        // The same two-digit rule as "150385": 24 becomes 2024 while 85 became 1985.
        QTest::newRow("two-digit year of this century") << "1.2.24" << QDate(2024, 2, 1) << false;
        QTest::newRow("day and month with a dot") << "15.3." << QDate(2026, 3, 15) << false;
        QTest::newRow("day and month") << "15.3" << QDate(2026, 3, 15) << false;
        // Four digits are read as DDMM in the base year: 01 and 12 give 1.12.2026.
        QTest::newRow("day and month as digits") << "0112" << QDate(2026, 12, 1) << false;
        QTest::newRow("day") << "15" << QDate(2026, 3, 15) << false;
        QTest::newRow("day with a dot") << "2." << QDate(2026, 3, 2) << false;
        QTest::newRow("tomorrow") << "+1" << QDate(2026, 3, 14) << false;
        QTest::newRow("yesterday") << "-1" << QDate(2026, 3, 12) << false;
        // Counts days back from 13.3.2026: 13 days to 28.2, 28 more to 31.1, 31 more to
        // 31.12.2025, and the last 18 reach 13.12.2025.
        QTest::newRow("a month back over the year") << "-90" << QDate(2025, 12, 13) << false;
        QTest::newRow("today by plus") << "+" << base() << false;
        QTest::newRow("today by star") << "*" << base() << false;
        QTest::newRow("empty") << "  " << refused << true;
        QTest::newRow("31 February") << "31.2.2026" << refused << false;
        QTest::newRow("month 13") << "1.13.2026" << refused << false;
        // A lone day takes the base month, and March has only 31 days.
        QTest::newRow("day 32 of this month") << "32" << refused << false;
        QTest::newRow("three-digit year") << "1.1.202" << refused << false;
        // Five digits match none of the accepted lengths of four, six or eight.
        QTest::newRow("five digits") << "15031" << refused << false;
        QTest::newRow("letters") << "15.III.2026" << refused << false;
        QTest::newRow("too many parts") << "1.2.3.2026" << refused << false;
        QTest::newRow("year 0") << "1.1.0000" << refused << false;
    }

    void date()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        QFETCH(bool, empty);
        // Passing base() makes the relative and partial rows independent of the real date.
        const Typed<QDate> read = readTypedDate(typed, base());
        QCOMPARE(read.isEmpty(), empty);
        QCOMPARE(read.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(read.value, expected);
    }

    void time_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("expected");
        const QTime refused;
        QTest::newRow("hour") << "6" << QTime(6, 0);
        QTest::newRow("hour with a zero") << "06" << QTime(6, 0);
        // Three digits are read as H then MM, so "600" is 6:00 and "630" is 6:30.
        QTest::newRow("three digits") << "600" << QTime(6, 0);
        QTest::newRow("four digits") << "0600" << QTime(6, 0);
        QTest::newRow("half past") << "630" << QTime(6, 30);
        QTest::newRow("colon") << "6:00" << QTime(6, 0);
        QTest::newRow("dot") << "6.00" << QTime(6, 0);
        QTest::newRow("comma") << "6,30" << QTime(6, 30);
        QTest::newRow("seconds") << "8:30:15" << QTime(8, 30, 15);
        QTest::newRow("midnight") << "0" << QTime(0, 0);
        QTest::newRow("last minute") << "23:59" << QTime(23, 59);
        QTest::newRow("hour 25") << "25:00" << refused;
        // The hour runs from 0 to 23, so 2400 is refused although 23:59 is accepted.
        QTest::newRow("hour 24") << "2400" << refused;
        QTest::newRow("minute 60") << "6:60" << refused;
        // A minute after a separator needs two digits.
        QTest::newRow("one minute digit") << "6,5" << refused;
        QTest::newRow("five digits") << "06000" << refused;
        QTest::newRow("letters") << "6h" << refused;
    }

    void time()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, expected);
        const Typed<QTime> read = readTypedTime(typed);
        QCOMPARE(read.isValid(), expected.isValid());
        // No time row is blank, so a refused time must still be reported as non-empty.
        QVERIFY(!read.isEmpty());
        if (expected.isValid())
            QCOMPARE(read.value, expected);
    }

    void dateTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime refused;
        QTest::newRow("date and time") << "15.3.2026 6:30" << QDateTime(QDate(2026, 3, 15), QTime(6, 30));
        QTest::newRow("digits") << "15032026 0630" << QDateTime(QDate(2026, 3, 15), QTime(6, 30));
        QTest::newRow("spaced date") << "15. 3. 2026 18" << QDateTime(QDate(2026, 3, 15), QTime(18, 0));
        // With no time part, the date is read at midnight.
        QTest::newRow("date alone") << "15.3." << QDateTime(QDate(2026, 3, 15), QTime(0, 0));
        // The date part is relative here: +1 followed by a space and the hour 8.
        QTest::newRow("tomorrow at eight") << "+1 8" << QDateTime(QDate(2026, 3, 14), QTime(8, 0));
        QTest::newRow("no such date") << "31.2.2026 6:00" << refused;
        QTest::newRow("no such time") << "15.3.2026 25:00" << refused;
    }

    void dateTime()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);
        const Typed<QDateTime> read = readTypedDateTime(typed, base());
        QCOMPARE(read.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(read.value, expected);
    }

    void wholeDate()
    {
        // Taken before the box is left: nothing more could be typed that changes the date.
        QVERIFY(isWholeTypedDate(QStringLiteral("15.03.2024")));
        // Eight digits already carry the full year, so nothing more can be typed.
        QVERIFY(isWholeTypedDate(QStringLiteral("15032024")));
        // A year still being typed, or a date with its year to come.
        for (const char* partial : {"15.03.2", "15.03.202", "15.3.", "1503", "31.2.2026"})
            QVERIFY2(!isWholeTypedDate(QString::fromLatin1(partial)), partial);
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TstTypedDates)
#include "tst_typeddates.moc"
