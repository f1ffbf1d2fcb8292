#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/MenuWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

using namespace kvoro;

namespace {

// The controls a user types into or clicks, as a screen reader or a test driver finds them.
bool isControl(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
           || qobject_cast<QAbstractButton*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// Parts of a compound control carry no name of their own: the line edit of a combo box or spin
// box, the clear button of a line edit, a cell editor or header of a grid, the scroll buttons of a
// tab bar.
bool isPartOfAnother(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p)
            || qobject_cast<QLineEdit*>(p) || qobject_cast<QTabBar*>(p))
            return true;
    }
    return false;
}

// The name assistive technology reads: the accessible name, a button's text or a label's buddy.
QString spokenName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

QStringList unnamedControls(QWidget* window)
{
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Qt's own helpers ("qt_toolbar_ext_button") are named by the toolkit, not by us.
        if (!w->isVisibleTo(window) || !isControl(w) || isPartOfAnother(w, window) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (spokenName(w).isEmpty())
            unnamed.append(QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className())));
    }
    return unnamed;
}

} // namespace

// Every window the main menu opens, and the editor of every list, is walked control by control:
// each one a user can type into or click has a name that a screen reader speaks and that a driver
// from outside can find it by. New modules are checked as soon as their menu entries work.
class TstAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerApplicationForms(); }

    void everyControlHasAName()
    {
        test::MainWindowSession session;
        QVERIFY(session.isConnected());
        QStringList faults;
        const QSet<QString> seen = test::visitMenuWindows(session, [&faults](QWidget* window) {
            const QStringList unnamed = unnamedControls(window);
            for (const QString& control : unnamed)
                qWarning("%s: %s", qPrintable(formClassName(window)), qPrintable(control));
            if (!unnamed.isEmpty())
                faults.append(formClassName(window) + QStringLiteral(": ") + unnamed.join(QStringLiteral(", ")));
        });
        qInfo("windows checked: %s", qPrintable(QStringList(seen.values()).join(QLatin1Char(' '))));
        // The walk reached lists, their editors and the windows of several modules.
        for (const char* name : {"TaFirmyForm", "TaFirmyEditForm", "TdKodyPoplatkuEditForm", "TaKurzListkyEditForm", "TdRidiciEditForm"})
            QVERIFY2(seen.contains(QLatin1String(name)), name);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("controls without a name:\n") + faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
