#pragma once

#include <QString>

namespace kvoro {

class IniFile;

// The telephone line of this workstation, kvoro.ini section "TAPI". The line is remembered by
// its place in the exchange's list and by its name; the name wins, because the list's order may
// change. The exchange's secret is kept scrambled.
struct TelephonySettings
{
    int deviceId = -1; // -1: no line, the exchange is never asked
    QString deviceName;
    QString server;
    int port = 5038;
    QString user;
    QString secret;
    QString context;
    QString prefix = QStringLiteral("9"); // the outside line

    bool hasLine() const { return deviceId != -1; }

    static TelephonySettings read(const IniFile& ini);
    // False when kvoro.ini could not be written; nothing of it is written then.
    bool write(IniFile& ini) const;
};

} // namespace kvoro
