/*
 * Period filter that, once wagePeriodAccepted approves the chosen period, opens the worked-hours
 * list for that period and then closes itself.
 */
#include "trips/TdHodinyFiltrFrm.h"

#include "trips/TdMzdyFiltrForm.h"
#include "trips/TdOdpracovaneHodinyForm.h"

namespace kvoro {

TdHodinyFiltrFrm::TdHodinyFiltrFrm(QWidget* parent) : TSabObdobiFiltr(parent)
{
    setObjectName(QStringLiteral("TdHodinyFiltrFrm"));
    setWindowTitle(QStringLiteral("Období pro výpočet odpracovaných hodin"));
    setAccessibleName(windowTitle());
}

TSabCiselnik* TdHodinyFiltrFrm::pokracovat()
{
    if (!wagePeriodAccepted(*this))
        return nullptr;
    // The caller gets the opened list, or null when the period was refused and the filter stays
    // open.
    auto* list = new TdOdpracovaneHodinyForm(DatumOd(), DatumDo());
    list->TypFormulare = 1;
    list->show();
    close();
    return list;
}

} // namespace kvoro
