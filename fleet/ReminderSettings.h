#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace kvoro {

class FbDatabase;

// One line of the reminder settings: how far ahead a kind of deadline is announced (km and/or
// days, columns of the user's parameter record) and its switch ('F': not announced at all).
struct ReminderSettingLine
{
    QString caption; // the leading label
    QString kmColumn; // empty: no km threshold
    QString middle; // the label between km and days
    QString daysColumn; // empty: no days threshold
    QString trailing; // the label behind the last field
    QString switchColumn;
};

const QList<ReminderSettingLine>& reminderSettingLines();

// The current user's thresholds and switches by column name; a user without his record yet gets
// the values a new one has.
QVariantMap loadReminderSettings(FbDatabase& database);

// Stores them into the current user's record (created when missing) and commits. Every threshold
// must be a whole number of km or days, not negative: otherwise nothing is stored and the
// sentence for the user is thrown as a Refused FbError, with the column it concerns in
// `badColumn`.
void saveReminderSettings(FbDatabase& database, const QVariantMap& values, QString* badColumn = nullptr);

} // namespace kvoro
