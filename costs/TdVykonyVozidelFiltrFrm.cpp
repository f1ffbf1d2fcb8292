/*
 * Period dialog for vehicle performance with one extra choice, a checkbox for the split by cost
 * centres. prepare passes the checkbox state to the list that the base dialog built.
 */
#include "costs/TdVykonyVozidelFiltrFrm.h"

#include "costs/TdVykonyVozidelForm.h"

#include <QCheckBox>

namespace kvoro {

TdVykonyVozidelFiltrFrm::TdVykonyVozidelFiltrFrm(QWidget* parent) : CalendarPeriodDialog([] { return new TdVykonyVozidelForm; }, parent)
{
    setObjectName(QStringLiteral("TdVykonyVozidelFiltrFrm"));
    setWindowTitle(QStringLiteral("Výkony vozidel - výběr období"));
    m_strediska = new QCheckBox(QStringLiteral("Jen výkony za střediska"), this);
    m_strediska->setObjectName(QStringLiteral("CheckStrediska"));
    m_strediska->setToolTip(QStringLiteral("Zobrazí výkony za střediska podle zadní strany stazky"));
    addChoice(m_strediska);
}

// The checkbox state reaches the list only when the list really is a TdVykonyVozidelForm; any
// other list is left as it is. The method always returns true.
bool TdVykonyVozidelFiltrFrm::prepare(PeriodListForm* list)
{
    if (auto* performance = qobject_cast<TdVykonyVozidelForm*>(list))
        performance->setByCostCentre(m_strediska->isChecked());
    return true;
}

} // namespace kvoro
