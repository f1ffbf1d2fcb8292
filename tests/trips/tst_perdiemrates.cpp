/*
 * Tests the Firebird procedures that the per-diem computation reads rates through, plus the
 * band-time conversion helpers. initTestCase creates one fresh embedded database for all slots and
 * fills it with currencies, states, domestic and foreign decrees, and foreign rates. The slots
 * then query procedures for the decree in force on a day, a decree by id, a state's rate on a day
 * and a decree's list of rates. All slots share m_db and the ids stored by initTestCase, which
 * QtTest runs first.
 */
#include "framework/db/FbClient.h"
#include "tests/support/TestSupport.h"
#include "trips/BandTime.h"

#include <QTest>

#include <memory>

using namespace kvoro;

// The rate tables as the per-diem computation reads them: which decree is in force on a day and
// which foreign rate belongs to a state then, and the band limits read back as exact minutes.
class TstPerdiemRates : public QObject
{
    Q_OBJECT

private:
    // Holds the folder the fresh database is created in for this run.
    test::TestProgramFolder m_folder;
    FbDatabase m_db;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    // Ids of the rows inserted in initTestCase, read back through lastId.
    qint64 m_eur = 0, m_czk = 0, m_germany = 0, m_austria = 0;

    // Takes the largest ID as the row just inserted, which holds only while each insert gets a
    // larger ID than those before.
    qint64 lastId(const QString& relation) { return m_db.selectValue(QStringLiteral("select max(ID) from ") + relation).toLongLong(); }

    // Every decree gets the same bands: 1:00–4:59 = 25, 5:00–17:59 = 50, and 18:00 to the next
    // day's 00:00 = 100. Its pocket percent is number × 10, e.g. 110 for decree 11. area fills
    // ZAHRANICNI, which is 'T' for foreign.
    qint64 decree(int number, const char* area, const char* from, const char* to)
    {
        // A null end leaves the decree open-ended.
        const QString until = to ? QStringLiteral("'%1'").arg(QLatin1String(to)) : QStringLiteral("null");
        m_db.executeImmediate(
            QStringLiteral("insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, PLATNOST_OD, PLATNOST_DO, ZAHRANICNI, "
                           "CAS1_OD, CAS1_DO, HODNOTA1, CAS2_OD, CAS2_DO, HODNOTA2, CAS3_OD, CAS3_DO, HODNOTA3, KAPESNE_PROCENTA) "
                           "values (%1, '%2', %3, '%4', '1899-12-30 01:00', '1899-12-30 04:59', 25, '1899-12-30 05:00', "
                           "'1899-12-30 17:59', 50, '1899-12-30 18:00', '1899-12-31 00:00', 100, %5)")
                .arg(number)
                .arg(QLatin1String(from), until, QLatin1String(area))
                .arg(number * 10));
        return lastId(QStringLiteral("ALL_OPATRENI_VYSE_DIET"));
    }

    // A payout of 0 is written as null, i.e. no payout currency.
    void rate(qint64 decreeId, qint64 state, const char* amount, qint64 currency, qint64 payout = 0)
    {
        m_db.executeImmediate(
            QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY, ID_MENY_PREPOCET) "
                           "values (%1, %2, %3, %4, %5)")
                .arg(decreeId)
                .arg(state)
                .arg(QLatin1String(amount))
                .arg(currency)
                .arg(payout ? QString::number(payout) : QStringLiteral("null")));
    }

private slots:
    void initTestCase()
    {
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        // CZK is marked as the home currency and CZ below as the home state.
        m_db.executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values ('CZK', 'Koruna', 'T')"));
        m_czk = lastId(QStringLiteral("ALL_MENY"));
        m_db.executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, NAZEV) values ('EUR', 'Euro')"));
        m_eur = lastId(QStringLiteral("ALL_MENY"));
        m_db.executeImmediate(
            QStringLiteral("insert into ALL_STATY (ZKRATKA_STATU, NAZEV_STATU, ID_MENY, DOMACI_STAT) values ('CZ', 'Česko', %1, 'T')")
                .arg(m_czk));
        m_db.executeImmediate(
            QStringLiteral("insert into ALL_STATY (ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values ('D', 'Německo', %1)").arg(m_eur));
        m_germany = lastId(QStringLiteral("ALL_STATY"));
        m_db.executeImmediate(
            QStringLiteral("insert into ALL_STATY (ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values ('A', 'Rakousko', %1)").arg(m_eur));
        m_austria = lastId(QStringLiteral("ALL_STATY"));

        // Domestic: a standing decree, a summer one inside it, and two from one new year of which
        // the later entered counts. Foreign: two years, the second without a rate for Austria.
        decree(1, "F", "2025-01-01", nullptr);
        decree(2, "F", "2025-06-01", "2025-06-30");
        decree(3, "F", "2026-01-01", nullptr);
        decree(4, "F", "2026-01-01", nullptr);
        const qint64 foreign2025 = decree(11, "T", "2025-01-01", nullptr);
        const qint64 foreign2026 = decree(12, "T", "2026-01-01", "2026-12-31");
        rate(foreign2025, m_germany, "45", m_eur);
        // Only Austria's 2025 rate has a payout currency, CZK. Decree 12 gets no Austrian row at
        // all.
        rate(foreign2025, m_austria, "45", m_eur, m_czk);
        rate(foreign2026, m_germany, "50", m_eur);
    }

    void decreeInForce_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QDate>("day");
        // Each row gives the area ('F' domestic, 'T' foreign), a day and the expected decree
        // number.
        QTest::addColumn<int>("number"); // 0: none in force
        QTest::newRow("before the first") << "F" << QDate(2024, 12, 31) << 0;
        QTest::newRow("first day") << "F" << QDate(2025, 1, 1) << 1;
        QTest::newRow("overlap: later start wins") << "F" << QDate(2025, 6, 1) << 2;
        QTest::newRow("last day of a closed one") << "F" << QDate(2025, 6, 30) << 2;
        // Decree 2 ended on 30 June, so the open decree 1 applies again.
        QTest::newRow("after it: the standing one again") << "F" << QDate(2025, 7, 1) << 1;
        QTest::newRow("same start: the later entered") << "F" << QDate(2026, 1, 1) << 4;
        QTest::newRow("open end") << "F" << QDate(2030, 5, 5) << 4;
        QTest::newRow("foreign apart from domestic") << "T" << QDate(2025, 6, 15) << 11;
        // Decree 12 ends on 2026-12-31, leaving the open-ended decree 11 in force.
        QTest::newRow("foreign after its end") << "T" << QDate(2027, 1, 1) << 11;
        QTest::newRow("foreign before the first") << "T" << QDate(2024, 6, 1) << 0;
    }

    void decreeInForce()
    {
        QFETCH(QString, area);
        QFETCH(QDate, day);
        QFETCH(int, number);
        const QVariant found =
            m_db.selectValue(QStringLiteral("select CISLO_OPATRENI from ALL_SEL_OPATRENI_VYSE_DIET(null, :DATUM, :ZAHRANICNI)"),
                             {{QStringLiteral("DATUM"), day}, {QStringLiteral("ZAHRANICNI"), area}});
        // A null result, meaning no decree in force, compares as 0.
        QCOMPARE(found.isNull() ? 0 : found.toInt(), number);
        // The procedure must return exactly one row for a day in force and none otherwise.
        const int rows = m_db.selectValue(QStringLiteral("select count(*) from ALL_SEL_OPATRENI_VYSE_DIET(null, :DATUM, :ZAHRANICNI)"),
                                          {{QStringLiteral("DATUM"), day}, {QStringLiteral("ZAHRANICNI"), area}})
                             .toInt();
        QCOMPARE(rows, number ? 1 : 0);
    }

    void decreeByKey()
    {
        // With an id and a null day and area, the procedure returns decree 2 by its key, whatever
        // the day.
        const qint64 id = m_db.selectValue(QStringLiteral("select ID from ALL_OPATRENI_VYSE_DIET where CISLO_OPATRENI = 2")).toLongLong();
        QCOMPARE(m_db.selectValue(QStringLiteral("select CISLO_OPATRENI from ALL_SEL_OPATRENI_VYSE_DIET(:ID, null, null)"),
                                  {{QStringLiteral("ID"), id}})
                     .toInt(),
                 2);
    }

    void stateRate_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("amount"); // empty: no rate
        QTest::addColumn<int>("pocket");
        QTest::addColumn<bool>("payout");
        QTest::newRow("first year") << QDate(2025, 5, 5) << "D"
                                    << "45" << 110 << false;
        QTest::newRow("with payout currency") << QDate(2025, 5, 5) << "A"
                                              << "45" << 110 << true;
        QTest::newRow("second year") << QDate(2026, 2, 2) << "D"
                                     << "50" << 120 << false;
        QTest::newRow("decree in force lacks the state") << QDate(2026, 2, 2) << "A"
                                                         << "" << 0 << false;
        QTest::newRow("no decree in force") << QDate(2024, 12, 31) << "D"
                                            << "" << 0 << false;
    }

    void stateRate()
    {
        QFETCH(QDate, day);
        QFETCH(QString, state);
        QFETCH(QString, amount);
        QFETCH(int, pocket);
        QFETCH(bool, payout);
        const QVariantMap params{{QStringLiteral("DATUM"), day},
                                 {QStringLiteral("ID_STATY"), state == QLatin1String("D") ? m_germany : m_austria}};
        // The cast makes the amount compare as text with three decimals, e.g. "45.000".
        const QVariant castka =
            m_db.selectValue(QStringLiteral("select cast(CASTKA as varchar(30)) from ALL_SEL_SAZBA_DIETY(:DATUM, :ID_STATY)"), params);
        if (amount.isEmpty()) {
            QVERIFY(castka.isNull());
            QCOMPARE(m_db.selectValue(QStringLiteral("select count(*) from ALL_SEL_SAZBA_DIETY(:DATUM, :ID_STATY)"), params).toInt(), 0);
            return;
        }
        QCOMPARE(castka.toString(), amount + QStringLiteral(".000"));
        QCOMPARE(m_db.selectValue(QStringLiteral("select ID_MENY from ALL_SEL_SAZBA_DIETY(:DATUM, :ID_STATY)"), params).toLongLong(),
                 m_eur);
        // The pocket percent comes from the decree in force: 110 in 2025 and 120 in 2026.
        QCOMPARE(
            m_db.selectValue(QStringLiteral("select cast(KAPESNE_PROCENTA as integer) from ALL_SEL_SAZBA_DIETY(:DATUM, :ID_STATY)"), params)
                .toInt(),
            pocket);
        const QVariant payoutId =
            m_db.selectValue(QStringLiteral("select ID_MENY_PREPOCET from ALL_SEL_SAZBA_DIETY(:DATUM, :ID_STATY)"), params);
        // A null payout currency compares as 0; only Austria in 2025 expects CZK.
        QCOMPARE(payoutId.isNull() ? 0 : payoutId.toLongLong(), payout ? m_czk : 0);
    }

    void ratesOfDecreeWithTexts()
    {
        const qint64 id = m_db.selectValue(QStringLiteral("select ID from ALL_OPATRENI_VYSE_DIET where CISLO_OPATRENI = 11")).toLongLong();
        // coalesce prints "-" for a rate with no payout currency; list joins the rows with spaces.
        QCOMPARE(
            m_db.selectValue(
                    QStringLiteral("select list(ZKRATKA_STATU || '/' || ZKRATKA_MENY || '/' || coalesce(ZKRATKA_MENY_PREPOCET, '-'), ' ') "
                                   "from ALL_SEL_ZAHR_DIETY(:ID)"),
                    {{QStringLiteral("ID"), id}})
                .toString(),
            QStringLiteral("D/EUR/- A/EUR/CZK"));
    }

    // A stored limit reads back as the minutes it was typed as, 24:00 included.
    void bandLimitsAreWholeMinutes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("start of the day") << "1899-12-30 00:00" << 0 << "00:00";
        QTest::newRow("17:59") << "1899-12-30 17:59" << 17 * 60 + 59 << "17:59";
        QTest::newRow("end of the day") << "1899-12-31 00:00" << 1440 << "24:00";
    }

    void bandLimitsAreWholeMinutes()
    {
        QFETCH(QString, stored);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        // RDB$DATABASE has one row, so the select turns the text into one Firebird timestamp.
        const QVariant value = m_db.selectValue(QStringLiteral("select cast('%1' as timestamp) from RDB$DATABASE").arg(stored));
        // Round trips timestamp to minutes, minutes to text, text to minutes, and minutes to
        // timestamp and back. The next day's 00:00 reads as 1440, shown as "24:00".
        QCOMPARE(bandMinutes(value).value_or(-1), minutes);
        QCOMPARE(bandTimeText(minutes), text);
        QCOMPARE(bandMinutesOfText(text).value_or(-1), minutes);
        QCOMPARE(bandMinutes(bandDateTime(minutes)).value_or(-1), minutes);
    }

    void refusedTexts()
    {
        // These are refused: empty text, times past 24:00, a missing or single-digit minute, a
        // negative hour and minute 60.
        for (const char* text : {"", "24:01", "25:00", "7", "7:5", "-1:00", "7:60"})
            QVERIFY2(!bandMinutesOfText(QString::fromLatin1(text)), text);
    }

    // The database refuses a rate without its currency and a second rate of one state, whatever
    // client writes them.
    void rateRowsAreSound()
    {
        const qint64 id = m_db.selectValue(QStringLiteral("select ID from ALL_OPATRENI_VYSE_DIET where CISLO_OPATRENI = 12")).toLongLong();
        // Germany already has a rate of 50 in decree 12, so a second one must fail. The next
        // insert omits ID_MENY.
        QVERIFY_THROWS_EXCEPTION(FbError, rate(id, m_germany, "51", m_eur));
        QVERIFY_THROWS_EXCEPTION(
            FbError,
            m_db.executeImmediate(QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA) values (%1, %2, 10)")
                                      .arg(id)
                                      .arg(m_austria)));
    }
};

QTEST_GUILESS_MAIN(TstPerdiemRates)
#include "tst_perdiemrates.moc"
