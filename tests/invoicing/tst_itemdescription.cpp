/*
 * Checks how an item's description is composed from an ordered list of format pieces and a map of
 * values keyed by a one-character code, and checks two helpers that produce value texts.
 * `formatOf` turns "code|text|separator|T/F" rows into pieces, and `valuesOf` turns "C=…;P=…" into
 * the value map. Each row then compares the composed text with the expected string, with a fixed
 * fallback text passed in.
 */
#include "invoicing/ItemDescription.h"

#include <QTest>

using namespace kvoro;

namespace {

// Each piece "code|static text|separator|T or F (only when filled)".
std::vector<DescriptionPiece> formatOf(const QStringList& rows)
{
    std::vector<DescriptionPiece> pieces;
    for (const QString& row : rows) {
        const QStringList parts = row.split(QLatin1Char('|'));
        // Each row must have four fields. The piece is built from the static text, the first
        // character of the code, the separator, and whether it is written only when its value is
        // filled.
        pieces.push_back({parts[1], parts[0].at(0), parts[2], parts[3] == QLatin1String("T")});
    }
    return pieces;
}

// "C=Z26/0001;P=" : the values by code.
DescriptionValues valuesOf(const QString& pairs)
{
    DescriptionValues values;
    for (const QString& pair : pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        values.insert(pair.at(0), pair.mid(2));
    return values;
}

} // namespace

class TstItemDescription : public QObject
{
    Q_OBJECT

private slots:
    // A piece's separator is written only when a later piece follows it. That is why the trailing
    // ";" after the CMR piece never appears.
    void composes_data()
    {
        QTest::addColumn<QStringList>("format");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("expected");
        const QString values = QStringLiteral("C=Z26/0007;P=OBJ-55;O=Brno-Linz;S=;R=CMR 12");
        QTest::newRow("pieces joined by the separators between them")
            << QStringList{QStringLiteral("C|Naše pozice: |, |F"), QStringLiteral("P|Vaše pozice: |, |F"), QStringLiteral("R|CMR: |;|F")}
            << values << QStringLiteral("Naše pozice: Z26/0007, Vaše pozice: OBJ-55, CMR: CMR 12");
        QTest::newRow("the separator never leads when the first piece is skipped")
            << QStringList{QStringLiteral("S|SPZ: |, |T"), QStringLiteral("O|Přeprava: |, |F")} << values
            << QStringLiteral("Přeprava: Brno-Linz");
        QTest::newRow("an empty piece used only when filled leaves no trace")
            << QStringList{QStringLiteral("C||, |F"), QStringLiteral("S|SPZ: | / |T"), QStringLiteral("O|Přeprava: ||F")} << values
            << QStringLiteral("Z26/0007, Přeprava: Brno-Linz");
        QTest::newRow("an empty piece not so marked keeps its text and separator")
            << QStringList{QStringLiteral("C||, |F"), QStringLiteral("S|SPZ: |, |F"), QStringLiteral("O|||F")} << values
            << QStringLiteral("Z26/0007, SPZ: , Brno-Linz");
        // Code T is written with its static text even when flagged as used only when filled, and
        // any value stored under T is ignored.
        QTest::newRow("'T' is always written, even when only used filled")
            << QStringList{QStringLiteral("T|Úhrada za přepravu| |T"), QStringLiteral("C|č. ||F")} << values
            << QStringLiteral("Úhrada za přepravu č. Z26/0007");
        QTest::newRow("'T' writes its text only, whatever value the code has")
            << QStringList{QStringLiteral("T|Doprava||F")} << QStringLiteral("T=nic") << QStringLiteral("Doprava");
        // The unknown code X yields an empty value, so its filled-only piece is skipped.
        QTest::newRow("an unknown code is an empty value")
            << QStringList{QStringLiteral("X|Neznámé: |, |T"), QStringLiteral("C|||F")} << values << QStringLiteral("Z26/0007");
        // The fallback is returned both when there are no pieces and when every piece is skipped.
        QTest::newRow("no rows: the fallback") << QStringList{} << values << QStringLiteral("Úhrada zásilky Z26/0007");
        QTest::newRow("nothing written: the fallback")
            << QStringList{QStringLiteral("S|SPZ: |, |T")} << values << QStringLiteral("Úhrada zásilky Z26/0007");
    }
    void composes()
    {
        QFETCH(QStringList, format);
        QFETCH(QString, values);
        QFETCH(QString, expected);
        QCOMPARE(composeDescription(formatOf(format), valuesOf(values), QStringLiteral("Úhrada zásilky Z26/0007")), expected);
    }

    // `fromToText` joins the two places with "-" only when both are non-blank, and a lone space
    // counts as blank. `positiveAmountText` is empty for zero, negative and null values.
    void valueTexts()
    {
        QCOMPARE(fromToText(QStringLiteral("Brno"), QStringLiteral("Linz")), QStringLiteral("Brno-Linz"));
        QCOMPARE(fromToText(QStringLiteral("Brno"), QStringLiteral(" ")), QString());
        QCOMPARE(fromToText(QString(), QStringLiteral("Linz")), QString());
        QCOMPARE(positiveAmountText(QVariant(0)), QString());
        QCOMPARE(positiveAmountText(QVariant(-3)), QString());
        QCOMPARE(positiveAmountText(QVariant()), QString());
        QCOMPARE(positiveAmountText(QVariant(12)), QStringLiteral("12"));
    }
};

QTEST_GUILESS_MAIN(TstItemDescription)
#include "tst_itemdescription.moc"
