#pragma once

#include <QtGlobal>

namespace kvoro {

// What the address book needs of the main window: re-reading the program parameters after they
// changed (which also refreshes the firm and cost centre shown in the main window). The shell
// implements it (MainFormHost).
class MasterdataHost
{
public:
    MasterdataHost() = default;
    virtual ~MasterdataHost() = default;
    Q_DISABLE_COPY_MOVE(MasterdataHost)

    // The session's current firm and cost centre (framework/documents/CurrentFirm, which windows
    // read directly); 0 while there is none. Kept for the forwarding document defaults.
    virtual int currentFirmId() const = 0;
    virtual int currentCostCentreId() const = 0;
    // False after a failure that was shown.
    virtual bool rereadParameters() = 0;
};

// The host registerMasterdataForms() was given; null before that (windows then skip what needs it).
MasterdataHost* masterdataHost();

} // namespace kvoro
