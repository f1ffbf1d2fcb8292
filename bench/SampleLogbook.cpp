// The logbook of the sample firm: the manager's company car, which keeps no trip sheets, with a
// few weeks of journeys to customers and suppliers, some private kilometres and fuel bought on
// the way, so that the logbook window and its print have a real month to show.

#include "bench/SampleData.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"

#include <QDate>
#include <QTime>
#include <QVariant>

namespace kvoro::sample {

// Adds one company car and a journey for most working days of the last five weeks, all in the
// caller's transaction, and returns how many journeys were inserted; nothing here commits.
int fillLogbook(FbDatabase& database, FbTransaction& transaction, quint64 seed)
{
    // Runs a select and returns the first column of its first row, or a null QVariant when the
    // select yields no row.
    auto firstValue = [&](const QString& select) {
        FbStatement statement(&database, &transaction);
        statement.prepare(select);
        auto cursor = statement.openCursor();
        return cursor->fetchNext() ? cursor->value(0) : QVariant();
    };
    // With no undeleted driver of firm 1 this stays null, and the car and every journey are then
    // bound with a null driver.
    const QVariant driver =
        firstValue(QStringLiteral("select first 1 ID from DOP_RIDICI where ID_FIRMY = 1 and FLAGDEL = 'F' order by ID"));
    // The next free car number is one above the highest stored, or 1 when the table is empty.
    const int number = firstValue(QStringLiteral("select coalesce(max(CISLO_VOZIDLA), 0) from DOP_VOZIDLA")).toInt() + 1;
    // The seed is derived from the shared one, so this filler draws a different sequence than the
    // per-diem records filler, which uses seed * 7919 + 3.
    Random random(seed * 31u + 17u);
    // The starting odometer is in whole thousands of kilometres, and the journeys below count up
    // from it.
    const int startKm = random.range(40, 90) * 1000;
    FbStatement car(&database, &transaction);
    car.prepare(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, ZNACKA, ZNACKA_TYP, ROK_VYROBY, "
                               "STAV_TACHOMETRU, MAX_RYCHLOST, ID_RIDIC, FLAGDEL) values (1, 1, :CISLO, :SPZ, 'Škoda', 'Octavia Combi', "
                               ":ROK, :KM, 130, :RIDIC, 'F') returning ID"));
    car.setParameter(QStringLiteral("CISLO"), number);
    car.setParameter(QStringLiteral("SPZ"),
                     QStringLiteral("%1M%2 %3").arg(random.range(1, 9)).arg(QChar(u'A' + random.below(26))).arg(random.range(1000, 9999)));
    car.setParameter(QStringLiteral("ROK"), QDate::currentDate().year() - random.range(1, 5));
    car.setParameter(QStringLiteral("KM"), startKm);
    car.setParameter(QStringLiteral("RIDIC"), driver);
    // The new car's ID comes from the insert's returning clause and keys every journey below.
    const QVariant vehicle = car.execute().value(QStringLiteral("ID"));
    FbStatement counter(&database, &transaction);
    // Moves the car-number generator to the number just used, so numbers it hands out later follow
    // this car's.
    counter.prepareRaw(QStringLiteral("set generator GEN_DOP_VOZIDLA_CISLO to %1").arg(number));
    counter.execute();

    struct Trip
    {
        const char* route;
        const char* purpose;
        int km;
    };
    // These are base routes; each journey picks one and varies its distance a little.
    static const Trip trips[] = {
        {"Olomouc - Přerov - Olomouc", "Jednání se zákazníkem", 56},
        {"Olomouc - Brno, Hala 3 - Olomouc", "Převzetí reklamace", 162},
        {"Olomouc - Prostějov - Olomouc", "Servis návěsu u dodavatele", 44},
        {"Olomouc - Ostrava - Olomouc", "Jednání o ceně přeprav", 194},
        {"Olomouc - Šternberk - Olomouc", "Nákup náhradních dílů", 38},
        {"Olomouc - Zlín - Olomouc", "Kontrola nakládky", 142},
        {"Olomouc - Hranice - Olomouc", "Předání dokladů celnici", 78},
    };
    FbStatement journey(&database, &transaction);
    journey.prepare(QStringLiteral(
        "insert into KNIHA_JIZD (ID_VOZIDLA, ID_RIDICI, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, TRASA, DUVOD, "
        "POCITADLO_KM_PRED, POCITADLO_KM_PO, POCITADLO_KM_ROZDIL, UJETO_SLUZEBNE, UJETO_SOUKROME, CERPANO_LITRU, CENA_PHM, CENA_CERPANI, "
        "UHRADA_ZA_CESTU) values (:V, :R, :D, :OD, :D, :DO, :TRASA, :DUVOD, :PRED, :PO, :ROZDIL, :SLUZEBNE, :SOUKROME, :LITRU, :CENA, "
        ":CELKEM, 0)"));
    // Working days of the last five weeks up to yesterday, most of them with a journey.
    int odometer = startKm;
    int added = 0;
    const QDate today = QDate::currentDate();
    // Runs from 35 days ago up to yesterday; the strict comparison leaves today out.
    for (QDate day = today.addDays(-35); day < today; day = day.addDays(1)) {
        // Saturdays and Sundays (dayOfWeek 6 and 7) are skipped, and so is a random share of the
        // working days.
        if (day.dayOfWeek() > 5 || random.chance(30))
            continue;
        const Trip& trip = trips[random.below(int(std::size(trips)))];
        const int km = trip.km + random.range(-4, 6);
        const int privateKm = random.chance(20) ? random.range(5, 25) : 0;
        const QTime departure(random.range(7, 10), 5 * random.below(12));
        // Arrival allows one minute per kilometre driven plus whole extra hours; QTime::addSecs
        // wraps past midnight, and both times are stored under the same date D.
        const QTime arrival = departure.addSecs(60 * (km + privateKm) + 3600 * random.range(1, 3));
        const bool fuel = random.chance(25);
        // Litres, price and their product are all zero on days without fuel, so those rows still
        // bind every parameter.
        const Decimal litres(fuel ? qint64(random.range(300, 450)) * 10 : 0, 2);
        const Decimal price(fuel ? qint64(random.range(3490, 3890)) * 10 : 0, 3);
        journey.setParameter(QStringLiteral("V"), vehicle);
        journey.setParameter(QStringLiteral("R"), driver);
        journey.setParameter(QStringLiteral("D"), day);
        journey.setParameter(QStringLiteral("OD"), departure);
        journey.setParameter(QStringLiteral("DO"), arrival);
        journey.setParameter(QStringLiteral("TRASA"), QString::fromUtf8(trip.route));
        journey.setParameter(QStringLiteral("DUVOD"), QString::fromUtf8(trip.purpose));
        journey.setParameter(QStringLiteral("PRED"), odometer);
        // PO and ROZDIL include the private kilometres while SLUZEBNE holds only the business
        // ones, e.g. PRED 52000, km 58 and privateKm 12 give PO 52070, ROZDIL 70, SLUZEBNE 58 and
        // SOUKROME 12.
        journey.setParameter(QStringLiteral("PO"), odometer + km + privateKm);
        journey.setParameter(QStringLiteral("ROZDIL"), km + privateKm);
        journey.setParameter(QStringLiteral("SLUZEBNE"), km);
        journey.setParameter(QStringLiteral("SOUKROME"), privateKm);
        journey.setParameter(QStringLiteral("LITRU"), QVariant::fromValue(litres));
        journey.setParameter(QStringLiteral("CENA"), QVariant::fromValue(price));
        // CENA_CERPANI is litres times price, rounded half away from zero.
        journey.setParameter(QStringLiteral("CELKEM"), QVariant::fromValue(litres.multiplied(price, 3, Rounding::HalfAwayFromZero)));
        journey.execute();
        // The next journey starts where this one ended, so the odometer readings form an unbroken
        // chain.
        odometer += km + privateKm;
        ++added;
    }
    return added;
}

} // namespace kvoro::sample
