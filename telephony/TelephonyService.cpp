/*
 * Holds the process-wide installed TelephonyService and the callback that reconfigures it, each in
 * a function-local static created on first use. Because the service is held in a QPointer,
 * current() returns null once that object is destroyed, even without setCurrent(nullptr).
 * dialString() turns a typed number into the digits sent to the exchange.
 */
#include "telephony/TelephonyService.h"

#include <QPointer>

namespace kvoro {

Q_LOGGING_CATEGORY(lcTelephony, "kvoro.telephony")

namespace {

QPointer<TelephonyService>& installed()
{
    // QPointer clears itself when the service is deleted, so current() never returns a dangling
    // pointer.
    static QPointer<TelephonyService> service;
    return service;
}

std::function<void()>& configurator()
{
    static std::function<void()> configure;
    return configure;
}

} // namespace

void TelephonyService::setConfigurator(std::function<void()> configure)
{
    configurator() = std::move(configure);
}

void TelephonyService::reconfigure()
{
    // reconfigure() does nothing while no configurator is set.
    if (configurator())
        configurator()();
}

TelephonyService::TelephonyService(QObject* parent) : QObject(parent)
{
}

TelephonyService::~TelephonyService() = default;

TelephonyService* TelephonyService::current()
{
    return installed().data();
}

void TelephonyService::setCurrent(TelephonyService* service)
{
    installed() = service;
}

QString dialString(const QString& number, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    if (number.trimmed().isEmpty())
        return fail(QStringLiteral("Není zadáno číslo"));
    // Blanks and the usual separators go; anything else refuses the whole number, a line break
    // at its end included.
    QString out;
    // Only one "+" is accepted, and only before any digit. "+420 123" gives "00420123", while
    // "1+2" and "++1" are refused.
    bool leadingPlus = false;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || u == '*' || u == '#')
            out += c;
        else if (u == '+' && out.isEmpty() && !leadingPlus)
            leadingPlus = true;
        else if (u != ' ' && u != 0x00A0 && u != '-' && u != '/' && u != '.' && u != '(' && u != ')')
            return fail(QStringLiteral("Telefonní číslo obsahuje nepovolený znak."));
    }
    // A number made only of separators, such as "--", is refused here.
    if (out.isEmpty())
        return fail(QStringLiteral("Telefonní číslo obsahuje nepovolený znak."));
    return leadingPlus ? QStringLiteral("00") + out : out;
}

} // namespace kvoro
