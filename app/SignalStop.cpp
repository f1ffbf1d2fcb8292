/*
 * Turns SIGTERM and SIGINT into a call from the Qt event loop, and turns an exit() during the
 * program's life into a stop that skips the static teardown. The constructor creates a socket
 * pair, watches one end with a QSocketNotifier, installs a handler that writes the signal number
 * into the other end and registers stopOnExit with atexit. onSignal reads the byte, switches
 * dialogs to silent answers and queues `m_stop`; stopOnExit runs `m_stopWithoutDisplay` and ends
 * with _Exit. Both paths go through enterStopping, whose watchdog thread ends the process after
 * kGraceSeconds.
 */
#include "app/SignalStop.h"

#include "framework/core/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace kvoro {

namespace {

// Both ends of the socket pair, -1 while none is open. They are global because the C signal
// handler can reach nothing else.
int g_pipe[2] = {-1, -1};
// The stop of the running program, for exit() called under it.
SignalStop* g_running = nullptr;

// Runs inside the signal handler, so it makes only a write(2) call and then restores errno, which
// write may change, for the interrupted code. A failed write is ignored because nothing in a
// handler could report it.
extern "C" void writeSignal(int signal)
{
    const int savedErrno = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &number, 1);
    errno = savedErrno;
}

// The same handler is installed for both signals; the destructor passes SIG_DFL here to give both
// back.
void install(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// While the program stops nobody is there to answer: changes are not stored,
// nothing waits.
class StoppingDialogs : public DialogService
{
public:
    void error(const QString& message, const QString& detail) override { qWarning("%s %s", qPrintable(message), qPrintable(detail)); }
    int dialog(const QString& message, DialogKind, const QList<int>& buttons) override
    {
        qInfo("%s", qPrintable(message));
        // The first of No, Cancel and Ok that the caller offers is the answer, in that order, so a
        // question that can be declined is declined. Failing those, the answer is the last button
        // offered, or Cancel when none is offered.
        for (const int button : {int(BtnNo), int(BtnCancel), int(BtnOk)}) {
            if (buttons.contains(button))
                return button;
        }
        return buttons.isEmpty() ? BtnCancel : buttons.last();
    }
    void report(const QString& line) override { qInfo("%s", qPrintable(line)); }
    // Text input and file choices come back refused or empty, as if the user had cancelled.
    bool inputText(const QString&, const QString&, QString&) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
};

} // namespace

SignalStop::SignalStop(std::function<void()> stop, std::function<void()> stopWithoutDisplay, QObject* parent)
    : QObject(parent), m_stop(std::move(stop)), m_stopWithoutDisplay(std::move(stopWithoutDisplay))
{
    // On failure nothing is installed: no notifier, no handler, no g_running and no exit stop.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qWarning("SIGTERM a SIGINT nelze zachytit: %s", std::strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalStop::onSignal);
    install(writeSignal);
    g_running = this;
    armExitStop();
}

// Each call adds one more atexit entry. stopOnExit clears g_running on its first run, so every
// later entry returns at once.
void SignalStop::armExitStop()
{
    // Exit handlers run last registered first: this one before those of what was loaded so far.
    std::atexit([] { SignalStop::stopOnExit(); });
}

SignalStop::~SignalStop()
{
    if (g_running == this)
        g_running = nullptr;
    if (!m_notifier)
        return;
    // Default dispositions come back before the sockets close, so a signal arriving now does not
    // write into a closed descriptor.
    install(SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SignalStop::onSignal()
{
    char number = 0;
    // One byte is read per notification. A further signal during a stop is read and dropped, and
    // `m_stop` still runs only once.
    [[maybe_unused]] const ssize_t read = ::read(g_pipe[1], &number, 1);
    if (m_stopping)
        return;
    enterStopping(true);
    // Queued, so `m_stop` runs only after the modal loops ended by enterStopping have unwound and
    // control is back in the main loop.
    QMetaObject::invokeMethod(
        this, [this] { m_stop(); }, Qt::QueuedConnection);
}

void SignalStop::stopOnExit()
{
    SignalStop* running = g_running;
    // Taken and cleared before anything else, so a repeated atexit entry, or an exit() called from
    // inside the stop, returns at once.
    g_running = nullptr;
    if (!running)
        return;
    qWarning("Program ukončila knihovna (spojení s obrazovkou?): nastavení se ukládá a databáze se odpojuje.");
    // Open questions are not closed here because the display may be gone.
    if (!running->m_stopping)
        running->enterStopping(false);
    if (running->m_stopWithoutDisplay)
        running->m_stopWithoutDisplay();
    // _Exit skips the remaining atexit handlers and the destructors of statics.
    std::_Exit(kLostExitCode);
}

void SignalStop::enterStopping(bool endQuestions)
{
    m_stopping = true;
    // Detached, so it never holds up the end of the process. If the stop finishes first, the
    // thread dies with the process; otherwise it ends the process with EXIT_FAILURE after
    // kGraceSeconds.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(kGraceSeconds));
        std::_Exit(EXIT_FAILURE);
    }).detach();

    // A function-local static that lives to the end of the process, so the pointer handed to
    // DialogService stays valid.
    static StoppingDialogs silent;
    DialogService::setInstance(&silent);
    // A question already on the screen waits in a loop of its own; it ends as if
    // closed, and the stop runs once the program is back in its main loop.
    for (int i = 0; i < 20 && endQuestions; ++i) {
        // Nested modal windows are closed from the top down, at most 20 per call; the loop stops
        // as soon as none is left.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A window that refused to close is hidden, so the next round reaches the one beneath it
        // instead of trying the same window again.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

} // namespace kvoro
