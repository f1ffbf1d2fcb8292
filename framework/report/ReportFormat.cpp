/*
 * Turns field values into printed text by the formats a layout names. UpravitFormatPolozek picks a
 * default format from a field's type and name, and formatReportValue applies a format. Dates and
 * times go through qtDateFormat, numbers through formatNumber, and an empty format falls back to
 * displayText. toPlainAscii folds finished text for printers limited to ASCII.
 */
#include "framework/report/ReportFormat.h"

#include "framework/db/Decimal.h"
#include "framework/db/ValueFormat.h"

#include <QDateTime>

#include <algorithm>

namespace kvoro {

namespace {

bool isInteger(FbType t)
{
    return t == FbType::SmallInt || t == FbType::Integer || t == FbType::BigInt;
}

// A layout's date letters (docs/report-format.md: d dd m mm yyyy h hh nn ss, in either case) to
// Qt's: m is the month and n the minute there; quoted text stays as written.
QString qtDateFormat(const QString& format)
{
    QString out;
    bool quoted = false;
    // Both quote characters toggle the same flag, so a ' can close text opened by a ", and each is
    // written as the ' that Qt reads as literal text; e.g. "dd.mm.yyyy hh:nn" becomes "dd.MM.yyyy
    // hh:mm".
    for (const QChar c : format) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
            out += QLatin1Char('\'');
        } else if (quoted) {
            out += c;
        } else if (c == QLatin1Char('m') || c == QLatin1Char('M')) {
            out += QLatin1Char('M');
        } else if (c == QLatin1Char('n') || c == QLatin1Char('N')) {
            out += QLatin1Char('m');
        } else if (c == QLatin1Char('D') || c == QLatin1Char('Y') || c == QLatin1Char('H') || c == QLatin1Char('S')) {
            out += c.toLower();
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString UpravitFormatPolozek(const DataField& field)
{
    // Names are compared in upper case, so "kurz" and "Kurz" also pick the three-decimal rate
    // formats.
    const QString name = field.name.toUpper();
    switch (field.type) {
    case FbType::Numeric:
        // A scale-0 NUMERIC leaves the switch and is formatted as an integer below.
        if (field.scale == 0)
            break;
        return name.contains(QLatin1String("KURZ")) ? QStringLiteral("# ### ### ##0.000") : QStringLiteral("# ### ### ##0.00");
    case FbType::Double:
        return name.contains(QLatin1String("KURZ")) ? QStringLiteral("# ### ### ##0.000 000") : QStringLiteral("# ### ### ##0.000");
    case FbType::Date:
        return QStringLiteral("d.m.yyyy");
    case FbType::Time:
        return QStringLiteral("h:nn");
    case FbType::Timestamp:
        return QStringLiteral("d.m.yyyy  hh:nn");
    default:
        break;
    }
    // A year like 2024 gets a bare "#" so it does not print grouped as "2 024"; e.g. NUMERIC(4,0)
    // named ROK gives "#", while INTEGER named CISLO gives "# ### ### ### ###". Any other type
    // gets an empty format, which formatReportValue treats as "show as in the grid".
    if (isInteger(field.type) || field.type == FbType::Numeric)
        return name.contains(QLatin1String("ROK")) || name.contains(QLatin1String("MESIC")) ? QStringLiteral("#")
                                                                                            : QStringLiteral("# ### ### ### ###");
    return {};
}

QString formatReportValue(const QVariant& value, const DataField& field, const QString& format)
{
    // A null or invalid value prints as nothing, whatever the format.
    if (value.isNull() || !value.isValid())
        return {};
    if (format.isEmpty())
        return displayText(field, value);
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(qtDateFormat(format));
    case QMetaType::QTime:
        return value.toTime().toString(qtDateFormat(format));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(qtDateFormat(format));
    // Strings ignore the format and print unchanged.
    case QMetaType::QString:
        return value.toString();
    default:
        break;
    }
    // Decimal values and anything convertible to double go to formatNumber; values of any other
    // type fall back to toString.
    if (value.userType() == qMetaTypeId<Decimal>() || value.canConvert<double>())
        return formatNumber(value, format);
    return value.toString();
}

QString toPlainAscii(const QString& text)
{
    // KD decomposition splits "ř" into "r" plus a combining caron. Non-spacing marks are dropped,
    // ASCII is kept, and every other character prints as "?", except the Czech low and high double
    // quotes, which become '"'.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.unicode() < 128)
            out += c;
        else if (c.category() != QChar::Mark_NonSpacing)
            out += c == QChar(0x201E) || c == QChar(0x201C) ? QLatin1Char('"') : QLatin1Char('?');
    }
    return out;
}

} // namespace kvoro
