#pragma once

#include "framework/db/TMyIBDataSet.h"

#include <QPair>
#include <QString>
#include <QVariant>

namespace kvoro {

// The shared mechanics of reading, writing, numbering and re-reading rows. Failures are shown
// through the dialog service with the program's Czech sentence and the server's text.

// --- reading -----------------------------------------------------------------------------------
// Moves forward over the first screenful (26 rows) of an open dataset.
void Fetch25(TMyIBDataSet& dataset);
// True when the dataset's transaction is active and its select has the parameter (exact name).
bool FindParam_2(const TMyIBDataSet& dataset, const QString& name);
// The SQL column expression of a field as the dataset's select names it ("A.ICO"), or the name
// itself.
QString CorrectFieldName(const TMyIBDataSet& dataset, const QString& name);
// Counts the rows of a select; 0 when onlyWithoutWhere and the select has a condition.
qint64 GetRecordsCount(FbDatabase& database, const QString& select, bool onlyWithoutWhere);
// "Select (expression) as RESULT from relation where keyColumn=:KEY_VALUE"; null when none.
QVariant LookUpHodnota_2(FbDatabase& database, const QVariant& key, const QString& relation, const QString& keyColumn,
                         const QString& expression);
// Finds the row of the look-up dataset whose keyName equals fieldValue and returns its resultName.
QVariant LookUpHodnota(const QVariant& fieldValue, TMyIBDataSet& lookup, const QString& keyName, const QString& resultName);

// --- writing -----------------------------------------------------------------------------------
struct UpdateStatements
{
    QString insertSql;
    QString modifySql;
    QString deleteSql;
    QString keyColumn; // the relation's first column
    QStringList columns; // the columns the statements write
};
// Builds the statements from the relation's columns; with `onlyFields` only the columns the
// dataset has. Statements the user has no right for stay empty. Throws FbError.
UpdateStatements BuildUpdateStatements(FbDatabase& database, const QString& relation, const TMyIBDataSet* onlyFields);
// Gives the dataset statements that post its changes to the base relation.
bool VyplnUpdate_2(TMyIBDataSet& dataset, const QString& relation);

bool UlozZaznam(TMyIBDataSet& dataset, bool commit = true, const QString& message = {}, bool reraise = false);
// Sends the pending cached rows one by one through a stored procedure with parameter IUD.
bool UlozZaznam_2(TMyIBDataSet& dataset, const QString& procedure, bool commit = true, const QString& message = {});
void EditDataSet(TMyIBDataSet& dataset);

// --- identifiers and generators ----------------------------------------------------------------
// GEN_ID(generator, step); creates a missing generator; -1 when even that fails.
qint64 ZjistiGEN_ID(FbDatabase& database, const QString& generator, qint64 step);
// Asks first; true when the generator was set.
bool NastavGenerator(FbDatabase& database, const QString& generator, qint64 value);
// Sets the generator to MAX(ID) of the relation (asking); returns the maximum or -1.
qint64 OpravitGenerator(FbDatabase& database, const QString& generator, const QString& relation);
// The key generators repaired by "Opravit generátory jedinečných čísel", in order.
QList<QPair<QString, QString>> GeneratorRepairList(); // (relation, generator)
void OpravitGeneratory(FbDatabase& database);

// --- refreshing --------------------------------------------------------------------------------
// Re-reads the dataset and goes back to the row whose first field is `key` (current row when null).
bool RefreshData(TMyIBDataSet& dataset, const QVariant& key = {}, bool restartTransaction = true);

// --- SQL text of a dataset ---------------------------------------------------------------------
void PridatPodminku(TMyIBDataSet& dataset, const QString& condition, bool useAnd = true);
// Removes the condition of the select unless the relation is too large; returns true when removed.
bool ZrusitFiltr(TMyIBDataSet& dataset);
void SetOrderBy(TMyIBDataSet& dataset, const QString& field, bool descending, const TMyIBDataSet* fieldSource = nullptr);

// One process-wide slot for the parameters of one dataset.
void ZapamatovatParametry(const TMyIBDataSet& dataset);
void VratitParametry(TMyIBDataSet& dataset);

// --- SQL monitor -------------------------------------------------------------------------------
void VlozitDoSQLFormu(const QString& caption, const TMyIBDataSet& dataset);

} // namespace kvoro
