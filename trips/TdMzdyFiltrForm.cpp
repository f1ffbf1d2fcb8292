/*
 * Checks the chosen period, opens the wage templates window for it and closes this filter.
 */
#include "trips/TdMzdyFiltrForm.h"

#include "framework/core/DialogService.h"
#include "trips/TdPredlohyMezdForm.h"

#include <QComboBox>

namespace kvoro {

bool wagePeriodAccepted(const TSabObdobiFiltr& filter)
{
    // Equal dates pass. Only an end before the start is refused, with a warning.
    if (filter.DatumDo() < filter.DatumOd()) {
        DialogService::instance().warning(QStringLiteral("Datum do nesmí být před datem od."));
        return false;
    }
    return true;
}

TdMzdyFiltrForm::TdMzdyFiltrForm(QWidget* parent) : TSabObdobiFiltr(parent)
{
    setObjectName(QStringLiteral("TdMzdyFiltrForm"));
    setWindowTitle(QStringLiteral("Období pro vypracování předloh mezd"));
    setAccessibleName(windowTitle());
}

TdPredlohyMezdForm* TdMzdyFiltrForm::pokracovat()
{
    if (!wagePeriodAccepted(*this))
        return nullptr;
    // The new window gets the month combo's text and both dates. It is created without a parent,
    // shown, and returned to the caller.
    auto* list = new TdPredlohyMezdForm(ComboMesic()->currentText(), DatumOd(), DatumDo());
    list->TypFormulare = 1;
    list->show();
    close();
    return list;
}

} // namespace kvoro
