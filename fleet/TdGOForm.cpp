/*
 * A vehicle check list set up with the guarantee-repair kind.
 */
#include "fleet/TdGOForm.h"

namespace kvoro {

TdGOForm::TdGOForm(QWidget* parent) : VehicleCheckList(ValidityRecordKind::go(), parent)
{
}

} // namespace kvoro
