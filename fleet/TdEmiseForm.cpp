/*
 * A vehicle check list set up with the emission kind.
 */
#include "fleet/TdEmiseForm.h"

namespace kvoro {

TdEmiseForm::TdEmiseForm(QWidget* parent) : VehicleCheckList(ValidityRecordKind::emise(), parent)
{
}

} // namespace kvoro
