/*
 * Finds companies and company representatives whose stored telephone matches a caller's number.
 * Both sides are reduced to their last nine digits: callerKey does this in C++ for the incoming
 * number, lastDigits builds the same reduction as SQL for each phone column. findCallers runs one
 * query for company phones and one for representatives' phones. It returns company matches first,
 * then people.
 */
#include "telephony/CallerLookup.h"

#include "framework/db/FbClient.h"

namespace kvoro {

namespace {

// The column's digits as the server sees them: the separators people type are dropped.
QString lastDigits(const QString& column)
{
    // coalesce turns a NULL column into '', so it yields '' and never equals the nine-digit key.
    QString e = QStringLiteral("coalesce(%1, '')").arg(column);
    for (const char* separator : {" ", "-", "/", ".", "(", ")", "+"})
        e = QStringLiteral("replace(%1, '%2', '')").arg(e, QLatin1String(separator));
    // Example: "+420 777 123 456" has its separators stripped to "420777123456", and right(…, 9)
    // gives "777123456". A stored "777/123456" gives the same value, so the two match.
    return QStringLiteral("right(%1, 9)").arg(e);
}

} // namespace

QString callerKey(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        // Only ASCII digits count; other Unicode digits and every other character are dropped.
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
    }
    // Example: "+420 777 123 456" gives "420777123456" and returns "777123456"; a short internal
    // number like "101" returns empty.
    return digits.size() < 9 ? QString() : digits.right(9);
}

QList<CallerMatch> findCallers(FbDatabase& database, const QString& number)
{
    const QString key = callerKey(number);
    if (key.isEmpty())
        return {};
    QList<CallerMatch> out;
    const QVariantMap params{{QStringLiteral("KEY"), key}};
    // The case returns whichever of the three columns matched. The first match wins, and TELEFON_3
    // is the fallback.
    const QString firms =
        QStringLiteral("select ID, NAZEV_FIRMY, case when %1 = :KEY then TELEFON_1 when %2 = :KEY then TELEFON_2 else TELEFON_3 end "
                       "from ALL_FIRMY where %1 = :KEY or %2 = :KEY or %3 = :KEY order by NAZEV_FIRMY")
            .arg(lastDigits(QStringLiteral("TELEFON_1")), lastDigits(QStringLiteral("TELEFON_2")), lastDigits(QStringLiteral("TELEFON_3")));
    for (const QVariantList& row : database.selectRows(firms, params))
        out.append({row.value(0).toInt(), row.value(1).toString(), QString(), row.value(2).toString()});
    // The person name joins first name and surname with a space and trims it, so a missing part
    // leaves no stray space.
    const QString people = QStringLiteral("select F.ID, F.NAZEV_FIRMY, trim(coalesce(Z.JMENO, '') || ' ' || coalesce(Z.PRIJMENI, '')), "
                                          "case when %1 = :KEY then Z.TELEFON1 else Z.TELEFON2 end "
                                          "from ALL_FIRMY_ZASTUPCI Z join ALL_FIRMY F on F.ID = Z.ID_FIRMY "
                                          "where %1 = :KEY or %2 = :KEY order by F.NAZEV_FIRMY, Z.PRIJMENI")
                               .arg(lastDigits(QStringLiteral("Z.TELEFON1")), lastDigits(QStringLiteral("Z.TELEFON2")));
    for (const QVariantList& row : database.selectRows(people, params))
        out.append({row.value(0).toInt(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
    return out;
}

} // namespace kvoro
