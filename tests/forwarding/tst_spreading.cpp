/*
 * Checks how an amount is spread over rows in thousandths: revenue goes in equal shares and cost
 * goes by weight, and every result must add up exactly to the amount. Manual rows are kept out of
 * the spread unless button mode spreads them again. rowsOf and sharesOf turn compact strings into
 * rows and back, so each data row gives input and expected output in one notation. Further cases
 * fix that spare thousandths follow row number and then ID, check how a typed manual cell is
 * parsed, and check the totals of the finance helpers.
 */
#include "forwarding/Spreading.h"

#include <QTest>

using namespace kvoro;

namespace {

// The result of fromString is dereferenced without a check, so only literals that parse may be
// passed here.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// "300;-;500" → shares with manual marks: a value prefixed by '*' is a manual cell.
std::vector<SpreadRow> rowsOf(const QString& shares, const QString& weights)
{
    std::vector<SpreadRow> rows;
    const QStringList shareList = shares.split(QLatin1Char(';'));
    // QString::split on an empty string returns one empty entry, so an empty weights string is
    // turned into an empty list instead. Rows with no weight then fall to zero below.
    const QStringList weightList = weights.isEmpty() ? QStringList() : weights.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < shareList.size(); ++i) {
        SpreadRow row;
        // Row numbers run from 1 and IDs from 100 in list order, so list order, row order and ID
        // order agree. spreadingFollowsRowNumbers overwrites both fields to pull these orders
        // apart.
        row.rowNumber = i + 1;
        row.id = 100 + i;
        QString share = shareList[i];
        row.manual = share.startsWith(QLatin1Char('*'));
        if (row.manual)
            share.remove(0, 1);
        // '-' is a row with no share yet, zero at three decimals. Any other text must parse,
        // because it is dereferenced unchecked.
        row.share = share == QLatin1String("-") ? Decimal(0, 3) : *Decimal::fromString(share);
        // A weights list shorter than the shares leaves the remaining rows at weight zero.
        row.weight = i < weightList.size() ? *Decimal::fromString(weightList[i]) : Decimal(0, 3);
        rows.push_back(row);
    }
    return rows;
}

// Each share is rescaled to three places, so 300 prints as 300.000 and the comparison checks the
// scale as well. Manual rows get their '*' back, so the marks are compared too.
QString sharesOf(const std::vector<SpreadRow>& rows)
{
    QStringList list;
    for (const SpreadRow& row : rows)
        list << (row.manual ? QStringLiteral("*") : QString()) + row.share.rescaled(3).toString();
    return list.join(QLatin1Char(';'));
}

} // namespace

class TstSpreading : public QObject
{
    Q_OBJECT

private slots:
    // Rows are given as "share;share…" with '*' before a manual cell; weights likewise. The
    // expected shares carry the marks they must have afterwards.
    void spreading_data()
    {
        QTest::addColumn<bool>("cost");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("weights");
        QTest::addColumn<QString>("expected");

        QTest::newRow("revenue 900 over three") << false << false << "900"
                                                << "-;-;-"
                                                << ""
                                                << "300.000;300.000;300.000";
        // 900 minus the manual 500 leaves 400 for the two automatic rows, 200 each. The manual row
        // keeps its value and its mark.
        QTest::newRow("revenue with one typed 500") << false << false << "900"
                                                    << "-;*500;-"
                                                    << ""
                                                    << "200.000;*500.000;200.000";
        // Button mode drops the manual mark, and all three rows share 900 equally.
        QTest::newRow("revenue button clears the typed one") << false << true << "900"
                                                             << "-;*500;-"
                                                             << ""
                                                             << "300.000;300.000;300.000";
        QTest::newRow("revenue: every row manual, nothing to share") << false << false << "900"
                                                                     << "*100;*200"
                                                                     << ""
                                                                     << "*100.000;*200.000";
        // Nothing clamps the remainder: 100 − 150 gives the one automatic row −50.
        QTest::newRow("revenue manual above the total leaves a negative share") << false << false << "100"
                                                                                << "*150;-"
                                                                                << ""
                                                                                << "*150.000;-50.000";
        // 1000 / 3 gives 333.333 with one thousandth left over. The expected result puts it on the
        // middle row, so the shares sum to 1000.000.
        QTest::newRow("revenue 1000 over three sums exactly") << false << false << "1000"
                                                              << "-;-;-"
                                                              << ""
                                                              << "333.333;333.334;333.333";
        // Two thousandths over three rows give each row 0 by division, and the two spare
        // thousandths land on the first and third rows.
        QTest::newRow("revenue 0.002 over three is never truncated to nothing") << false << false << "0.002"
                                                                                << "-;-;-"
                                                                                << ""
                                                                                << "0.001;0.000;0.001";
        // Negative amounts mirror the positive case: the spare −0.001 also goes to the middle row.
        QTest::newRow("negative revenue rounds away from zero") << false << false << "-1000"
                                                                << "-;-;-"
                                                                << ""
                                                                << "-333.333;-333.334;-333.333";

        // 1000 × 100/400 = 250 and 1000 × 300/400 = 750.
        QTest::newRow("cost 1000 over 100 kg and 300 kg") << true << false << "1000"
                                                          << "-;-"
                                                          << "100;300"
                                                          << "250.000;750.000";
        // When the total weight is zero, the amount is split equally instead of being divided by
        // zero.
        QTest::newRow("cost with all weights 0 goes equally") << true << false << "1000"
                                                              << "-;-"
                                                              << "0;0"
                                                              << "500.000;500.000";
        // The manual 400 and its weight 500 are both left out. The remaining 600 goes over weights
        // 100 and 200, giving 200 and 400.
        QTest::newRow("cost manual row keeps its value and weight out") << true << false << "1000"
                                                                        << "-;*400;-"
                                                                        << "100;500;200"
                                                                        << "200.000;*400.000;400.000";
        // Button mode clears the mark and counts every weight, 800 in total: 1000 × 100/800 = 125,
        // × 500/800 = 625, × 200/800 = 250.
        QTest::newRow("cost button re-spreads all rows by weight") << true << true << "1000"
                                                                   << "-;*400;-"
                                                                   << "100;500;200"
                                                                   << "125.000;625.000;250.000";
        QTest::newRow("cost over weights 1;1;1 sums exactly") << true << false << "100"
                                                              << "-;-;-"
                                                              << "1;1;1"
                                                              << "33.333;33.334;33.333";
        // A zero weight beside a nonzero one gets 0.000, so the equal split only applies when all
        // counted weights are zero.
        QTest::newRow("cost: a weightless row beside weighted ones gets nothing") << true << false << "600"
                                                                                  << "-;-"
                                                                                  << "0;20.5"
                                                                                  << "0.000;600.000";
        // The manual row's weight 900 is not counted. The automatic rows weigh 0 and 0, so the
        // remaining 300 is split equally, 150 each.
        QTest::newRow("cost: automatic rows weightless, manual heavy: equal split of the rest") << true << false << "1000"
                                                                                                << "*700;-;-"
                                                                                                << "900;0;0"
                                                                                                << "*700.000;150.000;150.000";
        // Total weight is 1020. 1234.567 × 13.7 / 1020 ≈ 16.5818 gives 16.582, and the four
        // expected shares add to 1234.567 exactly.
        QTest::newRow("cost in thousandths over odd weights") << true << false << "1234.567"
                                                              << "-;-;-;-"
                                                              << "13.7;0.3;999;7"
                                                              << "16.582;0.363;1209.149;8.473";
    }
    void spreading()
    {
        QFETCH(bool, cost);
        QFETCH(bool, button);
        QFETCH(QString, amount);
        QFETCH(QString, rows);
        QFETCH(QString, weights);
        QFETCH(QString, expected);
        std::vector<SpreadRow> list = rowsOf(rows, weights);
        // Button mode spreads over manual rows as well; Automatic leaves them as typed.
        const SpreadMode mode = button ? SpreadMode::Button : SpreadMode::Automatic;
        if (cost)
            RozpocitatNaklady(list, *Decimal::fromString(amount), mode);
        else
            RozpocitatVynosy(list, *Decimal::fromString(amount), mode);
        // One string comparison checks the value, scale and manual mark of every row.
        QCOMPARE(sharesOf(list), expected);
    }

    // The order of the rows in the list a grid shows does not change who gets which thousandth:
    // the row number decides, then the ID, as on the server.
    void spreadingFollowsRowNumbers()
    {
        // 0.002 over four rows in list order gives 0.001, 0, 0.001, 0.
        std::vector<SpreadRow> list = rowsOf(QStringLiteral("-;-;-;-"), QString());
        RozpocitatVynosy(list, dec("0.002"), SpreadMode::Automatic);
        QCOMPARE(sharesOf(list), QStringLiteral("0.001;0.000;0.001;0.000"));
        // The same rows numbered the other way round.
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i].rowNumber = qint64(list.size() - i);
        RozpocitatVynosy(list, dec("0.002"), SpreadMode::Automatic);
        // With rows numbered 4, 3, 2, 1, the spare thousandths go to row numbers 1 and 3. Those
        // are still the first and third rows in row order, now the fourth and second in the list.
        QCOMPARE(sharesOf(list), QStringLiteral("0.000;0.001;0.000;0.001"));
        // Equal numbers fall back to the ID.
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i].rowNumber = 1;
            // IDs 10, 9, 8, 7 run against list order, so with equal row numbers the result matches
            // the reversed numbering above.
            list[i].id = 10 - qint64(i);
        }
        RozpocitatVynosy(list, dec("0.002"), SpreadMode::Automatic);
        QCOMPARE(sharesOf(list), QStringLiteral("0.000;0.001;0.000;0.001"));
    }

    // Many rows with awkward weights: each share within a thousandth of its exact value, and the
    // sum exactly the amount.
    void sharesAddUpExactly()
    {
        std::vector<Decimal> weights;
        double whole = 0;
        for (int i = 0; i < 300; ++i) {
            // Each weight is 1000 plus a remainder of 0 to 5002 at scale 3, so weights range from
            // 1.000 to 6.002.
            weights.push_back(Decimal(1000 + (i * 7919) % 5003, 3));
            // The total weight in double only serves the tolerance check; the function under test
            // gets Decimals.
            whole += weights.back().toDouble();
        }
        const Decimal amount = dec("98765.431");
        const std::vector<Decimal> shares = spreadByWeight(amount, weights);
        Decimal sum(0, 3);
        for (std::size_t i = 0; i < shares.size(); ++i) {
            sum = sum + shares[i];
            const double exact = amount.toDouble() * weights[i].toDouble() / whole;
            // The bound sits above one thousandth, so a rounded share plus double error passes. A
            // share off by two thousandths fails, and the row index is reported.
            QVERIFY2(std::abs(shares[i].toDouble() - exact) < 0.0015, qPrintable(QString::number(i)));
        }
        // Decimal equality is exact, unlike the double checks above, so not a single thousandth
        // may be lost or doubled.
        QCOMPARE(sum, amount);
    }

    void manualCell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("value");
        QTest::newRow("number") << "500" << true << true << "500.000";
        QTest::newRow("Czech decimal comma and spaces") << "1 234,5" << true << true << "1234.500";
        // At three places, 0.0005 rounds half away from zero to 0.001.
        QTest::newRow("fourth decimal rounds half away") << "0.0005" << true << true << "0.001";
        // Input that is only blanks is accepted but not manual, with value zero, so the row
        // returns to automatic spreading.
        QTest::newRow("cleared cell hands the row back") << "  " << true << false << "0.000";
        // Rejected input yields an empty optional; the test then stops before reading manual or
        // value.
        QTest::newRow("letters") << "abc" << false << false << "";
        QTest::newRow("two separators") << "1,2.3" << false << false << "";
    }
    void manualCell()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, manual);
        QFETCH(QString, value);
        const std::optional<ManualShare> share = parseManualShare(typed);
        QCOMPARE(share.has_value(), accepted);
        if (!share)
            return;
        QCOMPARE(share->manual, manual);
        QCOMPARE(share->value.rescaled(3).toString(), value);
    }

    void finance()
    {
        // A transport earns its consignments' revenue shares and costs its invoiced domestic price.
        const Finance transport = financePrepravy({dec("300"), dec("450.5")}, dec("600"));
        QCOMPARE(transport.vynosy, dec("750.5"));
        QCOMPARE(transport.naklady, dec("600"));
        QCOMPARE(transport.zisk, dec("150.5"));
        // A consignment without transports keeps its whole revenue as profit.
        const Finance alone = financeZasilky(dec("900"), {}, dec("0"), dec("0"));
        QCOMPARE(alone.zisk, dec("900"));
        // Costs are the transport shares, 250 + 125.25 = 375.25, and profit is 900 − 375.25 =
        // 524.75.
        const Finance carried = financeZasilky(dec("900"), {dec("250"), dec("125.25")}, dec("0"), dec("0"));
        QCOMPARE(carried.naklady, dec("375.25"));
        QCOMPARE(carried.zisk, dec("524.75"));
        // Other revenues and costs count with the price and the transports.
        const Finance other = financeZasilky(dec("900"), {dec("250")}, dec("150.5"), dec("40.25"));
        QCOMPARE(other.vynosy, dec("1050.5"));
        QCOMPARE(other.naklady, dec("290.25"));
        QCOMPARE(other.zisk, dec("760.25"));

        // The first argument minus the second: 1200 − 900 = 300. A null second argument returns
        // the first unchanged, and a null first argument gives a null result.
        QCOMPARE(ujetoBezNakladu(1200, 900), QVariant(qint64(300)));
        QCOMPARE(ujetoBezNakladu(1200, QVariant()), QVariant(qint64(1200)));
        QVERIFY(ujetoBezNakladu(QVariant(), 900).isNull());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstSpreading)
#include "tst_spreading.moc"
