/*
 * Builds the parameter lists of the two link procedures, sends a link list's pending changes
 * through one of them, converts a link list to and from the rows the spreading routines work on,
 * and forecasts the share a new link will get. storeLinkRows binds parameters by name but calls
 * the procedure positionally, so each parameter list must keep the procedure's input order.
 * spreadRowsOf and writeSpreadRows work as a pair: rows are read in list order and written back by
 * the same index. The forecasts read the amount and the stored links in the caller's transaction,
 * add a new row at the end and run the same spreading routine the editors use.
 */
#include "forwarding/LinkRows.h"

#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"

#include <algorithm>
#include <limits>

namespace kvoro {

QStringList legPlaceColumns(const QString& prefix)
{
    // Fifteen names joined to the prefix: for example, "NAKLADKA" gives "NAKLADKA_ID" through
    // "NAKLADKA_CAS_DO", in this order.
    static const char* const kColumns[] = {"ID",       "MISTO",    "ULICE",       "ULICE2",   "MESTO",
                                           "PSC",      "STAT_ID",  "KOD_OBLASTI", "TELEFON",  "KONTAKTNI_OSOBA",
                                           "POZNAMKA", "DATUM_OD", "CAS_OD",      "DATUM_DO", "CAS_DO"};
    QStringList list;
    for (const char* column : kColumns)
        list << prefix + QLatin1Char('_') + QLatin1String(column);
    return list;
}

QStringList consignmentSideLinkParameters()
{
    // Differs from the transport side only in the row-number column and the manual mark. The order
    // is the procedure's input order, because storeLinkRows passes these names positionally.
    return QStringList{QStringLiteral("ID"),
                       QStringLiteral("ID_ZASILKA"),
                       QStringLiteral("ID_PREPRAVA"),
                       QStringLiteral("CISLO_RADKU_PREPRAVY"),
                       QStringLiteral("NAKLADY_NA_PREPRAVU"),
                       QStringLiteral("RUCNI_ZADANI_VYNOSU")}
           + legPlaceColumns(QStringLiteral("NAKLADKA")) + legPlaceColumns(QStringLiteral("VYKLADKA"))
           + QStringList{QStringLiteral("VYNOS_PREPRAVY")};
}

QStringList transportSideLinkParameters()
{
    return QStringList{QStringLiteral("ID"),
                       QStringLiteral("ID_ZASILKA"),
                       QStringLiteral("ID_PREPRAVA"),
                       QStringLiteral("CISLO_RADKU_ZASILKY"),
                       QStringLiteral("NAKLADY_NA_PREPRAVU"),
                       QStringLiteral("RUCNI_ZADANI_NAKLADU")}
           + legPlaceColumns(QStringLiteral("NAKLADKA")) + legPlaceColumns(QStringLiteral("VYKLADKA"))
           + QStringList{QStringLiteral("VYNOS_PREPRAVY")};
}

namespace {

bool mirrorValues(const TMyIBDataSet& rows, const QVariantList& values)
{
    // A list without the NEUKLADAT column has no mirrors. The value is looked up by field index,
    // so the values of a pending change must be laid out in field order.
    const int index = rows.fieldIndex(QString::fromLatin1(kNeukladat));
    return index >= 0 && values.value(index).toString() == QLatin1String("T");
}

} // namespace

bool isMirrorRow(const TMyIBDataSet& rows, int row)
{
    const int index = rows.fieldIndex(QString::fromLatin1(kNeukladat));
    return index >= 0 && rows.valueAt(row, index).toString() == QLatin1String("T");
}

void storeLinkRows(TMyIBDataSet& rows, const QString& procedure, const QStringList& parameters)
{
    // Posts an open edit so that the row being typed is among the pending changes.
    if (rows.isEditing())
        rows.post();
    QList<TMyIBDataSet::PendingChange> changes = rows.pendingChanges();
    // The stable partition moves deletions to the front and keeps the inserts and updates in the
    // order they were made.
    std::stable_partition(changes.begin(), changes.end(),
                          [](const TMyIBDataSet::PendingChange& change) { return change.kind == TMyIBDataSet::UpdateKind::Deleted; });
    // IUD comes first, then one placeholder per parameter in list order, so the call matches the
    // procedure's inputs by position.
    QStringList placeholders{QStringLiteral(":IUD")};
    for (const QString& name : parameters)
        placeholders << QLatin1Char(':') + name;
    FbTransaction* transaction = rows.transaction();
    transaction->startIfNeeded();
    FbStatement statement(rows.database(), transaction);
    statement.prepare(QStringLiteral("execute procedure ") + procedure + QLatin1Char('(') + placeholders.join(QStringLiteral(", "))
                      + QLatin1Char(')'));
    // All or nothing, as for any other detail list of the editor.
    FbSavepoint savepoint(*transaction, QStringLiteral("KVORO_VAZBY"));
    // Mirror rows are skipped here; the parent editor stores them.
    for (const TMyIBDataSet::PendingChange& change : std::as_const(changes)) {
        if (mirrorValues(rows, change.values))
            continue;
        statement.clearParameters();
        const bool deleting = change.kind == TMyIBDataSet::UpdateKind::Deleted;
        statement.setParameter(QStringLiteral("IUD"),
                               deleting ? QStringLiteral("D")
                                        : (change.kind == TMyIBDataSet::UpdateKind::Inserted ? QStringLiteral("I") : QStringLiteral("U")));
        for (const QString& name : parameters) {
            // A deletion binds only ID; the other parameters are left as they were after
            // clearParameters.
            if (deleting && name != QLatin1String("ID"))
                continue;
            const int index = rows.fieldIndex(name);
            QVariant value = index >= 0 ? change.values.value(index) : QVariant();
            // An empty string is sent as null, so an untouched text cell does not store ''.
            if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
                value = QVariant();
            statement.setParameter(name, value);
        }
        statement.execute();
    }
    // Released only when every execute returned; an exception from execute leaves through the
    // savepoint's destructor.
    savepoint.release();
}

std::vector<SpreadRow> spreadRowsOf(const TMyIBDataSet& rows, const QString& rowNumberField, const QString& shareField,
                                    const QString& manualField, const QString& weightField)
{
    const int number = rows.fieldIndex(rowNumberField);
    const int id = rows.fieldIndex(QStringLiteral("ID"));
    const int share = rows.fieldIndex(shareField);
    const int manual = rows.fieldIndex(manualField);
    // Without a weight column, each row keeps SpreadRow's default weight.
    const int weight = weightField.isEmpty() ? -1 : rows.fieldIndex(weightField);
    std::vector<SpreadRow> list;
    list.reserve(size_t(rows.recordCount()));
    for (int row = 0; row < rows.recordCount(); ++row) {
        SpreadRow r;
        // A missing row-number or ID column falls back to the row's index, and an unreadable share
        // counts as 0.000, so every row still takes part in the spread.
        r.rowNumber = number >= 0 ? rows.valueAt(row, number).toLongLong() : row;
        r.id = id >= 0 ? rows.valueAt(row, id).toLongLong() : row;
        r.share = toDecimal(rows.valueAt(row, share)).value_or(Decimal(0, 3));
        r.manual = manual >= 0 && rows.valueAt(row, manual).toString() == QLatin1String("T");
        if (weight >= 0)
            r.weight = toDecimal(rows.valueAt(row, weight)).value_or(Decimal(0, 3));
        list.push_back(r);
    }
    return list;
}

void writeSpreadRows(TMyIBDataSet& rows, const std::vector<SpreadRow>& spread, const QString& shareField, const QString& manualField)
{
    const int share = rows.fieldIndex(shareField);
    const int manual = rows.fieldIndex(manualField);
    const int current = rows.recNo();
    // Pairs by index, so `spread` must be in the list's row order, as spreadRowsOf returns it;
    // surplus entries on either side are ignored.
    for (int row = 0; row < rows.recordCount() && size_t(row) < spread.size(); ++row) {
        const std::optional<Decimal> old = toDecimal(rows.valueAt(row, share));
        const bool oldManual = rows.valueAt(row, manual).toString() == QLatin1String("T");
        const SpreadRow& r = spread[size_t(row)];
        // Rows whose share and mark are unchanged are not edited, so they do not become pending
        // updates. A null old share is always written.
        if (old && *old == r.share && oldManual == r.manual)
            continue;
        rows.setRecNo(row);
        rows.edit();
        rows.setValue(share, QVariant::fromValue(r.share));
        rows.setValue(manual, r.manual ? QStringLiteral("T") : QStringLiteral("F"));
        rows.post();
    }
    // setRecNo moved the cursor, so the focused row is restored.
    if (current >= 0 && current < rows.recordCount())
        rows.setRecNo(current);
}

qint64 nextRowNumber(const TMyIBDataSet& rows, const QString& field)
{
    const int index = rows.fieldIndex(field);
    qint64 highest = 0;
    // Non-numeric cells count as 0. For example, row numbers 1, 4 and 2 give 5, and an empty list
    // or a missing column gives 1.
    for (int row = 0; index >= 0 && row < rows.recordCount(); ++row)
        highest = std::max(highest, rows.valueAt(row, index).toLongLong());
    return highest + 1;
}

namespace {

// The stored rows of one side's list (all but the pair's own row) with the new row at the end.
std::vector<SpreadRow> storedRowsWithNew(FbDatabase& database, FbTransaction& transaction, const QString& sql, const QVariantMap& params,
                                         const Decimal& newWeight)
{
    std::vector<SpreadRow> rows;
    FbStatement statement(&database, &transaction);
    statement.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParameter(it.key(), it.value());
    auto cursor = statement.openCursor();
    // Tracks the highest stored row number so that the new row gets the next number and comes
    // last.
    qint64 highest = 0;
    while (cursor->fetchNext()) {
        SpreadRow row;
        row.rowNumber = cursor->value(0).toLongLong();
        row.id = cursor->value(1).toLongLong();
        row.share = toDecimal(cursor->value(2)).value_or(Decimal(0, 3));
        row.manual = cursor->value(3).toString() == QLatin1String("T");
        row.weight = toDecimal(cursor->value(4)).value_or(Decimal(0, 3));
        highest = std::max(highest, row.rowNumber);
        rows.push_back(row);
    }
    SpreadRow added;
    added.rowNumber = highest + 1;
    // The new link has no ID yet; the largest qint64 keeps it apart from every stored ID.
    added.id = std::numeric_limits<qint64>::max();
    added.share = Decimal(0, 3);
    added.weight = newWeight;
    rows.push_back(added);
    return rows;
}

} // namespace

Decimal forecastCostShare(FbDatabase& database, FbTransaction& transaction, const QVariant& transportId, const QVariant& consignmentId,
                          const Decimal& weight)
{
    transaction.startIfNeeded();
    FbStatement amount(&database, &transaction);
    amount.prepare(QStringLiteral("select CASTKA_DOMACI_FAKTUROVANA from SPE_PREPRAVY where ID = :ID"));
    amount.setParameter(QStringLiteral("ID"), transportId);
    auto cursor = amount.openCursor();
    // A missing transport or a null amount spreads 0.000, so the forecast share comes out as
    // whatever the routine gives for a zero total.
    const Decimal total = cursor->fetchNext() ? toDecimal(cursor->value(0)).value_or(Decimal(0, 3)) : Decimal(0, 3);
    // Closes the amount cursor before the link query runs in the same transaction.
    cursor.reset();
    // The consignment's own stored link is excluded, so a link being re-added is not counted
    // twice; with a null consignment ID, "is distinct from" keeps every row. The stored rows are
    // weighted by each consignment's BRUTTO, and the new row by `weight`.
    std::vector<SpreadRow> rows =
        storedRowsWithNew(database, transaction,
                          QStringLiteral("select V.CISLO_RADKU_ZASILKY, V.ID, V.NAKLADY_NA_PREPRAVU, V.RUCNI_ZADANI_NAKLADU, Z.BRUTTO "
                                         "from SPE_VAZEBNI_ZAS_PRE V join SPE_ZASILKY Z on Z.ID = V.ID_ZASILKA "
                                         "where V.ID_PREPRAVA = :P and V.ID_ZASILKA is distinct from :Z"),
                          {{QStringLiteral("P"), transportId}, {QStringLiteral("Z"), consignmentId}}, weight);
    // The automatic mode is used here, and the share of the last row, which is the added one, is
    // returned.
    RozpocitatNaklady(rows, total, SpreadMode::Automatic);
    return rows.back().share;
}

Decimal forecastRevenueShare(FbDatabase& database, FbTransaction& transaction, const QVariant& consignmentId, const QVariant& transportId)
{
    transaction.startIfNeeded();
    FbStatement amount(&database, &transaction);
    amount.prepare(QStringLiteral("select CASTKA_DOMACI_FAKTUROVANA from SPE_ZASILKY where ID = :ID"));
    amount.setParameter(QStringLiteral("ID"), consignmentId);
    auto cursor = amount.openCursor();
    const Decimal total = cursor->fetchNext() ? toDecimal(cursor->value(0)).value_or(Decimal(0, 3)) : Decimal(0, 3);
    cursor.reset();
    // The fifth column is a zero cast only to match the shape storedRowsWithNew reads; the new
    // row's weight is also zero.
    std::vector<SpreadRow> rows =
        storedRowsWithNew(database, transaction,
                          QStringLiteral("select CISLO_RADKU_PREPRAVY, ID, VYNOS_PREPRAVY, RUCNI_ZADANI_VYNOSU, cast(0 as numeric(18,3)) "
                                         "from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA = :Z and ID_PREPRAVA is distinct from :P"),
                          {{QStringLiteral("Z"), consignmentId}, {QStringLiteral("P"), transportId}}, Decimal(0, 3));
    // Spread as revenue over the consignment's transports; the share of the last row is the
    // forecast for the new transport.
    RozpocitatVynosy(rows, total, SpreadMode::Automatic);
    return rows.back().share;
}

} // namespace kvoro
