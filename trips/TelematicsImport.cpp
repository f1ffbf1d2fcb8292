/*
 * Parses a vehicle tracking export into trips and then folds the short trips into their
 * neighbours. readTelematicsFile decodes the bytes and splits them into lines, then parses each
 * data line's fields with telematicsDateTime and telematicsNumber. Both parsers use the
 * hand-written digits and expect scanners, not locale parsing. The first bad field ends the read
 * with a message from badLine and an empty list. foldShortTelematicsTrips merges trips under
 * kTelematicsShortTrip into a neighbour and rescales the kilometres to kTripScale.
 * telematicsImportSummary words the counts for the user.
 */
#include "trips/TelematicsImport.h"

#include "framework/routines/Texts.h"
#include "trips/TripArithmetic.h"

#include <QStringConverter>

namespace kvoro {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A run of 1..maxDigits ASCII digits at `at`; moves past it.
std::optional<int> digits(const QString& text, qsizetype& at, int minDigits, int maxDigits)
{
    // The value is built digit by digit from at most maxDigits digits, so it cannot overflow.
    int value = 0;
    int count = 0;
    while (at < text.size() && isAsciiDigit(text.at(at)) && count < maxDigits) {
        value = value * 10 + (text.at(at).unicode() - '0');
        ++at;
        ++count;
    }
    // Fewer than minDigits fails, and so does a digit right after the last one taken: with a limit
    // of 2, "05" gives 5, but "123" fails instead of being split.
    if (count < minDigits || (at < text.size() && isAsciiDigit(text.at(at))))
        return std::nullopt;
    return value;
}

bool expect(const QString& text, qsizetype& at, QChar c)
{
    if (at >= text.size() || text.at(at) != c)
        return false;
    ++at;
    return true;
}

QString place(const QString& text)
{
    return text.trimmed().left(kTelematicsPlaceLength);
}

QString decode(const QByteArray& bytes)
{
    // A UTF-8 byte-order mark selects UTF-8 and is dropped; anything else is read as Windows-1250.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8(bytes.mid(3));
    }
    return decodeWindows1250(bytes);
}

QString badLine(int line, const QString& text, const QString& field, const char* what)
{
    // The message holds the line number, the whole line, a blank line, the quoted field and the
    // reason, with CR LF between the parts.
    return QStringLiteral("Chyba v souboru na řádku %1\r\n").arg(line) + text + QStringLiteral("\r\n\r\n'") + field + QStringLiteral("' ")
           + QString::fromUtf8(what);
}

} // namespace

std::optional<QDateTime> telematicsDateTime(const QString& field)
{
    qsizetype at = 0;
    const auto day = digits(field, at, 1, 2);
    if (!day || !expect(field, at, QLatin1Char('.')))
        return std::nullopt;
    const auto month = digits(field, at, 1, 2);
    if (!month || !expect(field, at, QLatin1Char('.')))
        return std::nullopt;
    const auto year = digits(field, at, 4, 4);
    if (!year || !expect(field, at, QLatin1Char(' ')))
        return std::nullopt;
    while (at < field.size() && field.at(at) == QLatin1Char(' '))
        ++at;
    const auto hour = digits(field, at, 1, 2);
    if (!hour || !expect(field, at, QLatin1Char(':')))
        return std::nullopt;
    // Minutes need exactly two digits, so "7:5" is refused while "7:05" is accepted.
    const auto minute = digits(field, at, 2, 2);
    if (!minute)
        return std::nullopt;
    std::optional<int> second = 0;
    // Anything after the minutes must be ':' and two digits; seconds are checked to be at most 59
    // and then dropped.
    if (at < field.size()) {
        if (!expect(field, at, QLatin1Char(':')))
            return std::nullopt;
        second = digits(field, at, 2, 2);
    }
    if (!second || at != field.size() || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    // QDate rejects a day the month does not have, such as the 31st of month 4, and month 13.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(*hour, *minute)); // the seconds are not kept
}

std::optional<Decimal> telematicsNumber(const QString& field)
{
    qsizetype at = 0;
    qsizetype end = field.size();
    while (at < end && field.at(at) == QLatin1Char(' '))
        ++at;
    while (end > at && field.at(end - 1) == QLatin1Char(' '))
        --end;
    qint64 units = 0;
    int count = 0;
    int scale = -1; // no separator yet
    // Digits go into one integer and scale counts the digits after the separator: " 12,5 " gives
    // units 125 and scale 1, which is 12.5.
    for (; at < end; ++at) {
        const QChar c = field.at(at);
        if (isAsciiDigit(c)) {
            if (++count > 18)
                return std::nullopt; // beyond what a NUMERIC(18,3) could ever hold
            units = units * 10 + (c.unicode() - '0');
            if (scale >= 0)
                ++scale;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && scale < 0 && count > 0) {
            scale = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || scale == 0)
        return std::nullopt; // empty, or a separator without decimals after it
    // Without a separator the scale is -1, so the value is a whole number.
    return Decimal(units, std::max(scale, 0));
}

TelematicsFile readTelematicsFile(const QByteArray& bytes)
{
    TelematicsFile file;
    const QString text = decode(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inTrips = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines.at(index);
        // Lines are split at LF and a trailing CR is cut off, so CR LF and LF files read alike.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const bool data = !line.isEmpty() && isAsciiDigit(line.at(0));
        if (!data) {
            if (inTrips)
                break; // a footer or an empty line: the trips are over
            continue;
        }
        inTrips = true;
        // The number counts every line from 1, headings included, so messages match the file.
        const int number = int(index) + 1;
        const QStringList fields = line.split(QLatin1Char(';'));
        // A line with too few fields gives empty fields: the dates and numbers then fail, while
        // the route and note stay empty.
        auto field = [&fields](int n) { return fields.value(n - 1); };
        TelematicsTrip trip;
        trip.line = number;
        for (int n : {1, 2}) {
            const auto moment = telematicsDateTime(field(n));
            if (!moment) {
                file.error = badLine(number, line, field(n), "není platné datum a čas.");
                file.trips.clear();
                return file;
            }
            (n == 1 ? trip.start : trip.end) = *moment;
        }
        const QString route = field(3);
        // The route splits at its first '>'; without one the whole route is the start and the
        // destination stays empty.
        const qsizetype arrow = route.indexOf(QLatin1Char('>'));
        trip.from = place(arrow < 0 ? route : route.left(arrow));
        trip.to = arrow < 0 ? QString() : place(route.mid(arrow + 1));
        trip.note = field(5);
        for (int n : {8, 9}) {
            const auto value = telematicsNumber(field(n));
            if (!value) {
                file.error = badLine(number, line, field(n), "není platné číslo.");
                file.trips.clear();
                return file;
            }
            (n == 8 ? trip.km : trip.odometer) = *value;
        }
        file.trips.append(trip);
    }
    return file;
}

QList<TelematicsTrip> foldShortTelematicsTrips(QList<TelematicsTrip> trips)
{
    // Going from the end keeps removeAt from shifting trips not yet visited. A short receiver can
    // be folded again: with kilometres 2, 2, 100, the second trip moves into the first (4), and
    // that 4 then moves into the 100, leaving one trip of 104.
    for (qsizetype i = trips.size() - 1; i >= 0; --i) {
        if (!(trips.at(i).km < kTelematicsShortTrip) || trips.size() == 1)
            continue;
        const qsizetype receiver = i > 0 ? i - 1 : 1;
        trips[receiver].km = trips.at(receiver).km + trips.at(i).km;
        trips.removeAt(i);
    }
    for (TelematicsTrip& trip : trips)
        trip.km = trip.km.rescaled(kTripScale);
    return trips;
}

QString telematicsImportSummary(int tripsRead, int rowsInserted)
{
    // With no trips read, the message says so whatever the row count.
    if (tripsRead == 0)
        return QStringLiteral("V souboru nejsou žádné jízdy.");
    return QStringLiteral("Počet načtených jízd: %1, vložených řádků: %2.").arg(tripsRead).arg(rowsInserted);
}

} // namespace kvoro
