#include "masterdata/TsRadyPrepravForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"

namespace kvoro {

TsRadyPrepravForm::TsRadyPrepravForm(QWidget* parent)
    : ForwardingSeriesForm(SeriesKind::Transports, QStringLiteral("SPE_RADY_PREPRAV"), QStringLiteral("Řady přeprav"),
                           SPE_RADY_PREPRAV_CHANGE, parent)
{
    setObjectName(QStringLiteral("TsRadyPrepravForm"));
}

void TsRadyPrepravForm::generatorNotCreated(const QString& error)
{
    // The row is stored all the same: a missing generator is created when the first number is read.
    Chyba(QStringLiteral("Nelze vytvořit generátor pro řadu."), error);
}

} // namespace kvoro
