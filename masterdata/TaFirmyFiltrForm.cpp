/*
 * Adds a "Vozový park" drop-down of vehicle kinds to the generic company filter dialog. When a
 * kind is chosen, it narrows the list by that kind while the base filter builds its statement. The
 * constructor builds the panel and fills it once. NactiDruhyVozidel can be called again to reload
 * the kinds and keep the selection. VytvorSQL swaps a condition into the owner's PuvodniSQL only
 * for the length of the base TSabFiltr::VytvorSQL call, then puts the original text back.
 */
#include "masterdata/TaFirmyFiltrForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/filter/FilterSql.h"
#include "masterdata/CompanyRules.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace kvoro {

TaFirmyFiltrForm::TaFirmyFiltrForm(TSabCiselnik* list) : TSabFiltr(list)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelVozovyPark"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    auto* caption = new QLabel(QStringLiteral("Vozový park:"), panel);
    m_druhy = new QComboBox(panel);
    m_druhy->setObjectName(QStringLiteral("ComboVozovyPark"));
    m_druhy->setAccessibleName(QStringLiteral("Vozový park"));
    m_druhy->setMinimumWidth(220);
    caption->setBuddy(m_druhy);
    row->addWidget(caption);
    row->addWidget(m_druhy);
    row->addStretch();
    // Index 1 puts the panel right after the first item of the dialog's own box layout.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(1, panel);
    NactiDruhyVozidel();
}

bool TaFirmyFiltrForm::NactiDruhyVozidel()
{
    // The key chosen now is kept so that a reload can select the same kind again if it still
    // exists.
    const QVariant chosen = m_druhy->currentData();
    m_druhy->clear();
    // The empty first item has null data. VytvorSQL reads a null key as "no kind chosen" and adds
    // no condition.
    m_druhy->addItem(QString(), QVariant());
    TMyIBDataSet* data = listData();
    // Without a connected database the combo keeps only the empty item, and false is returned
    // without any message.
    if (!data || !data->database() || !data->database()->isConnected())
        return false;
    try {
        TMyIBDataSet kinds(data->database());
        kinds.setSelectSql(QStringLiteral("SELECT ID, NAZEV_DRUHU FROM DOP_DRUHY_VOZIDEL ORDER BY NAZEV_DRUHU"));
        kinds.open();
        kinds.fetchAll();
        for (int row = 0; row < kinds.recordCount(); ++row)
            m_druhy->addItem(kinds.valueAt(row, 1).toString(), kinds.valueAt(row, 0));
        kinds.close();
        // Only a select was run, so the transaction is rolled back rather than committed.
        kinds.transaction()->rollback();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst druhy vozidel."), errorText(e));
        return false;
    }
    // If the earlier kind is gone, findData returns -1 and the empty item is selected instead.
    const int index = m_druhy->findData(chosen);
    m_druhy->setCurrentIndex(index < 0 ? 0 : index);
    return true;
}

bool TaFirmyFiltrForm::VytvorSQL()
{
    TSabCiselnik* owner = list();
    const QVariant kind = m_druhy->currentData();
    // With no owning list or no kind chosen, the base filter runs unchanged.
    if (!owner || kind.isNull())
        return TSabFiltr::VytvorSQL();
    // The kind is a key of the drop-down, written into the statement only as a checked number.
    const std::optional<QString> condition = fleetKindCondition(kind, pickPrefix(owner->PuvodniSQL));
    if (!condition) {
        DialogService::instance().warning(QStringLiteral("Zvolený druh vozidla nelze použít ve filtru."));
        m_druhy->setFocus();
        return false;
    }
    // Before the conditions of the dialog, which the dialog joins to it as it joins its fields.
    const QString original = owner->PuvodniSQL;
    owner->PuvodniSQL = PridatPodminku_2(original, *condition, true);
    const bool ok = TSabFiltr::VytvorSQL();
    // The original statement is put back after the base call, so the kind condition does not build
    // up in PuvodniSQL over repeated filter runs.
    owner->PuvodniSQL = original;
    return ok;
}

} // namespace kvoro
