/*
 * Record editor for one row of ALL_STATY: its running number, abbreviation, name, currency and
 * three 'F'/'T' flags. The currency combo takes its items from a separate data set over ALL_MENY.
 * That data set is reloaded on first show, on an ALL_MENY_CHANGE message once it is open, and
 * before a picked currency is written. The "..." button opens the currency list in selection mode
 * with this form as the target. The chosen ID comes back through transferValue, which puts the
 * record into edit, sets ID_MENY and returns focus to the combo.
 */
#include "masterdata/TaStatyEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

TaStatyEditForm::TaStatyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TaStatyEditForm"));
    setRecordName(QStringLiteral("Státy"));
    setRelation(QStringLiteral("ALL_STATY"));
    GeneratorID = QStringLiteral("GEN_ALL_STATY_ID");
    addRunningNumber(QStringLiteral("CISLO_STATU"), QStringLiteral("Číslo státu:"), QStringLiteral("GEN_ALL_STATY_CISLO_STATU"));
    QLineEdit* zkratka = addText(QStringLiteral("ZKRATKA_STATU"), QStringLiteral("Zkratka:"));
    zkratka->setMaxLength(6);
    addText(QStringLiteral("NAZEV_STATU"), QStringLiteral("Název:"))->setMaxLength(40);

    // The currency data set uses the edited record's database, so the combo reads currencies
    // through the same connection as the state.
    m_meny = new TMyIBDataSet(IBDataEdit()->database(), this);
    m_meny->setObjectName(QStringLiteral("IBDataMeny"));
    m_meny->setSelectSql(QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY order by ZKRATKA_MENY"));
    auto* row = new QWidget(Panel());
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_mena = new QComboBox(row);
    m_mena->setObjectName(QStringLiteral("cbID_MENY"));
    auto* pick = new QPushButton(QStringLiteral("..."), row);
    pick->setObjectName(QStringLiteral("BtnMena"));
    pick->setToolTip(QStringLiteral("Vybrat měnu ze seznamu měn"));
    pick->setAccessibleName(QStringLiteral("Vybrat měnu"));
    pick->setAutoDefault(false);
    rowLayout->addWidget(m_mena, 1);
    rowLayout->addWidget(pick);
    auto* caption = new QLabel(QStringLiteral("Měna:"), Panel());
    caption->setBuddy(m_mena);
    m_mena->setAccessibleName(QStringLiteral("Měna:"));
    formLayout()->addRow(caption, row);
    // The combo writes ID_MENY into the record but shows ZKRATKA_MENY. It looks up the text by
    // matching ID_MENY against the ID column of m_meny.
    binder()->bind(m_mena, QStringLiteral("ID_MENY"), m_meny, QStringLiteral("ID"), QStringLiteral("ZKRATKA_MENY"));
    // The pick button is stored on the combo under kCodeListButtonProperty, so code that reads
    // that property can reach the button from the combo.
    m_mena->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(pick));
    connect(pick, &QPushButton::clicked, this, &TaStatyEditForm::vybratMenu);

    // Each check box is named "cb" plus its field, gets a row with an empty label and is bound to
    // its field. Only the home-state box is kept, for the CZ proposal.
    const auto check = [this](const QString& field, const QString& caption, const QString& hint) {
        auto* box = new QCheckBox(caption, Panel());
        box->setObjectName(QStringLiteral("cb") + field);
        box->setAccessibleName(caption);
        box->setToolTip(hint);
        formLayout()->addRow(QString(), box);
        binder()->bind(box, field);
        return box;
    };
    m_domaci = check(QStringLiteral("DOMACI_STAT"), QStringLiteral("Tuzemský stát"), {});
    check(QStringLiteral("POCITAT_DPH"), QStringLiteral("Počítat DPH"), {});
    check(QStringLiteral("FLAGDEL"), QStringLiteral("Stát vyřazen"), QStringLiteral("Nebude se zobrazovat v seznamech"));

    // Leaving the abbreviation "CZ" proposes the home state; the box can still be cleared.
    connect(zkratka, &QLineEdit::editingFinished, this, [this, zkratka] {
        // Nothing is proposed while Otevirani is set. The text is trimmed and compared without
        // case, so " cz" also checks the box. The box is only ever checked here, never cleared.
        if (!Otevirani && zkratka->text().trimmed().compare(QLatin1String("CZ"), Qt::CaseInsensitive) == 0 && !m_domaci->isChecked())
            m_domaci->setChecked(true);
    });

    // The flags need no mandatory check because fillNewRecord gives each of them 'F'.
    addMandatory(QStringLiteral("CISLO_STATU"), QStringLiteral("Číslo státu musí být zadáno."));
    addMandatory(QStringLiteral("ZKRATKA_STATU"), QStringLiteral("Zkratka státu musí být zadána."));
    addMandatory(QStringLiteral("ID_MENY"), QStringLiteral("Měna musí být zadána."));
    resize(440, 260);
}

QWidget* TaStatyEditForm::firstControl() const
{
    // Focus starts on the abbreviation, not on the running number added above it.
    return binder()->controlOf(QStringLiteral("ZKRATKA_STATU"));
}

void TaStatyEditForm::openCurrencies()
{
    try {
        // Closing before opening makes the select run again, so currencies added elsewhere appear.
        // fetchAll loads every row, so the combo can resolve any ID_MENY. A failure is reported
        // and not rethrown, so callers carry on.
        m_meny->close();
        m_meny->open();
        m_meny->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam měn."), errorText(e));
    }
}

bool TaStatyEditForm::FirstShow()
{
    // Currencies are loaded before the base class does its first-show work, and a load failure
    // does not stop the form from showing.
    openCurrencies();
    return TSabEdit::FirstShow();
}

void TaStatyEditForm::fillNewRecord()
{
    // A new state starts with all three flags 'F' rather than empty.
    IBDataEdit()->setValue(QStringLiteral("DOMACI_STAT"), QStringLiteral("F"));
    IBDataEdit()->setValue(QStringLiteral("POCITAT_DPH"), QStringLiteral("F"));
    IBDataEdit()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
}

void TaStatyEditForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEdit::handleMessage(message, wParam, lParam);
    // The base class handles the message first. The list is reloaded only if it is already open,
    // so a message that arrives before first show does not open it early.
    if (message == ALL_MENY_CHANGE && m_meny->isOpen())
        openCurrencies();
}

void TaStatyEditForm::vybratMenu()
{
    ListSelection selection;
    selection.target = this;
    // The list window gets this form as its transfer target, and an error is shown when the list
    // cannot be opened.
    if (!openListForSelection(QStringLiteral("TaMenyForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam měn."), QStringLiteral("Seznam měn není v této verzi k dispozici."));
}

// The mark argument is ignored: the only value that comes back here is a currency ID.
void TaStatyEditForm::transferValue(const QVariant& value, int)
{
    // The currency may have been added in the list just now: the drop-down learns it first.
    openCurrencies();
    TMyIBDataSet* data = IBDataEdit();
    // With no open record, the picked ID is dropped. The currency list has still been reloaded.
    if (!data->isOpen())
        return;
    // The record goes into edit only when it is not already editing, and then ID_MENY is set as a
    // 64-bit integer.
    if (!data->isEditing())
        data->edit();
    data->setValue(QStringLiteral("ID_MENY"), value.toLongLong());
    focusField(m_mena);
}

} // namespace kvoro
