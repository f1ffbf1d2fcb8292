#include "trips/TripsForms.h"

#include "framework/forms/FormOpeners.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TdStazkyForm.h"
#include "trips/TdZalohyDietEditForm.h"
#include "trips/TdZalohyDietForm.h"

namespace kvoro {

void registerTripsForms()
{
    registerListForm<TdStazkyForm>(QStringLiteral("TdStazkyForm"));
    registerEditForm<TdStazkyEditAForm>(QStringLiteral("TdStazkyEditAForm"));
    registerListForm<TdZalohyDietForm>(QStringLiteral("TdZalohyDietForm"));
    registerEditForm<TdZalohyDietEditForm>(QStringLiteral("TdZalohyDietEditForm"));
}

} // namespace kvoro
