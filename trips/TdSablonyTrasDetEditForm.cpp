/*
 * Edits one row of the route-template detail dataset handed in by the caller: a state, chosen in a
 * combo backed by a look-up of states, and a position number. FormShow gives a new row the
 * template id and the next number, then opens the look-up so that it also holds the row's own
 * state. Whenever the state changes, whether through the combo or written into the row by the list
 * picker, stateChosen copies the state's name into the row, and its abbreviation when the row has
 * that field. Otevirani keeps the form's own writes from triggering stateChosen again.
 */
#include "trips/TdSablonyTrasDetEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kvoro {

namespace {

// This field name is shared by the binder, the mandatory check, the picker and both change
// handlers.
const QString kState = QStringLiteral("ID_STATY");

} // namespace

TdSablonyTrasDetEditForm::TdSablonyTrasDetEditForm(TMyIBDataSet* rows, const QVariant& templateId, QWidget* parent)
    : TSabDetailEdit(parent), m_templateId(templateId)
{
    setObjectName(QStringLiteral("TdSablonyTrasDetEditForm"));
    GeneratorID = QStringLiteral("GEN_DOP_SABLONY_TRAS_DET_ID");
    setDetailDataset(rows);

    m_states = new TMyIBDataSet(rows->database(), this);
    m_states->setObjectName(QStringLiteral("IBDataStaty"));
    // FLAGDEL<>'T' keeps states that are not deleted. The OR keeps the row's current state, bound
    // through :ID_STATY, listed even when it is flagged deleted.
    m_states->setSelectSql(QStringLiteral(
        "Select ID, ZKRATKA_STATU, NAZEV_STATU from ALL_STATY where (FLAGDEL<>'T') or (ID = :ID_STATY) order by NAZEV_STATU"));
    m_state = new QComboBox(Panel());
    m_state->setObjectName(QStringLiteral("cbSTAT"));
    auto* pick = new QPushButton(QStringLiteral("..."), Panel());
    pick->setObjectName(QStringLiteral("BtnStat"));
    pick->setToolTip(QStringLiteral("Vybrat stát"));
    pick->setAccessibleName(pick->toolTip());
    pick->setAutoDefault(false);
    auto* row = new QWidget(Panel());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_state, 1);
    layout->addWidget(pick);
    addRow(QStringLiteral("Stát:"), row)->setBuddy(m_state);
    m_state->setAccessibleName(QStringLiteral("Stát:"));
    binder()->bind(m_state, kState, m_states, QStringLiteral("ID"), QStringLiteral("NAZEV_STATU"));
    connect(pick, &QPushButton::clicked, this, [this] {
        ListSelection selection;
        selection.dataset = DetailDataset();
        selection.field = kState;
        // The row is put into edit before the picker writes the chosen id into it.
        if (!DetailDataset()->isEditing())
            DetailDataset()->edit();
        if (!openListForSelection(QStringLiteral("TaStatyForm"), selection, handle()))
            Chyba(QStringLiteral("Seznam nelze otevřít."));
    });
    addText(QStringLiteral("CISLO"), QStringLiteral("Číslo:"));
    addMandatory(kState, QStringLiteral("Stát musí být zadán."));
    addMandatory(QStringLiteral("CISLO"), QStringLiteral("Číslo musí být zadáno."));
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        if (!Otevirani && field == kState)
            stateChosen();
    });
    // A state picked from the list arrives in the row without passing the box.
    connect(rows, &TMyIBDataSet::fieldChanged, this, [this, rows](int, int field) {
        // The field name is compared without regard to case.
        if (!Otevirani && rows->field(field).name.compare(kState, Qt::CaseInsensitive) == 0)
            stateChosen();
    });
    resize(380, 140);
}

QWidget* TdSablonyTrasDetEditForm::firstControl() const
{
    return m_state;
}

bool TdSablonyTrasDetEditForm::FormShow()
{
    setWindowTitle(TypEditace == EditMode::Edit ? QStringLiteral("Šablony tras -oprava detailu záznamu")
                                                : QStringLiteral("Šablony tras -nový detail záznamu"));
    setAccessibleName(windowTitle());
    TMyIBDataSet* rows = DetailDataset();
    // The next position follows the highest one, so that deleting a row leaves a gap rather than
    // giving its number to the next state.
    qint64 next = 1;
    // Only a new row gets a number. With numbers 1, 2 and 5 the next is 6; with no rows it is 1.
    if (TypEditace == EditMode::New && rows->isOpen()) {
        const int number = rows->fieldIndex(QStringLiteral("CISLO"));
        for (int row = 0; row < rows->recordCount(); ++row)
            next = std::max(next, rows->valueAt(row, number).toLongLong() + 1);
    }
    if (!TSabDetailEdit::FormShow())
        return false;
    // Set so that the writes below and the binder load do not run stateChosen.
    Otevirani = true;
    if (TypEditace == EditMode::New) {
        rows->setValue(QStringLiteral("ID_SABLONY_TRAS"), m_templateId);
        rows->setValue(QStringLiteral("CISLO"), next);
    }
    try {
        m_states->close();
        // The parameter is the row's state, so a deleted state still appears; it is null on a new
        // row.
        m_states->setParam(kState, rows->value(kState));
        m_states->open();
        m_states->fetchAll();
    } catch (const std::exception& e) {
        // A failure is reported, but the form still shows with the look-up closed.
        Chyba(QStringLiteral("Nelze otevřít seznam států."), e);
    }
    binder()->load();
    Otevirani = false;
    // Cleared so the filled-in defaults do not count as a change.
    Zmeneno = false;
    return true;
}

void TdSablonyTrasDetEditForm::stateChosen()
{
    TMyIBDataSet* rows = DetailDataset();
    const QVariant state = rows->value(kState);
    QVariant name;
    QVariant code;
    // With no state or a closed look-up, STAT and the abbreviation are written as null.
    if (!state.isNull() && m_states->isOpen()) {
        // The look-up is reopened with the new state as its parameter, so it also holds a state
        // flagged deleted.
        if (!m_states->locate(QStringLiteral("ID"), state)) {
            // Picked from the list: a state the look-up did not hold yet.
            try {
                m_states->close();
                m_states->setParam(kState, state);
                m_states->open();
                m_states->fetchAll();
            } catch (const std::exception& e) {
                Chyba(QStringLiteral("Nelze otevřít seznam států."), e);
            }
        }
        if (m_states->locate(QStringLiteral("ID"), state)) {
            name = m_states->value(QStringLiteral("NAZEV_STATU"));
            code = m_states->value(QStringLiteral("ZKRATKA_STATU"));
        }
    }
    // The flag is raised while STAT and ZKRATKA_STATU are written, so the fieldChanged handler
    // does not re-enter stateChosen; the previous value is restored afterwards.
    const bool was = Otevirani;
    Otevirani = true;
    rows->setValue(QStringLiteral("STAT"), name);
    if (rows->hasField(QStringLiteral("ZKRATKA_STATU")))
        rows->setValue(QStringLiteral("ZKRATKA_STATU"), code);
    Otevirani = was;
}

} // namespace kvoro
