#pragma once

#include <QString>
#include <QStringList>

namespace kvoro {

class IniFile;

// How to reach the SMS server's database and how it should send, KvoroGlobal.Ini section
// "SMSSender" (booleans "1"/"0"). The password is kept scrambled.
struct SmsSettings
{
    QString databaseName; // empty until someone sets it: there is no sensible default path
    QString userName = QStringLiteral("SYSDBA");
    QString password;
    QString method = QStringLiteral("GSM");
    bool confirm = true;
    bool ident = true;
    bool flash = false;

    // `defaultPassword`: the server administrator's default, for a file without a password.
    static SmsSettings read(const IniFile& ini, const QString& defaultPassword);
    bool write(IniFile& ini) const;

    // The sending methods the SMS server knows; others may be typed.
    static QStringList methods();
};

} // namespace kvoro
