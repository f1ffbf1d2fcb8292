/*
 * Builds the transport part of the list filter: month and year, a status choice, loading and
 * unloading date ranges, loading and unloading postcodes, a carrier and a tractor plate. It turns
 * them into SQL conditions over the transports' header columns and, through subqueries on the
 * transport–consignment link table, over the linked consignments. It also stores and restores them
 * in the global INI file. VytvorSQL builds the own condition first and hands it to the shared
 * builder together with the base filter's own SQL step.
 */
#include "forwarding/TsPrepravyFiltrForm.h"

#include "forwarding/FilterPickEdit.h"
#include "forwarding/ForwardingFilterSql.h"
#include "forwarding/ListRules.h"
#include "forwarding/TsZasilkyFiltrForm.h"
#include "framework/core/DialogService.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/filter/FilterSql.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "masterdata/CompanyRules.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

namespace {

// INI keys of the four date edits, in the order of m_dates: loading from, loading to, unloading
// from, unloading to.
const char* const kDateKeys[] = {"nakl_od", "nakl_do", "vykl_od", "vykl_do"};

// A date is stored as its day number, as the older installations keep it: days since 30.12.1899.
const QDate kDayZero(1899, 12, 30);

} // namespace

TsPrepravyFiltrForm::TsPrepravyFiltrForm(TSabCiselnik* list) : TSabFiltr(list)
{
    setObjectName(QStringLiteral("TsPrepravyFiltrForm"));
    m_panel = new QGroupBox(QStringLiteral("Přepravy"), this);
    m_panel->setObjectName(QStringLiteral("PanelPrepravy"));
    auto* form = new QFormLayout(m_panel);
    const auto addRow = [this, form](const QString& label, QWidget* control, QWidget* buddy) {
        auto* caption = new QLabel(label, m_panel);
        caption->setBuddy(buddy);
        buddy->setAccessibleName(QString(label).remove(QLatin1Char(':')));
        form->addRow(caption, control);
    };

    QWidget* period = periodControls(m_panel, m_mesic, m_rok);
    addRow(QStringLiteral("Měsíc:"), period, m_mesic);

    m_stav = new QComboBox(m_panel);
    m_stav->setObjectName(QStringLiteral("ComboStav"));
    m_stav->addItems({QStringLiteral("nevyřízené"), QStringLiteral("vyřízené"), QStringLiteral("všechny")});
    // No status is selected at first; index -1 matches neither branch in ownCondition, so no
    // status condition is added, the same as "všechny" (index 2).
    m_stav->setCurrentIndex(-1);
    addRow(QStringLiteral("Stav:"), m_stav, m_stav);

    const char* const names[] = {"DatumNakladkyOd", "DatumNakladkyDo", "DatumVykladkyOd", "DatumVykladkyDo"};
    for (int i = 0; i < 4; ++i) {
        m_dates[i] = new DateEdit(m_panel);
        m_dates[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    for (int pair = 0; pair < 2; ++pair) {
        auto* range = new QWidget(m_panel);
        auto* row = new QHBoxLayout(range);
        row->setContentsMargins(0, 0, 0, 0);
        auto* from = new QLabel(QStringLiteral("od"), range);
        from->setBuddy(m_dates[pair * 2]);
        auto* to = new QLabel(QStringLiteral("do"), range);
        to->setBuddy(m_dates[pair * 2 + 1]);
        row->addWidget(from);
        row->addWidget(m_dates[pair * 2]);
        row->addWidget(to);
        row->addWidget(m_dates[pair * 2 + 1]);
        const QString label = pair == 0 ? QStringLiteral("Datum nakládky:") : QStringLiteral("Datum vykládky:");
        addRow(label, range, m_dates[pair * 2]);
        // addRow named the from-edit with the bare caption; both edits of the pair get their own
        // name instead, e.g. "Datum nakládky od" and "Datum nakládky do".
        m_dates[pair * 2 + 1]->setAccessibleName(QString(label).remove(u':') + QStringLiteral(" do"));
        m_dates[pair * 2]->setAccessibleName(QString(label).remove(u':') + QStringLiteral(" od"));
    }
    m_pscNakladky = new QLineEdit(m_panel);
    m_pscNakladky->setObjectName(QStringLiteral("EditPscNakladky"));
    addRow(QStringLiteral("PSČ nakládky:"), m_pscNakladky, m_pscNakladky);
    m_pscVykladky = new QLineEdit(m_panel);
    m_pscVykladky->setObjectName(QStringLiteral("EditPscVykladky"));
    addRow(QStringLiteral("PSČ vykládky:"), m_pscVykladky, m_pscVykladky);

    m_dopravce = new FilterPickEdit(QStringLiteral("Dopravce"), QStringLiteral("TaFirmyVyberForm"), m_panel);
    // Offers only companies in the carrier role matching the typed text; names are looked up in
    // the list's database, or with no database when the list has no data set.
    m_dopravce->setCondition([this] { return companyPickCondition(m_dopravce->text(), CompanyRole::Dopravce); });
    m_dopravce->setNameOf([this](const QVariant& id) { return companyName(listData() ? listData()->database() : nullptr, id); });
    addRow(QStringLiteral("Dopravce:"), m_dopravce, m_dopravce->edit());
    m_spz = new FilterPickEdit(QStringLiteral("SPZ"), QStringLiteral("TsSPZForm"), m_panel);
    m_spz->setTransferField(QStringLiteral("SPZ"));
    // Offers tractors only (MOTOR_PRIP 'M' or empty), narrowed to the chosen carrier and the typed
    // text. For carrier 42 and text "1A": the text condition, then " and (ID_FIRMY = 42 and
    // ((MOTOR_PRIP='M') or (MOTOR_PRIP is null)))".
    m_spz->setCondition([this] {
        QString condition = QStringLiteral("(MOTOR_PRIP='M') or (MOTOR_PRIP is null)");
        if (!m_dopravce->key().isNull())
            condition = QStringLiteral("ID_FIRMY = ") + QString::number(m_dopravce->key().toLongLong()) + QStringLiteral(" and (")
                        + condition + u')';
        if (!m_spz->text().isEmpty())
            condition = textCondition(QStringLiteral("SPZ"), m_spz->text(), false, true) + QStringLiteral(" and (") + condition + u')';
        return condition;
    });
    addRow(QStringLiteral("SPZ tahače:"), m_spz, m_spz->edit());
    // Index 0 puts the panel above the base filter controls; with a layout that is not a box
    // layout, the panel is added to no layout.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, m_panel);
    // The clear button comes from the base form and is found by name; without it, nothing calls
    // clearOwn.
    if (QPushButton* clear = findChild<QPushButton*>(QStringLiteral("BtnClearEdits")))
        connect(clear, &QPushButton::clicked, this, &TsPrepravyFiltrForm::clearOwn);
}

void TsPrepravyFiltrForm::clearOwn()
{
    m_mesic->setCurrentIndex(0);
    m_rok->clear();
    for (DateEdit* date : m_dates)
        date->setDate(QDate());
    m_stav->setCurrentIndex(2);
}

bool TsPrepravyFiltrForm::ownCondition(QString& condition)
{
    // Emptied first, so a false return always leaves no condition.
    condition.clear();
    QStringList choice;
    QStringList always;
    // The month/year condition goes to the choice list, while status, dates and postcodes go to
    // the always list.
    if (!addPeriodCondition(m_mesic, m_rok, QStringLiteral("A.DATUM_DOHODY"), choice))
        return false;
    if (m_stav->currentIndex() == 0)
        always << QStringLiteral("A.VYRIZENO <> 'T'");
    else if (m_stav->currentIndex() == 1)
        always << QStringLiteral("A.VYRIZENO = 'T'");
    // Each date is a condition of its own; the date is written from the date itself.
    for (int i = 0; i < 4; ++i) {
        DateEdit* edit = m_dates[i];
        // A date that cannot be taken aborts the whole condition with focus on that edit; an empty
        // date is skipped below.
        if (!edit->take()) {
            edit->setFocus();
            return false;
        }
        if (!edit->date().isValid())
            continue;
        // Indexes 0 and 1 are loading, 2 and 3 unloading; even indexes are "from" (>=), odd ones
        // "to" (<=). Loading-from 1.3. matches a transport with a linked consignment whose loading
        // DATUM_OD or DATUM_DO is on or after 1.3.
        const QString prefix = i < 2 ? QStringLiteral("NAKLADKA_") : QStringLiteral("VYKLADKA_");
        const QString op = i % 2 == 0 ? QStringLiteral(" >= ") : QStringLiteral(" <= ");
        const QString literal = sqlDateLiteral(edit->date());
        always << QStringLiteral("A.ID in (Select ID_PREPRAVA from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA in (Select ID from SPE_ZASILKY "
                                 "where ")
                      + prefix + QStringLiteral("DATUM_OD") + op + literal + QStringLiteral(" or ") + prefix + QStringLiteral("DATUM_DO")
                      + op + literal + QStringLiteral("))");
    }
    // With the whole-words box checked, the postcode goes through textCondition; otherwise it must
    // equal the quoted text exactly.
    const bool words = CheckBoxSlova()->isChecked();
    for (const auto& [edit, column] : {std::pair{m_pscNakladky, "NAKLADKA_PSC"}, std::pair{m_pscVykladky, "VYKLADKA_PSC"}}) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            continue;
        const QString test = words ? textCondition(QString::fromLatin1(column), text, true, true)
                                   : QString::fromLatin1(column) + QStringLiteral(" = ") + sqlStringLiteral(text);
        always << QStringLiteral("A.ID in (Select ID_PREPRAVA from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA in (Select ID from SPE_ZASILKY "
                                 "where ")
                      + test + QStringLiteral("))");
    }
    // The carrier is matched by its key when one is picked, otherwise by the typed name, against
    // the carrier copied into the transport.
    choice << companyCondition(QStringLiteral("A.DOPRAVCE_ID"), m_dopravce->key(), QStringLiteral("A.DOPRAVCE_NAZEV_FIRMY"),
                               m_dopravce->text());
    if (!m_spz->text().isEmpty())
        choice << textCondition(QStringLiteral("A.SPZT"), m_spz->text(), false, true);
    // The checkbox state decides how the choice conditions combine with the always conditions.
    condition = filterCondition(always, choice, CheckBoxPodminky()->isChecked());
    return true;
}

bool TsPrepravyFiltrForm::VytvorSQL()
{
    QString own;
    // A failed own condition stops here, and no SQL is built.
    return ownCondition(own) && buildWithOwnCondition(list(), own, [this] { return TSabFiltr::VytvorSQL(); });
}

void TsPrepravyFiltrForm::StoreRestoreValues(const QString& name, bool store)
{
    // The base filter's values are stored or restored first; the own fields go to their own
    // section, "filter_" plus the name.
    TSabFiltr::StoreRestoreValues(name, store);
    FormHost* host = FormHost::instance();
    IniFile* ini = host ? host->globalIni() : nullptr;
    if (!ini)
        return;
    const QString section = QStringLiteral("filter_") + name;
    if (store) {
        IniFileUpdate update(*ini);
        ini->writeString(section, QStringLiteral("nDopravce"), m_dopravce->text());
        ini->writeString(section, QStringLiteral("nSPZ"), m_spz->text());
        ini->writeString(section, QStringLiteral("rok"), m_rok->text().trimmed());
        ini->writeInt(section, QStringLiteral("mesic"), m_mesic->currentIndex());
        ini->writeInt(section, QStringLiteral("stav"), m_stav->currentIndex());
        for (int i = 0; i < 4; ++i) {
            const QDate date = m_dates[i]->date();
            ini->writeString(section, QString::fromLatin1(kDateKeys[i]),
                             date.isValid() ? QString::number(kDayZero.daysTo(date)) : QStringLiteral("0"));
        }
        update.finish();
        return;
    }
    m_dopravce->setText(ini->readString(section, QStringLiteral("nDopravce")));
    m_spz->setText(ini->readString(section, QStringLiteral("nSPZ")));
    m_rok->setText(ini->readString(section, QStringLiteral("rok")));
    // A missing key gives -1, which leaves the month or status with no selection.
    m_mesic->setCurrentIndex(ini->readInt(section, QStringLiteral("mesic"), -1));
    m_stav->setCurrentIndex(ini->readInt(section, QStringLiteral("stav"), -1));
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double day = ini->readString(section, QString::fromLatin1(kDateKeys[i])).toDouble(&ok);
        // Any value that is not a number or is below 1, including the "0" written for an empty
        // date, restores an empty date; 45292 restores 1.1.2024.
        m_dates[i]->setDate(ok && day >= 1 ? kDayZero.addDays(qint64(day)) : QDate());
    }
}

} // namespace kvoro
