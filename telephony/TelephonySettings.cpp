/*
 * Loads the TAPI section of an IniFile into TelephonySettings, replacing out-of-range values with
 * defaults. Saves it key by key and keeps the changes only when every key was written.
 */
#include "telephony/TelephonySettings.h"

#include "framework/settings/IniFile.h"
#include "framework/settings/Passwords.h"

namespace kvoro {

namespace {
const QString kSection = QStringLiteral("TAPI");
} // namespace

TelephonySettings TelephonySettings::read(const IniFile& ini)
{
    TelephonySettings s;
    s.deviceId = ini.readInt(kSection, QStringLiteral("DEVICE_ID"), -1);
    // Values below -1 become -1 (no line). Larger indexes are kept and checked against the line
    // list wherever they are used.
    if (s.deviceId < -1)
        s.deviceId = -1;
    s.deviceName = ini.readString(kSection, QStringLiteral("DEVICE_NAME"));
    s.server = ini.readString(kSection, QStringLiteral("Server"));
    s.port = ini.readInt(kSection, QStringLiteral("Port"), 5038);
    // A port such as 0 or 70000 falls back to 5038, the same value as when the key is missing.
    if (s.port <= 0 || s.port > 65535)
        s.port = 5038;
    s.user = ini.readString(kSection, QStringLiteral("User"));
    s.secret = readSecret(ini, kSection, QStringLiteral("Secret"));
    s.context = ini.readString(kSection, QStringLiteral("Context"));
    s.prefix = ini.readString(kSection, QStringLiteral("Prefix"), QStringLiteral("9"));
    return s;
}

bool TelephonySettings::write(IniFile& ini) const
{
    IniFileUpdate update(ini);
    // Each call comes before "&& ok", so every key is still attempted after an earlier failure.
    bool ok = ini.writeInt(kSection, QStringLiteral("DEVICE_ID"), deviceId);
    ok = ini.writeString(kSection, QStringLiteral("DEVICE_NAME"), deviceName) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Server"), server) && ok;
    ok = ini.writeInt(kSection, QStringLiteral("Port"), port) && ok;
    ok = ini.writeString(kSection, QStringLiteral("User"), user) && ok;
    ok = writeSecret(ini, kSection, QStringLiteral("Secret"), secret) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Context"), context) && ok;
    ok = ini.writeString(kSection, QStringLiteral("Prefix"), prefix) && ok;
    // Any failed key discards the pending changes; otherwise update.finish() decides the result.
    if (!ok) {
        ini.discardChanges();
        return false;
    }
    return update.finish();
}

} // namespace kvoro
