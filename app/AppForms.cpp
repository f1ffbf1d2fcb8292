#include "app/AppForms.h"

#include "app/MainFormHost.h"
#include "app/TDMMain.h"
#include "app/database/DatabaseForms.h"
#include "app/environment/EnvironmentForms.h"
#include "costs/CostsForms.h"
#include "fleet/FleetForms.h"
#include "forwarding/ForwardingForms.h"
#include "framework/filter/TSabFiltr.h"
#include "framework/report/TSabPrint.h"
#include "invoicing/InvoicingForms.h"
#include "masterdata/MasterdataForms.h"
#include "rights/RightsAdmin.h"
#include "rights/RightsForms.h"
#include "telephony/TelephonyForms.h"
#include "trips/TripsForms.h"

namespace kvoro {

void registerApplicationForms()
{
    // Each module adds its registration call here; the tool libraries reach the main window
    // through its host.
    registerDatabaseForms(mainFormHost());
    registerEnvironmentForms(mainFormHost());
    TSabPrint::installAsDefault();
    registerFilterForms();
    registerMasterdataForms(mainFormHost());
    registerFleetForms();
    registerTripsForms();
    registerCostsForms();
    registerForwardingForms();
    registerInvoicingForms();
    registerRightsForms();
    registerTelephonyForms();
    // The rights windows reach the security service through the data module's connection.
    setSecurityServiceConnector([](FbServiceParams& params) {
        TDMMain* dm = TDMMain::instance();
        return dm && dm->PripojitSecurityService(params);
    });
}

} // namespace kvoro
