/*
 * Reads and writes SmsSettings in the ini section "SMSSender"; the defaults passed to read are the
 * same as the struct's member defaults, and the password goes through readSecret and writeSecret.
 * write groups all seven keys under one IniFileUpdate, and if any single write fails it discards
 * every change and returns false.
 */
#include "telephony/SmsSettings.h"

#include "framework/settings/IniFile.h"
#include "framework/settings/Passwords.h"

namespace kvoro {

namespace {
const QString kSection = QStringLiteral("SMSSender");
} // namespace

SmsSettings SmsSettings::read(const IniFile& ini, const QString& defaultPassword)
{
    SmsSettings s;
    s.databaseName = ini.readString(kSection, QStringLiteral("DatabaseName"));
    s.userName = ini.readString(kSection, QStringLiteral("UserName"), QStringLiteral("SYSDBA"));
    s.password = readSecret(ini, kSection, QStringLiteral("Password"), defaultPassword);
    s.method = ini.readString(kSection, QStringLiteral("Method"), QStringLiteral("GSM"));
    s.confirm = ini.readBool(kSection, QStringLiteral("Confirm"), true);
    s.ident = ini.readBool(kSection, QStringLiteral("Ident"), true);
    s.flash = ini.readBool(kSection, QStringLiteral("Flash"), false);
    return s;
}

bool SmsSettings::write(IniFile& ini) const
{
    IniFileUpdate update(ini);
    bool ok = ini.writeString(kSection, QStringLiteral("DatabaseName"), databaseName);
    // The call comes before "&& ok", so each key is still written after an earlier failure; the
    // result only records that something failed.
    ok = ini.writeString(kSection, QStringLiteral("UserName"), userName) && ok;
    ok = writeSecret(ini, kSection, QStringLiteral("Password"), password) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Method"), method) && ok;
    ok = ini.writeBool(kSection, QStringLiteral("Confirm"), confirm) && ok;
    ok = ini.writeBool(kSection, QStringLiteral("Ident"), ident) && ok;
    ok = ini.writeBool(kSection, QStringLiteral("Flash"), flash) && ok;
    if (!ok) {
        // Drops the keys already written, so the file never holds half of the new settings.
        ini.discardChanges();
        return false;
    }
    return update.finish();
}

QStringList SmsSettings::methods()
{
    // The entries offered in the window's editable combo box; any other typed text is stored as
    // well.
    return {QStringLiteral("GSM"),        QStringLiteral("EurotelPaid"), QStringLiteral("Eurotel"),
            QStringLiteral("MobilBonus"), QStringLiteral("Mobilem"),     QStringLiteral("Oskar"),
            QStringLiteral("SMScz"),      QStringLiteral("SMTP"),        QStringLiteral("T-Zones")};
}

} // namespace kvoro
