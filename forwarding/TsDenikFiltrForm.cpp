/*
 * Filter dialog of the transport journal. It holds loading and unloading date spans, whether both
 * spans must hold ("a zároveň") or either ("nebo"), and the ordering party by pick or
 * abbreviation. values() gathers the controls into a JournalFilter, journalFilterSelect turns that
 * into a select on the journal's ZakladniSQL, and Pokračovat hands the select to the journal. The
 * dialog is kept and shown again for re-filtering. The first showing reports through a callback
 * whether it was confirmed, and each close stores the join choice and the unloading start day.
 */
#include "forwarding/TsDenikFiltrForm.h"

#include "forwarding/FilterPickEdit.h"
#include "forwarding/TsDenikForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/UserSettingsFile.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "masterdata/CompanyRules.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// These settings are written in the journal's settings file (TsDenikForm), under this section.
const QString kSection = QStringLiteral("SPE_DENIK_FILTR");
// The unloading start is stored as a count of days from this date. A value of 0 means none, and 3
// reads back as 1900-01-02.
const QDate kDayZero(1899, 12, 30);

} // namespace

TsDenikFiltrForm::TsDenikFiltrForm(TsDenikForm* journal) : TSabForm(journal), m_journal(journal)
{
    setObjectName(QStringLiteral("TsDenikFiltrForm"));
    // The dialog is kept after closing, so showRefilter can show it again with its last values.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(journal->windowTitle() + QStringLiteral(" - podmínky pro výběr záznamů"));
    auto* column = new QVBoxLayout(this);
    // m_dates holds loading from, loading to, unloading from and unloading to, in that order. The
    // group loop below relies on this order (group * 2 and group * 2 + 1).
    const char* const names[] = {"DatumNakladkyOd", "DatumNakladkyDo", "DatumVykladkyOd", "DatumVykladkyDo"};
    for (int i = 0; i < 4; ++i) {
        m_dates[i] = new DateEdit(this);
        m_dates[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    for (int group = 0; group < 2; ++group) {
        auto* box = new QGroupBox(group == 0 ? QStringLiteral("Nakládka") : QStringLiteral("Vykládka"), this);
        auto* row = new QHBoxLayout(box);
        auto* date = new QLabel(QStringLiteral("Datum"), box);
        auto* from = new QLabel(QStringLiteral("od:"), box);
        from->setBuddy(m_dates[group * 2]);
        auto* to = new QLabel(QStringLiteral("do:"), box);
        to->setBuddy(m_dates[group * 2 + 1]);
        m_dates[group * 2]->setAccessibleName(box->title() + QStringLiteral(" od"));
        m_dates[group * 2 + 1]->setAccessibleName(box->title() + QStringLiteral(" do"));
        row->addWidget(date);
        row->addWidget(from);
        row->addWidget(m_dates[group * 2]);
        row->addWidget(to);
        row->addWidget(m_dates[group * 2 + 1]);
        column->addWidget(box);
    }
    auto* joins = new QWidget(this);
    auto* joinRow = new QHBoxLayout(joins);
    // Both radio buttons share one parent, so checking one unchecks the other.
    m_zaroven = new QRadioButton(QStringLiteral("a zároveň"), joins);
    m_zaroven->setObjectName(QStringLiteral("RadioZaroven"));
    m_nebo = new QRadioButton(QStringLiteral("nebo"), joins);
    m_nebo->setObjectName(QStringLiteral("RadioNebo"));
    joinRow->addWidget(m_zaroven);
    joinRow->addWidget(m_nebo);
    joinRow->addStretch();
    column->addWidget(joins);
    auto* party = new QGroupBox(QStringLiteral("Objednavatel"), this);
    auto* form = new QFormLayout(party);
    m_objednavatel = new FilterPickEdit(QStringLiteral("Objednavatel"), QStringLiteral("TaFirmyVyberForm"), party);
    m_objednavatel->edit()->setAccessibleName(QStringLiteral("Název firmy"));
    m_objednavatel->setCondition([this] { return companyPickCondition(m_objednavatel->text(), CompanyRole::Zakaznik); });
    // Company names are looked up in the journal's database, or with no database when the journal
    // is gone.
    m_objednavatel->setNameOf(
        [this](const QVariant& id) { return companyName(m_journal ? m_journal->IBData()->database() : nullptr, id); });
    auto* nameLabel = new QLabel(QStringLiteral("Název firmy:"), party);
    nameLabel->setBuddy(m_objednavatel->edit());
    form->addRow(nameLabel, m_objednavatel);
    m_zkratka = new QLineEdit(party);
    m_zkratka->setObjectName(QStringLiteral("EditZkratka"));
    m_zkratka->setAccessibleName(QStringLiteral("Zkratka"));
    auto* abbreviationLabel = new QLabel(QStringLiteral("Zkratka:"), party);
    abbreviationLabel->setBuddy(m_zkratka);
    form->addRow(abbreviationLabel, m_zkratka);
    column->addWidget(party);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pokracovat = new QPushButton(QStringLiteral("&Pokračovat"), this);
    m_pokracovat->setObjectName(QStringLiteral("BtnPokracovat"));
    m_pokracovat->setAccessibleName(QStringLiteral("Pokračovat"));
    m_pokracovat->setDefault(true);
    m_storno = new QPushButton(QStringLiteral("Storno"), this);
    m_storno->setObjectName(QStringLiteral("BtnStorno"));
    m_storno->setAccessibleName(QStringLiteral("Storno"));
    buttons->addWidget(m_pokracovat);
    buttons->addWidget(m_storno);
    column->addLayout(buttons);
    connect(m_pokracovat, &QPushButton::clicked, this, &TsDenikFiltrForm::PokracovatClick);
    connect(m_storno, &QPushButton::clicked, this, &QWidget::close);

    // Unloading from the stored day (else today) to tomorrow, "nebo" unless stored otherwise.
    QDate from = QDate::currentDate();
    bool together = false;
    const QString file = userSettingsFile(QStringLiteral("TsDenikForm"));
    if (!file.isEmpty()) {
        IniFile ini(file);
        together = ini.readBool(kSection, QStringLiteral("PODMINKY_ZAROVEN"), false);
        // A stored day of 0 or less keeps today as the unloading start.
        const int day = ini.readInt(kSection, QStringLiteral("VYKLADKA_OD"), 0);
        if (day > 0)
            from = kDayZero.addDays(day);
    }
    m_dates[2]->setDate(from);
    m_dates[3]->setDate(QDate::currentDate().addDays(1));
    (together ? m_zaroven : m_nebo)->setChecked(true);
}

JournalFilter TsDenikFiltrForm::values() const
{
    JournalFilter filter;
    filter.loadingFrom = m_dates[0]->date();
    filter.loadingTo = m_dates[1]->date();
    filter.unloadingFrom = m_dates[2]->date();
    filter.unloadingTo = m_dates[3]->date();
    filter.allAtOnce = m_zaroven->isChecked();
    // Both the picked key and the typed name are passed on, with the abbreviation as typed;
    // journalFilterSelect decides how they are used.
    filter.orderingParty = m_objednavatel->key();
    filter.orderingName = m_objednavatel->text();
    filter.orderingAbbreviation = m_zkratka->text();
    return filter;
}

QString TsDenikFiltrForm::filteredSelect() const
{
    // Without a journal, the conditions are built on an empty select.
    return journalFilterSelect(m_journal ? m_journal->ZakladniSQL : QString(), values());
}

void TsDenikFiltrForm::PokracovatClick()
{
    if (!m_journal)
        return;
    // Each date must be taken by its box. The first box that refuses gets the focus, and nothing
    // is applied.
    for (DateEdit* date : m_dates) {
        if (!date->take()) {
            date->setFocus();
            return;
        }
    }
    // If the journal refuses the select, the dialog stays open and unconfirmed.
    if (!m_journal->applyFilter(filteredSelect()))
        return;
    // The flag is set before close, because closeEvent reports it to the first-show callback.
    m_confirmed = true;
    close();
}

void TsDenikFiltrForm::showFirst(std::function<void(bool)> done)
{
    // The callback waits for the close, which reports whether Pokračovat applied a filter.
    m_firstDone = std::move(done);
    m_confirmed = false;
    show();
    raise();
    activateWindow();
    m_dates[0]->setFocus();
}

void TsDenikFiltrForm::showRefilter()
{
    // Re-filtering stores no callback, so closing reports nothing.
    m_firstDone = nullptr;
    m_confirmed = false;
    show();
    raise();
    activateWindow();
}

void TsDenikFiltrForm::closeEvent(QCloseEvent* event)
{
    TSabForm::closeEvent(event);
    const QString file = userSettingsFile(QStringLiteral("TsDenikForm"));
    if (!file.isEmpty()) {
        IniFile ini(file);
        IniFileUpdate update(ini);
        ini.writeBool(kSection, QStringLiteral("PODMINKY_ZAROVEN"), m_zaroven->isChecked());
        const QDate from = m_dates[2]->date();
        // An invalid date stores 0, which the constructor reads as today.
        ini.writeInt(kSection, QStringLiteral("VYKLADKA_OD"), from.isValid() ? int(kDayZero.daysTo(from)) : 0);
    }
    if (m_firstDone) {
        // The callback is moved out and cleared before scheduling, so a second close cannot call
        // it again.
        std::function<void(bool)> done = std::move(m_firstDone);
        m_firstDone = nullptr;
        const bool confirmed = m_confirmed;
        // The callback is called from the event loop once the close is over, with the journal as
        // the timer's context.
        QTimer::singleShot(0, m_journal.data(), [done, confirmed] { done(confirmed); });
    }
}

} // namespace kvoro
