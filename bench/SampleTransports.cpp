// The plates and transports of the sample forwarding desk: the own fleet's tractors with their
// usual semi-trailers, the hired carriers' vehicles, and a year of transports on them, priced by
// the carrier and invoiced as agreed.

#include "bench/SampleData.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"

#include <QDate>
#include <QHash>
#include <QVariant>

namespace kvoro::sample {

namespace {

// Runs the query without parameters and copies every fetched row, column by column, into a list.
// No rows gives an empty list.
QList<QVariantList> rowsOf(FbDatabase& database, FbTransaction& transaction, const QString& sql)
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

// Converts an amount to a three-decimal Decimal wrapped for binding, for example 900.0 becomes
// 900.000.
QVariant money(double value)
{
    return QVariant::fromValue(Decimal::fromDouble(value, 3));
}

// Returns the first column of the first row, or a null QVariant when the query finds nothing,
// because value(0) on an empty list returns a default.
QVariant firstOf(FbDatabase& database, FbTransaction& transaction, const QString& sql)
{
    return rowsOf(database, transaction, sql).value(0).value(0);
}

} // namespace

// Inserts plates for the own fleet (firm 1), then one to three tractor and trailer pairs for each
// of up to 25 active carriers, then marks some motor plates as free or reserved for the current
// user. The return value counts inserted plates only, not the marks.
int fillPlates(FbDatabase& database, FbTransaction& transaction, quint64 seed)
{
    Random random(seed * 4099 + 17);
    FbStatement insert(&database, &transaction);
    // The returning clause makes execute() yield the new ID, which add() passes back.
    insert.prepare(QStringLiteral("insert into SPE_SPZ (SPZ, ID_FIRMY, ID_RIDICI, ID_DRUHY_VOZIDEL, ID_DRUHY_NASTAVEB_VOZU, "
                                  "ID_SPZ_PRIPOJNE, EVIDENCNI_CISLO, ID_STREDISKA) values (:SPZ, :FIRMA, :RIDIC, :DRUH, :NASTAVBA, "
                                  ":PRIPOJNE, :EVC, :STREDISKO) returning ID"));
    // Binds all eight columns and returns the new plate ID. Absent values are passed as default
    // QVariants.
    auto add = [&](const QString& plate, const QVariant& firm, const QVariant& driver, const QVariant& kind, const QVariant& body,
                   const QVariant& trailer, const QVariant& number, const QVariant& centre) {
        insert.setParameter(QStringLiteral("SPZ"), plate);
        insert.setParameter(QStringLiteral("FIRMA"), firm);
        insert.setParameter(QStringLiteral("RIDIC"), driver);
        insert.setParameter(QStringLiteral("DRUH"), kind);
        insert.setParameter(QStringLiteral("NASTAVBA"), body);
        insert.setParameter(QStringLiteral("PRIPOJNE"), trailer);
        insert.setParameter(QStringLiteral("EVC"), number);
        insert.setParameter(QStringLiteral("STREDISKO"), centre);
        return insert.execute().value(QStringLiteral("ID"));
    };
    // Body types are looked up by name. A missing one stays null and is inserted as such.
    const QVariant curtain =
        firstOf(database, transaction, QStringLiteral("select first 1 ID from SPE_DRUHY_NASTAVEB_VOZU where DRUH_NASTAVBY = 'Plachta'"));
    const QVariant reefer = firstOf(
        database, transaction, QStringLiteral("select first 1 ID from SPE_DRUHY_NASTAVEB_VOZU where DRUH_NASTAVBY = 'Chladírenská skříň'"));
    const QVariant box =
        firstOf(database, transaction, QStringLiteral("select first 1 ID from SPE_DRUHY_NASTAVEB_VOZU where DRUH_NASTAVBY = 'Valník'"));
    // The name is substituted into the SQL text; it is only called with the fixed names below.
    auto kind = [&](const QString& name) {
        return firstOf(database, transaction,
                       QStringLiteral("select first 1 ID from DOP_DRUHY_VOZIDEL where NAZEV_DRUHU = '%1'").arg(name));
    };
    const QVariant tractorKind = kind(QStringLiteral("Tahač"));
    const QVariant curtainKind = kind(QStringLiteral("Návěs plachtový"));
    const QVariant reeferKind = kind(QStringLiteral("Návěs chladírenský"));

    int made = 0;
    // The own fleet as the vehicle register has it: each tractor names its semi-trailer.
    QHash<qint64, QVariant> plateOfVehicle;
    const QList<QVariantList> vehicles =
        rowsOf(database, transaction,
               QStringLiteral("select V.ID, V.SPZ, V.ID_RIDIC, V.ID_DRUH_VOZIDLA, V.ID_VOZIDLA_PRIP, V.CISLO_VOZIDLA, V.ID_STREDISKA, "
                              "K.ZARAZENI from DOP_VOZIDLA V left join DOP_DRUHY_VOZIDEL K on K.ID = V.ID_DRUH_VOZIDLA "
                              "where V.ID_FIRMY = 1 and V.FLAGDEL = 'F' order by K.ZARAZENI desc, V.CISLO_VOZIDLA"));
    // Trailers first, so that a tractor finds its trailer's plate.
    for (const QVariantList& v : vehicles) {
        // ZARAZENI 'P' marks a trailer. Only trailers get a body: reefer when their kind is the
        // refrigerated one, curtain otherwise.
        const bool trailer = v.value(7).toString() == QStringLiteral("P");
        const QVariant body = !trailer ? QVariant() : (v.value(3) == reeferKind ? reefer : curtain);
        // The coupled trailer's new plate ID. It is null when the vehicle names no trailer or the
        // trailer has no plate yet, because a missing hash key returns a default QVariant.
        const QVariant coupled = v.value(4).isNull() ? QVariant() : plateOfVehicle.value(v.value(4).toLongLong());
        // The plate is trimmed, the owner is fixed to firm 1, and the vehicle number is stored as
        // integer text.
        plateOfVehicle.insert(v.value(0).toLongLong(), add(v.value(1).toString().trimmed(), 1, v.value(2), v.value(3), body, coupled,
                                                           QString::number(v.value(5).toInt()), v.value(6)));
        ++made;
    }
    // Hired carriers: a few tractors each with their curtain-siders, Czech, Slovak and Polish plates.
    const QList<QVariantList> carriers =
        rowsOf(database, transaction,
               QStringLiteral("select first 25 ID from ALL_FIRMY where ID > 1 and DOPRAVCE = 'T' and coalesce(NEAKTIVNI, 'F') <> 'T' "
                              "order by ID"));
    // Fourteen letters, matching the below(14) index.
    static const char* const regions = "ABCEHJKLMPSTUZ";
    for (const QVariantList& c : carriers) {
        // below(10) picks the country: 0 to 6 gives a Czech pattern, 7 to 8 a Slovak one and 9 a
        // Polish one.
        const int country = random.below(10);
        const int vehiclesOfCarrier = random.range(1, 3);
        for (int i = 0; i < vehiclesOfCarrier; ++i) {
            QString tractorPlate;
            QString trailerPlate;
            if (country < 7) {
                // Tractor and trailer of one pair share the region letter: digit, letter, digit,
                // space and four digits.
                const QChar region = QChar::fromLatin1(regions[random.below(14)]);
                tractorPlate =
                    QStringLiteral("%1%2%3 %4").arg(random.range(1, 9)).arg(region).arg(random.range(1, 9)).arg(random.range(1000, 9999));
                trailerPlate =
                    QStringLiteral("%1%2%3 %4").arg(random.range(1, 9)).arg(region).arg(random.range(1, 9)).arg(random.range(1000, 9999));
            } else if (country < 9) {
                tractorPlate = QStringLiteral("ZA%1%2%3")
                                   .arg(random.range(100, 999))
                                   .arg(QChar(u'A' + random.below(26)))
                                   .arg(QChar(u'A' + random.below(26)));
                trailerPlate = QStringLiteral("ZA%1YB").arg(random.range(100, 999));
            } else {
                tractorPlate = QStringLiteral("KR %1%2").arg(random.range(10000, 99999)).arg(QChar(u'A' + random.below(26)));
                trailerPlate = QStringLiteral("KR %1P").arg(random.range(1000, 9999));
            }
            // The trailer is inserted first so the tractor can reference its ID. chance(80)
            // selects the curtain body, otherwise the 'Valník' body.
            const QVariant semi = add(trailerPlate, c.value(0), {}, curtainKind, random.chance(80) ? curtain : box, {}, {}, {});
            add(tractorPlate, c.value(0), {}, tractorKind, {}, semi, {}, {});
            made += 2;
        }
    }
    // The dispatcher's marks on the journal's vehicle panel: some vehicles free, a few reserved.
    const QList<QVariantList> motor =
        rowsOf(database, transaction, QStringLiteral("select ID from SPE_SEL_SPZ where MOTOR_PRIP = 'M' order by SPZ"));
    FbStatement free(&database, &transaction);
    free.prepare(QStringLiteral("insert into SPE_SPZ_VOLNE (UZIVATEL, ID_SPZ) values (CURRENT_USER, :ID)"));
    FbStatement reserved(&database, &transaction);
    reserved.prepare(QStringLiteral("insert into SPE_SPZ_ZADANE (UZIVATEL, ID_SPZ) values (CURRENT_USER, :ID)"));
    for (int i = 0; i < motor.size(); ++i) {
        // Plates at index i % 3 == 0 are marked free. Among the rest, i % 7 == 1 marks reserved.
        // So index 0 is free, 1 reserved, 8 reserved and 15 free, and no plate gets both marks.
        FbStatement* mark = i % 3 == 0 ? &free : i % 7 == 1 ? &reserved : nullptr;
        if (mark) {
            mark->setParameter(QStringLiteral("ID"), motor.at(i).value(0));
            mark->execute();
        }
    }
    return made;
}

// Inserts count transports spread over the 365 days before today, each on a random series and a
// random tractor with its trailer, with carrier data copied from the address book and one item at
// 21 % VAT. It returns the number made. It returns 0 when there is no series, no coupled tractor
// or no home currency.
int fillTransports(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today, int count)
{
    Random random(seed * 6151 + 7);
    const QList<QVariantList> series = rowsOf(
        database, transaction, QStringLiteral("select ID, NAZEV_RADY, ID_STREDISKA from SPE_RADY_PREPRAV where FLAGDEL = 'F' order by ID"));
    // Tractor plates with their owner, usual trailer, trailer's plate and body type.
    const QList<QVariantList> tractors = rowsOf(
        database, transaction,
        QStringLiteral("select T.ID, T.SPZ, T.ID_FIRMY, T.ID_SPZ_PRIPOJNE, P.SPZ, P.DRUH_NASTAVBY, T.ID_RIDICI, T.RIDIC, T.ID_STREDISKA "
                       "from SPE_SEL_SPZ T left join SPE_SEL_SPZ P on P.ID = T.ID_SPZ_PRIPOJNE where T.MOTOR_PRIP = 'M' and "
                       "T.ID_SPZ_PRIPOJNE is not null order by T.ID"));
    // All firms are loaded once, keyed by ID. Columns 1 to 9 later fill D1 to D9.
    const QHash<qint64, QVariantList> companies = [&] {
        QHash<qint64, QVariantList> byId;
        for (const QVariantList& row : rowsOf(database, transaction,
                                              QStringLiteral("select ID, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, "
                                                             "ADRESA_ID_STATY, TELEFON_1, ICO, DIC, MAIL_1 from ALL_FIRMY")))
            byId.insert(row.value(0).toLongLong(), row);
        return byId;
    }();
    const QVariant home = firstOf(database, transaction, QStringLiteral("select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T'"));
    // The EUR row with the highest rate ID gives the quoted rate and the currency units. When it
    // is empty, no transport is priced abroad.
    const QVariantList euro = rowsOf(database, transaction,
                                     QStringLiteral("select first 1 M.ID, K.KURZ_ZADAVANY, K.MNOZSTVI_MENY from ALL_MENY M "
                                                    "join ALL_KURZY K on K.ID_MENY = M.ID where M.ZKRATKA_MENY = 'EUR' order by K.ID desc"))
                                  .value(0);
    QStringList users;
    for (const QVariantList& row :
         rowsOf(database, transaction, QStringLiteral("select PRIHLASOVACI_JMENO from ALL_UZIVATELE where FLAGDEL = 'F'")))
        users.append(row.value(0).toString().trimmed());
    // SYSDBA is used as the entering user when no active user exists.
    if (users.isEmpty())
        users.append(QStringLiteral("SYSDBA"));
    if (series.isEmpty() || tractors.isEmpty() || home.isNull())
        return 0;

    FbStatement header(&database, &transaction);
    // :ZADAL fills both who entered and who recorded. :CENA fills both foreign amounts. :DOMACI
    // fills both home amounts and CELKEM_NAKLADY. With revenues fixed at 0, :ZISK is minus the
    // cost.
    header.prepare(QStringLiteral(
        "insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_PREPRAVY, DATUM_DOHODY, ZADAL, ZAPSAL, "
        "ID_TAHAC, SPZT, ID_NAVES, SPZN, DRUH_VOZU, CMR, ID_RIDIC, RIDIC, MZDA_RIDICE, CASTKA_VALUTY, CASTKA_VALUTY_FAKTUROVANA, MENA_ID, "
        "KURZ_ZADAVANY, KURZ_SKUTECNY, CASTKA_DOMACI, CASTKA_DOMACI_FAKTUROVANA, CELKEM_VYNOSY, CELKEM_NAKLADY, CELKEM_ZISK, DOPRAVCE_ID, "
        "DOPRAVCE_NAZEV_FIRMY, DOPRAVCE_ULICE, DOPRAVCE_MESTO, DOPRAVCE_PSC, DOPRAVCE_STAT_ID, DOPRAVCE_TELEFON, DOPRAVCE_ICO, "
        "DOPRAVCE_DIC, DOPRAVCE_MAIL, UJETO_CELKEM, UJETO_S_NAKLADEM, UJETO_BEZ_NAKLADU, VYRIZENO, STORNO, UZAVRENO, TISTENO) values "
        "(1, :STREDISKO, :RADA, :NAZEV_RADY, :CISLO, :ROK, :CISLO_PREPRAVY, :DATUM, :ZADAL, :ZADAL, :TAHAC, :SPZT, :NAVES, :SPZN, :DRUH, "
        ":CMR, :ID_RIDIC, :RIDIC, :MZDA, :CENA, :CENA, :MENA, :KURZ, :KURZ1, :DOMACI, :DOMACI, 0, :DOMACI, :ZISK, :D0, :D1, :D2, :D3, "
        ":D4, :D5, :D6, :D7, :D8, :D9, :KM, :KM_NAKLAD, :KM_PRAZDNE, :VYRIZENO, 'F', :UZAVRENO, :TISTENO) returning ID"));
    FbStatement item(&database, &transaction);
    item.prepare(QStringLiteral("insert into SPE_PREPRAVY_FAKT_POL (ID_PREPRAVY, POPIS, CENA_ZAKLAD, DPH_PROCENTA, DPH_CASTKA, CENA_S_DPH, "
                                "MNOZSTVI, FLAG) values (:P, null, :CENA, 21, :DPH, :S_DPH, 1, 'C')"));

    // Numbers restart per series within this call, so the first transport of each series gets 1.
    QHash<qint64, qint64> lastNumber;
    const QDate first = today.addDays(-365);
    int made = 0;
    for (int n = 0; n < count; ++n) {
        // An integer share of the year in 64-bit arithmetic. With count 100, n = 50 falls 182 days
        // after the first date; with count 730, n = 0 and n = 1 share a day.
        const QDate date = first.addDays(qint64(n) * 365 / count);
        const QVariantList& s = series.at(random.below(int(series.size())));
        const qint64 seriesId = s.value(0).toLongLong();
        const qint64 number = ++lastNumber[seriesId];
        const QVariantList& t = tractors.at(random.below(int(tractors.size())));
        const qint64 owner = t.value(2).toLongLong();
        const bool own = owner == 1;
        const QVariantList carrier = companies.value(owner);
        // Only hired carriers can be abroad, only when an EUR rate exists, and only when
        // chance(40) succeeds.
        const bool abroad = !own && !euro.isEmpty() && random.chance(40);
        const int km = random.range(120, 1400);
        // Loaded kilometres are the total minus up to a quarter, so 800 km gives 600 to 800
        // loaded.
        const int loaded = km - random.range(0, km / 4);
        // Hired carriers quote per kilometre: about 30 Kč, or 1.2 € abroad.
        const double price = abroad ? std::round(km * 1.2 / 10) * 10 : std::round(km * (own ? 24.0 : 30.0) / 100) * 100;
        const double quoted = abroad ? euro.value(1).toDouble() : 1.0;
        const int units = abroad ? std::max(1, euro.value(2).toInt()) : 1;
        const double unit = quoted / units;
        // 600 € at a quoted rate of 25 per 1 unit gives 15000 in home currency. Home-currency
        // transports keep the price, since quoted and units are both 1. max(1, ...) keeps a zero
        // unit count from dividing by zero.
        const double domestic = std::round(price * unit * 1000) / 1000;
        // Transports older than 45 days are done and printed; those older than 120 days are also
        // closed.
        const bool old = date < today.addDays(-45);

        // The centre comes from the tractor, else from the series, else it is 1.
        header.setParameter(QStringLiteral("STREDISKO"),
                            t.value(8).isNull() ? (s.value(2).isNull() ? QVariant(1) : s.value(2)) : t.value(8));
        header.setParameter(QStringLiteral("RADA"), seriesId);
        header.setParameter(QStringLiteral("NAZEV_RADY"), s.value(1).toString().trimmed());
        header.setParameter(QStringLiteral("CISLO"), number);
        header.setParameter(QStringLiteral("ROK"), date.year());
        // The series name and the number padded to five digits: series "A" with number 7 gives
        // "A/00007".
        header.setParameter(QStringLiteral("CISLO_PREPRAVY"),
                            QStringLiteral("%1/%2").arg(s.value(1).toString().trimmed()).arg(number, 5, 10, QLatin1Char('0')));
        header.setParameter(QStringLiteral("DATUM"), date);
        header.setParameter(QStringLiteral("ZADAL"), users.at(random.below(int(users.size()))));
        header.setParameter(QStringLiteral("TAHAC"), t.value(0));
        header.setParameter(QStringLiteral("SPZT"), t.value(1).toString().trimmed());
        header.setParameter(QStringLiteral("NAVES"), t.value(3));
        header.setParameter(QStringLiteral("SPZN"), t.value(4).toString().trimmed());
        header.setParameter(QStringLiteral("DRUH"), t.value(5));
        header.setParameter(QStringLiteral("CMR"), QStringLiteral("CMR %1").arg(random.range(100000, 999999)));
        header.setParameter(QStringLiteral("ID_RIDIC"), t.value(6));
        header.setParameter(QStringLiteral("RIDIC"), t.value(7));
        // A driver's wage only for the own fleet, 1.8 per km: 500 km gives 900.000. Hired carriers
        // get null.
        header.setParameter(QStringLiteral("MZDA"), own ? money(km * 1.8) : QVariant());
        header.setParameter(QStringLiteral("CENA"), money(price));
        header.setParameter(QStringLiteral("MENA"), abroad ? euro.value(0) : home);
        header.setParameter(QStringLiteral("KURZ"), money(quoted));
        header.setParameter(QStringLiteral("KURZ1"), unit);
        header.setParameter(QStringLiteral("DOMACI"), money(domestic));
        header.setParameter(QStringLiteral("ZISK"), money(-domestic));
        for (int i = 0; i < 10; ++i)
            header.setParameter(QStringLiteral("D%1").arg(i), i == 0 ? QVariant(owner) : carrier.value(i));
        header.setParameter(QStringLiteral("KM"), km);
        header.setParameter(QStringLiteral("KM_NAKLAD"), loaded);
        header.setParameter(QStringLiteral("KM_PRAZDNE"), km - loaded);
        header.setParameter(QStringLiteral("VYRIZENO"), old ? QStringLiteral("T") : QStringLiteral("F"));
        header.setParameter(QStringLiteral("UZAVRENO"), date < today.addDays(-120) ? QStringLiteral("T") : QStringLiteral("F"));
        header.setParameter(QStringLiteral("TISTENO"), old ? QStringLiteral("T") : QStringLiteral("F"));
        const QVariant id = header.execute().value(QStringLiteral("ID"));
        // 21 % of the price rounded to three decimals: 15000 gives 3150.
        const double vat = std::round(price * 0.21 * 1000) / 1000;
        item.setParameter(QStringLiteral("P"), id);
        item.setParameter(QStringLiteral("CENA"), money(price));
        item.setParameter(QStringLiteral("DPH"), money(vat));
        item.setParameter(QStringLiteral("S_DPH"), money(price + vat));
        item.execute();
        ++made;
    }
    return made;
}

// Reads the highest number per series in its own transaction, committed before any sequence
// statement runs. Then, for each series, it creates the series' sequence and restarts it at that
// number.
void setTransportCounters(FbDatabase& database)
{
    // Each series' counter stands at its last transport, so the next one the editor numbers follows.
    QList<QVariantList> counters;
    {
        FbTransaction transaction(&database);
        transaction.start();
        counters = rowsOf(database, transaction,
                          QStringLiteral("select ID_RADA, max(CISLO_V_RADE) from SPE_PREPRAVY where ID_RADA is not null group by ID_RADA"));
        transaction.commit();
    }
    for (const QVariantList& row : std::as_const(counters)) {
        const QString generator = QStringLiteral("GEN_SPE_RADA_PREPRAV_CISLO_%1").arg(row.value(0).toLongLong());
        // Any std::exception from create is ignored, and the restart runs either way.
        try {
            database.executeImmediate(QStringLiteral("create sequence ") + generator);
        } catch (const std::exception&) {
            // It exists already.
        }
        database.executeImmediate(QStringLiteral("alter sequence %1 restart with %2").arg(generator).arg(row.value(1).toLongLong()));
    }
}

} // namespace kvoro::sample
