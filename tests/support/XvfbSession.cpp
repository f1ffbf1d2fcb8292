/*
 * Starts a private X server in a forked child and reads its display number through a pipe. It then
 * forks a window manager on that display and polls the root window until the manager announces
 * itself. A failed server start skips the window manager, and the reason is kept in m_error.
 * XKeyboard opens its own connection to a display and fakes key presses with the XTest extension,
 * adding Shift or Control around a key when needed.
 */
#include "tests/support/XvfbSession.h"

#include <QElapsedTimer>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvoro::test {

namespace {

// In the child after fork: the process dies with the test, and says nothing on the test's output.
void prepareChild()
{
    // The kernel sends SIGKILL to this child when its parent dies.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

bool hasWindowManager(Display* display)
{
    // A compliant window manager sets this root property to one window, so exactly one WINDOW item
    // means one is running.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data);
    // Freed whenever returned, even when the type or count does not match.
    if (data)
        XFree(data);
    return status == Success && type == XA_WINDOW && items == 1;
}

} // namespace

XvfbSession::XvfbSession()
{
    if (startServer())
        startWindowManager();
}

XvfbSession::~XvfbSession()
{
    // The window manager goes first, since it is a client of the server.
    stop(m_windowManager);
    stop(m_xvfb);
}

bool XvfbSession::startServer()
{
    // With -displayfd, Xvfb picks a free display itself and writes its number to the pipe's write
    // end.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_error = QStringLiteral("pipe failed");
        return false;
    }
    m_xvfb = fork();
    if (m_xvfb == 0) {
        close(pipeFds[0]);
        prepareChild();
        const QByteArray fd = QByteArray::number(pipeFds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
               static_cast<char*>(nullptr));
        // Reached only if exec failed. _exit leaves the forked copy without running the parent's
        // cleanup.
        _exit(127);
    }
    // The parent closes its write end, so a read returns 0 once the child exits.
    close(pipeFds[1]);
    if (m_xvfb < 0) {
        close(pipeFds[0]);
        m_error = QStringLiteral("fork failed");
        return false;
    }
    // The server writes its display number once it accepts connections.
    QByteArray number;
    QElapsedTimer timer;
    timer.start();
    // Reads for up to 20 seconds in 200 ms polls until a full line arrives; for example, "99\n"
    // becomes ":99".
    while (!number.endsWith('\n') && timer.elapsed() < 20000) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char buffer[16];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break; // the server is gone
        number.append(buffer, int(n));
    }
    close(pipeFds[0]);
    if (!number.endsWith('\n')) {
        m_error = QStringLiteral("Xvfb did not start (is it installed?)");
        // The server may be running without having reported, so it is stopped before failing.
        stop(m_xvfb);
        return false;
    }
    m_display = ':' + number.trimmed();
    return true;
}

bool XvfbSession::startWindowManager()
{
    m_windowManager = fork();
    if (m_windowManager == 0) {
        prepareChild();
        // Set only in the child, so the test's own DISPLAY is unchanged.
        setenv("DISPLAY", m_display.constData(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_windowManager < 0) {
        m_error = QStringLiteral("fork failed");
        return false;
    }
    Display* display = XOpenDisplay(m_display.constData());
    if (!display) {
        m_error = QStringLiteral("cannot open display ") + QString::fromLatin1(m_display);
        stop(m_windowManager);
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    bool managed = false;
    int status = 0;
    // Stops when the manager is found, after 20 seconds, or when waitpid sees the child has
    // exited.
    while (!(managed = hasWindowManager(display)) && timer.elapsed() < 20000 && waitpid(m_windowManager, &status, WNOHANG) == 0)
        QThread::msleep(50);
    XCloseDisplay(display);
    if (!managed) {
        m_error = QStringLiteral("openbox did not start (is it installed?)");
        stop(m_windowManager);
        return false;
    }
    return true;
}

// Sends SIGTERM and polls up to 100 × 20 ms = 2 s. If the process is still running, it sends
// SIGKILL and waits. A pid of 0 or less, whether never started or a failed fork, is skipped.
// Resetting the pid to -1 makes a repeated stop do nothing.
void XvfbSession::stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        QThread::msleep(20);
    // If the loop already reaped the child, this waitpid no longer returns 0, so no SIGKILL is
    // sent.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

XKeyboard::XKeyboard(const QByteArray& display) : m_display(XOpenDisplay(display.constData()))
{
}

XKeyboard::~XKeyboard()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void XKeyboard::sendKey(unsigned long keysym, bool control)
{
    if (!m_display)
        return;
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    // A keysym with no key in the current keyboard map is dropped silently.
    if (code == 0)
        return;
    // A keysym on the shifted level of its key needs Shift.
    const bool shift = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym && XkbKeycodeToKeysym(m_display, code, 0, 1) == keysym;
    const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
    const KeyCode controlCode = XKeysymToKeycode(m_display, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(m_display, controlCode, True, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
    // Press and release, inside any held modifiers, which are released in reverse order.
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(m_display, controlCode, False, CurrentTime);
    // Flushing sends the buffered fake events to the server at once.
    XFlush(m_display);
}

void XKeyboard::press(const char* keyName, bool control)
{
    // keyName is an X keysym name such as "Return"; an unknown name yields NoSymbol, for which
    // sendKey finds no key code.
    sendKey(XStringToKeysym(keyName), control);
}

unsigned long XKeyboard::focusWindow() const
{
    if (!m_display)
        return 0;
    Window focus = 0;
    int revert = 0;
    // Only the focus window is returned; the revert mode is ignored.
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

// A character whose keysym has no key in the layout is skipped by sendKey.
void XKeyboard::type(const QString& text)
{
    // Latin-1 characters are their own keysyms.
    for (const QChar c : text)
        sendKey(c.unicode(), false);
}

} // namespace kvoro::test
