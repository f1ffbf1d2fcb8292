// What the sample firm's per diems are computed under: the domestic and foreign rate decrees of
// the current and the previous year, the daily rates of the states its lorries cross, and the
// route templates of its regular journeys.

#include "bench/SampleData.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <QVariant>

#include <array>

namespace kvoro::sample {

namespace {

// A band limit as the decrees keep it: the time of day on 30.12.1899, 24:00 the next midnight.
QVariant limit(int hours, int minutes)
{
    // This day serves only as the date part; the band limit is carried by the time of day.
    const QDate dayZero(1899, 12, 30);
    // An hour of 24 or more gives midnight of the following day and ignores the minutes, so
    // limit(24, 0) closes the last band.
    if (hours >= 24)
        return QDateTime(dayZero.addDays(1), QTime(0, 0));
    return QDateTime(dayZero, QTime(hours, minutes));
}

QVariant amount(double value)
{
    // Every amount bound below, whole or not, goes through this Decimal conversion.
    return QVariant::fromValue(Decimal::fromDouble(value, 3));
}

// Maps each trimmed code in the first column to the ID in the second. A code met twice keeps the
// ID of its last row, because QHash::insert replaces.
QHash<QString, qint64> keysByCode(FbDatabase& database, FbTransaction& transaction, const QString& sql)
{
    FbStatement statement(&database, &transaction);
    statement.prepare(sql);
    auto cursor = statement.openCursor();
    QHash<QString, qint64> keys;
    while (cursor->fetchNext())
        keys.insert(cursor->value(0).toString().trimmed(), cursor->value(1).toLongLong());
    return keys;
}

} // namespace

// Writes four decrees, domestic and foreign for the previous and the given year, and then two
// foreign daily rates for each known state. It returns 4, the decree count, and stores the rate
// count in rates when that is not null.
int fillPerdiemRates(FbDatabase& database, FbTransaction& transaction, int year, int* rates)
{
    FbStatement decree(&database, &transaction);
    decree.prepare(QStringLiteral(
        "insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, OZNACENI_MF, PLATNOST_OD, PLATNOST_DO, ZAHRANICNI, "
        "CAS1_OD, CAS1_DO, HODNOTA1, POCITAT_POMERNE1, CAS2_OD, CAS2_DO, HODNOTA2, POCITAT_POMERNE2, "
        "CAS3_OD, CAS3_DO, HODNOTA3, POCITAT_POMERNE3, KAPESNE_PROCENTA) values (:CISLO, :OZNACENI, :OD, :DO, :ZAHRANICNI, "
        ":CAS1_OD, :CAS1_DO, :HODNOTA1, 'F', :CAS2_OD, :CAS2_DO, :HODNOTA2, 'F', :CAS3_OD, :CAS3_DO, :HODNOTA3, 'F', :KAPESNE) "
        "returning ID"));
    // Each call rebinds every parameter of the one prepared statement, so nothing carries over
    // from the previous decree, and it returns the new row's ID.
    auto addDecree = [&](int number, int validYear, bool foreign, const std::array<double, 3>& values) {
        decree.setParameter(QStringLiteral("CISLO"), number);
        decree.setParameter(QStringLiteral("OZNACENI"),
                            (foreign ? QStringLiteral("Zahraniční stravné %1") : QStringLiteral("Tuzemské stravné %1")).arg(validYear));
        decree.setParameter(QStringLiteral("OD"), QDate(validYear, 1, 1));
        // The older decree is closed; the current one stays open until the next one comes.
        decree.setParameter(QStringLiteral("DO"), validYear < year ? QVariant(QDate(validYear, 12, 31)) : QVariant());
        decree.setParameter(QStringLiteral("ZAHRANICNI"), foreign ? QStringLiteral("T") : QStringLiteral("F"));
        // Domestic per diems from 5 hours, foreign ones from the first hour abroad.
        decree.setParameter(QStringLiteral("CAS1_OD"), foreign ? limit(1, 0) : limit(5, 0));
        // Foreign bands are 1:00–5:59, 6:00–11:59 and from 12:00; domestic bands are 5:00–11:59,
        // 12:00–17:59 and from 18:00; both end at midnight.
        decree.setParameter(QStringLiteral("CAS1_DO"), foreign ? limit(5, 59) : limit(11, 59));
        decree.setParameter(QStringLiteral("CAS2_OD"), foreign ? limit(6, 0) : limit(12, 0));
        decree.setParameter(QStringLiteral("CAS2_DO"), foreign ? limit(11, 59) : limit(17, 59));
        decree.setParameter(QStringLiteral("CAS3_OD"), foreign ? limit(12, 0) : limit(18, 0));
        decree.setParameter(QStringLiteral("CAS3_DO"), limit(24, 0));
        for (int i = 0; i < 3; ++i)
            decree.setParameter(QStringLiteral("HODNOTA%1").arg(i + 1), amount(values[size_t(i)]));
        // Only foreign decrees get a pocket-money percentage, 40; domestic ones get 0.
        decree.setParameter(QStringLiteral("KAPESNE"), amount(foreign ? 40 : 0));
        return decree.execute().value(QStringLiteral("ID")).toLongLong();
    };
    // Decree numbers 1 and 2 recur for domestic and foreign. Only the foreign IDs are kept,
    // because the daily rates below attach to them.
    addDecree(1, year - 1, false, {140, 212, 333});
    addDecree(2, year, false, {148, 224, 351});
    const qint64 foreignBefore = addDecree(1, year - 1, true, {25, 50, 100});
    const qint64 foreignNow = addDecree(2, year, true, {25, 50, 100});

    // Daily rates of the states of the sample address book; a state's rate is given in euros
    // unless it has its own, and the distant currencies are paid out in euros.
    struct Rate
    {
        const char* state;
        double daily;
        const char* currency;
        const char* payout;
    };
    // daily is given in units of the currency column; payout, when present, is bound as the
    // conversion currency.
    static const Rate rateTable[] = {
        {"SK", 45, "EUR", nullptr}, {"DE", 45, "EUR", nullptr}, {"AT", 45, "EUR", nullptr}, {"PL", 40, "EUR", nullptr},
        {"HU", 40, "EUR", nullptr}, {"NL", 45, "EUR", nullptr}, {"BE", 45, "EUR", nullptr}, {"FR", 45, "EUR", nullptr},
        {"IT", 45, "EUR", nullptr}, {"SI", 40, "EUR", nullptr}, {"RO", 40, "EUR", nullptr}, {"DK", 450, "DKK", "EUR"},
        {"SE", 600, "SEK", "EUR"},  {"GB", 40, "GBP", "EUR"},   {"CH", 75, "CHF", "EUR"},
    };
    const QHash<QString, qint64> states = keysByCode(database, transaction, QStringLiteral("select ZKRATKA_STATU, ID from ALL_STATY"));
    const QHash<QString, qint64> currencies = keysByCode(database, transaction, QStringLiteral("select ZKRATKA_MENY, ID from ALL_MENY"));
    FbStatement rate(&database, &transaction);
    rate.prepare(QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY, ID_MENY_PREPOCET) "
                                "values (:OPATRENI, :STAT, :CASTKA, :MENA, :PREPOCET)"));
    int count = 0;
    for (const Rate& r : rateTable) {
        const QString state = QString::fromLatin1(r.state);
        const QString currency = QString::fromLatin1(r.currency);
        // An entry whose state or currency code is missing from the address book is skipped
        // entirely and gets no rate under either decree.
        if (!states.contains(state) || !currencies.contains(currency))
            continue;
        const QString payout = r.payout ? QString::fromLatin1(r.payout) : QString();
        // The previous year's rate is 95 % of the current one, rounded to whole units by qRound.
        // For example, 45 gives 42.75 and so 43, and 450 gives 427.5 and so 428.
        for (const auto& [decreeId, daily] : {std::pair{foreignBefore, r.daily * 0.95}, std::pair{foreignNow, r.daily}}) {
            rate.setParameter(QStringLiteral("OPATRENI"), decreeId);
            rate.setParameter(QStringLiteral("STAT"), states.value(state));
            // Whole units, as the decrees publish them.
            rate.setParameter(QStringLiteral("CASTKA"), amount(qRound(daily)));
            rate.setParameter(QStringLiteral("MENA"), currencies.value(currency));
            // This stays null unless the entry names a payout currency that the currency table
            // holds.
            rate.setParameter(QStringLiteral("PREPOCET"), currencies.contains(payout) ? QVariant(currencies.value(payout)) : QVariant());
            rate.execute();
            ++count;
        }
    }
    if (rates)
        *rates = count;
    // Always 4, the number of decrees inserted above, whatever the rate lookups found.
    return 4;
}

int fillRouteTemplates(FbDatabase& database, FbTransaction& transaction)
{
    // Each route is a chain of state codes joined by hyphens and always starts at CZ.
    static const char* const routes[] = {"CZ-DE-NL", "CZ-SK-HU", "CZ-AT-IT", "CZ-DE-BE-FR", "CZ-PL", "CZ-DE-DK-SE"};
    const QHash<QString, qint64> states = keysByCode(database, transaction, QStringLiteral("select ZKRATKA_STATU, ID from ALL_STATY"));
    FbStatement header(&database, &transaction);
    header.prepare(QStringLiteral("insert into DOP_SABLONY_TRAS (CISLO_SABLONY, POPIS_SABLONY) values (:CISLO, :POPIS) returning ID"));
    FbStatement row(&database, &transaction);
    row.prepare(QStringLiteral("insert into DOP_SABLONY_TRAS_DET (ID_SABLONY_TRAS, CISLO, ID_STATY) values (:SABLONA, :CISLO, :STAT)"));
    int number = 0;
    for (const char* route : routes) {
        const QStringList codes = QString::fromLatin1(route).split(QLatin1Char('-'));
        // A template is written only when every one of its codes is a known state. Otherwise it is
        // skipped and takes no number, so the numbers stay consecutive.
        bool known = true;
        for (const QString& code : codes)
            known = known && states.contains(code);
        if (!known)
            continue;
        header.setParameter(QStringLiteral("CISLO"), ++number);
        header.setParameter(QStringLiteral("POPIS"), QString::fromLatin1(route));
        const qint64 id = header.execute().value(QStringLiteral("ID")).toLongLong();
        // Out and back: the route's states, then the way home through them again.
        QStringList stops = codes;
        // Starts from the second-to-last code so the turning state is not repeated, e.g. CZ-DE-NL
        // becomes CZ, DE, NL, DE, CZ, numbered 1 to 5.
        for (qsizetype i = codes.size() - 2; i >= 0; --i)
            stops.append(codes[i]);
        for (int i = 0; i < stops.size(); ++i) {
            row.setParameter(QStringLiteral("SABLONA"), id);
            row.setParameter(QStringLiteral("CISLO"), i + 1);
            row.setParameter(QStringLiteral("STAT"), states.value(stops[i]));
            row.execute();
        }
    }
    FbStatement counter(&database, &transaction);
    // Sets the template-number generator to the last number used, which is 0 when no template was
    // written.
    counter.prepareRaw(QStringLiteral("set generator GEN_DOP_SABLONY_TRAS_CISLO to %1").arg(number));
    counter.execute();
    return number;
}

} // namespace kvoro::sample
