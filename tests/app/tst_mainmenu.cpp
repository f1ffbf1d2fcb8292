/*
 * Drives every listed main-menu action through one live main window session on a connected
 * database, and checks which windows each action opens and which messages the user is shown. Each
 * row of kRows becomes one QTest data row. entryOpensItsWindow looks the action up by its object
 * name, collects every window the entry brings up as "Class: title", and compares the sorted list
 * with the row's form, caption and filter. Forms are registered before the session builds the main
 * form, and the session's dialog record is cleared after every row. everyEnabledEntryHasARow
 * checks the table against mainMenuEntries(), so that an enabled entry which opens a window cannot
 * go without a row.
 */
#include "app/AppForms.h"
#include "app/MainMenu.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabCiselnik.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/MenuWindows.h"

#include <QAction>
#include <QSet>
#include <QTest>

#include <memory>

using namespace kvoro;

namespace {

// Each entry of the main menu that opens something: the window's class and caption (none for an
// entry that only asks or acts), and what the user is told on a fresh database (a part of the
// message; empty: nothing).
struct Row
{
    // Object name of the menu's QAction. It also names the QTest data row, so a failure report
    // shows which entry failed.
    const char* entry;
    // Form class name as formClassName reports it. Empty means the entry must open no window of
    // its own, so only the filter, if one is given, is expected.
    const char* form;
    // Compared exactly with the window title, which follows the class name and ": ".
    const char* caption;
    // Searched for as a substring of all shown messages joined with '|', so part of the text is
    // enough. Empty means no message may be shown at all.
    const char* message;
    // When set, this is one more expected window beside the form, and the check that a list's data
    // set is open is skipped.
    const char* filter = ""; // the filter window a list opens with, "Class: caption"; the list reads once it is confirmed
};

// clang-format off
const Row kRows[] = {
    {"actNovaAdresa", "TaFirmyEditForm", "Firmy -nový záznam", ""},
    {"actSeznamAdres", "TaFirmyForm", "Firmy", ""},
    {"actStrediska", "TaStrediskaForm", "Střediska", ""},
    {"actFakturyVydane", "TaFakturyVydaneForm", "Faktury vydané", ""},
    {"actFakturyPrijate", "TaFakturyPrijateForm", "Faktury přijaté", ""},
    {"actSplatnostFaktur", "TaFakturySplatnostForm", "Přednastavená splatnost faktur", ""},
    {"actRadyFV", "TaFVRadyForm", "Řady faktur vydaných", ""},
    {"actRadyFP", "TaFPRadyForm", "Řady faktur přijatých", ""},
    {"actNovyKurzListek", "TaKurzListkyEditForm", "Nový kurzovní lístek", "Nemáte zadané žádné měny. Zadejte měny v číselníku měn."},
    {"actKurzListky", "TaKurzListkyForm", "Kurzovní lístky", ""},
    {"actKurzImport", "TaKurzListkyImportForm", "Import kurzovních lístků", ""},
    {"actStaty", "TaStatyForm", "Státy", ""},
    {"actMesta", "TaMestaForm", "Města", ""},
    {"actBanky", "TaBankyForm", "Banky", ""},
    {"actMeny", "TaMenyForm", "Měny", ""},
    {"actSazbyDPH", "TaSazbyDPHFrm", "Sazby DPH", ""},
    {"actTypyPolozekFV", "TaTypyPolozekFVFrm", "Typy položek", ""},
    {"actDoplTextyFV", "TaFaktVydaneDoplTextyForm", "Doplňující texty faktur vydaných", ""},
    {"actPopisZasilky", "TaPopisFaktZasilkyFrm", "Formát popisu položky do faktury ze zásilky", ""},
    {"actPopisPrepravy", "TaPopisFaktPrepravyFrm", "Formát popisu položky do faktury z přepravy", ""},
    {"actDDruhyVozidel", "TdDruhyVozidelForm", "Druhy vozidel", ""},
    {"actDDruhyNakladu", "TdDruhyNakladuForm", "Druhy nákladů", ""},
    {"actDPaliva", "TdPalivaForm", "Paliva", ""},
    {"actDDruhyNaplni", "TdDruhyNaplniForm", "Druhy provozních náplní", ""},
    {"actDKodyPoplatku", "TdKodyPoplatkuForm", "Kódy poplatků", ""},
    {"actDPlatebniKarty", "TaPlatebniKartyForm", "Platební karty", ""},
    {"actDSablonyTras", "TdSablonyTrasForm", "Šablony tras", ""},
    {"actDCinnosti", "TdCinnostiForm", "Činnosti", ""},
    {"actDSkupinyVozidel", "TdSkupinyVozidelFrm", "Skupiny vozidel", ""},
    {"actDRidici", "TdRidiciForm", "Řidiči", ""},
    {"actDDruhySkoleni", "TdSkoleniRidicuDruhyForm", "Druhy školení řidičů", ""},
    {"actSDodaciPodminky", "TsDodaciPodminkyForm", "Dodací podmínky", ""},
    {"actSDruhyNastaveb", "TsDruhyNastavebForm", "Druhy nástaveb vozidel", ""},
    {"actSDruhyVozidel", "TdDruhyVozidelForm", "Druhy vozidel", ""},
    {"actSDruhyNakladu", "TdDruhyNakladuForm", "Druhy nákladů", ""},
    {"actSlozkaNastaveni", "TaSlozkaForm", "Složka uživatelského nastavení", ""},
    {"actSlozkaSestav", "TaSlozkaForm", "Nastavení složky tiskových sestav", ""},
    {"actZalohovatNastaveni", "", "", "Zvolte umístění kam se má zálohovat"},
    {"actObnovitNastaveni", "", "", "Zvolte umístění odkud se má nastavení obnovit"},
    {"actPuvodniNastaveni", "", "", "Všechna stávající nastavení budou zrušena."},
    {"actNastaveniPozadi", "TaPozadiSettingsForm", "Nastavení pozadí", ""},
    {"actTapeta", "TaTapetaForm", "Tapeta hlavního okna", ""},
    {"actRychleKlavesy", "TaHotKeysForm", "Nastavení rychlých kláves", ""},
    {"actUzivatele", "TaUzivateleForm", "Uživatelé", ""},
    {"actPrava", "TaPravaSkupinyForm", "Nastavení práv", ""},
    {"actUpdateDB", "TaUpdateDBForm", "Update databáze", ""},
    {"actZalohovatDB", "TaBackupRestoreDBFrm", "Zálohování databáze", ""},
    {"actObnovitDB", "TaBackupRestoreDBFrm", "Obnovení databáze ze zálohy", ""},
    {"actNapoveda", "", "", "Soubor nebyl nalezen."},
    {"actPruvodce", "TaPruvodceForm", "Kvoro Dorudur*, průvodce prvního použití", ""},
    {"actVozidla", "TdVozidlaForm", "Vozidla", ""},
    {"actVymenyPneu", "TdVymenyPneuForm", "Výměny pneumatik", ""},
    {"actVymenyNaplni", "TdVymenyNaplniForm", "Výměny provozních náplní", ""},
    {"actSTK", "TdSTKForm", "Technické prohlídky", ""},
    {"actEmise", "TdEmiseForm", "Emise", ""},
    {"actGO", "TdGOForm", "Garanční opravy", ""},
    {"actServis", "TdServisVozidelForm", "Jiné opravy a servis vozidel", ""},
    {"actNehody", "TdNehodyForm", "Nehody", ""},
    {"actTachometry", "TdNastaveniTachometruForm", "Nastavení tachometrů", ""},
    {"actRidici", "TdRidiciForm", "Řidiči", ""},
    {"actZdravotniProhlidky", "TdZdravotniProhlidkyForm", "Zdravotní prohlídky", ""},
    {"actSkoleniBP", "TdSkoleniBPForm", "Školení bezpečnosti práce", ""},
    {"actSkoleniRidicu", "TdSkoleniRidicuForm", "Ostatní školení řidičů", ""},
    {"actDruhySkoleni", "TdSkoleniRidicuDruhyForm", "Druhy školení řidičů", ""},
    {"actNovaStazka", "TdStazkyEditAForm", "Stazky -nový záznam", ""},
    {"actStazky", "TdStazkyForm", "Stazky", ""},
    {"actNovaDieta", "TdEvidenceDietEditForm", "Nová dieta", ""},
    {"actDiety", "TdEvidenceDietForm", "Evidence diet", ""},
    {"actNovaZaloha", "TdZalohyDietEditForm", "Nová záloha na cesty", ""},
    {"actZalohy", "TdZalohyDietForm", "Zálohy na cesty", ""},
    {"actTerminyAktualni", "TdHlaseniTerminuForm", "Hlášení termínů", ""},
    {"actTerminyVse", "TdHlaseniTerminuForm", "Hlášení termínů (včetně odložených)", ""},
    {"actTerminyNastaveni", "TdNastaveniTerminuForm", "Nastavení termínů", ""},
    {"actSazbyZahranicni", "TaOpatreniDietForm", "Sazby stravného v zahraničí", ""},
    {"actSazbyTuzemske", "TaOpatreniDietForm", "Sazby stravného v tuzemsku", ""},
    {"actMzdoveTarify", "TdMzdoveTarifyForm", "Mzdové tarify", ""},
    {"actCinnosti", "TdCinnostiForm", "Činnosti", ""},
    {"actDietyZeStazky", "TdDietyZeStazkySetForm", "Nastavení výpočtu diet ze stazek", ""},
    {"actSkupinyVozidel", "TdSkupinyVozidelFrm", "Skupiny vozidel", ""},
    {"actNovaZasilka", "TsZasilkyEditForm", "Nová zásilka", "Nelze zjistit sazby DPH"},
    {"actZasilky", "TsZasilkyForm", "Zásilky", ""},
    {"actRadyZasilek", "TsRadyZasilekForm", "Řady zásilek", ""},
    {"actDodaciPodminky", "TsDodaciPodminkyForm", "Dodací podmínky", ""},
    {"actNovaPreprava", "TsPrepravyEditForm", "Nová přeprava", "Nelze zjistit sazby DPH"},
    {"actPrepravy", "TsPrepravyForm", "Přepravy", ""},
    {"actRadyPreprav", "TsRadyPrepravForm", "Řady přeprav", ""},
    {"actSPZ", "TsSPZForm", "Seznam SPZ", ""},
    {"actOdeslatSMS", "TaSendSMSFrm", "Odeslání SMS", ""},
    {"actNastaveniTelefonu", "TaTapiSettingsFrm", "Nastavení telefonu", ""},
    {"actOveritPlatceDPH", "TaOvereniPlatcuDphForm", "Ověřit plátce DPH", ""},
    {"actSStavyZasilek", "TsStavyZasilekForm", "Stavy zásilky", ""},
    {"actPeriodickeNaklady", "TdPeriodickeNakladyForm", "Definice periodických nákladů na vozidla", ""},
    {"actNakladyNaVozidlo", "TdNakladyNaVozidloForm", "Náklady na vozidlo", "", "TdNakladyNaVozidloFiltrFrm: Náklady na vozidlo - filtr"},
    {"actPreceneni", "TdPreceneniCerpaniForm", "Přecenění čerpání", ""},
    {"actGenerovaniStazek", "TdGenerovaniStazekForm", "Vytvoření prázdných stazek pro vybraná vozidla a období", ""},
    {"actPodkladyFakturace", "TdPodkladyFakturaceFiltrFrm", "Období pro předlohy fakturace", ""},
    {"actKnihaJizd", "TdKnihaJizdForm", "Kniha jízd", ""},
    {"actVypocetMezd", "TdMzdyNastaveniForm", "Nastavení mezd", ""},
    {"actKraceniDiet", "TdKraceniDietForm", "Krácení stravného za bezplatná jídla", ""},
    {"actPredlohyMezd", "TdMzdyFiltrForm", "Období pro vypracování předloh mezd", ""},
    {"actPredlohyMezd2", "TdPredlohyMezd2FiltrFrm", "Období pro vypracování předloh mezd", ""},
    {"actHodiny", "TdHodinyFiltrFrm", "Období pro výpočet odpracovaných hodin", ""},
    {"actSpotrebaPHM", "TdSpotrebaPHMFiltrFrm", "Období pro výpočet spotřeby PHM", ""},
    {"actVykonyVozidel", "TdVykonyVozidelFiltrFrm", "Výkony vozidel - výběr období", ""},
    {"actVysledovka", "TdVysledovkaVozidelFiltrFrm", "Období pro výsledovku vozidel", ""},
    {"actSpotrebyMechanismu", "TdSpotrebyMechanismuFiltrFrm", "Období pro spotřebu mechanismů", ""},
    {"actDenik", "TsDenikForm", "Spediční deník", "", "TsDenikFiltrForm: Spediční deník - podmínky pro výběr záznamů"},
    {"actSkupinyZasilek", "TsSkupinyZasilekForm", "Seznam CODE (Skupiny zásilek)", ""},
    {"actZasilkyCenik", "TsZasilkyCenikForm", "Definice fakturačních položek pro zásilky (ceník)", ""},
    {"actCenoveNabidky", "TsCenoveNabidkyFiltrFrm", "Výběr firmy pro cenové nabídky", ""},
    {"actVykonVozidla", "TsVykonVozidlaForm", "Výkon vozidla za období", ""},
};
// clang-format on

bool opensAWindow(const MainMenuEntry& entry)
{
    // True only for an entry that has an object name, whose target does not start with '#', is
    // registered in FormRegistry, and carries neither the Hidden nor the NeedsCorrectSql flag.
    // everyEnabledEntryHasARow asks for a row only for such entries.
    return !entry.objectName.isEmpty() && !entry.target.startsWith(QLatin1Char('#')) && FormRegistry::has(entry.target)
           && !(entry.flags & (MainMenuEntry::Hidden | MainMenuEntry::NeedsCorrectSql));
}

} // namespace

// Every entry of the main menu that is enabled opens its window with its caption, as SYSDBA sees
// the menu on a fresh database: one row each, so that a module's new entry is one more row.
class TstMainMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::MainWindowSession> m_session;

private slots:
    // Runs once before any row. The forms are registered first because the session builds the main
    // form whose actions open them. A failed check in initTestCase skips every test function.
    void initTestCase()
    {
        registerApplicationForms();
        m_session = std::make_unique<test::MainWindowSession>();
        QVERIFY(m_session->isConnected());
    }

    // Ends the session once all test functions have run, rather than leaving it until the test
    // object is destroyed.
    void cleanupTestCase() { m_session.reset(); }

    // Runs after each data row. entryOpensItsWindow reads every message the session's dialogs
    // recorded, so leftovers from one entry would fail the next entry or falsely satisfy it.
    void cleanup() { m_session->dialogs()->clear(); }

    // One data row per table entry, named by the entry. The columns are declared in the order the
    // test fetches them, and fromUtf8 keeps the Czech letters of the UTF-8 literals.
    void entryOpensItsWindow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("filter");
        for (const Row& row : kRows)
            QTest::newRow(row.entry) << QString::fromUtf8(row.entry) << QString::fromUtf8(row.form) << QString::fromUtf8(row.caption)
                                     << QString::fromUtf8(row.message) << QString::fromUtf8(row.filter);
    }
    // For actDenik, expected holds "TsDenikForm: Spediční deník" plus the filter text. Both lists
    // are sorted, so the filter window may come up first or second. For actNapoveda the form and
    // filter are empty, so no window may open and the message "Soubor nebyl nalezen." is required.
    void entryOpensItsWindow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(QString, filter);
        // The action is found by object name on the session's main form. A null result means the
        // table names an entry the menu lacks.
        QAction* action = m_session->mainForm().menuAction(entry);
        QVERIFY(action);
        // A disabled action fails here rather than showing up later as an empty window list.
        QVERIFY(action->isEnabled());
        QStringList opened;
        // visitEntryWindows calls back once for each window the entry opens. The text built here
        // matches the format of the expected strings.
        test::visitEntryWindows(*m_session, entry, [&](QWidget* window) {
            opened.append(formClassName(window) + QStringLiteral(": ") + window->windowTitle());
            // A list opens over its data.
            if (auto* list = qobject_cast<TSabCiselnik*>(window); list && filter.isEmpty())
                QVERIFY2(list->IBData()->isOpen(), qPrintable(formClassName(window)));
        });
        // Built from the row: the form's "Class: caption" only when a form is named, then the
        // filter string as written in the table.
        QStringList expected;
        if (!form.isEmpty())
            expected << form + QStringLiteral(": ") + caption;
        if (!filter.isEmpty())
            expected << filter;
        // A list and its filter window come up together, in either order.
        opened.sort();
        expected.sort();
        // The lists must be equal, so an extra window, a missing one, or a window opened twice all
        // fail.
        QCOMPARE(opened, expected);
        // All messages from this row's dialogs in one string separated by '|'. The same string is
        // printed when a check fails.
        const QString shown = m_session->dialogs()->messages().join(QLatin1Char('|'));
        if (message.isEmpty())
            QVERIFY2(shown.isEmpty(), qPrintable(shown));
        else
            QVERIFY2(shown.contains(message), qPrintable(shown));
    }

    // A new entry gets its row: every entry that is enabled and opens a registered window or runs
    // a command is in the table.
    void everyEnabledEntryHasARow()
    {
        // Entry names from the table, for lookup by name.
        QSet<QString> listed;
        for (const Row& row : kRows)
            listed.insert(QString::fromUtf8(row.entry));
        QStringList missing;
        // Every entry the application defines, including those that the check below passes over.
        for (const MainMenuEntry& entry : mainMenuEntries()) {
            // The action is fetched only for entries that pass opensAWindow. Other entries get
            // nullptr and are never reported.
            QAction* action = opensAWindow(entry) ? m_session->mainForm().menuAction(entry.objectName) : nullptr;
            // Only an enabled action counts, matching entryOpensItsWindow, which also requires the
            // action to be enabled.
            if (action && action->isEnabled() && !listed.contains(entry.objectName))
                missing.append(entry.objectName);
        }
        // Fails with the names of all missing entries joined by commas, so a single run lists them
        // all.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

KVORO_GUI_TEST_MAIN(TstMainMenu)
#include "tst_mainmenu.moc"
