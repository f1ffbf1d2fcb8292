/*
 * The plate editor reads the plate with its owner's name joined in and writes only SPE_SPZ. It
 * adds a carrier picker for the owner and lookup combos for driver, vehicle kind, body type,
 * trailer and cost centre. Several lookup queries take parameters from the edited record
 * (:ID_RIDICI, :ID_SPZ_PRIPOJNE, :ID_FIRMY, :ID_STREDISKA). Because of that, the lookups are
 * reopened and the binder reloaded on first show, on each next record and whenever the owner
 * changes. An event filter on the picker and the combos turns Backspace into clearing that key
 * field.
 */
#include "forwarding/TsSPZEditForm.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/RecordLookups.h"
#include "masterdata/CompanyPicker.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kvoro {

TsSPZEditForm::TsSPZEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TsSPZEditForm"));
    setRecordName(QStringLiteral("SPZ"));
    // The owner's name comes along for the owner box; only the plate's own columns are written.
    setRelation(QStringLiteral("SPE_SPZ"),
                QStringLiteral("Select S.*, F.NAZEV_FIRMY from SPE_SPZ S left join ALL_FIRMY F on F.ID = S.ID_FIRMY where S.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_SPE_SPZ_ID");
    m_plate = addText(QStringLiteral("SPZ"), QStringLiteral("SPZ:"), 10);
    // The picker writes ID_FIRMY and shows NAZEV_FIRMY, which exists only because the relation
    // select joins it in.
    m_owner = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("NAZEV_FIRMY"));
    m_owner->setSearchByName(false);
    m_owner->setRole(CompanyRole::Dopravce);
    m_owner->addRow(formLayout(), QStringLiteral("Firma:"));
    // Filtered so that Backspace in the owner box clears the owner.
    m_owner->box()->installEventFilter(this);

    m_lookups = new RecordLookups(this);
    // Cost centres are those of the owner, plus the plate's own; the driver's list is limited to
    // the owner's drivers when it opens as a picker.
    TMyIBDataSet* drivers = m_lookups->add(QStringLiteral("IBDataRidici"),
                                           QStringLiteral("select ID, TRIM(PRIJMENI) || ' ' || TRIM(JMENO) as RIDIC from DOP_RIDICI "
                                                          "where (FLAGDEL = 'F') or (ID = :ID_RIDICI) order by 2"),
                                           QStringLiteral("Nelze otevřít seznam řidičů."));
    // The picker condition follows the owner: owner ID 42 gives "ID_FIRMY = 42"; with no owner or
    // a closed data set it is empty.
    QComboBox* driver = m_lookups->addComboWithCondition(
        formLayout(), QStringLiteral("ID_RIDICI"), QStringLiteral("Řidič:"), drivers, QStringLiteral("RIDIC"),
        QStringLiteral("TdRidiciForm"), [this] {
            const QVariant owner = IBDataEdit()->isOpen() ? IBDataEdit()->value(QStringLiteral("ID_FIRMY")) : QVariant();
            return owner.isNull() ? QString() : QStringLiteral("ID_FIRMY = ") + QString::number(owner.toLongLong());
        });
    TMyIBDataSet* kinds = m_lookups->add(QStringLiteral("IBDataDruhyVozidel"),
                                         QStringLiteral("select ID, NAZEV_DRUHU from DOP_DRUHY_VOZIDEL order by NAZEV_DRUHU"),
                                         QStringLiteral("Nelze otevřít seznam druhů vozidel."));
    QComboBox* kind = m_lookups->addCombo(formLayout(), QStringLiteral("ID_DRUHY_VOZIDEL"), QStringLiteral("Druh vozidla:"), kinds,
                                          QStringLiteral("NAZEV_DRUHU"), QStringLiteral("TdDruhyVozidelForm"));
    TMyIBDataSet* bodies = m_lookups->add(QStringLiteral("IBDataDruhyNastaveb"),
                                          QStringLiteral("select ID, DRUH_NASTAVBY from SPE_DRUHY_NASTAVEB_VOZU order by DRUH_NASTAVBY"),
                                          QStringLiteral("Nelze otevřít číselné řady druhů nástaveb vozu."));
    QComboBox* body = m_lookups->addCombo(formLayout(), QStringLiteral("ID_DRUHY_NASTAVEB_VOZU"), QStringLiteral("Druh nástavby:"), bodies,
                                          QStringLiteral("DRUH_NASTAVBY"), QStringLiteral("TsDruhyNastavebForm"));
    // Trailers are plates marked 'P' or unmarked, plus the record's current trailer, so a current
    // trailer that no longer matches still shows.
    TMyIBDataSet* trailers = m_lookups->add(
        QStringLiteral("IBDataPripojne"),
        QStringLiteral("select ID, SPZ from SPE_SEL_SPZ where (MOTOR_PRIP = 'P') or (MOTOR_PRIP is null) or (ID = :ID_SPZ_PRIPOJNE) "
                       "order by SPZ"),
        QStringLiteral("Nelze otevřít seznam SPZ."));
    // The picker's condition repeats the trailer filter without the clause that adds the current
    // trailer.
    QComboBox* trailer =
        m_lookups->addCombo(formLayout(), QStringLiteral("ID_SPZ_PRIPOJNE"), QStringLiteral("Přípojné:"), trailers, QStringLiteral("SPZ"),
                            QStringLiteral("TsSPZForm"), QStringLiteral("(MOTOR_PRIP='P') or (MOTOR_PRIP is null)"));
    addText(QStringLiteral("EVIDENCNI_CISLO"), QStringLiteral("Evidenční číslo:"), 6);
    // Cost centres of the record's owner, or the one already set, so changing the owner changes
    // the list once it is reopened.
    m_centres =
        m_lookups->add(QStringLiteral("IBDataStrediska"),
                       QStringLiteral("select ID, NAZEV_STREDISKA from DOP_STREDISKA where (ID_FIRMY = :ID_FIRMY) or (ID = :ID_STREDISKA) "
                                      "order by NAZEV_STREDISKA"),
                       QStringLiteral("Nelze otevřít seznam středisek."));
    m_centreBox = m_lookups->addCombo(formLayout(), QStringLiteral("ID_STREDISKA"), QStringLiteral("Středisko:"), m_centres,
                                      QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("TaStrediskaForm"));
    // The key field is the box's object name minus its first two characters, so these combos must
    // be named with a two-character prefix before the field name.
    for (QComboBox* box : {driver, kind, body, trailer, m_centreBox}) {
        box->installEventFilter(this);
        m_clearable.append({box, box->objectName().mid(2)});
    }
    // Another owner offers his own drivers and cost centres.
    connect(m_owner, &CompanyPicker::companySet, this, [this] {
        // Otevirani is saved and restored, not reset to false, so a reopen that happens while an
        // opening is already under way leaves the flag set.
        const bool was = Otevirani;
        Otevirani = true;
        reopenLookups();
        Otevirani = was;
    });
    // Saving is refused with this message while SPZ is empty.
    addMandatory(QStringLiteral("SPZ"), QStringLiteral("SPZ musí být zadána."));
    resize(460, 360);
}

// The lists are reopened before the binder reloads, so the combos show the record's keys against
// the current lists.
void TsSPZEditForm::reopenLookups()
{
    m_lookups->reopenAll();
    binder()->load();
}

// The lookup reopen needs the record's values for its parameters, so it runs only after the base
// first show succeeds.
bool TsSPZEditForm::FirstShow()
{
    if (!TSabEdit::FirstShow())
        return false;
    const bool was = Otevirani;
    Otevirani = true;
    reopenLookups();
    Otevirani = was;
    // Cleared so the form starts as unchanged after the lookups and binder reload.
    Zmeneno = false;
    focusField(firstControl());
    return true;
}

// Each next record brings new parameter values, so the lookups are reopened for it; focus is left
// where it is.
bool TsSPZEditForm::beginNext()
{
    if (!TSabEdit::beginNext())
        return false;
    const bool was = Otevirani;
    Otevirani = true;
    reopenLookups();
    Otevirani = was;
    Zmeneno = false;
    return true;
}

QWidget* TsSPZEditForm::firstControl() const
{
    return m_plate;
}

// Backspace is consumed only when the form is editable, the data set is open and the watched box
// is one with a key; any other event goes to the base filter.
bool TsSPZEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Backspace in a box with a key clears the key: the owner, the kind, the body type, the
    // trailer, the cost centre, and the driver, whose name is free then.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace && !JenProCteni
        && IBDataEdit()->isOpen()) {
        QString field;
        if (watched == m_owner->box())
            field = QStringLiteral("ID_FIRMY");
        // Each watched box matches at most one entry, giving its field name.
        for (const auto& [box, name] : std::as_const(m_clearable)) {
            if (watched == box)
                field = name;
        }
        if (!field.isEmpty()) {
            // The data set is put into edit mode first, so setValue does not hit a browse-state
            // record.
            if (!IBDataEdit()->isEditing())
                IBDataEdit()->edit();
            IBDataEdit()->setValue(field, QVariant());
            // The owner's name is cleared too, because the picker shows the joined name column.
            if (field == QStringLiteral("ID_FIRMY"))
                IBDataEdit()->setValue(QStringLiteral("NAZEV_FIRMY"), QVariant());
            binder()->load();
            // The clear counts as a change, and returning true stops the box from handling the key
            // itself.
            Zmeneno = true;
            return true;
        }
    }
    return TSabEdit::eventFilter(watched, event);
}

} // namespace kvoro
