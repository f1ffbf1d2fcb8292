#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

namespace kvoro {

// One window message: posted to every registered window, never sent directly.
class KvoroMessageEvent : public QEvent
{
public:
    static QEvent::Type eventType();

    KvoroMessageEvent(int message, qint64 wParam, qint64 lParam)
        : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {
    }

    int message() const { return m_message; }
    qint64 wParam() const { return m_wParam; }
    qint64 lParam() const { return m_lParam; }

private:
    int m_message;
    qint64 m_wParam;
    qint64 m_lParam;
};

// The windows of the process, in the order they were created. Every form registers itself
// and receives broadcasts as KvoroMessageEvent; its "handle" is a stable id that change
// messages carry in LParam.
class MessageBus
{
public:
    // Registers a receiver and returns its handle (never 0).
    static qint64 registerWindow(QObject* window);
    static void unregisterWindow(QObject* window);
    static qint64 handleOf(const QObject* window);
    static QObject* windowOf(qint64 handle);
    static QList<QObject*> windows();
};

// Posts the message to every registered window, in window order.
void RozeslatZpravu(int message, qint64 wParam = 0, qint64 lParam = 0);
// The broadcast used after a change; the name is accepted and ignored.
void PostRefreshEvent(const QString& name, int message, qint64 wParam = 0, qint64 lParam = 0);
// Posts the message to one window only (private messages of a class to itself).
void PoslatZpravu(QObject* window, int message, qint64 wParam = 0, qint64 lParam = 0);

} // namespace kvoro
