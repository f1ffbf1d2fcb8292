#include "app/AppForms.h"

namespace kvoro {

void registerApplicationForms()
{
    // Each module adds its registration call here.
}

} // namespace kvoro
