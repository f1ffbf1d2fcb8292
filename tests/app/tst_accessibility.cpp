#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/FbClient.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEditCiselnik.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/MenuWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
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

    // The information strip speaks its values, not the captions in front of them, and follows
    // them when the connection goes.
    void informationStripSpeaksItsValues()
    {
        LoginValues login;
        login.databaseDescription = QStringLiteral("Zkušební databáze");
        test::MainWindowSession session(test::MainWindowSession::Dialogs::Recorded, login);
        QVERIFY(session.isConnected());
        const auto spoken = [&session](const char* name) {
            auto* label = session.mainForm().findChild<QLabel*>(QLatin1String(name));
            return label ? spokenName(label) : QStringLiteral("(chybí)");
        };
        const QString firm = session.database().selectValue(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = 1")).toString();
        const QString centre =
            session.database().selectValue(QStringLiteral("select first 1 NAZEV_STREDISKA from DOP_STREDISKA order by ID")).toString();
        QVERIFY(!firm.isEmpty() && !centre.isEmpty());
        QCOMPARE(spoken("lblDatabaze"), QStringLiteral("Zkušební databáze"));
        QCOMPARE(spoken("lblFirma"), firm.trimmed());
        QCOMPARE(spoken("lblStredisko"), centre.trimmed());
        const QString user = spoken("lblUzivatel");
        QVERIFY2(!user.isEmpty() && !user.contains(u':'), qPrintable(user));
        QCOMPARE(user, session.mainForm().findChild<QLabel*>(QStringLiteral("lblUzivatel"))->text().trimmed());

        session.mainForm().logout();
        test::MainWindowSession::settle();
        QCOMPARE(spoken("lblDatabaze"), QStringLiteral("žádná"));
        QCOMPARE(spoken("lblUzivatel"), QStringLiteral("žádný"));
    }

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

KVORO_GUI_TEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
