/*
 * Writes vehicle changes on transports and the per-user plate marks kept with them. The mark
 * helpers map a VehicleMark to its table, field and error text, and insert or delete the current
 * user's rows for a list of plate ids, either in a caller's transaction or in their own.
 * dispatchAction turns a drag between the vehicle panel and the journal into one change.
 * VehicleDispatch::run locks the transport row and refuses when it is gone, locked or changed
 * since it was shown. Otherwise it writes the vehicle and, for a tractor, the Rozpis mark in one
 * transaction.
 */
#include "forwarding/VehicleDispatch.h"

#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"

namespace kvoro {

namespace {

struct MarkNames
{
    const char* relation;
    const char* field;
    const char* failure;
};

const MarkNames& namesOf(VehicleMark mark)
{
    static const MarkNames names[] = {{"SPE_SPZ_VOLNE", "VOLNE", "Chyba při zápisu volných SPZ."},
                                      {"SPE_SPZ_ZADANE", "ZADANE", "Chyba při zápisu zadaných SPZ."},
                                      {"SPE_SPZ_ROZPIS", "ROZPIS", "Chyba při zápisu rozpisu SPZ."}};
    // The enum's value indexes the table directly, so the enumerators must keep this order,
    // starting at zero. A value outside 0 to 2 reads past the array.
    return names[int(mark)];
}

} // namespace

QString vehicleMarkRelation(VehicleMark mark)
{
    // Relation and field names are plain ASCII and read as Latin-1. The failure texts carry Czech
    // letters and are read as UTF-8.
    return QString::fromLatin1(namesOf(mark).relation);
}

QString vehicleMarkField(VehicleMark mark)
{
    return QString::fromLatin1(namesOf(mark).field);
}

QString vehicleMarkFailure(VehicleMark mark)
{
    return QString::fromUtf8(namesOf(mark).failure);
}

void writeVehicleMarks(FbTransaction& transaction, VehicleMark mark, const QList<qint64>& plates, bool on)
{
    // An empty list prepares nothing. The overload with its own transaction then commits an empty
    // transaction.
    if (plates.isEmpty())
        return;
    const QString relation = vehicleMarkRelation(mark);
    FbStatement statement(transaction.database(), &transaction);
    // The insert writes nothing when the mark is there already, so setting it again is harmless.
    statement.prepare(
        on ? QString(QStringLiteral("insert into ") + relation
                     + QStringLiteral(" (UZIVATEL, ID_SPZ) select CURRENT_USER, cast(:ID_SPZ as integer) from RDB$DATABASE "
                                      "where not exists (select 1 from ")
                     + relation + QStringLiteral(" M where M.UZIVATEL = CURRENT_USER and M.ID_SPZ = :ID_SPZ)"))
           : QString(QStringLiteral("delete from ") + relation + QStringLiteral(" where UZIVATEL = CURRENT_USER and ID_SPZ = :ID_SPZ")));
    // One prepared statement serves every plate; only its parameter changes.
    for (qint64 plate : plates) {
        statement.setParameter(QStringLiteral("ID_SPZ"), plate);
        try {
            statement.execute();
        } catch (const FbError& e) {
            // The same user's other workstation writes the same mark right now: it ends as asked.
            if (e.kind() != FbError::Kind::UniqueKey && e.kind() != FbError::Kind::UpdateConflict)
                throw;
        }
    }
}

void writeVehicleMarks(FbDatabase& database, VehicleMark mark, const QList<qint64>& plates, bool on)
{
    // Any failure, from a statement or from the commit, rolls back the whole list and is rethrown
    // to the caller.
    FbTransaction transaction(&database);
    transaction.start();
    try {
        writeVehicleMarks(transaction, mark, plates, on);
        transaction.commit();
    } catch (...) {
        if (transaction.isActive())
            transaction.rollback();
        throw;
    }
}

bool journalDragStarts(const QString& field)
{
    // Only the journal's tractor and trailer plate columns start a drag, the same two fields
    // dispatchAction accepts from the journal.
    return field == QLatin1String("SPZT") || field == QLatin1String("SPZN");
}

DispatchAction dispatchAction(const DispatchDrop& drop)
{
    // A SPZ_PRIPOJNE cell dropped on a row with a transport gives AssignTrailer, and any other
    // field gives AssignTractor. A row without a transport gives NewTransport whichever field was
    // dragged.
    if (drop.source == DispatchGrid::VehiclePanel && drop.target == DispatchGrid::Journal) {
        if (!drop.rowHasTransport)
            return DispatchAction::NewTransport;
        return drop.sourceField == QLatin1String("SPZ_PRIPOJNE") ? DispatchAction::AssignTrailer : DispatchAction::AssignTractor;
    }
    // A drag back removes a vehicle only from a row with a transport and only for SPZT or SPZN.
    // Every other combination gives None.
    if (drop.source == DispatchGrid::Journal && drop.target == DispatchGrid::VehiclePanel && drop.rowHasTransport) {
        if (drop.sourceField == QLatin1String("SPZT"))
            return DispatchAction::RemoveTractor;
        if (drop.sourceField == QLatin1String("SPZN"))
            return DispatchAction::RemoveTrailer;
    }
    return DispatchAction::None;
}

namespace {

bool sameVehicle(const QVariant& id, const QString& plate, const QVariant& shownId, const QString& shownPlate)
{
    // Two nulls count as the same id, while a null and a number differ. Plates are compared
    // without surrounding spaces, so a padded stored plate still matches the one shown.
    const bool idSame = (id.isNull() && shownId.isNull()) || (!id.isNull() && !shownId.isNull() && id.toLongLong() == shownId.toLongLong());
    return idSame && plate.trimmed() == shownPlate.trimmed();
}

} // namespace

DispatchOutcome VehicleDispatch::assignTractor(const ShownTransport& shown, qint64 plate)
{
    return run(Change::AssignTractor, shown, plate, QString());
}

DispatchOutcome VehicleDispatch::assignTrailer(const ShownTransport& shown, const QVariant& trailerId, const QString& trailerPlate)
{
    return run(Change::AssignTrailer, shown, trailerId, trailerPlate);
}

DispatchOutcome VehicleDispatch::removeTractor(const ShownTransport& shown, const QVariant& unmarkPlate)
{
    // The plate here only selects which of the current user's Rozpis marks to clear; the procedure
    // itself receives a null plate.
    return run(Change::RemoveTractor, shown, unmarkPlate, QString());
}

DispatchOutcome VehicleDispatch::removeTrailer(const ShownTransport& shown)
{
    return run(Change::RemoveTrailer, shown, QVariant(), QString());
}

DispatchOutcome VehicleDispatch::run(Change change, const ShownTransport& shown, const QVariant& plate, const QString& plateText)
{
    const bool assigning = change == Change::AssignTractor || change == Change::AssignTrailer;
    const bool tractor = change == Change::AssignTractor || change == Change::RemoveTractor;
    DispatchOutcome outcome;
    // Captures outcome by reference and returns a copy with status and sentence set, so each
    // refusal is a single return.
    const auto refuse = [&outcome](const QString& sentence) {
        outcome.status = DispatchOutcome::Refused;
        outcome.sentence = sentence;
        return outcome;
    };
    FbTransaction transaction(&m_database);
    try {
        transaction.start();
        FbStatement read(&m_database, &transaction);
        // The lock takes the row at read time. A concurrent change by another transaction then
        // ends in a conflict instead of slipping in between the check and the write.
        read.prepare(QStringLiteral("select UZAVRENO, FLAGDEL, ID_TAHAC, SPZT, ID_NAVES, SPZN from SPE_PREPRAVY where ID = :ID with lock"));
        read.setParameter(QStringLiteral("ID"), shown.id);
        QVariantList row;
        {
            std::unique_ptr<FbResultSet> cursor = read.openCursor();
            if (cursor->fetchNext()) {
                // Columns are read by position in the select's order: 0 UZAVRENO, 1 FLAGDEL, 2
                // ID_TAHAC, 3 SPZT, 4 ID_NAVES, 5 SPZN.
                for (int c = 0; c < 6; ++c)
                    row << cursor->value(c);
            }
            cursor->close();
        }
        // A missing row and a row with FLAGDEL 'T' are both reported as gone. Each refusal rolls
        // back explicitly to release the lock.
        if (row.isEmpty() || row.at(1).toString() == QLatin1String("T")) {
            transaction.rollback();
            return refuse(QStringLiteral("Přeprava již neexistuje."));
        }
        if (row.at(0).toString() == QLatin1String("T")) {
            transaction.rollback();
            return refuse(assigning ? QStringLiteral("Přeprava je uzamčena, vozidlo na ni nelze přiřadit.")
                                    : QStringLiteral("Přeprava je uzamčena, vozidlo z ní nelze odebrat."));
        }
        // A stale journal must not overwrite what another dispatcher put on the transport.
        const bool unchanged = tractor ? sameVehicle(row.at(2), row.at(3).toString(), shown.tractorId, shown.tractorPlate)
                                       : sameVehicle(row.at(4), row.at(5).toString(), shown.trailerId, shown.trailerPlate);
        if (!unchanged) {
            transaction.rollback();
            return refuse(QStringLiteral("Přepravu mezitím změnil jiný uživatel, nic nebylo změněno. Deník se načte znovu."));
        }
        FbStatement write(&m_database, &transaction);
        if (tractor) {
            write.prepare(QStringLiteral("execute procedure SPE_VLOZIT_SPZ_NA_PREPRAVU(:ID_SPZ, :ID_PREPRAVA)"));
            // On removal the procedure receives a null ID_SPZ.
            write.setParameter(QStringLiteral("ID_SPZ"), change == Change::AssignTractor ? plate : QVariant());
            write.setParameter(QStringLiteral("ID_PREPRAVA"), shown.id);
        } else {
            write.prepare(QStringLiteral("Update SPE_PREPRAVY set ID_NAVES=:ID_NAVES, SPZN=:SPZN where ID=:ID"));
            // A trailer whose plate text is blank is written as no trailer: ID_NAVES and SPZN both
            // become null, even when an id was passed.
            const bool some = change == Change::AssignTrailer && !plateText.trimmed().isEmpty();
            write.setParameter(QStringLiteral("ID_NAVES"), some ? plate : QVariant());
            write.setParameter(QStringLiteral("SPZN"), some ? QVariant(plateText) : QVariant());
            write.setParameter(QStringLiteral("ID"), shown.id);
        }
        write.execute();
        // The Rozpis mark follows a tractor change in the same transaction: it is set on
        // assignment and cleared on removal. A null plate skips it. The commit comes only after
        // both writes have succeeded.
        if (tractor && !plate.isNull())
            writeVehicleMarks(transaction, VehicleMark::Rozpis, {plate.toLongLong()}, change == Change::AssignTractor);
        transaction.commit();
    } catch (const FbError& e) {
        if (transaction.isActive())
            transaction.rollback();
        // An update conflict is reported as a refusal to retry. Any other database error becomes
        // Failed, with a sentence per change and the server text as detail.
        if (e.isUpdateConflict())
            return refuse(QStringLiteral("Přepravu právě mění jiný uživatel, nic nebylo změněno. Zkuste to prosím znovu."));
        outcome.status = DispatchOutcome::Failed;
        switch (change) {
        case Change::AssignTractor:
            outcome.sentence = QStringLiteral("Nelze přiřadit SPZ na přepravu.");
            break;
        case Change::AssignTrailer:
            outcome.sentence = QStringLiteral("Nelze přiřadit přípojné vozidlo na přepravu.");
            break;
        case Change::RemoveTractor:
            outcome.sentence = QStringLiteral("Nelze odebrat SPZ z přepravy.");
            break;
        case Change::RemoveTrailer:
            outcome.sentence = QStringLiteral("Nelze odebrat přípojné vozidlo z přepravy.");
            break;
        }
        outcome.detail = e.text();
    }
    return outcome;
}

} // namespace kvoro
