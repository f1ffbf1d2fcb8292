/*
 * Lists the consignment price lists with their company names. A FilterPickEdit for the customer
 * sits above the grid. SetIdFirmy rebuilds the query from PuvodniSQL with a condition for that
 * customer, reopens the list when it was open, and writes the customer back into the box. It does
 * this under m_setting, so the box's own signals do not call it again. The editor factory hands
 * the current customer to each new editor, so a new list starts with it.
 */
#include "forwarding/TsZasilkyCenikForm.h"

#include "forwarding/FilterPickEdit.h"
#include "forwarding/TsZasilkyCenikEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "masterdata/CompanyRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TsZasilkyCenikForm::TsZasilkyCenikForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsZasilkyCenikForm"));
    setWindowTitle(QStringLiteral("Definice fakturačních položek pro zásilky (ceník)"));
    // A left join, so general lists (ID_FIRMY null) appear with an empty company name.
    setSelect(QStringLiteral("Select A.ID, A.NAZEV, A.ID_FIRMY, B.NAZEV_FIRMY from SPE_ZASILKY_CENIK A "
                             "left join ALL_FIRMY B on B.ID = A.ID_FIRMY"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 260);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Pro firmu"), 220);
    addColumn(QStringLiteral("ID"), QStringLiteral("ID"), 60, false);
    addColumn(QStringLiteral("ID_FIRMY"), QStringLiteral("ID firmy"), 60, false);
    Tabulka = QStringLiteral("SPE_ZASILKY_CENIK");
    ZpravaAktualizace = SPE_ZASILKY_CENIK_CHANGE;
    MaFiltr = false;
    // A new list belongs to the customer the list is limited to.
    TridaEditace = [this]() -> TSabEdit* {
        auto* editor = new TsZasilkyCenikEditForm;
        editor->setDefaultCompany(m_idFirmy);
        return editor;
    };

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelZakaznik"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Zákazník:"), bar);
    m_customer = new FilterPickEdit(QStringLiteral("Zakaznik"), QStringLiteral("TaFirmyVyberForm"), bar);
    m_customer->edit()->setAccessibleName(QStringLiteral("Zákazník"));
    m_customer->button()->setAccessibleName(QStringLiteral("Zákazník - výběr"));
    caption->setBuddy(m_customer->edit());
    // Offers only customers, matched against the text typed in the box.
    m_customer->setCondition([this] { return companyPickCondition(m_customer->text(), CompanyRole::Zakaznik); });
    m_customer->setNameOf([this](const QVariant& id) { return companyName(IBData()->database(), id); });
    // Ignored while SetIdFirmy itself sets the box; otherwise a pick would set the limit again and
    // reopen the list a second time.
    connect(m_customer, &FilterPickEdit::picked, this, [this](const QVariant& id) {
        if (!m_setting)
            SetIdFirmy(id);
    });
    // Clearing the text removes the limit. The null check stops an already unlimited list from
    // being reopened on every change of blank text.
    connect(m_customer->edit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_setting && text.trimmed().isEmpty() && !m_idFirmy.isNull())
            SetIdFirmy(QVariant());
    });
    row->addWidget(caption);
    row->addWidget(m_customer, 1);
    // The bar is inserted at the grid's index in the form's vertical layout, which puts it
    // directly above the grid.
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(layout->indexOf(gridWidget(Grid())), bar);
    // Starts with no customer: only the general lists.
    SetIdFirmy(QVariant());
    resize(620, 420);
}

void TsZasilkyCenikForm::SetIdFirmy(const QVariant& id)
{
    // The key is normalised to null or a qint64. Example: QVariant(QString("15")) becomes 15, and
    // an invalid QVariant becomes null.
    m_idFirmy = id.isNull() || !id.isValid() ? QVariant() : QVariant(id.toLongLong());
    TMyIBDataSet* data = IBData();
    const bool wasOpen = data->isOpen();
    // The query cannot change while the dataset is open. It is reopened below only if it was open
    // before, so a list not yet shown stays closed.
    data->close();
    // Always built from PuvodniSQL, so conditions never pile up. Example: customer 15 gives
    // "(A.ID_FIRMY=:ID_FIRMY or A.ID_FIRMY is Null)" with the parameter 15, while no customer
    // gives "A.ID_FIRMY is Null".
    ZakladniSQL = PridatPodminku_2(
        PuvodniSQL,
        m_idFirmy.isNull() ? QStringLiteral("A.ID_FIRMY is Null") : QStringLiteral("(A.ID_FIRMY=:ID_FIRMY or A.ID_FIRMY is Null)"), true);
    data->setSelectSql(ZakladniSQL);
    // The parameter exists only in the customer variant of the condition, so it is set only then.
    if (!m_idFirmy.isNull())
        data->setParam(QStringLiteral("ID_FIRMY"), m_idFirmy);
    if (wasOpen)
        OpenData();
    // Raised while the box is rewritten, so the picked and textChanged handlers do nothing.
    // Example: clear() empties the text, which would otherwise call SetIdFirmy(QVariant()) again.
    m_setting = true;
    if (m_idFirmy.isNull())
        m_customer->clear();
    else
        m_customer->pick(m_idFirmy);
    m_setting = false;
}

} // namespace kvoro
