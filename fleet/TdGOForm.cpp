#include "fleet/TdGOForm.h"

namespace kvoro {

TdGOForm::TdGOForm(QWidget* parent) : InspectionList(ValidityRecordKind::go(), parent)
{
}

} // namespace kvoro
