#include "fleet/TdSTKForm.h"

namespace kvoro {

TdSTKForm::TdSTKForm(QWidget* parent) : InspectionList(ValidityRecordKind::stk(), parent)
{
}

} // namespace kvoro
