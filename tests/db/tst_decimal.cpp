/*
 * Checks the exact Decimal arithmetic with table-driven rows: rounding to a scale, multiplication
 * and division, each rounding once to the scale and mode the row names. Results are compared as
 * text, whose number of decimals must equal the scale asked for. A second slot checks that results
 * beyond the range throw std::overflow_error while division by zero yields no value. Every operand
 * is written as text and parsed by dec.
 */
#include "framework/db/Decimal.h"

#include <QTest>

#include <stdexcept>

using namespace kvoro;

// Registers the rounding mode so it can be a column of the data table.
Q_DECLARE_METATYPE(kvoro::Rounding)

namespace {

// Dereferences the parse result, so every literal passed in must be a valid number.
Decimal dec(const QString& text)
{
    return *Decimal::fromString(text);
}

} // namespace

// The exact arithmetic every module counts money with: one rounding, at the end, by the mode the
// caller names.
class TstDecimal : public QObject
{
    Q_OBJECT

private slots:
    // "op" is round (a to `scale`), mul (a × b) or div (a / b); "expected" is the result's text,
    // whose decimals are the scale asked for.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("scale");
        QTest::addColumn<Rounding>("rounding");
        QTest::addColumn<QString>("expected");
        const Rounding away = Rounding::HalfAwayFromZero;
        const Rounding even = Rounding::HalfEven;
        QTest::newRow("round: tie away") << "round"
                                         << "2.345"
                                         << "" << 2 << away << "2.35";
        // Under half-even 2.345 goes to the even 2.34, while 2.355 below goes up to the even 2.36.
        QTest::newRow("round: tie even down") << "round"
                                              << "2.345"
                                              << "" << 2 << even << "2.34";
        QTest::newRow("round: tie even up") << "round"
                                            << "2.355"
                                            << "" << 2 << even << "2.36";
        QTest::newRow("round: negative tie away") << "round"
                                                  << "-0.0005"
                                                  << "" << 3 << away << "-0.001";
        // Half-even takes -0.0005 to zero, which prints without a minus sign.
        QTest::newRow("round: negative tie even") << "round"
                                                  << "-0.0005"
                                                  << "" << 3 << even << "0.000";
        // Any digit beyond the tie decides, so even mode rounds up.
        QTest::newRow("round: above a tie") << "round"
                                            << "2.3450001"
                                            << "" << 2 << even << "2.35";
        // A negative scale rounds left of the point: 1250 is a tie between 1200 and 1300, and even
        // mode takes 1200.
        QTest::newRow("round: to hundreds") << "round"
                                            << "1250"
                                            << "" << -2 << even << "1200";
        QTest::newRow("round: to hundreds away") << "round"
                                                 << "1250"
                                                 << "" << -2 << away << "1300";
        QTest::newRow("round: more decimals pads") << "round"
                                                   << "1.5"
                                                   << "" << 3 << away << "1.500";
        // 1.005 × 0.21 = 0.21105, rounded once to 0.211.
        QTest::newRow("mul: 1.005 at 21 %") << "mul"
                                            << "1.005"
                                            << "0.21" << 3 << away << "0.211";
        // 1.001 × 0.5 = 0.5005, an exact tie at three places.
        QTest::newRow("mul: a tie of the product") << "mul"
                                                   << "1.001"
                                                   << "0.5" << 3 << away << "0.501";
        QTest::newRow("mul: a tie of the product, even") << "mul"
                                                         << "1.001"
                                                         << "0.5" << 3 << even << "0.500";
        QTest::newRow("mul: credit note") << "mul"
                                          << "-1.001"
                                          << "0.5" << 3 << away << "-0.501";
        QTest::newRow("mul: 0.1 × 3") << "mul"
                                      << "0.1"
                                      << "3" << 3 << away << "0.300";
        // The full product 9000009000000123.000123 is kept without loss until the one rounding to
        // three places.
        QTest::newRow("mul: two NUMERIC(18,3) without loss") << "mul"
                                                             << "9000000000000.123"
                                                             << "1000.001" << 3 << away << "9000009000000123.000";
        QTest::newRow("div: 2 500 per 100 units") << "div"
                                                  << "2500"
                                                  << "100" << 9 << away << "25.000000000";
        QTest::newRow("div: a third") << "div"
                                      << "1"
                                      << "3" << 3 << away << "0.333";
        QTest::newRow("div: two thirds") << "div"
                                         << "-2"
                                         << "3" << 3 << away << "-0.667";
        // 1 / 8 = 0.125 is a tie at two places: away gives 0.13, even 0.12.
        QTest::newRow("div: tie away") << "div"
                                       << "1"
                                       << "8" << 2 << away << "0.13";
        QTest::newRow("div: tie even") << "div"
                                       << "1"
                                       << "8" << 2 << even << "0.12";
        // 1.216 / -1.21 = -1.00495…, so the sign comes from the divisor and the result rounds to
        // -1.005.
        QTest::newRow("div: negative divisor") << "div"
                                               << "1.216"
                                               << "-1.21" << 3 << away << "-1.005";
    }

    void arithmetic()
    {
        QFETCH(QString, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, scale);
        QFETCH(Rounding, rounding);
        QFETCH(QString, expected);
        Decimal result;
        // The division result is dereferenced at once; no row divides by zero, the one case that
        // returns no value.
        if (op == QLatin1String("round"))
            result = dec(a).rounded(scale, rounding);
        else if (op == QLatin1String("mul"))
            result = dec(a).multiplied(dec(b), scale, rounding);
        else
            result = *dec(a).divided(dec(b), scale, rounding);
        // Comparing text checks the scale too: 1.5 rounded to three places must read 1.500.
        QCOMPARE(result.toString(), expected);
    }

    // Nothing is silently cut: a result beyond the range is an error, a division by zero no value.
    void outOfRange()
    {
        // A zero divisor gives an empty result, not an exception.
        QVERIFY(!dec(QStringLiteral("1")).divided(Decimal(0, 3), 3, Rounding::HalfAwayFromZero).has_value());
        // 9000000000000 × 1000000 = 9 × 10^18, which overflows at scale 3.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                 dec(QStringLiteral("9000000000000")).multiplied(dec(QStringLiteral("1000000")), 3, Rounding::HalfEven));
        // 10^13 / 0.000001 = 10^19, which overflows even with no decimals.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                                 dec(QStringLiteral("10000000000000")).divided(dec(QStringLiteral("0.000001")), 0, Rounding::HalfEven));
        // Rounding the largest 64-bit value away from zero to tens would give 9223372036854775810,
        // which no longer fits.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, dec(QStringLiteral("9223372036854775807")).rounded(-1, Rounding::HalfAwayFromZero));
    }
};

QTEST_GUILESS_MAIN(TstDecimal)
#include "tst_decimal.moc"
