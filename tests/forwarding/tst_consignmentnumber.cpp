/*
 * Checks how consignment numbers are built from a format string and a header row, how a stored
 * format falls back to the default, how picking a series in the editor decides the number, gap
 * warning and counter, and how a series counter runs on across years. Formats are tokens separated
 * by '°'; the rows write '#' instead, and fmt turns it back before each call. Each data-driven
 * slot fetches the columns of its _data table in declaration order. Only countRunsOnAcrossNewYear
 * touches a database: an embedded one in a fresh program folder, with dialog answers queued ahead.
 */
#include "forwarding/ConsignmentNumber.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/routines/DocumentNumbering.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace kvoro;

namespace {
const QString deg = QStringLiteral("\u00B0");
// Copies the text because QString::replace works in place and the parameter is const; every '#'
// becomes '°', so "D#S/#C#" reaches the formatter as D°S/°C°.
QString fmt(const QString& withHashes)
{
    QString text = withHashes;
    return text.replace(QLatin1Char('#'), deg);
}
} // namespace

class TstConsignmentNumber : public QObject
{
    Q_OBJECT

private slots:
    // Traced from the default row: D gives the series argument ZZK, S writes the text after it
    // ("/"), CCCCC pads 234 to 00234, giving ZZK/00234. Text after the last '°' is dropped, and a
    // format with no '°' yields an empty string.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        // '#' stands for '°' in the rows below.
        QTest::newRow("default") << "D#S/#CCCCC#" << qint64(234) << 2024 << "ZZK/00234";
        QTest::newRow("longer number written whole") << "D#S/#CCCCC#" << qint64(1234567) << 2024 << "ZZK/1234567";
        QTest::newRow("two-digit year, dash") << "RR#S-#CCC#" << qint64(5) << 2003 << "03-005";
        QTest::newRow("whole year") << "RRRR#S-#C#" << qint64(7) << 2026 << "2026-7";
        QTest::newRow("other R token is the whole year") << "RY#C#" << qint64(7) << 2026 << "20267";
        // Z takes the sixth argument (novak), L the fifth (dvorak), P the fourth (EXW); each S
        // token writes its dot.
        QTest::newRow("people and terms") << "Z#S.#L#S.#P#" << qint64(1) << 2024 << "novak.dvorak.EXW";
        QTest::newRow("padding stops at ten zeros") << "CCCCCCCCCCCCCCC#" << qint64(42) << 2024 << "000000000042";
        QTest::newRow("unknown letters and empty tokens add nothing") << "X##Qabc#D#" << qint64(1) << 2024 << "ZZK";
        QTest::newRow("literal keeps spaces and '°'-free text") << "S č. #CC#" << qint64(3) << 2024 << " č. 03";
        QTest::newRow("empty format") << "" << qint64(234) << 2024 << "";
        QTest::newRow("no closing mark: the rest is ignored") << "D#S/#CCCCC" << qint64(234) << 2024 << "ZZK/";
        QTest::newRow("no mark at all") << "DCCCC" << qint64(234) << 2024 << "";
        // With year 0, RR and RRRR add nothing, so only the series and the one-digit number
        // remain: ZZK9.
        QTest::newRow("year missing") << "D#RR#RRRR#C#" << qint64(9) << 0 << "ZZK9";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(qint64, number);
        QFETCH(int, year);
        QFETCH(QString, expected);
        // Argument order is format, series, number in series, delivery terms, the values for L and
        // then Z, and the year.
        QCOMPARE(GetCisloZasilky(fmt(format), QStringLiteral("ZZK"), number, QStringLiteral("EXW"), QStringLiteral("dvorak"),
                                 QStringLiteral("novak"), year),
                 expected);
    }

    void storedFormatFallsBackToTheDefault()
    {
        // A null or whitespace-only stored format gives the default; any other text is used
        // unchanged.
        QCOMPARE(effectiveConsignmentFormat(QString()), fmt(QStringLiteral("D#S/#CCCCC#")));
        QCOMPARE(effectiveConsignmentFormat(QStringLiteral("   ")), defaultConsignmentFormat());
        QCOMPARE(effectiveConsignmentFormat(fmt(QStringLiteral("RR#C#"))), fmt(QStringLiteral("RR#C#")));
    }

    // AktualizovatCisloZasilky reads RADA, ROK, CISLO_V_RADE and DODACI_PODMINKY from the row;
    // while CISLO_V_RADE is null the result is a null QVariant, not an empty string.
    void rowWithoutNumberHasNoFormattedNumber()
    {
        QVariantMap row{
            {QStringLiteral("RADA"), QStringLiteral("ZZK")}, {QStringLiteral("ROK"), 2025}, {QStringLiteral("CISLO_V_RADE"), QVariant()}};
        QVERIFY(AktualizovatCisloZasilky(defaultConsignmentFormat(), row).isNull());
        row[QStringLiteral("CISLO_V_RADE")] = 17;
        row[QStringLiteral("DODACI_PODMINKY")] = QStringLiteral("DAP");
        // Traced: D gives ZZK, RR takes 25 from ROK 2025, S writes '/', CCC pads 17 to 017, S
        // writes '-', and P adds DAP.
        QCOMPARE(AktualizovatCisloZasilky(fmt(QStringLiteral("D#RR#S/#CCC#S-#P#")), row).toString(), QStringLiteral("ZZK25/017-DAP"));
    }

    // A number is restored only when editing and returning to the opened series, a gap warning
    // comes only when editing moves to another series, and the counter is enabled only when the
    // series row was read.
    void seriesChange_data()
    {
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<QVariant>("expectedNumber");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("counter");
        // The record was opened with series 3 and number 120.
        QTest::newRow("edit, back to the opened series") << qint64(3) << true << true << QVariant(120) << false << true;
        QTest::newRow("edit, another series") << qint64(4) << true << true << QVariant() << true << true;
        QTest::newRow("new record, any series") << qint64(3) << true << false << QVariant() << false << true;
        QTest::newRow("series not read") << qint64(4) << false << true << QVariant() << false << false;
    }
    void seriesChange()
    {
        QFETCH(qint64, chosen);
        QFETCH(bool, read);
        QFETCH(bool, editMode);
        QFETCH(QVariant, expectedNumber);
        QFETCH(bool, warned);
        QFETCH(bool, counter);
        // The series row carries its read flag, the series text and a null cost centre, so
        // idStrediska stays null in every row.
        const SeriesRow series{read, QStringLiteral("ZZK"), QVariant()};
        const SeriesChoice choice = chooseSeries(chosen, series, editMode, QVariant(3), QVariant(120));
        QVERIFY(!choice.ignored);
        // A null expectation means no number is set; only a non-null one is then compared as an
        // int.
        QCOMPARE(choice.cisloVRade.isNull(), expectedNumber.isNull());
        if (!expectedNumber.isNull())
            QCOMPARE(choice.cisloVRade.toInt(), expectedNumber.toInt());
        QCOMPARE(choice.warnGap, warned);
        QCOMPARE(choice.counterEnabled, counter);
        QCOMPARE(choice.rada.toString(), read ? QStringLiteral("ZZK") : QString());
        QVERIFY(choice.idStrediska.isNull());
    }

    void seriesChangeIgnoresNoSeriesAndTakesTheCostCentre()
    {
        // A chosen series of -1 means none, and the choice is marked ignored; otherwise the series
        // text and the cost centre come from the series row.
        QVERIFY(chooseSeries(-1, SeriesRow{true, QStringLiteral("ZZK"), 5}, true, 3, 120).ignored);
        const SeriesChoice choice = chooseSeries(4, SeriesRow{true, QStringLiteral("ZZB"), 5}, true, 3, 120);
        QCOMPARE(choice.idStrediska.toInt(), 5);
        QCOMPARE(choice.rada.toString(), QStringLiteral("ZZB"));
    }

    // The series counts across years; only the year in the format changes. A typed number and
    // "Nastavit počítadlo" restart the count.
    void countRunsOnAcrossNewYear()
    {
        test::TestProgramFolder folder;
        test::TestDialogs dialogs;
        FbDatabase db;
        db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
        const QString format = fmt(QStringLiteral("D#RR#S/#CCCC#"));
        QVERIFY(createSeriesGenerator(db, SeriesKind::Consignments, 7));
        DocumentNumber number(db);
        QVERIFY(number.setGenerator(seriesGenerator(SeriesKind::Consignments, 7)));
        // setCounter asks for confirmation before it changes the counter; the queued Yes answers
        // that question.
        dialogs.queueAnswer(BtnYes);
        QVERIFY(number.setCounter(41));

        // Drawn as the document store draws: the series' generator, advanced by one.
        const QString generator = number.generator();
        QVariantMap row{{QStringLiteral("RADA"), QStringLiteral("ZZK")}, {QStringLiteral("ROK"), 2024}};
        // preview shows the next value without drawing it: counter 41 previews 42, and the draw
        // below, with increment 1, returns that same 42.
        QCOMPARE(number.preview(), qint64(42));
        row[QStringLiteral("CISLO_V_RADE")] = db.generatorValue(generator, 1);
        QCOMPARE(AktualizovatCisloZasilky(format, row).toString(), QStringLiteral("ZZK24/0042"));

        // Only ROK changes; the draw goes on from 42 to 43, so a new year resets nothing.
        row[QStringLiteral("ROK")] = 2025;
        row[QStringLiteral("CISLO_V_RADE")] = db.generatorValue(generator, 1);
        QCOMPARE(AktualizovatCisloZasilky(format, row).toString(), QStringLiteral("ZZK25/0043"));

        // The user types 1 for the new year and sets the counter to it.
        row[QStringLiteral("CISLO_V_RADE")] = 1;
        // A typed number is formatted as it stands; the generator is untouched until setCounter.
        QCOMPARE(AktualizovatCisloZasilky(format, row).toString(), QStringLiteral("ZZK25/0001"));
        dialogs.queueAnswer(BtnYes);
        QVERIFY(number.setCounter(1));
        QVERIFY(dialogs.showed(QStringLiteral("Opravdu si přejete změnit počítadlo pořadových čísel na hodnotu 1?")));
        // After the counter is set to 1, the next draw is 2, continuing from the typed 1.
        QCOMPARE(number.preview(), qint64(2));
        row[QStringLiteral("CISLO_V_RADE")] = db.generatorValue(generator, 1);
        QCOMPARE(AktualizovatCisloZasilky(format, row).toString(), QStringLiteral("ZZK25/0002"));
    }
};

QTEST_GUILESS_MAIN(TstConsignmentNumber)
#include "tst_consignmentnumber.moc"
