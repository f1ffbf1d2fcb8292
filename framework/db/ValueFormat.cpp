/*
 * Converts field values between their stored form and the text the program shows and edits.
 * Numbers get space-grouped digits and a decimal comma, and dates and times go through the typed
 * readers. displayText and editValue choose a presentation by the field's FbType. valueFromText
 * parses edited text back into a QVariant and reports failures in Czech. formatNumber applies a
 * format pattern of '#' and '0' places with literal text around them.
 */
#include "framework/db/ValueFormat.h"

#include "framework/db/TypedDates.h"

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace kvoro {

namespace {

// "-1234567.50" as the program shows it: "-1 234 567,50"; a value that shows as zero has no sign.
QString groupedNumber(QString text)
{
    // The sign is taken off first, so the grouping below counts only digits.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = QLatin1Char(',');
    else
        point = text.size();
    // Spaces go in every three digits, leftwards from the decimal comma. Working leftwards keeps
    // the earlier positions valid, and pos > 0 prevents a leading space.
    for (qsizetype pos = point - 3; pos > 0; pos -= 3)
        text.insert(pos, QLatin1Char(' '));
    // "-0.00" has no digit from 1 to 9, so it shows as "0,00".
    const bool nonZero = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    return negative && nonZero ? QLatin1Char('-') + text : text;
}

QString groupDigits(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes before each digit whose remaining count is a multiple of three: "1234567"
        // becomes "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return out;
}

bool isDigitPlace(QChar c)
{
    // '0' is a place that always shows a digit; '#' shows one only when the value needs it.
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

} // namespace

// Example: format "# ##0.00 Kč" with -1234.5 splits into prefix "", number "# ##0.00" and suffix "
// Kč", and yields "-1 234,50 Kč".
QString formatNumber(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    // The number part runs from the first digit place to the last; around it stand literals.
    qsizetype begin = 0;
    // A leading '.' also starts the number part, so ".00" has no prefix.
    while (begin < format.size() && !isDigitPlace(format.at(begin)) && format.at(begin) != QLatin1Char('.'))
        ++begin;
    qsizetype end = format.size();
    while (end > begin && !isDigitPlace(format.at(end - 1)))
        --end;
    const QString prefix = format.left(begin);
    const QString suffix = format.mid(end);
    const QString number = format.mid(begin, end - begin);

    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? number : number.left(point);
    const QString decPart = point < 0 ? QString() : number.mid(point + 1);
    const int decimals = int(std::count_if(decPart.cbegin(), decPart.cend(), isDigitPlace));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    // Trimmed, so that only a space between digit places turns grouping on.
    const bool grouped = intPart.trimmed().contains(QLatin1Char(' '));

    // A Decimal is used as it is. A double is converted with at least six places before it is
    // rescaled to the format's places.
    const Decimal exact =
        value.userType() == qMetaTypeId<Decimal>() ? value.value<Decimal>() : Decimal::fromDouble(value.toDouble(), std::max(decimals, 6));
    const QString plain = exact.rescaled(decimals).toString(); // "-1234.50"
    const bool negative = plain.startsWith(QLatin1Char('-'));
    QString digits = negative ? plain.mid(1) : plain;
    QString fraction;
    if (const qsizetype p = digits.indexOf(QLatin1Char('.')); p >= 0) {
        fraction = digits.mid(p + 1);
        digits.truncate(p);
    }
    const auto nonZero = [](const QString& t) {
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    };
    const bool zero = !nonZero(digits) && !nonZero(fraction);
    // A zero value under a format with no '0' place, such as "#.##", shows as empty text.
    if (zero && !number.contains(QLatin1Char('0')))
        return {};
    // Leading zeros are stripped, then restored up to the count of '0' places before the point. So
    // 0.5 shows as ",50" under "#.00" and as "0,50" under "0.00".
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    while (digits.size() < minInt)
        digits.prepend(QLatin1Char('0'));
    QString out = grouped ? groupDigits(digits) : digits;
    if (decimals > 0) {
        // Spaces among the decimal places group them as the format shows ("0.000 000").
        QString dec;
        int used = 0;
        // Each digit place takes the next fraction digit in order, and spaces are kept, so "0.000
        // 000" shows 1.5 as "1,500 000".
        for (const QChar c : decPart) {
            if (isDigitPlace(c))
                dec += fraction.at(used++);
            else if (c == QLatin1Char(' '))
                dec += c;
        }
        out += QLatin1Char(',') + dec;
    }
    // A result that rounds to zero shows without a minus sign.
    return prefix + (negative && !zero ? QLatin1Char('-') + out : out) + suffix;
}

QString formatAmount(double value, int decimals)
{
    // QString::number rounds the double to the given places in 'f' notation, and groupedNumber
    // then groups the result.
    return groupedNumber(QString::number(value, 'f', decimals));
}

QString formatDecimal(const Decimal& value, int decimals)
{
    // Rounded as a decimal, not through a double: 2.675 shows as 2,68.
    return groupedNumber(value.rescaled(decimals).toString());
}

QString withoutGroupSpaces(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // Removes every whitespace character, not only plain spaces, so the group spaces the
    // formatters insert disappear.
    for (const QChar c : text)
        if (!c.isSpace())
            result.append(c);
    return result;
}

QString displayText(const DataField& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (field.type) {
    case FbType::Numeric:
        // Numeric values show at most two decimals even when the field's scale is larger: a
        // scale-4 field holding 1.2345 shows "1,23".
        return formatDecimal(value.value<Decimal>(), std::min(field.scale, 2));
    case FbType::Double:
        return formatAmount(value.toDouble(), 2);
    case FbType::Date:
        // The date, time and timestamp formats match those of dateText, timeText and dateTimeText.
        return value.toDate().toString(QStringLiteral("d.M.yyyy"));
    case FbType::Time:
        return value.toTime().toString(QStringLiteral("H:mm"));
    case FbType::Timestamp:
        return value.toDateTime().toString(QStringLiteral("d.M.yyyy H:mm"));
    case FbType::Blob:
        return QStringLiteral("(blob)");
    default:
        return value.toString();
    }
}

bool valueFromText(const DataField& field, const QString& text, QVariant& value, QString* error, const QString& label)
{
    const QString trimmed = text.trimmed();
    const QString name = label.isEmpty() ? field.name : label;
    // The value is cleared first, so every refusal leaves it null.
    value = QVariant();
    if (field.isString()) {
        // The untrimmed text is checked and stored, so leading and trailing spaces count towards
        // the limit. A size of zero skips the check.
        if (field.size > 0 && text.size() > field.size) {
            if (error)
                *error = QStringLiteral("„%1“ je delší než %2 znaků.").arg(text).arg(field.size);
            return false;
        }
        value = text;
        return true;
    }
    // Blank input for a non-text field gives a null value and success; a text field keeps an empty
    // string instead.
    if (trimmed.isEmpty())
        return true;
    // Prefixes the message with the label, or with the field name when no label is given.
    auto refuse = [error, &name](const char* what) {
        if (error)
            *error = name + QLatin1Char(' ') + QString::fromUtf8(what);
        return false;
    };
    switch (field.type) {
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
    case FbType::Numeric:
    case FbType::Double:
        // The field's own rule: exact, within its range, never rounded.
        try {
            // checkedValue throws FbError when the text is not a number the field can hold
            // exactly, and its message becomes the error.
            value = field.checkedValue(trimmed, name);
            return true;
        } catch (const FbError& e) {
            // A number of no field (hours typed as a decimal, say) is named by its text alone.
            if (error)
                *error = name.isEmpty() ? QStringLiteral("„%1“ není platné číslo.").arg(trimmed) : e.text();
            return false;
        }
    case FbType::Date: {
        // Relative and partial dates resolve against today(), so pinning the date with
        // setTodayOverride fixes the reading.
        const Typed<QDate> date = readTypedDate(trimmed);
        if (!date.isValid())
            return refuse("není platné datum.");
        value = date.value;
        return true;
    }
    case FbType::Time: {
        const Typed<QTime> time = readTypedTime(trimmed);
        if (!time.isValid())
            return refuse("není platný čas.");
        value = time.value;
        return true;
    }
    case FbType::Timestamp: {
        const Typed<QDateTime> stamp = readTypedDateTime(trimmed);
        if (!stamp.isValid())
            return refuse("není platné datum a čas.");
        value = stamp.value;
        return true;
    }
    default:
        // Other types keep the untrimmed text.
        value = text;
        return true;
    }
}

QVariant editValue(const DataField& field, const QVariant& value)
{
    switch (field.type) {
    case FbType::Numeric:
        // Written with the places Decimal::toString gives and a decimal comma, but no group
        // spaces, so the editor starts from the exact stored value.
        return value.isNull() ? QString() : value.value<Decimal>().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case FbType::Double:
        // Fifteen significant digits in 'g' form, without group spaces: 1234.5 becomes "1234,5".
        return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FbType::Date:
    case FbType::Time:
    case FbType::Timestamp:
        return displayText(field, value);
    default:
        // A null text value becomes an empty string so that the editor receives text; other values
        // pass through unchanged.
        return value.isNull() && field.isString() ? QVariant(QString()) : value;
    }
}

} // namespace kvoro
