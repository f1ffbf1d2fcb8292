// Program entry: the splash window, the main window strip with its data module, the message loop.

#include "app/AppForms.h"
#include "app/CommandLine.h"
#include "app/KvoroApplication.h"
#include "app/SignalStop.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/TestScript.h"
#include "framework/db/FbServices.h"
#include "framework/dialogs/GuiDialogService.h"

#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QWindow>

namespace {

QPixmap splashPicture()
{
    QPixmap picture(420, 180);
    picture.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 30, 420, 60), Qt::AlignCenter, QStringLiteral("Kvoro"));
    font.setPointSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 95, 420, 30), Qt::AlignCenter, QStringLiteral("Doprava a spedice · verze 2.89"));
    return picture;
}

} // namespace

int main(int argc, char* argv[])
{
    kvoro::KvoroApplication app(argc, argv);
    // No display name: X11 would append it to every window's caption, and the captions are the
    // program's own.
    QApplication::setApplicationName(QStringLiteral("Kvoro"));
    kvoro::installQtTranslations();
    QSplashScreen splash(splashPicture());
    splash.show();
    QApplication::processEvents();

    kvoro::GuiDialogService dialogs;
    kvoro::DialogService::setInstance(&dialogs);
    kvoro::TaMainForm::SetDateFormat();
    kvoro::registerApplicationForms();
    // Read before the password parameter is wiped from the memory Qt reads the arguments from.
    const QStringList arguments = kvoro::loginArguments(QApplication::arguments().mid(1));
    kvoro::hidePasswordArguments(argc, argv);
    int result = 0;
    {
        kvoro::TaMainForm mainForm(arguments);
        kvoro::FbServices::startEngine();
        kvoro::SignalStop signalStop([&mainForm] { mainForm.stopWithoutAsking(); }, [&mainForm] { mainForm.stopWithoutDisplay(); });
        QObject::connect(&mainForm.dataModule(), &kvoro::TDMMain::connectionChanged, &signalStop, [](bool connected) {
            if (connected)
                kvoro::SignalStop::armExitStop();
        });
        kvoro::TestScript::startFromEnvironment(&mainForm);
        // The splash goes once the main window is up.
        QObject::connect(&app, &QApplication::focusWindowChanged, &splash, [&splash] { splash.close(); });
        mainForm.show();
        splash.finish(&mainForm);
        // The start-up runs while the splash screen waits for the window; a stop requested
        // then has closed everything already.
        if (!mainForm.isStopping())
            result = QApplication::exec();
    }
    kvoro::DialogService::setInstance(nullptr);
    return result;
}
