#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace kvoro {

class IniFile;

// The name of a form's settings files: the class name without every "Form" and "Frm" (in any
// case) and without its first two characters, + ".ini"; the whole class name + ".ini" when
// nothing remains. TaMainForm → Main.ini, TdVozidlaForm → Vozidla.ini. Classes that differ only
// by "Form"/"Frm" share their files on purpose.
QString formFileName(const QString& className);

// The settings folder when kvoro.ini does not name one: the program folder + "/SETTING".
QString defaultSettingDirectory(const QString& programFolder);
// [Global] SettingDirectory of kvoro.ini, relative paths taken from the program folder. A
// Windows path (drive letter or \\server) left by an older installation cannot be used here,
// so it gives the default.
QString settingDirectory(const IniFile& ini, const QString& programFolder);
// A settings folder as typed or stored: a relative one lies below the program folder.
QString absoluteSettingDirectory(const QString& path, const QString& programFolder);
// Creates the folder with all missing parents and, when `ini` is given, writes it to
// [Global] SettingDirectory. On failure shows "Složku pro uživatelské nastavení nelze použít."
// and returns false.
bool SetSettingDirectory(const QString& path, IniFile* ini = nullptr);

// KvoroGlobal.Ini in the settings folder: settings shared by every user of the computer. The
// folder and an empty file are created on first use; on failure shows "Složka pro ukládání
// nastavení neexistuje. Nelze vytvořit." and returns null.
std::unique_ptr<IniFile> CreateGlobalIni(const QString& settingDirectory);

// The per-user folder: settings folder + "/" + user name ("SYSDBA" while no user is known).
class UserSettingsFolder
{
public:
    enum class Kind { Items, ToolBar, Windows, Grids, UserSettings };

    UserSettingsFolder(const QString& settingDirectory, const QString& userName);

    QString settingDirectory() const { return m_settingDirectory; }
    QString userName() const { return m_userName; }
    QString userFolder() const;
    static QString subfolderName(Kind kind); // ITEMS, TOOLBAR, WINDOWS, GRIDS, USER_SETTINGS
    QString folder(Kind kind) const;
    // folder(kind) + "/" + formFileName(className)
    QString filePath(Kind kind, const QString& className) const;
    // Creates folder(kind) with its parents; false with a Czech reason in *error.
    bool ensureFolder(Kind kind, QString* error = nullptr) const;
    // The file of a grid's layout: a given name with "/" after its first character is a full
    // path; any other given name + ".ini" lives in GRIDS; no name means the form's file in GRIDS.
    QString gridFilePath(const QString& className, const QString& givenName = {}) const;

private:
    QString m_settingDirectory;
    QString m_userName;
};

// The eight environment options of the main window, in menu order.
enum class EnvOption {
    Pozadi,
    DotazyMazani,
    AutoRefresh,
    UzivNastaveniGridu,
    UzivNastaveniOken,
    PouzivatFiltr,
    SQLForm,
    ZobrazovatNaPanelu
};

struct EnvironmentOptionInfo
{
    EnvOption option;
    QString name; // menu item name, also the ini key
    QString caption;
    QString hint; // empty for most
    bool checkedByDefault;
    bool visible; // ItemAutoRefresh is persisted but never shown
};

// The environment options as values: item name → checked.
class EnvironmentOptions
{
public:
    static constexpr int Count = 8;
    static const std::array<EnvironmentOptionInfo, Count>& items();
    // Case-insensitive; null for an unknown name.
    static const EnvironmentOptionInfo* find(const QString& name);

    EnvironmentOptions(); // every item at its default

    bool value(EnvOption option) const { return m_values[size_t(option)]; }
    void setValue(EnvOption option, bool checked) { m_values[size_t(option)] = checked; }
    bool value(const QString& name) const; // false for an unknown name
    bool setValue(const QString& name, bool checked); // false for an unknown name

    // Values of `section`; an item without a stored value gets its default.
    void readFrom(const IniFile& ini, const QString& section);
    bool writeTo(IniFile& ini, const QString& section) const;

    bool operator==(const EnvironmentOptions&) const = default;

private:
    std::array<bool, Count> m_values{};
};

// Loads the options of the user: ITEMS/<form file>, section "ITEMS", when that file exists,
// otherwise kvoro.ini section "ToolBarMain". A file that cannot be read shows "Chyba při čtení
// uživatelské konfigurace." and returns false; what could be read is still used.
bool LoadItems(const UserSettingsFolder& folder, const IniFile& kvoroIni, EnvironmentOptions& options,
               const QString& className = QStringLiteral("TaMainForm"));
// Writes the options to the user's file and to kvoro.ini section "ToolBarMain". Any failure
// shows "Chyba při zapisování uživatelské konfigurace." and returns false.
bool SaveItems(const UserSettingsFolder& folder, IniFile& kvoroIni, const EnvironmentOptions& options,
               const QString& className = QStringLiteral("TaMainForm"));

// Grid layouts. The grid widget owns the format of its columns and writes them through the
// callbacks; this side keeps the file rule, the section and the "AutoWidth" key.
//
// The section of one grid: the grid's ini-section name followed by the grid's name.
QString gridSection(const QString& iniSectionName, const QString& gridName);
using GridLayoutWriter = std::function<bool(IniFile& ini, const QString& section)>;
using GridLayoutReader = std::function<bool(const IniFile& ini, const QString& section)>;
// Only when `enabled` ("Ukládat nastavení tabulek"): creates the folder, replaces the grid's
// section with what `write` puts there plus "AutoWidth", saved as one write. A failure of the
// folder, the writer or the file shows "Chyba při zapisování uživatelského nastavení." and
// returns false. Disabled, the file is not touched and the result is true.
bool SaveGrid(const UserSettingsFolder& folder, const QString& className, const QString& fileName, const QString& section, bool autoWidth,
              const GridLayoutWriter& write, bool enabled);
// True when a saved layout was found and given to `read`; `autoWidth` then takes the stored
// value when there is one. No file, or no section for this grid: false and nothing shown (the
// grid keeps its design). A file that cannot be read or a reader that fails shows "Chyba při
// čtení uživatelského nastavení.".
bool LoadGrid(const UserSettingsFolder& folder, const QString& className, const QString& fileName, const QString& section,
              const GridLayoutReader& read, bool& autoWidth);

} // namespace kvoro
