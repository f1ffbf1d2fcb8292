#pragma once

#include <QList>
#include <QString>

namespace kvoro {

// Document number patterns: items each ended by "°". An item's first letter says what it is:
// S static text, D series code, C… running number padded to the number of C's, RR/RRRR year,
// P delivery terms, Z who entered the order, L who wrote the record.
inline const QChar kPatternItemEnd = QChar(0x00B0);

struct PatternKind
{
    QString name; // as offered, e.g. "číslo v řadě"
    QString format; // default format, e.g. "CCCCC"
    bool formatShown = true;
    bool formatEditable = false;
    QString sample; // default sample content
    bool sampleShown = true;
    bool sampleEditable = true;
};

struct PatternRow
{
    QString kind; // PatternKind::name, or "nevyužito"
    QString format;
    QString sample;
};

inline const QString kUnusedPatternKind = QStringLiteral("nevyužito");

// The pattern of the used rows, in row order.
QString composePattern(const QList<PatternRow>& rows);
// The number the pattern would give for the rows' sample contents.
QString previewPattern(const QList<PatternRow>& rows);
// Rows for a stored pattern; each item picks the kind whose default format starts with the
// item's first letter (kinds not offered are skipped).
QList<PatternRow> parsePattern(const QString& pattern, const QList<PatternKind>& kinds);

} // namespace kvoro
