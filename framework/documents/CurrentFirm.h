#pragma once

#include <QString>

namespace kvoro {

// The firm and cost centre the logged-in user works for: the session's value, read from the
// user's parameter record at login and again whenever the record changes, and empty while nobody
// is logged in or the record could not be read. A document takes its firm from here; nothing
// assumes a firm when there is none, the user is told instead.
struct CurrentFirm
{
    int firmId = 0;
    int costCentreId = 0;

    bool hasFirm() const { return firmId > 0; }
    bool hasCostCentre() const { return costCentreId > 0; }
};

CurrentFirm currentFirm();
// The login sets it, the logout clears it (an empty value).
void setCurrentFirm(const CurrentFirm& firm);

// What the user is told where the current firm is needed and there is none.
QString noCurrentFirmMessage();

} // namespace kvoro
