/*
 * Plays back a script of UI steps from the file named by KVORO_TEST_SCRIPT. startFromEnvironment
 * reads its non-empty lines and creates a TestScript owned by `parent`. A 50 ms timer then calls
 * tick, which runs the steps in order and, when one cannot run yet, retries it on the next tick. A
 * step that cannot run for over 30 seconds after the previous one finished ends the script.
 */
#include "app/TestScript.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace kvoro {

namespace {

// Hidden windows count as missing, so a step naming one keeps waiting until it is shown.
QWidget* visibleWindow(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

void TestScript::startFromEnvironment(QObject* parent)
{
    const QString path = qEnvironmentVariable("KVORO_TEST_SCRIPT");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("KVORO_TEST_SCRIPT %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    QStringList steps;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            steps << line.trimmed();
    }
    new TestScript(steps, parent);
}

TestScript::TestScript(const QStringList& steps, QObject* parent) : QObject(parent), m_steps(steps), m_timer(new QTimer(this))
{
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, &TestScript::tick);
    m_timer->start();
    m_waiting.start();
}

void TestScript::tick()
{
    // Several ready steps can run in one tick; only a step returning false makes tick wait.
    while (!m_steps.isEmpty()) {
        if (!runStep(m_steps.first())) {
            if (m_waiting.elapsed() > 30000) {
                qWarning("KVORO_TEST_SCRIPT: krok \"%s\" nelze provést", qPrintable(m_steps.first()));
                m_steps.clear();
                break;
            }
            return;
        }
        m_steps.removeFirst();
        // Restarting here gives each step its own 30 seconds, counted from when the step before it
        // finished.
        m_waiting.restart();
    }
    m_timer->stop();
}

bool TestScript::runStep(const QString& step)
{
    const QString command = step.section(QLatin1Char(' '), 0, 0);
    // Creates or empties the file named by the rest of the line; if it cannot be opened, the step
    // is retried.
    if (command == QLatin1String("done")) {
        QFile file(step.section(QLatin1Char(' '), 1));
        return file.open(QIODevice::WriteOnly);
    }
    QWidget* window = visibleWindow(step.section(QLatin1Char(' '), 1, 1));
    if (!window)
        return false;
    if (command == QLatin1String("trigger")) {
        auto* action = window->findChild<QAction*>(step.section(QLatin1Char(' '), 2, 2));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    if (command == QLatin1String("type")) {
        auto* widget = window->findChild<QWidget*>(step.section(QLatin1Char(' '), 2, 2));
        if (!widget || !widget->isEnabled())
            return false;
        // The text is everything after the third word, spaces included. Each character goes
        // straight to the widget as a key press and release, without moving the focus.
        for (const QChar c : step.section(QLatin1Char(' '), 3)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &release);
        }
        return true;
    }
    // An unknown command is only reached once its window is visible; returning true skips it so
    // the script goes on.
    qWarning("KVORO_TEST_SCRIPT: neznámý krok \"%s\"", qPrintable(step));
    return true;
}

} // namespace kvoro
