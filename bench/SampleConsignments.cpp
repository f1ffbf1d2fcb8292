// The consignments of the sample forwarding desk: a year of customer orders in the current
// series, with their parties taken from the address book, goods lines, the price item and the
// states a dispatcher would have set.

#include "bench/SampleData.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"

#include <QDate>
#include <QHash>
#include <QVariant>

namespace kvoro::sample {

namespace {

// Runs one select in the caller's transaction and returns every row as a list of values, one entry
// per result column in select order. Callers index the columns by their place in the select list.
// The whole result is held in memory, which suits the bounded lookups below.
QList<QVariantList> selectRows(FbDatabase& database, FbTransaction& transaction, const QString& sql)
{
    FbStatement statement(&database, &transaction);
    statement.prepare(sql);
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

// Quantities and money are bound as a Decimal with three decimal places, the form every weight,
// volume, rate and price below is written in.
QVariant amount(double value)
{
    return QVariant::fromValue(Decimal::fromDouble(value, 3));
}

// One kind of freight; weightPerColli scales each goods line's gross weight, so steel coils at
// 1500 kg per colli outweigh cartons of electronics at 18.
struct Goods
{
    const char* kind;
    const char* unit;
    const char* packing;
    int weightPerColli; // kg
};

} // namespace

// Writes `count` consignments dated across the year before `today`, each with a header, one to
// three goods lines and one invoice item, and returns how many were written. It only reads the
// address book, series, states, terms and currencies, so those must be filled first in the same
// transaction. Without a customer, four places, a series, a delivery term or a home currency it
// writes nothing and returns 0.
int fillConsignments(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today, int count)
{
    // The seed is mixed so this stream differs from the other streams built from the same seed;
    // the same seed and today give the same consignments.
    Random random(seed * 7919 + 31);
    // Companies: id, name, street, city, postal code, state, invoicing name, street, city, postal code,
    // state, ICO, DIC.
    const QList<QVariantList> customers = selectRows(
        database, transaction,
        QStringLiteral(
            "select first 60 ID, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, ADRESA_ID_STATY, "
            "coalesce(FAK_NAZEV_FIRMY, NAZEV_FIRMY), coalesce(FAK_ADRESA_ULICE, ADRESA_ULICE), coalesce(FAK_ADRESA_MESTO, ADRESA_MESTO), "
            "coalesce(FAK_ADRESA_PSC, ADRESA_PSC), coalesce(FAK_ADRESA_ID_STATY, ADRESA_ID_STATY), ICO, DIC from ALL_FIRMY "
            "where ZAKAZNIK = 'T' and ID <> 1 and coalesce(NEAKTIVNI, 'F') <> 'T' order by ID"));
    // Parties come from any active company except the own firm (ID 1), newest first. Their first
    // six columns line up with the S, R, N and V parameter groups (0 to 5).
    const QList<QVariantList> places = selectRows(
        database, transaction,
        QStringLiteral("select first 120 ID, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, ADRESA_ID_STATY from ALL_FIRMY "
                       "where ID <> 1 and coalesce(NEAKTIVNI, 'F') <> 'T' order by ID desc"));
    const QList<QVariantList> series = selectRows(
        database, transaction, QStringLiteral("select ID, NAZEV_RADY, ID_STREDISKA from SPE_RADY_ZASILEK where FLAGDEL = 'F' order by ID"));
    // The states are read in ID order, and the choice below picks by position. The order the
    // states were inserted in therefore decides which is last and which ones old orders reach.
    const QList<QVariantList> states =
        selectRows(database, transaction, QStringLiteral("select ID, ZKRATKA, VYRIZENA from SPE_STAVY_ZASILEK order by ID"));
    const QList<QVariantList> terms =
        selectRows(database, transaction, QStringLiteral("select ID, NAZEV from SPE_DODACI_PODMINKY order by ID"));
    const QVariant home =
        selectRows(database, transaction, QStringLiteral("select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T'")).value(0).value(0);
    // The newest EUR rate, by the highest rate row ID: currency ID, quoted rate, amount of
    // currency. An empty list means there is no EUR rate, and every consignment is then priced in
    // the home currency.
    const QVariantList euro =
        selectRows(database, transaction,
                   QStringLiteral("select first 1 M.ID, K.KURZ_ZADAVANY, K.MNOZSTVI_MENY from ALL_MENY M "
                                  "join ALL_KURZY K on K.ID_MENY = M.ID where M.ZKRATKA_MENY = 'EUR' order by K.ID desc"))
            .value(0);
    // The users ZADAL and ZAPSAL are drawn from; SYSDBA is used when the table has none, so the
    // pick below always has a choice.
    QStringList users;
    for (const QVariantList& row :
         selectRows(database, transaction, QStringLiteral("select PRIHLASOVACI_JMENO from ALL_UZIVATELE where FLAGDEL = 'F'")))
        users.append(row.value(0).toString().trimmed());
    if (users.isEmpty())
        users.append(QStringLiteral("SYSDBA"));
    if (customers.isEmpty() || places.size() < 4 || series.isEmpty() || terms.isEmpty() || home.isNull())
        return 0;

    static const QList<Goods> goods = {{"Palety EUR", "pal", "paleta", 420},     {"Kartony s elektronikou", "ks", "karton", 18},
                                       {"Ocelové svitky", "t", "volně", 1500},   {"Stavební materiál", "pal", "paleta", 900},
                                       {"Nápoje", "pal", "fólie", 780},          {"Díly pro automobilky", "box", "gitterbox", 350},
                                       {"Papír v rolích", "role", "volně", 600}, {"Nábytek", "ks", "karton", 60}};

    // The customer's thirteen columns fill both the orderer and the payer: the orderer takes the
    // address (columns 1 to 5), the payer the invoicing name and address (6 to 10), and both take
    // ICO and DIC (11, 12). The home amount goes into four columns with zero costs, so revenue and
    // profit both equal the price.
    FbStatement header(&database, &transaction);
    header.prepare(QStringLiteral(
        "insert into SPE_ZASILKY (ID, ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, DATUM_OBJEDNANI, "
        "ID_DODACI_PODMINKY, DODACI_PODMINKY, ZADAL, ZAPSAL, POZICE_OBJEDNAVATELE, OBJEDNAVATEL_ID, OBJEDNAVATEL_NAZEV_FIRMY, "
        "OBJEDNAVATEL_ULICE, OBJEDNAVATEL_MESTO, OBJEDNAVATEL_PSC, OBJEDNAVATEL_STAT_ID, OBJEDNAVATEL_ICO, OBJEDNAVATEL_DIC, PLATCE_ID, "
        "PLATCE_NAZEV_FIRMY, PLATCE_ULICE, PLATCE_MESTO, PLATCE_PSC, PLATCE_STAT_ID, PLATCE_ICO, PLATCE_DIC, ODESILATEL_ID, "
        "ODESILATEL_NAZEV_FIRMY, ODESILATEL_ULICE, ODESILATEL_MESTO, ODESILATEL_PSC, ODESILATEL_STAT_ID, PRIJEMCE_ID, "
        "PRIJEMCE_NAZEV_FIRMY, PRIJEMCE_ULICE, PRIJEMCE_MESTO, PRIJEMCE_PSC, PRIJEMCE_STAT_ID, NAKLADKA_ID, NAKLADKA_MISTO, "
        "NAKLADKA_ULICE, NAKLADKA_MESTO, NAKLADKA_PSC, NAKLADKA_STAT_ID, NAKLADKA_DATUM_OD, NAKLADKA_CAS_OD, NAKLADKA_DATUM_DO, "
        "NAKLADKA_CAS_DO, VYKLADKA_ID, VYKLADKA_MISTO, VYKLADKA_ULICE, VYKLADKA_MESTO, VYKLADKA_PSC, VYKLADKA_STAT_ID, "
        "VYKLADKA_DATUM_OD, VYKLADKA_DATUM_DO, COLLI, BRUTTO, KUBATURA, LOZNE_METRY, HODNOTA_ZBOZI_CASTKA, HODNOTA_ZBOZI_MENA_ID, "
        "CASTKA_VALUTY, CASTKA_VALUTY_FAKTUROVANA, MENA_ID, KURZ_ZADAVANY, KURZ_SKUTECNY, CASTKA_DOMACI, CASTKA_DOMACI_FAKTUROVANA, "
        "CELKEM_VYNOSY, CELKEM_NAKLADY, CELKEM_ZISK, ID_STAVY_ZASILEK, VYRIZENO, STORNO, UZAVRENO, VRACENE_PALETY, "
        "DATUM_SPLATNOSTI_FV, DATUM_UHRAZENI_VYDANE_FAKT) values (:ID, 1, :STREDISKO, :RADA, :NAZEV_RADY, :CISLO, :ROK, "
        ":CISLO_ZASILKY, :DATUM, :PODMINKY, :PODMINKY_NAZEV, :ZADAL, :ZADAL, :POZICE, :O0, :O1, :O2, :O3, :O4, :O5, :O11, :O12, :O0, :O6, "
        ":O7, :O8, :O9, :O10, :O11, :O12, :S0, :S1, :S2, :S3, :S4, :S5, :R0, :R1, :R2, :R3, :R4, :R5, :N0, :N1, :N2, :N3, :N4, :N5, "
        ":NAKL_OD, '07:00', :NAKL_DO, '15:00', :V0, :V1, :V2, :V3, :V4, :V5, :VYKL_OD, :VYKL_DO, :COLLI, :BRUTTO, :KUBATURA, :LDM, "
        ":HODNOTA, :DOMACI_MENA, :CENA, :CENA, :MENA, :KURZ, :KURZ1, :DOMACI, :DOMACI, :DOMACI, 0, :DOMACI, :STAV, :VYRIZENO, :STORNO, "
        ":UZAVRENO, :PALETY, :SPLATNOST, :UHRAZENO)"));
    FbStatement line(&database, &transaction);
    line.prepare(QStringLiteral(
        "insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI, MERNA_JEDNOTKA, POCET_JEDNOTEK, COLLI, OBAL, BRUTTO, "
        "KUBATURA, LOZNE_METRY, NAKLADKA_MISTO, NAKLADKA_MESTO, VYKLADKA_MISTO, VYKLADKA_MESTO) values (:Z, :R, :DRUH, :MJ, :POCET, "
        ":COLLI, :OBAL, :BRUTTO, :KUBATURA, :LDM, :NM, :NMESTO, :VM, :VMESTO)"));
    FbStatement item(&database, &transaction);
    item.prepare(QStringLiteral("insert into SPE_ZASILKY_FAKT_POL (ID_ZASILKY, POPIS, CENA_ZAKLAD, DPH_PROCENTA, DPH_CASTKA, CENA_S_DPH, "
                                "MNOZSTVI, FLAG) values (:Z, :POPIS, :CENA, 21, :DPH, :S_DPH, :MNOZSTVI, :FLAG)"));

    // Numbers count from 1 within each series during this run only; setConsignmentCounters later
    // brings the series sequences up to the highest number written.
    QHash<qint64, qint64> lastNumber; // per series
    const QDate first = today.addDays(-365);
    int made = 0;
    for (int n = 0; n < count; ++n) {
        // The dates spread evenly with integer arithmetic. With count 730 two consignments fall on
        // each day: n = 0 is exactly a year back, and n = 729 gives 729 × 365 / 730 = 364 days on,
        // the day before today.
        const QDate date = first.addDays(qint64(n) * 365 / count);
        const QVariantList& s = series.at(random.below(int(series.size())));
        const qint64 seriesId = s.value(0).toLongLong();
        const qint64 number = ++lastNumber[seriesId];
        const QVariantList& customer = customers.at(random.below(int(customers.size())));
        // The customer sometimes ships the goods itself. Loading and unloading likewise sometimes
        // repeat the sender and the recipient.
        const QVariantList& sender = random.chance(40) ? customer : places.at(random.below(int(places.size())));
        const QVariantList& loading = random.chance(50) ? sender : places.at(random.below(int(places.size())));
        const QVariantList& recipient = places.at(random.below(int(places.size())));
        const QVariantList& unloading = random.chance(60) ? recipient : places.at(random.below(int(places.size())));
        const QVariantList& t = terms.at(random.below(int(terms.size())));
        const bool inEuro = !euro.isEmpty() && random.chance(35);
        // The rate is read through its text. The rate per unit: 24.3 quoted for 1 EUR gives 24.3,
        // so 1000 EUR becomes 24 300 at home. The amount of currency is kept at least 1, so the
        // division always has a divisor.
        const double quoted = inEuro ? euro.value(1).toString().toDouble() : 1.0;
        const int quotedAmount = inEuro ? std::max(1, euro.value(2).toInt()) : 1;
        const double unitRate = quoted / quotedAmount;
        // EUR prices are whole euros; home prices are multiples of 500.
        const double price = inEuro ? random.range(450, 2600) : random.range(4, 80) * 500.0;
        const double domestic = price * unitRate;
        const int age = int(date.daysTo(today));
        // Older orders are further along: delivered, invoiced, settled; a few were cancelled.
        int stateIndex = 0;
        // With the ten states of fillConsignmentStates: a rare draw takes the last state (STORNO).
        // Orders older than 60 days take positions 6 to 8 (FP, FV, VYRIZ), those older than 14
        // days 3 to 5, and newer ones 0 to 2. The min with size − 2 keeps these branches off the
        // last state.
        if (!states.isEmpty()) {
            if (random.chance(3))
                stateIndex = int(states.size()) - 1;
            else if (age > 60)
                stateIndex = std::min(int(states.size()) - 2, 6 + random.below(3));
            else if (age > 14)
                stateIndex = std::min(int(states.size()) - 2, 3 + random.below(3));
            else
                stateIndex = random.below(std::min(3, int(states.size())));
        }
        const QVariantList state = states.value(stateIndex);
        // A cancellation is recognised by the state's code, not by its position.
        const bool cancelled = state.value(1).toString() == QLatin1String("STORNO");
        const bool invoiced = age > 45 && !cancelled;
        const QDate due = date.addDays(30);
        // Only invoiced orders can be paid; orders older than 90 days are nearly always paid,
        // younger ones about half the time.
        const bool paid = invoiced && (age > 90 ? !random.chance(8) : random.chance(50));

        // The ID is taken from the generator before the insert, so the goods lines and the invoice
        // item can point at it.
        const qint64 id = database.generatorValue(QStringLiteral("GEN_SPE_ZASILKY_ID"), 1);
        const Goods& g = goods.at(random.below(int(goods.size())));
        const int lines = 1 + random.below(3);
        int colli = 0;
        double weight = 0;
        double volume = 0;
        double metres = 0;
        struct Line
        {
            int colli;
            double weight;
            double volume;
            double metres;
        };
        QList<Line> lineValues;
        for (int l = 1; l <= lines; ++l) {
            const int c = random.range(1, 33);
            // The weight is the colli times the goods' weight per colli times a factor of 0.80 to
            // 1.19: 10 pallets at factor 1.00 give 4200 kg. Each colli adds 1.2 of volume and 0.4
            // loading metres.
            const Line v{c, c * g.weightPerColli * (0.8 + random.below(40) / 100.0), c * 1.2, c * 0.4};
            colli += v.colli;
            weight += v.weight;
            volume += v.volume;
            metres += v.metres;
            lineValues.append(v);
        }
        header.setParameter(QStringLiteral("ID"), id);
        // A series with no cost centre files its consignments under centre 1.
        header.setParameter(QStringLiteral("STREDISKO"), s.value(2).isNull() ? QVariant(1) : s.value(2));
        header.setParameter(QStringLiteral("RADA"), seriesId);
        header.setParameter(QStringLiteral("NAZEV_RADY"), s.value(1).toString().trimmed());
        header.setParameter(QStringLiteral("CISLO"), number);
        header.setParameter(QStringLiteral("ROK"), date.year());
        // The editor's default format: series, slash, five-digit number.
        header.setParameter(QStringLiteral("CISLO_ZASILKY"),
                            QStringLiteral("%1/%2").arg(s.value(1).toString().trimmed()).arg(number, 5, 10, QLatin1Char('0')));
        header.setParameter(QStringLiteral("DATUM"), date);
        header.setParameter(QStringLiteral("PODMINKY"), t.value(0));
        header.setParameter(QStringLiteral("PODMINKY_NAZEV"), t.value(1).toString().trimmed());
        header.setParameter(QStringLiteral("ZADAL"), users.at(random.below(int(users.size()))));
        header.setParameter(QStringLiteral("POZICE"),
                            random.chance(60) ? QVariant(QStringLiteral("PO-%1").arg(random.range(10000, 99999))) : QVariant());
        // Columns 0 to 12 of the customer row become O0 to O12, in select order.
        for (int i = 0; i <= 12; ++i)
            header.setParameter(QStringLiteral("O%1").arg(i), customer.value(i));
        for (int i = 0; i <= 5; ++i) {
            header.setParameter(QStringLiteral("S%1").arg(i), sender.value(i));
            header.setParameter(QStringLiteral("R%1").arg(i), recipient.value(i));
            header.setParameter(QStringLiteral("N%1").arg(i), loading.value(i));
            header.setParameter(QStringLiteral("V%1").arg(i), unloading.value(i));
        }
        // The loading window is the first and second day after the order, the unloading window the
        // third and fourth.
        header.setParameter(QStringLiteral("NAKL_OD"), date.addDays(1));
        header.setParameter(QStringLiteral("NAKL_DO"), date.addDays(2));
        header.setParameter(QStringLiteral("VYKL_OD"), date.addDays(3));
        header.setParameter(QStringLiteral("VYKL_DO"), date.addDays(4));
        header.setParameter(QStringLiteral("COLLI"), colli);
        header.setParameter(QStringLiteral("BRUTTO"), amount(weight));
        header.setParameter(QStringLiteral("KUBATURA"), amount(volume));
        header.setParameter(QStringLiteral("LDM"), amount(metres));
        header.setParameter(QStringLiteral("HODNOTA"), amount(random.range(50, 2000) * 1000.0));
        header.setParameter(QStringLiteral("DOMACI_MENA"), home);
        header.setParameter(QStringLiteral("CENA"), amount(price));
        header.setParameter(QStringLiteral("MENA"), inEuro ? euro.value(0) : home);
        header.setParameter(QStringLiteral("KURZ"), amount(quoted));
        // The rate per unit is bound as a plain double, not a three-decimal Decimal.
        header.setParameter(QStringLiteral("KURZ1"), unitRate);
        header.setParameter(QStringLiteral("DOMACI"), amount(domestic));
        header.setParameter(QStringLiteral("STAV"), state.value(0));
        // Settled follows the chosen state's VYRIZENA flag.
        header.setParameter(QStringLiteral("VYRIZENO"),
                            state.value(2).toString() == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("F"));
        header.setParameter(QStringLiteral("STORNO"), cancelled ? QStringLiteral("T") : QStringLiteral("F"));
        // Orders older than 120 days are closed.
        header.setParameter(QStringLiteral("UZAVRENO"), age > 120 ? QStringLiteral("T") : QStringLiteral("F"));
        header.setParameter(QStringLiteral("PALETY"), random.chance(70) ? QStringLiteral("T") : QStringLiteral("F"));
        header.setParameter(QStringLiteral("SPLATNOST"), invoiced ? QVariant(due) : QVariant());
        // Payment falls between 10 days before and 25 days after the due date.
        header.setParameter(QStringLiteral("UHRAZENO"), paid ? QVariant(due.addDays(random.range(-10, 25))) : QVariant());
        header.execute();
        // The goods lines reuse one prepared statement and are numbered from 1.
        for (int l = 0; l < lineValues.size(); ++l) {
            const Line& v = lineValues.at(l);
            line.setParameter(QStringLiteral("Z"), id);
            line.setParameter(QStringLiteral("R"), l + 1);
            line.setParameter(QStringLiteral("DRUH"), QString::fromUtf8(g.kind));
            line.setParameter(QStringLiteral("MJ"), QString::fromLatin1(g.unit));
            line.setParameter(QStringLiteral("POCET"), v.colli);
            line.setParameter(QStringLiteral("COLLI"), v.colli);
            line.setParameter(QStringLiteral("OBAL"), QString::fromUtf8(g.packing));
            line.setParameter(QStringLiteral("BRUTTO"), amount(v.weight));
            line.setParameter(QStringLiteral("KUBATURA"), amount(v.volume));
            line.setParameter(QStringLiteral("LDM"), amount(v.metres));
            // The line repeats the loading and unloading place names (column 1) and cities (column
            // 3).
            line.setParameter(QStringLiteral("NM"), loading.value(1));
            line.setParameter(QStringLiteral("NMESTO"), loading.value(3));
            line.setParameter(QStringLiteral("VM"), unloading.value(1));
            line.setParameter(QStringLiteral("VMESTO"), unloading.value(3));
            line.execute();
        }
        // One invoice item carrying the whole price, with VAT at the 21 per cent written in the
        // statement: a price of 1000 gives 210 VAT and 1210 in total.
        item.setParameter(QStringLiteral("Z"), id);
        item.setParameter(QStringLiteral("POPIS"), QVariant());
        item.setParameter(QStringLiteral("CENA"), amount(price));
        item.setParameter(QStringLiteral("DPH"), amount(price * 0.21));
        item.setParameter(QStringLiteral("S_DPH"), amount(price * 1.21));
        item.setParameter(QStringLiteral("MNOZSTVI"), 1.0);
        item.setParameter(QStringLiteral("FLAG"), QStringLiteral("C"));
        item.execute();
        ++made;
    }
    return made;
}

// Brings each consignment series' sequence up to the highest number in SPE_ZASILKY. It runs after
// fillSampleData's commit, and a series with no consignments keeps its sequence.
void setConsignmentCounters(FbDatabase& database)
{
    // Each series' counter stands at its last consignment, so the next one the editor numbers follows.
    const QList<QVariantList> counters = [&] {
        // The maxima are read in a short transaction of their own, committed before any sequence
        // statement is executed.
        FbTransaction transaction(&database);
        transaction.start();
        auto result =
            selectRows(database, transaction,
                       QStringLiteral("select ID_RADA, max(CISLO_V_RADE) from SPE_ZASILKY where ID_RADA is not null group by ID_RADA"));
        transaction.commit();
        return result;
    }();
    for (const QVariantList& row : counters) {
        // The sequence is named by the series ID: series 3 has GEN_SPE_RADA_ZASILEK_CISLO_3.
        const QString generator = QStringLiteral("GEN_SPE_RADA_ZASILEK_CISLO_%1").arg(row.value(0).toLongLong());
        const qint64 last = row.value(1).toLongLong();
        // Any exception from create is swallowed, and the restart below runs in every case.
        try {
            database.executeImmediate(QStringLiteral("create sequence ") + generator);
        } catch (const std::exception&) {
            // It exists already.
        }
        database.executeImmediate(QStringLiteral("alter sequence %1 restart with %2").arg(generator).arg(last));
    }
}

} // namespace kvoro::sample
