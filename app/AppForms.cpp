#include "app/AppForms.h"

#include "app/database/DatabaseForms.h"
#include "app/environment/EnvironmentForms.h"

#include "masterdata/CodeLists.h"

namespace kvoro {

void registerApplicationForms()
{
    // Each module adds its registration call here.
    registerDatabaseForms();
    registerEnvironmentForms();
    registerMasterdataForms();
}

} // namespace kvoro
