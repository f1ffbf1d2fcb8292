/*
 * The shell's main window: a strip holding only the menu bar and toolbars, which owns kvoro.ini
 * and the TDMMain data module. The constructor reads kvoro.ini, picks the settings folder, checks
 * that the local database server runs, builds the menus from mainMenuEntries(), creates TDMMain
 * and loads the options. Each environment option is a checkable action in m_actions: loadOptions
 * sets them from the user's folder, and saveSettings writes them back when the window closes.
 * Connection changes arrive as DATABASE_CONNECT and DATABASE_NOT_CONNECT message events, and these
 * drive updateActions and updateLabels. Closing first closes every other window, and it saves and
 * disconnects only when all of them closed or a stop was requested.
 */
#include "app/TaMainForm.h"

#include "app/ShellWindows.h"
#include "app/TDMMain.h"
#include "app/login/LoginSetup.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/core/Rights.h"
#include "framework/db/SqlMonitor.h"
#include "framework/forms/DisabledReason.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DropDownList.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "framework/settings/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

namespace kvoro {

namespace {
// The one main window that instance() returns. The constructor sets it and the destructor clears
// it, but only while it still points to this window.
TaMainForm* g_mainForm = nullptr;

const QString kGlobal = QStringLiteral("Global");

const QString kToolBarSection = QStringLiteral("ToolBar");
// Written as "OldVersion" once a user is known. Any stored value of 170 or more turns on layout
// restoring at the next start (see the constructor), and 289 passes that test.
constexpr int kLayoutVersion = 289;
} // namespace

// Base folder for kvoro.ini, correct.sql and relative settings folders. It is the KVORO_HOME
// environment variable when that is set and not empty, otherwise the executable's folder.
QString programFolder()
{
    const QString home = qEnvironmentVariable("KVORO_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

// Also run every five seconds by the constructor's timer, so a default locale changed by anything
// else is replaced again within that time.
void TaMainForm::SetDateFormat()
{
    // Dates read "d.m.yyyy" with "." and ":" whatever the desktop's regional settings say.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
}

TaMainForm* TaMainForm::instance()
{
    return g_mainForm;
}

// The order matters. g_mainForm is set first so instance() works during construction. kvoro.ini is
// opened before anything reads it, and the menus are built before TDMMain is wired, because its
// signal handlers look actions up by name.
TaMainForm::TaMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent), m_arguments(arguments)
{
    g_mainForm = this;
    setObjectName(QStringLiteral("aMainForm"));
    setWindowTitle(QStringLiteral("Kvoro"));
    setAccessibleName(QStringLiteral("Kvoro"));
    SetDateFormat();

    // From here on, every read falls back to the default passed with it when the file or key is
    // missing.
    m_ini = std::make_unique<IniFile>(QDir(programFolder()).filePath(QStringLiteral("kvoro.ini")));
    // Said once: the writes the file then refuses are not reported one by one.
    if (!m_ini->errorString().isEmpty())
        Chyba(QStringLiteral(
                  "Chyba při čtení uživatelské konfigurace. Program použije výchozí nastavení a do souboru kvoro.ini nic nezapíše."),
              m_ini->errorString());
    // Defaults to true when the key is missing. saveSettings writes false at the first successful
    // close.
    m_firstStart = m_ini->readBool(kGlobal, QStringLiteral("PrvniSpusteni"), true);
    // A missing "OldVersion" reads as -1, which is below 170. A first start therefore does not
    // restore toolbar layouts in this run.
    m_restoreToolbarLayouts = m_ini->readInt(kGlobal, QStringLiteral("OldVersion"), -1) >= 170;
    aEditDropDownForm::setIniFile(m_ini.get());
    // The folder is remembered in kvoro.ini only when the file was read without failure.
    SetSettingDirectory(kvoro::settingDirectory(*m_ini, programFolder()), !m_ini->readFailed());
    {
        QString description;
        QString path;
        // When a default database is configured, TestFirebirdRun may start the local server and
        // wait for its port, by default for up to 5000 ms, before the login form needs it.
        if (DefaultDatabase(*m_ini, description, path, false, {}))
            TestFirebirdRun(path);
    }

    buildMenus();
    // Parented to this window but also deleted explicitly in the destructor.
    m_dm = new TDMMain(m_ini.get(), this);
    // Runs before the login checks, so the user's own options and toolbar layout are loaded even
    // when a later check refuses the login.
    m_dm->onUserKnown = [this](const QString& user) { SetUzivatel(user); };
    connect(m_dm, &TDMMain::parametersChanged, this, &TaMainForm::updateLabels);
    // The action means "partial loading", the inverse of loadAllRecords. A checked action
    // therefore means loadAll is false.
    connect(m_dm, &TDMMain::loadAllRecordsChanged, this, [this](bool loadAll) {
        if (QAction* a = m_actions.value(QStringLiteral("actCastecneNacitani")))
            a->setChecked(!loadAll);
    });
    if (QAction* a = m_actions.value(QStringLiteral("actCastecneNacitani")))
        a->setChecked(!m_dm->loadAllRecords());

    auto* dateTimer = new QTimer(this);
    dateTimer->setInterval(5000);
    connect(dateTimer, &QTimer::timeout, this, &TaMainForm::SetDateFormat);
    dateTimer->start();

    MessageBus::registerWindow(this);
    FormHost::setInstance(this);
    // The option is read each time a delete asks, so toggling it takes effect without a restart.
    setDeleteConfirmationSource([this] { return option(QStringLiteral("ItemDotazyMazani")); });
    loadOptions();
    // Greys the data entries and shows the "none" labels until the first login is announced.
    onDisconnected();
}

// TDMMain is deleted before QObject's child cleanup, and m_dm is cleared so that isConnected()
// afterwards answers false instead of touching a freed object.
TaMainForm::~TaMainForm()
{
    MessageBus::unregisterWindow(this);
    setDeleteConfirmationSource({});
    aEditDropDownForm::setIniFile(nullptr);
    if (FormHost::instance() == this)
        FormHost::setInstance(nullptr);
    delete m_dm;
    m_dm = nullptr;
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Menus and toolbars

QToolBar* TaMainForm::createToolBar(const QString& objectName, const QString& title)
{
    // Registered under its object name so that menuFor and the menu entries can find it as
    // "ToolBar" plus the suffix after "T:".
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(objectName);
    bar->setAccessibleName(title);
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolBars.insert(objectName, bar);
    return bar;
}

// Each place string yields one menu, cached in m_menus. "M:Name" is a top-level menu on the menu
// bar. Any other place without a slash becomes a free menu whose caption starts after the first
// two characters. With a slash, "T:X/Caption" becomes a drop-down button on toolbar "ToolBarX",
// and anything else becomes a submenu of its parent place, which is created recursively. For
// example, "M:Faktury/Zaokrouhlování" has its slash at index 9, gets the caption "Zaokrouhlování",
// and first creates "M:Faktury" on the menu bar.
QMenu* TaMainForm::menuFor(const QString& place)
{
    if (QMenu* existing = m_menus.value(place))
        return existing;
    const qsizetype slash = place.lastIndexOf(QLatin1Char('/'));
    const QString caption = place.mid(slash < 0 ? 2 : slash + 1);
    QMenu* menu = nullptr;
    if (slash < 0) {
        if (place.startsWith(QLatin1String("M:"))) {
            menu = menuBar()->addMenu(caption);
        } else {
            menu = new QMenu(caption, this);
        }
    } else {
        const QString parentPlace = place.left(slash);
        if (parentPlace.startsWith(QLatin1String("T:")) && parentPlace.count(QLatin1Char('/')) == 0) {
            // "T:Spedice" becomes "ToolBarSpedice". The toolbar must already exist, so
            // createToolBar runs before any entry uses it.
            QToolBar* bar = m_toolBars.value(QStringLiteral("ToolBar") + parentPlace.mid(2));
            menu = new QMenu(caption, this);
            auto* button = new QToolButton(bar);
            button->setText(caption);
            button->setAccessibleName(caption);
            button->setMenu(menu);
            // InstantPopup opens the menu on any click, because the button has no action of its
            // own.
            button->setPopupMode(QToolButton::InstantPopup);
            bar->addWidget(button);
        } else {
            menu = menuFor(parentPlace)->addMenu(caption);
        }
    }
    menu->setObjectName(QStringLiteral("menu") + caption);
    menu->setToolTipsVisible(true); // only entries with a hint of their own show one
    menu->setTitle(caption);
    menu->menuAction()->setText(caption);
    m_menus.insert(place, menu);
    return menu;
}

// The toolbars and the calculator action are created before the menu entries, because entries are
// placed on those toolbars and alias entries look up existing actions in m_actions.
void TaMainForm::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("HlavniMenu"));
    menuBar()->setAccessibleName(QStringLiteral("Hlavní menu"));
    menuBar()->installEventFilter(this); // the menu bar shows no hints of its own items
    createToolBar(QStringLiteral("ToolBarDorudur"), QStringLiteral("Menu pro modul Dorudur"));
    createToolBar(QStringLiteral("ToolBarSpedice"), QStringLiteral("Menu pro modul Spedice"));
    // The information and running-window toolbars go on a second row below the two module
    // toolbars.
    addToolBarBreak();
    QToolBar* info = createToolBar(QStringLiteral("ToolBarInformace"), QStringLiteral("Informace"));
    // Kept for addRunningWindow, which adds one button per open form here.
    m_runningBar = createToolBar(QStringLiteral("ToolBarOkna"), QStringLiteral("Spuštěná okna"));
    // "Zavřít všechna okna" is the toolbar's context menu, not a button on it.
    m_runningBar->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* runningMenu = new QMenu(m_runningBar);
    QAction* closeAll = runningMenu->addAction(QStringLiteral("Zavřít všechna okna"));
    closeAll->setObjectName(QStringLiteral("actZavritVsechnaOkna"));
    connect(closeAll, &QAction::triggered, this, &TaMainForm::closeAllWindows);
    connect(m_runningBar, &QWidget::customContextMenuRequested, runningMenu,
            [this, runningMenu](const QPoint& at) { runningMenu->popup(m_runningBar->mapToGlobal(at)); });
    m_actions.insert(closeAll->objectName(), closeAll);

    // ApplicationShortcut makes Ctrl+K work in every window of the application, not only while the
    // main window has focus. The action lives on the window and in no menu.
    auto* calculator = new QAction(QStringLiteral("Kalkulačka"), this);
    calculator->setObjectName(QStringLiteral("actKalkulacka"));
    calculator->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    calculator->setShortcutContext(Qt::ApplicationShortcut);
    connect(calculator, &QAction::triggered, this, &TaMainForm::showCalculator);
    addAction(calculator);
    m_actions.insert(calculator->objectName(), calculator);

    // A label with a hint is underlined and shows a pointing hand, because clicking it does
    // something. The click itself is handled in eventFilter, which is installed on the labels
    // below.
    auto addLabelPair = [info](const QString& prefix, const QString& objectName, bool bold, const QString& hint) {
        info->addWidget(new QLabel(prefix, info));
        auto* value = new QLabel(info);
        value->setObjectName(objectName);
        value->setAccessibleDescription(prefix.trimmed());
        QFont font = value->font();
        font.setBold(bold);
        font.setUnderline(!hint.isEmpty());
        value->setFont(font);
        value->setToolTip(hint);
        if (!hint.isEmpty())
            value->setCursor(Qt::PointingHandCursor);
        info->addWidget(value);
        return value;
    };
    m_lblDatabase = addLabelPair(QStringLiteral("  Připojená databáze: "), QStringLiteral("lblDatabaze"), false, {});
    m_lblUser = addLabelPair(QStringLiteral("  Přihlášený uživatel: "), QStringLiteral("lblUzivatel"), true, {});
    m_lblFirm = addLabelPair(QStringLiteral("  Firma: "), QStringLiteral("lblFirma"), true,
                             QStringLiteral("Klepnutím se můžete přepnout na jinou firmu"));
    m_lblCostCentre = addLabelPair(QStringLiteral("  Středisko: "), QStringLiteral("lblStredisko"), true,
                                   QStringLiteral("Klepnutím se můžete přepnout na jiné středisko"));
    m_lblDatabase->installEventFilter(this);
    m_lblFirm->installEventFilter(this);
    m_lblCostCentre->installEventFilter(this);

    // Each entry is one of three kinds: an alias that places an existing action again, a separator
    // ("-"), or a new action. m_entries and the triggered lambda keep the entry's address, so they
    // stay valid only as long as the entries returned by mainMenuEntries() do.
    for (const MainMenuEntry& entry : mainMenuEntries()) {
        QAction* action = nullptr;
        if (entry.target.startsWith(QLatin1String("#optionAlias:"))) {
            // mid(13) strips the 13-character "#optionAlias:" prefix, so "#optionAlias:ItemPozadi"
            // reuses the action "ItemPozadi". That action must already be in m_actions from an
            // earlier entry, and aliases are never added to m_entries.
            action = m_actions.value(entry.target.mid(13));
        } else if (entry.caption == QLatin1String("-")) {
            menuFor(entry.place)->addSeparator();
            continue;
        } else {
            action = new QAction(entry.caption, this);
            action->setObjectName(entry.objectName);
            action->setCheckable(entry.flags & MainMenuEntry::Checkable);
            action->setVisible(!(entry.flags & MainMenuEntry::Hidden));
            // Only options with a hint get a status tip, and eventFilter shows menu-bar hints only
            // for items that have one.
            if (const EnvironmentOptionInfo* option = EnvironmentOptions::find(entry.objectName); option && !option->hint.isEmpty()) {
                action->setToolTip(option->hint);
                action->setStatusTip(option->hint);
            }
            m_actions.insert(entry.objectName, action);
            m_entries.insert(entry.objectName, &entry);
            connect(action, &QAction::triggered, this, [this, &entry] { runEntry(entry); });
        }
        // Plain "M:" places the action directly on the menu bar. "T:X" without a slash places it
        // directly on toolbar "ToolBarX". Every other place goes into the menu that menuFor
        // builds.
        if (entry.place == QLatin1String("M:"))
            menuBar()->addAction(action);
        else if (entry.place.startsWith(QLatin1String("T:")) && !entry.place.contains(QLatin1Char('/')))
            m_toolBars.value(QStringLiteral("ToolBar") + entry.place.mid(2))->addAction(action);
        else
            menuFor(entry.place)->addAction(action);
    }
    // These four top menus are enabled or disabled as a whole by updateActions, according to the
    // connection.
    for (const QString& name :
         {QStringLiteral("M:Adresář"), QStringLiteral("M:Faktury"), QStringLiteral("M:Kurz. lístky"), QStringLiteral("M:Číselníky")})
        m_dataMenus.append(m_menus.value(name));

    // The toolbar toggles follow the toolbars' own visibility.
    for (auto it = m_toolBars.cbegin(); it != m_toolBars.cend(); ++it) {
        // Matches the entry whose target is "#toolbar:" plus the toolbar's object name. It starts
        // checked because the toolbars start visible, and visibilityChanged keeps it in step when
        // a bar is hidden by any other means.
        for (QAction* a : std::as_const(m_actions)) {
            const MainMenuEntry* e = m_entries.value(a->objectName());
            if (e && e->target == QLatin1String("#toolbar:") + it.key()) {
                a->setChecked(true);
                connect(it.value(), &QToolBar::visibilityChanged, a, &QAction::setChecked);
            }
        }
    }
    // The options menu shows the SQL monitor's real state when it opens.
    connect(m_menus.value(QStringLiteral("M:Nast. prostředí")), &QMenu::aboutToShow, this, [this] {
        if (QAction* a = m_actions.value(QStringLiteral("ItemSQLForm")))
            a->setChecked(!m_sqlMonitor.isNull());
    });
    // kvoro.ini is read each time the submenu opens. A missing key counts as "jednotky", so the
    // units item is checked.
    connect(m_menus.value(QStringLiteral("M:Faktury/Zaokrouhlování")), &QMenu::aboutToShow, this, [this] {
        const bool hundredths =
            m_ini->readString(QStringLiteral("faktury_vydane"), QStringLiteral("zaokrouhlovani"), QStringLiteral("jednotky"))
            == QLatin1String("setiny");
        m_actions.value(QStringLiteral("actZaokrouhlovaniJednotky"))->setChecked(!hundredths);
        m_actions.value(QStringLiteral("actZaokrouhlovaniSetiny"))->setChecked(hundredths);
    });
}

// Built-in "#" commands run here. Everything else opens a form through FormRegistry.
void TaMainForm::runEntry(const MainMenuEntry& entry)
{
    QAction* action = m_actions.value(entry.objectName);
    if (entry.target.startsWith(QLatin1Char('#'))) {
        runBuiltIn(entry.target, action);
        return;
    }
    FormRequest request;
    request.callerHandle = MessageBus::handleOf(this);
    request.argument = entry.argument;
    // A new-record form carries the entry's message as the change it announces.
    if (entry.flags & MainMenuEntry::NewRecord) {
        request.kind = FormRequest::Kind::NewRecord;
        request.changeMessage = entry.message;
    } else if (entry.flags & MainMenuEntry::Singleton) {
        request.kind = FormRequest::Kind::Singleton;
        // Singletons are keyed by target plus argument, so the same form with a different argument
        // is a separate instance. An existing one is brought forward instead of opening a second.
        if (QObject* existing = m_singletons.value(entry.target + entry.argument)) {
            if (auto* w = qobject_cast<QWidget*>(existing)) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
            return;
        }
    }
    QObject* opened = FormRegistry::open(entry.target, request);
    // Remembered only when the registry actually returned a window.
    if (opened && request.kind == FormRequest::Kind::Singleton)
        m_singletons.insert(entry.target + entry.argument, opened);
}

// An unknown command does nothing. By the time triggered fires, Qt has already toggled a checkable
// action, so isChecked() is the new state.
void TaMainForm::runBuiltIn(const QString& command, QAction* action)
{
    if (command == QLatin1String("#login")) {
        showLogin();
    } else if (command == QLatin1String("#logout")) {
        logout();
    } else if (command == QLatin1String("#quit")) {
        close();
    } else if (command == QLatin1String("#option")) {
        onOptionToggled(action->objectName(), action->isChecked());
    } else if (command == QLatin1String("#optionAlias:ItemPozadi")) {
        setOption(QStringLiteral("ItemPozadi"), action->isChecked());
    } else if (command == QLatin1String("#partialLoading")) {
        // A checked "partial loading" means loadAll is false.
        m_dm->SetLoadAllRecords(!action->isChecked());
    } else if (command.startsWith(QLatin1String("#toolbar:"))) {
        // mid(9) strips "#toolbar:", so "#toolbar:ToolBarSpedice" shows or hides "ToolBarSpedice".
        if (QToolBar* bar = m_toolBars.value(command.mid(9)))
            bar->setVisible(action->isChecked());
    } else if (command == QLatin1String("#roundUnits") || command == QLatin1String("#roundHundredths")) {
        // Only stored here. The submenu's aboutToShow handler reads it back to check the right
        // item.
        m_ini->writeString(QStringLiteral("faktury_vydane"), QStringLiteral("zaokrouhlovani"),
                           command == QLatin1String("#roundUnits") ? QStringLiteral("jednotky") : QStringLiteral("setiny"));
    } else if (command == QLatin1String("#repairGenerators")) {
        OpravitGeneratory(*m_dm->database());
    } else if (command == QLatin1String("#about")) {
        showAbout();
    }
}

// ---------------------------------------------------------------------------------------------
// Options and user settings

UserSettingsFolder TaMainForm::userFolder() const
{
    // The user whose options are loaded, not whatever the login form proposes: a cancelled or
    // refused login must not save one user's options into another one's folder.
    return UserSettingsFolder(m_settingDirectory, m_settingsUser);
}

UserSettingsFolder TaMainForm::userSettings() const
{
    return userFolder();
}

FbDatabase* TaMainForm::database()
{
    return m_dm->database();
}

// Connected here means announced. A login that stopped at NotCurrent leaves an open connection
// that still counts as not connected.
bool TaMainForm::isConnected() const
{
    return m_dm && m_dm->isAnnounced();
}

bool TaMainForm::loadAllRecords() const
{
    return m_dm->loadAllRecords();
}

qint64 TaMainForm::hostHandle() const
{
    return MessageBus::handleOf(this);
}

// Returns whether kvoro.ini stored the folder. The folder in use is set when it was stored or
// already exists. When neither holds and no folder was set yet, the default folder under the
// program folder is used, and any earlier folder is kept.
bool TaMainForm::SetSettingDirectory(const QString& typed, bool remember)
{
    // A relative folder is below the program folder, now as at the next start.
    const QString path = absoluteSettingDirectory(typed, programFolder());
    // With remember false, nullptr is passed and nothing is written to kvoro.ini.
    const bool stored = kvoro::SetSettingDirectory(path, remember ? m_ini.get() : nullptr);
    // A folder that exists is used even when kvoro.ini could not remember it (that was reported);
    // without any folder the settings would land wherever the program was started from.
    if (stored || QFileInfo(path).isDir())
        m_settingDirectory = path;
    else if (m_settingDirectory.isEmpty())
        m_settingDirectory = defaultSettingDirectory(programFolder());
    return stored;
}

// An empty user name keeps m_login.user empty but loads and saves the settings under "SYSDBA".
void TaMainForm::SetUzivatel(const QString& name)
{
    m_login.user = name;
    m_settingsUser = name.isEmpty() ? QStringLiteral("SYSDBA") : name;
    loadOptions();
    // Toolbar layouts of installations older than the layout format (or of a first start) are
    // not restored in this run; the version is written so that the next start restores them.
    if (!m_restoreToolbarLayouts) {
        // Writes the layout version once, for example -1 on a first start becomes 289, so the next
        // start restores layouts. m_restoreToolbarLayouts stays false in this run, so later logins
        // do not restore either.
        if (m_ini->readInt(kGlobal, QStringLiteral("OldVersion"), -1) < 170)
            m_ini->writeInt(kGlobal, QStringLiteral("OldVersion"), kLayoutVersion);
    } else {
        const IniFile toolbars(userFolder().filePath(UserSettingsFolder::Kind::ToolBar, formClassName(this)));
        // Stored as Base64 in Latin-1. An empty or missing state leaves the current layout as it
        // is.
        const QByteArray state = QByteArray::fromBase64(toolbars.readString(kToolBarSection, QStringLiteral("State")).toLatin1());
        if (!state.isEmpty())
            restoreState(state);
    }
    // Before the first show, startUp opens these two windows itself.
    if (isVisible()) {
        showSqlMonitor(option(QStringLiteral("ItemSQLForm")));
        showBackground(option(QStringLiteral("ItemPozadi")));
    }
    updateActions();
}

// setChecked emits toggled but not triggered, so loading options does not run onOptionToggled.
// Callers that need the SQL monitor or background to follow call showSqlMonitor and showBackground
// themselves. Options without a matching action are ignored.
void TaMainForm::loadOptions()
{
    EnvironmentOptions options;
    LoadItems(userFolder(), *m_ini, options, formClassName(this));
    for (const EnvironmentOptionInfo& info : EnvironmentOptions::items()) {
        if (QAction* a = m_actions.value(info.name))
            a->setChecked(options.value(info.option));
    }
}

void TaMainForm::saveSettings()
{
    // A kvoro.ini that failed to read is never written, as the constructor's message promised.
    if (!m_ini->readFailed()) {
        bool ok = m_ini->writeBool(kGlobal, QStringLiteral("PrvniSpusteni"), false);
        // The write comes before "&& ok", so it is attempted even when the first write failed.
        ok = m_ini->writeString(kGlobal, QStringLiteral("SettingDirectory"), m_settingDirectory) && ok;
        if (!ok)
            Chyba(QStringLiteral("Nelze zapsat nastavení"), m_ini->errorString());
    }
    const UserSettingsFolder folder = userFolder();
    QString toolbarError;
    bool toolbarSaved = folder.ensureFolder(UserSettingsFolder::Kind::ToolBar, &toolbarError);
    if (toolbarSaved) {
        IniFile toolbars(folder.filePath(UserSettingsFolder::Kind::ToolBar, formClassName(this)));
        toolbarSaved = toolbars.writeString(kToolBarSection, QStringLiteral("State"), QString::fromLatin1(saveState().toBase64()));
        toolbarError = toolbars.errorString();
    }
    if (!toolbarSaved)
        Chyba(QStringLiteral("Chyba při zapisování nastavení nástrojové lišty."), toolbarError);
    EnvironmentOptions options;
    // Each option with an action takes that action's checked state. Options without one keep the
    // value EnvironmentOptions gives them.
    for (const EnvironmentOptionInfo& info : EnvironmentOptions::items()) {
        if (QAction* a = m_actions.value(info.name))
            options.setValue(info.option, a->isChecked());
    }
    SaveItems(folder, *m_ini, options, formClassName(this));
    // Saved with the user's folder, and its treatment depends on the "ItemUzivNastaveniOken"
    // option.
    saveWindowPlacement(folder, *this, option(QStringLiteral("ItemUzivNastaveniOken")), formClassName(this));
}

// An option with no action reads as off.
bool TaMainForm::option(const QString& itemName) const
{
    const QAction* a = m_actions.value(itemName);
    return a && a->isChecked();
}

// Does in code what clicking does. setChecked alone would not reach onOptionToggled, so it is
// called directly.
void TaMainForm::setOption(const QString& itemName, bool on)
{
    if (QAction* a = m_actions.value(itemName)) {
        a->setChecked(on);
        onOptionToggled(itemName, on);
    }
}

// Only these two options act at once. The others are read later through option().
void TaMainForm::onOptionToggled(const QString& itemName, bool on)
{
    if (itemName == QLatin1String("ItemSQLForm"))
        showSqlMonitor(on);
    if (itemName == QLatin1String("ItemPozadi")) {
        showBackground(on);
        updateActions();
    }
}

// ---------------------------------------------------------------------------------------------
// Connection

void TaMainForm::PredvyplnitParametryPrihlaseni()
{
    applyLoginSetup(*this);
}

// m_login takes the values before connecting, so it holds them even after a failure. The error
// text is filled only for Failed, because Refused and NotCurrent have already shown their own
// message. Only Announced counts as success.
bool TaMainForm::connectWith(const LoginValues& values, QString* error)
{
    BusyCursor busy;
    m_login = values;
    const TDMMain::ConnectResult result = m_dm->connectDatabase(values);
    if (result == TDMMain::ConnectResult::Failed && error)
        *error = m_dm->lastError();
    return result == TDMMain::ConnectResult::Announced;
}

bool TaMainForm::showLogin()
{
    return runLoginForm(*this);
}

void TaMainForm::logout()
{
    m_dm->disconnectDatabase();
}

bool TaMainForm::event(QEvent* event)
{
    // The base handler runs first so that sizeHint already reflects the new toolbar rows when
    // fitHeight reads it.
    if (event->type() == QEvent::LayoutRequest) {
        // The toolbars changed (shown, hidden, moved to another row): the strip follows them.
        const bool handled = QMainWindow::event(event);
        fitHeight();
        return handled;
    }
    // Every message event is consumed here, including messages other than the two connection
    // messages.
    if (event->type() == KvoroMessageEvent::eventType()) {
        const int message = static_cast<KvoroMessageEvent*>(event)->message();
        if (message == DATABASE_CONNECT)
            onConnected();
        else if (message == DATABASE_NOT_CONNECT)
            onDisconnected();
        return true;
    }
    return QMainWindow::event(event);
}

void TaMainForm::onConnected()
{
    BusyCursor busy;
    updateActions();
    updateLabels();
    // The deadline check of the fleet module, which shows its reminders when any are due.
    if (FormRegistry::has(QStringLiteral("ZjistitHlaseniTerminu")))
        FormRegistry::open(QStringLiteral("ZjistitHlaseniTerminu"));
}

void TaMainForm::onDisconnected()
{
    updateActions();
    updateLabels();
}

// Recomputes every entry's enabled state from the connection, the user's rights, correct.sql and
// the background option. Alias entries and separators are not in m_entries and are left alone. An
// entry that is both Data and Admin shows notConnected while disconnected, because that check
// comes first.
void TaMainForm::updateActions()
{
    const bool connected = m_dm && m_dm->isAnnounced();
    const bool admin = connected && isAdministratorUser(m_login.user);
    // Checked on every call, so a correct.sql placed in the folder while the program runs enables
    // its entries at the next update.
    const bool correctSql = QFile::exists(QDir(programFolder()).filePath(QStringLiteral("correct.sql")));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const MainMenuEntry& e = *it.value();
        QAction* a = m_actions.value(it.key());
        // The first reason that holds is the one the grey entry gives.
        QString whyOff;
        if (!e.target.startsWith(QLatin1Char('#')) && !FormRegistry::has(e.target))
            whyOff = why::notBuilt; // a window not part of this build yet keeps its entry, disabled
        else if ((e.flags & MainMenuEntry::Data) && !connected)
            whyOff = why::notConnected;
        else if ((e.flags & MainMenuEntry::Admin) && !admin)
            whyOff = why::administratorOnly;
        else if ((e.flags & MainMenuEntry::NeedsCorrectSql) && !correctSql)
            whyOff = QStringLiteral("Ve složce programu není opravný script correct.sql.");
        // The background's settings only matter while the background is shown.
        else if (e.objectName == QLatin1String("actNastaveniPozadi") && !option(QStringLiteral("ItemPozadi")))
            whyOff = QStringLiteral("Pozadí není zobrazeno; zapněte „Zobrazit pozadí“.");
        setEnabledWhy(a, whyOff.isEmpty(), whyOff);
    }
    for (QMenu* menu : std::as_const(m_dataMenus))
        setEnabledWhy(menu->menuAction(), connected, why::notConnected);
    // A module submenu is usable when anything in it is.
    std::function<bool(QMenu*)> anyEnabled = [&anyEnabled](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu() ? anyEnabled(a->menu()) : (a->isEnabled() && a->isVisible() && !a->isSeparator()))
                return true;
        }
        return false;
    };
    for (const QString& name : {QStringLiteral("ToolBarDorudur"), QStringLiteral("ToolBarSpedice")}) {
        for (QAction* a : m_toolBars.value(name)->actions()) {
            // Only drop-down buttons that menuFor created for "T:X/Caption" places have a menu.
            // Plain toolbar actions were already handled by the entry loop.
            if (auto* button = qobject_cast<QToolButton*>(m_toolBars.value(name)->widgetForAction(a)); button && button->menu())
                setEnabledWhy(button, connected && anyEnabled(button->menu()),
                              connected ? QStringLiteral("Nic z této nabídky nemůžete použít.") : why::notConnected);
        }
    }
}

// Disconnected shows the "none" placeholders and the plain title. Connected prefers the database
// description over its path and the user's full name over the login name.
void TaMainForm::updateLabels()
{
    const bool connected = m_dm && m_dm->isAnnounced();
    // A screen reader, or a driver from outside, reads the value itself; the caption in front of
    // it is the description.
    const auto show = [](QLabel* label, const QString& value) {
        // The two trailing spaces keep the value apart from the next caption on the toolbar, and
        // the accessible name is trimmed.
        label->setText(value + QStringLiteral("  "));
        label->setAccessibleName(value.trimmed());
    };
    if (!connected) {
        show(m_lblDatabase, QStringLiteral("žádná"));
        show(m_lblUser, QStringLiteral("žádný"));
        show(m_lblFirm, QStringLiteral("žádná"));
        show(m_lblCostCentre, QStringLiteral("žádné"));
        setWindowTitle(QStringLiteral("Kvoro"));
        return;
    }
    const TDMMain::Parameters& p = m_dm->parameters();
    show(m_lblDatabase, m_login.databaseDescription.isEmpty() ? m_login.databasePath : m_login.databaseDescription);
    show(m_lblUser, p.userFullName.isEmpty() ? m_login.user : p.userFullName);
    show(m_lblFirm, p.firmName);
    show(m_lblCostCentre, p.costCentreName);
    setWindowTitle(QStringLiteral("Kvoro Dorudur* - ") + p.firmName);
}

// ---------------------------------------------------------------------------------------------
// Start, keys and closing

void TaMainForm::showEvent(QShowEvent* event)
{
    // Only the first show sizes the window and starts the login. Later shows, such as after
    // minimising, skip this.
    QMainWindow::showEvent(event);
    if (m_startedUp)
        return;
    m_startedUp = true;
    fitHeight();
    if (QScreen* screen = this->screen())
        setGeometry(screen->availableGeometry().x(), screen->availableGeometry().y(), screen->availableGeometry().width(), height());
    // Queued with a zero timeout, so startUp runs from the event loop after the show has
    // completed.
    if (m_startUpLogin)
        QTimer::singleShot(0, this, &TaMainForm::startUp);
}

// Called after every LayoutRequest. The comparison avoids setting an unchanged height again.
void TaMainForm::fitHeight()
{
    // Only the strip is visible: every resize keeps the height of the menu bar and toolbar rows.
    const int strip = sizeHint().height();
    if (minimumHeight() != strip || maximumHeight() != strip)
        setFixedHeight(strip);
}

// When no connection exists, it broadcasts the disconnected state and offers the wizard if it was
// neither finished nor cancelled. The second check runs after the wizard because the wizard may
// have connected. Only then is the login form prefilled and shown.
void TaMainForm::startUp()
{
    if (!m_dm->isConnected()) {
        RozeslatZpravu(DATABASE_NOT_CONNECT);
        const bool wizardDue = !m_ini->readBool(kGlobal, QStringLiteral("PruvodceDokoncen"), false)
                               && !m_ini->readBool(kGlobal, QStringLiteral("PruvodceStorno"), false);
        if (wizardDue && FormRegistry::has(QStringLiteral("TaPruvodceForm")))
            FormRegistry::open(QStringLiteral("TaPruvodceForm"));
    }
    if (!m_dm->isConnected()) {
        PredvyplnitParametryPrihlaseni();
        showLogin();
    }
    showSqlMonitor(option(QStringLiteral("ItemSQLForm")));
    showBackground(option(QStringLiteral("ItemPozadi")));
    RozeslatZpravu(BACKGROUND_TO_BACK);
    PoslatZpravu(this, TERMINY_TO_FRONT);
}

void TaMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The application comes back from the taskbar: its background goes behind it again.
    if (event->type() == QEvent::WindowStateChange && (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)
        && !isMinimized())
        RozeslatZpravu(BACKGROUND_TO_BACK);
}

void TaMainForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (DialogService::instance().question(QStringLiteral("Ukončit program?")) == BtnYes)
            close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Menu-bar hints are shown only for items with a status tip, which are the ones given an option
// hint in buildMenus. The firm and cost-centre labels open the firm choice. The database label
// reacts only while the SQL monitor is open.
bool TaMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched == menuBar()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QAction* item = menuBar()->actionAt(help->pos());
        if (item && !item->statusTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), item->toolTip(), menuBar());
            return true;
        }
    }
    if ((watched == m_lblFirm || watched == m_lblCostCentre) && event->type() == QEvent::MouseButtonRelease) {
        openFirmChoice();
        return true;
    }
    // A look behind the scenes for whoever watches the SQL: the server's users.
    if (watched == m_lblDatabase && event->type() == QEvent::MouseButtonRelease && m_sqlMonitor) {
        listServerUsers();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// On failure PripojitSecurityService has already shown its message, so nothing more is said.
void TaMainForm::listServerUsers()
{
    FbServiceParams params;
    QList<FbServices::User> users;
    if (!m_dm->PripojitSecurityService(params, &users))
        return;
    for (const QString& line : securityUserLines(users))
        AddLog(line);
}

// Does nothing before a login is announced. A registry that returns no window gets an explained
// error.
void TaMainForm::openFirmChoice()
{
    if (!m_dm->isAnnounced())
        return;
    FormRequest request;
    request.callerHandle = MessageBus::handleOf(this);
    if (!FormRegistry::open(QStringLiteral("TaVyberFirmyStrediskaForm"), request))
        Chyba(QStringLiteral("Nelze otevřít seznam firem."), QStringLiteral("Výběr firmy a střediska není v této verzi k dispozici."));
}

// QPointer entries become null when an earlier close deletes a later window, and those are
// skipped. Returns false when any window refused to close, for example one with unsaved changes.
bool TaMainForm::closeAllWindows()
{
    // The forms from the last created to the first, then the windows outside the message bus
    // (calculator, tool windows); the main window and the background stay.
    QList<QPointer<QWidget>> windows;
    const QList<QObject*> forms = MessageBus::windows();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        if (auto* w = qobject_cast<QWidget*>(*it))
            windows.append(w);
    }
    // Adds the top-level windows that the message bus does not list, each only once.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!windows.contains(w))
            windows.append(w);
    }
    bool allClosed = true;
    for (const QPointer<QWidget>& w : std::as_const(windows)) {
        // The main window, hidden windows and the background are never closed here.
        if (!w || w == this || !w->isWindow() || !w->isVisible() || w->objectName() == QLatin1String("aPozadiForm"))
            continue;
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (!w->close())
            allClosed = false;
    }
    return allClosed;
}

void TaMainForm::closeEvent(QCloseEvent* event)
{
    // A close that is already under way, or that follows stopWithoutDisplay, is accepted without
    // saving again.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    const QString caption = windowTitle();
    // The title is swapped while saving and restored afterwards, whatever the outcome.
    setWindowTitle(QStringLiteral("Probíhá ukládání nastavení, čekejte prosím..."));
    bool closed = false;
    {
        BusyCursor busy;
        // A window that keeps its unsaved changes keeps the program running and connected.
        closed = closeAllWindows();
        if (closed || m_stopping) {
            saveSettings();
            m_dm->disconnectDatabase();
        }
    }
    setWindowTitle(caption);
    // A refused close clears m_closing so the user can try again, and the program keeps running
    // and connected.
    if (!closed && !m_stopping) {
        m_closing = false;
        event->ignore();
        return;
    }
    event->accept();
}

// m_stopping makes closeEvent save, disconnect and accept even when some window refused to close.
void TaMainForm::stopWithoutAsking()
{
    m_stopping = true;
    close();
    // A window that would not close must not keep the process alive (quit() would ask it).
    // Before the main loop runs there is no loop to end; main() asks isStopping() then.
    QCoreApplication::exit(0);
}

// Saves and disconnects without closing any window. m_closing makes a later closeEvent accept at
// once without saving twice.
void TaMainForm::stopWithoutDisplay()
{
    if (m_closing)
        return;
    m_stopping = true;
    m_closing = true;
    saveSettings();
    m_dm->disconnectDatabase();
}

// Each form gets a checkable button followed by a separator on the running-windows toolbar.
// Clicking it restores and activates the form, the button follows the form's title, and both are
// deleted when the form is destroyed.
void TaMainForm::addRunningWindow(QWidget* form)
{
    auto* action = new QAction(form->windowIcon(), form->windowTitle(), m_runningBar);
    action->setCheckable(true);
    action->setObjectName(QStringLiteral("okno_") + form->objectName());
    m_runningBar->addAction(action);
    QAction* separator = m_runningBar->addSeparator();
    connect(action, &QAction::triggered, form, [form, action] {
        if (form->isMinimized())
            form->showNormal();
        form->show();
        form->raise();
        form->activateWindow();
        action->setChecked(true);
    });
    connect(form, &QWidget::windowTitleChanged, action, &QAction::setText);
    connect(form, &QObject::destroyed, m_runningBar, [action, separator] {
        delete action;
        delete separator;
    });
    // The button is hidden while its window is closed and shown again with it.
    struct Follower : QObject
    {
        QAction* button;
        QAction* separator;
        Follower(QObject* parent, QAction* b, QAction* s) : QObject(parent), button(b), separator(s) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Hide, not Close: a window may refuse to close (its changes kept) and stays listed.
            // A spontaneous hide is a minimised window, which keeps its button for coming back.
            if ((event->type() == QEvent::Hide && !event->spontaneous()) || event->type() == QEvent::Show) {
                button->setVisible(event->type() == QEvent::Show);
                separator->setVisible(event->type() == QEvent::Show);
            }
            return false;
        }
    };
    // The filter's parent is the button's action, so it is deleted together with the action when
    // the form is destroyed.
    form->installEventFilter(new Follower(action, action, separator));
    // The check mark follows focus, so only the button of the active form is checked.
    connect(qApp, &QApplication::focusWindowChanged, action, [form, action] { action->setChecked(form->isActiveWindow()); });
}

// ---------------------------------------------------------------------------------------------
// Small windows of the shell

void TaMainForm::showSqlMonitor(bool show)
{
    // The window is created on the first show and only closed when hidden. The action is set to
    // the requested state in every case, also when nothing changed.
    if (show && !m_sqlMonitor) {
        m_sqlMonitor = createSqlMonitor();
        m_sqlMonitor->show();
    } else if (!show && m_sqlMonitor) {
        m_sqlMonitor->close();
    }
    if (QAction* a = m_actions.value(QStringLiteral("ItemSQLForm")))
        a->setChecked(show);
}

void TaMainForm::showBackground(bool show)
{
    // The background window belongs to the environment tools; without them there is none.
    if (!FormRegistry::has(QStringLiteral("TaPozadiForm")))
        return;
    // The same singleton request both shows and hides the background, and the argument carries
    // which one.
    FormRequest request;
    request.kind = FormRequest::Kind::Singleton;
    request.argument = show;
    FormRegistry::open(QStringLiteral("TaPozadiForm"), request);
    if (show)
        RozeslatZpravu(BACKGROUND_TO_BACK);
}

void TaMainForm::showAbout()
{
    // Created once and reused for every later showing.
    if (!m_about)
        m_about = createAboutBox(this);
    m_about->show();
    m_about->raise();
}

void TaMainForm::showCalculator()
{
    openCalculator(m_calculator);
}

} // namespace kvoro
