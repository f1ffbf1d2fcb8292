/*
 * Runs the database's deadline check and describes the reminders it produces. runDeadlineCheck
 * executes DOP_KONTROLA_ALL in a fresh transaction on each attempt. While another workstation's
 * check holds the same rows, it retries with growing pauses for up to 30 seconds. reminderStatus
 * turns one reminder's kind, due date and km into a status. reminderEvents maps each event table
 * to its form, caption, driver-or-vehicle flag and a short tag, and reminderListCondition builds
 * the filter for one vehicle or driver.
 */
#include "fleet/DeadlineCheck.h"

#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"

#include <QElapsedTimer>
#include <QThread>

namespace kvoro {

// Reminders that have no postponement or whose postponement date has come; a reminder postponed to
// today is already included.
const QString kPendingRemindersSql = QStringLiteral("Select * from DOP_SEL_HLASENI_TERMINU where ((DATUM_ODLOZENI_HLASENI is NULL) OR "
                                                    "(DATUM_ODLOZENI_HLASENI<=CURRENT_DATE)) ORDER BY TABULKA_UDALOSTI");
// Every reminder regardless of postponement, in the same order.
const QString kAllRemindersSql = QStringLiteral("Select * from DOP_SEL_HLASENI_TERMINU ORDER BY TABULKA_UDALOSTI");

namespace {

// Long enough for another workstation's check over a large fleet to end.
constexpr qint64 kWaitForOtherCheckMs = 30000;

// Error kinds that mean another check is running and will release the rows when it commits.
bool heldByAnotherCheck(const FbError& error)
{
    // The other check holds the user's lock row (a lock conflict) or stored a reminder first (a
    // duplicate key while it had not committed): both end when it commits.
    return error.kind() == FbError::Kind::UpdateConflict || error.kind() == FbError::Kind::UniqueKey
           || error.kind() == FbError::Kind::RowChanged;
}

} // namespace

// attempts may be null. When it is given, it is written only on success and counts the successful
// run too: two conflicts followed by a success give 3.
void runDeadlineCheck(FbDatabase& database, int* attempts)
{
    QElapsedTimer waited;
    waited.start();
    int runs = 0;
    // Pauses between attempts in ms: 20, 40, 80, 160, then 250 for each further one.
    unsigned long pause = 20;
    for (;;) {
        ++runs;
        // A fresh transaction on every pass, so a rolled-back one is never reused.
        FbTransaction transaction(&database);
        try {
            transaction.start();
            FbStatement statement(&database, &transaction);
            statement.prepare(QStringLiteral("Execute procedure DOP_KONTROLA_ALL"));
            statement.execute();
            transaction.commit();
            if (attempts)
                *attempts = runs;
            return;
        } catch (const FbError& error) {
            // Errors from the rollback are swallowed so that the rethrow below carries the
            // original error.
            if (transaction.isActive()) {
                try {
                    transaction.rollback();
                } catch (const FbError&) {
                    // The connection is gone; the first error says why.
                }
            }
            // The wait is measured from the first attempt, so one more attempt may still start
            // just before the 30 s limit; after that, even a conflict goes to the caller.
            if (!heldByAnotherCheck(error) || waited.elapsed() > kWaitForOtherCheckMs)
                throw;
        }
        QThread::msleep(pause);
        pause = std::min<unsigned long>(pause * 2, 250);
    }
}

ReminderStatus reminderStatus(const QString& kind, const QVariant& dueDate, const QVariant& lifetimeKm, const QVariant& drivenKm,
                              const QDate& today)
{
    if (kind == QLatin1String("D")) {
        const QDate due = dueDate.toDate();
        // Overdue only when a valid due date lies strictly before today; a due date of today, or a
        // missing one, gives DueSoon.
        return due.isValid() && due < today ? ReminderStatus::Overdue : ReminderStatus::DueSoon;
    }
    if (kind == QLatin1String("K")) {
        const bool known = !lifetimeKm.isNull() && !drivenKm.isNull();
        // Overdue when driven km exceed the lifetime, e.g. lifetime 100000 and driven 100500;
        // equal values, or a null on either side, give DueSoon. Any kind other than D or K is
        // None.
        return known && lifetimeKm.toLongLong() < drivenKm.toLongLong() ? ReminderStatus::Overdue : ReminderStatus::DueSoon;
    }
    return ReminderStatus::None;
}

const QList<ReminderEvent>& reminderEvents()
{
    // Built once, on the first call. byDriver is true only for the last three events, the medical
    // checks and the two driver trainings.
    static const QList<ReminderEvent> events = {
        {QStringLiteral("DOP_STK"), QStringLiteral("TdSTKForm"), QStringLiteral("Technické prohlídky"), false, QStringLiteral("stk")},
        {QStringLiteral("DOP_EMISE"), QStringLiteral("TdEmiseForm"), QStringLiteral("Emise"), false, QStringLiteral("emise")},
        {QStringLiteral("DOP_GO"), QStringLiteral("TdGOForm"), QStringLiteral("Garanční opravy"), false, QStringLiteral("go")},
        {QStringLiteral("DOP_SERVIS_VOZIDEL"), QStringLiteral("TdServisVozidelForm"), QStringLiteral("Jiné opravy a servis vozidel"), false,
         QStringLiteral("servis")},
        {QStringLiteral("DOP_VYMENY_PNEU"), QStringLiteral("TdVymenyPneuForm"), QStringLiteral("Výměny pneumatik"), false,
         QStringLiteral("pneu")},
        {QStringLiteral("DOP_VYMENY_NAPLNI"), QStringLiteral("TdVymenyNaplniForm"), QStringLiteral("Výměny provozních náplní"), false,
         QStringLiteral("naplne")},
        {QStringLiteral("DOP_ZDR_PROHLIDKY"), QStringLiteral("TdZdravotniProhlidkyForm"), QStringLiteral("Zdravotní prohlídky"), true,
         QStringLiteral("zdravi")},
        {QStringLiteral("DOP_SKOLENI_RIDICU"), QStringLiteral("TdSkoleniRidicuForm"), QStringLiteral("Ostatní školení řidičů"), true,
         QStringLiteral("skoleni")},
        {QStringLiteral("DOP_SKOLENI_BP"), QStringLiteral("TdSkoleniBPForm"), QStringLiteral("Školení bezpečnosti práce"), true,
         QStringLiteral("bp")},
    };
    return events;
}

const ReminderEvent* reminderEvent(const QString& relation)
{
    // Names are matched trimmed and upper-cased, so "dop_stk " finds DOP_STK. The returned pointer
    // points into the static list and stays valid; an unknown name gives nullptr.
    const QString name = relation.trimmed().toUpper();
    for (const ReminderEvent& event : reminderEvents()) {
        if (event.relation == name)
            return &event;
    }
    return nullptr;
}

QString reminderListCondition(const ReminderEvent& event, const QVariant& vehicleId, const QVariant& driverId)
{
    // Driver events filter on the driver id and the rest on the vehicle id; a null key gives an
    // empty condition.
    const QVariant& key = event.byDriver ? driverId : vehicleId;
    if (key.isNull())
        return {};
    // The key is written as an integer, so vehicle id 42 gives "ID_VOZIDLA = 42".
    return (event.byDriver ? QStringLiteral("ID_RIDICI = ") : QStringLiteral("ID_VOZIDLA = ")) + QString::number(key.toLongLong());
}

} // namespace kvoro
