/*
 * Reads and stores the number format kept under a name in ALL_FORMATY_CISEL. Both functions report
 * a failure through Chyba and return false rather than letting the exception out.
 */
#include "forwarding/NumberFormats.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"

namespace kvoro {

bool readNumberFormat(FbDatabase& database, const QString& name, QString* format, const QString& failureMessage)
{
    try {
        // The name goes in as a bound parameter, not as text inside the statement.
        const QVariant value = database.selectValue(QStringLiteral("select FORMAT from ALL_FORMATY_CISEL where NAZEV = :NAZEV"),
                                                    {{QStringLiteral("NAZEV"), name}});
        // A null `format` only discards the value; the query still runs and success is still
        // reported.
        if (format)
            *format = value.toString();
        return true;
    } catch (const std::exception& e) {
        Chyba(failureMessage, e);
        return false;
    }
}

bool storeNumberFormat(FbDatabase& database, const QString& name, const QString& format)
{
    // The transaction is created outside the try, so the handler can still reach it to roll back.
    FbTransaction transaction(&database);
    try {
        transaction.start();
        // NAZEV is unique: one statement both creates the row and changes it later.
        FbStatement store(&database, &transaction);
        store.prepare(QStringLiteral("update or insert into ALL_FORMATY_CISEL (NAZEV, FORMAT) values (:NAZEV, :FORMAT) matching (NAZEV)"));
        store.setParameter(QStringLiteral("NAZEV"), name);
        store.setParameter(QStringLiteral("FORMAT"), format);
        store.execute();
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        // Rolls back only a transaction that is still active; if start itself threw, there may be
        // nothing to undo.
        if (transaction.isActive())
            transaction.rollback();
        Chyba(QStringLiteral("Chyba při ukládání nastavení formátu čísla."), e);
        return false;
    }
}

} // namespace kvoro
