/*
 * Wraps the deadline check and the opening of the reminder list, both for the menu and for the
 * moment after connecting. programDatabase supplies the program's connection only when it is
 * connected, and ZkontrolovatTerminy turns a failed check into a message. ZjistitHlaseniTerminu
 * probes the schema, runs the check and counts the pending reminders, showing the list only when
 * there are some. openReminderList shows the list after the check in every case.
 */
#include "fleet/DeadlineReminders.h"

#include "fleet/DeadlineCheck.h"
#include "fleet/TdHlaseniTerminuForm.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"

namespace kvoro {

namespace {

FbDatabase* programDatabase()
{
    FormHost* host = FormHost::instance();
    FbDatabase* database = host ? host->database() : nullptr;
    // A missing host, a missing database or one not connected all give null, so the callers here
    // test for null alone.
    return database && database->isConnected() ? database : nullptr;
}

} // namespace

bool ZkontrolovatTerminy(FbDatabase* database)
{
    if (!database)
        database = programDatabase();
    if (!database)
        return false;
    try {
        runDeadlineCheck(*database);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při kontrole termínů."), e);
        return false;
    }
}

TdHlaseniTerminuForm* ZjistitHlaseniTerminu()
{
    FbDatabase* database = programDatabase();
    if (!database)
        return nullptr;
    try {
        // A schema without DOP_KONTROLA_ALL has nothing to check, so it returns quietly instead of
        // letting the check fail with a message.
        if (database->selectValue(QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'DOP_KONTROLA_ALL'"))
                .toInt()
            == 0)
            return nullptr;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při zjišťování termínů."), e);
        return nullptr;
    }
    // The check runs before the count so that the count sees the reminders brought up to date.
    if (!ZkontrolovatTerminy(database))
        return nullptr;
    try {
        // The pending query is wrapped as a derived table so its rows can be counted; a count of
        // zero opens no window.
        if (database->selectValue(QStringLiteral("select count(*) from (") + kPendingRemindersSql + QLatin1Char(')')).toInt() == 0)
            return nullptr;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při zjišťování termínů."), e);
        return nullptr;
    }
    auto* list = new TdHlaseniTerminuForm(false);
    list->TypFormulare = 1;
    list->show();
    return list;
}

TdHlaseniTerminuForm* openReminderList(bool includePostponed)
{
    // The result is ignored: a failed check has already shown its message, and the list opens
    // anyway.
    ZkontrolovatTerminy();
    auto* list = new TdHlaseniTerminuForm(includePostponed);
    list->TypFormulare = 1;
    list->show();
    return list;
}

} // namespace kvoro
