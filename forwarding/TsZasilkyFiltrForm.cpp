/*
 * The consignment list's filter dialog puts a panel of its own fields above the template's layout:
 * month and year, state, returned pallets, party and place pickers, goods kind, carrier and
 * tractor plate. When the statement is built, ownCondition turns those fields into SQL conditions,
 * and buildWithOwnCondition prepends them to the list's original select only while the template
 * builds. StoreRestoreValues saves and restores the field values per filter name in the global
 * ini. The two "search in goods" boxes live in a per-user file instead: the constructor reads them
 * and closeEvent writes them. Pickers are kept by name in m_picks, which field() searches.
 */
#include "forwarding/TsZasilkyFiltrForm.h"

#include "forwarding/FilterPickEdit.h"
#include "forwarding/ForwardingFilterSql.h"
#include "forwarding/ListRules.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/FbClient.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/filter/FilterSql.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/UserSettingsFile.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "masterdata/CompanyRules.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

// periodControls puts an empty item before these names, so in its combo the index equals the month
// number (1 is January, 12 is December).
QStringList filterMonthNames()
{
    return {QStringLiteral("leden"),  QStringLiteral("únor"),   QStringLiteral("březen"),   QStringLiteral("duben"),
            QStringLiteral("květen"), QStringLiteral("červen"), QStringLiteral("červenec"), QStringLiteral("srpen"),
            QStringLiteral("září"),   QStringLiteral("říjen"),  QStringLiteral("listopad"), QStringLiteral("prosinec")};
}

// The row has zero margins so it lines up with the other form rows. The month combo starts at
// index -1 (nothing shown), and the year edit accepts at most four characters.
QWidget* periodControls(QWidget* parent, QComboBox*& month, QLineEdit*& year)
{
    auto* period = new QWidget(parent);
    auto* row = new QHBoxLayout(period);
    row->setContentsMargins(0, 0, 0, 0);
    month = new QComboBox(period);
    month->setObjectName(QStringLiteral("ComboMesic"));
    month->setAccessibleName(QStringLiteral("Měsíc"));
    month->addItem(QString());
    month->addItems(filterMonthNames());
    month->setCurrentIndex(-1);
    year = new QLineEdit(period);
    year->setObjectName(QStringLiteral("EditRok"));
    year->setAccessibleName(QStringLiteral("Rok"));
    year->setMaxLength(4);
    year->setFixedWidth(60);
    row->addWidget(month);
    row->addWidget(year);
    row->addStretch();
    return period;
}

bool addPeriodCondition(QComboBox* month, QLineEdit* year, const QString& column, QStringList& conditions)
{
    // Both -1 (never chosen) and 0 (the empty item) mean no month here.
    const int chosen = month->currentIndex() > 0 ? month->currentIndex() : 0;
    // Neither a month nor a year: nothing is added, and the filter still counts as valid.
    if (chosen == 0 && year->text().trimmed().isEmpty())
        return true;
    // A month with an empty year still goes through typedFilterYear, with the empty text and
    // today's date.
    const int value = typedFilterYear(year->text(), QDate::currentDate());
    if (value <= 0) {
        DialogService::instance().warning(QStringLiteral("Rok není zadán správně."));
        year->setFocus();
        return false;
    }
    // The year actually used is written back to the edit, so the user sees it. An empty edit is
    // left empty.
    if (!year->text().trimmed().isEmpty())
        year->setText(QString::number(value));
    conditions << monthYearCondition(column, chosen, value);
    return true;
}

// The list's base select is swapped only for the duration of build() and is then put back,
// whatever build() returned. Repeated rebuilds therefore start from the same PuvodniSQL and never
// stack conditions. A null list returns false without calling build.
bool buildWithOwnCondition(TSabCiselnik* list, const QString& own, const std::function<bool()>& build)
{
    if (!list)
        return false;
    const QString original = list->PuvodniSQL;
    list->PuvodniSQL = PridatPodminku_2(original, own, true);
    const bool ok = build();
    list->PuvodniSQL = original;
    return ok;
}

namespace {

// The section of the per-user settings file that holds the two "Hledat i ve zboží" check boxes.
const QString kUserSection = QStringLiteral("ZASILKY_FILTR");

} // namespace

TsZasilkyFiltrForm::TsZasilkyFiltrForm(TSabCiselnik* list) : TSabFiltr(list)
{
    setObjectName(QStringLiteral("TsZasilkyFiltrForm"));
    m_panel = new QGroupBox(QStringLiteral("Zásilky"), this);
    m_panel->setObjectName(QStringLiteral("PanelZasilky"));
    auto* form = new QFormLayout(m_panel);

    QWidget* period = periodControls(m_panel, m_mesic, m_rok);
    auto* periodLabel = new QLabel(QStringLiteral("Měsíc a rok:"), m_panel);
    periodLabel->setBuddy(m_mesic);
    form->addRow(periodLabel, period);

    m_stav = new QComboBox(m_panel);
    m_stav->setObjectName(QStringLiteral("ComboStav"));
    m_stav->addItems({QStringLiteral("nevyřízené"), QStringLiteral("vyřízené"), QStringLiteral("všechny")});
    // Index -1 adds no state condition in ownCondition, just like "všechny" (index 2).
    m_stav->setCurrentIndex(-1);
    m_stav->setAccessibleName(QStringLiteral("Stav"));
    auto* stavLabel = new QLabel(QStringLiteral("Stav:"), m_panel);
    stavLabel->setBuddy(m_stav);
    form->addRow(stavLabel, m_stav);
    m_palety = new QCheckBox(QStringLiteral("Vrácené palety"), m_panel);
    m_palety->setObjectName(QStringLiteral("CheckPalety"));
    m_palety->setAccessibleName(m_palety->text());
    // Partially checked means no pallet condition, unchecked means not returned, and checked means
    // returned.
    m_palety->setTristate(true);
    m_palety->setCheckState(Qt::PartiallyChecked);
    form->addRow(m_palety);

    // Each company picker offers the company list, restricted by companyPickCondition over the
    // typed text and the picker's role. Names are looked up in the list dataset's database, or
    // with a null database when the list has no dataset.
    const auto company = [this](const QString& name, const QString& label, CompanyRole role) {
        FilterPickEdit* edit = addPick(name, label, QStringLiteral("TaFirmyVyberForm"));
        edit->setCondition([edit, role] { return companyPickCondition(edit->text(), role); });
        edit->setNameOf([this](const QVariant& id) { return companyName(listData() ? listData()->database() : nullptr, id); });
        return edit;
    };
    company(QStringLiteral("Objednavatel"), QStringLiteral("Objednavatel:"), CompanyRole::Zakaznik);
    company(QStringLiteral("Odesilatel"), QStringLiteral("Odesílatel:"), CompanyRole::Odesilatel);
    company(QStringLiteral("Prijemce"), QStringLiteral("Příjemce:"), CompanyRole::Prijemce);
    company(QStringLiteral("Nakladka"), QStringLiteral("Místo nakládky:"), CompanyRole::MistoNakladky);
    // The form rows follow the order of the calls, so this box sits directly under the loading
    // place picker it belongs to.
    m_nakladkaZbozi = new QCheckBox(QStringLiteral("Hledat i ve zboží"), m_panel);
    m_nakladkaZbozi->setObjectName(QStringLiteral("CheckNakladkaZbozi"));
    m_nakladkaZbozi->setAccessibleName(QStringLiteral("Hledat místo nakládky i ve zboží"));
    form->addRow(m_nakladkaZbozi);
    company(QStringLiteral("Vykladka"), QStringLiteral("Místo vykládky:"), CompanyRole::MistoVykladky);
    m_vykladkaZbozi = new QCheckBox(QStringLiteral("Hledat i ve zboží"), m_panel);
    m_vykladkaZbozi->setObjectName(QStringLiteral("CheckVykladkaZbozi"));
    m_vykladkaZbozi->setAccessibleName(QStringLiteral("Hledat místo vykládky i ve zboží"));
    form->addRow(m_vykladkaZbozi);
    // The goods-kind picker transfers CISLO_DRUHU. Its name lookup falls back to the number itself
    // when there is no database or the query throws; on a throw the error is reported first.
    FilterPickEdit* goods = addPick(QStringLiteral("DruhZbozi"), QStringLiteral("Druh zboží:"), QStringLiteral("TdDruhyNakladuForm"));
    goods->setTransferField(QStringLiteral("CISLO_DRUHU"));
    goods->setNameOf([this](const QVariant& number) -> QString {
        FbDatabase* database = listData() ? listData()->database() : nullptr;
        if (!database)
            return number.toString();
        try {
            return database
                ->selectValue(QStringLiteral("select DRUH_NAKLADU from DOP_DRUHY_NAKLADU where CISLO_DRUHU = :C"),
                              {{QStringLiteral("C"), number}})
                .toString();
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst druh zboží."), errorText(e));
            return number.toString();
        }
    });
    FilterPickEdit* carrier = company(QStringLiteral("Dopravce"), QStringLiteral("Dopravce:"), CompanyRole::Dopravce);
    FilterPickEdit* plate = addPick(QStringLiteral("SPZ"), QStringLiteral("SPZ tahače:"), QStringLiteral("TsSPZForm"));
    plate->setTransferField(QStringLiteral("SPZ"));
    // The plate list shows only rows whose MOTOR_PRIP is 'M' or null. With carrier key 15 and
    // typed text T, it builds "<SPZ test on T> and (ID_FIRMY = 15 and ((MOTOR_PRIP='M') or
    // (MOTOR_PRIP is null)))". The condition is built fresh each time it is asked for, so it
    // follows the carrier picked at that moment.
    plate->setCondition([plate, carrier] {
        QString condition = QStringLiteral("(MOTOR_PRIP='M') or (MOTOR_PRIP is null)");
        if (!carrier->key().isNull())
            condition =
                QStringLiteral("ID_FIRMY = ") + QString::number(carrier->key().toLongLong()) + QStringLiteral(" and (") + condition + u')';
        if (!plate->text().isEmpty())
            condition = textCondition(QStringLiteral("SPZ"), plate->text(), false, true) + QStringLiteral(" and (") + condition + u')';
        return condition;
    });
    // The panel is inserted only when the template's layout is a box layout.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, m_panel);

    // Without a settings file, both boxes stay unchecked.
    const QString file = userSettingsFile(QStringLiteral("TsZasilkyFiltrForm"));
    if (!file.isEmpty()) {
        IniFile ini(file);
        m_nakladkaZbozi->setChecked(ini.readBool(kUserSection, QStringLiteral("HledatNakladkuZbozi"), false));
        m_vykladkaZbozi->setChecked(ini.readBool(kUserSection, QStringLiteral("HledatVykladkuZbozi"), false));
    }
    // "Vyčistit" of the template empties the own fields too.
    if (QPushButton* clear = findChild<QPushButton*>(QStringLiteral("BtnClearEdits")))
        connect(clear, &QPushButton::clicked, this, &TsZasilkyFiltrForm::clearOwn);
}

// This must be called after the constructor has given m_panel its QFormLayout. The accessible name
// drops the label's last character (its colon). The picker is registered under `name` so that
// field() can find it.
FilterPickEdit* TsZasilkyFiltrForm::addPick(const QString& name, const QString& label, const QString& list)
{
    auto* edit = new FilterPickEdit(name, list, m_panel);
    edit->edit()->setAccessibleName(label.chopped(1));
    auto* caption = new QLabel(label, m_panel);
    caption->setBuddy(edit->edit());
    static_cast<QFormLayout*>(m_panel->layout())->addRow(caption, edit);
    m_picks.append({name, edit});
    return edit;
}

// This returns null for an unknown name. ownCondition and StoreRestoreValues dereference the
// result without a check, so every name they use must be added in the constructor.
FilterPickEdit* TsZasilkyFiltrForm::field(const QString& name) const
{
    for (const auto& [n, edit] : m_picks) {
        if (n == name)
            return edit;
    }
    return nullptr;
}

// Each field is reset to a value that adds no condition: the empty month, "všechny", a partially
// checked pallet box, and unchecked goods boxes.
void TsZasilkyFiltrForm::clearOwn()
{
    for (const auto& [n, edit] : std::as_const(m_picks))
        edit->clear();
    m_mesic->setCurrentIndex(0);
    m_rok->clear();
    m_stav->setCurrentIndex(2);
    m_palety->setCheckState(Qt::PartiallyChecked);
    m_nakladkaZbozi->setChecked(false);
    m_vykladkaZbozi->setChecked(false);
}

// With a picked company, the test is on A.<prefix>ID. With inGoods, goods lines also count. For
// prefix "NAKLADKA_", key 42 and inGoods, this gives "(A.NAKLADKA_ID = 42) OR (A.ID in (Select
// ID_ZASILKY from SPE_ZASILKY_ZBOZI where ID_FIRMY_NAKLADKA = 42))". Without a key, the typed text
// is matched against the place column instead. An empty picker gives an empty string.
QString TsZasilkyFiltrForm::placeCondition(const QString& prefix, const QString& goodsKey, FilterPickEdit* edit, bool inGoods) const
{
    if (!edit->key().isNull()) {
        const QString id = QString::number(edit->key().toLongLong());
        const QString own = QStringLiteral("A.") + prefix + QStringLiteral("ID = ") + id;
        if (!inGoods)
            return own;
        return u'(' + own + QStringLiteral(") OR (A.ID in (Select ID_ZASILKY from SPE_ZASILKY_ZBOZI where ") + goodsKey
               + QStringLiteral(" = ") + id + QStringLiteral("))");
    }
    if (edit->text().isEmpty())
        return {};
    const QString own = textCondition(QStringLiteral("A.") + prefix + QStringLiteral("MISTO"), edit->text(), false, true);
    if (!inGoods)
        return own;
    // The goods-line column has no "A." alias because it belongs to the subselect's table.
    return u'(' + own + QStringLiteral(") OR (A.ID in (Select ID_ZASILKY from SPE_ZASILKY_ZBOZI where ")
           + textCondition(prefix + QStringLiteral("MISTO"), edit->text(), false, true) + QStringLiteral("))");
}

// The state and pallet tests go into `always` and the rest into `choice`. filterCondition joins
// the two lists according to the template's conditions check box. A bad year returns false with
// `condition` left empty.
bool TsZasilkyFiltrForm::ownCondition(QString& condition)
{
    condition.clear();
    QStringList choice;
    QStringList always;
    if (!addPeriodCondition(m_mesic, m_rok, QStringLiteral("A.DATUM_OBJEDNANI"), choice))
        return false;
    if (m_stav->currentIndex() == 0)
        always << QStringLiteral("A.VYRIZENO <> 'T'");
    else if (m_stav->currentIndex() == 1)
        always << QStringLiteral("A.VYRIZENO = 'T'");
    if (m_palety->checkState() == Qt::Unchecked)
        always << QStringLiteral("((A.VRACENE_PALETY is null) or (A.VRACENE_PALETY <> 'T'))");
    else if (m_palety->checkState() == Qt::Checked)
        always << QStringLiteral("A.VRACENE_PALETY = 'T'");
    // Each column prefix maps to its picker: OBJEDNAVATEL to "Objednavatel", ODESILATEL to
    // "Odesilatel", and the rest to "Prijemce". companyCondition receives both the picked key and
    // the typed name.
    for (const char* party : {"OBJEDNAVATEL", "ODESILATEL", "PRIJEMCE"}) {
        const QString prefix = QStringLiteral("A.") + QString::fromLatin1(party);
        const QString name = QString::fromLatin1(party);
        FilterPickEdit* edit = field(name == QLatin1String("OBJEDNAVATEL") ? QStringLiteral("Objednavatel")
                                     : name == QLatin1String("ODESILATEL") ? QStringLiteral("Odesilatel")
                                                                           : QStringLiteral("Prijemce"));
        choice << companyCondition(prefix + QStringLiteral("_ID"), edit->key(), prefix + QStringLiteral("_NAZEV_FIRMY"), edit->text());
    }
    choice << placeCondition(QStringLiteral("NAKLADKA_"), QStringLiteral("ID_FIRMY_NAKLADKA"), field(QStringLiteral("Nakladka")),
                             m_nakladkaZbozi->isChecked());
    choice << placeCondition(QStringLiteral("VYKLADKA_"), QStringLiteral("ID_FIRMY_VYKLADKA"), field(QStringLiteral("Vykladka")),
                             m_vykladkaZbozi->isChecked());
    FilterPickEdit* goods = field(QStringLiteral("DruhZbozi"));
    // A picked kind matches goods lines by number, quoted as a string literal. Without a pick,
    // typed text is matched against the goods lines' DRUH_ZBOZI.
    if (!goods->key().isNull())
        choice << QStringLiteral("A.ID in (Select ID_ZASILKY from SPE_ZASILKY_ZBOZI where CISLO_DRUHU_ZBOZI = ")
                      + sqlStringLiteral(goods->key().toString()) + u')';
    else if (!goods->text().isEmpty())
        choice << QStringLiteral("A.ID in (Select ID_ZASILKY from SPE_ZASILKY_ZBOZI where ")
                      + textCondition(QStringLiteral("DRUH_ZBOZI"), goods->text(), false, true) + u')';
    // The carrier and the plate are properties of transports. A consignment matches when any
    // transport linked to it through SPE_VAZEBNI_ZAS_PRE matches.
    FilterPickEdit* carrier = field(QStringLiteral("Dopravce"));
    const QString carrierTest =
        companyCondition(QStringLiteral("DOPRAVCE_ID"), carrier->key(), QStringLiteral("DOPRAVCE_NAZEV_FIRMY"), carrier->text());
    if (!carrierTest.isEmpty())
        choice << QStringLiteral("A.ID in (Select ID_ZASILKA from SPE_VAZEBNI_ZAS_PRE where ID_PREPRAVA in (Select ID from SPE_PREPRAVY "
                                 "where ")
                      + carrierTest + QStringLiteral("))");
    FilterPickEdit* plate = field(QStringLiteral("SPZ"));
    // Only the plate's text is used; the key of a picked plate plays no part.
    if (!plate->text().isEmpty())
        choice << QStringLiteral("A.ID in (Select ID_ZASILKA from SPE_VAZEBNI_ZAS_PRE where ID_PREPRAVA in (Select ID from SPE_PREPRAVY "
                                 "where ")
                      + textCondition(QStringLiteral("SPZT"), plate->text(), false, true) + QStringLiteral("))");
    condition = filterCondition(always, choice, CheckBoxPodminky()->isChecked());
    return true;
}

bool TsZasilkyFiltrForm::VytvorSQL()
{
    QString own;
    // When the own fields are invalid, the template's build does not run and PuvodniSQL is left
    // untouched.
    return ownCondition(own) && buildWithOwnCondition(list(), own, [this] { return TSabFiltr::VytvorSQL(); });
}

void TsZasilkyFiltrForm::StoreRestoreValues(const QString& name, bool store)
{
    // The template's own values are handled first, then this dialog's values in the global ini
    // section "filter_<name>". Nothing is done without a host or an ini.
    TSabFiltr::StoreRestoreValues(name, store);
    FormHost* host = FormHost::instance();
    IniFile* ini = host ? host->globalIni() : nullptr;
    if (!ini)
        return;
    const QString section = QStringLiteral("filter_") + name;
    const QPair<const char*, const char*> keys[] = {{"nObjednavatel", "Objednavatel"},
                                                    {"nDopravce", "Dopravce"},
                                                    {"nOdesilatel", "Odesilatel"},
                                                    {"nPrijemce", "Prijemce"},
                                                    {"nNakladka", "Nakladka"},
                                                    {"nVykladka", "Vykladka"},
                                                    {"nSPZ", "SPZ"}};
    // All values are written inside one IniFileUpdate and committed by finish(). The pallet box
    // and the goods boxes are not stored here.
    if (store) {
        IniFileUpdate update(*ini);
        for (const auto& [key, fieldName] : keys)
            ini->writeString(section, QString::fromLatin1(key), field(QString::fromLatin1(fieldName))->text());
        ini->writeString(section, QStringLiteral("rok"), m_rok->text().trimmed());
        ini->writeInt(section, QStringLiteral("mesic"), m_mesic->currentIndex());
        ini->writeInt(section, QStringLiteral("stav"), m_stav->currentIndex());
        update.finish();
        return;
    }
    // A restored company filters by its name: the keys picked then are not kept.
    for (const auto& [key, fieldName] : keys)
        field(QString::fromLatin1(fieldName))->setText(ini->readString(section, QString::fromLatin1(key)));
    m_rok->setText(ini->readString(section, QStringLiteral("rok")));
    // A missing key restores -1, meaning no month and no state condition.
    m_mesic->setCurrentIndex(ini->readInt(section, QStringLiteral("mesic"), -1));
    m_stav->setCurrentIndex(ini->readInt(section, QStringLiteral("stav"), -1));
}

void TsZasilkyFiltrForm::closeEvent(QCloseEvent* event)
{
    // This mirrors the constructor's read: the goods boxes are saved per user before the template
    // closes the dialog.
    const QString file = userSettingsFile(QStringLiteral("TsZasilkyFiltrForm"));
    if (!file.isEmpty()) {
        IniFile ini(file);
        IniFileUpdate update(ini);
        ini.writeBool(kUserSection, QStringLiteral("HledatNakladkuZbozi"), m_nakladkaZbozi->isChecked());
        ini.writeBool(kUserSection, QStringLiteral("HledatVykladkuZbozi"), m_vykladkaZbozi->isChecked());
    }
    TSabFiltr::closeEvent(event);
}

} // namespace kvoro
