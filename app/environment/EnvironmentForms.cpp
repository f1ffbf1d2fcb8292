// The main window's side of the environment tools: the host over TaMainForm and the openers by
// class name. Compiled into the application library, because it needs the main window.

#include "app/environment/EnvironmentForms.h"

#include "app/LoginSetup.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/database/DatabaseTools.h"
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
#include "framework/settings/UserSettings.h"

#include <QAction>
#include <QDir>
#include <QPointer>

#include <functional>

namespace kvoro {

namespace {

class MainFormHost final : public EnvironmentHost
{
public:
    QMainWindow* mainWindow() override { return TaMainForm::instance(); }
    IniFile& ini() override { return main().ini(); }
    QString programFolder() const override { return kvoro::programFolder(); }
    LoginValues& loginValues() override { return main().loginValues(); }
    void setUser(const QString& name) override { main().SetUzivatel(name); }
    QString settingDirectory() const override { return main().settingDirectory(); }
    bool setSettingDirectory(const QString& path) override { return main().SetSettingDirectory(path); }
    void setOption(const QString& itemName, bool on) override { main().setOption(itemName, on); }
    FbDatabase* database() override { return main().dataModule().database(); }
    bool isAnnounced() const override { return main().dataModule().isAnnounced(); }
    bool connectWith(const LoginValues& values, QString* error) override { return main().connectWith(values, error); }
    QString defaultAdminPassword() const override { return kvoro::defaultAdminPassword(main().ini()); }
    void defaultDatabase(QString& description, QString& path) override { DefaultDatabase(main().ini(), description, path, false, {}); }
    bool registerDatabase(const QString& description, const QString& path) override
    {
        return RegistrovatDatabazi(main().ini(), description, path);
    }
    bool canCreateDatabase() const override { return FormRegistry::has(QStringLiteral("TaDBCreateForm")); }
    QString locateShippedBackup() override { return ZjistiCestuZalohyDB(programFolder()); }
    bool prepareNewDatabase(const QString& database, bool& replace) override
    {
        const RestoreTarget target = restoreTargetFor(database, QStringLiteral("Soubor databáze %1 již existuje.\rPřejete si ho přepsat?"), false);
        replace = target == RestoreTarget::Replace;
        return target != RestoreTarget::Cancelled && prepareRestoreTarget(database);
    }
    bool restoreDatabase(const QString& backup, const QString& database, const QString& user, const QString& password, bool replace,
                         const std::function<void()>& progress) override
    {
        return Restore_DB(backup, database, user, password, [&progress](const QString&) {
            if (progress)
                progress();
        }, replace);
    }

private:
    static TaMainForm& main() { return *TaMainForm::instance(); }
};

QPointer<TaPozadiForm> g_background;
QPointer<QMainWindow> g_startedMainWindow;

// One window of a kind: shows the existing one or creates it; closing frees it.
QObject* showSingleton(QPointer<QWidget>& slot, const std::function<QWidget*()>& create)
{
    if (!TaMainForm::instance())
        return nullptr;
    if (!slot) {
        slot = create();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->showNormal();
    slot->raise();
    slot->activateWindow();
    return slot;
}

void registerSingleton(const QString& className, const std::function<QWidget*()>& create)
{
    auto slot = std::make_shared<QPointer<QWidget>>();
    FormRegistry::registerOpener(className, [slot, create](const FormRequest&) { return showSingleton(*slot, create); });
}

// The main window asks for its background at start and whenever "Zobrazit pozadí" changes.
QObject* showBackground(bool show)
{
    TaMainForm* main = TaMainForm::instance();
    if (!main)
        return nullptr;
    // The wallpaper and the chosen modules are the computer's, not the user's: applied once for
    // each main window, when it first asks for its background at the end of its start.
    if (g_startedMainWindow != main) {
        g_startedMainWindow = main;
        NastavTapetu(*main, main->ini());
        applyModuleChoice(*main, main->ini());
    }
    if (QAction* settings = main->menuAction(QStringLiteral("actNastaveniPozadi")))
        settings->setEnabled(show);
    if (!show) {
        if (g_background)
            g_background->close();
        return nullptr;
    }
    if (!g_background) {
        g_background = new TaPozadiForm(mainFormHost());
        g_background->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_background->show();
    g_background->lower();
    return g_background;
}

} // namespace

EnvironmentHost& mainFormHost()
{
    static MainFormHost host;
    return host;
}

void registerEnvironmentForms()
{
    FormRegistry::registerOpener(QStringLiteral("TaPruvodceForm"), [](const FormRequest& request) -> QObject* {
        TaMainForm* main = TaMainForm::instance();
        if (!main)
            return nullptr;
        // At start (no caller) a command line that logs in by itself goes straight in; the wizard
        // stays due for a start without it.
        if (request.callerHandle == 0 && main->arguments().contains(QStringLiteral("AUTOLOGON"), Qt::CaseInsensitive))
            return nullptr;
        TaPruvodceForm wizard(mainFormHost());
        wizard.exec();
        return nullptr;
    });
    registerSingleton(QStringLiteral("TaSettingDirForm"), [] { return new TaSlozkaForm(mainFormHost(), TaSlozkaForm::Kind::Settings); });
    registerSingleton(QStringLiteral("TaReportDirForm"), [] { return new TaSlozkaForm(mainFormHost(), TaSlozkaForm::Kind::Reports); });
    registerSingleton(QStringLiteral("TaHotKeysForm"), [] { return new TaHotKeysForm(mainFormHost().ini()); });
    registerSingleton(QStringLiteral("TaPozadiSettingsForm"), [] {
        return new TaPozadiSettingsForm(mainFormHost(), [] {
            if (g_background)
                g_background->applySettings();
        });
    });
    registerSingleton(QStringLiteral("cmdWallpaper"), [] { return new TaTapetaForm(mainFormHost()); });
    FormRegistry::registerOpener(QStringLiteral("TaPozadiForm"), [](const FormRequest& request) { return showBackground(request.argument.toBool()); });

    FormRegistry::registerOpener(QStringLiteral("cmdHelp"), [](const FormRequest&) -> QObject* {
        showHelp(programFolder());
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdCorrectSql"), [](const FormRequest&) -> QObject* {
        EnvironmentHost& host = mainFormHost();
        if (!TaMainForm::instance())
            return nullptr;
        if (!host.isAnnounced()) {
            Chyba(QStringLiteral("Chyba při provádění úprav na databázi."), QStringLiteral("Program není připojen k databázi."));
            return nullptr;
        }
        runRepairScript(*host.database(), QDir(host.programFolder()).filePath(QStringLiteral("correct.sql")));
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdBackupSettings"), [](const FormRequest&) -> QObject* {
        if (TaMainForm* main = TaMainForm::instance())
            backupUserSettings(main->settingDirectory());
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdRestoreSettings"), [](const FormRequest&) -> QObject* {
        TaMainForm* main = TaMainForm::instance();
        // The restored options and toolbars take effect at once; closing would save over them.
        if (main && restoreUserSettings(main->settingDirectory()))
            main->SetUzivatel(main->loginValues().user);
        return nullptr;
    });
    FormRegistry::registerOpener(QStringLiteral("cmdDefaultSettings"), [](const FormRequest&) -> QObject* {
        if (TaMainForm* main = TaMainForm::instance())
            restoreDefaultSettings(main->userFolder());
        return nullptr;
    });
}

} // namespace kvoro
