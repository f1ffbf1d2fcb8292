#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace kvoro {

class FbDatabase;
class FbTransaction;

// The three marks each dispatcher keeps on the vehicles of the journal's vehicle panel.
enum class VehicleMark { Volne, Zadane, Rozpis };

// The relation that holds a mark, the panel's column showing it, and the sentence shown when
// writing it failed.
QString vehicleMarkRelation(VehicleMark mark);
QString vehicleMarkField(VehicleMark mark);
QString vehicleMarkFailure(VehicleMark mark);

// Sets or clears the connected user's mark on the plates in one transaction of its own: all or
// none. A mark already as asked is left alone (another workstation of the same user setting it at
// the same moment counts as set). Throws FbError.
void writeVehicleMarks(FbDatabase& database, VehicleMark mark, const QList<qint64>& plates, bool on);
// The same inside a transaction the caller commits.
void writeVehicleMarks(FbTransaction& transaction, VehicleMark mark, const QList<qint64>& plates, bool on);

// Where a dragged thing comes from and lands.
enum class DispatchGrid { Other, VehiclePanel, Journal };

// What a drop between the vehicle panel and the journal does.
enum class DispatchAction {
    None,
    AssignTractor, // a vehicle onto the row's transport
    AssignTrailer, // the vehicle's coupled trailer onto the row's transport ("Přípojné" focused)
    NewTransport, // a vehicle onto a consignment without a transport: a new transport editor
    RemoveTractor, // the row's tractor plate back to the panel
    RemoveTrailer // the row's trailer plate back to the panel
};

struct DispatchDrop
{
    DispatchGrid source = DispatchGrid::Other;
    QString sourceField; // the focused column of the grid the drag started from
    DispatchGrid target = DispatchGrid::Other;
    bool rowHasTransport = false; // the journal row involved has a transport
};

DispatchAction dispatchAction(const DispatchDrop& drop);
// A drag from the journal starts only from its tractor or trailer plate.
bool journalDragStarts(const QString& field);

// The transport as the journal row showed it when the drop was made.
struct ShownTransport
{
    qint64 id = 0;
    QVariant tractorId;
    QString tractorPlate;
    QVariant trailerId;
    QString trailerPlate;
};

struct DispatchOutcome
{
    enum Status { Done, Refused, Failed };
    Status status = Done;
    QString sentence; // what the user is told when not done
    QString detail; // the server's text of a failure
    bool done() const { return status == Done; }
};

// The writes of a drop, each in one transaction of its own with the "Rozpis" mark it moves. The
// transport is read with a lock first: one gone, locked, changed since the journal showed it, or
// being changed by someone else right now is refused with a sentence and nothing changes.
class VehicleDispatch
{
public:
    explicit VehicleDispatch(FbDatabase& database) : m_database(database) {}

    DispatchOutcome assignTractor(const ShownTransport& shown, qint64 plate);
    // An empty trailer empties the transport's trailer.
    DispatchOutcome assignTrailer(const ShownTransport& shown, const QVariant& trailerId, const QString& trailerPlate);
    // The plate to mark "Rozpis" "Ne" is the one the panel located; none when it found none.
    DispatchOutcome removeTractor(const ShownTransport& shown, const QVariant& unmarkPlate);
    DispatchOutcome removeTrailer(const ShownTransport& shown);

private:
    enum class Change { AssignTractor, AssignTrailer, RemoveTractor, RemoveTrailer };
    DispatchOutcome run(Change change, const ShownTransport& shown, const QVariant& plate, const QString& plateText);

    FbDatabase& m_database;
};

} // namespace kvoro
