#pragma once

#include <QString>

#include <functional>

namespace kvoro {

// A new message to the one address in the desktop mail client (a mailto: URL, which the desktop
// hands to its mail program). The address is trimmed; an empty one shows "Není zadán příjemce"
// and nothing opens. False when nothing opened.
bool PoslatEmail(const QString& address);

// Dials the number through the telephony service when one is installed, otherwise hands a tel:
// URL to the desktop (a softphone or a phone link). False when nothing took the number.
bool VytocitTelefon(const QString& number);
// The telephony service registers its dialler here; an empty function removes it.
void setTelephonyDialer(std::function<bool(const QString& number)> dialer);

} // namespace kvoro
