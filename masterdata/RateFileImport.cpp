/*
 * Turns the national bank's yearly rate file into Day records and writes them into the rate-list
 * tables. parse walks the lines once. It keeps the columns of the latest header for the data lines
 * below it and puts the line number in front of any error. parseFile reads the bytes for it.
 * import parses the whole file before it opens its transaction. It then loads the currency codes
 * and the lists already in the date range, creates the missing lists, writes rates through one
 * reused upsert statement, and commits only after the last day.
 */
#include "masterdata/RateFileImport.h"

#include "framework/db/FbClient.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace kvoro {

namespace {

// Reads the "amount CODE" column after each "|"; the text before the first bar (the "Datum"
// caption) is dropped. Worked: "Datum|1 EUR|100 JPY" gives amount 1 and code EUR, then amount 100
// and code JPY. The space must come before the next bar, so "Datum|EUR|1 USD" throws at "EUR"
// because the space in "EUR|1 USD" lies at 5, after the bar at 3.
QList<RateFileImport::Column> parseHeader(QString line)
{
    QList<RateFileImport::Column> columns;
    int bar;
    while ((bar = line.indexOf(QLatin1Char('|'))) >= 0) {
        line.remove(0, bar + 1);
        const int space = line.indexOf(QLatin1Char(' '));
        const int end = line.indexOf(QLatin1Char('|'));
        if (space < 0 || (end >= 0 && space > end))
            throw RateFileError("Sloupec záhlaví „" + line.left(end).toStdString() + "“ nemá tvar množství a zkratky měny.");
        bool ok = false;
        const int amount = line.left(space).trimmed().toInt(&ok);
        if (!ok || amount <= 0)
            throw RateFileError("Množství měny „" + line.left(space).toStdString() + "“ v záhlaví není kladné celé číslo.");
        line.remove(0, space + 1);
        const int next = line.indexOf(QLatin1Char('|'));
        // The code runs to the next bar, or to the end of the line for the last column; the rest
        // stays in `line` for the next pass of the loop.
        columns.append({amount, (next < 0 ? line : line.left(next)).trimmed()});
    }
    return columns;
}

// The line number is 1-based and counts empty lines too, because parse increments it before
// skipping them.
std::string lineText(int number)
{
    return "Řádek " + std::to_string(number) + ": ";
}

} // namespace

QList<RateFileImport::Day> RateFileImport::parse(const QByteArray& bytes)
{
    // The file is plain ASCII apart from an occasional country name in a comment-free header.
    const QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    QList<Day> days;
    QList<Column> columns;
    int number = 0;
    for (QString line : lines) {
        ++number;
        // Trimming each line also drops the "\r" of Windows line ends left by splitting on "\n".
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        try {
            // Any line containing "Datum" is a header and replaces the columns before it, so each
            // data line is read against the newest header above it.
            if (line.contains(QLatin1String("Datum"))) {
                columns = parseHeader(line);
                continue;
            }
            const QStringList fields = line.split(QLatin1Char('|'));
            Day day;
            day.date = QDate::fromString(fields.at(0).trimmed(), QStringLiteral("d.M.yyyy"));
            if (!day.date.isValid())
                throw RateFileError("datum „" + fields.at(0).toStdString() + "“ není platné.");
            if (columns.isEmpty())
                throw RateFileError("kurzům nepředchází záhlaví se seznamem měn.");
            // A trailing "|" leaves one empty field more than the header has columns.
            if (fields.size() - 1 < columns.size())
                throw RateFileError("řádek má méně kurzů (" + std::to_string(fields.size() - 1) + ") než záhlaví měn ("
                                    + std::to_string(columns.size()) + ").");
            // Only the first columns.size() fields after the date are read, and further fields are
            // ignored. Example: "2.1.2024|24,725|16,170|" against two columns splits into 4
            // fields, passes 3 ≥ 2, and reads 24,725 and 16,170.
            for (int i = 0; i < columns.size(); ++i) {
                const QString text = fields.at(i + 1).trimmed();
                // Text with a dot is refused outright because the file writes decimals with a
                // comma. A zero or negative rate is refused by the check below. Every accepted
                // rate is brought to scale 3.
                const auto rate = text.contains(QLatin1Char('.')) ? std::nullopt : Decimal::fromString(text);
                if (!rate || rate->units() <= 0)
                    throw RateFileError("kurz „" + text.toStdString() + "“ měny " + columns.at(i).code.toStdString()
                                        + " není kladné číslo.");
                day.rates.append({columns.at(i), rate->rescaled(3)});
            }
            days.append(day);
        } catch (const RateFileError& e) {
            throw RateFileError(lineText(number) + e.what());
        }
    }
    return days;
}

// A file that cannot be opened throws a RateFileError naming the path and Qt's error text, without
// a line prefix.
QList<RateFileImport::Day> RateFileImport::parseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RateFileError("Soubor " + path.toStdString() + " nelze přečíst: " + file.errorString().toStdString());
    return parse(file.readAll());
}

// The whole file is parsed before the database is touched, so a damaged file throws before any
// transaction starts.
RateFileImport::Result RateFileImport::import(FbDatabase& database, const QString& path, const QDate& from, const QDate& to, bool overwrite)
{
    return import(database, parseFile(path), from, to, overwrite);
}

// Nothing is committed until commit() after the last day; an exception from any statement leaves
// the method before it.
RateFileImport::Result RateFileImport::import(FbDatabase& database, const QList<Day>& days, const QDate& from, const QDate& to,
                                              bool overwrite)
{
    Result result;
    FbTransaction transaction(&database);
    transaction.start();

    // Only non-home currencies are loaded, keyed by their trimmed upper-case code, and retired
    // ones are not filtered out here. Two currencies sharing a code leave the one fetched last.
    QHash<QString, int> currencies; // upper-cased code → ID
    {
        FbStatement select(&database, &transaction);
        select.prepare(QStringLiteral("select ID, ZKRATKA_MENY from ALL_MENY where TUZEMSKA_MENA <> 'T'"));
        auto rows = select.openCursor();
        while (rows->fetchNext())
            currencies.insert(rows->value(1).toString().trimmed().toUpper(), rows->value(0).toInt());
    }
    QHash<QDate, int> lists;
    // The left join yields one row per stored rate, or one row with a null currency for a list
    // without rates. Every list in the range therefore lands in `lists`, even when `existing` gets
    // nothing from it. Two lists of the same date leave the one fetched last.
    QSet<QPair<int, int>> existing; // (list, currency)
    {
        FbStatement select(&database, &transaction);
        select.prepare(QStringLiteral("select L.ID, L.PLATNOST_OD, K.ID_MENY from ALL_KURZOVNI_LISTKY L "
                                      "left join ALL_KURZY K on K.ID_KURZOVNI_LISTKY = L.ID where L.PLATNOST_OD between :OD and :DO"));
        select.setParameter(QStringLiteral("OD"), from);
        select.setParameter(QStringLiteral("DO"), to);
        auto rows = select.openCursor();
        while (rows->fetchNext()) {
            lists.insert(rows->value(1).toDate(), rows->value(0).toInt());
            if (!rows->isNull(2))
                existing.insert({rows->value(0).toInt(), rows->value(2).toInt()});
        }
    }

    FbStatement insertList(&database, &transaction);
    insertList.prepare(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values (:PLATNOST_OD) returning ID"));
    FbStatement writeRate(&database, &transaction);
    // "update or insert … matching" replaces the rate of the same list and currency instead of
    // adding a second row.
    writeRate.prepare(QStringLiteral("update or insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY) "
                                     "values (:ID_KURZOVNI_LISTKY, :ID_MENY, :KURZ_ZADAVANY, :MNOZSTVI_MENY) "
                                     "matching (ID_KURZOVNI_LISTKY, ID_MENY)"));
    for (const Day& day : days) {
        // Days outside [from, to] are skipped and not counted. daysImported counts every day
        // inside, even one whose rates are all skipped.
        if (day.date < from || day.date > to)
            continue;
        ++result.daysImported;
        auto list = lists.constFind(day.date);
        int listId;
        if (list != lists.cend()) {
            listId = *list;
        } else {
            insertList.setParameter(QStringLiteral("PLATNOST_OD"), day.date);
            listId = insertList.execute().value(QStringLiteral("ID")).toInt();
            // A new list is cached at once, so a date appearing twice in the file reuses the list
            // made for its first occurrence.
            lists.insert(day.date, listId);
            ++result.listsCreated;
        }
        for (const Rate& rate : day.rates) {
            const auto currency = currencies.constFind(rate.column.code.toUpper());
            if (currency == currencies.cend())
                continue;
            // Without overwrite, a pair stored before or written earlier in this run is left
            // alone; the insert into `existing` after each write makes a repeated day count as
            // existing. With overwrite, a repeated day writes again and its later rate stays.
            if (!overwrite && existing.contains({listId, *currency}))
                continue;
            writeRate.setParameter(QStringLiteral("ID_KURZOVNI_LISTKY"), listId);
            writeRate.setParameter(QStringLiteral("ID_MENY"), *currency);
            writeRate.setParameter(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(rate.rate));
            // The amount comes from the header column, so a rate quoted for 100 units is stored
            // with 100.
            writeRate.setParameter(QStringLiteral("MNOZSTVI_MENY"), rate.column.amount);
            writeRate.execute();
            existing.insert({listId, *currency});
            ++result.ratesWritten;
        }
    }
    transaction.commit();
    return result;
}

} // namespace kvoro
