#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

class QTimer;

namespace kvoro {

// Drives the running client from a file of steps, for tests that need the real process with
// windows open (a signal sent to it, what the process list shows). Read from the file that
// KVORO_TEST_SCRIPT names; without it nothing runs. One step a line, words separated by blanks,
// the text of "type" is the rest of its line:
//   trigger <window> <action>       triggers an enabled action of a visible window
//   type <window> <widget> <text>   types the text into the widget key by key
//   done <file>                     creates the file, so the test knows where the client is
// Windows, actions and widgets are named by object name. Each step waits until what it names
// is there; a step that cannot run within half a minute ends the script with a message.
class TestScript : public QObject
{
    Q_OBJECT
public:
    static void startFromEnvironment(QObject* parent);

private:
    TestScript(const QStringList& steps, QObject* parent);
    void tick();
    bool runStep(const QString& step);

    QStringList m_steps;
    QTimer* m_timer;
    QElapsedTimer m_waiting;
};

} // namespace kvoro
