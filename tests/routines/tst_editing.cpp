/*
 * Drives the program's editing helpers the way a user does: quick keys in date and combo edits,
 * the editable-widget lookup, time entry, the free-text drop-down over a city code list, the
 * default-time dialog, the long-text window, and the dock-panel and enable helpers. initTestCase
 * creates two tables in an embedded database once and fixes today to kToday. init runs before
 * every slot: it refills the city table with four cities, reopens the city dataset and the address
 * row, and resets the static drop-down settings. cleanup drops the datasets again. Shown messages
 * are recorded by TestDialogs and checked instead of appearing on screen.
 */
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/routines/Controls.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DropDownList.h"
#include "framework/routines/EditKeys.h"
#include "framework/routines/TaDMMemoFrm.h"
#include "framework/routines/TaSetDefaultTimeForm.h"
#include "framework/routines/Times.h"
#include "framework/settings/IniFile.h"
#include "tests/support/TestSupport.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace kvoro;

namespace {

// Every test that sets today expects this date, because initTestCase installs it as the override
// for the clock.
const QDate kToday(2024, 5, 17);

// Counts the key presses that reach a control past the filters installed after it.
class KeyCounter : public QObject
{
public:
    int presses = 0;
    // Never consumes the event. Qt calls the most recently installed filter first, so a counter
    // installed before the quick keys sees only the presses they let through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// A form with the city field and one more field to move to.
struct CityForm
{
    QWidget window;
    QLineEdit* mesto;
    QLineEdit* jiny;

    // Shows the window and waits until it is active, so the key clicks and focus moves that follow
    // reach the fields; the city field then gets focus as if tabbed into. A failed QVERIFY here
    // records the failure and skips the focus step.
    CityForm()
    {
        auto* layout = new QVBoxLayout(&window);
        mesto = new QLineEdit(&window);
        mesto->setObjectName(QStringLiteral("EditMesto"));
        jiny = new QLineEdit(&window);
        jiny->setObjectName(QStringLiteral("EditJiny"));
        layout->addWidget(mesto);
        layout->addWidget(jiny);
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        mesto->setFocus(Qt::TabFocusReason);
    }
};

} // namespace

// The editing helpers driven as a user drives them, over a database restored from the shipped
// backup with a small code list of cities.
class TstEditing : public QObject
{
    Q_OBJECT

private:
    test::TestProgramFolder m_folder;
    FbDatabase m_db;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<TMyIBDataSet> m_mesta;
    std::unique_ptr<TMyIBDataSet> m_adresa;

    // Counts rows with exactly this name, bound as a parameter; the overload without a name counts
    // every city.
    int cityCount(const QString& name)
    {
        return m_db.selectValue(QStringLiteral("select count(*) from TST_MESTA where NAZEV_MESTA = :N"), {{QStringLiteral("N"), name}})
            .toInt();
    }
    int cityCount() { return m_db.selectValue(QStringLiteral("select count(*) from TST_MESTA")).toInt(); }

private slots:
    void initTestCase()
    {
        // The embedded database is a fresh copy in the test's program folder, and the tables are
        // created once for all slots.
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        // The generator and trigger give a city an ID when it is inserted without one, as when the
        // drop-down adds a city. NAZEV_MESTA is varchar(40), so a 41-character text cannot be
        // stored. Row 1 of TST_ADRESY is the edited row; its POPIS holds two lines joined by
        // character 10.
        for (const char* sql :
             {"create generator GEN_TST_MESTA_ID", "create table TST_MESTA (ID integer not null primary key, NAZEV_MESTA varchar(40))",
              "create trigger TST_MESTA_BI for TST_MESTA before insert as begin "
              "  if (new.ID is null) then new.ID = gen_id(GEN_TST_MESTA_ID, 1); end",
              "create table TST_ADRESY (ID integer not null primary key, MESTO varchar(40), DATUM date, "
              "  OD timestamp, ID_MESTA integer, POPIS varchar(2000))",
              "insert into TST_ADRESY (ID, POPIS) values (1, 'První řádek' || ascii_char(10) || 'druhý řádek')"})
            m_db.executeImmediate(QString::fromUtf8(sql));
        // From here on, the helpers' today is kToday; cleanupTestCase removes the override.
        setTodayOverride(kToday);
    }

    void cleanupTestCase() { setTodayOverride({}); }

    void init()
    {
        m_dialogs = std::make_unique<test::TestDialogs>();
        // Each slot starts from the same four cities, whatever earlier slots added or deleted.
        // Ordered by name they read Brno, Olomouc, Ostrava, Praha.
        m_db.executeImmediate(QStringLiteral("delete from TST_MESTA"));
        m_db.executeImmediate(QStringLiteral("execute block as begin "
                                             "insert into TST_MESTA (NAZEV_MESTA) values ('Praha'); "
                                             "insert into TST_MESTA (NAZEV_MESTA) values ('Brno'); "
                                             "insert into TST_MESTA (NAZEV_MESTA) values ('Ostrava'); "
                                             "insert into TST_MESTA (NAZEV_MESTA) values ('Olomouc'); end"));
        // The city list is opened in name order and set up by VyplnUpdate_2 for TST_MESTA, which
        // must succeed.
        m_mesta = std::make_unique<TMyIBDataSet>(&m_db);
        m_mesta->setObjectName(QStringLiteral("IBDataMesta"));
        m_mesta->setSelectSql(QStringLiteral("select * from TST_MESTA order by NAZEV_MESTA"));
        m_mesta->open();
        QVERIFY(VyplnUpdate_2(*m_mesta, QStringLiteral("TST_MESTA")));
        m_adresa = std::make_unique<TMyIBDataSet>(&m_db);
        // The address dataset holds the single row with ID 1, and only the slots that need it put
        // it into edit mode.
        m_adresa->setSelectSql(QStringLiteral("select * from TST_ADRESY where ID = 1"));
        m_adresa->open();
        // The drop-down settings are static and outlive a slot, so each one is put back: no ini
        // file, the always-from-list option on, and no recorded open failure.
        aEditDropDownForm::setIniFile(nullptr);
        aEditDropDownForm::setVzdyZeSeznamu(true);
        DropDownText::resetFailure();
    }

    void cleanup()
    {
        // The address row goes before the city list, the reverse of the order they were created
        // in.
        m_adresa.reset();
        m_mesta.reset();
        m_dialogs.reset();
    }

    // --- quick keys -------------------------------------------------------------------------

    void quickKeys_data()
    {
        // Each row sends one key to one kind of control that is bound to a field of the address
        // row.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("swallowed");
        QTest::addColumn<QVariant>("field"); // the bound field afterwards; "old" = untouched
        const QVariant untouched = QStringLiteral("old");
        const int none = Qt::NoModifier;
        // Space on a date edit sets the field to today and swallows the key. Return is handled but
        // passed on, and digits and Ctrl+Space are left alone.
        QTest::newRow("date space") << "date" << int(Qt::Key_Space) << none << true << true << QVariant(kToday);
        // "+" begins a count of days ("+1") and is typed.
        QTest::newRow("date plus") << "date" << int(Qt::Key_Plus) << none << false << false << untouched;
        // The asterisk counts only when it carries KeypadModifier.
        QTest::newRow("date keypad asterisk") << "date" << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << true << true
                                              << QVariant(kToday);
        QTest::newRow("date enter") << "date" << int(Qt::Key_Return) << none << true << false << untouched;
        QTest::newRow("date ctrl+space is the code list key")
            << "date" << int(Qt::Key_Space) << int(Qt::ControlModifier) << false << false << untouched;
        QTest::newRow("date digit") << "date" << int(Qt::Key_5) << none << false << false << untouched;
        // A date-and-time edit gets today's date and keeps its time of 14:45.
        QTest::newRow("date and time keeps the time")
            << "datetime" << int(Qt::Key_Space) << none << true << true << QVariant(QDateTime(kToday, QTime(14, 45)));
        QTest::newRow("time edit has no date") << "time" << int(Qt::Key_Space) << none << false << false << untouched;
        // Backspace on a non-editable combo empties the field to a null value and clears the
        // selection; an editable combo keeps Backspace for its text.
        QTest::newRow("combo backspace") << "combo" << int(Qt::Key_Backspace) << none << true << true << QVariant();
        QTest::newRow("combo enter") << "combo" << int(Qt::Key_Enter) << none << true << false << untouched;
        QTest::newRow("editable combo keeps backspace") << "editable" << int(Qt::Key_Backspace) << none << false << false << untouched;
        QTest::newRow("line edit") << "line" << int(Qt::Key_Space) << none << false << false << untouched;
    }

    void quickKeys()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, handled);
        QFETCH(bool, swallowed);
        QFETCH(QVariant, field);

        // Each kind of control writes its own field: DATUM for dates, OD for date and time, and
        // ID_MESTA for combos.
        QWidget window;
        QWidget* widget = nullptr;
        QString fieldName = QStringLiteral("DATUM");
        if (control == QLatin1String("date")) {
            auto* date = new DateEdit(&window);
            date->setDate(QDate(2020, 1, 1));
            widget = date;
        } else if (control == QLatin1String("datetime")) {
            auto* stamp = new DateTimeEdit(&window);
            stamp->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(14, 45)));
            widget = stamp;
            fieldName = QStringLiteral("OD");
        } else if (control == QLatin1String("time")) {
            auto* time = new TimeEdit(&window);
            time->setTime(QTime(8, 0));
            widget = time;
        } else if (control == QLatin1String("combo") || control == QLatin1String("editable")) {
            auto* box = new QComboBox(&window);
            box->addItems({QStringLiteral("Praha"), QStringLiteral("Brno")});
            box->setCurrentIndex(1);
            box->setEditable(control == QLatin1String("editable"));
            widget = box;
            fieldName = QStringLiteral("ID_MESTA");
        } else {
            widget = new QLineEdit(&window);
        }
        // A marker value shows whether the helper wrote the field.
        const QVariant marker = fieldName == QLatin1String("ID_MESTA") ? QVariant(7)
                                : fieldName == QLatin1String("OD")     ? QVariant(QDateTime(QDate(2000, 1, 1), QTime(1, 0)))
                                                                       : QVariant(QDate(2000, 1, 1));
        // The row is put in edit mode with the marker written, so any change made by the helper
        // shows as a value other than the marker.
        m_adresa->edit();
        m_adresa->setValue(fieldName, marker);
        const FieldRef ref{m_adresa.get(), fieldName};

        // Only Space carries a text, as a real key press would.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers),
                              key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        const KeyHandling result = RychleKlavesyEditu(widget, event, ref);
        QCOMPARE(result.handled, handled);
        QCOMPARE(result.swallowed, swallowed);
        // A row marked old expects the marker to still be there.
        const QVariant expected = field == QVariant(QStringLiteral("old")) ? marker : field;
        QCOMPARE(m_adresa->value(fieldName), expected);
        // When today was written, the date edit shows it too, and so does the date-and-time edit,
        // with 14:45 kept.
        if (auto* edit = qobject_cast<DateEdit*>(widget); edit && field.isValid() && field != QVariant(QStringLiteral("old")))
            QCOMPARE(edit->date(), kToday);
        if (auto* edit = qobject_cast<DateTimeEdit*>(widget); edit && field.isValid() && field != QVariant(QStringLiteral("old")))
            QCOMPARE(edit->dateTime(), QDateTime(kToday, QTime(14, 45)));
        // A swallowed key leaves the combo with no current item, index -1; otherwise Brno stays at
        // index 1.
        if (auto* box = qobject_cast<QComboBox*>(widget))
            QCOMPARE(box->currentIndex(), swallowed ? -1 : 1);
        // None of the rows shows a message.
        QVERIFY(m_dialogs->shown().isEmpty());
        // Cancelling drops the marker, so the next row starts from the stored record.
        m_adresa->cancel();
    }

    // installRychleKlavesyEditu filters the edit's keys. Space is swallowed after setting today,
    // so the earlier counter sees nothing, while Up is passed on and counted once.
    void quickKeysInstalledSwallowOnlyTheirKeys()
    {
        QWidget window;
        auto* edit = new DateEdit(&window);
        edit->setDate(QDate(2020, 1, 1));
        KeyCounter counter;
        edit->installEventFilter(&counter);
        installRychleKlavesyEditu(edit);
        window.show();
        QTest::keyClick(edit, Qt::Key_Space);
        QCOMPARE(edit->date(), kToday);
        QCOMPARE(counter.presses, 0);
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(counter.presses, 1);
    }

    // Closing the address dataset makes writing DATUM fail. The key is still swallowed, and the
    // failure comes back as a shown message rather than an exception out of the call.
    void quickKeyFailureIsShown()
    {
        DateEdit edit;
        edit.setDate(QDate(2020, 1, 1));
        m_adresa->close();
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        const KeyHandling result = RychleKlavesyEditu(&edit, event, {m_adresa.get(), QStringLiteral("DATUM")});
        QVERIFY(result.swallowed);
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze nastavit dnešní datum.")));
    }

    // --- calculator hook and time entry -----------------------------------------------------

    void focusedEditableWidget_data()
    {
        // A widget counts as editable when it accepts typing. A read-only line edit, a grid whose
        // current cell is not editable, and a button do not.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("editable");
        QTest::newRow("line edit") << "edit" << true;
        QTest::newRow("read-only line edit") << "readOnly" << false;
        QTest::newRow("spin box") << "spin" << true;
        QTest::newRow("editable grid cell") << "grid" << true;
        QTest::newRow("read-only grid cell") << "gridReadOnly" << false;
        QTest::newRow("button") << "button" << false;
    }

    void focusedEditableWidget()
    {
        QFETCH(QString, focus);
        QFETCH(bool, editable);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new QLineEdit(&window);
        edit->setObjectName(QStringLiteral("edit"));
        auto* readOnly = new QLineEdit(&window);
        readOnly->setObjectName(QStringLiteral("readOnly"));
        readOnly->setReadOnly(true);
        auto* spin = new QSpinBox(&window);
        spin->setObjectName(QStringLiteral("spin"));
        // Cell (1,1) is editable and (0,0) is locked; the grid's current cell decides the result
        // for the two grid rows.
        QStandardItemModel model(2, 2);
        model.setItem(1, 1, new QStandardItem(QStringLiteral("x")));
        auto* locked = new QStandardItem(QStringLiteral("y"));
        locked->setEditable(false);
        model.setItem(0, 0, locked);
        auto* grid = new QTableView(&window);
        grid->setObjectName(QStringLiteral("grid"));
        grid->setModel(&model);
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        button->setObjectName(QStringLiteral("button"));
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(readOnly), static_cast<QWidget*>(spin),
                           static_cast<QWidget*>(grid), static_cast<QWidget*>(button)})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The read-only grid row focuses the same grid with cell (0,0) current. Every other row
        // focuses the widget of its name, with the grid on (1,1).
        const QString target = focus == QLatin1String("gridReadOnly") ? QStringLiteral("grid") : focus;
        grid->setCurrentIndex(model.index(focus == QLatin1String("gridReadOnly") ? 0 : 1, focus == QLatin1String("gridReadOnly") ? 0 : 1));
        QWidget* focused = window.findChild<QWidget*>(target);
        focused->setFocus();
        // The function returns the focused widget only when it is editable, and nullptr otherwise.
        QCOMPARE(kvoro::focusedEditableWidget(&window), editable ? focused : nullptr);
    }

    // Return finishes the entry, so 830 becomes 08:30. A digit typed after that is appended to
    // 08:30, and the text 08:309 is kept as typed and reported as an invalid time.
    void timeEntryNormalisesWhenFinished()
    {
        QLineEdit edit;
        installTimeEntry(&edit);
        edit.show();
        QTest::keyClicks(&edit, QStringLiteral("830"));
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.text(), QStringLiteral("08:30"));
        QTest::keyClicks(&edit, QStringLiteral("9"));
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.text(), QStringLiteral("08:309"));
        QVERIFY(m_dialogs->showed(QStringLiteral("08:309 není platný čas.")));
    }

    // --- free-text drop-down ----------------------------------------------------------------

    void dropDownOffersMatchingCities()
    {
        // The drop-down lists NAZEV_MESTA from the city dataset and writes picks into MESTO of the
        // address row, which must be in edit mode.
        CityForm form;
        m_adresa->edit();
        DropDownText dropDown(form.mesto, m_mesta.get(), QStringLiteral("NAZEV_MESTA"), {m_adresa.get(), QStringLiteral("MESTO")});

        // Matching ignores case: os selects Ostrava.
        QTest::keyClicks(form.mesto, QStringLiteral("os"));
        QVERIFY(dropDown.isListShown());
        QListView* list = dropDown.listWindow()->list();
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Ostrava"));
        // Right below the field, as wide as it, its border on the field's.
        const QPoint below = form.mesto->mapToGlobal(QPoint(0, form.mesto->height()));
        // The corner is two pixels up and left of the field's bottom-left point, and the field
        // keeps focus while the list is open.
        QCOMPARE(dropDown.listWindow()->geometry().topLeft(), below - QPoint(2, 2));
        QCOMPARE(dropDown.listWindow()->width(), form.mesto->width());
        QVERIFY(form.mesto->hasFocus());

        // osx matches no city, so the list hides. Down opens it again by hand, and Escape closes
        // only the list, not the form, leaving the typed text.
        QTest::keyClicks(form.mesto, QStringLiteral("x"));
        QVERIFY(!dropDown.isListShown());
        QTest::keyClick(form.mesto, Qt::Key_Down);
        QVERIFY(dropDown.isListShown());
        QTest::keyClick(form.mesto, Qt::Key_Escape);
        QVERIFY(!dropDown.isListShown());
        QVERIFY(form.window.isVisible());
        QCOMPARE(form.mesto->text(), QStringLiteral("osx"));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void dropDownPicksByClickOrEnter()
    {
        CityForm form;
        m_adresa->edit();
        DropDownText dropDown(form.mesto, m_mesta.get(), QStringLiteral("NAZEV_MESTA"), {m_adresa.get(), QStringLiteral("MESTO")});
        QSignalSpy typed(form.mesto, &QLineEdit::textEdited);

        // The list holds all four cities in name order, so row 3 is Praha whatever was typed.
        QTest::keyClicks(form.mesto, QStringLiteral("o"));
        QListView* list = dropDown.listWindow()->list();
        const QModelIndex praha = list->model()->index(3, list->modelColumn());
        QCOMPARE(praha.data().toString(), QStringLiteral("Praha"));
        // A click copies the city into the field and into MESTO, hides the list and leaves focus
        // in the field.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(praha).center());
        QCOMPARE(form.mesto->text(), QStringLiteral("Praha"));
        QCOMPARE(m_adresa->value(QStringLiteral("MESTO")).toString(), QStringLiteral("Praha"));
        QCOMPARE(typed.last().first().toString(), QStringLiteral("Praha")); // a binder hears it as typed
        QVERIFY(!dropDown.isListShown());
        QVERIFY(form.mesto->hasFocus());

        form.mesto->clear();
        QTest::keyClicks(form.mesto, QStringLiteral("o"));
        QTest::keyClick(form.mesto, Qt::Key_Down); // Olomouc → Ostrava
        // Return takes the selected city, as a click does.
        QTest::keyClick(form.mesto, Qt::Key_Return);
        QCOMPARE(form.mesto->text(), QStringLiteral("Ostrava"));
        QCOMPARE(m_adresa->value(QStringLiteral("MESTO")).toString(), QStringLiteral("Ostrava"));
    }

    void dropDownLeavingTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("vzdyZeSeznamu");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("added");
        // With the always-from-list option on, a prefix is completed to the first city in name
        // order that starts with it, so O gives Olomouc, not Ostrava. With the option off, the
        // prefix stays and is added as a city. A text that matches no city is added either way, an
        // exact match is not added again, and a text that differs only in case counts as new, so
        // brno is added beside Brno.
        QTest::newRow("prefix completed from the list") << "pra" << true << "Praha" << false;
        QTest::newRow("first city with the prefix") << "O" << true << "Olomouc" << false;
        QTest::newRow("prefix kept as a new city") << "pra" << false << "pra" << true;
        QTest::newRow("unknown city added even from the list") << "Plzen" << true << "Plzen" << true;
        QTest::newRow("known city not added twice") << "Brno" << false << "Brno" << false;
        QTest::newRow("other case is another text") << "brno" << false << "brno" << true;
        QTest::newRow("empty field adds nothing") << "" << true << "" << false;
    }

    void dropDownLeavingTheField()
    {
        QFETCH(QString, typed);
        QFETCH(bool, vzdyZeSeznamu);
        QFETCH(QString, kept);
        QFETCH(bool, added);
        // The option is static and is set before the drop-down is built; init turns it back on for
        // the next slot.
        aEditDropDownForm::setVzdyZeSeznamu(vzdyZeSeznamu);
        CityForm form;
        m_adresa->edit();
        DropDownText dropDown(form.mesto, m_mesta.get(), QStringLiteral("NAZEV_MESTA"), {m_adresa.get(), QStringLiteral("MESTO")});
        QTest::keyClicks(form.mesto, typed);
        // Moving focus to the other field is what leaves the city field and triggers completion
        // and adding.
        form.jiny->setFocus(Qt::TabFocusReason);

        QVERIFY(!dropDown.isListShown());
        QCOMPARE(form.mesto->text(), kept);
        // Four cities at the start, five when the text was added.
        QCOMPARE(cityCount(), added ? 5 : 4);
        if (!kept.isEmpty()) {
            // Exactly one row carries the kept text, so it was not stored twice.
            QCOMPARE(cityCount(kept), 1);
            // The code list was re-read: the new city is offered from now on.
            QVERIFY(m_mesta->locate(QStringLiteral("NAZEV_MESTA"), kept));
            QVERIFY(!m_mesta->value(QStringLiteral("ID")).isNull());
        }
        if (kept != typed) // a completed text reaches the row as well
            QCOMPARE(m_adresa->value(QStringLiteral("MESTO")).toString(), kept);
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void dropDownTextThatDoesNotFit()
    {
        // With the option off, a 41-character text is tried as a new city. NAZEV_MESTA holds only
        // 40, so the insert fails with a message, the city list is left browsing its four rows,
        // and no row is added in the database.
        aEditDropDownForm::setVzdyZeSeznamu(false);
        CityForm form;
        m_adresa->edit();
        DropDownText dropDown(form.mesto, m_mesta.get(), QStringLiteral("NAZEV_MESTA"), {m_adresa.get(), QStringLiteral("MESTO")});
        QTest::keyClicks(form.mesto, QString(41, QLatin1Char('x')));
        form.jiny->setFocus(Qt::TabFocusReason);
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze přidat text do databáze.")));
        QCOMPARE(m_mesta->state(), TMyIBDataSet::State::Browse);
        QCOMPARE(m_mesta->recordCount(), 4);
        QCOMPARE(cityCount(), 4);
    }

    // The list appears only while the bound row is in edit mode. pra typed on a browsed row shows
    // nothing, and one more letter after edit() opens it.
    void dropDownOnlyWhileTheRowIsEdited()
    {
        CityForm form;
        DropDownText dropDown(form.mesto, m_mesta.get(), QStringLiteral("NAZEV_MESTA"), {m_adresa.get(), QStringLiteral("MESTO")});
        QTest::keyClicks(form.mesto, QStringLiteral("pra"));
        QVERIFY(!dropDown.isListShown());
        m_adresa->edit();
        QTest::keyClicks(form.mesto, QStringLiteral("h"));
        QVERIFY(dropDown.isListShown());
    }

    // A drop-down whose dataset cannot be opened shows one message for the two letters typed. From
    // then on every drop-down stays closed, including one over a working dataset, until
    // resetFailure() is called; the failure is shared, not kept per field.
    void dropDownSwitchesOffAfterAFailedOpen()
    {
        CityForm form;
        m_adresa->edit();
        TMyIBDataSet broken(&m_db);
        broken.setSelectSql(QStringLiteral("select * from TST_NEEXISTUJE"));
        DropDownText bad(form.mesto, &broken, QStringLiteral("NAZEV_MESTA"));
        DropDownText good(form.jiny, m_mesta.get(), QStringLiteral("NAZEV_MESTA"));

        QTest::keyClicks(form.mesto, QStringLiteral("pr"));
        QCOMPARE(m_dialogs->shown().size(), 1);
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze otevřít DropDown seznam.")));
        form.jiny->setFocus(Qt::TabFocusReason);
        m_dialogs->clear();
        QTest::keyClicks(form.jiny, QStringLiteral("pr"));
        QVERIFY(!good.isListShown());

        DropDownText::resetFailure();
        QTest::keyClicks(form.jiny, QStringLiteral("a"));
        QVERIFY(good.isListShown());
    }

    void dropDownContextMenu()
    {
        // While it is set, the option is read from and written to this ini file in the test's
        // program folder.
        IniFile ini(m_folder.filePath(QStringLiteral("kvoro.ini")));
        aEditDropDownForm::setIniFile(&ini);
        CityForm form;
        m_adresa->edit();
        DropDownText dropDown(form.mesto, m_mesta.get(), QStringLiteral("NAZEV_MESTA"), {m_adresa.get(), QStringLiteral("MESTO")});
        QTest::keyClicks(form.mesto, QStringLiteral("os"));
        aEditDropDownForm* list = dropDown.listWindow();
        // The option starts checked because init turned it on.
        QVERIFY(list->actionVzdyZeSeznamu()->isChecked());

        list->actionVzdyZeSeznamu()->setChecked(false);
        // Unchecking saves the option to the ini file at once. The section is looked up in upper
        // case and in mixed case, and both lookups must find it; the static option follows the
        // change.
        QVERIFY(ini.valueExists(QStringLiteral("AEDITDROPDOWNFORM"), QStringLiteral("ItemVzdyZeSeznamu")));
        QVERIFY(!ini.readBool(QStringLiteral("aEditDropDownForm"), QStringLiteral("ItemVzdyZeSeznamu"), true));
        QVERIFY(!aEditDropDownForm::VzdyZeSeznamu());

        list->actionSmazat()->trigger(); // the current row: Ostrava
        // Deleting removes Ostrava from the table and leaves three rows in the list.
        QCOMPARE(cityCount(QStringLiteral("Ostrava")), 0);
        QCOMPARE(list->list()->model()->rowCount(), 3);
        // Detached before ini goes out of scope; init also clears it in case a check fails
        // earlier.
        aEditDropDownForm::setIniFile(nullptr);
    }

    // --- default time -----------------------------------------------------------------------

    void defaultTime_data()
    {
        QTest::addColumn<QString>("stored"); // "-" = no key
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result"); // "-" = no key
        QTest::addColumn<QString>("warning");
        // The dialog edits one ini key. OK with the box checked stores the time as hh:mm, so 830
        // becomes 08:30 and 6 becomes 06:00. OK with the box unchecked removes the key, and Storno
        // leaves it untouched. An invalid time, or a checked box with no time, shows a warning,
        // writes nothing and keeps the dialog open.
        QTest::newRow("new time, typed short") << "-" << true << "830"
                                               << "BtnOK"
                                               << "08:30"
                                               << "";
        QTest::newRow("changed time") << "7:30" << true << "6"
                                      << "BtnOK"
                                      << "06:00"
                                      << "";
        QTest::newRow("unchecked removes the key") << "07:30" << false << ""
                                                   << "BtnOK"
                                                   << "-"
                                                   << "";
        QTest::newRow("storno keeps the key") << "07:30" << false << ""
                                              << "BtnStorno"
                                              << "07:30"
                                              << "";
        QTest::newRow("invalid time stays open") << "-" << true << "2500"
                                                 << "BtnOK"
                                                 << "-"
                                                 << "2500 není platný čas.";
        QTest::newRow("checked without a time") << "-" << true << ""
                                                << "BtnOK"
                                                << "-"
                                                << "Zadejte čas, který se má předvolit.";
    }

    void defaultTime()
    {
        QFETCH(QString, stored);
        QFETCH(bool, check);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, result);
        QFETCH(QString, warning);
        const QString path = m_folder.filePath(QStringLiteral("defaults.ini"));
        // Each row starts from an empty ini file and then writes the stored key if the row has
        // one.
        QFile::remove(path);
        IniFile ini(path);
        if (stored != QLatin1String("-"))
            ini.writeString(QStringLiteral("Zasilky"), QStringLiteral("TimeNakladkaOd"), stored);

        TaSetDefaultTimeForm dialog(ini, QStringLiteral("Zasilky"), QStringLiteral("TimeNakladkaOd"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zadání předvolené hodnoty"));
        dialog.show();
        QCOMPARE(dialog.checkBox()->isChecked(), stored != QLatin1String("-"));
        // A stored value is shown as hh:mm: both 7:30 and 07:30 appear as 07:30.
        QCOMPARE(dialog.timeEdit()->text(), stored == QLatin1String("-") ? QString() : QStringLiteral("07:30"));

        dialog.checkBox()->setChecked(check);
        // The time is cleared and retyped key by key, so an empty typed text leaves the field
        // empty.
        dialog.timeEdit()->clear();
        QTest::keyClicks(dialog.timeEdit(), typed);
        dialog.findChild<QPushButton*>(button)->click();

        // A fresh IniFile on the same path checks what reached the file, not what the dialog's
        // object holds.
        IniFile reread(path);
        QCOMPARE(reread.valueExists(QStringLiteral("Zasilky"), QStringLiteral("TimeNakladkaOd")), result != QLatin1String("-"));
        if (result != QLatin1String("-")) {
            QCOMPARE(reread.readString(QStringLiteral("Zasilky"), QStringLiteral("TimeNakladkaOd")), result);
            // storedTime must read the key back as the same time that parseTimeText gives for the
            // stored text.
            QCOMPARE(TaSetDefaultTimeForm::storedTime(reread, QStringLiteral("Zasilky"), QStringLiteral("TimeNakladkaOd")),
                     parseTimeText(result));
        }
        // The dialog closes on success and on Storno, and it stays visible only when a warning was
        // shown.
        QCOMPARE(dialog.isVisible(), !warning.isEmpty());
        QCOMPARE(m_dialogs->showed(warning.isEmpty() ? QStringLiteral("\x01") : warning), !warning.isEmpty());
    }

    // --- long text --------------------------------------------------------------------------

    void longTextWindow()
    {
        // Held in a QPointer so the window's deletion after OK can be seen.
        QPointer<TaDMMemoFrm> window = new TaDMMemoFrm;
        window->setWindowTitle(QStringLiteral("Rozšířený popis"));
        // Bound to POPIS of the open address row, the memo shows its two lines and is editable.
        window->setDataSource(m_adresa.get(), QStringLiteral("POPIS"));
        window->show();
        QPlainTextEdit* memo = window->memo();
        QCOMPARE(memo->toPlainText(), QStringLiteral("První řádek\ndruhý řádek"));
        QVERIFY(!memo->isReadOnly());
        // What a focus change may select is cleared by the window's own message.
        memo->selectAll();
        QVERIFY(memo->textCursor().hasSelection());
        // Delivering only the window's posted KvoroMessageEvent runs that message, which clears
        // the selection and puts the cursor at 0.
        QCoreApplication::sendPostedEvents(window, KvoroMessageEvent::eventType());
        QVERIFY(!memo->textCursor().hasSelection());
        QCOMPARE(memo->textCursor().position(), 0);

        // Typing puts the dataset into Edit and writes the new text to POPIS. The text goes in at
        // position 0, where the cursor was left.
        QTest::keyClicks(memo, QStringLiteral("Novy "));
        QCOMPARE(m_adresa->state(), TMyIBDataSet::State::Edit);
        QCOMPARE(m_adresa->value(QStringLiteral("POPIS")).toString(), QStringLiteral("Novy První řádek\ndruhý řádek"));

        m_adresa->cancel();
        // Once the dataset is closed, the memo turns read-only and empty.
        m_adresa->close();
        QVERIFY(memo->isReadOnly());
        QVERIFY(memo->toPlainText().isEmpty());

        // OK schedules the window for deferred deletion; delivering the DeferredDelete events
        // deletes it, and the QPointer turns null.
        window->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    // A list with its detail docked below: the splitter takes the list's place in the form.
    void dockPanelAndControlGroups()
    {
        QWidget form;
        form.setObjectName(QStringLiteral("aFormular"));
        auto* layout = new QVBoxLayout(&form);
        auto* top = new QLabel(QStringLiteral("hlavička"), &form);
        auto* list = new QTableView(&form);
        layout->addWidget(top);
        layout->addWidget(list);
        auto* detail = new QTableView;
        detail->setObjectName(QStringLiteral("Polozky"));
        // The detail is created without a parent. InitializeCisDockPanel puts the splitter at the
        // list's index 1 in the layout, with the list as its first pane and a captioned panel
        // holding the detail as its second.
        QSplitter* splitter = InitializeCisDockPanel(list, detail, QStringLiteral("Položky"));
        QCOMPARE(layout->indexOf(splitter), 1);
        QCOMPARE(layout->indexOf(list), -1);
        QCOMPARE(splitter->widget(0), list);
        QVERIFY(splitter->opaqueResize());
        auto* caption = splitter->widget(1)->findChild<QLabel*>();
        QCOMPARE(caption->text(), QStringLiteral("Položky"));
        // The caption shows the given title in bold.
        QVERIFY(caption->font().bold());
        // FormByControl finds the form from the detail through the splitter, and gives nullptr for
        // nullptr.
        QCOMPARE(FormByControl(detail), &form);
        QCOMPARE(FormByControl(nullptr), nullptr);

        auto* combo = new QComboBox(&form);
        // NastavEnable switches every listed control, and a disabled combo's base colour becomes
        // the form's window colour.
        NastavEnable({combo, top}, false);
        QVERIFY(!combo->isEnabled() && !top->isEnabled());
        QCOMPARE(combo->palette().color(QPalette::Disabled, QPalette::Base), form.palette().color(QPalette::Window));
        NastavVisible({top}, false);
        QVERIFY(top->isHidden());

        QMenu menu;
        QAction* plain = menu.addAction(QStringLiteral("Nový"));
        QMenu* sub = menu.addMenu(QStringLiteral("Tisk"));
        QAction* nested = sub->addAction(QStringLiteral("Sestava"));
        // NastavEnableSubItems reaches actions in submenus too, while NastavEnableItems changes
        // only the actions it is given.
        NastavEnableSubItems(&menu, false);
        QVERIFY(!plain->isEnabled() && !nested->isEnabled());
        NastavEnableItems({plain}, true);
        QVERIFY(plain->isEnabled() && !nested->isEnabled());
    }
};

KVORO_GUI_TEST_MAIN(TstEditing)
#include "tst_editing.moc"
