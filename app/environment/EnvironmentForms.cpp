#include "app/environment/EnvironmentForms.h"

#include "app/environment/EnvironmentHost.h"
#include "app/environment/FolderForms.h"
#include "app/environment/RepairScript.h"
#include "app/environment/SettingsTools.h"
#include "app/environment/TaHotKeysForm.h"
#include "app/environment/TaPozadiForm.h"
#include "app/environment/TaPruvodceForm.h"
#include "app/environment/Wallpaper.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/forms/FormOpeners.h"
#include "framework/settings/UserSettings.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QPointer>

#include <functional>

namespace kvoro {

namespace {

QPointer<TaPozadiForm> g_background;
QPointer<QMainWindow> g_startedMainWindow;

// One window of a kind: shows the existing one or creates it; closing frees it.
QObject* showSingleton(EnvironmentHost& host, QPointer<QWidget>& slot, const std::function<QWidget*()>& create)
{
    if (!host.mainWindow())
        return nullptr;
    return showSingleWindow(slot, create);
}

void registerSingleton(EnvironmentHost& host, const QString& className, const std::function<QWidget*()>& create)
{
    auto slot = std::make_shared<QPointer<QWidget>>();
    FormRegistry::registerOpener(className, [&host, slot, create](const FormRequest&) { return showSingleton(host, *slot, create); });
}

// The main window asks for its background at start and whenever "Zobrazit pozadí" changes.
QObject* showBackground(EnvironmentHost& host, bool show)
{
    QMainWindow* main = host.mainWindow();
    if (!main)
        return nullptr;
    // The wallpaper and the chosen modules are the computer's, not the user's: applied once for
    // each main window, when it first asks for its background at the end of its start.
    if (g_startedMainWindow != main) {
        g_startedMainWindow = main;
        NastavTapetu(*main, host.ini());
        applyModuleChoice(*main, host.ini());
    }
    if (QAction* settings = host.menuAction(QStringLiteral("actNastaveniPozadi")))
        settings->setEnabled(show);
    if (!show) {
        if (g_background)
            g_background->close();
        return nullptr;
    }
    if (!g_background) {
        g_background = new TaPozadiForm(host);
        g_background->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_background->show();
    g_background->lower();
    return g_background;
}

} // namespace

void registerEnvironmentForms(EnvironmentHost& host)
{
    FormRegistry::registerOpener(QStringLiteral("TaPruvodceForm"), [&host](const FormRequest& request) -> QObject* {
        if (!host.mainWindow())
            return nullptr;
        // At start (no caller) a command line that logs in by itself goes straight in; the wizard
        // stays due for a start without it.
        if (request.callerHandle == 0 && host.arguments().contains(QStringLiteral("AUTOLOGON"), Qt::CaseInsensitive))
            return nullptr;
        TaPruvodceForm wizard(host);
        wizard.exec();
        return nullptr;
    });
    registerSingleton(host, QStringLiteral("TaSettingDirForm"), [&host] { return new TaSlozkaForm(host, TaSlozkaForm::Kind::Settings); });
    registerSingleton(host, QStringLiteral("TaReportDirForm"), [&host] { return new TaSlozkaForm(host, TaSlozkaForm::Kind::Reports); });
    registerSingleton(host, QStringLiteral("TaHotKeysForm"), [&host] { return new TaHotKeysForm(host.ini()); });
    registerSingleton(host, QStringLiteral("TaPozadiSettingsForm"), [&host] {
        return new TaPozadiSettingsForm(host, [] {
            if (g_background)
                g_background->applySettings();
        });
    });
    registerSingleton(host, QStringLiteral("cmdWallpaper"), [&host] { return new TaTapetaForm(host); });
    FormRegistry::registerOpener(QStringLiteral("TaPozadiForm"),
                                 [&host](const FormRequest& request) { return showBackground(host, request.argument.toBool()); });

    FormRegistry::registerOpener(QStringLiteral("cmdHelp"), [&host](const FormRequest&) -> QObject* {
        showHelp(host.programFolder());
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdCorrectSql"), [&host](const FormRequest&) -> QObject* {
        if (!host.mainWindow())
            return nullptr;
        if (!host.isAnnounced()) {
            Chyba(QStringLiteral("Chyba při provádění úprav na databázi."), QStringLiteral("Program není připojen k databázi."));
            return nullptr;
        }
        runRepairScript(*host.database(), QDir(host.programFolder()).filePath(QStringLiteral("correct.sql")));
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdBackupSettings"), [&host](const FormRequest&) -> QObject* {
        if (host.mainWindow())
            backupUserSettings(host.settingDirectory());
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdRestoreSettings"), [&host](const FormRequest&) -> QObject* {
        // The restored options and toolbars take effect at once; closing would save over them.
        if (host.mainWindow() && restoreUserSettings(host.settingDirectory()))
            host.setUser(host.loginValues().user);
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdDefaultSettings"), [&host](const FormRequest&) -> QObject* {
        if (host.mainWindow())
            restoreDefaultSettings(host.userFolder());
        return nullptr;
    });
}

} // namespace kvoro
