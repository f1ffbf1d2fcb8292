#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace kvoro {

// The rules of the print dialog that need no window: which report files an
// opener sees, how user files are named, what the printer's name says, and the
// master select that prints the chosen records in the grid's order.

// "TaFirmyForm" → "Firmy": every "Form" and "Frm" (any case) removed, the first
// two characters dropped; the class name itself when nothing remains.
QString reportMaskOf(const QString& className);
// The file mask of an opener: the prefix when given, otherwise the class name's
// mask, + "*.pts".
QString reportFileMask(const QString& prefix, const QString& className);
// The next free user file in the folder: mask + "_uziv" + n + ".pts" with the
// smallest n from 1 (at most 101 tries); empty when none is free.
QString nextUserReportFile(const QString& folder, const QString& mask);

// The title line of a report file and its reading: the first line "I,0,"…"".
QString reportTitleLine(const QString& title);
QString reportTitleOf(const QString& text);
QString readReportTitle(const QString& path);
// The text with its first title line replaced (or prepended when it has none).
QString replaceReportTitle(const QString& text, const QString& title);

// "HP LaserJet on LPT1:" → type "HP LaserJet ", location "LPT1:". Without "ON"
// (any case) the whole name is the type.
void splitPrinterName(const QString& name, QString& type, QString& location);

enum class RecordRange { All, Selected, Current };

// The master select: the report's own select, which inherits the list's
// condition when it has none of its own, or the list's select when the report
// has none.
QString reportMasterSelect(const QString& reportSelect, const QString& gridSelect);
// The column that selects records in the master select: "A." + key when the
// select uses that alias for it, otherwise the key's column expression in the
// list.
QString reportKeyColumn(const QString& masterSelect, const QString& keyField, const QString& keyExpression);
// The condition that keeps the chosen records: "key in (…)", "key not in (…)"
// (selected and reversed) or "key=value"; empty for all records.
QString recordRangeCondition(RecordRange range, bool reversed, const QString& keyColumn, const QList<QVariant>& selectedKeys,
                             const QVariant& currentKey);
// A value as an SQL literal: numbers as they are, text quoted with its quotes
// doubled.
QString sqlValueLiteral(const QVariant& value);
// " ORDER BY …" of the grid's sort: column expressions, descending where the
// grid sorts so.
struct ReportSortColumn
{
    QString expression;
    bool descending = false;
};
QString withReportOrder(const QString& select, const QList<ReportSortColumn>& columns);
// PridatPodminkuDoSql: " WHERE " or " AND ", the key, " NOT IN" or " IN", then
// the condition.
QString addKeyCondition(const QString& select, const QString& keyField, bool reversedSelection, const QString& condition);

} // namespace kvoro
