/*
 * Keeps a program-wide map from look-up number to a function that yields that look-up's dataset,
 * so callers can open a shared look-up by number alone. OtevritCiselnik asks the map for the
 * dataset, starts a fresh transaction on it, opens it and pre-reads its first rows. The two editor
 * look-ups share reopenLookup, which swaps the select, binds the current record's ID and reads
 * every row. Failures are shown through Chyba and turned into false.
 */
#include "framework/routines/Ciselniky.h"

#include "framework/core/DialogService.h"
#include "framework/routines/DataRoutines.h"

#include <QHash>

namespace kvoro {

namespace {

// A function-local static is built on first use, so registration from any translation unit never
// depends on the order of static initialisation.
QHash<int, CiselnikRegistry::DataSetSource>& sources()
{
    static QHash<int, CiselnikRegistry::DataSetSource> map;
    return map;
}

} // namespace

void CiselnikRegistry::registerCiselnik(int number, DataSetSource source)
{
    // QHash::insert replaces an existing entry, so registering a number again makes the newer
    // source the one used.
    sources().insert(number, std::move(source));
}

void CiselnikRegistry::unregisterCiselnik(int number)
{
    sources().remove(number);
}

bool CiselnikRegistry::has(int number)
{
    return sources().contains(number);
}

TMyIBDataSet* CiselnikRegistry::dataSet(int number)
{
    const auto it = sources().constFind(number);
    // An empty std::function counts as not registered; otherwise the source is called on every
    // request and may itself return nullptr.
    return it == sources().constEnd() || !*it ? nullptr : (*it)();
}

bool OtevritCiselnik(int number)
{
    TMyIBDataSet* dataset = CiselnikRegistry::dataSet(number);
    if (!dataset) {
        Chyba(QStringLiteral("Nebyla zadána obsluha pro otevření číselníku #") + QString::number(number));
        return false;
    }
    // An open look-up is left as it is: its transaction, rows and current position are not
    // touched.
    if (dataset->isOpen())
        return true;
    try {
        FbTransaction* transaction = dataset->transaction();
        // Rows a writable look-up posted are kept; a read-only one has nothing to keep.
        if (transaction->isActive())
            transaction->endWithDefault();
        transaction->start();
        dataset->open();
        Fetch25(*dataset);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít číselník #") + QString::number(number) + QStringLiteral("\r\n") + dataset->objectName(),
              errorText(e));
        return false;
    }
}

namespace {

bool reopenLookup(TMyIBDataSet& lookup, const QString& select, const QVariant& currentId, const QString& failure)
{
    try {
        lookup.close();
        lookup.setSelectSql(select);
        // A null currentId makes "ID=:ID" match nothing in SQL, so only the rows with FLAGDEL='F'
        // are listed.
        lookup.setParam(QStringLiteral("ID"), currentId);
        lookup.open();
        lookup.fetchAll();
        return true;
    } catch (const std::exception& e) {
        Chyba(failure, errorText(e));
        return false;
    }
}

} // namespace

bool OtevritMeny(TMyIBDataSet& lookup, const QVariant& currentId)
{
    return reopenLookup(lookup, QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where FLAGDEL='F' or ID=:ID"), currentId,
                        QStringLiteral("Nelze otevřít seznam měn."));
}

bool OtevritVozidla(TMyIBDataSet& lookup, const QVariant& currentId, const QString& columns)
{
    // Blank or whitespace-only columns fall back to "ID, VOZIDLO".
    const QString list = columns.trimmed().isEmpty() ? QStringLiteral("ID, VOZIDLO") : columns;
    return reopenLookup(lookup, QStringLiteral("Select ") + list + QStringLiteral(" from DOP_SEL_VOZIDLA where FLAGDEL='F' or ID=:ID"),
                        currentId, QStringLiteral("Nelze otevřít seznam vozidel."));
}

} // namespace kvoro
