/*
 * Keeps the registered windows in a process-wide list of guarded pointers paired with handles, and
 * delivers window messages by posting a KvoroMessageEvent to each live one. Handles come from a
 * counter that starts at 1 and is never reset, so a handle is not reused after its window is gone.
 * Entries of destroyed windows are pruned on registration and unregistration; until then windows()
 * skips them and windowOf returns nullptr for them.
 */
#include "framework/core/MessageBus.h"

#include <QCoreApplication>

#include <vector>

namespace kvoro {

namespace {
struct Registration
{
    QPointer<QObject> window;
    qint64 handle;
};

std::vector<Registration>& registrations()
{
    static std::vector<Registration> list;
    return list;
}

void dropDeadWindows()
{
    auto& list = registrations();
    std::erase_if(list, [](const Registration& r) { return r.window.isNull(); });
}
} // namespace

QEvent::Type KvoroMessageEvent::eventType()
{
    // Registered once on first call; every later call returns the same type id, so senders and
    // receivers agree on it.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

qint64 MessageBus::registerWindow(QObject* window)
{
    static qint64 nextHandle = 1;
    // A window registered twice keeps its first handle.
    if (const qint64 existing = handleOf(window))
        return existing;
    dropDeadWindows();
    registrations().push_back({window, nextHandle});
    return nextHandle++;
}

void MessageBus::unregisterWindow(QObject* window)
{
    std::erase_if(registrations(), [window](const Registration& r) { return r.window == window || r.window.isNull(); });
}

qint64 MessageBus::handleOf(const QObject* window)
{
    for (const Registration& r : registrations()) {
        if (r.window == window)
            return r.handle;
    }
    return 0;
}

QObject* MessageBus::windowOf(qint64 handle)
{
    for (const Registration& r : registrations()) {
        if (r.handle == handle)
            return r.window.data();
    }
    return nullptr;
}

QList<QObject*> MessageBus::windows()
{
    QList<QObject*> result;
    for (const Registration& r : registrations()) {
        if (r.window)
            result.append(r.window.data());
    }
    return result;
}

void RozeslatZpravu(int message, qint64 wParam, qint64 lParam)
{
    for (QObject* window : MessageBus::windows())
        PoslatZpravu(window, message, wParam, lParam);
}

void PostRefreshEvent(const QString& /*name*/, int message, qint64 wParam, qint64 lParam)
{
    RozeslatZpravu(message, wParam, lParam);
}

void PoslatZpravu(QObject* window, int message, qint64 wParam, qint64 lParam)
{
    // postEvent takes ownership of the event and delivers it later from the event loop, so the
    // receiver's handler never runs inside the sender's call.
    if (window)
        QCoreApplication::postEvent(window, new KvoroMessageEvent(message, wParam, lParam));
}

} // namespace kvoro
