/*
 * Unit tests for the FIBU and Aconto writers, fed ExportedInvoice values built in memory with no
 * database. They cover number forms, zero padding, the cases FIBU refuses, FIBU record layout and
 * Aconto text cleaning and encoding. addInvoice returns an empty optional on success or the
 * refusal text. bytes() holds the records written so far, and writtenInvoices() lists the ids
 * added. The German locale set once would put decimal commas and other digits into the output if a
 * writer took its number forms from the locale.
 */
#include "invoicing/AcontoExport.h"
#include "invoicing/FibuExport.h"
#include "invoicing/InvoiceTotals.h"

#include <QTest>

using namespace kvoro;

namespace {

// Parses a literal into a Decimal; callers in this file pass only valid decimal texts.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// A domestic invoice with one item at the standard rate that FIBU writes as it is.
ExportedInvoice plainInvoice()
{
    // The values are chosen to pass every FIBU check. The document number F1 and customer
    // abbreviation ODB stay within seven characters, all three dates are set, and the currency is
    // domestic with rate 1. The single type-3 item has base 100 and header VAT 21.
    ExportedInvoice invoice;
    invoice.id = 7;
    invoice.header = {{QStringLiteral("DOKLAD"), QStringLiteral("F1")},
                      {QStringLiteral("DATUM_ZD_PLNENI"), QDate(2026, 1, 31)},
                      {QStringLiteral("DATUM_ZALOZENI"), QDate(2026, 2, 2)},
                      {QStringLiteral("DATUM_SPLATNOSTI"), QDate(2026, 2, 16)},
                      {QStringLiteral("EXTERNI_CISLO"), QStringLiteral("ODB")},
                      {QStringLiteral("TUZEMSKA_MENA"), QStringLiteral("T")},
                      {QStringLiteral("ZKRATKA_MENY"), QStringLiteral("CZK")},
                      {QStringLiteral("KURZ_SKUTECNY"), 1.0},
                      {QStringLiteral("DPH_2"), QVariant::fromValue(dec("21.000"))},
                      {QStringLiteral("CENA_CELKEM"), QVariant::fromValue(dec("121.000"))}};
    invoice.items = {{{QStringLiteral("POPIS"), QStringLiteral("Přeprava")},
                      {QStringLiteral("CENA_ZAKLAD"), QVariant::fromValue(dec("100.000"))},
                      {QStringLiteral("MNOZSTVI"), 1.0},
                      {QStringLiteral("ID_TYPY_POLOZEK_FV"), 3},
                      {QStringLiteral("KOD_DPH"), QStringLiteral("21")},
                      {QStringLiteral("SAZBA_DPH"), QStringLiteral("V")},
                      {QStringLiteral("UCET_D"), QStringLiteral("602100")}}};
    return invoice;
}

QVariantMap typedItem(const QString& code, const QString& kind)
{
    // Copies the plain item and changes only the VAT code and kind, so base, account and type stay
    // as in plainInvoice.
    QVariantMap item = plainInvoice().items.front();
    item[QStringLiteral("KOD_DPH")] = code;
    item[QStringLiteral("SAZBA_DPH")] = kind;
    return item;
}

} // namespace

// The written forms of numbers and texts, whatever the user's locale.
class TstExportFormats : public QObject
{
    Q_OBJECT

private slots:
    // A German locale uses a decimal comma and a period for thousands, so output following the
    // locale would differ from the expected texts.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void numberForms_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("aconto");
        QTest::addColumn<QString>("fibu");
        // FIBU writes whole hundredths with no separator: 1234.500 gives 123450, 25.125 rounds up
        // to 2513, −6.245 rounds away from zero to −625, and −0.004 gives 0 with no sign. Aconto
        // writes a decimal comma and drops trailing zeros.
        QTest::newRow("trailing zeros") << "1234.500"
                                        << "1234,5"
                                        << "123450";
        QTest::newRow("thousandths") << "25.125"
                                     << "25,125"
                                     << "2513";
        QTest::newRow("zero") << "0.000"
                              << "0"
                              << "0";
        QTest::newRow("whole") << "100.000"
                               << "100"
                               << "10000";
        QTest::newRow("negative") << "-12.340"
                                  << "-12,34"
                                  << "-1234";
        QTest::newRow("negative tie away from zero") << "-6.245"
                                                     << "-6,245"
                                                     << "-625";
        QTest::newRow("negative under a half hundredth") << "-0.004"
                                                         << "-0,004"
                                                         << "0";
    }
    void numberForms()
    {
        QFETCH(QString, value);
        const Decimal number = *Decimal::fromString(value);
        QTEST(FibuExport::amount(number), "fibu");
        QTEST(AcontoExport::number(number), "aconto");
    }

    // The sign goes before the padding zeros; a value longer than its field is refused, not cut.
    void paddingKeepsTheSignAndCutsNothing()
    {
        // The sign counts toward the width: −1234 padded to 15 is a minus followed by 14 digits.
        QCOMPARE(*FibuExport::pad0(QStringLiteral("-1234"), 15), QStringLiteral("-00000000001234"));
        QCOMPARE(*FibuExport::pad0(QStringLiteral("F1"), 7), QStringLiteral("00000F1"));
        // Nine characters into a seven-wide field yields an empty optional instead of a cut value.
        QVERIFY(!FibuExport::pad0(QStringLiteral("FV2026001"), 7));
    }

    void fibuRefusesWhatItCannotWriteWhole_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        // Every refusal ends with a line break and "Nelze exportovat".
        const QString no = QStringLiteral("\nNelze exportovat");
        // The column tells where the value goes. "item:" sets that key on the first item, "codes:"
        // replaces the items with one per code, split as two code characters plus kind, and
        // anything else sets a header column.
        QTest::newRow("number cut to seven") << "DOKLAD" << QVariant(QStringLiteral("FV2026001"))
                                             << "Faktura č. FV2026001: číslo dokladu „FV2026001“ je delší než 7 znaků." + no;
        QTest::newRow("no abbreviation") << "EXTERNI_CISLO" << QVariant(QStringLiteral("  "))
                                         << "Faktura č. F1: odběratel nemá zkratku." + no;
        QTest::newRow("long abbreviation") << "EXTERNI_CISLO" << QVariant(QStringLiteral("ODBERATEL"))
                                           << "Faktura č. F1: zkratka odběratele „ODBERATEL“ je delší než 7 znaků." + no;
        QTest::newRow("no tax point") << "DATUM_ZD_PLNENI" << QVariant() << "Faktura č. F1 nemá vyplněné datum zdanitelného plnění." + no;
        QTest::newRow("no issue date") << "DATUM_ZALOZENI" << QVariant() << "Faktura č. F1 nemá vyplněné datum vystavení." + no;
        QTest::newRow("no due date") << "DATUM_SPLATNOSTI" << QVariant() << "Faktura č. F1 nemá vyplněné datum splatnosti." + no;
        QTest::newRow("foreign without rate") << "TUZEMSKA_MENA" << QVariant(QStringLiteral("F"))
                                              << "Faktura č. F1 nemá vyplněný kurz." + no;
        QTest::newRow("item without type") << "item:KOD_DPH" << QVariant() << "Faktura č. F1 nemá nastavený typ některé položky." + no;
        QTest::newRow("unknown kind") << "item:SAZBA_DPH" << QVariant(QStringLiteral("X"))
                                      << "U faktury č. F1 je neznámý druh DPH (0, N, V) některé položky." + no;
        QTest::newRow("long account") << "item:UCET_D" << QVariant(QStringLiteral("6021001"))
                                      << "Faktura č. F1: účet „6021001“ je delší než 6 znaků." + no;
        QTest::newRow("long code") << "item:KOD_DPH" << QVariant(QStringLiteral("210"))
                                   << "Faktura č. F1: kód DPH „210“ je delší než 2 znaky." + no;
        QTest::newRow("long cost centre") << "item:CISLO_STREDISKA" << QVariant(QStringLiteral("10001"))
                                          << "Faktura č. F1: číslo střediska „10001“ je delší než 4 znaky." + no;
        QTest::newRow("two codes on one rate") << "codes:21V,22V" << QVariant()
                                               << "Faktura č. F1 má více kódů DPH se stejnou sazbou: 21, 22." + no;
        QTest::newRow("one code on two rates") << "codes:21V,21N" << QVariant()
                                               << "Faktura č. F1 má kód DPH 21 u položek s různými sazbami." + no;
        // The four codes are given out of order, and the message lists them sorted, each on its
        // own line.
        QTest::newRow("four codes") << "codes:13V,10N,12V,11V" << QVariant()
                                    << "Faktura č. F1 má více než 3 různé kódy DPH:\n10\n11\n12\n13\n" + no;
    }
    void fibuRefusesWhatItCannotWriteWhole()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        ExportedInvoice invoice = plainInvoice();
        if (column.startsWith(QLatin1String("item:"))) {
            invoice.items.front()[column.mid(5)] = value;
        } else if (column.startsWith(QLatin1String("codes:"))) {
            invoice.items.clear();
            for (const QString& code : column.mid(6).split(QLatin1Char(',')))
                invoice.items.push_back(typedItem(code.left(2), code.mid(2)));
        } else {
            invoice.header[column] = value;
            // Foreign currency is only refused without a rate, so the plain invoice's rate 1.0 is
            // removed as well.
            if (column == QLatin1String("TUZEMSKA_MENA"))
                invoice.header[QStringLiteral("KURZ_SKUTECNY")] = QVariant();
        }
        FibuExport fibu;
        // A valid invoice goes first, so the check below shows that a refusal leaves earlier
        // output and ids untouched.
        QVERIFY(!fibu.addInvoice(plainInvoice()));
        const QByteArray before = fibu.bytes();
        QTEST(fibu.addInvoice(invoice).value_or(QString()), "message");
        QCOMPARE(fibu.bytes(), before);
        // Both invoices carry id 7, so a single entry shows the refused one was not recorded.
        QCOMPARE(fibu.writtenInvoices(), QList<qint64>{7});
    }

    // The rounding item has no type: it is written as "998" with blank account, code and cost
    // centre, and an invoice with two codes leaves its third VAT position blank.
    void fibuRecords()
    {
        ExportedInvoice invoice = plainInvoice();
        // Adds a second VAT code and a rounding item with no type, account, code or centre.
        invoice.items.push_back(typedItem(QStringLiteral("12"), QStringLiteral("N")));
        invoice.items.push_back({{QStringLiteral("POPIS"), roundingItemText()},
                                 {QStringLiteral("CENA_ZAKLAD"), QVariant::fromValue(dec("-0.400"))},
                                 {QStringLiteral("MNOZSTVI"), 1.0}});
        FibuExport fibu;
        QVERIFY(!fibu.addInvoice(invoice));
        const QList<QByteArray> lines = fibu.bytes().split('\n');
        QCOMPARE(lines.size(), 5); // four records and the empty rest after the last CR LF
        // Each line still ends with CR after the split on LF, hence the extra byte.
        QCOMPARE(lines[0].size(), FibuExport::kHeaderWidth + 1);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(lines[i].size(), FibuExport::kItemWidth + 1);
        QVERIFY(lines[4].isEmpty());
        // The header holds three 17-byte VAT positions at offsets 92, 109 and 126: a two-character
        // code and a 15-character amount in hundredths. Code 12 comes first with zero VAT, since
        // the header has no DPH_1, and code 21 follows with 21.00 written as 2100.
        QCOMPARE(lines[0].mid(92, 17), QByteArray("12000000000000000"));
        QCOMPARE(lines[0].mid(109, 17), QByteArray("21000000000002100"));
        QCOMPARE(lines[0].mid(126, 17), QByteArray(17, ' '));
        // The rounding record carries type 998 and the zero-padded document number, with base
        // −0.400 written as −40 hundredths in two signed 15-character fields.
        QCOMPARE(lines[3].left(48), QByteArray("P 99800000F1      -00000000000040-00000000000040"));
        QCOMPARE(lines[3].mid(48, 2), QByteArray("  "));
        QCOMPARE(lines[3].mid(100, 14), QByteArray(14, ' '));
    }

    // A ";", a line break or a tab in a text would shift every field after it.
    void acontoTextsKeepTheirFields()
    {
        ExportedInvoice invoice;
        invoice.id = 3;
        invoice.header = {{QStringLiteral("DOKLAD"), QStringLiteral("F1")},
                          {QStringLiteral("ANOTACE"), QStringLiteral("Praha; Brno\r\nzpět\t!")},
                          {QStringLiteral("KURS"), 1.0}};
        invoice.items = {{{QStringLiteral("POPIS"), QStringLiteral("a;b\nc")}, {QStringLiteral("MNOZSTVI"), 2.0}}};
        AcontoExport aconto;
        QVERIFY(!aconto.addInvoice(invoice));
        const QList<QByteArray> lines = aconto.bytes().split('\n');
        QCOMPARE(lines.size(), 3);
        // The separator counts stay at 39 for the header and 15 for the item, whatever separators
        // the texts contain.
        QCOMPARE(lines[0].count(';'), 39);
        QCOMPARE(lines[1].count(';'), 15);
        // A ";" becomes ",", CR and LF each become a space, the tab becomes a space, and ě is
        // written as its single Windows-1250 byte.
        QVERIFY(lines[0].contains(";Praha, Brno  zp\xECt !;"));
        QVERIFY(lines[1].contains(";a,b c;"));
        // Records end in CR LF, so a CR remains at each line's end after the split.
        QVERIFY(lines[0].endsWith('\r') && lines[1].endsWith('\r'));
    }

    // A character Windows-1250 lacks stops the run rather than turning into another.
    void unencodableTextRefused()
    {
        ExportedInvoice invoice;
        invoice.id = 3;
        // The Cyrillic company name cannot be encoded, and the message names the first offending
        // character.
        invoice.header = {{QStringLiteral("DOKLAD"), QStringLiteral("F1")},
                          {QStringLiteral("ODB_NAZEV_FIRMY"), QStringLiteral("ООО Москва")},
                          {QStringLiteral("KURS"), 1.0}};
        AcontoExport aconto;
        QCOMPARE(aconto.addInvoice(invoice).value_or(QString()),
                 QStringLiteral("Faktura č. F1 obsahuje znak „О“, který nelze zapsat v kódování Windows-1250.\nNelze exportovat"));
        // A refused invoice writes nothing and records no id.
        QVERIFY(aconto.bytes().isEmpty());
        QVERIFY(aconto.writtenInvoices().isEmpty());
    }
};

// The tests need no GUI, so QtTest's GUI-less main runs them.
QTEST_GUILESS_MAIN(TstExportFormats)
#include "tst_exportformats.moc"
