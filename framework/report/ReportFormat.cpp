#include "framework/report/ReportFormat.h"

#include "framework/db/Decimal.h"
#include "framework/db/ValueFormat.h"

#include <QDateTime>

#include <algorithm>

namespace kvoro {

namespace {

bool isInteger(FbType t) {
  return t == FbType::SmallInt || t == FbType::Integer || t == FbType::BigInt;
}

// Delphi-style date letters to Qt's: m is the month, n the minute.
QString qtDateFormat(const QString &format) {
  QString out;
  bool quoted = false;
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
    } else if (c == QLatin1Char('D') || c == QLatin1Char('Y') ||
               c == QLatin1Char('H') || c == QLatin1Char('S')) {
      out += c.toLower();
    } else {
      out += c;
    }
  }
  return out;
}

QString groupDigits(const QString &digits) {
  QString out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      out += QLatin1Char(' ');
    out += digits.at(i);
  }
  return out;
}

QString formatNumber(const QVariant &value, const QString &format) {
  const qsizetype point = format.indexOf(QLatin1Char('.'));
  const QString intPart = point < 0 ? format : format.left(point);
  const QString decPart = point < 0 ? QString() : format.mid(point + 1);
  int decimals = 0;
  for (const QChar c : decPart)
    decimals += c == QLatin1Char('0') || c == QLatin1Char('#');
  const int minInt = int(intPart.count(QLatin1Char('0')));
  const bool grouped = intPart.trimmed().contains(QLatin1Char(' '));

  Decimal number =
      value.canConvert<Decimal>() && value.userType() == qMetaTypeId<Decimal>()
          ? value.value<Decimal>()
          : Decimal::fromDouble(value.toDouble(), std::max(decimals, 6));
  const QString plain = number.rescaled(decimals).toString(); // "-1234.50"
  const bool negative = plain.startsWith(QLatin1Char('-'));
  QString digits = negative ? plain.mid(1) : plain;
  QString fraction;
  if (const qsizetype p = digits.indexOf(QLatin1Char('.')); p >= 0) {
    fraction = digits.mid(p + 1);
    digits.truncate(p);
  }
  const auto nonZero = [](const QString &t) {
    return std::any_of(t.begin(), t.end(), [](QChar c) {
      return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
  };
  const bool zero = !nonZero(digits) && !nonZero(fraction);
  if (zero && !format.contains(QLatin1Char('0')))
    return {};
  while (digits.startsWith(QLatin1Char('0')) && digits.size() > 0)
    digits.remove(0, 1);
  while (digits.size() < minInt)
    digits.prepend(QLatin1Char('0'));
  QString out = grouped ? groupDigits(digits) : digits;
  if (decimals > 0) {
    // Spaces among the decimal places group them as the format shows ("0.000
    // 000").
    QString dec;
    int used = 0;
    for (const QChar c : decPart) {
      if (c == QLatin1Char('0') || c == QLatin1Char('#'))
        dec += fraction.at(used++);
      else if (c == QLatin1Char(' '))
        dec += c;
    }
    out += QLatin1Char(',') + dec;
  }
  return negative && !zero ? QLatin1Char('-') + out : out;
}

} // namespace

QString UpravitFormatPolozek(const DataField &field) {
  const QString name = field.name.toUpper();
  switch (field.type) {
  case FbType::Numeric:
    if (field.scale == 0)
      break;
    return name.contains(QLatin1String("KURZ"))
               ? QStringLiteral("# ### ### ##0.000")
               : QStringLiteral("# ### ### ##0.00");
  case FbType::Double:
    return name.contains(QLatin1String("KURZ"))
               ? QStringLiteral("# ### ### ##0.000 000")
               : QStringLiteral("# ### ### ##0.000");
  case FbType::Date:
    return QStringLiteral("d.m.yyyy");
  case FbType::Time:
    return QStringLiteral("h:nn");
  case FbType::Timestamp:
    return QStringLiteral("d.m.yyyy  hh:nn");
  default:
    break;
  }
  if (isInteger(field.type) || field.type == FbType::Numeric)
    return name.contains(QLatin1String("ROK")) ||
                   name.contains(QLatin1String("MESIC"))
               ? QStringLiteral("#")
               : QStringLiteral("# ### ### ### ###");
  return {};
}

QString formatReportValue(const QVariant &value, const DataField &field,
                          const QString &format) {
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
  case QMetaType::QString:
    return value.toString();
  default:
    break;
  }
  if (value.userType() == qMetaTypeId<Decimal>() || value.canConvert<double>())
    return formatNumber(value, format);
  return value.toString();
}

QString toPlainAscii(const QString &text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_KD);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    if (c.unicode() < 128)
      out += c;
    else if (c.category() != QChar::Mark_NonSpacing)
      out += c == QChar(0x201E) || c == QChar(0x201C) ? QLatin1Char('"')
                                                      : QLatin1Char('?');
  }
  return out;
}

} // namespace kvoro
