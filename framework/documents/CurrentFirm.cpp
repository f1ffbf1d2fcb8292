#include "framework/documents/CurrentFirm.h"

namespace kvoro {

namespace {

// One login per process: the windows and the session live on the GUI thread.
CurrentFirm& session()
{
    static CurrentFirm firm;
    return firm;
}

} // namespace

CurrentFirm currentFirm()
{
    return session();
}

void setCurrentFirm(const CurrentFirm& firm)
{
    session() = firm;
}

QString noCurrentFirmMessage()
{
    return QStringLiteral("Aktuální firma není nastavena. Vyberte ji klepnutím na „Firma“ v informačním pruhu hlavního okna.");
}

} // namespace kvoro
