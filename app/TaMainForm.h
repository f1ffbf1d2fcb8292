#pragma once

#include "app/MainMenu.h"
#include "app/login/LoginValues.h"
#include "framework/forms/FormHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QToolBar;
class QAction;
class QMenu;

namespace kvoro {

class IniFile;
class TDMMain;
class UserSettingsFolder;

// The program folder: KVORO_HOME when set, else the executable's folder.
QString programFolder();

// The main window: a screen-wide strip with the menu bar, the module toolbars, the status labels
// and the toolbar of running windows. Every business window is a separate top-level window.
class TaMainForm : public QMainWindow, public FormHost
{
    Q_OBJECT
public:
    // `arguments` are the command-line parameters after the program name.
    explicit TaMainForm(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TaMainForm() override;

    static TaMainForm* instance();

    IniFile& ini() { return *m_ini; }
    TDMMain& dataModule() { return *m_dm; }
    LoginValues& loginValues() { return m_login; }
    QString settingDirectory() const { return m_settingDirectory; }
    bool firstStart() const { return m_firstStart; }
    const QStringList& arguments() const { return m_arguments; }

    // The start-up sequence on first show (wizard, login); tests switch it off and log in
    // themselves.
    void setStartUpLogin(bool on) { m_startUpLogin = on; }

    // --- what template forms need (FormHost) ----------------------------------------------------
    FbDatabase* database() override;
    bool isConnected() const override;
    IniFile* globalIni() override { return m_ini.get(); }
    UserSettingsFolder userSettings() const override;
    bool loadAllRecords() const override;
    qint64 hostHandle() const override;

    // Environment options by item name (ItemDotazyMazani …).
    bool option(const QString& itemName) const override;
    void setOption(const QString& itemName, bool on) override;

    void SetUzivatel(const QString& name);
    UserSettingsFolder userFolder() const;
    // Uses the folder and, with `remember`, stores it in kvoro.ini.
    bool SetSettingDirectory(const QString& path, bool remember = true);
    void PredvyplnitParametryPrihlaseni();
    // Connects with the values; true when announced as connected. `error` gets the server's text
    // only when the connection failed: a login refused after connecting has said why already.
    bool connectWith(const LoginValues& values, QString* error = nullptr);
    // The modal login form; true when it ended connected.
    bool showLogin();
    void logout();

    // The running-windows toolbar: one button per open template form.
    void addRunningWindow(QWidget* form) override;
    // "Zavřít všechna okna": every window but the main window and the background; false when a
    // window refused to close.
    bool closeAllWindows();
    // Ends the program without asking anyone (a signal to stop): windows close as if every
    // question about unsaved changes were answered "Ne", the settings are saved, open
    // transactions roll back and the database is detached.
    void stopWithoutAsking();
    // The same stop without touching a window, when the display is gone: every call to it would
    // end the process at once. The settings are saved and the database detached (what was not
    // stored is rolled back); the windows go with the process.
    void stopWithoutDisplay();
    bool isStopping() const { return m_stopping; }

    QAction* menuAction(const QString& objectName) const { return m_actions.value(objectName); }
    QLabel* databaseLabel() const { return m_lblDatabase; }
    QLabel* userLabel() const { return m_lblUser; }
    QLabel* firmLabel() const { return m_lblFirm; }
    QLabel* costCentreLabel() const { return m_lblCostCentre; }

    // Applies the program's date and time formats; repeated by a timer so nothing changes them.
    static void SetDateFormat();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QMenu* menuFor(const QString& place);
    QToolBar* createToolBar(const QString& objectName, const QString& title);
    void runEntry(const MainMenuEntry& entry);
    void runBuiltIn(const QString& command, QAction* action);
    void startUp();
    void fitHeight();
    void onConnected();
    void onDisconnected();
    void updateActions();
    void updateLabels();
    void loadOptions();
    void saveSettings();
    void openFirmChoice();
    void listServerUsers();
    void showSqlMonitor(bool show);
    void showBackground(bool show);
    void showAbout();
    void showCalculator();
    void onOptionToggled(const QString& itemName, bool on);

    std::unique_ptr<IniFile> m_ini;
    TDMMain* m_dm = nullptr;
    QStringList m_arguments;
    LoginValues m_login;
    QString m_settingDirectory;
    QString m_settingsUser = QStringLiteral("SYSDBA"); // whose options and layouts are loaded
    bool m_restoreToolbarLayouts = false; // decided once per run
    bool m_firstStart = true;
    bool m_startUpLogin = true;
    bool m_startedUp = false;
    bool m_closing = false;
    bool m_stopping = false;

    QHash<QString, QAction*> m_actions;
    QHash<QString, const MainMenuEntry*> m_entries;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QToolBar*> m_toolBars;
    QList<QMenu*> m_dataMenus;
    QToolBar* m_runningBar = nullptr;
    QLabel* m_lblDatabase = nullptr;
    QLabel* m_lblUser = nullptr;
    QLabel* m_lblFirm = nullptr;
    QLabel* m_lblCostCentre = nullptr;
    QPointer<QWidget> m_sqlMonitor;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_calculator;
    QHash<QString, QPointer<QObject>> m_singletons;
};

} // namespace kvoro
