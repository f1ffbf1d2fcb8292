#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

struct _XDisplay; // Xlib's Display, kept out of the header with its macros

namespace kvoro::test {

// A private X display with a window manager, for tests that need real window activation and
// keyboard focus (offscreen windows have neither). Xvfb picks a free display number itself, so
// tests running at once never share one; both processes end with the object, and with the test
// process if it dies.
class XvfbSession
{
public:
    XvfbSession();
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // False when the X server could not start: the only reason such a test may skip.
    bool serverRunning() const { return m_xvfb > 0 && !m_display.isEmpty(); }
    // False when the server runs without a window manager.
    bool windowManagerRunning() const { return m_windowManager > 0; }
    QString error() const { return m_error; }
    QByteArray display() const { return m_display; }

private:
    bool startServer();
    bool startWindowManager();
    static void stop(pid_t& pid);

    pid_t m_xvfb = -1;
    pid_t m_windowManager = -1;
    QByteArray m_display;
    QString m_error;
};

// Real key presses through the X server (XTEST): they reach whichever window the window manager
// gave the keyboard to, as a user's would.
class XKeyboard
{
public:
    explicit XKeyboard(const QByteArray& display);
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    // A key by its X name ("F3", "Return", "Escape") with Ctrl held when asked.
    void press(const char* keyName, bool control = false);
    // Printable ASCII text, Shift where a character needs it.
    void type(const QString& text);
    // The window the X server sends key presses to now (what the window manager settled on,
    // which the toolkit may learn only later).
    unsigned long focusWindow() const;

private:
    void sendKey(unsigned long keysym, bool control);

    ::_XDisplay* m_display = nullptr;
};

} // namespace kvoro::test
