/*
 * Creates a new database through a connection with charset NONE. It then runs the schema
 * statements one by one with executeImmediate: the generator, QUEUE, QUEUE's insert trigger and
 * HISTORY.
 */
#include "tests/support/SmsDatabase.h"

namespace kvoro::test {

void createSmsDatabase(const FbConnectParams& params)
{
    FbConnectParams create = params;
    // A copy of params is used, so the caller's charset stays unchanged.
    create.charset = QStringLiteral("NONE");
    FbDatabase database;
    database.createDatabase(create, 8192, QStringLiteral("NONE"), QString());
    // Order matters: the trigger refers to both the generator and QUEUE, so they must already
    // exist. A failing statement throws and leaves the statements after it unrun.
    for (const char* statement : {
             "CREATE GENERATOR GEN_QUEUE_ID",
             "CREATE TABLE QUEUE (ID INTEGER NOT NULL PRIMARY KEY, PHONE VARCHAR(20), MSG VARCHAR(10000) NOT NULL, SENDTIME TIMESTAMP, "
             "CONFIRM INTEGER, FLASH INTEGER, IDENT INTEGER, SCRIPT BLOB SUB_TYPE TEXT)",
             "CREATE TRIGGER QUEUE_BI FOR QUEUE ACTIVE BEFORE INSERT AS BEGIN IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_QUEUE_ID, 1); "
             "IF (NEW.SENDTIME IS NULL) THEN NEW.SENDTIME = CURRENT_TIMESTAMP; END",
             "CREATE TABLE HISTORY (ID INTEGER NOT NULL PRIMARY KEY, ID_QUEUE INTEGER, PHONE VARCHAR(20), SENTTIME TIMESTAMP, "
             "MSG VARCHAR(10000) NOT NULL, DELIVERED TIMESTAMP)",
         })
        database.executeImmediate(QString::fromLatin1(statement));
    // The connection is closed before returning, so that the caller can attach on its own.
    database.disconnect();
}

} // namespace kvoro::test
