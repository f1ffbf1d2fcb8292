/*
 * Finds and maintains per-user settings files under a settings directory, and stores environment
 * options and grid layouts in them. The directory comes from [Global] SettingDirectory, else a
 * SETTING folder under the program folder. UserSettingsFolder then places files as
 * directory/user/kind/form.ini. EnvironmentOptions follows a fixed table of option names and
 * defaults and reads or writes them as booleans in one section. LoadItems and SaveItems keep these
 * options in the user's file, with a copy in kvoro.ini as the fall-back. SaveGrid and LoadGrid
 * give a section to caller-supplied writers and readers. Failures are shown through Chyba and also
 * return false.
 */
#include "framework/settings/UserSettings.h"

#include "framework/core/DialogService.h"
#include "framework/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kvoro {

namespace {

const QString kItemsSection = QStringLiteral("ITEMS");
const QString kToolBarMainSection = QStringLiteral("ToolBarMain");

// Returns empty when the folder exists or could be made, missing parents included; otherwise it
// returns a message naming the folder. Callers treat empty as success.
QString createFolder(const QString& path)
{
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return {};
    return QStringLiteral("Složku %1 nelze vytvořit.").arg(QDir::toNativeSeparators(path));
}

} // namespace

// Removes every occurrence of Form and Frm in any case, then drops the first two characters. For
// example, TxFormOrders becomes TxOrders, which gives Orders.ini. If nothing is left, as with
// FormXy, the whole class name is used: FormXy.ini.
QString formFileName(const QString& className)
{
    QString name = className;
    name.remove(QStringLiteral("Form"), Qt::CaseInsensitive);
    name.remove(QStringLiteral("Frm"), Qt::CaseInsensitive);
    name = name.mid(2);
    return (name.isEmpty() ? className : name) + QStringLiteral(".ini");
}

QString defaultSettingDirectory(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("SETTING"));
}

QString settingDirectory(const IniFile& ini, const QString& programFolder)
{
    const QString stored = ini.readString(QStringLiteral("Global"), QStringLiteral("SettingDirectory")).trimmed();
    static const QRegularExpression windowsPath(QStringLiteral("^([A-Za-z]:[\\\\/]|\\\\\\\\)"));
    if (stored.isEmpty() || windowsPath.match(stored).hasMatch())
        return defaultSettingDirectory(programFolder);
    return absoluteSettingDirectory(stored, programFolder);
}

QString absoluteSettingDirectory(const QString& path, const QString& programFolder)
{
    const QString trimmed = path.trimmed();
    // A blank path stays empty rather than turning into the program folder. An absolute path
    // passes through unchanged apart from cleanPath, which removes .. parts and doubled
    // separators.
    return trimmed.isEmpty() ? trimmed : QDir::cleanPath(QDir(programFolder).absoluteFilePath(trimmed));
}

// Every failure shows the same headline together with its specific cause. The path is stored only
// after the folder exists. Passing a null ini only checks and creates the folder.
bool SetSettingDirectory(const QString& path, IniFile* ini)
{
    const QString message = QStringLiteral("Složku pro uživatelské nastavení nelze použít.");
    if (path.trimmed().isEmpty()) {
        Chyba(message);
        return false;
    }
    const QString problem = createFolder(path);
    if (!problem.isEmpty()) {
        Chyba(message, problem);
        return false;
    }
    if (ini && !ini->writeString(QStringLiteral("Global"), QStringLiteral("SettingDirectory"), path)) {
        Chyba(message, ini->errorString());
        return false;
    }
    return true;
}

std::unique_ptr<IniFile> CreateGlobalIni(const QString& settingDirectory)
{
    const QString message = QStringLiteral("Složka pro ukládání nastavení neexistuje. Nelze vytvořit.");
    const QString problem = createFolder(settingDirectory);
    if (!problem.isEmpty()) {
        Chyba(message, problem);
        return nullptr;
    }
    const QString path = QDir(settingDirectory).filePath(QStringLiteral("KvoroGlobal.Ini"));
    // An empty file is created when none exists, so a folder that refuses new files is reported
    // here and not at the first write. An existing file is left as it is.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            Chyba(message, file.errorString());
            return nullptr;
        }
    }
    return std::make_unique<IniFile>(path);
}

UserSettingsFolder::UserSettingsFolder(const QString& settingDirectory, const QString& userName) : m_settingDirectory(settingDirectory)
{
    // The user name becomes one folder name; a separator in it must not lead elsewhere.
    QString name = userName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // Only the exact names . and .. are replaced, so .. becomes __. Other dots stay, because the
    // separators are already gone.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.fill(QLatin1Char('_'));
    // A name that is blank after trimming falls back to SYSDBA.
    m_userName = name.isEmpty() ? QStringLiteral("SYSDBA") : name;
}

QString UserSettingsFolder::userFolder() const
{
    return QDir(m_settingDirectory).filePath(m_userName);
}

QString UserSettingsFolder::subfolderName(Kind kind)
{
    switch (kind) {
    case Kind::Items:
        return QStringLiteral("ITEMS");
    case Kind::ToolBar:
        return QStringLiteral("TOOLBAR");
    case Kind::Windows:
        return QStringLiteral("WINDOWS");
    case Kind::Grids:
        return QStringLiteral("GRIDS");
    case Kind::UserSettings:
        return QStringLiteral("USER_SETTINGS");
    }
    return {};
}

QString UserSettingsFolder::folder(Kind kind) const
{
    return QDir(userFolder()).filePath(subfolderName(kind));
}

QString UserSettingsFolder::filePath(Kind kind, const QString& className) const
{
    return QDir(folder(kind)).filePath(formFileName(className));
}

bool UserSettingsFolder::ensureFolder(Kind kind, QString* error) const
{
    const QString problem = createFolder(folder(kind));
    if (error)
        *error = problem;
    return problem.isEmpty();
}

// An empty name uses the form's own file in GRIDS. A name with a / after its first character is a
// path of its own and is used as given. Any other name is a file in GRIDS with .ini added, so Main
// gives GRIDS/Main.ini. A name whose only slash comes first counts as a file name.
QString UserSettingsFolder::gridFilePath(const QString& className, const QString& givenName) const
{
    if (givenName.isEmpty())
        return filePath(Kind::Grids, className);
    if (givenName.indexOf(QLatin1Char('/'), 1) > 0)
        return givenName;
    return QDir(folder(Kind::Grids)).filePath(givenName + QStringLiteral(".ini"));
}

const std::array<EnvironmentOptionInfo, EnvironmentOptions::Count>& EnvironmentOptions::items()
{
    // Each entry's name is its ini key, and its fifth field is the default that the constructor
    // and readFrom use. The table is built on the first call, and its order is the order in which
    // writeTo writes the keys.
    static const std::array<EnvironmentOptionInfo, Count> list = {{
        {EnvOption::Pozadi, QStringLiteral("ItemPozadi"), QStringLiteral("Zobrazit pozadí"), {}, true, true},
        {EnvOption::DotazyMazani, QStringLiteral("ItemDotazyMazani"), QStringLiteral("Dotazovat se před mazáním"), {}, false, true},
        {EnvOption::AutoRefresh,
         QStringLiteral("ItemAutoRefresh"),
         QStringLiteral("Data aktualizovat v rámci celé sítě"),
         {},
         false,
         false},
        {EnvOption::UzivNastaveniGridu,
         QStringLiteral("ItemUzivNastaveniGridu"),
         QStringLiteral("Ukládat nastavení tabulek"),
         {},
         true,
         true},
        {EnvOption::UzivNastaveniOken, QStringLiteral("ItemUzivNastaveniOken"), QStringLiteral("Ukládat nastavení oken"), {}, true, true},
        {EnvOption::PouzivatFiltr, QStringLiteral("ItemPouzivatFiltr"), QStringLiteral("Používat filtr"),
         QStringLiteral("Před vyvoláním agend se zobrazí okno pro zvolení výběru dat"), false, true},
        {EnvOption::SQLForm, QStringLiteral("ItemSQLForm"), QStringLiteral("Vypisovat prováděné SQL dotazy"), {}, false, true},
        {EnvOption::ZobrazovatNaPanelu,
         QStringLiteral("ItemZobrazovatNaPanelu"),
         QStringLiteral("Zobrazovat spuštěná okna na hlavním panelu"),
         {},
         false,
         true},
    }};
    return list;
}

const EnvironmentOptionInfo* EnvironmentOptions::find(const QString& name)
{
    for (const EnvironmentOptionInfo& info : items()) {
        // Names match without regard to case, as the ini keys do. The returned pointer points into
        // the static table, so it stays valid.
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return &info;
    }
    return nullptr;
}

EnvironmentOptions::EnvironmentOptions()
{
    for (const EnvironmentOptionInfo& info : items())
        setValue(info.option, info.checkedByDefault);
}

bool EnvironmentOptions::value(const QString& name) const
{
    const EnvironmentOptionInfo* info = find(name);
    // An unknown name reads as false rather than as an error.
    return info && value(info->option);
}

bool EnvironmentOptions::setValue(const QString& name, bool checked)
{
    const EnvironmentOptionInfo* info = find(name);
    if (!info)
        return false;
    setValue(info->option, checked);
    return true;
}

void EnvironmentOptions::readFrom(const IniFile& ini, const QString& section)
{
    for (const EnvironmentOptionInfo& info : items())
        setValue(info.option, ini.readBool(section, info.name, info.checkedByDefault));
}

bool EnvironmentOptions::writeTo(IniFile& ini, const QString& section) const
{
    // Every key reaches the disk in one save, and finish() reports whether that save worked, so
    // the writeBool results need no separate check.
    IniFileUpdate update(ini);
    for (const EnvironmentOptionInfo& info : items())
        ini.writeBool(section, info.name, value(info.option));
    return update.finish();
}

bool LoadItems(const UserSettingsFolder& folder, const IniFile& kvoroIni, EnvironmentOptions& options, const QString& className)
{
    const QString path = folder.filePath(UserSettingsFolder::Kind::Items, className);
    // Without a user file, the options come from the ToolBarMain section of kvoro.ini, the copy
    // that SaveItems keeps. A missing user file is not an error.
    if (!QFileInfo::exists(path)) {
        options.readFrom(kvoroIni, kToolBarMainSection);
        return true;
    }
    IniFile userFile(path);
    options.readFrom(userFile, kItemsSection);
    // The options are read before the check, so whatever could be read still applies before the
    // read failure is reported.
    if (!userFile.errorString().isEmpty()) {
        Chyba(QStringLiteral("Chyba při čtení uživatelské konfigurace."), userFile.errorString());
        return false;
    }
    return true;
}

bool SaveItems(const UserSettingsFolder& folder, IniFile& kvoroIni, const EnvironmentOptions& options, const QString& className)
{
    QStringList problems;
    QString problem;
    if (folder.ensureFolder(UserSettingsFolder::Kind::Items, &problem)) {
        IniFile userFile(folder.filePath(UserSettingsFolder::Kind::Items, className));
        if (!options.writeTo(userFile, kItemsSection))
            problems.append(userFile.errorString());
    } else {
        problems.append(problem);
    }
    // The copy in kvoro.ini is written even when the user's file failed: it is the fall-back.
    // A kvoro.ini that could not be read was reported then and refuses writes.
    if (!kvoroIni.readFailed() && !options.writeTo(kvoroIni, kToolBarMainSection))
        problems.append(kvoroIni.errorString());
    // When both files fail, both causes are shown together, one per line.
    if (problems.isEmpty())
        return true;
    Chyba(QStringLiteral("Chyba při zapisování uživatelské konfigurace."), problems.join(QStringLiteral("\r\n")));
    return false;
}

QString gridSection(const QString& iniSectionName, const QString& gridName)
{
    // Plain concatenation: the section Grid with the grid Main gives GridMain.
    return iniSectionName + gridName;
}

bool SaveGrid(const UserSettingsFolder& folder, const QString& className, const QString& fileName, const QString& section, bool autoWidth,
              const GridLayoutWriter& write, bool enabled)
{
    if (!enabled)
        return true;
    const QString message = QStringLiteral("Chyba při zapisování uživatelského nastavení.");
    const QString path = folder.gridFilePath(className, fileName);
    const QString problem = createFolder(QFileInfo(path).absolutePath());
    if (!problem.isEmpty()) {
        Chyba(message, problem);
        return false;
    }
    IniFile ini(path);
    // update is declared after ini, so it ends before ini is destroyed, even on an early return.
    IniFileUpdate update(ini);
    // Columns that the grid no longer has must not come back, so the section starts empty.
    ini.eraseSection(section);
    // A null writer leaves the section holding only AutoWidth.
    const bool written = !write || write(ini, section);
    if (!written) {
        // reload() brings the memory back to the file's content, so the finish that follows keeps
        // the previous layout instead of an erased or partial one.
        ini.reload(); // half a layout is worse than the previous one
        update.finish();
        Chyba(message, ini.errorString());
        return false;
    }
    // AutoWidth is written inside the same group, so it arrives in the same single save.
    ini.writeBool(section, QStringLiteral("AutoWidth"), autoWidth);
    if (!update.finish()) {
        Chyba(message, ini.errorString());
        return false;
    }
    return true;
}

bool LoadGrid(const UserSettingsFolder& folder, const QString& className, const QString& fileName, const QString& section,
              const GridLayoutReader& read, bool& autoWidth)
{
    const QString path = folder.gridFilePath(className, fileName);
    if (!QFileInfo::exists(path))
        return false;
    IniFile ini(path);
    // An unreadable file still goes to the reader, so whatever was understood applies; the failure
    // is reported afterwards.
    const bool readable = ini.errorString().isEmpty();
    if (readable && !ini.sectionExists(section))
        return false; // the form's other grids saved theirs, this one never did
    const bool applied = !read || read(ini, section);
    // autoWidth keeps the caller's value when the key is missing or is not a boolean, because that
    // value is the default.
    autoWidth = ini.readBool(section, QStringLiteral("AutoWidth"), autoWidth);
    if (!readable || !applied) {
        Chyba(QStringLiteral("Chyba při čtení uživatelského nastavení."), ini.errorString());
        return false;
    }
    return true;
}

} // namespace kvoro
