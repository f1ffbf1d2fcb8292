// The received invoices of the sample firm: the carriers' invoices for the latest transports they
// drove, one item naming the transport, with the carriers' account, the firm as recipient and
// payments as the firm pays them (most in full, one in part, one not yet).

#include "bench/SampleData.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/routines/DocumentItems.h"
#include "invoicing/InvoiceTotals.h"

#include <QDate>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace kvoro::sample {

namespace {

// Runs the query on the caller's transaction, binds each map entry as a named parameter and copies
// every fetched row, column by column, into a list of value lists. An empty result gives an empty
// list, so a caller's value(0) yields an empty row instead of failing.
QList<QVariantList> select(FbDatabase& database, FbTransaction& transaction, const QString& sql, const QVariantMap& params = {})
{
    FbStatement statement(&database, &transaction);
    statement.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.setParameter(it.key(), it.value());
    auto cursor = statement.openCursor();
    QList<QVariantList> result;
    while (cursor->fetchNext()) {
        QVariantList row;
        for (int i = 0; i < int(cursor->columns().size()); ++i)
            row.append(cursor->value(i));
        result.append(row);
    }
    return result;
}

} // namespace

// Inserts one received invoice per transport, each with one item and, except for the first, a
// payment. It returns how many invoices it inserted. It returns 0 and inserts nothing when no 'FP'
// series, no home currency or no VAT rates for today are found.
int fillReceivedInvoices(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today)
{
    // The seed is mixed with a different offset here than in the other fill functions, so this
    // stream of random values differs from theirs for the same seed.
    Random random(seed * 7919 + 3);
    // The row holds the series ID, its mask and the digit count that later pads the document
    // number.
    const QVariantList series = select(database, transaction,
                                       QStringLiteral("select first 1 ID, MASKA, DELKA_CISLIC from FAKT_PRIJATE_RADY where MASKA starting "
                                                      "with 'FP' order by ID"))
                                    .value(0);
    const QVariant home =
        select(database, transaction, QStringLiteral("select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T'")).value(0).value(0);
    // Three VAT rates valid on today; sazba2 is the only one an item uses below.
    const QVariantList rates =
        select(database, transaction, QStringLiteral("select SAZBA_0, SAZBA_1, SAZBA_2 from ALL_GET_SAZBYDPH_OF_DATE(:D)"),
               {{QStringLiteral("D"), today}})
            .value(0);
    if (series.isEmpty() || home.isNull() || rates.isEmpty())
        return 0;
    const InvoiceRates invoiceRates{rates.value(0).value<Decimal>(), rates.value(1).value<Decimal>(), rates.value(2).value<Decimal>()};
    // The recipient firm is ID 1. The left join leaves the bank columns null when the firm has no
    // bank. Its nine columns feed :F0 to :F8 in this order.
    const QVariantList firm = select(database, transaction,
                                     QStringLiteral("select F.NAZEV_FIRMY, F.ADRESA_ULICE, F.ADRESA_MESTO, F.ADRESA_PSC, F.ICO, F.DIC, "
                                                    "F.CISLO_UCTU, B.KOD_BANKY, B.NAZEV_BANKY from ALL_FIRMY F left join ALL_BANKY B "
                                                    "on B.ID = F.ID_BANKY where F.ID = 1"))
                                  .value(0);
    // The latest transports with a carrier of the address book, each billed by its carrier.
    const QList<QVariantList> transports = select(
        database, transaction,
        QStringLiteral("select first 6 P.ID, P.CISLO_PREPRAVY, P.DATUM_DOHODY, F.ID, F.NAZEV_FIRMY, F.ADRESA_ULICE, F.ADRESA_PSC, "
                       "F.ADRESA_MESTO, F.ADRESA_ID_STATY, F.ICO, F.DIC, F.CISLO_UCTU, B.KOD_BANKY, coalesce(F.SPLATNOST_FAKTUR, 14) "
                       "from SPE_PREPRAVY P join ALL_FIRMY F on F.ID = P.DOPRAVCE_ID left join ALL_BANKY B on B.ID = F.ID_BANKY "
                       "where P.DATUM_DOHODY <= :D order by P.DATUM_DOHODY desc, P.ID desc"),
        {{QStringLiteral("D"), today}});

    // Prepared once and reused for every invoice. Some placeholders fill two columns: :PUVODNI
    // gives the original document and the variable symbol, :DATUM gives the founding and tax
    // dates, and :C2 to :C5 give both the seat and the billing address. Both rates are fixed at 1
    // because the currency is the home one.
    FbStatement header(&database, &transaction);
    header.prepare(QStringLiteral(
        "insert into FAKT_PRIJATE (ID, ID_RADY, CISLO_DOKLADU, DOKLAD, PUVODNI_DOKLAD, VAR_SYMBOL, DATUM_ZALOZENI, DATUM_ZD_PLNENI, "
        "DATUM_SPLATNOSTI, DODAVATEL_ID_FIRMY, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_PSC, ADRESA_MESTO, ADRESA_ID_STATY, ICO, DIC, "
        "FAK_ADRESA_ULICE, FAK_ADRESA_PSC, FAK_ADRESA_MESTO, FAK_ADRESA_ID_STATY, DODAVATEL_UCET, DODAVATEL_BANKA, PRIJEMCE_ID_FIRMY, "
        "PRIJEMCE_NAZEV_FIRMY, PRIJEMCE_ULICE, PRIJEMCE_MESTO, PRIJEMCE_PSC, PRIJEMCE_ICO, PRIJEMCE_DIC, CISLO_UCTU, KOD_BANKY, "
        "NAZEV_BANKY, ZPUSOB_UHRADY, ANOTACE, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY, SAZBA_DPH_0, SAZBA_DPH_1, SAZBA_DPH_2, ZAKLAD_0, "
        "ZAKLAD_1, ZAKLAD_2, ZAKLAD_CELKEM, DPH_0, DPH_1, DPH_2, DPH_CELKEM, CENA_0, CENA_1, CENA_2, CENA_CELKEM) values (:ID, :RADA, "
        ":CISLO, :DOKLAD, :PUVODNI, :PUVODNI, :DATUM, :DATUM, :SPLATNO, :C0, :C1, :C2, :C3, :C4, :C5, :C6, :C7, :C2, :C3, :C4, :C5, "
        ":C8, :C9, 1, :F0, :F1, :F2, :F3, :F4, :F5, :F6, :F7, :F8, 'převodem', :ANOTACE, :MENA, 1, 1, :R0, :R1, :R2, :Z0, :Z1, :Z2, "
        ":ZC, :D0, :D1, :D2, :DC, :K0, :K1, :K2, :KC)"));
    // The item links the invoice to its transport through ID_PREPRAVY, with quantity 1.
    FbStatement item(&database, &transaction);
    item.prepare(QStringLiteral("insert into FAKT_PRIJATE_POL (ID_FAKTURY_PRIJATE, POPIS, CENA_ZAKLAD, DPH_PROCENTA, DPH_CASTKA, "
                                "CENA_S_DPH, MNOZSTVI, ID_PREPRAVY) values (:F, :P, :C, :D, :DC, :CS, 1, :T)"));
    FbStatement payment(&database, &transaction);
    payment.prepare(QStringLiteral("insert into FAKT_PRIJATE_UHRADY (ID_FAKT_PRIJATE, ANOTACE, CASTKA, DATUM, CISLO_DOKLADU) "
                                   "values (:F, :A, :C, :D, :B)"));
    int invoices = 0;
    for (const QVariantList& t : transports) {
        // The agreement date plus random.range(2, 6) days, never later than today. An agreement
        // made 3 days ago plus 5 days gives today.
        const QDate issued = std::min(today, t.value(2).toDate().addDays(random.range(2, 6)));
        // Whole hundreds with two decimals: 150 from the range gives 15000.00.
        const Decimal price = Decimal::fromDouble(random.range(60, 380) * 100.0, 2);
        const ItemPrice amounts = priceFromBase(price, invoiceRates.sazba2);
        // Totals come from the same single line as the item, with exact rounding, so the header
        // sums match the item row.
        const InvoiceTotals totals = computeTotals({{QString(), amounts.cenaZaklad, invoiceRates.sazba2, amounts.dphCastka, Decimal(1, 0)}},
                                                   invoiceRates, TotalRounding::Exact);
        // The ID is taken before the insert because the item and the payment both refer to it.
        const qint64 id = database.generatorValue(QStringLiteral("GEN_FAKT_PRIJATE_ID"), 1);
        // The number is the 1-based position among the invoices inserted by this call.
        const qint64 number = ++invoices;
        // The mask followed by the number padded with zeros to the series' digit count. A mask
        // "FP" with 5 digits and number 3 gives "FP00003".
        const QString doklad =
            series.value(1).toString() + QString::number(number).rightJustified(series.value(2).toInt(), QLatin1Char('0'));
        header.setParameter(QStringLiteral("ID"), id);
        header.setParameter(QStringLiteral("RADA"), series.value(0));
        header.setParameter(QStringLiteral("CISLO"), number);
        header.setParameter(QStringLiteral("DOKLAD"), doklad);
        // The year of issue followed by three random digits.
        header.setParameter(QStringLiteral("PUVODNI"), QStringLiteral("%1%2").arg(issued.year()).arg(random.range(100, 999)));
        header.setParameter(QStringLiteral("DATUM"), issued);
        // The due date is the issue date plus the carrier's due days (transport column 13, 14 when
        // the carrier has none).
        header.setParameter(QStringLiteral("SPLATNO"), issued.addDays(t.value(13).toInt()));
        // C0 to C9 take transport columns 3 to 12: the carrier's ID, name, street, postcode, city,
        // country, ICO, DIC, account and bank code.
        for (int c = 0; c < 10; ++c)
            header.setParameter(QStringLiteral("C%1").arg(c), t.value(3 + c));
        for (int c = 0; c < 9; ++c)
            header.setParameter(QStringLiteral("F%1").arg(c), firm.value(c));
        const QString text = QStringLiteral("Přeprava %1").arg(t.value(1).toString());
        header.setParameter(QStringLiteral("ANOTACE"), text);
        header.setParameter(QStringLiteral("MENA"), home);
        header.setParameter(QStringLiteral("R0"), QVariant::fromValue(invoiceRates.sazba0));
        header.setParameter(QStringLiteral("R1"), QVariant::fromValue(invoiceRates.sazba1));
        header.setParameter(QStringLiteral("R2"), QVariant::fromValue(invoiceRates.sazba2));
        for (int r = 0; r < 3; ++r) {
            header.setParameter(QStringLiteral("Z%1").arg(r), QVariant::fromValue(totals.zaklad[size_t(r)]));
            header.setParameter(QStringLiteral("D%1").arg(r), QVariant::fromValue(totals.dph[size_t(r)]));
            header.setParameter(QStringLiteral("K%1").arg(r), QVariant::fromValue(totals.cena[size_t(r)]));
        }
        header.setParameter(QStringLiteral("ZC"), QVariant::fromValue(totals.zakladCelkem));
        header.setParameter(QStringLiteral("DC"), QVariant::fromValue(totals.dphCelkem));
        header.setParameter(QStringLiteral("KC"), QVariant::fromValue(totals.cenaCelkem));
        // The header must exist before its item, which references its ID.
        header.execute();
        item.setParameter(QStringLiteral("F"), id);
        item.setParameter(QStringLiteral("P"), text);
        item.setParameter(QStringLiteral("C"), QVariant::fromValue(amounts.cenaZaklad));
        item.setParameter(QStringLiteral("D"), QVariant::fromValue(invoiceRates.sazba2));
        item.setParameter(QStringLiteral("DC"), QVariant::fromValue(amounts.dphCastka));
        item.setParameter(QStringLiteral("CS"), QVariant::fromValue(amounts.cenaSDph));
        item.setParameter(QStringLiteral("T"), t.value(0));
        item.execute();
        // The firm pays most in full, the second in part; the newest waits.
        if (invoices == 1)
            continue;
        // Half the total is computed through double and rounded to two decimals, for example
        // 18150.00 becomes 9075.00. Later invoices are paid in full.
        const Decimal paid = invoices == 2 ? Decimal::fromDouble(totals.cenaCelkem.toDouble() / 2, 2) : totals.cenaCelkem;
        payment.setParameter(QStringLiteral("F"), id);
        payment.setParameter(QStringLiteral("A"), QString(QStringLiteral("Úhrada ") + doklad));
        payment.setParameter(QStringLiteral("C"), QVariant::fromValue(paid));
        // The payment date falls random.range(3, 12) days after issue, never later than today.
        payment.setParameter(QStringLiteral("D"), std::min(today, issued.addDays(random.range(3, 12))));
        payment.setParameter(QStringLiteral("B"), QStringLiteral("BV%1").arg(number));
        payment.execute();
    }
    return invoices;
}

} // namespace kvoro::sample
