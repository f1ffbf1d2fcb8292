#include "app/AppForms.h"

#include "app/database/DatabaseForms.h"

#include "masterdata/CodeLists.h"

namespace kvoro {

void registerApplicationForms()
{
    // Each module adds its registration call here.
    registerDatabaseForms();
    registerMasterdataForms();
}

} // namespace kvoro
