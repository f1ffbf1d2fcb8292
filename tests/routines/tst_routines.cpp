/*
 * Exercises the shared number, time and text conversions and the database look-ups against an
 * embedded database built once for the whole run. initTestCase connects to a fresh database in a
 * temporary program folder and adds its own exception, tables, two procedures and seed rows, which
 * the data-driven cases below read. init and cleanup give every test function, and every data row,
 * a new TestDialogs, so each check of a shown message sees only that row's messages. Look-up tests
 * count the connection's open transactions before and after each call. Schema changes made by a
 * test function stay in the shared database for every later one.
 */
#include "framework/routines/Ciselniky.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/Numbers.h"
#include "framework/routines/Texts.h"
#include "framework/routines/Times.h"
#include "tests/support/TestSupport.h"

#include <QTest>

#include <algorithm>
#include <limits>

using namespace kvoro;

namespace {

// Parses a decimal literal and dereferences the result of fromString unchecked, so only literals
// it can parse may be passed.
Decimal dec(const char* text)
{
    // Latin-1 is enough because every caller passes plain ASCII digits and signs.
    return *Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

// The shared conversions, and the business look-ups: VAT rates over the schema's own relation and
// procedure, rates and odometers over stand-ins of the procedures their modules provide.
class TstRoutines : public QObject
{
    Q_OBJECT

private:
    // Holds the database file and lives as long as the test object, so the database outlives every
    // test function.
    test::TestProgramFolder m_folder;
    // One connection shared by all test functions, which is why schema changes made in one test
    // persist into the next.
    FbDatabase m_db;
    // Recreated by init before each test function and data row, and released by cleanup after it.
    std::unique_ptr<test::TestDialogs> m_dialogs;

    // Counts the transactions of this attachment in the monitoring table. Tests compare the count
    // before and after a look-up to check that the routine ended every transaction it started, on
    // failure as well.
    int openTransactions()
    {
        // CURRENT_CONNECTION limits the count to this attachment, so other attachments never
        // change the result.
        return m_db.selectValue(QStringLiteral("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .toInt();
    }

    // Detail text of the most recent dialog, or an empty string when none was shown, so callers
    // need not check for an empty list first.
    QString lastDetail() const { return m_dialogs->shown().isEmpty() ? QString() : m_dialogs->shown().last().detail; }

private slots:
    // Runs once before any test: it connects first, then runs the statements in their listed
    // order.
    void initTestCase()
    {
        // The connection is embedded and the database file is made new inside the test folder.
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        // The rate procedure raises TST_CHYBA for currency 666 and otherwise returns the newest
        // row valid on or before the date. The reading procedure raises it for negative vehicle
        // ids and otherwise returns the newest reading at or before the moment. Currencies 4 and 5
        // carry amounts of 50000 and -50000 for the cases that cut the amount. The ALL_SAZBY_DPH
        // rows go into the schema's own table, and the 2013 row sets no SAZBA_0.
        const char* const schema[] = {
            "create exception TST_CHYBA 'Kurzovni listek je poskozen'",
            "create table TST_KURZY (ID_MENY integer, PLATNOST_OD date, KURZ_ZADAVANY numeric(18,4), KURZ numeric(18,6), "
            "MNOZSTVI_MENY integer)",
            "create or alter procedure ALL_SEL_KURZ_OF_DATUM_MENA (DATUM date, ID_MENY integer) "
            "returns (KURZ_ZADAVANY numeric(18,4), KURZ numeric(18,6), MNOZSTVI_MENY integer) as begin "
            "  if (ID_MENY = 666) then exception TST_CHYBA; "
            "  for select first 1 KURZ_ZADAVANY, KURZ, MNOZSTVI_MENY from TST_KURZY k where k.ID_MENY = :ID_MENY "
            "      and k.PLATNOST_OD <= :DATUM order by k.PLATNOST_OD desc into :KURZ_ZADAVANY, :KURZ, :MNOZSTVI_MENY do suspend; "
            "end",
            "create table TST_TACHOMETR (ID_VOZIDLA integer, DATUM_CAS timestamp, STAV_TACHOMETRU numeric(18,3), STAV_PHM numeric(18,3))",
            "create or alter procedure DOP_ZJISTENI_TACHOMETRU (VSTUP_ID_VOZIDLA integer, VSTUP_DATUM_CAS timestamp) "
            "returns (STAV_TACHOMETRU numeric(18,3), STAV_PHM numeric(18,3)) as begin "
            "  if (VSTUP_ID_VOZIDLA < 0) then exception TST_CHYBA; "
            "  select first 1 STAV_TACHOMETRU, STAV_PHM from TST_TACHOMETR where ID_VOZIDLA = :VSTUP_ID_VOZIDLA "
            "    and DATUM_CAS <= :VSTUP_DATUM_CAS order by DATUM_CAS desc into :STAV_TACHOMETRU, :STAV_PHM; "
            "end",
            "create table TST_MESTA (ID integer not null primary key, NAZEV_MESTA varchar(40))",
            "insert into TST_KURZY values (2, '2024-01-01', 25.125, 25.125, 1)",
            "insert into TST_KURZY values (2, '2024-02-01', 25.3, 25.3, 1)",
            "insert into TST_KURZY values (3, '2024-01-01', 6.5, 0.065, 100)",
            "insert into TST_KURZY values (4, '2024-01-01', 1, 0.00002, 50000)",
            "insert into TST_KURZY values (5, '2024-01-01', 1, 1, -50000)",
            "insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_1, SAZBA_2) values ('2013-01-01', 15, 21)",
            "insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2024-01-01', 0, 12, 21)",
            "insert into TST_TACHOMETR values (7, '2024-03-01 08:00', 1000.5, 40.25)",
            "insert into TST_TACHOMETR values (7, '2024-03-02 12:00', 1350, 12.5)",
            "insert into TST_TACHOMETR values (7, '2024-03-03 23:59', 1420, 60)",
            "insert into TST_MESTA values (1, 'Praha')",
            "insert into TST_MESTA values (2, ' brno ')",
            "insert into TST_MESTA values (3, 'Ostrava')",
        };
        // The statements run one at a time and in order, because each procedure needs the
        // exception and table created before it.
        for (const char* sql : schema)
            m_db.executeImmediate(QString::fromUtf8(sql));
    }

    // A fresh recorder per row lets showed and shown see only the dialogs of the current case.
    void init() { m_dialogs = std::make_unique<test::TestDialogs>(); }
    // Dropping the recorder here stops dialogs from one case from leaking into the next.
    void cleanup() { m_dialogs.reset(); }

    // --- numbers ----------------------------------------------------------------------------

    void roundToDouble_data()
    {
        // digits is the power of ten of the unit: -2 rounds to hundredths, 0 to units, 2 to
        // hundreds. Exact ties go to the even neighbour, as in 2.5 to 2, 3.5 to 4, 250 to 200 and
        // 350 to 400.
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("tie to even down") << 0 << 2.5 << 2.0;
        QTest::newRow("tie to even up") << 0 << 3.5 << 4.0;
        QTest::newRow("negative tie") << 0 << -2.5 << -2.0;
        QTest::newRow("above tie") << 0 << 2.51 << 3.0;
        // The double nearest 2.675 lies just below it, yet the row expects 2.68, the result of
        // rounding the written decimal half to even.
        QTest::newRow("cents of 2.675") << -2 << 2.675 << 2.68;
        QTest::newRow("cents of 2.665") << -2 << 2.665 << 2.66;
        QTest::newRow("cents of 1.005") << -2 << 1.005 << 1.0;
        // This row and the next expect the direction of the stored double's offset from the tie,
        // not ties to even: 1.015 gives 1.01 and 2.345 gives 2.35.
        QTest::newRow("cents of 1.015, a hair below the tie") << -2 << 1.015 << 1.01;
        QTest::newRow("cents of 2.345, a hair above the tie") << -2 << 2.345 << 2.35;
        QTest::newRow("cents of -2.675") << -2 << -2.675 << -2.68;
        // 0.1 + 0.2 is stored as 0.30000000000000004, and the result must still be the double
        // nearest 0.3.
        QTest::newRow("cents of 0.1+0.2") << -2 << 0.1 + 0.2 << 0.3;
        QTest::newRow("thousandths") << -3 << 12.3456 << 12.346;
        QTest::newRow("hundreds tie even") << 2 << 250.0 << 200.0;
        QTest::newRow("hundreds tie odd") << 2 << 350.0 << 400.0;
        QTest::newRow("hundreds below half") << 2 << 1234.5 << 1200.0;
        // 50 is exactly half of a hundred, and the even neighbour of half a unit is 0.
        QTest::newRow("half a hundred to zero") << 2 << 50.0 << 0.0;
        QTest::newRow("just above half a hundred") << 2 << 50.01 << 100.0;
        // A value well under half the unit rounds to zero.
        QTest::newRow("far below the unit") << 2 << 0.4 << 0.0;
        // A value with fewer decimals than the unit comes back unchanged.
        QTest::newRow("already whole") << -2 << 1.5 << 1.5;
        // 1e20 lies beyond the qint64 range, and it must still come back unchanged at unit 1.
        QTest::newRow("large value") << 0 << 1e20 << 1e20;
        // 9.96 to tenths carries into a new integer digit, giving 10.0.
        QTest::newRow("carry into a new digit") << -1 << 9.96 << 10.0;
    }

    void roundToDouble()
    {
        QFETCH(int, digits);
        QFETCH(double, value);
        QFETCH(double, expected);
        // The double overload of RoundTo. The Decimal overload is tested below.
        const double result = RoundTo(digits, value);
        // Exact: the result must be the double nearest to the decimal answer.
        QVERIFY2(result == expected, qPrintable(QString::number(result, 'g', 17)));
    }

    void roundToDecimal_data()
    {
        // Results are compared as text, so the scale matters: "2.500" at units gives "2", "1.5" at
        // hundredths stays "1.5" without padding, and "0.004999" gives "0.00" with two places.
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cents tie even up") << -2 << "2.675"
                                           << "2.68";
        QTest::newRow("cents tie even down") << -2 << "2.665"
                                             << "2.66";
        QTest::newRow("negative cents") << -2 << "-2.675"
                                        << "-2.68";
        QTest::newRow("beyond the tie") << -2 << "2.66501"
                                        << "2.67";
        QTest::newRow("units") << 0 << "2.500"
                               << "2";
        QTest::newRow("units odd") << 0 << "3.500"
                                   << "4";
        QTest::newRow("hundreds") << 2 << "250"
                                  << "200";
        // 1250.001 lies just past the tie at 1250, so it rounds up to 1300, while 1250 alone would
        // go to the even 1200.
        QTest::newRow("hundreds with decimals") << 2 << "1250.001"
                                                << "1300";
        QTest::newRow("fewer decimals than the unit") << -2 << "1.5"
                                                      << "1.5";
        QTest::newRow("small to zero") << -2 << "0.004999"
                                       << "0.00";
    }

    void roundToDecimal()
    {
        QFETCH(int, digits);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // The string from toString is compared, which checks the digits and also how many decimals
        // the result keeps.
        QCOMPARE(RoundTo(digits, *Decimal::fromString(value)).toString(), expected);
    }

    void roundToDecimalOverflowIsReported()
    {
        // 9.2e18 rounded to a unit of 10^19 would be 10^19, which no NUMERIC(18) holds.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, RoundTo(19, Decimal(std::numeric_limits<qint64>::max(), 0)));
        // A unit of 10^40 is far larger than twice the value, so the nearest multiple is 0 and no
        // overflow is raised.
        QCOMPARE(RoundTo(40, Decimal(std::numeric_limits<qint64>::max(), 0)).toString(), QStringLiteral("0"));
    }

    void intToStrLength_data()
    {
        // length is a minimum width filled with zeros, and the minus sign counts towards it: -5 at
        // width 3 gives "-05". A longer number is never cut, and a length of 0 means no padding.
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << qint64(7) << 2 << "07";
        QTest::newRow("longer than length") << qint64(123) << 2 << "123";
        QTest::newRow("zero") << qint64(0) << 3 << "000";
        QTest::newRow("negative keeps its sign in front") << qint64(-5) << 3 << "-05";
        QTest::newRow("no length") << qint64(5) << 0 << "5";
    }

    void intToStrLength()
    {
        QFETCH(qint64, number);
        QFETCH(int, length);
        QFETCH(QString, expected);
        QCOMPARE(IntToStrLength(number, length), expected);
    }

    // --- hours and times --------------------------------------------------------------------

    void hoursToStrTime_data()
    {
        // The hours are turned into minutes and rounded to a whole minute, half to even: 2.999 h
        // is 179.94 min, which rounds to 180 and gives "03:00". 0.125 h is 7.5 min and gives 8,
        // while 0.375 h is 22.5 min and gives 22. The hours field grows past two digits when
        // needed.
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half an hour") << 1.5 << "01:30";
        QTest::newRow("minutes carry") << 2.999 << "03:00";
        QTest::newRow("zero") << 0.0 << "00:00";
        // 7.1 is stored slightly below 7.1, so 7.1 * 60 falls just short of 426, and rounding is
        // needed to reach "07:06".
        QTest::newRow("binary fraction") << 7.1 << "07:06";
        QTest::newRow("half minute to even up") << 0.125 << "00:08";
        QTest::newRow("half minute to even down") << 0.375 << "00:22";
        QTest::newRow("three-digit hours") << 100.25 << "100:15";
        QTest::newRow("negative") << -1.5 << "-01:30";
        // -0.001 h is -0.06 min, which rounds to zero minutes, and no minus sign is kept on a zero
        // result.
        QTest::newRow("negative rounding to zero") << -0.001 << "00:00";
    }

    void hoursToStrTime()
    {
        QFETCH(double, hours);
        QFETCH(QString, expected);
        QCOMPARE(HoursToStrTime(hours), expected);
    }

    void strTimeToHours_data()
    {
        // The part after the separator is whole minutes, never a decimal fraction, so "7,5" is 7 h
        // 5 min, about 7.0833. Comma, colon, point and dash all separate. Empty text gives 0
        // without complaint, and invalid text gives 0 and shows a message.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("complains");
        QTest::newRow("comma") << "7,30" << 7.5 << false;
        QTest::newRow("hours only") << "7" << 7.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("colon") << "7:30" << 7.5 << false;
        QTest::newRow("point means minutes") << "7.30" << 7.5 << false;
        QTest::newRow("dash") << "7-30" << 7.5 << false;
        QTest::newRow("minutes are not a fraction") << "7,5" << 7.0 + 5.0 / 60.0 << false;
        // The colon is taken first, so "1,5" is read as 1.5 hours and "30" as half an hour, giving
        // 2.0.
        QTest::newRow("colon found before comma") << "1,5:30" << 2.0 << false;
        // Blanks around both parts are ignored, so " 8 : 15 " reads as 8 h 15 min.
        QTest::newRow("blanks") << " 8 : 15 " << 8.25 << false;
        QTest::newRow("negative reads back") << "-01:30" << -1.5 << false;
        // A second colon, letters, a separator with nothing after it and exponent notation are all
        // rejected.
        QTest::newRow("seconds") << "1:30:00" << 0.0 << true;
        QTest::newRow("letters") << "abc" << 0.0 << true;
        QTest::newRow("missing minutes") << "7:" << 0.0 << true;
        QTest::newRow("exponent") << "1e3" << 0.0 << true;
    }

    void strTimeToHours()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QFETCH(bool, complains);
        QCOMPARE(StrTimeToHours(text), expected);
        // The expected message begins with the text exactly as typed, untrimmed. timeValid below
        // builds its message from the trimmed text instead.
        QCOMPARE(m_dialogs->showed(text + QStringLiteral(" není platný časový údaj.\r\nZadávejte ve tvaru HH,MM")), complains);
    }

    void hoursSurviveTheRoundTrip()
    {
        // Every value is a whole number of quarter hours, so its minutes are exact and the double
        // must come back equal after the text round trip, the negative one included.
        for (const double hours : {0.0, 0.25, 1.5, 7.75, 12.0, 99.5, -3.25})
            QCOMPARE(StrTimeToHours(HoursToStrTime(hours)), hours);
    }

    void timeValid_data()
    {
        // TimeValid takes the text by reference. On success it rewrites the text as HH:MM, or as
        // empty text for blanks. On failure it leaves the text as typed and shows a message.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("result");
        // Three or four bare digits are read as HMM or HHMM: "830" becomes 08:30. The comma case
        // "8,5" shows minutes are whole here too, giving 08:05.
        QTest::newRow("bare number gets a separator") << "830" << true << "08:30";
        QTest::newRow("four digits") << "0800" << true << "08:00";
        QTest::newRow("point") << "8.30" << true << "08:30";
        QTest::newRow("comma") << "8,5" << true << "08:05";
        QTest::newRow("hours only") << " 12 " << true << "12:00";
        QTest::newRow("seconds dropped") << "23:59:59" << true << "23:59";
        QTest::newRow("empty") << "  " << true << "";
        // Hour 24, minute 60, five digits and letters are out of range or unreadable, so the text
        // is left exactly as typed.
        QTest::newRow("hour 24") << "2400" << false << "2400";
        QTest::newRow("minute 60") << "8:60" << false << "8:60";
        QTest::newRow("five digits") << "12345" << false << "12345";
        QTest::newRow("letters") << "ab" << false << "ab";
    }

    void timeValid()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, result);
        QString text = typed;
        QCOMPARE(TimeValid(text), valid);
        QCOMPARE(text, result);
        // The message is expected for every invalid row and for no valid one.
        QCOMPARE(m_dialogs->showed(typed.trimmed() + QStringLiteral(" není platný čas.")), !valid);
    }

    // --- text -------------------------------------------------------------------------------

    void getToken_data()
    {
        // n counts parts from 1. Position 0, or a position past the last part, gives empty text.
        // An empty part between two separators still takes a position, and a separator may be
        // longer than one character.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("second") << "a;b;c"
                                << ";" << 2 << "b";
        QTest::newRow("last") << "a;b;c"
                              << ";" << 3 << "c";
        QTest::newRow("beyond the parts") << "a;b;c"
                                          << ";" << 4 << "";
        QTest::newRow("empty part") << "a;;c"
                                    << ";" << 2 << "";
        QTest::newRow("after an empty part") << "a;;c"
                                             << ";" << 3 << "c";
        QTest::newRow("no separator") << "abc"
                                      << ";" << 1 << "abc";
        QTest::newRow("zero") << "abc"
                              << ";" << 0 << "";
        QTest::newRow("long separator") << "a--b"
                                        << "--" << 2 << "b";
    }

    void getToken()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(GetToken(text, separator, n), expected);
    }

    void stringIsAZ_data()
    {
        // Only the ASCII letters A to Z in either case pass, so accented letters, digits and
        // blanks fail. Empty text passes because it contains nothing else.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("letters") << "AbcZ" << true;
        QTest::newRow("Czech letter") << QStringLiteral("Abč") << false;
        QTest::newRow("digit") << "ab1" << false;
        QTest::newRow("blank") << "a b" << false;
    }

    void stringIsAZ()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(StringIsAZ(text), expected);
    }

    void winToIso_data()
    {
        // WinToIso turns the text into bytes of the code page the inserted meta tag names. A
        // character with no byte there becomes a decimal character reference, such as &#8364; for
        // the euro sign. After the first HEAD tag, matched in any letter case, it inserts the meta
        // charset tag with CRLF on each side.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("the six letters that move") << QStringLiteral("ŠŤŽšťž") << QByteArray("\xA9\xAB\xAE\xB9\xBB\xBE");
        QTest::newRow("letters that stay") << QStringLiteral("čřďěňůáÁ") << QByteArray("\xE8\xF8\xEF\xEC\xF2\xF9\xE1\xC1");
        QTest::newRow("characters without a place")
            << QStringLiteral("„Praha“ © € ą") << QByteArray("&#8222;Praha&#8220; &#169; &#8364; \xB1");
        QTest::newRow("charset after HEAD in any case")
            << QStringLiteral("<html><HeAd><title>x</title>")
            << QByteArray(
                   "<html><HeAd>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">\r\n<title>x</title>");
        // "<header>" starts with the same letters as "<head" but is a different tag, so nothing is
        // inserted.
        QTest::newRow("no HEAD") << QStringLiteral("<header>x</header>") << QByteArray("<header>x</header>");
    }

    void winToIso()
    {
        QFETCH(QString, html);
        QFETCH(QByteArray, expected);
        QCOMPARE(WinToIso(html), expected);
    }

    // The byte overload reads its input as Windows-1250 and still inserts the meta tag after HEAD,
    // with the trailing CRLF even when nothing follows.
    void winToIsoFromWindows1250Bytes()
    {
        // Š Ť Ž š ť ž as Windows-1250 bytes, then ą whose byte means š in the target.
        QCOMPARE(
            WinToIso(QByteArray("\x8A\x8D\x8E\x9A\x9D\x9E\xB9<HEAD>")),
            QByteArray(
                "\xA9\xAB\xAE\xB9\xBB\xBE\xB1<HEAD>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">\r\n"));
    }

    // --- look-ups ---------------------------------------------------------------------------

    void kurzy_data()
    {
        // Each row is checked against both rate routines. The home currency 1 is answered with 1
        // and amount 1 even on a date with no rates. Otherwise the newest rate valid on or before
        // the date is used: 31 Jan 2024 gets January's 25.125, and 1 Feb gets 25.3.
        QTest::addColumn<int>("currency");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("perUnit");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("detail");
        QTest::newRow("home currency") << 1 << QDate(1990, 1, 1) << true << "1"
                                       << "1" << 1 << "";
        QTest::newRow("rate of the month") << 2 << QDate(2024, 1, 31) << true << "25.125"
                                           << "25.125" << 1 << "";
        QTest::newRow("newer rate") << 2 << QDate(2024, 2, 1) << true << "25.3"
                                    << "25.3" << 1 << "";
        QTest::newRow("per hundred units") << 3 << QDate(2024, 5, 1) << true << "6.5"
                                           << "0.065" << 100 << "";
        // The stored amount of 50000 is cut to 32767, and -50000 to -32767 in the next row.
        QTest::newRow("amount cut") << 4 << QDate(2024, 5, 1) << true << "1"
                                    << "0.00002" << 32767 << "";
        QTest::newRow("negative amount cut") << 5 << QDate(2024, 5, 1) << true << "1"
                                             << "1" << -32767 << "";
        // Before the first valid date, and for a currency with no rows, the procedure returns
        // nothing, and the routine reports a fixed detail text.
        QTest::newRow("no rate yet") << 2 << QDate(2023, 12, 31) << false << ""
                                     << "" << 0 << "Kurz měny k datu není zadán.";
        QTest::newRow("unknown currency") << 99 << QDate(2024, 5, 1) << false << ""
                                          << "" << 0 << "Kurz měny k datu není zadán.";
        // Currency 666 makes the procedure raise TST_CHYBA, and the exception's message is
        // expected to reach the dialog detail.
        QTest::newRow("server error") << 666 << QDate(2024, 5, 1) << false << ""
                                      << "" << 0 << "Kurzovni listek je poskozen";
    }

    void kurzy()
    {
        QFETCH(int, currency);
        QFETCH(QDate, date);
        QFETCH(bool, ok);
        QFETCH(QString, entered);
        QFETCH(QString, perUnit);
        QFETCH(int, amount);
        QFETCH(QString, detail);
        // Taken before either call, so the closing comparison covers both of them.
        const int transactions = openTransactions();
        // The home currency is passed as a QVariant, and homeCurrencyNeedsNoDatabase passes a null
        // one.
        const QVariant home = 1;

        // The sentinel -7 can never be a real rate, so finding it afterwards shows that a failing
        // call left the output untouched.
        const Decimal untouched = dec("-7");
        Decimal rate = untouched;
        QCOMPARE(KurzOfDatumMena(m_db, home, currency, rate, date), ok);
        // On success the rate is the entered rate, KURZ_ZADAVANY, not the per-unit KURZ: for
        // currency 3 it is 6.5, not 0.065.
        QCOMPARE(rate, ok ? *Decimal::fromString(entered) : untouched);
        // A failing call shows one dialog with this fixed text.
        QCOMPARE(m_dialogs->showed(QStringLiteral("Nelze zjistit kurz měny")), !ok);
        // An expected detail of empty text is contained in any text, so success rows effectively
        // skip this check.
        QVERIFY(lastDetail().contains(detail));

        Decimal enteredRate = untouched;
        Decimal unitRate = untouched;
        // units gets the same sentinel, so a failure must leave it at -7 as well.
        int units = -7;
        QCOMPARE(KurzyOfDatumMena(m_db, home, currency, enteredRate, unitRate, units, date), ok);
        QCOMPARE(enteredRate, ok ? *Decimal::fromString(entered) : untouched);
        QCOMPARE(unitRate, ok ? *Decimal::fromString(perUnit) : untouched);
        QCOMPARE(units, ok ? amount : -7);
        // A failing row shows exactly two dialogs, one from each routine, because the recorder is
        // new for every row.
        QCOMPARE(m_dialogs->shown().size(), ok ? 0 : 2);

        // An equal count shows that both routines ended their transactions, also after the
        // procedure raised its exception.
        QCOMPARE(openTransactions(), transactions);
    }

    void homeCurrencyNeedsNoDatabase()
    {
        // A database object that was never connected, so any query through it fails.
        FbDatabase offline;
        Decimal rate;
        // Home and requested currency are both 4, so the rate is 1, and no dialog appears because
        // no query is made.
        QVERIFY(KurzOfDatumMena(offline, 4, 4, rate, QDate(2024, 1, 1)));
        QCOMPARE(rate, dec("1"));
        QVERIFY(m_dialogs->shown().isEmpty());
        // Without the home currency known, every currency is looked up: offline that fails.
        QVERIFY(!KurzOfDatumMena(offline, QVariant(), 4, rate, QDate(2024, 1, 1)));
        // The offline failure is reported with the same dialog as a failing query.
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze zjistit kurz měny")));
    }

    void sazbyDPH_data()
    {
        // The rows sit on both sides of each validity start, and PLATNOST_OD counts as the first
        // day of its rates. A date before the first row fails.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("lower");
        QTest::newRow("current") << QDate(2024, 6, 30) << true << "12";
        QTest::newRow("first day of the new rates") << QDate(2024, 1, 1) << true << "12";
        QTest::newRow("last day of the older rates") << QDate(2023, 12, 31) << true << "15";
        QTest::newRow("first day of the first rates") << QDate(2013, 1, 1) << true << "15";
        QTest::newRow("day before the first rates") << QDate(2012, 12, 31) << false << "";
    }

    void sazbyDPH()
    {
        QFETCH(QDate, date);
        QFETCH(bool, ok);
        QFETCH(QString, lower);
        const int transactions = openTransactions();
        // All three outputs start at -1 so the test can see that a failing call leaves them
        // untouched.
        Decimal rate0 = dec("-1"), rate1 = dec("-1"), rate2 = dec("-1");
        QCOMPARE(ZjistiSazbyDPH(m_db, rate0, rate1, rate2, date), ok);
        // SAZBA_0 is expected as 0 on every successful row, including 2013 dates, whose row
        // inserts no SAZBA_0.
        QCOMPARE(rate0, ok ? dec("0") : dec("-1"));
        QCOMPARE(rate1, ok ? *Decimal::fromString(lower) : dec("-1"));
        // The top rate is 21 in both rows, so only the middle rate tells the periods apart.
        QCOMPARE(rate2, ok ? dec("21") : dec("-1"));
        QCOMPARE(m_dialogs->showed(QStringLiteral("Nelze zjistit sazby DPH")), !ok);
        QCOMPARE(openTransactions(), transactions);
    }

    void tachometr_data()
    {
        // The reading is the newest one at or before the moment. Before any record, or for a
        // vehicle without records, both values are 0 and no message appears. A negative vehicle id
        // makes the procedure raise TST_CHYBA, which gives 0 together with a message.
        QTest::addColumn<int>("vehicle");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("odometer");
        QTest::addColumn<QString>("fuel");
        QTest::addColumn<bool>("fails");
        QTest::newRow("between records") << 7 << QDateTime(QDate(2024, 3, 1), QTime(10, 0)) << "1000.5"
                                         << "40.25" << false;
        QTest::newRow("at a record") << 7 << QDateTime(QDate(2024, 3, 2), QTime(12, 0)) << "1350"
                                     << "12.5" << false;
        QTest::newRow("before any record") << 7 << QDateTime(QDate(2024, 2, 1), QTime(0, 0)) << "0"
                                           << "0" << false;
        QTest::newRow("vehicle without records") << 8 << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << "0"
                                                 << "0" << false;
        QTest::newRow("server error") << -1 << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << "0"
                                      << "0" << true;
    }

    void tachometr()
    {
        QFETCH(int, vehicle);
        QFETCH(QDateTime, moment);
        QFETCH(QString, odometer);
        QFETCH(QString, fuel);
        QFETCH(bool, fails);
        const int transactions = openTransactions();
        // Each routine runs its own query, and each shows its own message on failure, so the two
        // messages are checked separately below.
        QCOMPARE(StavTachometru(m_db, vehicle, moment), *Decimal::fromString(odometer));
        QCOMPARE(StavPHM(m_db, vehicle, moment), *Decimal::fromString(fuel));
        QCOMPARE(m_dialogs->showed(QStringLiteral("Nelze zjistit stav tachometru.")), fails);
        QCOMPARE(m_dialogs->showed(QStringLiteral("Chyba při zjišťování stavu PHM.")), fails);
        // Unchanged even in the failing row, where the procedure raised an exception.
        QCOMPARE(openTransactions(), transactions);
    }

    // A day's reading is taken at its end unless a time of day is known: what ended that day
    // counts, what ended the next day does not.
    void tachometrOfADay_data()
    {
        // A null QTime means the end of the given day.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("odometer");
        QTest::addColumn<QString>("fuel");
        QTest::newRow("ended at noon of the day") << QDate(2024, 3, 2) << QTime() << "1350"
                                                  << "12.5";
        // The reading at 23:59 on 3 March falls inside the day, so it counts.
        QTest::newRow("ended in the day's last minute") << QDate(2024, 3, 3) << QTime() << "1420"
                                                        << "60";
        // With 23:00 given, the 23:59 reading is left out and the 2 March reading applies.
        QTest::newRow("a time of day before the end") << QDate(2024, 3, 3) << QTime(23, 0) << "1350"
                                                      << "12.5";
        // The reading at 12:00 on 2 March is excluded, so the 08:00 reading of 1 March applies.
        QTest::newRow("the day before") << QDate(2024, 3, 1) << QTime() << "1000.5"
                                        << "40.25";
    }

    void tachometrOfADay()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, odometer);
        QFETCH(QString, fuel);
        QCOMPARE(StavTachometru(m_db, 7, date, time), *Decimal::fromString(odometer));
        QCOMPARE(StavPHM(m_db, 7, date, time), *Decimal::fromString(fuel));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void dataLocate()
    {
        // Rows are fetched on demand, one per batch, so reaching Ostrava at ID 3 requires fetching
        // rows beyond those already read.
        TMyIBDataSet mesta(&m_db);
        mesta.setSelectSql(QStringLiteral("select * from TST_MESTA order by ID"));
        mesta.setFetchMode(TMyIBDataSet::FetchMode::OnDemand);
        mesta.setFetchBatchSize(1);
        mesta.open();
        // Letter case and blanks on both sides are ignored: "ostrava " finds "Ostrava", and "BRNO"
        // finds " brno ".
        QVERIFY(DataLocate(mesta, QStringLiteral("NAZEV_MESTA"), QStringLiteral("ostrava ")));
        QCOMPARE(mesta.value(QStringLiteral("ID")).toInt(), 3);
        // The field name is matched regardless of case as well.
        QVERIFY(DataLocate(mesta, QStringLiteral("nazev_mesta"), QStringLiteral("BRNO")));
        QCOMPARE(mesta.value(QStringLiteral("ID")).toInt(), 2);
        // When nothing matches, the result is false and the cursor stays on the last found row, ID
        // 2.
        QVERIFY(!DataLocate(mesta, QStringLiteral("NAZEV_MESTA"), QStringLiteral("Plzeň")));
        QCOMPARE(mesta.value(QStringLiteral("ID")).toInt(), 2);
        // An unknown field name gives false.
        QVERIFY(!DataLocate(mesta, QStringLiteral("PSC"), QStringLiteral("Praha")));
        // A numeric field is matched against the text "1".
        QVERIFY(DataLocate(mesta, QStringLiteral("ID"), QStringLiteral("1")));
        QCOMPARE(mesta.value(QStringLiteral("NAZEV_MESTA")).toString(), QStringLiteral("Praha"));
    }

    // --- shared look-ups by number ----------------------------------------------------------

    void otevritCiselnik()
    {
        // The registry maps a number to a function that returns a dataset. Number 10 yields a
        // working dataset, 11 one whose SQL names a missing table, and 12 a null pointer.
        TMyIBDataSet mesta(&m_db);
        mesta.setObjectName(QStringLiteral("IBDataMesta"));
        mesta.setSelectSql(QStringLiteral("select * from TST_MESTA order by ID"));
        TMyIBDataSet broken(&m_db);
        broken.setObjectName(QStringLiteral("IBDataChybny"));
        broken.setSelectSql(QStringLiteral("select * from TST_NEEXISTUJE"));
        // The functions capture local datasets by reference, so every number must be unregistered
        // before this function returns, or the registry would hold dangling pointers.
        CiselnikRegistry::registerCiselnik(10, [&mesta] { return &mesta; });
        CiselnikRegistry::registerCiselnik(11, [&broken] { return &broken; });
        CiselnikRegistry::registerCiselnik(12, [] { return nullptr; });

        QVERIFY(OtevritCiselnik(10));
        QVERIFY(mesta.isOpen());
        // Opening places the cursor on the first record, index 0.
        QCOMPARE(mesta.recNo(), 0);
        // An open look-up is left as it is: no re-read.
        mesta.setRecNo(2);
        QVERIFY(OtevritCiselnik(10));
        QCOMPARE(mesta.recNo(), 2);
        QVERIFY(m_dialogs->shown().isEmpty());

        QVERIFY(!OtevritCiselnik(11));
        // The message names the number and the dataset's objectName, and the dialog detail carries
        // the database error, which names the missing table.
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze otevřít číselník #11\r\nIBDataChybny")));
        QVERIFY(m_dialogs->shown().last().detail.contains(QStringLiteral("TST_NEEXISTUJE")));
        // A null dataset is reported with the same text as a number that was never registered.
        QVERIFY(!OtevritCiselnik(12));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nebyla zadána obsluha pro otevření číselníku #12")));
        QVERIFY(!OtevritCiselnik(99));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nebyla zadána obsluha pro otevření číselníku #99")));

        // Clears the entries, because the lambdas refer to datasets that are destroyed when this
        // function returns.
        for (const int number : {10, 11, 12})
            CiselnikRegistry::unregisterCiselnik(number);
        QVERIFY(!CiselnikRegistry::has(10));
    }

    // An editor's own look-ups list what is not retired, plus the entry the record already uses.
    void otevritMenyAVozidla()
    {
        // Collects column 0 of every row and sorts the list, so the order the query returns does
        // not matter.
        auto ids = [](TMyIBDataSet& ds) {
            QList<int> list;
            for (int row = 0; row < ds.recordCount(); ++row)
                list << ds.valueAt(row, 0).toInt();
            std::sort(list.begin(), list.end());
            return list;
        };
        // This test builds a currency list of its own: the schema's goes, with what reads it.
        for (const char* drop : {"alter procedure DOP_SEL_PARAMETRY returns (ID integer) as begin suspend; end",
                                 "drop procedure ALL_SEL_KURZY",
                                 "drop procedure ALL_SEL_KURZY_DATUM",
                                 "drop table ALL_KURZY",
                                 "alter table ALL_STATY drop constraint FK_ALL_STATY_MENY",
                                 "drop view DOP_SEL_VYMENY_PNEU",
                                 "drop view DOP_SEL_VYMENY_NAPLNI",
                                 "alter table DOP_VYMENY_PNEU drop constraint FK_DOP_VYMENY_PNEU_MENY",
                                 "alter table DOP_VYMENY_NAPLNI drop constraint FK_DOP_VYMENY_NAPLNI_MENY",
                                 "drop procedure SPE_SEL_ZASILKY_OST_VYNOSY",
                                 "drop procedure SPE_SEL_ZASILKY_OST_NAKLADY",
                                 "alter table SPE_ZASILKY drop constraint FK_SPE_ZASILKY_MENA",
                                 "alter table SPE_ZASILKY drop constraint FK_SPE_ZASILKY_HODNOTA_MENA",
                                 "alter table SPE_ZASILKY_OST_VYNOSY drop constraint FK_SPE_ZASILKY_OST_VYNOSY_MENA",
                                 "alter table SPE_ZASILKY_OST_NAKLADY drop constraint FK_SPE_ZASILKY_OST_NAKLADY_MENA",
                                 "drop procedure SPE_SEL_PREPRAVY_OST_VYNOSY",
                                 "drop procedure SPE_SEL_PREPRAVY_OST_NAKLADY",
                                 "drop view SPE_SEL_PREPRAVY",
                                 "drop procedure SPE_SEL_ZAS_PODLE_PREPR_ZKRAC",
                                 "drop procedure SPE_SEL_ZASILKA",
                                 "alter table SPE_PREPRAVY drop constraint FK_SPE_PREPRAVY_MENA",
                                 "alter table SPE_PREPRAVY_OST_VYNOSY drop constraint FK_SPE_PREPRAVY_OST_VYNOSY_MENA",
                                 "alter table SPE_PREPRAVY_OST_NAKLADY drop constraint FK_SPE_PREPRAVY_OST_NAKLADY_MEN",
                                 "drop view DOP_SEL_STK",
                                 "drop view DOP_SEL_GO",
                                 "drop view DOP_SEL_EMISE",
                                 "drop view DOP_SEL_NEHODY",
                                 "alter table DOP_STK drop constraint FK_DOP_STK_MENY",
                                 "alter table DOP_GO drop constraint FK_DOP_GO_MENY",
                                 "alter table DOP_EMISE drop constraint FK_DOP_EMISE_MENY",
                                 "alter table DOP_NEHODY drop constraint FK_DOP_NEHODY_MENY",
                                 "alter table DOP_SERVIS_VOZIDEL drop constraint FK_DOP_SERVIS_VOZIDEL_MENY",
                                 "alter table FAKT_VYDANE drop constraint FK_FAKT_VYDANE_MENY",
                                 "alter table FAKT_PRIJATE drop constraint FK_FAKT_PRIJATE_MENY",
                                 "drop view DOP_SEL_STAZKY_CERPANI",
                                 "drop view DOP_SEL_STAZKY_NAKLADY",
                                 "drop view DOP_SEL_STAZKY_VYUCTOVANI",
                                 "drop view DOP_SEL_ZALOHY_DIET_DETAIL",
                                 "alter table DOP_STAZKY_CERPANI drop constraint FK_DOP_STAZKY_CERP_MENY",
                                 "alter table DOP_STAZKY_NAKLADY drop constraint FK_DOP_STAZKY_NAKL_MENY",
                                 "alter table DOP_STAZKY_VYUCTOVANI drop constraint FK_DOP_STAZKY_VYUCT_MENY",
                                 "alter table DOP_ZALOHY_DIET_DETAIL drop constraint FK_DOP_ZALOHY_DIET_DET_MENY",
                                 "drop procedure ALL_SEL_ZAHR_DIETY",
                                 "alter table ALL_ZAHR_DIETY drop constraint FK_ALL_ZAHR_DIETY_MENY",
                                 "alter table ALL_ZAHR_DIETY drop constraint FK_ALL_ZAHR_DIETY_MENY_PREP",
                                 "drop view DOP_SEL_EV_DIET_DETAIL",
                                 "drop view DOP_SEL_DIETY",
                                 "drop procedure DOP_SEL_VYUCTOVANI_DIET_ZALOH",
                                 "drop procedure DOP_STAZKY_CERPANI_PRECENENI",
                                 "alter table DOP_EV_DIET_DETAIL drop constraint FK_DOP_EV_DIET_DET_MENY",
                                 "alter table DOP_DIETY drop constraint FK_DOP_DIETY_MENY",
                                 "alter table DOP_NAKLADY_NA_VOZIDLO drop constraint FK_DOP_NAKLADY_NA_VOZ_MENY",
                                 "drop procedure DOP_SEL_NAKLADY_NA_VOZIDLO",
                                 "drop procedure DOP_VYSLEDOVKA_VOZIDEL",
                                 "drop procedure DOP_TECHNICKE_NAKLADY",
                                 "drop trigger DOP_NAKLADY_NA_VOZIDLO_BIU",
                                 "drop procedure MORVALEX_ZAKAZKY_SKUP_PREPR",
                                 "alter table DOP_DIETY drop constraint FK_DOP_DIETY_MENY_PREPOCET",
                                 "drop procedure FAKT_EXPORT_ACONTO_SEL",
                                 "alter table SPE_CENOVE_NABIDKY drop constraint FK_SPE_CENOVE_NABIDKY_MENY",
                                 "drop table ALL_MENY",
                                 "drop procedure DOP_SEL_VOZIDLA"})
            m_db.executeImmediate(QString::fromLatin1(drop));
        // At this point the drops above have removed ALL_MENY and the vehicle procedure, so the
        // first open has nothing to read.
        TMyIBDataSet meny(&m_db);
        QVERIFY(!OtevritMeny(meny, 2)); // the currency list is not in this database yet
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze otevřít seznam měn.")));
        QVERIFY(!meny.isOpen());

        // The currency list comes back with only the columns the routine reads, and
        // DOP_SEL_VOZIDLA returns as a plain table.
        m_db.executeImmediate(QStringLiteral("create table ALL_MENY (ID integer, ZKRATKA_MENY varchar(5), FLAGDEL char(1))"));
        m_db.executeImmediate(
            QStringLiteral("create table DOP_SEL_VOZIDLA (ID integer, VOZIDLO varchar(20), TYP_NAPRAV integer, FLAGDEL char(1))"));
        // FLAGDEL 'T' marks retired entries: currency 2 (DEM) and vehicle 8.
        for (const char* row : {"insert into ALL_MENY values (1, 'CZK', 'F')", "insert into ALL_MENY values (2, 'DEM', 'T')",
                                "insert into ALL_MENY values (3, 'EUR', 'F')", "insert into DOP_SEL_VOZIDLA values (7, '1A2 3456', 2, 'F')",
                                "insert into DOP_SEL_VOZIDLA values (8, '5B6 7890', 3, 'T')"})
            m_db.executeImmediate(QString::fromLatin1(row));

        // Passing id 2, the record's current currency, brings in the retired DEM. Passing null
        // lists only the entries that are not retired.
        QVERIFY(OtevritMeny(meny, 2));
        QCOMPARE(ids(meny), (QList<int>{1, 2, 3}));
        QVERIFY(OtevritMeny(meny, QVariant()));
        QCOMPARE(ids(meny), (QList<int>{1, 3}));

        TMyIBDataSet vozidla(&m_db);
        // The third argument lists the columns to select. Vehicle 8 is retired but is the current
        // one, so it is listed, and three fields come back.
        QVERIFY(OtevritVozidla(vozidla, 8, QStringLiteral("ID, VOZIDLO, TYP_NAPRAV")));
        QCOMPARE(ids(vozidla), (QList<int>{7, 8}));
        QCOMPARE(vozidla.fieldCount(), 3);
        // Without a column list two fields come back, and the same dataset is reopened with the
        // new query.
        QVERIFY(OtevritVozidla(vozidla, 7));
        QCOMPARE(ids(vozidla), (QList<int>{7}));
        QCOMPARE(vozidla.fieldCount(), 2);
        // A column that does not exist makes the open fail and show the vehicle message.
        QVERIFY(!OtevritVozidla(vozidla, 7, QStringLiteral("ID, NEEXISTUJE")));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze otevřít seznam vozidel.")));
    }

    // Detail editors number a new row as the largest row number + 1.
    void najdiZaznam()
    {
        // NajdiZaznam finds the row with the largest value in the named field, moves the cursor to
        // that row and returns the value through the reference.
        m_db.executeImmediate(QStringLiteral("create table TST_RADKY (ID integer, CISLO_RADKU integer, CASTKA numeric(18,3))"));
        TMyIBDataSet radky(&m_db);
        radky.setSelectSql(QStringLiteral("select * from TST_RADKY order by ID"));
        radky.open();
        QVariant value = 42;
        // With no rows the result is false and the value is set to null, replacing the earlier 42.
        QVERIFY(!NajdiZaznam(radky, QStringLiteral("CISLO_RADKU"), value));
        QVERIFY(value.isNull());

        for (const char* row : {"insert into TST_RADKY values (1, 2, 10.5)", "insert into TST_RADKY values (2, null, 100)",
                                "insert into TST_RADKY values (3, 10, 9.999)", "insert into TST_RADKY values (4, 9, -3)"})
            m_db.executeImmediate(QString::fromLatin1(row));
        // Reopening is needed for the dataset to see the rows inserted after it was opened.
        radky.close();
        radky.open();
        radky.setRecNo(0);
        // Of 2, null, 10 and 9 the largest is 10, at ID 3. The null row is skipped.
        QVERIFY(NajdiZaznam(radky, QStringLiteral("CISLO_RADKU"), value));
        QCOMPARE(value.toInt(), 10); // numerically, not as text ("9" > "10")
        QCOMPARE(radky.value(QStringLiteral("ID")).toInt(), 3);
        // Of 10.5, 100, 9.999 and -3 the largest is 100, at ID 2.
        QVERIFY(NajdiZaznam(radky, QStringLiteral("CASTKA"), value));
        QCOMPARE(radky.value(QStringLiteral("ID")).toInt(), 2);

        // With every row number null there is no largest value.
        m_db.executeImmediate(QStringLiteral("update TST_RADKY set CISLO_RADKU = null"));
        radky.close();
        radky.open();
        radky.setRecNo(1);
        // The result is false, the value is null and the cursor stays on row 1.
        QVERIFY(!NajdiZaznam(radky, QStringLiteral("CISLO_RADKU"), value));
        QVERIFY(value.isNull());
        QCOMPARE(radky.recNo(), 1); // stays where it was
    }
};

// Creates a QCoreApplication without a GUI and runs every private slot of TstRoutines in
// declaration order.
QTEST_GUILESS_MAIN(TstRoutines)
#include "tst_routines.moc"
