/*
 * Defines the reminder-setting lines and loads and stores the current user's thresholds and
 * switches in DOP_PARAMETRY. reminderSettingLines is the one list from which columns() derives the
 * column order and defaults() the starting values, so loading and saving agree on the columns.
 * Loading overlays stored non-null values on the defaults. Saving first validates every column,
 * then writes in one transaction: an update, or an insert when the user has no row yet.
 */
#include "fleet/ReminderSettings.h"

#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"

namespace kvoro {

namespace {

// Shared trailing labels for the lines that count days until the end of validity or the end of
// lifetime.
const QString kUntilValid = QStringLiteral("dní před skončením platnosti nebo");
const QString kUntilLifetime = QStringLiteral("dní před ukončením životnosti nebo");

// The values a new parameter record has.
QVariantMap defaults()
{
    // Km thresholds start at 500, day thresholds at 30, and every switch at 'T', so a new user is
    // reminded of every kind.
    QVariantMap values;
    for (const ReminderSettingLine& line : reminderSettingLines()) {
        if (!line.kmColumn.isEmpty())
            values.insert(line.kmColumn, 500);
        if (!line.daysColumn.isEmpty())
            values.insert(line.daysColumn, 30);
        values.insert(line.switchColumn, QStringLiteral("T"));
    }
    return values;
}

// Walks each line in order (km, days, switch) and skips empty names; the tyre line gives
// HLASENI_VYMENY_PNEU_KM, then HLASIT_VYMENY_PNEU. The select in loadReminderSettings relies on
// this order to pair values with names.
QStringList columns()
{
    QStringList names;
    for (const ReminderSettingLine& line : reminderSettingLines()) {
        for (const QString& column : {line.kmColumn, line.daysColumn, line.switchColumn}) {
            if (!column.isEmpty())
                names.append(column);
        }
    }
    return names;
}

} // namespace

const QList<ReminderSettingLine>& reminderSettingLines()
{
    // A function-local static, built on the first call and returned by reference afterwards. There
    // are nine lines: the tyre line has only a km threshold, the five validity lines have only
    // days, and the fillings and service lines have both.
    static const QList<ReminderSettingLine> lines = {
        {QStringLiteral("Výměny pneumatik hlásit"), QStringLiteral("HLASENI_VYMENY_PNEU_KM"), QString(), QString(),
         QStringLiteral("km před ukončením předpokládané životnosti nebo"), QStringLiteral("HLASIT_VYMENY_PNEU")},
        {QStringLiteral("Výměny náplní hlásit"), QStringLiteral("HLASENI_VYMENY_NAPL_PREDEM_KM"), QStringLiteral("km  nebo"),
         QStringLiteral("HLASENI_VYMENY_NAPL_PREDEM_DAT"), kUntilLifetime, QStringLiteral("HLASIT_VYMENY_NAPLNI")},
        {QStringLiteral("STK hlásit"), QString(), QString(), QStringLiteral("HLASENI_STK_PREDEM"), kUntilValid,
         QStringLiteral("HLASIT_STK")},
        {QStringLiteral("Emise hlásit"), QString(), QString(), QStringLiteral("HLASENI_EMISE_PREDEM"), kUntilValid,
         QStringLiteral("HLASIT_EMISE")},
        {QStringLiteral("Garanční opravy hlásit"), QString(), QString(), QStringLiteral("HLASENI_GO_PREDEM"), kUntilValid,
         QStringLiteral("HLASIT_GO")},
        {QStringLiteral("Zdravotní prohlídky hlásit"), QString(), QString(), QStringLiteral("HLASENI_ZDR_PROHLIDKY_PREDEM"), kUntilValid,
         QStringLiteral("HLASIT_ZDR_PROHLIDKY")},
        {QStringLiteral("Školení řidičů hlásit"), QString(), QString(), QStringLiteral("HLASENI_SKOLENI_RIDICU_PREDEM"), kUntilValid,
         QStringLiteral("HLASIT_SKOLENI_RIDICU")},
        {QStringLiteral("Školení bezpečnosti práce hlásit"), QString(), QString(), QStringLiteral("HLASENI_SKOLENI_BP_PREDEM"), kUntilValid,
         QStringLiteral("HLASIT_SKOLENI_BP")},
        {QStringLiteral("Opravy a servis vozidel hlásit"), QStringLiteral("HLASENI_SERVISU_PREDEM_KM"), QStringLiteral("km  nebo"),
         QStringLiteral("HLASENI_SERVISU_PREDEM_DAT"), kUntilLifetime, QStringLiteral("HLASIT_SERVIS_VOZIDEL")},
    };
    return lines;
}

QVariantMap loadReminderSettings(FbDatabase& database)
{
    QVariantMap values = defaults();
    const QStringList names = columns();
    // The row is limited to the connected user by UZIVATEL=USER.
    const QVariantList row = database.selectRow(QStringLiteral("select ") + names.join(QStringLiteral(", "))
                                                + QStringLiteral(" from DOP_PARAMETRY where UZIVATEL=USER"));
    // The loop is bounded by both sizes, so a shorter or empty row leaves the remaining defaults
    // in place.
    for (int i = 0; i < row.size() && i < names.size(); ++i) {
        // A stored null keeps the default instead of clearing it. Switch values are stored as
        // trimmed text, so a comparison with 'F' sees no padding.
        if (!row[i].isNull())
            values.insert(names[i], names[i].startsWith(QLatin1String("HLASIT_")) ? QVariant(row[i].toString().trimmed()) : row[i]);
    }
    return values;
}

void saveReminderSettings(FbDatabase& database, const QVariantMap& values, QString* badColumn)
{
    QVariantMap checked;
    for (const QString& column : columns()) {
        const QVariant value = values.value(column);
        if (column.startsWith(QLatin1String("HLASIT_"))) {
            // Anything other than exactly "F" is saved as "T": an empty or missing switch turns
            // reminders on.
            checked.insert(column, value.toString() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("T"));
            continue;
        }
        bool ok = false;
        // Spaces are removed before parsing, so "1 000" gives 1000. "2.5" or an empty value fail
        // to parse, and "-5" parses but fails the range test.
        const qlonglong number = value.toString().trimmed().remove(QLatin1Char(' ')).toLongLong(&ok);
        // The allowed range is 0 to 100000000 inclusive. The first bad column in columns() order
        // stops the save before any transaction starts, so nothing is written.
        if (!ok || number < 0 || number > 100000000) {
            if (badColumn)
                *badColumn = column;
            // The sentence depends on the suffix: _KM columns speak of kilometres, all the others
            // of days.
            throw FbError(FbError::Kind::Refused, column.endsWith(QLatin1String("_KM"))
                                                      ? QStringLiteral("Počet kilometrů musí být zadán jako celé nezáporné číslo.")
                                                      : QStringLiteral("Počet dní musí být zadán jako celé nezáporné číslo."));
        }
        checked.insert(column, number);
    }

    QStringList assignments;
    // checked is a QVariantMap, so its keys come out sorted. One list builds the assignments, the
    // insert parameters and the bindings, so each :name lines up with its column.
    QStringList names = checked.keys();
    for (const QString& column : names)
        assignments.append(column + QStringLiteral(" = :") + column);
    FbTransaction transaction(&database);
    transaction.start();
    try {
        FbStatement update(&database, &transaction);
        update.prepare(QStringLiteral("update DOP_PARAMETRY set ") + assignments.join(QStringLiteral(", "))
                       + QStringLiteral(" where UZIVATEL = USER"));
        for (const QString& column : names)
            update.setParameter(column, checked.value(column));
        update.execute();
        // Zero affected rows means the user has no record yet; the same values are then inserted
        // within the same transaction.
        if (update.affectedRows() == 0) {
            FbStatement insert(&database, &transaction);
            QStringList parameters;
            for (const QString& column : names)
                parameters.append(QLatin1Char(':') + column);
            insert.prepare(QStringLiteral("insert into DOP_PARAMETRY (") + names.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                           + parameters.join(QStringLiteral(", ")) + QLatin1Char(')'));
            for (const QString& column : names)
                insert.setParameter(column, checked.value(column));
            insert.execute();
        }
        // A single commit covers both the update and the insert.
        transaction.commit();
    } catch (...) {
        // On any failure the transaction is rolled back if still active and the error is rethrown,
        // so nothing partial is committed.
        if (transaction.isActive())
            transaction.rollback();
        throw;
    }
}

} // namespace kvoro
