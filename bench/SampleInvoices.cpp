// The issued invoices of the sample firm: a year of them, up to today, in the year's series and in
// last year's, to the customers among the partners, most in crowns and some in euros, with their
// items, totals per VAT rate and rounding, payments as customers pay (most on time, some late,
// a few partly or over), and the older ones locked and exported as the accountant leaves them.

#include "bench/SampleData.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "invoicing/InvoiceTotals.h"

#include <QDate>
#include <QHash>
#include <QVariant>

#include <iterator>
#include <vector>

namespace kvoro::sample {

namespace {

// Holds one active customer as `fillInvoices` reads it. The values are bound to the header insert
// as C0 … C13 in select order, so the column order of that select and of the insert must stay in
// step.
struct Customer
{
    QVariantList values; // ID, name, addresses, states, IČO, DIČ
    int dueDays = 14;
};

// One issued-invoice series. `last` starts at 0 and is raised before each use, so the first
// invoice of a series gets number 1. `digits` is the width the number is zero-padded to in the
// document number.
struct Series
{
    qint64 id = 0;
    QString mask;
    int digits = 5;
    qint64 last = 0;
};

// Runs a select with named parameters and loads every row into memory, each row's values in column
// order. With no rows it returns an empty list, so callers' `.value(0)` yields an empty
// QVariantList, which they test with `isEmpty()`.
QList<QVariantList> rows(FbDatabase& database, FbTransaction& transaction, const QString& sql, const QVariantMap& params = {})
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

// Turns a computed double into a Decimal with two decimal places, the scale of the money columns.
Decimal money(double value)
{
    return Decimal::fromDouble(value, 2);
}

// Wraps a Decimal in a QVariant so it can be bound as a statement parameter.
QVariant decimalValue(const Decimal& value)
{
    return QVariant::fromValue(value);
}

} // namespace

// Inserts the five accounting item types and four supplementary invoice texts. Only the types are
// counted in the result. Quantity is fixed at 1 in the SQL itself.
int fillItemTypesAndTexts(FbDatabase& database, FbTransaction& transaction)
{
    struct Type
    {
        const char* kind;
        const char* text;
        const char* debit;
        const char* credit;
        const char* rate;
        const char* item;
        const char* price;
    };
    // `rate` is stored as SAZBA_DPH and also decides KOD_DPH. `price` is null except for storage
    // and accommodation, whose base prices are preset.
    static const Type types[] = {
        {"TRZ-DOP", "Tržby za dopravu", "311000", "602100", "V", "Přeprava zboží", nullptr},
        {"TRZ-MEZ", "Tržby za mezinárodní dopravu", "311000", "602200", "0", "Mezinárodní přeprava, osvobozeno od daně", nullptr},
        {"TRZ-SKL", "Tržby za skladování", "311000", "602300", "V", "Skladné", "850"},
        {"TRZ-MYT", "Přefakturace mýtného", "311000", "602400", "V", "Mýtné", nullptr},
        {"TRZ-UBY", "Přefakturace ubytování řidičů", "311000", "602500", "N", "Ubytování řidiče", "1200"},
    };
    FbStatement insert(&database, &transaction);
    insert.prepare(QStringLiteral("insert into ALL_TYPY_POLOZEK_FV (DRUH_POHYBU, POPIS, UCET_MD, UCET_D, KOD_DPH, SAZBA_DPH, "
                                  "POPIS_POLOZKY_FAKTURY, CENA_ZAKLAD, MNOZSTVI) values (:D, :P, :MD, :UD, :K, :S, :PP, :C, 1)"));
    for (const Type& t : types) {
        insert.setParameter(QStringLiteral("D"), QString::fromLatin1(t.kind));
        insert.setParameter(QStringLiteral("P"), QString::fromUtf8(t.text));
        insert.setParameter(QStringLiteral("MD"), QString::fromLatin1(t.debit));
        insert.setParameter(QStringLiteral("UD"), QString::fromLatin1(t.credit));
        // The zero rate gets the code OSV and every other rate gets T, so only TRZ-MEZ becomes
        // OSV.
        insert.setParameter(QStringLiteral("K"),
                            QString::fromLatin1(t.rate) == QLatin1String("0") ? QStringLiteral("OSV") : QStringLiteral("T"));
        insert.setParameter(QStringLiteral("S"), QString::fromLatin1(t.rate));
        insert.setParameter(QStringLiteral("PP"), QString::fromUtf8(t.item));
        // Types without a price get a null CENA_ZAKLAD. The listed prices are parsed from their
        // text and dereferenced directly.
        insert.setParameter(QStringLiteral("C"),
                            t.price ? QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(t.price))) : QVariant());
        insert.execute();
    }
    FbStatement text(&database, &transaction);
    text.prepare(QStringLiteral("insert into FAKT_VYDANE_DOPL_TEXTY (TEXT) values (:T)"));
    for (const char* line :
         {"Fakturujeme Vám za přepravu dle objednávky.", "Děkujeme za spolupráci.", "Daň odvede zákazník podle § 92a zákona o DPH.",
          "Při pozdní úhradě účtujeme úrok z prodlení podle nařízení vlády."}) {
        text.setParameter(QStringLiteral("T"), QString::fromUtf8(line));
        text.execute();
    }
    // Always 5, the size of the type table; the texts are not included.
    return int(std::size(types));
}

// Walks the working days of the year up to `today` and writes each invoice in one go: header,
// items, an optional rounding line and at most one payment. It collects the older ones and locks
// them all at the end. Every random draw happens in a fixed order, so the same seed and database
// give the same invoices.
int fillInvoices(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today)
{
    // The seed is transformed so this filler's stream is its own, yet still deterministic for the
    // seed.
    Random random(seed * 104729 + 19);
    QList<Customer> customers;
    // Up to 80 active customers other than the own company, ordered by ID, so the same database
    // yields the same customer list.
    for (const QVariantList& row :
         rows(database, transaction,
              QStringLiteral("select first 80 ID, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_ULICE2, ADRESA_MESTO, ADRESA_PSC, "
                             "ADRESA_ID_STATY, ICO, DIC, FAK_ADRESA_ULICE, FAK_ADRESA_ULICE2, FAK_ADRESA_MESTO, "
                             "FAK_ADRESA_PSC, FAK_ADRESA_ID_STATY, SPLATNOST_FAKTUR from ALL_FIRMY "
                             "where ZAKAZNIK = 'T' and ID <> 1 and coalesce(NEAKTIVNI, 'F') <> 'T' order by ID"))) {
        Customer customer;
        // Columns 0 … 13 go to the header; column 14 is the due period.
        customer.values = row.mid(0, 14);
        // A customer without a due period gets 14 days.
        customer.dueDays = row.value(14).isNull() ? 14 : row.value(14).toInt();
        customers.append(customer);
    }
    // Without customers nothing is written, not even locks.
    if (customers.isEmpty())
        return 0;
    // The own company (ID 1) with its bank, bound as S0 … S8 in this order. The left join keeps a
    // firm without a bank, with null bank columns.
    const QVariantList supplier = rows(database, transaction,
                                       QStringLiteral("select F.NAZEV_FIRMY, F.ADRESA_ULICE, F.ADRESA_MESTO, F.ADRESA_PSC, F.ICO, F.DIC, "
                                                      "F.CISLO_UCTU, B.KOD_BANKY, B.NAZEV_BANKY from ALL_FIRMY F left join ALL_BANKY B "
                                                      "on B.ID = F.ID_BANKY where F.ID = 1"))
                                      .value(0);
    // Series keyed by the year after the "FV" prefix, e.g. mask "FV2024" → 2024. Masks whose rest
    // is not a number are left out.
    QHash<int, Series> series; // by year
    for (const QVariantList& row :
         rows(database, transaction,
              QStringLiteral("select ID, MASKA, DELKA_CISLIC from FAKT_VYDANE_RADY where MASKA starting with 'FV'"))) {
        bool ok = false;
        const int year = row.value(1).toString().mid(2).toInt(&ok);
        if (ok)
            series.insert(year, Series{row.value(0).toLongLong(), row.value(1).toString(), row.value(2).toInt(), 0});
    }
    // A null result means no home currency row exists.
    const QVariant home =
        rows(database, transaction, QStringLiteral("select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T'")).value(0).value(0);
    const QVariant euro =
        rows(database, transaction, QStringLiteral("select first 1 ID from ALL_MENY where ZKRATKA_MENY = 'EUR'")).value(0).value(0);
    QStringList authors;
    for (const QVariantList& row :
         rows(database, transaction, QStringLiteral("select PRIHLASOVACI_JMENO from ALL_UZIVATELE where FLAGDEL = 'F'")))
        authors.append(row.value(0).toString());
    // With no undeleted users the author falls back to SYSDBA.
    if (authors.isEmpty())
        authors.append(QStringLiteral("SYSDBA"));
    // Loading and unloading places used in the transport item text.
    static const QStringList places = {QStringLiteral("Praha"),   QStringLiteral("Brno"),      QStringLiteral("Ostrava"),
                                       QStringLiteral("Plzeň"),   QStringLiteral("Olomouc"),   QStringLiteral("Zlín"),
                                       QStringLiteral("Jihlava"), QStringLiteral("Pardubice"), QStringLiteral("Mladá Boleslav"),
                                       QStringLiteral("Mnichov"), QStringLiteral("Vídeň"),     QStringLiteral("Bratislava"),
                                       QStringLiteral("Hamburk"), QStringLiteral("Katovice"),  QStringLiteral("Lipsko")};

    // DOKLAD feeds both the document number and the variable symbol, and DATUM both the issue and
    // taxable dates. The constant symbol and supplier ID 1 are fixed in the SQL.
    FbStatement header(&database, &transaction);
    header.prepare(QStringLiteral(
        "insert into FAKT_VYDANE (ID, ID_RADY, CISLO_DOKLADU, DOKLAD, VAR_SYMBOL, KONST_SYMBOL, DATUM_ZALOZENI, DATUM_ZD_PLNENI, "
        "DATUM_SPLATNOSTI, PRIJEMCE_ID_FIRMY, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_ULICE2, ADRESA_MESTO, ADRESA_PSC, ADRESA_ID_STATY, ICO, "
        "DIC, FAK_ADRESA_ULICE, FAK_ADRESA_ULICE2, FAK_ADRESA_MESTO, FAK_ADRESA_PSC, FAK_ADRESA_ID_STATY, DODAVATEL_ID_FIRMY, "
        "DODAVATEL_NAZEV_FIRMY, DODAVATEL_ULICE, DODAVATEL_MESTO, DODAVATEL_PSC, DODAVATEL_ICO, DODAVATEL_DIC, CISLO_UCTU, KOD_BANKY, "
        "NAZEV_BANKY, ZPUSOB_UHRADY, ANOTACE, ID_MENY, KURZ_ZADAVANY, KURZ_SKUTECNY, SAZBA_DPH_0, SAZBA_DPH_1, SAZBA_DPH_2, ZAKLAD_0, "
        "ZAKLAD_1, ZAKLAD_2, ZAKLAD_CELKEM, DPH_0, DPH_1, DPH_2, DPH_CELKEM, CENA_0, CENA_1, CENA_2, CENA_CELKEM, ZADAL) values (:ID, "
        ":RADA, :CISLO, :DOKLAD, :DOKLAD, '0308', :DATUM, :DATUM, :SPLATNO, :C0, :C1, :C2, :C3, :C4, :C5, :C6, :C7, :C8, :C9, :C10, "
        ":C11, :C12, :C13, 1, :S0, :S1, :S2, :S3, :S4, :S5, :S6, :S7, :S8, 'převodem', :ANOTACE, :MENA, :KURZ, :KURZ1, :R0, :R1, :R2, "
        ":Z0, :Z1, :Z2, :ZC, :D0, :D1, :D2, :DC, :K0, :K1, :K2, :KC, :ZADAL)"));
    FbStatement item(&database, &transaction);
    item.prepare(
        QStringLiteral("insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, CISLO_RADKU, POPIS, CENA_ZAKLAD, DPH_PROCENTA, DPH_CASTKA, "
                       "CENA_S_DPH, MNOZSTVI, ID_STREDISKA) values (:F, :R, :P, :C, :D, :DC, :CS, :M, 1)"));
    FbStatement payment(&database, &transaction);
    payment.prepare(QStringLiteral("insert into FAKT_VYDANE_UHRADY (ID_FAKT_VYDANE, ANOTACE, CASTKA, DATUM, CISLO_DOKLADU) "
                                   "values (:F, :A, :C, :D, :B)"));
    QList<qint64> toLock;
    QList<qint64> toExport;
    int invoices = 0;
    // 365 days from `today` − 364 through `today`, skipping Saturdays and Sundays.
    for (QDate day = today.addDays(-364); day <= today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        // Zero to three invoices per working day, about 1.5 on average.
        for (int n = random.range(0, 3); n > 0; --n) {
            // A day whose year has no FV series gets no invoices. Around New Year both years'
            // series are needed.
            auto found = series.find(day.year());
            if (found == series.end())
                continue;
            Series& s = found.value();
            const Customer& customer = random.pick(customers);
            // The VAT rates valid on that day. A day without rates skips the invoice after the
            // customer has already been drawn.
            const QVariantList rates =
                rows(database, transaction, QStringLiteral("select SAZBA_0, SAZBA_1, SAZBA_2 from ALL_GET_SAZBYDPH_OF_DATE(:D)"),
                     {{QStringLiteral("D"), day}})
                    .value(0);
            if (rates.isEmpty())
                continue;
            const InvoiceRates invoiceRates{rates.value(0).value<Decimal>(), rates.value(1).value<Decimal>(),
                                            rates.value(2).value<Decimal>()};
            // About a fifth of invoices are meant in euros. With no quote for the day, the invoice
            // falls back to crowns at rate 1.
            bool inEuro = !euro.isNull() && random.chance(20);
            QVariant entered = 1;
            double rate = 1;
            if (inEuro) {
                const QVariantList quote =
                    rows(database, transaction, QStringLiteral("select KURZ_ZADAVANY, KURZ from ALL_SEL_KURZ_OF_DATUM_MENA(:D, :M)"),
                         {{QStringLiteral("D"), day}, {QStringLiteral("M"), euro}})
                        .value(0);
                inEuro = !quote.isEmpty();
                if (inEuro) {
                    entered = quote.value(0);
                    rate = quote.value(1).toDouble();
                }
            }
            // Euro amounts are crown amounts divided by 25. E.g. a transport of 80 … 450 × 100 = 8
            // 000 … 45 000 CZK becomes 320 … 1 800 EUR.
            const double unit = inEuro ? 1.0 / 25.0 : 1.0;
            // The items: the transport, often toll and waiting time, now and then storage or a
            // driver's stay; an international transport in euros is free of VAT.
            struct Line
            {
                QString text;
                Decimal price;
                Decimal percent;
                double quantity;
            };
            std::vector<Line> lines;
            const QString from = random.pick(places);
            QString to = random.pick(places);
            // A route never starts and ends in the same city.
            if (to == from)
                to = QStringLiteral("Hradec Králové");
            // sazba2 serves as the standard rate. The transport line of a euro invoice takes
            // sazba0, and the driver's stay takes sazba1.
            const Decimal standard = invoiceRates.sazba2;
            lines.push_back({QStringLiteral("Přeprava %1 – %2").arg(from, to), money(random.range(80, 450) * 100 * unit),
                             inEuro ? invoiceRates.sazba0 : standard, 1});
            if (random.chance(60))
                lines.push_back(
                    {QStringLiteral("Mýtné"), money(random.range(300, 3200) * unit + random.range(0, 99) / 100.0), standard, 1});
            if (random.chance(25))
                lines.push_back({QStringLiteral("Čekací doba"), money(650 * unit), standard, double(random.range(1, 6))});
            if (random.chance(10))
                lines.push_back({QStringLiteral("Skladné"), money(850 * unit), standard, double(random.range(1, 14))});
            if (random.chance(8))
                lines.push_back({QStringLiteral("Ubytování řidiče"), money(random.range(900, 1500) * unit), invoiceRates.sazba1, 1});
            std::vector<InvoiceItem> items;
            for (const Line& line : lines) {
                // Each item's base and VAT come from `priceFromBase` on its base price and
                // percent, and the quantity is kept to three decimals.
                const ItemPrice price = priceFromBase(line.price, line.percent);
                items.push_back({line.text, price.cenaZaklad, line.percent, price.dphCastka, Decimal::fromDouble(line.quantity, 3)});
            }
            const InvoiceTotals totals = computeTotals(items, invoiceRates, TotalRounding::Units);
            // One generator value per invoice, taken even if the insert later fails.
            const qint64 id = database.generatorValue(QStringLiteral("GEN_FAKT_VYDANE_ID"), 1);
            // Numbering runs on within the year's series. E.g. mask "FV2024", 5 digits and number
            // 7 give "FV202400007".
            const qint64 number = ++s.last;
            const QString doklad = s.mask + QString::number(number).rightJustified(s.digits, QLatin1Char('0'));
            header.setParameter(QStringLiteral("ID"), id);
            header.setParameter(QStringLiteral("RADA"), s.id);
            header.setParameter(QStringLiteral("CISLO"), number);
            header.setParameter(QStringLiteral("DOKLAD"), doklad);
            header.setParameter(QStringLiteral("DATUM"), day);
            header.setParameter(QStringLiteral("SPLATNO"), day.addDays(customer.dueDays));
            // C0 … C13 come from the customer and S0 … S8 from the own company.
            for (int c = 0; c < 14; ++c)
                header.setParameter(QStringLiteral("C%1").arg(c), customer.values.value(c));
            for (int c = 0; c < 9; ++c)
                header.setParameter(QStringLiteral("S%1").arg(c), supplier.value(c));
            // The first line is always the transport, so the annotation is its route text cut to
            // 80 characters.
            header.setParameter(QStringLiteral("ANOTACE"), lines.front().text.left(80));
            header.setParameter(QStringLiteral("MENA"), inEuro ? euro : home);
            header.setParameter(QStringLiteral("KURZ"), entered);
            // Crown invoices bind 1 for both the entered and the actual rate.
            header.setParameter(QStringLiteral("KURZ1"), rate);
            header.setParameter(QStringLiteral("R0"), decimalValue(invoiceRates.sazba0));
            header.setParameter(QStringLiteral("R1"), decimalValue(invoiceRates.sazba1));
            header.setParameter(QStringLiteral("R2"), decimalValue(invoiceRates.sazba2));
            for (int r = 0; r < 3; ++r) {
                header.setParameter(QStringLiteral("Z%1").arg(r), decimalValue(totals.zaklad[size_t(r)]));
                header.setParameter(QStringLiteral("D%1").arg(r), decimalValue(totals.dph[size_t(r)]));
                header.setParameter(QStringLiteral("K%1").arg(r), decimalValue(totals.cena[size_t(r)]));
            }
            header.setParameter(QStringLiteral("ZC"), decimalValue(totals.zakladCelkem));
            header.setParameter(QStringLiteral("DC"), decimalValue(totals.dphCelkem));
            header.setParameter(QStringLiteral("KC"), decimalValue(totals.cenaCelkem));
            // The author draw comes after the line draws. Reordering any draw changes every later
            // invoice for the same seed.
            header.setParameter(QStringLiteral("ZADAL"), authors.at(random.below(int(authors.size()))));
            header.execute();
            int lineNumber = 0;
            const auto addItem = [&](const QString& text, const Decimal& base, const Decimal& percent, const Decimal& vat,
                                     const Decimal& gross, const Decimal& quantity, int lineNo) {
                item.setParameter(QStringLiteral("F"), id);
                item.setParameter(QStringLiteral("R"), lineNo);
                item.setParameter(QStringLiteral("P"), text);
                item.setParameter(QStringLiteral("C"), decimalValue(base));
                item.setParameter(QStringLiteral("D"), decimalValue(percent));
                item.setParameter(QStringLiteral("DC"), decimalValue(vat));
                item.setParameter(QStringLiteral("CS"), decimalValue(gross));
                item.setParameter(QStringLiteral("M"), quantity.toDouble());
                item.execute();
            };
            // Ordinary items are numbered from 1 and their gross price is base plus VAT.
            for (const InvoiceItem& i : items)
                addItem(i.popis, i.cenaZaklad, i.dphProcenta, i.dphCastka, i.cenaZaklad + i.dphCastka, i.mnozstvi, ++lineNumber);
            // The rounding line is written only when nonzero. It uses the fixed line number
            // kRoundingLine, zero VAT, and equal base and gross.
            if (totals.rounding != Decimal(0, 0))
                addItem(roundingItemText(), totals.rounding, Decimal(0, 0), Decimal(0, 0), totals.rounding, Decimal(1, 0), kRoundingLine);

            // Customers pay: most within their due period, some late, a few in part or too much.
            const QDate due = day.addDays(customer.dueDays);
            // The amount due is the rounded grand total.
            const Decimal total = totals.cenaCelkem;
            const auto pay = [&](const Decimal& amount, const QDate& date) {
                payment.setParameter(QStringLiteral("F"), id);
                payment.setParameter(QStringLiteral("A"), QString(QStringLiteral("Úhrada ") + doklad));
                payment.setParameter(QStringLiteral("C"), decimalValue(amount));
                payment.setParameter(QStringLiteral("D"), date);
                payment.setParameter(QStringLiteral("B"), QStringLiteral("BV%1").arg(date.toString(QStringLiteral("yyMMdd"))));
                payment.execute();
            };
            // One draw of 0 … 99 decides payment. For invoices past due: 0–79 pay in full between
            // 10 days before and 12 after the due date, 80–85 pay half, 86–87 overpay by 100
            // units, and 88–99 stay unpaid. For invoices not yet due, 0–29 pay 2 … 10 days after
            // issue. No payment date is ever after `today`.
            const int chance = random.below(100);
            if (due < today) {
                if (chance < 80)
                    pay(total, std::min(today, due.addDays(random.range(-10, 12))));
                else if (chance < 86)
                    pay(money(total.toDouble() / 2), std::min(today, due.addDays(random.range(0, 20))));
                else if (chance < 88)
                    pay(total + money(100 * unit), std::min(today, due.addDays(random.range(-5, 5))));
            } else if (chance < 30) {
                pay(total, std::min(today, day.addDays(random.range(2, 10))));
            }
            // Invoices issued more than 60 days before `today` are locked, and about 70 % of those
            // are marked exported.
            if (day < today.addDays(-60)) {
                toLock.append(id);
                if (random.chance(70))
                    toExport.append(id);
            }
            ++invoices;
        }
    }
    // The accountant locks the months that are closed; most of them went to accounting.
    FbStatement lock(&database, &transaction);
    lock.prepare(QStringLiteral("update FAKT_VYDANE set UZAVRENO = 'T', VYEXPORTOVANO = :E where ID = :ID"));
    for (qint64 id : toLock) {
        lock.setParameter(QStringLiteral("E"), toExport.contains(id) ? QStringLiteral("T") : QStringLiteral("F"));
        lock.setParameter(QStringLiteral("ID"), id);
        lock.execute();
    }
    // Counts headers only, not items or payments.
    return invoices;
}

// Reads, per series of `relation`, the highest document number and the existing generators, and
// commits that read. It then creates any missing generator named prefix + series ID and sets each
// one to that highest number. Series without documents keep their generators untouched.
void setSeriesCounters(FbDatabase& database, const QString& relation, const QString& generatorPrefix)
{
    // Each series counts on from its last invoice; the counters are metadata, made outside the data's transaction.
    FbTransaction transaction(&database);
    transaction.start();
    const QList<QVariantList> last =
        rows(database, transaction, QStringLiteral("select ID_RADY, max(CISLO_DOKLADU) from %1 group by ID_RADY").arg(relation));
    const QList<QVariantList> existing =
        rows(database, transaction,
             QStringLiteral("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where RDB$GENERATOR_NAME starting with '%1'")
                 .arg(generatorPrefix));
    // The read must commit before the generator statements, which run on their own outside this
    // transaction.
    transaction.commit();
    QStringList names;
    for (const QVariantList& row : existing)
        names.append(row.value(0).toString());
    for (const QVariantList& row : last) {
        const QString generator = generatorPrefix + QString::number(row.value(0).toLongLong());
        // Only missing generators are created; existing ones are just reset.
        if (!names.contains(generator))
            database.executeImmediate(QStringLiteral("create generator ") + generator);
        // Set to the highest number, so the next increment by 1 gives the following number.
        database.executeImmediate(QStringLiteral("set generator %1 to %2").arg(generator).arg(row.value(1).toLongLong()));
    }
}

// Aligns the issued-invoice series' generators with the invoices `fillInvoices` wrote.
void setInvoiceCounters(FbDatabase& database)
{
    setSeriesCounters(database, QStringLiteral("FAKT_VYDANE"), QStringLiteral("GEN_FAKT_VYDANE_CISLO"));
}

} // namespace kvoro::sample
