#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kvoro {

// An orderly stop on SIGTERM and SIGINT. The handler only writes the signal's
// number into a pipe; the event loop reads it and calls `stop`, where the
// program may do what a signal handler must not. From then on every question is
// answered "Ne" without a window (nothing unsaved is stored), errors go to the
// log, and should the stop hang, the process ends after a few seconds
// regardless. Install it after FbServices::startEngine(): the engine takes both
// signals over when it starts.
class SignalStop : public QObject
{
    Q_OBJECT
public:
    explicit SignalStop(std::function<void()> stop, QObject* parent = nullptr);
    ~SignalStop() override;

    // How long the stop may take before the process ends without it.
    static constexpr int kGraceSeconds = 4;

private:
    void onSignal();

    std::function<void()> m_stop;
    QSocketNotifier* m_notifier = nullptr;
    bool m_stopping = false;
};

} // namespace kvoro
