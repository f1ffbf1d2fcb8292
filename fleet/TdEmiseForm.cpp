#include "fleet/TdEmiseForm.h"

namespace kvoro {

TdEmiseForm::TdEmiseForm(QWidget* parent) : InspectionList(ValidityRecordKind::emise(), parent)
{
}

} // namespace kvoro
