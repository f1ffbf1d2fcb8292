/*
 * The technical-inspection list: a VehicleCheckList built for the stk record kind.
 */
#include "fleet/TdSTKForm.h"

namespace kvoro {

TdSTKForm::TdSTKForm(QWidget* parent) : VehicleCheckList(ValidityRecordKind::stk(), parent)
{
}

} // namespace kvoro
