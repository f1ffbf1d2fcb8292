/*
 * Starts mail and phone actions from address-book fields. A mail address is trimmed and placed as
 * the path of a mailto URL for the desktop. A phone number is reduced to digits, then passed to
 * the dialler registered through setTelephonyDialer, or as a tel URL when none is registered.
 */
#include "masterdata/ContactLinks.h"

#include "framework/core/DialogService.h"

#include <QDesktopServices>
#include <QUrl>

namespace kvoro {

namespace {

std::function<bool(const QString&)>& dialer()
{
    // A function-local static: one dialler for the whole process, empty until setTelephonyDialer
    // stores one.
    static std::function<bool(const QString&)> instance;
    return instance;
}

} // namespace

bool PoslatEmail(const QString& address)
{
    const QString to = address.trimmed();
    if (to.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Není zadán příjemce"));
        return false;
    }
    // The address is the URL's path, percent-encoded: a "?" or "&" typed into it cannot add
    // headers or recipients of its own.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    return QDesktopServices::openUrl(url);
}

bool VytocitTelefon(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        // A plus is kept only as the first kept character. Example: "+420 601-123 456" gives
        // "+420601123456", and "00+1" gives "001".
        if (c.isDigit() || (c == QLatin1Char('+') && digits.isEmpty()))
            digits += c;
    }
    if (digits.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Není zadáno telefonní číslo"));
        return false;
    }
    // An empty std::function tests false, so removing the dialler falls back to the tel URL.
    if (dialer())
        return dialer()(digits);
    return QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + digits));
}

void setTelephonyDialer(std::function<bool(const QString& number)> function)
{
    dialer() = std::move(function);
}

} // namespace kvoro
