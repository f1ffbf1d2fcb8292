/*
 * Converts between PatternRow lists and a pattern string whose items each end with
 * kPatternItemEnd, and builds a sample preview of the rows. A row counts only with a non-empty
 * kind other than kUnusedPatternKind and a non-empty format.
 */
#include "framework/forms/NumberPattern.h"

namespace kvoro {

namespace {
bool used(const PatternRow& row)
{
    return !row.kind.isEmpty() && row.kind != kUnusedPatternKind && !row.format.isEmpty();
}
} // namespace

QString composePattern(const QList<PatternRow>& rows)
{
    QString pattern;
    for (const PatternRow& row : rows) {
        if (!used(row))
            continue;
        pattern += row.format;
        // A format beginning with S carries its sample text inside the item. parsePattern takes
        // that text back as everything after the S.
        if (row.format.startsWith(QLatin1Char('S')))
            pattern += row.sample;
        pattern += kPatternItemEnd;
    }
    return pattern;
}

QString previewPattern(const QList<PatternRow>& rows)
{
    QString preview;
    for (const PatternRow& row : rows) {
        if (!used(row))
            continue;
        const QChar first = row.format.at(0);
        // C formats pad the sample with zeros to the format's length, so sample 7 with format CCCC
        // shows 0007. RR shows the sample's third and fourth characters.
        if (first == QLatin1Char('C'))
            preview += row.sample.rightJustified(row.format.size(), QLatin1Char('0'));
        else if (row.format == QLatin1String("RR"))
            preview += row.sample.mid(2, 2);
        else
            preview += row.sample; // D, S, Z, L, P and RRRR
    }
    return preview;
}

QList<PatternRow> parsePattern(const QString& pattern, const QList<PatternKind>& kinds)
{
    QList<PatternRow> rows;
    for (const QString& item : pattern.split(kPatternItemEnd, Qt::SkipEmptyParts)) {
        // Empty items are skipped by the split, so the first character always exists. Kinds are
        // matched by that first letter alone, the first match winning, and an item of no known
        // kind is skipped.
        const QChar first = item.at(0);
        const PatternKind* kind = nullptr;
        for (const PatternKind& k : kinds) {
            if (!k.format.isEmpty() && k.format.at(0) == first) {
                kind = &k;
                break;
            }
        }
        if (!kind)
            continue;
        PatternRow row{kind->name, kind->format, kind->sample};
        // C and R items keep their full text as the format, so their letter count survives. Other
        // kinds keep the kind's own format.
        if (first == QLatin1Char('C') || first == QLatin1Char('R'))
            row.format = item;
        else if (first == QLatin1Char('S'))
            row.sample = item.mid(1);
        rows.append(row);
    }
    return rows;
}

} // namespace kvoro
