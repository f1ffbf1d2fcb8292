#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kvoro {

class FbDatabase;

// The reminders of the current user that are shown without asking: not postponed, or postponed
// to a day that has come.
extern const QString kPendingRemindersSql;
// Every reminder of the current user, the postponed ones too.
extern const QString kAllRemindersSql;

// Runs DOP_KONTROLA_ALL in a transaction of its own and commits. A check of the same user running
// at the same moment on another connection holds his reminders until it commits: this one is
// repeated until it gets them (for some seconds at most), so both finish. Throws FbError when the
// check fails otherwise or the other one does not end. `attempts` receives how many runs it took.
void runDeadlineCheck(FbDatabase& database, int* attempts = nullptr);

// How a reminder is drawn: the overdue icon, the due-soon icon, or none.
enum class ReminderStatus { None, DueSoon, Overdue };

// By date ('D') a reminder is overdue once its due date has passed (the due date itself is still
// due soon); by kilometres ('K') once more was driven than the lifetime.
ReminderStatus reminderStatus(const QString& kind, const QVariant& dueDate, const QVariant& lifetimeKm, const QVariant& drivenKm,
                              const QDate& today);

// What a reminder watches: the relation of the watched record, the list that shows such records,
// its title, and whether the list is filtered by the vehicle or the driver.
struct ReminderEvent
{
    QString relation;
    QString listClass;
    QString listTitle;
    bool byDriver = false;
    QString icon; // resource name of the kind's icon
};

// The event of a relation name (TABULKA_UDALOSTI); null for a relation not watched.
const ReminderEvent* reminderEvent(const QString& relation);
// The nine watched kinds.
const QList<ReminderEvent>& reminderEvents();

// The condition that shows only the records of the reminder's vehicle or driver; empty without
// one. Built from the keys read from the reminder row, never from typed text.
QString reminderListCondition(const ReminderEvent& event, const QVariant& vehicleId, const QVariant& driverId);

} // namespace kvoro
