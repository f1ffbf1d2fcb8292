/*
 * Period dialog for fuel consumption: the base calendar dialog gets a factory that builds a new
 * TdSpotrebaPHMForm, and the dialog sets its own name and title.
 */
#include "costs/TdSpotrebaPHMFiltrFrm.h"

#include "costs/TdSpotrebaPHMForm.h"

namespace kvoro {

TdSpotrebaPHMFiltrFrm::TdSpotrebaPHMFiltrFrm(QWidget* parent) : CalendarPeriodDialog([] { return new TdSpotrebaPHMForm; }, parent)
{
    setObjectName(QStringLiteral("TdSpotrebaPHMFiltrFrm"));
    setWindowTitle(QStringLiteral("Období pro výpočet spotřeby PHM"));
}

} // namespace kvoro
