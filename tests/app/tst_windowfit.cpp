#include "app/AppForms.h"
#include "framework/core/FormRegistry.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/grid/DataGrid.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/MenuWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

namespace {

const QSize kScreen(1280, 1024);

QString plain(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

// What of the window a user cannot reach on the screen: its size, and its "Zapsat" and "Storno"
// buttons when they lie outside it or are scrolled away.
QStringList faultsOf(QWidget* window)
{
    QStringList faults;
    const QSize size = window->frameGeometry().size();
    if (size.width() > kScreen.width() || size.height() > kScreen.height())
        faults << QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString text = plain(button->text());
        // A button of another window the list owns (its filter dialog) is that window's.
        if ((text != QLatin1String("Zapsat") && text != QLatin1String("Storno")) || !button->isVisibleTo(window)
            || button->window() != window)
            continue;
        const QRect where(button->mapTo(window, QPoint(0, 0)), button->size());
        const QRect onScreen = where.translated(window->geometry().topLeft());
        if (!window->rect().contains(where) || !QRect(QPoint(0, 0), kScreen).contains(onScreen)
            || button->visibleRegion().boundingRect().size() != button->size())
            faults << QStringLiteral("„%1“ out of sight").arg(text);
    }
    // A list opens wide enough for the columns it shows by default.
    if (auto* list = qobject_cast<TSabCiselnik*>(window)) {
        DataGrid* grid = dataGrid(list->Grid());
        int columns = 0;
        for (const QString& field : grid->visibleColumns())
            columns += grid->columnWidth(field);
        if (!grid->autoWidth() && columns > grid->view()->viewport()->width())
            faults << QStringLiteral("columns %1 px in %2 px").arg(columns).arg(grid->view()->viewport()->width());
    }
    return faults;
}

} // namespace

// Every window of the menu, and the editor of every list, on the smallest screen the program is
// used on: nothing a user needs lies beyond its edges.
class TstWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerApplicationForms();
        QCOMPARE(QApplication::primaryScreen()->geometry().size(), kScreen);
    }

    void everyWindowFitsTheScreen()
    {
        test::MainWindowSession session;
        QVERIFY(session.isConnected());
        QStringList faults;
        const QSet<QString> seen = test::visitMenuWindows(session, [&faults](QWidget* window) {
            const QStringList found = faultsOf(window);
            if (!found.isEmpty())
                faults << formClassName(window) + QStringLiteral(": ") + found.join(QStringLiteral(", "));
        });
        for (const char* name : {"TdVozidlaForm", "TdVozidlaEditForm", "TaFakturyVydaneForm", "TaFakturyVydaneEditForm",
                                 "TdStazkyEditAForm", "TsZasilkyEditForm", "TsPrepravyEditForm"})
            QVERIFY2(seen.contains(QLatin1String(name)), name);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("windows beyond a 1280×1024 screen:\n") + faults.join(QLatin1Char('\n'))));
    }
};

// The screen is set before the application starts, as the offscreen platform reads it then.
int main(int argc, char* argv[])
{
    QTemporaryDir folder;
    const QString config = QDir(folder.path()).filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral(R"({"screens": [{"name": "kvoro", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                   .arg(kScreen.width())
                   .arg(kScreen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    TstWindowFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
