/*
 * Drives the transport editor, the plate editor and the transport list as a dispatcher would, over
 * a database session, and checks both what the forms show and what the database holds. init starts
 * a session and seeds the code lists a transport needs: currency, VAT rates, a numbering series,
 * two body types, and a tractor and a trailer kind. cleanup ends the session. Shown messages are
 * read through m_dialogs with showed and cleared before a step whose message is checked. committed
 * counts rows through a connection of its own, while stored and lastId read through the session.
 */
#include "app/AppForms.h"
#include "forwarding/TransportMarks.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsSPZEditForm.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/routines/DocumentNumbering.h"
#include "masterdata/CompanyPicker.h"
#include "tests/support/EditorTestKit.h"
#include "tests/support/ForwardingFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kvoro;

// The transport editor, its plates and its list driven as a dispatcher uses them, over a database
// restored from the shipped backup and filled with the few code lists a transport needs.
class TstTransportEditor : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Keys of the code-list rows that init creates for every test. The tests pass them on to
    // plates, editors and other cost rows.
    qint64 m_series = 0;
    qint64 m_home = 0;
    qint64 m_tarp = 0; // body types
    qint64 m_box = 0;
    qint64 m_tractorKind = 0;
    qint64 m_trailerKind = 0;

    // Opens a second connection over the same parameters, so it reads the database outside the
    // session's own connection. refusedDetailCommitsNothing relies on this to show a count of 0
    // after a refused save.
    qint64 committed(const QString& sql)
    {
        FbDatabase other;
        other.connect(db().params());
        return other.selectValue(sql).toLongLong();
    }

    // Builds a new fixture over the session database on each call; the helpers below simply
    // forward to it.
    test::ForwardingFixture fixture() { return test::ForwardingFixture(db()); }
    // extra is a column list and values the matching SQL literals, as in "DOPRAVCE, ICO" with
    // "'T', '11'".
    qint64 addCompany(const QString& name, const QString& extra = {}, const QString& values = {})
    {
        return fixture().addCompany(name, extra, values);
    }
    // A kind or body type of 0 is used for a plate without one. owner and trailer may be left as
    // null QVariants.
    qint64 addPlate(const QString& plate, qint64 kind, qint64 bodyType, const QVariant& owner = {}, const QVariant& trailer = {})
    {
        return fixture().addPlate(plate, kind, bodyType, owner, trailer);
    }

    // The pickers opened by the editor's buttons are reached as visible top-level windows by
    // object name. Returns null when no such window is shown.
    static QWidget* topLevelNamed(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == name)
                return w;
        }
        return nullptr;
    }

    // ZpravaAktualizace is set before show, so it is already in place when the editor opens.
    TsPrepravyEditForm* openEditor(EditMode mode, qint64 id = -1)
    {
        auto* editor = new TsPrepravyEditForm;
        editor->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
        return show(editor, mode, id);
    }
    TsPrepravyEditForm* newTransport()
    {
        TsPrepravyEditForm* editor = openEditor(EditMode::New);
        // Every new transport goes into the series created by init. The numbering tests expect its
        // saves to be numbered PRE/00001, PRE/00002 and so on.
        editor->setValue(QStringLiteral("ID_RADA"), m_series);
        return editor;
    }
    static QVariant value(TsPrepravyEditForm* editor, const char* field) { return editor->value(QString::fromLatin1(field)); }
    // Trims the value, so comparisons ignore surrounding blanks.
    static QString text(TsPrepravyEditForm* editor, const char* field) { return value(editor, field).toString().trimmed(); }

private slots:
    // Runs once per run, before any test opens a form from the menu or a picker.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // The session must be up before fixture() can reach its database.
        QVERIFY(startSession());
        test::ForwardingFixture codes = fixture();
        m_home = codes.homeCurrency();
        codes.addVatRates();
        m_series = codes.addTransportSeries(QStringLiteral("PRE"));
        m_tarp = codes.addBodyType(QStringLiteral("Plachta"));
        m_box = codes.addBodyType(QStringLiteral("Skříň"));
        m_tractorKind = codes.addVehicleKind(1, QStringLiteral("Tahač"), QStringLiteral("M"));
        m_trailerKind = codes.addVehicleKind(2, QStringLiteral("Návěs"), QStringLiteral("P"));
        // Messages shown while seeding are dropped, so each test sees only its own.
        m_dialogs->clear();
    }

    // QTest calls cleanup after every test function, including failed ones, so the session is
    // always ended.
    void cleanup() { endSession(); }

    // The class of a plate is its kind's; a plate without a kind is offered as either.
    void plateClassFollowsTheKind()
    {
        const qint64 tractor = addPlate(QStringLiteral("1T1 0001"), m_tractorKind, 0);
        const qint64 trailer = addPlate(QStringLiteral("1N1 0001"), m_trailerKind, 0);
        const qint64 plain = addPlate(QStringLiteral("1X1 0001"), 0, 0);
        // The plate view reports the kind's class letter, the same M and P that init passed to
        // addVehicleKind.
        QCOMPARE(stored(QStringLiteral("select MOTOR_PRIP from SPE_SEL_SPZ where ID = %1").arg(tractor)).toString(), QStringLiteral("M"));
        QCOMPARE(stored(QStringLiteral("select MOTOR_PRIP from SPE_SEL_SPZ where ID = %1").arg(trailer)).toString(), QStringLiteral("P"));
        // A plate without a kind has a null class, which is what lets the tractor picker offer it.
        QVERIFY(stored(QStringLiteral("select MOTOR_PRIP from SPE_SEL_SPZ where ID = %1").arg(plain)).isNull());
    }

    // A tractor with a usual trailer brings both plates and the trailer's body type; without one
    // the tractor's own body type stands. Typing a known plate finds it, an unknown one forgets it.
    void tractorFillsTrailerAndBodyType()
    {
        const qint64 trailer = addPlate(QStringLiteral("2N2 2222"), m_trailerKind, m_tarp);
        // The tractor's own body type is the box, but the expected body type below is the
        // trailer's tarp.
        const qint64 coupled = addPlate(QStringLiteral("1T1 1111"), m_tractorKind, m_box, {}, trailer);
        const qint64 solo = addPlate(QStringLiteral("3T3 3333"), m_tractorKind, m_box);
        TsPrepravyEditForm* editor = newTransport();

        editor->setValue(QStringLiteral("ID_TAHAC"), coupled);
        QCOMPARE(text(editor, "SPZT"), QStringLiteral("1T1 1111"));
        QCOMPARE(value(editor, "ID_NAVES").toLongLong(), trailer);
        QCOMPARE(text(editor, "SPZN"), QStringLiteral("2N2 2222"));
        QCOMPARE(text(editor, "DRUH_VOZU"), QStringLiteral("Plachta"));

        // Switching to a tractor without a trailer clears the trailer fields instead of keeping
        // the previous ones, and its own body type comes back.
        editor->setValue(QStringLiteral("ID_TAHAC"), solo);
        QCOMPARE(text(editor, "SPZT"), QStringLiteral("3T3 3333"));
        QVERIFY(value(editor, "ID_NAVES").isNull());
        QVERIFY(text(editor, "SPZN").isEmpty());
        QCOMPARE(text(editor, "DRUH_VOZU"), QStringLiteral("Skříň"));

        // type simulates typing into the plate box, so the editor's lookup by text runs as it
        // would for a user.
        auto* plate = control(editor, QStringLiteral("edSPZT"));
        type(plate, QStringLiteral("1T1 1111"));
        QCOMPARE(value(editor, "ID_TAHAC").toLongLong(), coupled);
        QCOMPARE(text(editor, "SPZT"), QStringLiteral("1T1 1111"));
        // An unknown plate keeps the typed text but drops the key, so the transport holds a free
        // plate with no record behind it.
        type(plate, QStringLiteral("9Z9 9999"));
        QVERIFY(value(editor, "ID_TAHAC").isNull());
        QCOMPARE(text(editor, "SPZT"), QStringLiteral("9Z9 9999"));
        editor->close();
    }

    // The plate's owner becomes the carrier only while no carrier is named.
    void carrierFromThePlateOwner_data()
    {
        QTest::addColumn<bool>("carrierSet");
        QTest::newRow("empty carrier") << false;
        QTest::newRow("carrier set") << true;
    }

    void carrierFromThePlateOwner()
    {
        QFETCH(bool, carrierSet);
        // Both companies are marked as carriers, each with its own ICO, so ICO and name show which
        // one was taken.
        const qint64 owner =
            addCompany(QStringLiteral("Vlastník vozu s.r.o."), QStringLiteral("DOPRAVCE, ICO"), QStringLiteral("'T', '11'"));
        const qint64 chosen =
            addCompany(QStringLiteral("Sjednaný dopravce a.s."), QStringLiteral("DOPRAVCE, ICO"), QStringLiteral("'T', '22'"));
        const qint64 tractor = addPlate(QStringLiteral("5T5 5555"), m_tractorKind, 0, owner);
        TsPrepravyEditForm* editor = newTransport();
        // When a carrier is named before the tractor, the owner of the plate must not replace it.
        if (carrierSet)
            editor->carrierPicker()->setCompany(chosen);
        editor->setValue(QStringLiteral("ID_TAHAC"), tractor);
        const qint64 expected = carrierSet ? chosen : owner;
        QCOMPARE(value(editor, "DOPRAVCE_ID").toLongLong(), expected);
        QCOMPARE(text(editor, "DOPRAVCE_NAZEV_FIRMY"),
                 carrierSet ? QStringLiteral("Sjednaný dopravce a.s.") : QStringLiteral("Vlastník vozu s.r.o."));
        QCOMPARE(text(editor, "DOPRAVCE_ICO"), carrierSet ? QStringLiteral("22") : QStringLiteral("11"));
        // City and mail are expected to be equal in both cases, so only ID, name and ICO tell the
        // two companies apart.
        QCOMPARE(text(editor, "DOPRAVCE_MESTO"), QStringLiteral("Olomouc"));
        QCOMPARE(text(editor, "DOPRAVCE_MAIL"), QStringLiteral("dispecink@example.cz"));
        editor->close();
    }

    // An inactive carrier is refused, whether picked or dropped, and the carrier named before stays.
    void inactiveCarrierIsRefused()
    {
        const qint64 active = addCompany(QStringLiteral("Rychlá doprava"), QStringLiteral("DOPRAVCE"), QStringLiteral("'T'"));
        const qint64 inactive =
            addCompany(QStringLiteral("Spící doprava"), QStringLiteral("DOPRAVCE, NEAKTIVNI, ICO"), QStringLiteral("'T', 'T', '99'"));
        TsPrepravyEditForm* editor = newTransport();
        // An active carrier is named first, so the later refusal can be seen in the fields.
        editor->carrierPicker()->setCompany(active);
        QCOMPARE(text(editor, "DOPRAVCE_NAZEV_FIRMY"), QStringLiteral("Rychlá doprava"));
        m_dialogs->clear();
        editor->carrierPicker()->setCompany(inactive);
        QVERIFY(m_dialogs->showed(QStringLiteral("Dopravce je označen jako neaktivní a nelze jej použít")));
        // After the inactive company is picked, the carrier key and ICO are left empty rather than
        // holding the active company's.
        QVERIFY(value(editor, "DOPRAVCE_ID").isNull());
        QVERIFY(text(editor, "DOPRAVCE_ICO").isEmpty());
        m_dialogs->clear();
        // dropCarrier reports refusal by returning false and shows the same message as picking
        // does.
        QVERIFY(!editor->dropCarrier(inactive));
        QVERIFY(m_dialogs->showed(QStringLiteral("Dopravce je označen jako neaktivní a nelze jej použít")));
        QVERIFY(editor->dropCarrier(active));
        QCOMPARE(value(editor, "DOPRAVCE_ID").toLongLong(), active);
        editor->close();
    }

    // A carrier name typed with a quote is looked up as typed; the tractor picker offers the
    // carrier's motor vehicles and plates without a kind, and a picked one fills the plates.
    void pickersOfferWhatFits()
    {
        const qint64 carrier = addCompany(QStringLiteral("Doprava O'Brien"), QStringLiteral("DOPRAVCE"), QStringLiteral("'T'"));
        // A name that differs only where the apostrophe stands, so a lookup that lost or replaced
        // the quote would find two rows.
        addCompany(QStringLiteral("Doprava OXBrien"), QStringLiteral("DOPRAVCE"), QStringLiteral("'T'"));
        const qint64 other = addCompany(QStringLiteral("Jiný dopravce"), QStringLiteral("DOPRAVCE"), QStringLiteral("'T'"));
        const qint64 trailer = addPlate(QStringLiteral("1N1 1000"), m_trailerKind, m_tarp, carrier);
        const qint64 tractor = addPlate(QStringLiteral("1T1 1000"), m_tractorKind, 0, carrier, trailer);
        addPlate(QStringLiteral("1X1 1000"), 0, 0, carrier);
        // A tractor of another carrier, which the picker must not offer.
        addPlate(QStringLiteral("2T2 2000"), m_tractorKind, 0, other);
        TsPrepravyEditForm* editor = newTransport();

        auto* name = control(editor, QStringLiteral("edDOPRAVCE_NAZEV_FIRMY"));
        // The carrier page is brought forward and the box focused before typing, so keyClicks
        // reach the box.
        editor->pages()->setCurrentWidget(editor->carrierPage());
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("O'Brien"));
        control<QPushButton>(editor, QStringLiteral("BtnDopravce"))->click();
        // settle lets the picker window open before it is looked up by name.
        settle();
        auto* companies = qobject_cast<TSabCiselnik*>(topLevelNamed(QStringLiteral("TaFirmyForm")));
        QVERIFY(companies);
        // Exactly one company matches the typed text with its apostrophe.
        QCOMPARE(companies->IBData()->recordCount(), 1);
        // Export hands the current record of the picker back to the editor.
        companies->BtnExportClick();
        settle();
        QCOMPARE(value(editor, "DOPRAVCE_ID").toLongLong(), carrier);
        QCOMPARE(text(editor, "DOPRAVCE_NAZEV_FIRMY"), QStringLiteral("Doprava O'Brien"));

        control<QPushButton>(editor, QStringLiteral("BtnTahac"))->click();
        settle();
        auto* plates = qobject_cast<TSabCiselnik*>(topLevelNamed(QStringLiteral("TsSPZForm")));
        QVERIFY(plates);
        QStringList offered;
        for (int row = 0; row < plates->IBData()->recordCount(); ++row)
            offered << plates->IBData()->valueAt(row, plates->IBData()->fieldIndex(QStringLiteral("SPZ"))).toString().trimmed();
        // Offered in this order: the carrier's tractor and its plate without a kind. The trailer
        // and the other carrier's tractor are left out.
        QCOMPARE(offered, (QStringList{QStringLiteral("1T1 1000"), QStringLiteral("1X1 1000")}));
        // The current row is moved to the tractor before export, because export takes the current
        // record.
        QVERIFY(plates->IBData()->locate(QStringLiteral("ID"), tractor));
        plates->BtnExportClick();
        settle();
        QCOMPARE(text(editor, "SPZT"), QStringLiteral("1T1 1000"));
        QCOMPARE(text(editor, "SPZN"), QStringLiteral("1N1 1000"));
        QCOMPARE(text(editor, "DRUH_VOZU"), QStringLiteral("Plachta"));
        // Picking and filling the plates produced no message with this text.
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze")));
        editor->close();
    }

    // A picked driver writes his name; typing over it leaves a free name without the driver's key.
    void driverNameIsFreeOnceTyped()
    {
        exec(QStringLiteral(
            "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 7, 'Jan', 'Novák')"));
        const qint64 driver = lastId(QStringLiteral("DOP_RIDICI"));
        TsPrepravyEditForm* editor = newTransport();
        editor->setValue(QStringLiteral("ID_RIDIC"), driver);
        // The picked driver is written surname first, then first name.
        QCOMPARE(text(editor, "RIDIC"), QStringLiteral("Novák Jan"));
        auto* box = control(editor, QStringLiteral("edRIDIC"));
        QCOMPARE(box->text(), QStringLiteral("Novák Jan"));
        // Typing over the name clears ID_RIDIC and keeps the typed text as a free name.
        type(box, QStringLiteral("Petr Cerny"));
        QVERIFY(value(editor, "ID_RIDIC").isNull());
        QCOMPARE(text(editor, "RIDIC"), QStringLiteral("Petr Cerny"));
        editor->close();
    }

    // A new agreement date takes that day's rate and recomputes the domestic price.
    void agreementDateRereadsTheRate()
    {
        const qint64 euro = fixture().addCurrency(QStringLiteral("EUR"));
        fixture().addRate(euro, QDate(2026, 1, 1), QStringLiteral("25"));
        fixture().addRate(euro, QDate(2026, 3, 1), QStringLiteral("24.5"));
        TsPrepravyEditForm* editor = newTransport();
        // A date between the two rate days takes the earlier rate, 25, once currency and amount
        // are given: 1000 × 25 = 25000.
        editor->setValue(QStringLiteral("DATUM_DOHODY"), QDate(2026, 2, 10));
        editor->setValue(QStringLiteral("MENA_ID"), euro);
        editor->setValue(QStringLiteral("CASTKA_VALUTY"), 1000);
        QCOMPARE(num(value(editor, "KURZ_ZADAVANY")), 25.0);
        QCOMPARE(num(value(editor, "CASTKA_DOMACI")), 25000.0);
        // Only the date changes, yet the rate moves to 24.5 and the domestic price to 1000 × 24.5
        // = 24500.
        editor->setValue(QStringLiteral("DATUM_DOHODY"), QDate(2026, 3, 5));
        QCOMPARE(num(value(editor, "KURZ_ZADAVANY")), 24.5);
        QCOMPARE(num(value(editor, "CASTKA_DOMACI")), 24500.0);
        editor->close();
    }

    // The agreed price keeps its 'C' item; the items make the invoiced price, which is the cost and,
    // with no consignments aboard, the loss; kilometres empty are the rest of the total. All of it
    // is stored in one save with the number of the series.
    void saveStoresTheWholeTransport()
    {
        TsPrepravyEditForm* editor = newTransport();
        // Entering the agreed price creates a single item flagged C.
        editor->setValue(QStringLiteral("CASTKA_VALUTY"), 8000);
        QCOMPARE(editor->items()->recordCount(), 1);
        QCOMPARE(editor->items()->valueAt(0, editor->items()->fieldIndex(QStringLiteral("FLAG"))).toString(), QStringLiteral("C"));
        editor->itemsGrid()->insertRow();
        editor->items()->setValue(QStringLiteral("POPIS"), QStringLiteral("Mýto"));
        editor->items()->setValue(QStringLiteral("CENA_ZAKLAD"), 500);
        // 8000 for the C item plus the 500 toll gives an invoiced 8500. With no revenue, profit is
        // −8500.
        QVERIFY(editor->itemsGrid()->postRow());
        QCOMPARE(num(value(editor, "CASTKA_DOMACI_FAKTUROVANA")), 8500.0);
        QCOMPARE(num(value(editor, "CELKEM_ZISK")), -8500.0);
        // A new price updates the C item instead of adding one: still two items, invoiced 9000 +
        // 500 = 9500.
        editor->setValue(QStringLiteral("CASTKA_VALUTY"), 9000);
        QCOMPARE(editor->items()->recordCount(), 2);
        QCOMPARE(num(value(editor, "CASTKA_VALUTY_FAKTUROVANA")), 9500.0);
        editor->setValue(QStringLiteral("UJETO_CELKEM"), 1200);
        editor->setValue(QStringLiteral("UJETO_S_NAKLADEM"), 900);
        // 1200 total minus 900 with a load leaves 300 empty.
        QCOMPARE(value(editor, "UJETO_BEZ_NAKLADU").toInt(), 300);
        editor->otherCostsGrid()->insertRow();
        editor->otherCosts()->setValue(QStringLiteral("POPIS"), QStringLiteral("Parkování"));
        editor->otherCosts()->setValue(QStringLiteral("MENA_ID"), m_home);
        editor->otherCosts()->setValue(QStringLiteral("CASTKA_VALUTY"), 300);
        // In the home currency, 300 converts to 300.
        QCOMPARE(num(editor->otherCosts()->value(QStringLiteral("CASTKA_DOMACI"))), 300.0);
        QVERIFY(editor->otherCostsGrid()->postRow());

        // One save stores the header, both items and the other cost.
        QVERIFY(editor->Zapsat());
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY")), 1);
        // The first number of series PRE, padded to five digits.
        QCOMPARE(stored(QStringLiteral("select CISLO_PREPRAVY from SPE_PREPRAVY")).toString(), QStringLiteral("PRE/00001"));
        // Total cost and loss are stored equal to the invoiced 9500.
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_NAKLADY from SPE_PREPRAVY"))), 9500.0);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_ZISK from SPE_PREPRAVY"))), -9500.0);
        QCOMPARE(stored(QStringLiteral("select UJETO_BEZ_NAKLADU from SPE_PREPRAVY")).toInt(), 300);
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY_FAKT_POL")), 2);
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY_OST_NAKLADY")), 1);
        QCOMPARE(num(value(editor, "CELKEM_NAKLADY")), 9500.0);
    }

    // A detail the database refuses stops the save on its page; nothing of the transport is stored.
    void refusedDetailCommitsNothing()
    {
        TsPrepravyEditForm* editor = newTransport();
        editor->otherRevenuesGrid()->insertRow();
        editor->otherRevenues()->setValue(QStringLiteral("POPIS"), QStringLiteral("Záloha"));
        // A currency that does not exist: the foreign key refuses the row.
        editor->otherRevenues()->setValue(QStringLiteral("MENA_ID"), 999999);
        // postRow accepts the row in the editor; the database only refuses it at save.
        QVERIFY(editor->otherRevenuesGrid()->postRow());
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze uložit seznam ostatních výnosů.")));
        // The editor brings forward the page that holds the refused list.
        QCOMPARE(editor->pages()->currentWidget(), editor->otherRevenuesGrid()->parentWidget());
        // The header is not stored either, so the refused save leaves nothing in the database.
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY")), 0);
        // Corrected, the same editor stores it all.
        editor->otherRevenues()->edit();
        editor->otherRevenues()->setValue(QStringLiteral("MENA_ID"), m_home);
        QVERIFY(editor->otherRevenuesGrid()->postRow());
        // The same editor saves successfully after the correction, with no reopening.
        QVERIFY(editor->Zapsat());
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY_OST_VYNOSY")), 1);
    }

    // A number the editor proposed and that another transport holds meanwhile is replaced by a
    // fresh one; a number the user typed and that is taken is refused.
    void takenNumbers()
    {
        // Another workstation typed number 1 without moving the series on.
        exec(QStringLiteral("insert into SPE_PREPRAVY (ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_PREPRAVY) values (%1, 'PRE', 1, 2026, "
                            "'PRE/00001')")
                 .arg(m_series));
        TsPrepravyEditForm* proposed = newTransport();
        // The proposed number 1 is already taken, so the save ends with 2 instead of failing.
        QVERIFY(proposed->Zapsat());
        QCOMPARE(value(proposed, "CISLO_V_RADE").toInt(), 2);
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_PREPRAVY where CISLO_PREPRAVY = 'PRE/00002'")).toInt(), 1);

        TsPrepravyEditForm* typed = newTransport();
        // A number typed by the user is not replaced when it is taken; the save is refused
        // instead.
        typed->setValue(QStringLiteral("CISLO_V_RADE"), 1);
        m_dialogs->clear();
        QVERIFY(!typed->Zapsat());
        // A typed number another transport holds is refused in words, never the engine's.
        QVERIFY(m_dialogs->showed(
            QStringLiteral("Nelze uložit hlavičku záznamu. Číslo přepravy je v této řadě již obsazeno jinou přepravou.")));
        // After the refusal the typed number stays in the field.
        QCOMPARE(value(typed, "CISLO_V_RADE").toInt(), 1);
        // Two transports are stored: the one inserted above and the one saved with number 2.
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY")), 2);
        // A free typed number is stored as typed, here PRE/00007.
        typed->setValue(QStringLiteral("CISLO_V_RADE"), 7);
        QVERIFY(typed->Zapsat());
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY where CISLO_PREPRAVY = 'PRE/00007'")), 1);
    }

    // Another workstation stores the number this transport would get and the ones after it,
    // typed there with the series' counter left alone, several in a row: the save still stores,
    // with the next free number, and shows nothing of the server's text.
    void numberTakenSeveralTimes()
    {
        TsPrepravyEditForm* editor = newTransport();
        // A second connection plays the other workstation.
        FbDatabase other;
        other.connect(db().params());
        // Stores numbers 1, 2 and 3; arg(number, 5, 10, '0') pads 3 to 00003, as in PRE/00003.
        for (const int number : {1, 2, 3})
            other.executeImmediate(QStringLiteral("insert into SPE_PREPRAVY (ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_PREPRAVY) values "
                                                  "(%1, 'PRE', %2, 2026, 'PRE/%3')")
                                       .arg(m_series)
                                       .arg(number)
                                       .arg(number, 5, 10, QLatin1Char('0')));
        m_dialogs->clear();
        QVERIFY(editor->Zapsat());
        // The save moves past all three taken numbers and lands on 4.
        QCOMPARE(value(editor, "CISLO_V_RADE").toInt(), 4);
        // Four distinct numbers means no number was stored twice.
        QCOMPARE(committed(QStringLiteral("select count(distinct CISLO_PREPRAVY) from SPE_PREPRAVY")), 4);
        // No message with this text was shown.
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));
        other.disconnect();
    }

    // The keys New and Delete act on the list of the page in front; a page without a list takes none.
    void rowKeysFollowThePageInFront()
    {
        TsPrepravyEditForm* editor = newTransport();
        editor->pages()->setCurrentWidget(editor->otherCostsGrid()->parentWidget());
        // With the other costs page in front, New inserts a row into other costs.
        editor->ActionNew()->trigger();
        editor->otherCosts()->setValue(QStringLiteral("POPIS"), QStringLiteral("Mýto")); // a row left blank would be dropped
        QVERIFY(editor->otherCostsGrid()->postRow());
        editor->pages()->setCurrentWidget(editor->itemsPage());
        editor->ActionNew()->trigger();
        editor->items()->setValue(QStringLiteral("POPIS"), QStringLiteral("Přeprava"));
        QVERIFY(editor->itemsGrid()->postRow());
        editor->pages()->setCurrentWidget(editor->carrierPage());
        // The carrier page has no list, so New adds nothing; the counts below stay 1, 1 and 0.
        editor->ActionNew()->trigger();
        QCOMPARE(editor->otherCosts()->recordCount(), 1);
        QCOMPARE(editor->items()->recordCount(), 1);
        QCOMPARE(editor->otherRevenues()->recordCount(), 0);
        // The new row belongs to the transport and takes the next line number.
        QCOMPARE(editor->otherCosts()->value(QStringLiteral("ID_PREPRAVY")), editor->value(QStringLiteral("ID")));
        // The first row of the list takes line number 1.
        QCOMPARE(editor->otherCosts()->value(QStringLiteral("CISLO_RADKU")).toInt(), 1);

        editor->pages()->setCurrentWidget(editor->otherCostsGrid()->parentWidget());
        // Delete removes the row on the page in front and leaves the items alone.
        editor->ActionDelete()->trigger();
        QCOMPARE(editor->otherCosts()->recordCount(), 0);
        QCOMPARE(editor->items()->recordCount(), 1);
        // The rows are never saved, so Zmeneno is reset before close.
        editor->Zmeneno = false;
        editor->close();
    }

    // A code list changed elsewhere is read again by the editor that offers it, keeping the record's
    // values.
    void changedCodeListIsReadAgain()
    {
        TsPrepravyEditForm* editor = newTransport();
        auto* currencies = editor->findChild<QComboBox*>(QStringLiteral("cbMENA_ID"));
        QVERIFY(currencies);
        const int before = currencies->count();
        fixture().addCurrency(QStringLiteral("USD"));
        // Posts the refresh message the currency editor sends. processEvents delivers it to the
        // open transport editor.
        PostRefreshEvent(QStringLiteral("TaMenyEditForm"), ALL_MENY_CHANGE);
        QCoreApplication::processEvents();
        // The list now has one more entry, the currency just added.
        QCOMPARE(currencies->count(), before + 1);
        QVERIFY(currencies->findText(QStringLiteral("USD")) >= 0);
        // The record's currency is still the home currency after the list is reread.
        QCOMPARE(editor->value(QStringLiteral("MENA_ID")).toLongLong(), m_home);
        editor->Zmeneno = false;
        editor->close();
    }

    // A locked transport opens for reading only.
    void lockedTransportIsReadOnly()
    {
        // UZAVRENO 'T' marks the transport as locked.
        exec(QStringLiteral("insert into SPE_PREPRAVY (ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_PREPRAVY, UZAVRENO, DATUM_DOHODY, ID_FIRMY, "
                            "ID_STREDISKA, ZADAL) values (%1, 'PRE', 5, 2026, 'PRE/00005', 'T', current_date, 1, 1, 'SYSDBA')")
                 .arg(m_series));
        TsPrepravyEditForm* editor = openEditor(EditMode::Edit, lastId(QStringLiteral("SPE_PREPRAVY")));
        // Opening it announces that it is read-only.
        QVERIFY(m_dialogs->showed(QStringLiteral("Doklad je otevřen pouze pro čtení")));
        QVERIFY(!editor->BtnZapsat()->isEnabled());
        QVERIFY(!editor->BtnZapsatDalsi()->isEnabled());
        // Its lists take no row either, by key or by button.
        editor->pages()->setCurrentWidget(editor->itemsPage());
        // On the items page, New adds no row to a locked transport.
        editor->ActionNew()->trigger();
        QCOMPARE(editor->items()->recordCount(), 0);
        QVERIFY(!editor->itemsGrid()->actionNew()->isEnabled());
        QVERIFY(!editor->otherCostsGrid()->actionNew()->isEnabled());
        editor->close();
    }

    // The export mark goes only to imported transports; clearing reaches every selected one; an
    // empty or malformed key list changes nothing.
    void exportMarks()
    {
        // 101 is imported. 102 is not, but is already marked for export.
        exec(QStringLiteral("insert into SPE_PREPRAVY (ID, IMPORTOVANO) values (101, 'T')"));
        exec(QStringLiteral("insert into SPE_PREPRAVY (ID, IMPORTOVANO, EXPORTOVAT) values (102, 'F', 'T')"));
        // Both end marked: 101 gets the mark, and 102 already had it.
        QVERIFY(OznacitExportPreprav(db(), QStringLiteral("(101,102)"), true));
        QCOMPARE(stored(QStringLiteral("select list(EXPORTOVAT, '') from (select EXPORTOVAT from SPE_PREPRAVY order by ID)")).toString(),
                 QStringLiteral("TT"));
        // Clearing reaches both, whether imported or not.
        QVERIFY(OznacitExportPreprav(db(), QStringLiteral("(101,102)"), false));
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_PREPRAVY where EXPORTOVAT = 'F'")).toInt(), 2);
        m_dialogs->clear();
        // An empty key list returns false with a message and changes nothing.
        QVERIFY(!OznacitExportPreprav(db(), QString(), true));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nejsou vybrány žádné položky k nastavení exportu")));
        // A key list that is not a plain parenthesised list is refused. The count of marked rows
        // staying 0 shows that nothing was changed.
        QVERIFY(!OznacitExportPreprav(db(), QStringLiteral("(101) or (1=1)"), true));
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_PREPRAVY where EXPORTOVAT = 'T'")).toInt(), 0);
    }

    // The list opens from the menu with what the consignments aboard bring, each consignment counted
    // once however many legs it has on the transport, and locks the selected transport.
    void listShowsConsignmentsAndLocks()
    {
        exec(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV) values ('EXW')"));
        const qint64 terms = lastId(QStringLiteral("SPE_DODACI_PODMINKY"));
        // Two consignments with revenue, cost and profit of 1000, 400, 600 and 500, 200, 300.
        for (const char* amounts : {"1000, 400, 600", "500, 200, 300"})
            exec(QStringLiteral("insert into SPE_ZASILKY (ID_DODACI_PODMINKY, CELKEM_VYNOSY, CELKEM_NAKLADY, CELKEM_ZISK) values (%1, %2)")
                     .arg(terms)
                     .arg(QString::fromLatin1(amounts)));
        const qint64 second = lastId(QStringLiteral("SPE_ZASILKY"));
        exec(QStringLiteral("insert into SPE_PREPRAVY (ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_PREPRAVY, CELKEM_VYNOSY, CELKEM_ZISK) "
                            "values (%1, 'PRE', 1, 2026, 'PRE/00001', 1500, 1500)")
                 .arg(m_series));
        const qint64 transport = lastId(QStringLiteral("SPE_PREPRAVY"));
        // The first consignment is linked once and the second twice, as two legs on the same
        // transport.
        for (qint64 consignment : {second - 1, second, second})
            exec(QStringLiteral(
                     "insert into SPE_VAZEBNI_ZAS_PRE (ID, ID_ZASILKA, ID_PREPRAVA) values (gen_id(GEN_SPE_VAZEBNI_ZAS_PRE_ID, 1), "
                     "%1, %2)")
                     .arg(consignment)
                     .arg(transport));
        auto* list = m_session->openFromMenu<TsPrepravyForm>(QStringLiteral("actPrepravy"));
        QVERIFY(list);
        settle();
        TMyIBDataSet* rows = list->IBData();
        QVERIFY(rows->locate(QStringLiteral("ID"), transport));
        // 1000 + 500 = 1500. Counting the second consignment twice would give 2000.
        QCOMPARE(num(rows->value(QStringLiteral("VYNOS_ZASILEK"))), 1500.0);
        // Costs 400 + 200 = 600 and profit 600 + 300 = 900, again with each consignment counted
        // once.
        QCOMPARE(num(rows->value(QStringLiteral("NAKLAD_ZASILEK"))), 600.0);
        QCOMPARE(num(rows->value(QStringLiteral("ZISK_ZASILEK"))), 900.0);
        // The transport's own revenue and profit are both 1500, and the expected profitability is
        // 100.
        QCOMPARE(rows->value(QStringLiteral("ZISKOVOST")).toDouble(), 100.0);
        // Locks the current row, the transport located above.
        list->UzamknoutClick();
        QCOMPARE(stored(QStringLiteral("select UZAVRENO from SPE_PREPRAVY where ID = %1").arg(transport)).toString(), QStringLiteral("T"));
        list->close();
    }

    // A plate needs its text; Backspace in the owner box forgets the owner.
    void plateEditor()
    {
        const qint64 owner = addCompany(QStringLiteral("Dopravce Sever"), QStringLiteral("DOPRAVCE"), QStringLiteral("'T'"));
        auto* editor = new TsSPZEditForm;
        editor->ZpravaAktualizace = SPE_SPZ_CHANGE;
        show(editor, EditMode::New);
        // Saving without a plate text is refused with the message checked below.
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("SPZ musí být zadána."));
        type(control(editor, QStringLiteral("edSPZ")), QStringLiteral("7B7 7777"));
        editor->ownerPicker()->setCompany(owner);
        QVERIFY(editor->Zapsat());
        // The owner picked in the editor is stored with the plate.
        QCOMPARE(stored(QStringLiteral("select ID_FIRMY from SPE_SPZ where SPZ = '7B7 7777'")).toLongLong(), owner);
        editor->ownerPicker()->box()->setFocus();
        // Backspace in the owner box clears ID_FIRMY instead of editing the text.
        QTest::keyClick(editor->ownerPicker()->box(), Qt::Key_Backspace);
        QVERIFY(editor->IBDataEdit()->value(QStringLiteral("ID_FIRMY")).isNull());
        editor->close();
    }
};

KVORO_GUI_TEST_MAIN(TstTransportEditor)
#include "tst_transporteditor.moc"
