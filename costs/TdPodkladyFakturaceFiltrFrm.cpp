/*
 * Asks for the period and the customer company whose invoicing bases from trip sheets are listed.
 * The company comes from a picking list: its ID returns through transferValue, which also looks up
 * the company name. Typing in the field afterwards discards the picked ID. canContinue refuses to
 * go on without an ID, and prepare hands the ID to the TdPodkladyFakturaceForm the dialog creates.
 */
#include "costs/TdPodkladyFakturaceFiltrFrm.h"

#include "costs/TdPodkladyFakturaceForm.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/CompanyRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kvoro {

TdPodkladyFakturaceFiltrFrm::TdPodkladyFakturaceFiltrFrm(QWidget* parent)
    : CalendarPeriodDialog([] { return new TdPodkladyFakturaceForm; }, parent)
{
    setObjectName(QStringLiteral("TdPodkladyFakturaceFiltrFrm"));
    setWindowTitle(QStringLiteral("Období pro předlohy fakturace"));
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Firma:"), row);
    m_firma = new QLineEdit(row);
    m_firma->setObjectName(QStringLiteral("EditFirma"));
    m_firma->setAccessibleName(QStringLiteral("Firma"));
    label->setBuddy(m_firma);
    m_btnFirma = new QToolButton(row);
    m_btnFirma->setObjectName(QStringLiteral("BtnFirma"));
    m_btnFirma->setText(QStringLiteral("…"));
    m_btnFirma->setAccessibleName(QStringLiteral("Vybrat firmu"));
    layout->addWidget(label);
    layout->addWidget(m_firma, 1);
    layout->addWidget(m_btnFirma);
    addChoice(row);
    connect(m_btnFirma, &QToolButton::clicked, this, [this] { pickCompany(); });
    // A name typed after a pick no longer names the picked company.
    connect(m_firma, &QLineEdit::textEdited, this, [this] { m_companyId = QVariant(); });
}

TSabCiselnik* TdPodkladyFakturaceFiltrFrm::pickCompany()
{
    ListSelection selection;
    // With this dialog as the target, the chosen company's value comes back through transferValue.
    selection.target = this;
    // The typed text is matched literally, quotes and wildcards included.
    selection.condition = companyPickCondition(m_firma->text(), CompanyRole::Zakaznik);
    return openListForSelection(QStringLiteral("TaFirmyVyberForm"), selection, handle());
}

void TdPodkladyFakturaceFiltrFrm::transferValue(const QVariant& value, int)
{
    // The ID is stored before the name lookup. If there is no database, or the lookup fails, the
    // company still counts as picked while the field keeps the old text.
    m_companyId = value;
    FormHost* host = FormHost::instance();
    if (!host || !host->database())
        return;
    try {
        m_firma->setText(
            host->database()
                ->selectValue(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"), {{QStringLiteral("ID"), value}})
                .toString());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit název firmy."), e);
    }
}

bool TdPodkladyFakturaceFiltrFrm::canContinue()
{
    // Only a picked ID satisfies this check; a name typed without picking is refused.
    if (m_companyId.isNull()) {
        DialogService::instance().warning(QStringLiteral("Vyberte firmu"));
        m_firma->setFocus();
        return false;
    }
    return true;
}

bool TdPodkladyFakturaceFiltrFrm::prepare(PeriodListForm* list)
{
    // Forms of any other class get no company. prepare returns true in every case.
    if (auto* bases = qobject_cast<TdPodkladyFakturaceForm*>(list))
        bases->setCompany(m_companyId);
    return true;
}

} // namespace kvoro
