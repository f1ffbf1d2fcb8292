#include "app/AppForms.h"

#include "app/TDMMain.h"
#include "app/database/DatabaseForms.h"
#include "app/environment/EnvironmentForms.h"

#include "framework/filter/TSabFiltr.h"
#include "masterdata/CodeLists.h"
#include "rights/RightsAdmin.h"
#include "rights/RightsForms.h"
#include "framework/report/TSabPrint.h"

namespace kvoro {

void registerApplicationForms()
{
    // Each module adds its registration call here.
    TSabPrint::installAsDefault();
    registerDatabaseForms();
    registerEnvironmentForms();
    registerFilterForms();
    registerMasterdataForms();
    registerRightsForms();
    // The rights windows reach the security service through the data module's connection.
    setSecurityServiceConnector([](FbServiceParams& params) {
        TDMMain* dm = TDMMain::instance();
        return dm && dm->PripojitSecurityService(params);
    });
}

} // namespace kvoro
