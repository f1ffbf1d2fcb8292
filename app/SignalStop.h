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
//
// The same stop runs when a library ends the process with exit() while the
// program is up: Qt's X11 platform does so when the X server goes away ("The X11
// connection broke"), and the teardown of the program's statics under its live
// windows and connections would crash. `stopWithoutDisplay` runs first (it must
// touch no window: the display may be gone), then the process ends with
// kLostExitCode without that teardown.
class SignalStop : public QObject
{
    Q_OBJECT
public:
    explicit SignalStop(std::function<void()> stop, std::function<void()> stopWithoutDisplay = {}, QObject* parent = nullptr);
    ~SignalStop() override;

    // Registers the stop on exit() again, ahead of the exit handlers of libraries loaded
    // since (the database engine's modules load with the first attachment): the stop needs
    // them still working. It runs once, however often it was registered.
    static void armExitStop();

    // How long the stop may take before the process ends without it.
    static constexpr int kGraceSeconds = 4;
    // The exit code after a stop forced by exit() from a library.
    static constexpr int kLostExitCode = 3;

private:
    void onSignal();
    // Answers every question "Ne" from now on (ending one on the screen when asked) and ends
    // the process should the stop hang.
    void enterStopping(bool endQuestions);
    static void stopOnExit();

    std::function<void()> m_stop;
    std::function<void()> m_stopWithoutDisplay;
    QSocketNotifier* m_notifier = nullptr;
    bool m_stopping = false;
};

} // namespace kvoro
