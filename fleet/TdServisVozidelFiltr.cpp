/*
 * Extends the generic servicing-list filter with two pick grids, one for the serviced items and
 * one for the operations, both read from the list's database. The constructor places them in one
 * panel inside the base layout and opens both. A failure to open is reported through Chyba without
 * stopping. VytvorSQL first lets the base filter build VyslednySQL, then joins on the condition
 * servisFilterCondition builds from the selected IDs and the "conditions together" box.
 */
#include "fleet/TdServisVozidelFiltr.h"

#include "fleet/VehicleCheckRules.h"
#include "framework/core/DialogService.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/filter/FilterPickGrid.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace kvoro {

TdServisVozidelFiltr::TdServisVozidelFiltr(TSabCiselnik* list) : TSabFiltr(list)
{
    setObjectName(QStringLiteral("TdServisVozidelFiltr"));
    TMyIBDataSet* data = listData();
    // Without list data the grids get a null database.
    FbDatabase* database = data ? data->database() : nullptr;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelServis"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_polozky = new FilterPickGrid(QStringLiteral("GridPolozky"), QStringLiteral("Položka"), database,
                                   QStringLiteral("select ID, NAZEV from DOP_SERVIS_POLOZKY order by NAZEV"),
                                   {{QStringLiteral("NAZEV"), QStringLiteral("Položka"), 200}}, panel);
    m_ukony = new FilterPickGrid(QStringLiteral("GridUkony"), QStringLiteral("Úkon"), database,
                                 QStringLiteral("select ID, NAZEV from DOP_SERVIS_UKONY order by NAZEV"),
                                 {{QStringLiteral("NAZEV"), QStringLiteral("Úkon"), 200}}, panel);
    row->addWidget(m_polozky);
    row->addWidget(m_ukony);
    // Above the SQL memo and the check boxes, below the generic pick grids.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(3, panel);
    // A grid that fails to open is reported but stays in the filter.
    if (!m_polozky->open())
        Chyba(QStringLiteral("Nelze otevřít seznam položek oprav"), m_polozky->message());
    if (!m_ukony->open())
        Chyba(QStringLiteral("Nelze otevřít seznam úkonů oprav"), m_ukony->message());
}

bool TdServisVozidelFiltr::VytvorSQL()
{
    // When the base filter fails, no servicing condition is added and the failure is passed on.
    if (!TSabFiltr::VytvorSQL())
        return false;
    const QString condition = servisFilterCondition(m_polozky->selectedIds(), m_ukony->selectedIds(), CheckBoxPodminky()->isChecked());
    // The servicing condition is joined after the base filter's conditions.
    VyslednySQL = PridatPodminku_2(VyslednySQL, condition, true);
    return true;
}

} // namespace kvoro
