/*
 * Tests the per-user settings layer on real files in a fresh temporary folder per row. It covers
 * mapping form class names to ini file names, building per-user folders and paths, reading and
 * setting the settings folder through kvoro.ini, loading and saving the environment options,
 * window placement, and grid layouts. The SETTING folder inside the temporary folder serves as the
 * settings root, and UserSettingsFolder combines it with a user name to give the paths that the
 * other calls read and write. Failures are provoked by putting an ordinary file named soubor where
 * a folder is needed. Each test checks both the return value and the dialogs recorded by
 * test::TestDialogs.
 */
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "framework/settings/WindowPlacement.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace kvoro;
using Kind = UserSettingsFolder::Kind;

namespace {

// Replaces the file with exactly these bytes; a failed open is recorded as a failure, but QVERIFY
// returns from this helper only.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Returns the whole content, or an empty array when the file cannot be opened, so damaged files
// can be compared byte for byte.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstUserSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formFileNames_data();
    void formFileNames();
    void userFolderAndGridFiles();
    void settingFolderFromKvoroIni_data();
    void settingFolderFromKvoroIni();
    void settingFolderAndGlobalIni();
    void optionsComeFromTheRightPlace_data();
    void optionsComeFromTheRightPlace();
    void optionsAreSavedInBothPlaces();
    void optionFailuresAreReported();
    void windowPlacement();
    void windowPlacementKeepsTheWindowReachable();
    void gridLayouts();

private:
    // Paths are inside the per-row temporary folder; the SETTING root does not exist until a call
    // creates it.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString settings() const { return path(QStringLiteral("SETTING")); }

    // Recreated by init before every test function and data row, so no files carry over between
    // rows.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records shown dialogs, so tests can require silence on success and a given message on
    // failure.
    std::unique_ptr<test::TestDialogs> m_dialogs;
};

void TstUserSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<test::TestDialogs>();
}

void TstUserSettings::cleanup()
{
    m_dialogs.reset();
    m_dir.reset();
}

void TstUserSettings::formFileNames_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("fileName");
    // The file name is the class name with every Form and Frm removed in any case, then with its
    // first two characters dropped: TaMainForm loses Form to become TaMain, then Ta to become
    // Main.
    QTest::newRow("main window") << "TaMainForm"
                                 << "Main.ini";
    QTest::newRow("vehicle list") << "TdVozidlaForm"
                                  << "Vozidla.ini";
    // Frm is removed like Form, so a form and its frame share Vozidla.ini.
    QTest::newRow("Frm shares the Form file") << "TdVozidlaFrm"
                                              << "Vozidla.ini";
    // TsFORMZasilkyfrmForm loses FORM, frm and Form to become TsZasilky, then Ts to become
    // Zasilky.
    QTest::newRow("any case, every occurrence") << "TsFORMZasilkyfrmForm"
                                                << "Zasilky.ini";
    // Removal comes first: FormTdVozidla becomes TdVozidla and then Vozidla, whereas dropping two
    // characters first would have left rmTdVozidla.
    QTest::newRow("removal before the first two are dropped") << "FormTdVozidla"
                                                              << "Vozidla.ini";
    // When nothing would remain, the whole class name is kept: TaForm reduces to Ta and then to
    // nothing, so the file is TaForm.ini, and Ab likewise gives Ab.ini.
    QTest::newRow("nothing left") << "TaForm"
                                  << "TaForm.ini";
    QTest::newRow("short name") << "Ab"
                                << "Ab.ini";
}

void TstUserSettings::formFileNames()
{
    QFETCH(QString, className);
    QFETCH(QString, fileName);
    QCOMPARE(formFileName(className), fileName);
}

void TstUserSettings::userFolderAndGridFiles()
{
    // An empty user name falls back to the SYSDBA folder.
    const UserSettingsFolder nobody(settings(), QString());
    QCOMPARE(nobody.userFolder(), settings() + QStringLiteral("/SYSDBA"));
    // Slashes in the user name become underscores, so A/../B stays one folder name inside the
    // settings root.
    QCOMPARE(UserSettingsFolder(settings(), QStringLiteral("A/../B")).userFolder(), settings() + QStringLiteral("/A_.._B"));

    const UserSettingsFolder eva(settings(), QStringLiteral("EVA"));
    // Each Kind has its own subfolder of the user folder (ITEMS, USER_SETTINGS, GRIDS), and the
    // file inside it is named by formFileName.
    QCOMPARE(eva.filePath(Kind::Items, QStringLiteral("TaMainForm")), settings() + QStringLiteral("/EVA/ITEMS/Main.ini"));
    QCOMPARE(eva.filePath(Kind::UserSettings, QStringLiteral("TdVozidlaForm")),
             settings() + QStringLiteral("/EVA/USER_SETTINGS/Vozidla.ini"));
    QCOMPARE(eva.gridFilePath(QStringLiteral("TdVozidlaForm")), settings() + QStringLiteral("/EVA/GRIDS/Vozidla.ini"));
    // An explicit grid name replaces the name derived from the class and gets .ini appended, while
    // an absolute path is returned as given.
    QCOMPARE(eva.gridFilePath(QStringLiteral("TdVozidlaForm"), QStringLiteral("VozidlaDetail")),
             settings() + QStringLiteral("/EVA/GRIDS/VozidlaDetail.ini"));
    QCOMPARE(eva.gridFilePath(QStringLiteral("TdVozidlaForm"), QStringLiteral("/srv/layouts/vozidla.ini")),
             QStringLiteral("/srv/layouts/vozidla.ini"));

    // Building paths creates nothing on disk; only ensureFolder creates the folder.
    QVERIFY(!QFileInfo::exists(eva.folder(Kind::Grids)));
    QVERIFY(eva.ensureFolder(Kind::Grids));
    QVERIFY(QFileInfo(eva.folder(Kind::Grids)).isDir());
}

void TstUserSettings::settingFolderFromKvoroIni_data()
{
    QTest::addColumn<QByteArray>("kvoroIni");
    QTest::addColumn<QString>("expected"); // relative to the program folder
    // An empty kvoro.ini gives the default SETTING folder inside the program folder.
    QTest::newRow("missing") << QByteArray() << "SETTING";
    QTest::newRow("relative") << QByteArray("[Global]\r\nSettingDirectory=uziv/nast\r\n") << "uziv/nast";
    // An absolute drive path or a network share in SettingDirectory is not used, and both fall
    // back to SETTING, whereas a relative value is resolved against the program folder.
    QTest::newRow("left by a Windows installation") << QByteArray("[Global]\r\nSettingDirectory=C:\\Kvoro\\SETTING\r\n") << "SETTING";
    QTest::newRow("network share") << QByteArray("[Global]\r\nSettingDirectory=\\\\server\\kvoro\r\n") << "SETTING";
}

void TstUserSettings::settingFolderFromKvoroIni()
{
    QFETCH(QByteArray, kvoroIni);
    QFETCH(QString, expected);
    writeBytes(path(QStringLiteral("kvoro.ini")), kvoroIni);
    const IniFile ini(path(QStringLiteral("kvoro.ini")));
    // The temporary folder plays the program folder, so every expectation is a path inside it.
    QCOMPARE(settingDirectory(ini, m_dir->path()), path(expected));
}

void TstUserSettings::settingFolderAndGlobalIni()
{
    IniFile ini(path(QStringLiteral("kvoro.ini")));
    const QString nested = path(QStringLiteral("a/b/SETTING"));
    // SetSettingDirectory creates all missing parents and stores the folder's path in kvoro.ini on
    // disk, as the freshly opened IniFile shows. Reading it under GLOBAL here and under Global
    // below both find it, so section names match regardless of case.
    QVERIFY(SetSettingDirectory(nested, &ini));
    QVERIFY(QFileInfo(nested).isDir());
    QCOMPARE(IniFile(path(QStringLiteral("kvoro.ini"))).readString(QStringLiteral("GLOBAL"), QStringLiteral("SettingDirectory")), nested);

    // CreateGlobalIni also creates missing folders and the KvoroGlobal.Ini file, returns the
    // opened file, and shows no dialog on success.
    std::unique_ptr<IniFile> global = CreateGlobalIni(path(QStringLiteral("new/SETTING")));
    QVERIFY(global);
    QVERIFY(QFileInfo::exists(path(QStringLiteral("new/SETTING/KvoroGlobal.Ini"))));
    QVERIFY(m_dialogs->shown().isEmpty());

    // A file where the folder should be cannot be used, whoever runs the test.
    writeBytes(path(QStringLiteral("soubor")), "x");
    // The failure is reported with a dialog and leaves the earlier SettingDirectory value in
    // place.
    QVERIFY(!SetSettingDirectory(path(QStringLiteral("soubor/SETTING")), &ini));
    QVERIFY(m_dialogs->showed(QStringLiteral("Složku pro uživatelské nastavení nelze použít.")));
    QCOMPARE(ini.readString(QStringLiteral("Global"), QStringLiteral("SettingDirectory")), nested);
    // The same blocked path makes CreateGlobalIni return null and show its own message.
    QVERIFY(!CreateGlobalIni(path(QStringLiteral("soubor/SETTING"))));
    QVERIFY(m_dialogs->showed(QStringLiteral("Složka pro ukládání nastavení neexistuje. Nelze vytvořit.")));
}

void TstUserSettings::optionsComeFromTheRightPlace_data()
{
    QTest::addColumn<QByteArray>("kvoroIni");
    QTest::addColumn<QByteArray>("userFile"); // null: the user has no file yet
    QTest::addColumn<QStringList>("checked");

    // With nothing stored, exactly these three options are on.
    const QStringList defaults{QStringLiteral("ItemPozadi"), QStringLiteral("ItemUzivNastaveniGridu"),
                               QStringLiteral("ItemUzivNastaveniOken")};
    QTest::newRow("nothing stored") << QByteArray() << QByteArray() << defaults;
    // Without a user file, kvoro.ini's [ToolBarMain] is used: ItemPozadi=0 turns that default off,
    // ItemSQLForm and ItemDotazyMazani turn on, and the missing keys keep their defaults. Expected
    // lists follow the order of EnvironmentOptions::items(), which the test loop walks.
    QTest::newRow("new user takes kvoro.ini") << QByteArray("[ToolBarMain]\r\nItemPozadi=0\r\nItemSQLForm=1\r\nItemDotazyMazani=1\r\n")
                                              << QByteArray()
                                              << QStringList{QStringLiteral("ItemDotazyMazani"), QStringLiteral("ItemUzivNastaveniGridu"),
                                                             QStringLiteral("ItemUzivNastaveniOken"), QStringLiteral("ItemSQLForm")};
    // Once the user file exists, kvoro.ini is ignored and its ItemSQLForm=1 and
    // ItemUzivNastaveniOken=0 have no effect. The user file turns ItemUzivNastaveniGridu off and
    // ItemPouzivatFiltr on, and ItemPozadi keeps its default.
    QTest::newRow("user file wins, missing keys default")
        << QByteArray("[ToolBarMain]\r\nItemSQLForm=1\r\nItemUzivNastaveniOken=0\r\n")
        << QByteArray("[ITEMS]\r\nItemPouzivatFiltr=1\r\nItemUzivNastaveniGridu=0\r\n")
        << QStringList{QStringLiteral("ItemPozadi"), QStringLiteral("ItemUzivNastaveniOken"), QStringLiteral("ItemPouzivatFiltr")};
    // An empty but existing user file still takes precedence, so kvoro.ini's ItemSQLForm is
    // ignored and only defaults remain. QByteArray("") is non-null, unlike the null arrays in the
    // first rows.
    QTest::newRow("user file without the section") << QByteArray("[ToolBarMain]\r\nItemSQLForm=1\r\n") << QByteArray("") << defaults;
}

void TstUserSettings::optionsComeFromTheRightPlace()
{
    QFETCH(QByteArray, kvoroIni);
    QFETCH(QByteArray, userFile);
    QFETCH(QStringList, checked);
    writeBytes(path(QStringLiteral("kvoro.ini")), kvoroIni);
    const UserSettingsFolder folder(settings(), QStringLiteral("EVA"));
    // A null row value means no user file is written, and that absence is what makes LoadItems
    // fall back to kvoro.ini.
    if (!userFile.isNull()) {
        QVERIFY(folder.ensureFolder(Kind::Items));
        writeBytes(folder.filePath(Kind::Items, QStringLiteral("TaMainForm")), userFile);
    }
    const IniFile ini(path(QStringLiteral("kvoro.ini")));
    EnvironmentOptions options;
    QVERIFY(LoadItems(folder, ini, options));
    QStringList actual;
    // Collects the names of the options that are on, in the order items() lists them, for one
    // comparison per row.
    for (const EnvironmentOptionInfo& info : EnvironmentOptions::items()) {
        if (options.value(info.option))
            actual.append(info.name);
    }
    QCOMPARE(actual, checked);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TstUserSettings::optionsAreSavedInBothPlaces()
{
    IniFile ini(path(QStringLiteral("kvoro.ini")));
    const UserSettingsFolder folder(settings(), QStringLiteral("EVA"));
    EnvironmentOptions options;
    options.setValue(EnvOption::Pozadi, false);
    // Names match regardless of case, and an unknown name is refused with false.
    QVERIFY(options.setValue(QStringLiteral("itemsqlform"), true));
    QVERIFY(!options.setValue(QStringLiteral("ItemNeexistuje"), true));
    // SaveItems creates the user's ITEMS folder itself, since no ensureFolder is called here.
    QVERIFY(SaveItems(folder, ini, options));

    const IniFile userFile(folder.filePath(Kind::Items, QStringLiteral("TaMainForm")));
    const IniFile kvoroIni(path(QStringLiteral("kvoro.ini")));
    for (const EnvironmentOptionInfo& info : EnvironmentOptions::items()) {
        // Every option is written to the user file as 1 or 0 and to kvoro.ini's [ToolBarMain].
        // readBool gets the opposite of the expected value as default, so a missing key fails the
        // comparison.
        QCOMPARE(userFile.readString(QStringLiteral("ITEMS"), info.name),
                 options.value(info.option) ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(kvoroIni.readBool(QStringLiteral("ToolBarMain"), info.name, !options.value(info.option)), options.value(info.option));
    }
    EnvironmentOptions loaded;
    // Loading what was just saved must give equal options, so nothing is lost in the round trip.
    QVERIFY(LoadItems(folder, kvoroIni, loaded));
    QCOMPARE(loaded, options);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TstUserSettings::optionFailuresAreReported()
{
    IniFile ini(path(QStringLiteral("kvoro.ini")));
    writeBytes(path(QStringLiteral("soubor")), "x");
    EnvironmentOptions options;
    options.setValue(EnvOption::SQLForm, true);
    // The settings root is an ordinary file, so the user file cannot be written and SaveItems
    // reports failure with a dialog.
    QVERIFY(!SaveItems(UserSettingsFolder(path(QStringLiteral("soubor")), QStringLiteral("EVA")), ini, options));
    QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při zapisování uživatelské konfigurace.")));
    // kvoro.ini is written despite that failure: ItemSQLForm reads as true against a false
    // default.
    QVERIFY(IniFile(path(QStringLiteral("kvoro.ini"))).readBool(QStringLiteral("ToolBarMain"), QStringLiteral("ItemSQLForm"), false));

    const UserSettingsFolder folder(settings(), QStringLiteral("EVA"));
    QVERIFY(folder.ensureFolder(Kind::Items));
    // A key before any section header makes the file fail to load as a whole.
    const QByteArray damaged("ItemSQLForm=1\r\n[ITEMS]\r\nItemDotazyMazani=1\r\n");
    writeBytes(folder.filePath(Kind::Items, QStringLiteral("TaMainForm")), damaged);
    EnvironmentOptions loaded;
    // LoadItems returns false and reports the error, yet still applies what it could read, here
    // ItemDotazyMazani from [ITEMS].
    QVERIFY(!LoadItems(folder, ini, loaded));
    QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při čtení uživatelské konfigurace.")));
    QVERIFY(loaded.value(EnvOption::DotazyMazani)); // what could be read is used

    // Saving over the damaged file must not destroy it.
    QVERIFY(!SaveItems(folder, ini, loaded));
    QCOMPARE(readBytes(folder.filePath(Kind::Items, QStringLiteral("TaMainForm"))), damaged);
}

void TstUserSettings::windowPlacement()
{
    const UserSettingsFolder folder(settings(), QStringLiteral("EVA"));
    const QString file = folder.filePath(Kind::Windows, QStringLiteral("TdVozidlaForm"));
    QWidget window;
    window.setGeometry(40, 50, 300, 200);

    // With the third argument false, saving succeeds but writes no file, and loading then returns
    // false without moving or resizing the window.
    QVERIFY(saveWindowPlacement(folder, window, false, QStringLiteral("TdVozidlaForm")));
    QVERIFY(!QFileInfo::exists(file));
    QWidget untouched;
    untouched.setGeometry(1, 2, 100, 100);
    QVERIFY(!loadWindowPlacement(folder, untouched, QStringLiteral("TdVozidlaForm")));
    QCOMPARE(untouched.geometry(), QRect(1, 2, 100, 100));

    QVERIFY(saveWindowPlacement(folder, window, true, QStringLiteral("TdVozidlaForm")));
    QWidget restored;
    // Loaded under TdVozidlaFrm, which maps to the same Vozidla.ini as TdVozidlaForm, and the
    // geometry comes back exactly.
    QVERIFY(loadWindowPlacement(folder, restored, QStringLiteral("TdVozidlaFrm")));
    QCOMPARE(restored.geometry(), QRect(40, 50, 300, 200));
    QVERIFY(!restored.isMaximized());

    // A maximised window keeps the size it will return to.
    window.show();
    window.showMaximized();
    QVERIFY(window.isMaximized());
    // The test waits until the width has actually grown, so that the saved state is the maximised
    // one.
    QTRY_VERIFY(window.width() > 300);
    QVERIFY(saveWindowPlacement(folder, window, true, QStringLiteral("TdVozidlaForm")));
    QWidget maximized;
    QVERIFY(loadWindowPlacement(folder, maximized, QStringLiteral("TdVozidlaForm")));
    // The maximised state is restored, while the stored Width and Height keep the 300 by 200 size
    // from before maximising.
    QVERIFY(maximized.windowState().testFlag(Qt::WindowMaximized));
    const IniFile saved(file);
    QCOMPARE(saved.readInt(QStringLiteral("Placement"), QStringLiteral("Width"), 0), 300);
    QCOMPARE(saved.readInt(QStringLiteral("Placement"), QStringLiteral("Height"), 0), 200);
    QVERIFY(m_dialogs->shown().isEmpty());

    writeBytes(path(QStringLiteral("soubor")), "x");
    // A file in place of the settings root makes saving fail with a dialog.
    QVERIFY(!saveWindowPlacement(UserSettingsFolder(path(QStringLiteral("soubor")), QStringLiteral("EVA")), window, true,
                                 QStringLiteral("TdVozidlaForm")));
    QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při zapisování polohy okna.")));
}

void TstUserSettings::windowPlacementKeepsTheWindowReachable()
{
    // Saved on a second monitor that is gone now.
    const UserSettingsFolder folder(settings(), QStringLiteral("EVA"));
    // The file is written by hand with Left=5000 and Top=-3000, far outside the usual screen area.
    QVERIFY(folder.ensureFolder(Kind::Windows));
    writeBytes(folder.filePath(Kind::Windows, QStringLiteral("TdVozidlaForm")),
               "[Placement]\r\nWindowState=0\r\nLeft=5000\r\nTop=-3000\r\nWidth=300\r\nHeight=200\r\n");
    QWidget window;
    QVERIFY(loadWindowPlacement(folder, window, QStringLiteral("TdVozidlaForm")));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The loaded window must lie wholly within the primary screen's available area; on failure the
    // message shows where it was placed.
    QVERIFY2(area.contains(window.geometry()), qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
    // Only the position is adjusted; the stored 300 by 200 size is kept.
    QCOMPARE(window.size(), QSize(300, 200));
}

void TstUserSettings::gridLayouts()
{
    const UserSettingsFolder folder(settings(), QStringLiteral("EVA"));
    const QString className = QStringLiteral("TdVozidlaForm");
    // Each grid of the form gets its own section in the form's one grid file, built by gridSection
    // from the form and grid names.
    const QString section = gridSection(QStringLiteral("Vozidla"), QStringLiteral("Grid1"));
    const QString file = folder.gridFilePath(className);
    // Builds a writer that stores width 80 for each named column and reports success.
    const auto writeColumns = [](const QStringList& columns) {
        return [columns](IniFile& ini, const QString& s) {
            for (const QString& column : columns)
                ini.writeInt(s, column, 80);
            return true;
        };
    };

    // With the last argument false, SaveGrid succeeds without creating the file.
    QVERIFY(SaveGrid(folder, className, {}, section, true, writeColumns({QStringLiteral("SPZ")}), false));
    QVERIFY(!QFileInfo::exists(file));

    // Saving SPZ and TYP, then only SPZ, leaves just SPZ and AutoWidth: the section is replaced
    // rather than merged, and AutoWidth follows the writer's keys.
    QVERIFY(SaveGrid(folder, className, {}, section, true, writeColumns({QStringLiteral("SPZ"), QStringLiteral("TYP")}), true));
    QVERIFY(SaveGrid(folder, className, {}, section, true, writeColumns({QStringLiteral("SPZ")}), true));
    QCOMPARE(IniFile(file).keys(section), (QStringList{QStringLiteral("SPZ"), QStringLiteral("AutoWidth")}));

    // A writer that gives up leaves the previous layout in place.
    QVERIFY(!SaveGrid(
        folder, className, {}, section, false,
        [](IniFile& ini, const QString& s) {
            ini.writeInt(s, QStringLiteral("NAZEV"), 1);
            return false;
        },
        true));
    QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při zapisování uživatelského nastavení.")));
    // NAZEV from the failing writer never reaches the file, and the section still holds only SPZ
    // and AutoWidth.
    QCOMPARE(IniFile(file).keys(section), (QStringList{QStringLiteral("SPZ"), QStringLiteral("AutoWidth")}));

    QStringList seen;
    bool autoWidth = false;
    // LoadGrid passes the stored section to the reader and sets the out flag from the AutoWidth
    // key, so autoWidth turns true.
    QVERIFY(LoadGrid(
        folder, className, {}, section,
        [&](const IniFile& ini, const QString& s) {
            seen = ini.keys(s);
            return true;
        },
        autoWidth));
    QVERIFY(autoWidth);
    QCOMPARE(seen.first(), QStringLiteral("SPZ"));

    // Another grid of the same form has no layout yet: it keeps its design, quietly.
    m_dialogs->clear();
    bool otherAutoWidth = false;
    QVERIFY(!LoadGrid(
        folder, className, {}, gridSection(QStringLiteral("Vozidla"), QStringLiteral("Grid2")),
        [](const IniFile&, const QString&) { return true; }, otherAutoWidth));
    QVERIFY(!otherAutoWidth);
    QVERIFY(m_dialogs->shown().isEmpty());

    // Two raw bytes that are not ini text make the file unreadable; unlike the missing section
    // above, this failure shows a read error.
    writeBytes(file, QByteArray("\x00\x01", 2));
    QVERIFY(!LoadGrid(folder, className, {}, section, {}, autoWidth));
    QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při čtení uživatelského nastavení.")));
}

KVORO_GUI_TEST_MAIN(TstUserSettings)
#include "tst_usersettings.moc"
