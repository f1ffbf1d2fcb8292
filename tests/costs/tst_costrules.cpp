/*
 * Tests the vehicle-cost rules that need no window: the date span of a month or a year, the Czech
 * word form for a count of months, the check of a recurring cost before it is stored, and which
 * editor and page a cost row leads back to.
 */
#include "costs/CostOrigin.h"
#include "costs/CostPeriods.h"
#include "costs/PeriodicCostEntry.h"

#include <QTest>

using namespace kvoro;

// The rules of vehicle costs that need no window: periods, word forms, the check of a recurring
// cost and where a cost row comes from.
class TstCostRules : public QObject
{
    Q_OBJECT

private slots:
    // Month 0 gives the whole year, 1 January to 31 December. February ends on the 29th only in a
    // leap year.
    void monthSpan_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("leap February") << 2024 << 2 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("common February") << 2023 << 2 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("December") << 2024 << 12 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("no month: the year") << 2024 << 0 << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    }

    void monthSpan()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // The DateSpan braces sit in parentheses because the comma between them would otherwise
        // split the macro's arguments.
        QCOMPARE(kvoro::monthSpan(year, month), (DateSpan{from, to}));
    }

    // The rows show the Czech forms: 1 takes měsíc, 2 and 4 take měsíce, and 5 and 100 take
    // měsíců.
    void monthsWord_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("word");
        QTest::newRow("1") << 1 << QStringLiteral("měsíc");
        QTest::newRow("2") << 2 << QStringLiteral("měsíce");
        QTest::newRow("4") << 4 << QStringLiteral("měsíce");
        QTest::newRow("5") << 5 << QStringLiteral("měsíců");
        QTest::newRow("100") << 100 << QStringLiteral("měsíců");
    }

    void monthsWord()
    {
        QFETCH(int, count);
        QFETCH(QString, word);
        QCOMPARE(kvoro::monthsWord(count), word);
    }

    // The refusals come in a fixed order: with everything missing, the amount is named first. A
    // description of only spaces counts as missing. Text, or four decimal places, is a wrong
    // amount. A last date before the first is refused, while equal dates make one payment. An
    // accepted amount may use a space between thousands and a decimal comma, and is stored with
    // three decimals, so "1 500,50" becomes 1500.500.
    void periodicCostCheck_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<QString>("stored");
        const QDate jan(2024, 1, 15);
        const QDate dec(2024, 12, 31);
        const QString leasing = QStringLiteral("Leasing");
        QTest::newRow("all missing: the amount first")
            << QString() << QDate() << QDate() << QString() << QStringLiteral("Není zadaná částka.") << QString();
        QTest::newRow("no first date") << QStringLiteral("100") << QDate() << dec << leasing
                                       << QStringLiteral("Není zadaný datum první platby.") << QString();
        QTest::newRow("no last date") << QStringLiteral("100") << jan << QDate() << leasing
                                      << QStringLiteral("Není zadaný datum poslední platby.") << QString();
        QTest::newRow("no description") << QStringLiteral("100") << jan << dec << QStringLiteral("  ")
                                        << QStringLiteral("Není zadaný popis.") << QString();
        QTest::newRow("not a number after the missing values")
            << QStringLiteral("abc") << jan << dec << leasing << QStringLiteral("Špatně zadaná částka.") << QString();
        QTest::newRow("four decimals") << QStringLiteral("1,2345") << jan << dec << leasing << QStringLiteral("Špatně zadaná částka.")
                                       << QString();
        QTest::newRow("last before first") << QStringLiteral("100") << dec << jan << leasing
                                           << QStringLiteral("Datum poslední platby nesmí být před datem první platby.") << QString();
        QTest::newRow("written as a person writes it")
            << QStringLiteral("1 500,50") << jan << dec << leasing << QString() << QStringLiteral("1500.500");
        QTest::newRow("one payment") << QStringLiteral("-20.5") << jan << jan << leasing << QString() << QStringLiteral("-20.500");
    }

    void periodicCostCheck()
    {
        QFETCH(QString, amount);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, description);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        PeriodicCostEntry entry;
        // 3 is the period passed in. An empty result means the cost is accepted; otherwise the
        // result carries the refusal message.
        const auto result = checkPeriodicCost(amount, first, last, 3, description, entry);
        QCOMPARE(result ? result->message : QString(), refusal);
        // The entry is checked only once the cost is accepted. It must hold the parsed amount and
        // the period given.
        if (!result) {
            QCOMPARE(entry.amount.toString(), stored);
            QCOMPARE(entry.period, 3);
        }
    }

    // A row carries the key of the record it comes from; the links are tried in a fixed order.
    void costOrigin()
    {
        // The lambda reads a field of the map and gives an invalid QVariant for a field not set.
        // An empty row has no origin.
        QVariantMap row;
        auto value = [&row](const QString& field) { return row.value(field); };
        QVERIFY(!costOriginOf(value)); // typed into the list
        row.insert(QStringLiteral("ID_STAZKY"), 7);
        QCOMPARE(costOriginOf(value)->editorClass, QStringLiteral("TdStazkyEditAForm"));
        QCOMPARE(costOriginOf(value)->page, QStringLiteral("Zálohy, čerpání a ostatní náklady"));
        // With both keys present, ID_NEHODY wins over ID_STAZKY, so that link is tried first.
        row.insert(QStringLiteral("ID_NEHODY"), 3);
        QCOMPARE(costOriginOf(value)->editorClass, QStringLiteral("TdNehodyEditForm"));
    }
};

QTEST_GUILESS_MAIN(TstCostRules)
#include "tst_costrules.moc"
