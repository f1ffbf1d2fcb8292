#include "fleet/TdGOForm.h"

namespace kvoro {

TdGOForm::TdGOForm(QWidget* parent) : InspectionList(InspectionKind::go(), parent)
{
}

} // namespace kvoro
