/*
 * Turns loosely typed input into the exact value a column stores, or throws an FbError whose Czech
 * sentence quotes the value and names the field. checkedValue dispatches on the column type: whole
 * and NUMERIC columns go through checkedNumber, which reduces every input to a count of units at
 * the column's scale and bounds it by the column's byte width; dates, times and stamps accept ISO
 * and dotted forms; text is screened for control characters.
 */
#include "framework/db/DataField.h"

#include "framework/db/Decimal.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <optional>

namespace kvoro {

namespace {

// Powers of ten from 10^0 to 10^18, indexed by scale; 10^18 is the largest that fits qint64.
constexpr qint64 kPow10[] = {1LL,
                             10LL,
                             100LL,
                             1000LL,
                             10000LL,
                             100000LL,
                             1000000LL,
                             10000000LL,
                             100000000LL,
                             1000000000LL,
                             10000000000LL,
                             100000000000LL,
                             1000000000000LL,
                             10000000000000LL,
                             100000000000000LL,
                             1000000000000000LL,
                             10000000000000000LL,
                             100000000000000000LL,
                             1000000000000000000LL};

QString quoted(const QString& text)
{
    return QStringLiteral("„") + text + QStringLiteral("“");
}

QString shownValue(const QVariant& value)
{
    // Decimals show their own text and doubles their shortest round-trip form, so 0.1 shows as
    // 0.1; anything else shows trimmed text.
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString().trimmed();
}

FbError refused(const QString& sentence, const QVariant& value, const DataField& field)
{
    return FbError(FbError::Kind::InvalidValue, sentence.arg(quoted(shownValue(value)), field.name));
}

FbError overflow(const QVariant& value, const DataField& field)
{
    return FbError(FbError::Kind::NumericOverflow,
                   QStringLiteral("Hodnota %1 je mimo rozsah položky %2.").arg(quoted(shownValue(value)), field.name));
}

FbError tooManyDecimals(const QVariant& value, const DataField& field, int scale)
{
    // At scale 0 any fraction means the value is not whole, so that sentence is used instead.
    if (scale == 0)
        return refused(QStringLiteral("Hodnota %1 položky %2 není celé číslo."), value, field);
    return FbError(FbError::Kind::InvalidValue,
                   QStringLiteral("Hodnota %1 položky %2 má víc desetinných míst, než položka dovoluje (nejvýše %3).")
                       .arg(quoted(shownValue(value)), field.name)
                       .arg(scale));
}

// The range of the units a column stores.
std::pair<qint64, qint64> rangeOf(const DataField& field)
{
    // Zero bytes means unknown storage: SMALLINT takes 2, INTEGER 4, every other type 8.
    int bytes = field.bytes;
    if (bytes == 0)
        bytes = field.type == FbType::SmallInt ? 2 : field.type == FbType::Integer ? 4 : 8;
    // The range is in stored units: a NUMERIC with scale 2 in 2 bytes holds -32768..32767 units,
    // i.e. -327.68..327.67.
    switch (bytes) {
    case 2:
        return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case 4:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// Text written as a decimal number: sign, digits, group spaces and one ',' or '.'.
struct DecimalText
{
    bool negative = false;
    QString whole;
    QString fraction; // without trailing zeros
};

std::optional<DecimalText> splitDecimal(const QString& text)
{
    // Spaces, no-break and narrow no-break spaces are group separators dropped anywhere, so "1
    // 234,5" reads as 1234,5.
    QString s = text.trimmed();
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    DecimalText d;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        d.negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    bool point = false;
    for (const QChar c : std::as_const(s)) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // Either ',' or '.' is the decimal mark, but only one may appear: "1.234,5" is refused
            // rather than guessed.
            if (point)
                return std::nullopt;
            point = true;
        } else if (c.unicode() >= '0' && c.unicode() <= '9') {
            (point ? d.fraction : d.whole).append(c);
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point has no digits and fails; ".5" and "5." are accepted.
    if (d.whole.isEmpty() && d.fraction.isEmpty())
        return std::nullopt;
    // Trailing fraction zeros are dropped so "1,500" counts as one decimal, not three, when
    // compared with the scale.
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    while (d.whole.size() > 1 && d.whole.startsWith(QLatin1Char('0')))
        d.whole.remove(0, 1);
    return d;
}

// The units of a decimal text at `scale`; nullopt when they do not fit 64 bits.
std::optional<qint64> unitsOf(const DecimalText& d, int scale)
{
    // Digits are read as one integer with the fraction padded to scale: whole "12" and fraction
    // "5" at scale 2 give 1250 units.
    qint64 units = 0;
    const QString digits = d.whole + d.fraction.leftJustified(scale, QLatin1Char('0'));
    for (const QChar c : digits) {
        // Overflow is checked on each multiply and add, so twenty nines return nullopt instead of
        // wrapping.
        if (__builtin_mul_overflow(units, qint64(10), &units) || __builtin_add_overflow(units, qint64(c.unicode() - '0'), &units))
            return std::nullopt;
    }
    return d.negative ? -units : units;
}

QVariant checkedNumber(const DataField& field, const QVariant& value)
{
    // Whole columns are treated as scale 0, so every path below yields an integer count of units.
    const int scale = field.type == FbType::Numeric ? field.scale : 0;
    const auto [low, high] = rangeOf(field);
    qint64 units = 0;
    if (value.userType() == qMetaTypeId<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        try {
            // More places than the column has are refused unless rescaling to the column's scale
            // leaves the value equal.
            if (d.scale() > scale && d.rescaled(scale) != d)
                throw tooManyDecimals(value, field, scale);
            units = d.rescaled(scale).units();
        } catch (const std::overflow_error&) {
            throw overflow(value, field);
        }
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            throw refused(QStringLiteral("Hodnota %1 položky %2 není číslo."), value, field);
        // A double is rounded to the column's decimals, but a fraction into a whole column is
        // still refused: 2.5 into INTEGER fails.
        if (scale == 0 && number != std::trunc(number))
            throw refused(QStringLiteral("Hodnota %1 položky %2 není celé číslo."), value, field);
        // The scale is clamped to the table's index range; the scaled magnitude is tested before
        // any cast to qint64, and the !(…) form also fails on NaN.
        const double scaled = std::round(number * double(kPow10[std::clamp(scale, 0, 18)]));
        if (!(scaled >= -9.2e18 && scaled <= 9.2e18))
            throw overflow(value, field);
        // For a whole column the double is already integral, so the cast is exact; NUMERIC goes
        // through Decimal::fromDouble at the column scale.
        units = scale == 0 ? qint64(number) : Decimal::fromDouble(number, scale).units();
    } else {
        std::optional<DecimalText> text;
        switch (value.typeId()) {
        case QMetaType::Bool:
            text = splitDecimal(QString::number(int(value.toBool())));
            break;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        // Integers of every width, text and byte arrays go through their decimal text, so one
        // parser handles all; an unsigned value above the qint64 maximum fails in unitsOf as
        // overflow.
        case QMetaType::QString:
        case QMetaType::QByteArray:
            text = splitDecimal(value.toString());
            break;
        default:
            break;
        }
        if (!text)
            throw refused(scale == 0 ? QStringLiteral("Hodnota %1 položky %2 není celé číslo.")
                                     : QStringLiteral("Hodnota %1 položky %2 není číslo."),
                          value, field);
        // Compared after trailing zeros were stripped: "3,10" fits scale 1, "3,15" does not.
        if (text->fraction.size() > scale)
            throw tooManyDecimals(value, field, scale);
        const std::optional<qint64> parsed = unitsOf(*text, scale);
        if (!parsed)
            throw overflow(value, field);
        units = *parsed;
    }
    // The units are bounded by the column's storage: 40000 into a SMALLINT is a range error though
    // it fits 64 bits.
    if (units < low || units > high)
        throw overflow(value, field);
    // The result type follows the column: Decimal for NUMERIC, qlonglong for BIGINT, int for
    // SMALLINT and INTEGER.
    switch (field.type) {
    case FbType::Numeric:
        return QVariant::fromValue(Decimal(units, scale));
    case FbType::BigInt:
        return qlonglong(units);
    default:
        return int(units);
    }
}

QDate dateFromText(const QString& text)
{
    // Tried in order: ISO, then day.month with a four-digit year, then with a two-digit year.
    for (const char* format : {"yyyy-MM-dd", "d.M.yyyy", "d.M.yy"}) {
        QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid()) {
            // Two-digit years are read into the 1900s; those before 1950 move a century on, so
            // "1.2.49" is 2049 and "1.2.50" stays 1950.
            if (qstrcmp(format, "d.M.yy") == 0 && date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    return {};
}

QTime timeFromText(const QString& text)
{
    // Milliseconds and seconds are optional; a bare hour such as "7" is 07:00.
    for (const char* format : {"H:mm:ss.zzz", "H:mm:ss", "H:mm", "H"}) {
        const QTime time = QTime::fromString(text, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QDateTime stampFromText(const QString& text)
{
    // An ISO stamp is tried first; otherwise the text is split at the first space into a date and
    // a time.
    QDateTime stamp = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (stamp.isValid())
        return stamp;
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QDate date = dateFromText(space < 0 ? text : text.left(space));
    // A date alone becomes midnight; a time part that fails to parse makes the whole stamp
    // invalid.
    const QTime time = space < 0 ? QTime(0, 0) : timeFromText(text.mid(space + 1).trimmed());
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

bool storableDate(const QDate& date)
{
    // QDate allows years before 1 and after 9999; those are refused here.
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

} // namespace

bool DataField::isNumeric() const
{
    switch (type) {
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
    case FbType::Numeric:
    case FbType::Double:
        return true;
    default:
        return false;
    }
}

QVariant DataField::checkedValue(const QVariant& value, const QString& label) const
{
    // A caption differing from the column name reruns the check on a renamed copy, so every
    // refusal names the field as the user knows it.
    if (!label.isEmpty() && label != name) {
        DataField named = *this;
        named.name = label;
        return named.checkedValue(value);
    }
    // Null and invalid variants pass through as no value; required columns are not checked here.
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {}; // an empty box means no value, so required columns are really checked
    switch (type) {
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
    case FbType::Numeric:
        return checkedNumber(*this, value);
    case FbType::Double: {
        if (value.userType() == qMetaTypeId<Decimal>())
            return value.value<Decimal>().toDouble();
        bool ok = false;
        double number = value.toDouble(&ok);
        // Text is reparsed with splitDecimal so a decimal comma and group spaces work: "-1 234,5"
        // is rebuilt as "1234.5" and then negated.
        if (value.typeId() == QMetaType::QString) {
            const std::optional<DecimalText> text = splitDecimal(value.toString());
            ok = text.has_value();
            if (ok) {
                QString plain = text->whole + QLatin1Char('.') + (text->fraction.isEmpty() ? QStringLiteral("0") : text->fraction);
                number = plain.toDouble(&ok);
                if (text->negative)
                    number = -number;
            }
        }
        if (!ok || !std::isfinite(number))
            throw refused(QStringLiteral("Hodnota %1 položky %2 není číslo."), value, *this);
        return number;
    }
    case FbType::Date: {
        QDate date;
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString)
            date = dateFromText(value.toString().trimmed());
        if (!storableDate(date))
            throw refused(QStringLiteral("Hodnota %1 položky %2 není platné datum."), value, *this);
        return date;
    }
    case FbType::Time: {
        QTime time;
        if (value.typeId() == QMetaType::QTime)
            time = value.toTime();
        else if (value.typeId() == QMetaType::QDateTime)
            time = value.toDateTime().time();
        else if (value.typeId() == QMetaType::QString)
            time = timeFromText(value.toString().trimmed());
        if (!time.isValid())
            throw refused(QStringLiteral("Hodnota %1 položky %2 není platný čas."), value, *this);
        return time;
    }
    case FbType::Timestamp: {
        QDateTime stamp;
        if (value.typeId() == QMetaType::QDateTime)
            stamp = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            stamp = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QString)
            stamp = stampFromText(value.toString().trimmed());
        if (!stamp.isValid() || !storableDate(stamp.date()))
            throw refused(QStringLiteral("Hodnota %1 položky %2 není platné datum a čas."), value, *this);
        return stamp;
    }
    case FbType::String:
    case FbType::Text: {
        // Raw bytes for a text column are kept as they are, without the control-character check.
        if (type == FbType::Text && value.typeId() == QMetaType::QByteArray)
            return value;
        const QString text = value.userType() == qMetaTypeId<Decimal>() ? value.value<Decimal>().toString() : value.toString();
        // Tabs and line ends are text; the other control characters are not (a NUL would cut
        // the text short for every program that reads it later).
        for (const QChar c : text) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                throw FbError(
                    FbError::Kind::InvalidValue,
                    QStringLiteral("Text položky %1 obsahuje řídicí znak (kód %2), který nelze uložit.").arg(name).arg(int(c.unicode())));
        }
        return text;
    }
    case FbType::Boolean:
        return value.toBool();
    case FbType::Blob:
    case FbType::Unknown:
        break;
    }
    return value;
}

} // namespace kvoro
