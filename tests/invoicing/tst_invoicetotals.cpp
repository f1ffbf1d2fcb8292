/*
 * Checks the invoicing unit's rounding helpers, the split of an item into base, VAT and gross, the
 * per-rate invoice totals, and the lookups of rates and the rounding setting. Each `_data` slot
 * lists rows as decimal strings. The matching slot parses them with `Decimal::fromString`, calls
 * the function under test and compares the result. `itemsOf` builds item lists from a compact spec
 * and fills each item's base and VAT through `priceFromBase`, so the totals rows start from the
 * same per-item amounts the pricing tests check. `kRates` is the rate table that every totals row
 * is computed against.
 */
#include "invoicing/InvoiceTotals.h"

#include <QTest>

using namespace kvoro;

namespace {

// The parse result is dereferenced without a check, so only well-formed decimal literals may be
// passed.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// "base@percent*quantity" items separated by "|"; a leading "R:" marks the rounding item.
std::vector<InvoiceItem> itemsOf(const QString& spec)
{
    std::vector<InvoiceItem> items;
    for (const QString& part : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString text = part;
        InvoiceItem item;
        // A rounding item is recognised by its description equalling `roundingItemText()`; the row
        // "the old rounding item is left out" shows `computeTotals` ignores such an item.
        if (text.startsWith(QLatin1String("R:"))) {
            item.popis = roundingItemText();
            text = text.mid(2);
        } else {
            item.popis = QStringLiteral("Přeprava");
        }
        // For "33.333@12*3" the three sections give base "33.333", percent "12" and quantity "3".
        const QString base = text.section(QLatin1Char('@'), 0, 0);
        const QString percent = text.section(QLatin1Char('@'), 1).section(QLatin1Char('*'), 0, 0);
        const QString quantity = text.section(QLatin1Char('*'), 1);
        // Only the base and VAT of the returned price are copied; the item's gross is not set
        // here.
        const ItemPrice price = priceFromBase(*Decimal::fromString(base), *Decimal::fromString(percent));
        item.cenaZaklad = price.cenaZaklad;
        // The percent is kept as typed, e.g. 12.5, which `firstItemOutsideRates` later compares
        // against the rate table by value.
        item.dphProcenta = *Decimal::fromString(percent);
        item.dphCastka = price.dphCastka;
        item.mnozstvi = *Decimal::fromString(quantity);
        items.push_back(item);
    }
    return items;
}

// Slot order fixes which columns a totals row fills: 0 % goes to `zaklad[0]`/`dph[0]`, 12 % to
// index 1 and 21 % to index 2.
const InvoiceRates kRates{dec("0"), dec("12"), dec("21")};

} // namespace

// Needed so `addColumn<TotalRounding>` and `QFETCH` can carry the enum through `QVariant`.
Q_DECLARE_METATYPE(kvoro::TotalRounding)

class TstInvoiceTotals : public QObject
{
    Q_OBJECT

private slots:
    // The "up" rows show a rule: a value is raised away from zero to the next hundredth, but a
    // small trace past a whole hundredth is kept unchanged. 12.34005 stays, while 12.3402 becomes
    // 12.35. The other two kinds round ties to even.
    void rounding_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up: positive") << "up"
                                      << "12.341"
                                      << "12.35";
        QTest::newRow("up: negative away from zero") << "up"
                                                     << "-12.341"
                                                     << "-12.35";
        QTest::newRow("up: trace within tolerance kept") << "up"
                                                         << "12.34005"
                                                         << "12.34005";
        QTest::newRow("up: whole hundredth kept") << "up"
                                                  << "12.340"
                                                  << "12.340";
        QTest::newRow("up: just over tolerance") << "up"
                                                 << "12.3402"
                                                 << "12.35";
        QTest::newRow("up: credit note VAT") << "up"
                                             << "-21.021"
                                             << "-21.03";
        QTest::newRow("hundredth: tie to even down") << "hundredth"
                                                     << "2.345"
                                                     << "2.34";
        QTest::newRow("hundredth: tie to even up") << "hundredth"
                                                   << "2.355"
                                                   << "2.36";
        // 1.015 parses to an exact decimal tie, so round-half-even picks 1.02 because 2 is even.
        QTest::newRow("hundredth: written 1.015 is a tie") << "hundredth"
                                                           << "1.015"
                                                           << "1.02";
        // Ties go to the even unit: 100.50 gives 100, 101.50 gives 102, and -100.50 gives -100.
        QTest::newRow("units: 100.50 to even 100") << "units"
                                                   << "100.50"
                                                   << "100";
        QTest::newRow("units: 101.50 to even 102") << "units"
                                                   << "101.50"
                                                   << "102";
        QTest::newRow("units: negative tie") << "units"
                                             << "-100.50"
                                             << "-100";
    }
    void rounding()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const Decimal x = *Decimal::fromString(value);
        // Any kind other than "up" or "hundredth" falls through to `roundUnits`.
        const Decimal result = kind == QLatin1String("up")          ? roundUpHundredth(x)
                               : kind == QLatin1String("hundredth") ? roundHundredth(x)
                                                                    : roundUnits(x);
        QCOMPARE(result, *Decimal::fromString(expected));
    }

    // Amounts are kept to the thousandth. For 10.01 at 21 %, VAT 2.1021 becomes 2.102. For 0.05,
    // the tie 0.0105 goes away from zero to 0.011.
    void itemPrices_data()
    {
        QTest::addColumn<bool>("fromGross");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("gross");
        QTest::newRow("base, standard rate") << false << "100"
                                             << "21"
                                             << "100.000"
                                             << "21.000"
                                             << "121.000";
        QTest::newRow("base, VAT to the thousandth") << false << "10.01"
                                                     << "21"
                                                     << "10.010"
                                                     << "2.102"
                                                     << "12.112";
        QTest::newRow("base, VAT half away from zero") << false << "0.05"
                                                       << "21"
                                                       << "0.050"
                                                       << "0.011"
                                                       << "0.061";
        QTest::newRow("base, negative") << false << "-100.1"
                                        << "21"
                                        << "-100.100"
                                        << "-21.021"
                                        << "-121.121";
        QTest::newRow("base, zero rate") << false << "33.3333"
                                         << "0"
                                         << "33.333"
                                         << "0.000"
                                         << "33.333";
        QTest::newRow("gross, even split") << true << "121"
                                           << "21"
                                           << "100.000"
                                           << "21.000"
                                           << "121.000";
        // The base is 100/1.21 = 82.6446…, which gives 82.645, and the VAT is 17.355. The two add
        // back to exactly 100.000, so gross is never off by a thousandth.
        QTest::newRow("gross, base to the thousandth") << true << "100"
                                                       << "21"
                                                       << "82.645"
                                                       << "17.355"
                                                       << "100.000";
        // 50/1.12 = 44.6428… gives a base of 44.643 and VAT of 5.357.
        QTest::newRow("gross, reduced rate") << true << "50"
                                             << "12"
                                             << "44.643"
                                             << "5.357"
                                             << "50.000";
        QTest::newRow("gross, negative") << true << "-121"
                                         << "21"
                                         << "-100.000"
                                         << "-21.000"
                                         << "-121.000";
    }
    void itemPrices()
    {
        QFETCH(bool, fromGross);
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(QString, base);
        QFETCH(QString, vat);
        QFETCH(QString, gross);
        const Decimal a = *Decimal::fromString(amount);
        const Decimal p = *Decimal::fromString(percent);
        // Every gross row has a valid rate, so the optional from `priceFromGross` is dereferenced
        // directly.
        const ItemPrice price = fromGross ? *priceFromGross(a, p) : priceFromBase(a, p);
        // Comparing the text of each amount checks its three-decimal form as well as its value.
        QCOMPARE(price.cenaZaklad.toString(), base);
        QCOMPARE(price.dphCastka.toString(), vat);
        QCOMPARE(price.cenaSDph.toString(), gross);
    }

    // At -100 % no base can be derived from a gross amount, and `priceFromGross` must return no
    // value.
    void grossWithoutBaseIsRefused() { QVERIFY(!priceFromGross(dec("100"), dec("-100")).has_value()); }

    void totals_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<TotalRounding>("rounding");
        // ZAKLAD_0..2, DPH_0..2, ZAKLAD_CELKEM, DPH_CELKEM, CENA_CELKEM and the rounding item.
        QTest::addColumn<QStringList>("expected");
        // Trace with hundredths: `dph[1]` is 3 × 4.000 = 12.000, and `dph[2]` is 2.102 raised to
        // 2.11. Goods and VAT sum to 224.119, which gives a total of 224.12. With whole units the
        // total becomes 224 and the rounding item is -0.12. That item lands in the zero-rate base
        // (100 - 0.12 = 99.880), and `ZAKLAD_CELKEM` is 224 - 14.11 = 209.890.
        QTest::newRow("three rates, whole units")
            << "100@0*1|33.333@12*3|10.01@21*1" << TotalRounding::Units
            << QStringList{"99.880", "99.999", "10.010", "0.000", "12.000", "2.110", "209.890", "14.110", "224.000", "-0.120"};
        QTest::newRow("three rates, hundredths: no rounding item")
            << "100@0*1|33.333@12*3|10.01@21*1" << TotalRounding::Hundredths
            << QStringList{"100.000", "99.999", "10.010", "0.000", "12.000", "2.110", "210.010", "14.110", "224.120", "0.000"};
        QTest::newRow("T 100.50 gives 100") << "100.50@0*1" << TotalRounding::Units
                                            << QStringList{"100.000", "0.000",   "0.000", "0.000",   "0.000",
                                                           "0.000",   "100.000", "0.000", "100.000", "-0.500"};
        QTest::newRow("T 101.50 gives 102") << "101.50@0*1" << TotalRounding::Units
                                            << QStringList{"102.000", "0.000",   "0.000", "0.000",   "0.000",
                                                           "0.000",   "102.000", "0.000", "102.000", "0.500"};
        // VAT -21.021 goes away from zero to -21.03, and the total -121.13 becomes -121. The
        // rounding item +0.13 is added to the zero-rate base.
        QTest::newRow("credit note: VAT away from zero")
            << "-100.1@21*1" << TotalRounding::Units
            << QStringList{"0.130", "0.000", "-100.100", "0.000", "0.000", "-21.030", "-99.970", "-21.030", "-121.000", "0.130"};
        // The 15 % item matches no slot of `kRates`, so its 50 and its VAT are absent from every
        // sum.
        QTest::newRow("an item of a rate of its own counts nowhere")
            << "100@21*1|50@15*1" << TotalRounding::Units
            << QStringList{"0.000", "0.000", "100.000", "0.000", "0.000", "21.000", "100.000", "21.000", "121.000", "0.000"};
        // VAT 2.625 × 2.5 = 6.5625 is raised to 6.57. The total 31.25 + 6.57 = 37.82 becomes 38,
        // which leaves a rounding item of 0.18.
        QTest::newRow("EUR amounts with a part quantity")
            << "12.5@21*2.5" << TotalRounding::Units
            << QStringList{"0.180", "0.000", "31.250", "0.000", "0.000", "6.570", "31.430", "6.570", "38.000", "0.180"};
        QTest::newRow("the old rounding item is left out")
            << "100.50@0*1|R:0.5@0*1" << TotalRounding::Units
            << QStringList{"100.000", "0.000", "0.000", "0.000", "0.000", "0.000", "100.000", "0.000", "100.000", "-0.500"};
        // Three items of 0.011 VAT sum to 0.033, which is raised once to 0.04; raising each item
        // first would give 0.06.
        QTest::newRow("VAT summed over items before rounding up")
            << "0.05@21*1|0.05@21*1|0.05@21*1" << TotalRounding::Hundredths
            << QStringList{"0.000", "0.000", "0.150", "0.000", "0.000", "0.040", "0.150", "0.040", "0.190", "0.000"};
        // A received invoice: VAT per rate summed as the items carry it, to the thousandth.
        QTest::newRow("exact: no rounding up, no rounding item")
            << "11.147@21*1|33.333@12*3|99.99@0*0.5" << TotalRounding::Exact
            << QStringList{"49.995", "99.999", "11.147", "0.000", "12.000", "2.341", "161.141", "14.341", "175.482", "0.000"};
        // In Exact mode the same 0.033 is kept, and the total 0.183 is not rounded.
        QTest::newRow("exact: VAT traces are not raised")
            << "0.05@21*1|0.05@21*1|0.05@21*1" << TotalRounding::Exact
            << QStringList{"0.000", "0.000", "0.150", "0.000", "0.000", "0.033", "0.150", "0.033", "0.183", "0.000"};
        // Here too the 15 % item is dropped, and the credit-note VAT stays at -21.021.
        QTest::newRow("exact: credit note") << "-100.1@21*1|10@15*1" << TotalRounding::Exact
                                            << QStringList{"0.000",   "0.000",    "-100.100", "0.000",    "0.000",
                                                           "-21.021", "-100.100", "-21.021",  "-121.121", "0.000"};
    }
    void totals()
    {
        QFETCH(QString, items);
        QFETCH(TotalRounding, rounding);
        QFETCH(QStringList, expected);
        const InvoiceTotals t = computeTotals(itemsOf(items), kRates, rounding);
        // The order follows the column comment: three bases, three VAT amounts, the three totals,
        // and the rounding item.
        const QStringList actual{t.zaklad[0].toString(),  t.zaklad[1].toString(), t.zaklad[2].toString(),    t.dph[0].toString(),
                                 t.dph[1].toString(),     t.dph[2].toString(),    t.zakladCelkem.toString(), t.dphCelkem.toString(),
                                 t.cenaCelkem.toString(), t.rounding.toString()};
        QCOMPARE(actual, expected);
    }

    void ratesAndSettings()
    {
        // The setting text is trimmed and matched without regard to case, and an empty setting
        // means Units.
        QCOMPARE(totalRoundingFromSetting(QStringLiteral(" Setiny ")), TotalRounding::Hundredths);
        QCOMPARE(totalRoundingFromSetting(QStringLiteral("jednotky")), TotalRounding::Units);
        QCOMPARE(totalRoundingFromSetting(QString()), TotalRounding::Units);
        const InvoiceRates rates{dec("0"), dec("12.5"), dec("21")};
        // "N" maps to the middle rate, "V" to the last and "0" to the first.
        QCOMPARE(percentForTypeKind(QStringLiteral("N"), rates), dec("12.5"));
        QCOMPARE(percentForTypeKind(QStringLiteral("V"), rates), dec("21"));
        QCOMPARE(percentForTypeKind(QStringLiteral("0"), rates), dec("0"));
        // Percentages compare by value whatever their decimals.
        QCOMPARE(rateIndex(dec("21.000"), rates), 2);
        // The index counts every item, the rounding item at 0 included. It returns 2 because 15 %
        // is the first percent missing from the table.
        QCOMPARE(firstItemOutsideRates(itemsOf(QStringLiteral("R:0.4@0*1|10@21*1|10@15*1|10@12.5*1")), rates), 2);
        // -1 means every item's percent is in the table.
        QCOMPARE(firstItemOutsideRates(itemsOf(QStringLiteral("10@21*1|10@0*2")), rates), -1);
    }
};

// The slots need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TstInvoiceTotals)
#include "tst_invoicetotals.moc"
