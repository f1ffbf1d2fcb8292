#include "fleet/TdEmiseForm.h"

namespace kvoro {

TdEmiseForm::TdEmiseForm(QWidget* parent) : InspectionList(InspectionKind::emise(), parent)
{
}

} // namespace kvoro
