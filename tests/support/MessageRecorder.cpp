/*
 * Registers itself with MessageBus for its whole lifetime and appends each KvoroMessageEvent it
 * receives as a (message, wParam, lParam) tuple, in arrival order. count then tallies tuples by
 * message number.
 */
#include "tests/support/MessageRecorder.h"

#include "framework/core/MessageBus.h"

#include <algorithm>

namespace kvoro::test {

MessageRecorder::MessageRecorder()
{
    MessageBus::registerWindow(this);
}

MessageRecorder::~MessageRecorder()
{
    MessageBus::unregisterWindow(this);
}

int MessageRecorder::count(int message) const
{
    return int(std::count_if(messages.cbegin(), messages.cend(), [message](const auto& m) { return std::get<0>(m) == message; }));
}

bool MessageRecorder::event(QEvent* event)
{
    if (event->type() == KvoroMessageEvent::eventType()) {
        const auto* m = static_cast<KvoroMessageEvent*>(event);
        messages.append({m->message(), m->wParam(), m->lParam()});
        // Recorded message events are marked handled; every other event goes on to QObject.
        return true;
    }
    return QObject::event(event);
}

} // namespace kvoro::test
