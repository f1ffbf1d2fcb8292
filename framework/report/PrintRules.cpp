/*
 * Builds the strings the print dialog needs: report file masks and user file names, the "I,0,"
 * title line of a layout text, the parts of a printer name, and the SQL that selects the records
 * to print in the grid's order. Apart from the file lookups in nextUserReportFile and
 * readReportTitle, each function works only on its arguments.
 */
#include "framework/report/PrintRules.h"

#include "framework/db/Decimal.h"
#include "framework/db/SqlText.h"
#include "framework/report/ReportLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvoro {

QString reportMaskOf(const QString& className)
{
    static const QRegularExpression formWords(QStringLiteral("form|frm"), QRegularExpression::CaseInsensitiveOption);
    QString mask = className;
    // Removal comes before the two characters are dropped, so "FrmTaAbc" first becomes "TaAbc" and
    // then "Abc".
    mask.remove(formWords);
    mask = mask.mid(2);
    return mask.isEmpty() ? className : mask;
}

QString reportFileMask(const QString& prefix, const QString& className)
{
    return (prefix.isEmpty() ? reportMaskOf(className) : prefix) + QStringLiteral("*.pts");
}

QString nextUserReportFile(const QString& folder, const QString& mask)
{
    // Dropping the last five characters turns "Firmy*.pts" into "Firmy", so the first name tried
    // is "Firmy_uziv1.pts". A mask without that ending is used whole.
    const QString base = mask.endsWith(QLatin1String("*.pts")) ? mask.chopped(5) : mask;
    for (int n = 1; n <= 101; ++n) {
        const QString name = QStringLiteral("%1_uziv%2.pts").arg(base).arg(n);
        if (!QFileInfo::exists(folder + QLatin1Char('/') + name))
            return name;
    }
    return {};
}

QString reportTitleLine(const QString& title)
{
    QString t = title;
    // Quotes inside the title are doubled, so the title A "B" is written as I,0,"A ""B""".
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("I,0,\"") + t + QLatin1Char('"');
}

QString reportTitleOf(const QString& text)
{
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!line.startsWith(QLatin1String("I,0,")))
            continue;
        // One quote is stripped at each end and then the doubling is undone: I,0,"A ""B""" reads
        // back as A "B". Only the first such line counts.
        QString title = line.mid(4).trimmed();
        if (title.startsWith(QLatin1Char('"')))
            title = title.mid(1);
        if (title.endsWith(QLatin1Char('"')))
            title.chop(1);
        return title.replace(QLatin1String("\"\""), QLatin1String("\""));
    }
    return {};
}

QString readReportTitle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first 64 KiB are read, so the title line must lie within them; a file that cannot
    // be opened gives an empty title.
    return reportTitleOf(decodeLayoutFile(file.read(64 * 1024)));
}

QString replaceReportTitle(const QString& text, const QString& title)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.trimmed().startsWith(QLatin1String("I,0,"))) {
            // The line's own \r is kept, so a CRLF text keeps its line ends; only the first title
            // line is replaced.
            line = reportTitleLine(title) + (line.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString());
            return lines.join(QLatin1Char('\n'));
        }
    }
    return reportTitleLine(title) + QStringLiteral("\r\n") + text;
}

void splitPrinterName(const QString& name, QString& type, QString& location)
{
    // The first "ON" in any case splits the name. In "HP LaserJet on LPT1:" it is at index 12, so
    // the type keeps characters 0–11 with the trailing space, and the location starts at 15, after
    // "on" and the space.
    const qsizetype at = name.toUpper().indexOf(QLatin1String("ON"));
    if (at < 0) {
        type = name;
        location.clear();
        return;
    }
    type = name.left(at);
    location = name.mid(at + 3);
}

QString reportMasterSelect(const QString& reportSelect, const QString& gridSelect)
{
    if (reportSelect.trimmed().isEmpty())
        return gridSelect;
    const QString gridWhere = WhereFromSQL(gridSelect);
    // The grid's condition is appended only when the report's select has none of its own;
    // otherwise the report's select stays as it is.
    if (!gridWhere.isEmpty() && WhereFromSQL(reportSelect).isEmpty())
        return reportSelect + QStringLiteral(" where ") + gridWhere;
    return reportSelect;
}

QString reportKeyColumn(const QString& masterSelect, const QString& keyField, const QString& keyExpression)
{
    const QString aliased = QStringLiteral("A.") + keyField;
    if (masterSelect.toUpper().contains(aliased.toUpper()))
        return aliased;
    return keyExpression.isEmpty() ? keyField : keyExpression;
}

QString sqlValueLiteral(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    // Only these integer types and Decimal are written unquoted; any other type, floating point
    // and dates included, is quoted from its toString().
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    default:
        break;
    }
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toString();
    QString text = value.toString();
    // Single quotes are doubled, so it's becomes 'it''s'.
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString recordRangeCondition(RecordRange range, bool reversed, const QString& keyColumn, const QList<QVariant>& selectedKeys,
                             const QVariant& currentKey)
{
    switch (range) {
    case RecordRange::All:
        return {};
    case RecordRange::Current:
        // The reversed flag applies only to the selected range; the current record is matched by
        // equality.
        return keyColumn + QLatin1Char('=') + sqlValueLiteral(currentKey);
    case RecordRange::Selected: {
        QStringList values;
        for (const QVariant& key : selectedKeys)
            values << sqlValueLiteral(key);
        // For keys 1 and 2 and the reversed flag this gives "ID not in (1,2)"; an empty selection
        // gives "ID in ()".
        return keyColumn + (reversed ? QStringLiteral(" not in ") : QStringLiteral(" in ")) + QLatin1Char('(')
               + values.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    }
    return {};
}

QString withReportOrder(const QString& select, const QList<ReportSortColumn>& columns)
{
    QStringList parts;
    for (const ReportSortColumn& c : columns)
        parts << c.expression + (c.descending ? QStringLiteral(" DESCENDING") : QString());
    // With no sort columns the select is returned untouched.
    return parts.isEmpty() ? select : SelectWithOrderBy(select, parts.join(QStringLiteral(", ")), false, false);
}

QString addKeyCondition(const QString& select, const QString& keyField, bool reversedSelection, const QString& condition)
{
    // Any "WHERE " in the upper-cased select makes this " AND ". The condition follows " IN"
    // directly, so "select * from T", "ID" and "(1,2)" give "select * from T WHERE ID IN(1,2)".
    const bool hasWhere = select.toUpper().contains(QLatin1String("WHERE "));
    return select + (hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + keyField
           + (reversedSelection ? QStringLiteral(" NOT IN") : QStringLiteral(" IN")) + condition;
}

} // namespace kvoro
