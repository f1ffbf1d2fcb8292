/*
 * Adds two multi-select pick grids to the generic received-invoice filter: the invoice series and
 * the current firm's cost centres, side by side in one row panel. The constructor builds both
 * grids, places the panel in the base filter's layout and opens them; a failed open is reported
 * but does not stop the window. VytvorSQL first lets the base filter build its SQL, then appends
 * one condition made from the ids ticked in both grids.
 */
#include "invoicing/TaFakturyPrijateFiltrForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/filter/FilterPickGrid.h"
#include "invoicing/TaFakturyVydaneFiltrForm.h"

#include <QBoxLayout>

namespace kvoro {

TaFakturyPrijateFiltrForm::TaFakturyPrijateFiltrForm(TSabCiselnik* list) : TSabFiltr(list)
{
    setObjectName(QStringLiteral("TaFakturyPrijateFiltrForm"));
    TMyIBDataSet* data = listData();
    FbDatabase* database = data ? data->database() : nullptr;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelFaktury"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_rady = new FilterPickGrid(
        QStringLiteral("GridRady"), QStringLiteral("Řada"), database,
        QStringLiteral("SELECT ID, MASKA, POPIS FROM FAKT_PRIJATE_RADY order by POPIS"),
        {{QStringLiteral("MASKA"), QStringLiteral("Maska"), 70}, {QStringLiteral("POPIS"), QStringLiteral("Řada"), 140}}, panel);
    m_strediska = new FilterPickGrid(QStringLiteral("GridStrediska"), QStringLiteral("Nákl. středisko"), database,
                                     QStringLiteral("Select ID, CISLO_STREDISKA, NAZEV_STREDISKA from DOP_STREDISKA "
                                                    "where ID_FIRMY = :ID order by CISLO_STREDISKA"),
                                     {{QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo"), 60},
                                      {QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120}},
                                     panel);
    row->addWidget(m_rady);
    row->addWidget(m_strediska);
    // The panel goes in at position 3 of the base filter's layout, and only when that layout is a
    // box layout.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(3, panel);
    const CurrentFirm current = currentFirm();
    // Without a current firm the user is warned, and the cost-centre grid still opens, with a null
    // ID; since "ID_FIRMY = NULL" is never true in SQL, it then offers no rows.
    if (!current.hasFirm())
        DialogService::instance().warning(noCurrentFirmMessage());
    if (!m_rady->open())
        Chyba(QStringLiteral("Nelze načíst číselné řady."), m_rady->message());
    if (!m_strediska->open({{QStringLiteral("ID"), current.hasFirm() ? QVariant(current.firmId) : QVariant()}}))
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), m_strediska->message());
}

bool TaFakturyPrijateFiltrForm::VytvorSQL()
{
    // If the base filter fails, no condition is added and the failure is passed on.
    if (!TSabFiltr::VytvorSQL())
        return false;
    // The same conditions as of the issued invoices; received items have no types or cost centres.
    const QString condition = invoiceFilterCondition(m_rady->selectedIds(), m_strediska->selectedIds(), {}, {});
    // When the helper returns no condition, the base SQL is kept as it is; otherwise the condition
    // is joined to it through PridatPodminku_2.
    if (!condition.isEmpty())
        VyslednySQL = PridatPodminku_2(VyslednySQL, condition, true);
    return true;
}

} // namespace kvoro
