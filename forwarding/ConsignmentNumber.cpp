/*
 * Builds the formatted consignment number from a token format and decides what choosing a series
 * does to a record. GetCisloZasilky walks the format one token at a time. AktualizovatCisloZasilky
 * feeds it from a row map, and chooseSeries only computes a SeriesChoice without touching any
 * record.
 */
#include "forwarding/ConsignmentNumber.h"

#include <algorithm>

namespace kvoro {

QString defaultConsignmentFormat()
{
    return QStringLiteral("D\u00B0S/\u00B0CCCCC\u00B0");
}

QString effectiveConsignmentFormat(const QString& stored)
{
    // Only an empty or whitespace-only stored format is replaced; any other is returned untrimmed.
    return stored.trimmed().isEmpty() ? defaultConsignmentFormat() : stored;
}

QString GetCisloZasilky(const QString& format, const QString& rada, qint64 cisloVRade, const QString& dodaciPodminky, const QString& zapsal,
                        const QString& zadal, int rok)
{
    static const QString zeros = QStringLiteral("0000000000");
    QString result;
    qsizetype from = 0;
    for (;;) {
        // Each pass takes the text up to the next separator and moves past it. Two separators in a
        // row therefore give an empty token, which is skipped.
        const qsizetype end = format.indexOf(QChar(kFormatSeparator), from);
        if (end < 0)
            break;
        const QStringView token = QStringView(format).mid(from, end - from);
        from = end + 1;
        if (token.isEmpty())
            continue;
        // Only the token's first character picks the case.
        switch (token.front().unicode()) {
        case u'D':
            result += rada;
            break;
        case u'C': {
            const QString number = QString::number(cisloVRade);
            // Token CCCCC with number 234 gives 5 - 3 = 2 zeros, so 00234. A number longer than
            // its token is written whole, and at most ten zeros are ever added.
            const qsizetype missing = std::min<qsizetype>(token.size() - number.size(), zeros.size());
            if (missing > 0)
                result += zeros.left(missing);
            result += number;
            break;
        }
        case u'R': {
            // A record without its year writes none, rather than "0".
            const QString year = rok > 0 ? QString::number(rok) : QString();
            // RR takes the last two digits of a four-digit year; with no year both forms write
            // nothing.
            result += token == QStringView(u"RR") ? year.mid(2, 2) : year;
            break;
        }
        case u'S':
            // S writes the rest of its own token, so the token S/ writes a slash.
            result += token.mid(1);
            break;
        case u'Z':
            result += zadal;
            break;
        case u'L':
            result += zapsal;
            break;
        case u'P':
            result += dodaciPodminky;
            break;
        default:
            break;
        }
    }
    return result;
}

QVariant AktualizovatCisloZasilky(const QString& format, const QVariantMap& row)
{
    const QVariant number = row.value(QStringLiteral("CISLO_V_RADE"));
    // A missing key gives an invalid QVariant, which is treated like a null one.
    if (number.isNull() || !number.isValid())
        return {};
    const QVariant year = row.value(QStringLiteral("ROK"));
    // A null ROK becomes 0, which GetCisloZasilky writes as no year.
    return GetCisloZasilky(format, row.value(QStringLiteral("RADA")).toString(), number.toLongLong(),
                           row.value(QStringLiteral("DODACI_PODMINKY")).toString(), row.value(QStringLiteral("ZAPSAL")).toString(),
                           row.value(QStringLiteral("ZADAL")).toString(), year.isNull() ? 0 : year.toInt());
}

SeriesChoice chooseSeries(qint64 seriesId, const SeriesRow& series, bool editMode, const QVariant& openedSeriesId,
                          const QVariant& openedNumber)
{
    SeriesChoice choice;
    if (seriesId == -1) {
        choice.ignored = true;
        return choice;
    }
    if (!series.read)
        return choice; // RADA and the number cleared, the counter off
    choice.rada = series.nazevRady;
    choice.counterEnabled = true;
    // Returning to the series the record was opened with restores the opened number. Any other
    // series leaves cisloVRade null and warns only in edit mode.
    if (editMode && !openedSeriesId.isNull() && openedSeriesId.toLongLong() == seriesId)
        choice.cisloVRade = openedNumber;
    else
        choice.warnGap = editMode;
    // A null cost centre leaves idStrediska null, so the record keeps its own.
    if (!series.idStrediska.isNull())
        choice.idStrediska = series.idStrediska;
    return choice;
}

} // namespace kvoro
