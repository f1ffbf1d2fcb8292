/*
 * Edits one stay of a per-diem record inside the record's cached detail rows. Two lookups, states
 * and currencies, fill the combo boxes and are reopened on each show with the row's current IDs.
 * Start and end are typed as separate date and time texts. joinMoment merges them into
 * DATUM_CAS_OD and DATUM_CAS_DO, and showMoments writes the fields back into the edits. Choosing a
 * state copies its display text and its domestic or foreign kind into the row. PovinnePolozky
 * checks the state, both moments, their order and the free meals before running the base checks.
 * The Otevirani flag keeps the handlers quiet while FormShow fills the row.
 */
#include "trips/TdEvidenceDietDetailForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/routines/Times.h"
#include "trips/PerDiemComputation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kvoro {

namespace {

const QString kOd = QStringLiteral("DATUM_CAS_OD");
const QString kDo = QStringLiteral("DATUM_CAS_DO");
const QString kStat = QStringLiteral("ID_STATY");

// Returns an invalid QDate for blank text, which clears the moment, and nullopt for text that no
// format accepts. The formats are tried longest first. "d.M." takes the current year. Qt reads a
// two-digit year as 19yy, so years below 50 are moved to 20yy.
std::optional<QDate> dateOfText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    for (const char* format : {"d.M.yyyy", "d.M.yy", "d.M."}) {
        QDate date = QDate::fromString(t, QString::fromLatin1(format));
        if (date.isValid()) {
            if (QLatin1String(format) == QLatin1String("d.M."))
                date = QDate(today().year(), date.month(), date.day());
            else if (QLatin1String(format) == QLatin1String("d.M.yy") && date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    return std::nullopt;
}

} // namespace

TdEvidenceDietDetailForm::TdEvidenceDietDetailForm(TMyIBDataSet* stays, const NewStay& defaults, QWidget* parent)
    : TSabDetailEdit(parent), m_defaults(defaults)
{
    setObjectName(QStringLiteral("TdEvidenceDietDetailForm"));
    GeneratorID = QStringLiteral("GEN_DOP_EV_DIET_DETAIL_ID");
    setDetailDataset(stays);

    // Both lookups use the stays' database. Their SQL also keeps a deleted entry whose ID is the
    // row's own, so an existing stay still shows its state or currency.
    m_states = new TMyIBDataSet(stays->database(), this);
    m_states->setObjectName(QStringLiteral("IBDataStaty"));
    m_states->setSelectSql(QStringLiteral(
        "Select ID, DOMACI_STAT, CAST(SUBSTRING(TRIM(ZKRATKA_STATU) || COALESCE(' - ' || TRIM(NAZEV_STATU), '') FROM 1 FOR 50) AS "
        "VARCHAR(50)) as STAT from ALL_STATY where (FLAGDEL <> 'T') or (ID = :ID_STATY) order by ZKRATKA_STATU"));
    m_currencies = new TMyIBDataSet(stays->database(), this);
    m_currencies->setObjectName(QStringLiteral("IBDataMeny"));
    m_currencies->setSelectSql(
        QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where (FLAGDEL <> 'T') or (ID = :ID_MENY) order by ZKRATKA_MENY"));

    m_state = new QComboBox(Panel());
    m_state->setObjectName(QStringLiteral("cbSTAT"));
    addRow(QStringLiteral("Stát:"), m_state);
    binder()->bind(m_state, kStat, m_states, QStringLiteral("ID"), QStringLiteral("STAT"));
    addText(QStringLiteral("CISLO"), QStringLiteral("Číslo:"));

    // Makes a line edit on the panel with the given object name and adds it as a labelled row.
    auto moment = [this](const char* name, const QString& label) {
        auto* edit = new QLineEdit(Panel());
        edit->setObjectName(QString::fromLatin1(name));
        addRow(label, edit);
        return edit;
    };
    m_dateFrom = moment("edDatumOd", QStringLiteral("Datum od:"));
    m_timeFrom = moment("edCasOd", QStringLiteral("Čas od:"));
    m_dateTo = moment("edDatumDo", QStringLiteral("Datum do:"));
    m_timeTo = moment("edCasDo", QStringLiteral("Čas do:"));
    m_hours = new QLabel(Panel());
    m_hours->setObjectName(QStringLiteral("lbHodin"));
    addRow(QStringLiteral("Hodin celkem:"), m_hours);
    // Leaving the start date or start time commits the start; leaving the end date commits the
    // end.
    for (QLineEdit* edit : {m_dateFrom, m_timeFrom})
        connect(edit, &QLineEdit::editingFinished, this, [this] { joinMoment(false); });
    connect(m_dateTo, &QLineEdit::editingFinished, this, [this] { joinMoment(true); });
    // Only leaving the end time also corrects an end whose clock time is not later than the start.
    connect(m_timeTo, &QLineEdit::editingFinished, this, [this] {
        if (!joinMoment(true))
            return;
        // A stay that passes midnight: an end not later than the start is the next day's.
        TMyIBDataSet* rows = DetailDataset();
        const auto start = wallMinute(rows->value(kOd).toDateTime());
        const auto end = wallMinute(rows->value(kDo).toDateTime());
        // Equal moments count as well: for example, start 22:00 with end 06:00 goes to
        // endAfterMidnight, and the end field takes its result.
        if (start && end && *start >= *end) {
            rows->setValue(kDo, wallDateTime(PerDiemComputation::endAfterMidnight(*start, *end)));
            showMoments();
        }
    });

    addText(QStringLiteral("DENNI_DIETA"), QStringLiteral("Denní dieta:"));
    auto* currency = new QComboBox(Panel());
    currency->setObjectName(QStringLiteral("cbMENA"));
    addRow(QStringLiteral("Měna:"), currency);
    binder()->bind(currency, QStringLiteral("ID_MENY"), m_currencies, QStringLiteral("ID"), QStringLiteral("ZKRATKA_MENY"));
    addText(QStringLiteral("KAPESNE_PROCENTA"), QStringLiteral("Kapesné (%):"));
    addText(QStringLiteral("KURZ"), QStringLiteral("Kurz:"));
    m_meals = addText(QStringLiteral("BEZPLATNA_JIDLA"), QStringLiteral("Bezplatná jídla:"));
    m_meals->setObjectName(QStringLiteral("edBezplatnaJidla"));
    m_meals->setToolTip(QStringLiteral("Počet jídel denně (0 až 3), která zaměstnanec dostal zdarma; každé krátí dietu daného dne."));

    // Changes that the binder reports while FormShow fills the row are ignored.
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        if (Otevirani)
            return;
        if (field == kStat)
            stateChosen();
        // The currency code is copied into ZKRATKA_MENY only when the row has that field, so the
        // grid's Měna column follows the chosen ID. A null or unknown ID clears the code.
        if (field == QLatin1String("ID_MENY") && DetailDataset()->hasField(QStringLiteral("ZKRATKA_MENY"))) {
            const QVariant id = DetailDataset()->value(QStringLiteral("ID_MENY"));
            DetailDataset()->setValue(QStringLiteral("ZKRATKA_MENY"), !id.isNull() && m_currencies->locate(QStringLiteral("ID"), id)
                                                                          ? m_currencies->value(QStringLiteral("ZKRATKA_MENY"))
                                                                          : QVariant());
        }
    });
    resize(380, 360);
}

// Focus goes to the state when none is chosen, otherwise to the first empty date or time edit,
// otherwise back to the state.
QWidget* TdEvidenceDietDetailForm::firstControl() const
{
    if (m_state->currentIndex() < 0 || DetailDataset()->value(kStat).isNull())
        return m_state;
    for (QLineEdit* edit : {m_dateFrom, m_timeFrom, m_dateTo, m_timeTo})
        if (edit->text().trimmed().isEmpty())
            return edit;
    return m_state;
}

bool TdEvidenceDietDetailForm::FormShow()
{
    setWindowTitle(TypEditace == EditMode::Edit ? QStringLiteral("Oprava položky diety") : QStringLiteral("Nová položka diety"));
    setAccessibleName(windowTitle());
    if (!TSabDetailEdit::FormShow())
        return false;
    TMyIBDataSet* rows = DetailDataset();
    // From here until focusField, joinMoment and the binder's change handler do nothing, so the
    // values set below are not taken as user edits.
    Otevirani = true;
    if (!rows->isEditing())
        rows->edit();
    // A new stay gets its number and no free meals. When the record already has a stay, the new
    // one starts and ends where the latest one ended, so the user only has to move the end.
    if (TypEditace == EditMode::New) {
        rows->setValue(QStringLiteral("ID_MASTER"), m_defaults.masterId);
        rows->setValue(QStringLiteral("CISLO"), m_defaults.number);
        rows->setValue(QStringLiteral("BEZPLATNA_JIDLA"), 0);
        if (m_defaults.start.isValid()) {
            rows->setValue(kOd, m_defaults.start);
            rows->setValue(kDo, m_defaults.start);
        }
        if (!m_defaults.stateId.isNull())
            rows->setValue(kStat, m_defaults.stateId);
    }
    try {
        // Each lookup is reopened with the row's current ID as its parameter before the binder
        // loads, so a deleted state or currency of this row still appears in the list. A failure
        // is reported, and the form still opens.
        for (TMyIBDataSet* lookup : {m_states, m_currencies}) {
            lookup->close();
            lookup->setParam(lookup == m_states ? kStat : QStringLiteral("ID_MENY"),
                             rows->value(lookup == m_states ? kStat : QStringLiteral("ID_MENY")));
            lookup->open();
            lookup->fetchAll();
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam států"), e);
    }
    // This runs after the states are fetched because it looks the state up in them; without it, a
    // state taken from a template would show no name or kind.
    if (TypEditace == EditMode::New && !m_defaults.stateId.isNull())
        stateChosen();
    binder()->load();
    // Fills the four edits and the hours label from the row.
    showMoments();
    Otevirani = false;
    focusField(firstControl());
    return true;
}

void TdEvidenceDietDetailForm::stateChosen()
{
    TMyIBDataSet* rows = DetailDataset();
    const QVariant id = rows->value(kStat);
    // A null ID, or one missing from the lookup, clears both STAT and DRUH_DIETY.
    const bool found = !id.isNull() && m_states->locate(QStringLiteral("ID"), id);
    rows->setValue(QStringLiteral("STAT"), found ? m_states->value(QStringLiteral("STAT")) : QVariant());
    // DRUH_DIETY is T for a state marked domestic and Z for any other state.
    rows->setValue(QStringLiteral("DRUH_DIETY"),
                   found ? QVariant(m_states->value(QStringLiteral("DOMACI_STAT")).toString() == QLatin1String("T") ? QStringLiteral("T")
                                                                                                                    : QStringLiteral("Z"))
                         : QVariant());
}

void TdEvidenceDietDetailForm::showMoments()
{
    TMyIBDataSet* rows = DetailDataset();
    const QDateTime from = rows->value(kOd).toDateTime();
    const QDateTime to = rows->value(kDo).toDateTime();
    m_dateFrom->setText(from.isValid() ? from.date().toString(QStringLiteral("d.M.yyyy")) : QString());
    m_timeFrom->setText(from.isValid() ? TimeToStrF(from.time()) : QString());
    m_dateTo->setText(to.isValid() ? to.date().toString(QStringLiteral("d.M.yyyy")) : QString());
    m_timeTo->setText(to.isValid() ? TimeToStrF(to.time()) : QString());
    showHours();
}

void TdEvidenceDietDetailForm::showHours()
{
    TMyIBDataSet* rows = DetailDataset();
    const auto start = wallMinute(rows->value(kOd).toDateTime());
    const auto end = wallMinute(rows->value(kDo).toDateTime());
    // wallMinute values differ in minutes, shown here as hours with two decimals and a decimal
    // comma: 150 minutes gives 2,50. The label stays blank while either moment is missing.
    m_hours->setText(start && end ? QString::number(double(*end - *start) / 60.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
                                  : QString());
}

bool TdEvidenceDietDetailForm::joinMoment(bool end)
{
    // Returns false while FormShow fills the row, which also stops the end-time handler from
    // correcting the end.
    if (Otevirani)
        return false;
    QLineEdit* dateEdit = end ? m_dateTo : m_dateFrom;
    QLineEdit* timeEdit = end ? m_timeTo : m_timeFrom;
    const auto date = dateOfText(dateEdit->text());
    // Date text that cannot be parsed is refused with a warning; an empty date passes as an
    // invalid date.
    if (!date) {
        DialogService::instance().warning(dateEdit->text() + QStringLiteral(" není platné datum."));
        focusField(dateEdit);
        return false;
    }
    QString timeText = timeEdit->text();
    // An invalid time is refused here with no message; only the focus moves.
    if (!TimeValid(timeText)) {
        focusField(timeEdit);
        return false;
    }
    // The edit shows the time text as it stands after TimeValid.
    timeEdit->setText(timeText);
    TMyIBDataSet* rows = DetailDataset();
    if (!rows->isEditing())
        rows->edit();
    const QString field = end ? kDo : kOd;
    QVariant value;
    // A blank date clears the field whatever the time edit holds. A blank time means midnight, and
    // seconds are dropped.
    if (date->isValid()) {
        const QTime time = timeText.isEmpty() ? QTime(0, 0) : *parseTimeText(timeText);
        value = QDateTime(*date, QTime(time.hour(), time.minute()));
    }
    // Zmeneno is set only when the stored value really changes.
    if (rows->value(field) != value) {
        rows->setValue(field, value);
        Zmeneno = true;
    }
    // A start set while the end is empty is the end as well, for the user to move on from.
    if (!end && !value.isNull() && rows->value(kDo).isNull()) {
        rows->setValue(kDo, value);
        showMoments();
    }
    showHours();
    return true;
}

bool TdEvidenceDietDetailForm::PovinnePolozky()
{
    // Both ends are committed first, so text still sitting in an edit that has not lost focus is
    // checked too; a bad date or time stops the save.
    if (!joinMoment(false) || !joinMoment(true))
        return false;
    TMyIBDataSet* rows = DetailDataset();
    auto refuse = [this](const QString& message, QWidget* control) {
        DialogService::instance().information(message);
        focusField(control);
        return false;
    };
    if (rows->value(kStat).isNull())
        return refuse(QStringLiteral("Stát musí být zadán."), m_state);
    if (rows->value(kOd).isNull())
        return refuse(QStringLiteral("Začátek pobytu musí být zadán."), m_dateFrom);
    if (rows->value(kDo).isNull())
        return refuse(QStringLiteral("Konec pobytu musí být zadán."), m_dateTo);
    // Both fields are known to be non-null here, so both wallMinute results are dereferenced. An
    // end equal to the start is refused too.
    if (*wallMinute(rows->value(kDo).toDateTime()) <= *wallMinute(rows->value(kOd).toDateTime()))
        return refuse(PerDiemComputation::kEndBeforeStart, m_timeTo);
    // A null meal count passes; any count outside 0 to 3 is refused.
    if (const QVariant meals = rows->value(QStringLiteral("BEZPLATNA_JIDLA")); !meals.isNull() && (meals.toInt() < 0 || meals.toInt() > 3))
        return refuse(QStringLiteral("Bezplatná jídla: zadejte 0 až 3 jídla denně."), m_meals);
    // The base checks run last, and only after all the checks above pass.
    return TSabDetailEdit::PovinnePolozky();
}

} // namespace kvoro
