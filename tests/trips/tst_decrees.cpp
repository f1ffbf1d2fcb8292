/*
 * Drives the decree editor, the foreign-rates editor and the route-template editors through their
 * windows, the way a user would. Each test seeds its own rows with SQL helpers, opens a form with
 * the kit's show or from the menu, and types, clicks or saves. It then compares what the widgets
 * show with what the database stores. The currency ids and the state map are shared by the helpers
 * and are rebuilt in init for every session. The today override pinned in initTestCase makes the
 * proposed dates predictable until cleanupTestCase clears it.
 */
#include "app/AppForms.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/routines/Times.h"
#include "tests/support/EditorTestKit.h"
#include "trips/BandTime.h"
#include "trips/TaOpatreniDietForm.h"
#include "trips/TdOpatreniDietEditForm.h"
#include "trips/TdSablonyTrasDetEditForm.h"
#include "trips/TdSablonyTrasEditForm.h"
#include "trips/TdZahrDietyEditForm.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kvoro;

// The rate decrees, the foreign rates of the states and the route templates, driven through their
// windows over a database restored from the shipped backup.
class TstDecrees : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Ids of the two currencies init inserts. CZK is the home currency, and EUR is the currency of
    // every foreign state added by default.
    qint64 m_czk = 0, m_eur = 0;
    // Filled only by addState and cleared in init, so no id from an ended session is looked up.
    QHash<QString, qint64> m_states; // by abbreviation

    // Inserts a state, records its new id under its code and returns that id. A repeated code
    // overwrites the earlier map entry.
    qint64 addState(const QString& code, const QString& name, qint64 currency, bool home = false)
    {
        // The home flag is stored as the character T or F, the same form the delete in
        // noForeignStates compares against.
        exec(QStringLiteral("insert into ALL_STATY (ZKRATKA_STATU, NAZEV_STATU, ID_MENY, DOMACI_STAT) values ('%1', '%2', %3, '%4')")
                 .arg(code, name)
                 .arg(currency)
                 .arg(home ? QLatin1Char('T') : QLatin1Char('F')));
        // The assignment expression yields the stored id, so the map entry and the returned value
        // always agree.
        return m_states[code] = lastId(QStringLiteral("ALL_STATY"));
    }

    // Inserts a decree of the given area with three fixed bands, rates 25, 50 and 100, and 40
    // percent pocket money. The bands are stored as timestamps on a base day, and the last band
    // ends at the following midnight.
    qint64 insertDecree(int number, bool foreign)
    {
        exec(QStringLiteral("insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, PLATNOST_OD, ZAHRANICNI, CAS1_OD, CAS1_DO, HODNOTA1, "
                            "CAS2_OD, CAS2_DO, HODNOTA2, CAS3_OD, CAS3_DO, HODNOTA3, KAPESNE_PROCENTA) values (%1, '2025-01-01', '%2', "
                            "'1899-12-30 01:00', '1899-12-30 04:59', 25, '1899-12-30 05:00', '1899-12-30 17:59', 50, "
                            "'1899-12-30 18:00', '1899-12-31 00:00', 100, 40)")
                 .arg(number)
                 .arg(foreign ? QLatin1Char('T') : QLatin1Char('F')));
        // The caller gets the new row's id, which the rate rows and editors are keyed by.
        return lastId(QStringLiteral("ALL_OPATRENI_VYSE_DIET"));
    }

    // Reads one band limit of a decree and converts it with bandMinutes. A value that cannot be
    // converted gives -1, so it can never equal a real minute count. The column name is placed
    // into the SQL text and must be a real column.
    int storedMinutes(qint64 decree, const QString& column)
    {
        return bandMinutes(stored(QStringLiteral("select %1 from ALL_OPATRENI_VYSE_DIET where ID = %2").arg(column).arg(decree)))
            .value_or(-1);
    }

    // Opens an empty decree editor of the area, with the decree change message set before the kit
    // shows it as a new record.
    TdOpatreniDietEditForm* newDecree(bool foreign)
    {
        auto* editor = new TdOpatreniDietEditForm(foreign);
        editor->ZpravaAktualizace = ALL_OPATRENI_VYSE_DIET_CHANGE;
        return show(editor);
    }

    // Types into a band limit and leaves it, as a user tabs on.
    static void typeLimit(QLineEdit* edit, const QString& text)
    {
        // settle lets the editor react to the field being left, by reformatting it or chaining the
        // band before it, before the caller compares.
        type(edit, text);
        settle();
    }

    // Finds the rates line of a state code. If there is none, it warns with the code and returns a
    // default Line.
    TdZahrDietyEditForm::Line line(TdZahrDietyEditForm* editor, const QString& state)
    {
        for (const auto& l : editor->lines()) {
            if (l.stateCode == state)
                return l;
        }
        qWarning() << "no line of" << state;
        return {};
    }

    // The rows editor of a template: opened by the grid's "new" or "edit", the state chosen, stored.
    void storeRow(TdSablonyTrasEditForm* editor, QAction* action, const QString& state)
    {
        // Triggering the grid action opens a rows editor as a child of the template editor.
        action->trigger();
        settle();
        TdSablonyTrasDetEditForm* row = nullptr;
        // Rows editors from earlier rows may still be children, so the last visible one is taken
        // as the one just opened.
        for (auto* open : editor->findChildren<TdSablonyTrasDetEditForm*>()) {
            if (open->isVisible())
                row = open;
        }
        QVERIFY(row);
        // Chooses by the state's id from m_states. A code that addState never added gives the id
        // 0.
        choose(control<QComboBox>(row, QStringLiteral("cbSTAT")), m_states.value(state));
        // If the row is refused, the failure text lists the messages that were shown.
        QVERIFY2(row->Zapsat(), qPrintable(shown()));
        settle();
        // A row editor that stored its row hides itself; this confirms it did.
        QVERIFY(!row->isVisible());
    }

    // Joins every message recorded by the kit's dialog stub with '|', for use as failure text.
    QString shown() const { return m_dialogs->messages().join(QLatin1Char('|')); }

    QString description(TdSablonyTrasEditForm* editor) { return control(editor, QStringLiteral("edPOPIS_SABLONY"))->text(); }

private slots:
    void initTestCase()
    {
        // Registers the forms so that show and the menu can create them. Pinning today makes the
        // defaulted validity date fixed.
        registerApplicationForms();
        setTodayOverride(QDate(2026, 3, 10));
    }
    // An empty date removes the override.
    void cleanupTestCase() { setTodayOverride(QDate()); }

    void init()
    {
        // Each test starts a session and then seeds CZK, EUR, the home state CZ and three foreign
        // states in EUR.
        QVERIFY(startSession());
        // Only CZK is flagged as the home currency; EUR leaves the flag to the column's default.
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values ('CZK', 'Koruna', 'T')"));
        m_czk = lastId(QStringLiteral("ALL_MENY"));
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, NAZEV) values ('EUR', 'Euro')"));
        m_eur = lastId(QStringLiteral("ALL_MENY"));
        // Ids from the previous session are dropped before the new states are recorded.
        m_states.clear();
        addState(QStringLiteral("CZ"), QStringLiteral("Česko"), m_czk, true);
        addState(QStringLiteral("D"), QStringLiteral("Německo"), m_eur);
        addState(QStringLiteral("A"), QStringLiteral("Rakousko"), m_eur);
        addState(QStringLiteral("SK"), QStringLiteral("Slovensko"), m_eur);
    }
    void cleanup() { endSession(); }

    // A new decree proposes the area's values and the next number of its own area, and stores
    // the bands as the minutes they show.
    void newDecreeDefaults_data()
    {
        // One row per area. The columns hold the three proposed rates, the pocket money
        // percentage, the window title and the unit shown beside each rate.
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("pocket");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unit");
        // Domestic proposes 58, 88 and 139 in Kč with no pocket money. Foreign proposes the
        // percentages 25, 50 and 100 with 40 percent pocket money.
        QTest::newRow("domestic") << false << QStringList{"58", "88", "139"} << 0 << "Tuzemské sazby stravného - nový záznam"
                                  << "Kč";
        QTest::newRow("foreign") << true << QStringList{"25", "50", "100"} << 40 << "Zahraniční sazby stravného - nový záznam"
                                 << "%";
    }

    void newDecreeDefaults()
    {
        QFETCH(bool, foreign);
        QFETCH(QStringList, values);
        QFETCH(int, pocket);
        QFETCH(QString, title);
        QFETCH(QString, unit);
        // Decree 7 is in the tested area and decree 20 is in the other one. The proposed number 8
        // shows that numbering continues only from the own area's highest, 7 + 1, and ignores 20.
        insertDecree(7, foreign);
        insertDecree(20, !foreign);
        auto* editor = newDecree(foreign);
        QCOMPARE(editor->windowTitle(), title);
        QCOMPARE(control(editor, QStringLiteral("edCISLO_OPATRENI"))->text(), QStringLiteral("8"));
        // The proposed validity starts on the first of January of the pinned today's year.
        QCOMPARE(control<DateEdit>(editor, QStringLiteral("edPLATNOST_OD"))->date(), QDate(2026, 1, 1));
        // Band n reads limits[2n-2] and limits[2n-1], so band 2 expects 05:00 and 17:59. The last
        // end is shown as 24:00, not 00:00.
        const QStringList limits{"01:00", "04:59", "05:00", "17:59", "18:00", "24:00"};
        for (int band = 1; band <= 3; ++band) {
            QCOMPARE(editor->bandStart(band)->text(), limits[2 * band - 2]);
            QCOMPARE(editor->bandEnd(band)->text(), limits[2 * band - 1]);
            // Spaces and a decimal comma are normalised, so a display such as "1 234,5" still
            // compares as the number 1234.5.
            QCOMPARE(control(editor, QStringLiteral("edHODNOTA%1").arg(band))
                         ->text()
                         .remove(QLatin1Char(' '))
                         .replace(QLatin1Char(','), QLatin1Char('.'))
                         .toDouble(),
                     values[band - 1].toDouble());
            QCOMPARE(control<QLabel>(editor, QStringLiteral("lblJednotka%1").arg(band))->text(), unit);
        }
        // Pocket money and the rates checkbox are present only for the foreign area. isVisibleTo
        // judges this relative to the editor, whether or not its window is shown.
        QCOMPARE(control(editor, QStringLiteral("edKAPESNE_PROCENTA"))->isVisibleTo(editor), foreign);
        QCOMPARE(control<QCheckBox>(editor, QStringLiteral("CheckSazby"))->isVisibleTo(editor), foreign);
        // The foreign rates are not the subject here.
        control<QCheckBox>(editor, QStringLiteral("CheckSazby"))->setChecked(false);
        QVERIFY2(editor->Zapsat(), qPrintable(shown()));
        // The saved decree is found by its proposed number 8, since the two seeded decrees have
        // other numbers.
        const qint64 id = stored(QStringLiteral("select ID from ALL_OPATRENI_VYSE_DIET where CISLO_OPATRENI = 8")).toLongLong();
        QCOMPARE(stored(QStringLiteral("select ZAHRANICNI from ALL_OPATRENI_VYSE_DIET where ID = %1").arg(id)).toString(),
                 foreign ? QStringLiteral("T") : QStringLiteral("F"));
        QCOMPARE(num(stored(QStringLiteral("select KAPESNE_PROCENTA from ALL_OPATRENI_VYSE_DIET where ID = %1").arg(id))), double(pocket));
        QCOMPARE(num(stored(QStringLiteral("select HODNOTA2 from ALL_OPATRENI_VYSE_DIET where ID = %1").arg(id))), values[1].toDouble());
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS1_OD")), 60);
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS2_DO")), 17 * 60 + 59);
        // The end shown as 24:00 is stored as kMinutesPerDay rather than zero, and storedMinutes
        // reads it back the same way.
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS3_DO")), kMinutesPerDay);
        // The three proportional flags are read in one query; FFF means a new decree stores
        // proportional counting as off in every band.
        QCOMPARE(stored(QStringLiteral(
                            "select POCITAT_POMERNE1 || POCITAT_POMERNE2 || POCITAT_POMERNE3 from ALL_OPATRENI_VYSE_DIET where ID = %1")
                            .arg(id))
                     .toString(),
                 QStringLiteral("FFF"));
    }

    // Leaving the start of a band closes the band before it one minute earlier; what was typed
    // is stored to the minute and shown again when the decree is opened.
    void bandChaining()
    {
        auto* editor = newDecree(false);
        // "6:00" is shown padded as "06:00", and band 1 now ends one minute earlier, at 05:59.
        typeLimit(editor->bandStart(2), QStringLiteral("6:00"));
        QCOMPARE(editor->bandStart(2)->text(), QStringLiteral("06:00"));
        QCOMPARE(editor->bandEnd(1)->text(), QStringLiteral("05:59"));
        // Four digits without a colon are read as hours and minutes, so "1900" becomes 19:00 and
        // band 2 closes at 18:59.
        typeLimit(editor->bandStart(3), QStringLiteral("1900"));
        QCOMPARE(editor->bandStart(3)->text(), QStringLiteral("19:00"));
        QCOMPARE(editor->bandEnd(2)->text(), QStringLiteral("18:59"));
        // Band 3's end is not chained and keeps 24:00.
        QCOMPARE(editor->bandEnd(3)->text(), QStringLiteral("24:00"));
        control<QCheckBox>(editor, QStringLiteral("chbPOCITAT_POMERNE2"))->setChecked(true);
        // A checkbox toggle counts as a change, just like typing does.
        QVERIFY(editor->Zmeneno);
        QVERIFY2(editor->Zapsat(), qPrintable(shown()));
        // No decree was seeded here, so the last id is the decree just saved.
        const qint64 id = lastId(QStringLiteral("ALL_OPATRENI_VYSE_DIET"));
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS1_DO")), 5 * 60 + 59);
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS2_OD")), 6 * 60);
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS2_DO")), 18 * 60 + 59);
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS3_OD")), 19 * 60);
        QCOMPARE(storedMinutes(id, QStringLiteral("CAS3_DO")), kMinutesPerDay);
        QCOMPARE(stored(QStringLiteral("select POCITAT_POMERNE2 from ALL_OPATRENI_VYSE_DIET where ID = %1").arg(id)).toString(),
                 QStringLiteral("T"));

        // Reopened in edit mode by id. The limits must come back as they were typed, and loading
        // them must not mark the editor as changed.
        auto* again = show(new TdOpatreniDietEditForm(false), EditMode::Edit, id);
        QCOMPARE(again->windowTitle(), QStringLiteral("Tuzemské sazby stravného -oprava záznamu"));
        QCOMPARE(again->bandEnd(1)->text(), QStringLiteral("05:59"));
        QCOMPARE(again->bandStart(3)->text(), QStringLiteral("19:00"));
        QVERIFY(control<QCheckBox>(again, QStringLiteral("chbPOCITAT_POMERNE2"))->isChecked());
        QVERIFY(!again->Zmeneno);
    }

    // The checks run in their order and store nothing; a time that is no time is refused too.
    void decreeChecks_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("clear"); // object name of the control emptied
        QTest::addColumn<QString>("message");
        // Each row empties one control of an otherwise valid new decree. The expected message is
        // the one from the first check that fails.
        QTest::newRow("valid from") << false << "edPLATNOST_OD"
                                    << "Platnost od musí být zadána.";
        QTest::newRow("band 2 start") << false << "edCAS2_OD"
                                      << "2.časové pásmo musí být zadáno.";
        QTest::newRow("band 3 value") << false << "edHODNOTA3"
                                      << "Sazba ve 3.časovém pásmu musí být zadána.";
        QTest::newRow("band 1 value") << true << "edHODNOTA1"
                                      << "Sazba v 1.časovém pásmu musí být zadána.";
        QTest::newRow("pocket money") << true << "edKAPESNE_PROCENTA"
                                      << "Zahraniční kapesné musí být zadáno.";
        // The "name:text" form empties the named control and then types the text. 25:00 lies past
        // the end of a day and is refused.
        QTest::newRow("no time") << false << "edCAS1_DO:25:00"
                                 << "25:00 není platný čas.";
    }

    void decreeChecks()
    {
        QFETCH(bool, foreign);
        QFETCH(QString, clear);
        QFETCH(QString, message);
        auto* editor = newDecree(foreign);
        // Without a colon, the name is the whole string and typed is empty, so nothing is typed
        // after the deletion.
        const QString name = clear.section(QLatin1Char(':'), 0, 0);
        const QString typed = clear.section(QLatin1Char(':'), 1);
        // Date controls are emptied by setting a null date; any other control is emptied by
        // selecting all and pressing Delete.
        if (auto* date = editor->findChild<DateEdit*>(name)) {
            date->setDate(QDate());
        } else {
            auto* edit = control(editor, name);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            if (!typed.isEmpty())
                QTest::keyClicks(edit, typed);
        }
        // Clearing first means only messages from this save are searched.
        m_dialogs->clear();
        QVERIFY(!editor->Zapsat());
        QVERIFY2(m_dialogs->showed(message), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // No decree was seeded, so a count of 0 shows that the refused save wrote nothing.
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_OPATRENI_VYSE_DIET")).toInt(), 0);
    }

    // One line a foreign state: what is stored fills it; a cleared rate removes the state's rate;
    // a line without a known currency is refused and keeps what the state had, while the other
    // lines are stored.
    void foreignRates()
    {
        // Poland gets its own currency and no stored rate, so its line starts empty.
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, NAZEV) values ('PLN', 'Zlotý')"));
        const qint64 pln = lastId(QStringLiteral("ALL_MENY"));
        addState(QStringLiteral("PL"), QStringLiteral("Polsko"), pln);
        const qint64 decree = insertDecree(1, true);
        // Seeded rates: D and A at 45 EUR, SK at 40 EUR.
        for (const auto& [state, amount] : {std::pair{"D", "45"}, std::pair{"A", "45"}, std::pair{"SK", "40"}})
            exec(QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY) values (%1, %2, %3, %4)")
                     .arg(decree)
                     .arg(m_states.value(QString::fromLatin1(state)))
                     .arg(QLatin1String(amount))
                     .arg(m_eur));

        auto* editor = new TdZahrDietyEditForm(decree);
        editor->show();
        settle();
        // The validity label shows the start date and an empty end.
        QCOMPARE(control<QLabel>(editor, QStringLiteral("lblPlatnost"))->text(), QStringLiteral("1.1.2025 - "));
        QCOMPARE(editor->lines().size(), 4); // the home state has no line
        QCOMPARE(line(editor, QStringLiteral("D")).rate->text(), QStringLiteral("45"));
        QCOMPARE(line(editor, QStringLiteral("D")).currency->currentText(), QStringLiteral("EUR"));
        QVERIFY(line(editor, QStringLiteral("PL")).rate->text().isEmpty());

        // D is cleared, so its rate is removed. A has 50 but no currency and is refused. SK has
        // the unknown currency XYZ and is refused. PL has 600 in lowercase "pln" with a payout in
        // CZK.
        line(editor, QStringLiteral("D")).rate->clear();
        line(editor, QStringLiteral("A")).rate->setText(QStringLiteral("50"));
        line(editor, QStringLiteral("A")).currency->setCurrentText(QString());
        line(editor, QStringLiteral("SK")).rate->setText(QStringLiteral("42,5"));
        line(editor, QStringLiteral("SK")).currency->setCurrentText(QStringLiteral("XYZ"));
        line(editor, QStringLiteral("PL")).rate->setText(QStringLiteral("600"));
        line(editor, QStringLiteral("PL")).currency->setCurrentText(QStringLiteral("pln"));
        line(editor, QStringLiteral("PL")).payout->setCurrentText(QStringLiteral("CZK"));
        m_dialogs->clear();
        editor->BtnZapsat()->click();
        settle();

        // Each refused line gets its own message, prefixed with the state's code.
        QVERIFY(m_dialogs->showed(QStringLiteral("A - Není zadána měna! Záznam nebude uložen.")));
        QVERIFY(m_dialogs->showed(QStringLiteral("SK - Nebyla lokalizována měna XYZ! Záznam nebude uložen.")));
        // Lists the stored rates ordered by state id as code=amount with one decimal, followed by
        // the currency, then '/' and the payout currency or '-'.
        const QString rates =
            QStringLiteral("select list(ZKRATKA_STATU || '=' || cast(CASTKA as numeric(18,1)) || ZKRATKA_MENY || '/' || "
                           "coalesce(ZKRATKA_MENY_PREPOCET, '-'), ' ') from (select * from ALL_SEL_ZAHR_DIETY(%1) order by ID_STATY)")
                .arg(decree);
        // D is gone, A and SK keep 45 and 40 because their lines were refused, and PL is stored
        // with PLN matched from "pln" and a payout in CZK.
        QCOMPARE(stored(rates).toString(), QStringLiteral("A=45.0EUR/- SK=40.0EUR/- PL=600.0PLN/CZK"));
        // Refused lines stay as typed, for the user to mend.
        QVERIFY(editor->isVisible());
        QCOMPARE(line(editor, QStringLiteral("SK")).rate->text(), QStringLiteral("42,5"));

        // Second round: A is cleared so its rate is removed, and SK now has a known currency. The
        // save reports success and shows no message.
        line(editor, QStringLiteral("A")).rate->clear();
        line(editor, QStringLiteral("SK")).currency->setCurrentText(QStringLiteral("EUR"));
        m_dialogs->clear();
        QVERIFY(editor->Ulozit());
        QVERIFY(m_dialogs->messages().isEmpty());
        QCOMPARE(stored(rates).toString(), QStringLiteral("SK=42.5EUR/- PL=600.0PLN/CZK"));
    }

    void noForeignStates()
    {
        // Only the home state is left, and it never gets a line.
        exec(QStringLiteral("delete from ALL_STATY where DOMACI_STAT <> 'T'"));
        auto* editor = new TdZahrDietyEditForm(insertDecree(1, true));
        editor->show();
        settle();
        // Opening the editor then warns once and disables saving.
        QVERIFY(m_dialogs->showed(QStringLiteral("Nemáte zadané žádné státy. Zadejte státy v číselníku států.")));
        QVERIFY(!editor->BtnZapsat()->isEnabled());
    }

    // The menu opens each area's list; a foreign decree saved with "sazby" goes on to its rates.
    void listsOfBothAreas()
    {
        // One decree in each area; each list must show only its own.
        insertDecree(3, false);
        const qint64 foreign = insertDecree(5, true);
        auto* domestic = m_session->openFromMenu<TaOpatreniDietForm>(QStringLiteral("actSazbyTuzemske"));
        QVERIFY(domestic);
        QCOMPARE(domestic->windowTitle(), QStringLiteral("Sazby stravného v tuzemsku"));
        // The domestic list holds a single record, although the table holds two decrees.
        QCOMPARE(domestic->IBData()->recordCount(), 1);
        // The action that opens the rates is hidden in the domestic list.
        QVERIFY(!domestic->findChild<QAction*>(QStringLiteral("ActionSazby"))->isVisible());
        auto* abroad = m_session->openFromMenu<TaOpatreniDietForm>(QStringLiteral("actSazbyZahranicni"));
        QVERIFY(abroad);
        QCOMPARE(abroad->windowTitle(), QStringLiteral("Sazby stravného v zahraničí"));
        // The foreign list's current record is decree 5, which the rates action opens.
        QCOMPARE(abroad->IBData()->value(QStringLiteral("ID")).toLongLong(), foreign);

        abroad->findChild<QAction*>(QStringLiteral("ActionSazby"))->trigger();
        settle();
        // The rates editor opens as a top-level window, so it is searched among the top-level
        // widgets.
        auto isRates = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<TdZahrDietyEditForm*>(w) && w->isVisible())
                    return true;
            }
            return false;
        };
        QVERIFY(isRates());
        // Every rates window is closed, so the later check sees only the one opened by saving.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TdZahrDietyEditForm*>(w))
                w->close();
        }
        settle();
        QVERIFY(!isRates());

        auto* editor = newDecree(true);
        // A new foreign decree has the rates checkbox checked, so saving it goes on to the rates.
        QVERIFY(control<QCheckBox>(editor, QStringLiteral("CheckSazby"))->isChecked());
        QVERIFY2(editor->Zapsat(), qPrintable(shown()));
        QVERIFY(isRates());
    }

    // A template's description follows its states until the user writes one; the numbers go on
    // after the highest, gaps stay.
    void templateDescriptionAndNumbering()
    {
        // Setting the generator to 11 makes the editor propose template number 12.
        exec(QStringLiteral("set generator GEN_DOP_SABLONY_TRAS_CISLO to 11"));
        auto* editor = show(new TdSablonyTrasEditForm);
        editor->ZpravaAktualizace = DOP_SABLONY_TRAS_CHANGE;
        QCOMPARE(editor->windowTitle(), QStringLiteral("Šablony tras -nový záznam"));
        QCOMPARE(control(editor, QStringLiteral("edCISLO_SABLONY"))->text(), QStringLiteral("12"));
        TSabDetailGrid* grid = editor->detailGrid();
        // With no rows yet, editing a row is disabled.
        QVERIFY(!grid->actionEdit()->isEnabled());
        // The rows CZ, A and D are numbered 1, 2 and 3, and the description joins their codes with
        // '-'.
        for (const char* state : {"CZ", "A", "D"})
            storeRow(editor, grid->actionNew(), QString::fromLatin1(state));
        QCOMPARE(description(editor), QStringLiteral("CZ-A-D"));

        TMyIBDataSet* rows = editor->IBDataDetail();
        // Row 2, A, is made current and deleted, so the description drops its code.
        QVERIFY(rows->locate(QStringLiteral("CISLO"), 2));
        grid->actionDelete()->trigger();
        settle();
        QCOMPARE(description(editor), QStringLiteral("CZ-D"));
        // SK gets number 4, one past the highest, 3. The gap left at 2 is not reused.
        storeRow(editor, grid->actionNew(), QStringLiteral("SK"));
        QCOMPARE(rows->value(QStringLiteral("CISLO")).toInt(), 4);
        // The row's STAT field holds the state's name rather than its code.
        QCOMPARE(rows->value(QStringLiteral("STAT")).toString(), QStringLiteral("Slovensko"));
        QCOMPARE(description(editor), QStringLiteral("CZ-D-SK"));
        QVERIFY2(editor->Zapsat(), qPrintable(shown()));

        const qint64 id = stored(QStringLiteral("select ID from DOP_SABLONY_TRAS where CISLO_SABLONY = 12")).toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(stored(QStringLiteral("select POPIS_SABLONY from DOP_SABLONY_TRAS where ID = %1").arg(id)).toString(),
                 QStringLiteral("CZ-D-SK"));
        // Each row appears as its number followed by its code: 1CZ 3D 4SK, gap included.
        QCOMPARE(stored(QStringLiteral("select list(CISLO || ZKRATKA_STATU, ' ') from (select * from DOP_SEL_SABLONY_TRAS_DET "
                                       "where ID_SABLONY_TRAS = %1 order by CISLO)")
                            .arg(id))
                     .toString(),
                 QStringLiteral("1CZ 3D 4SK"));

        // Edited again: a description the user writes stays through further rows.
        auto* again = show(new TdSablonyTrasEditForm, EditMode::Edit, id);
        QCOMPARE(again->windowTitle(), QStringLiteral("Šablony tras -oprava záznamu"));
        // Typing into the description makes it the user's own text, so later rows no longer
        // rewrite it.
        test::typeText(control(again, QStringLiteral("edPOPIS_SABLONY")), QStringLiteral(" Vídeň"));
        storeRow(again, again->detailGrid()->actionNew(), QStringLiteral("A"));
        QCOMPARE(description(again), QStringLiteral("CZ-D-SK Vídeň"));
        // The new row A is numbered 5, one past the stored 4.
        QCOMPARE(again->IBDataDetail()->value(QStringLiteral("CISLO")).toInt(), 5);
        QVERIFY2(again->Zapsat(), qPrintable(shown()));
        QCOMPARE(stored(QStringLiteral("select POPIS_SABLONY from DOP_SABLONY_TRAS where ID = %1").arg(id)).toString(),
                 QStringLiteral("CZ-D-SK Vídeň"));
        // The three stored rows plus A make 4.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_SABLONY_TRAS_DET where ID_SABLONY_TRAS = %1").arg(id)).toInt(), 4);
    }

    // Nine long abbreviations make more than the column holds: the first 40 characters are stored.
    void longDescriptionIsCut()
    {
        QStringList codes;
        for (int i = 1; i <= 9; ++i) {
            // Each code is "ST", the digit and "XYZ" cut to 6 characters. Nine of them joined with
            // '-' make 9 × 6 + 8 = 62 characters, more than the 40 the description keeps.
            const QString code = QStringLiteral("ST%1XYZ").arg(i).left(6);
            addState(code, QStringLiteral("Stát %1").arg(i), m_eur);
            codes.append(code);
        }
        auto* editor = show(new TdSablonyTrasEditForm);
        editor->ZpravaAktualizace = DOP_SABLONY_TRAS_CHANGE;
        for (const QString& code : std::as_const(codes))
            storeRow(editor, editor->detailGrid()->actionNew(), code);
        // The description on screen and the stored one are both cut to 40 characters.
        const QString expected = codes.join(QLatin1Char('-')).left(40);
        QCOMPARE(description(editor), expected);
        QVERIFY2(editor->Zapsat(), qPrintable(shown()));
        QCOMPARE(stored(QStringLiteral("select POPIS_SABLONY from DOP_SABLONY_TRAS")).toString(), expected);
    }

    void templateChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << "edCISLO_SABLONY"
                                << "Číslo šablony musí být zadáno.";
        QTest::newRow("description") << "edPOPIS_SABLONY"
                                     << "Popis musí být zadán.";
    }

    void templateChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        auto* editor = show(new TdSablonyTrasEditForm);
        editor->ZpravaAktualizace = DOP_SABLONY_TRAS_CHANGE;
        // A description is typed first, so emptying the number leaves only the number check
        // failing. In the description row, the typed text is emptied again.
        test::typeText(control(editor, QStringLiteral("edPOPIS_SABLONY")), QStringLiteral("Trasa"));
        auto* edit = control(editor, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QVERIFY(!editor->Zapsat());
        // The check's message is the last one shown.
        QCOMPARE(lastMessage(), message);
        // A failed check moves focus back to the control it names.
        QCOMPARE(QApplication::focusWidget(), edit);
        // Nothing is stored when a check fails.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_SABLONY_TRAS")).toInt(), 0);
    }
};

KVORO_GUI_TEST_MAIN(TstDecrees)
#include "tst_decrees.moc"
