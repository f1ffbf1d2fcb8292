#include "fleet/TdSTKForm.h"

namespace kvoro {

TdSTKForm::TdSTKForm(QWidget* parent) : InspectionList(InspectionKind::stk(), parent)
{
}

} // namespace kvoro
