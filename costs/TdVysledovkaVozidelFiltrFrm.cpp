/*
 * Month-range dialog for the vehicle results: the base dialog gets a factory that builds a new
 * TdVysledovkaVozidelForm.
 */
#include "costs/TdVysledovkaVozidelFiltrFrm.h"

#include "costs/TdVysledovkaVozidelForm.h"

namespace kvoro {

TdVysledovkaVozidelFiltrFrm::TdVysledovkaVozidelFiltrFrm(QWidget* parent)
    : MonthRangeDialog([] { return new TdVysledovkaVozidelForm; }, parent)
{
    setObjectName(QStringLiteral("TdVysledovkaVozidelFiltrFrm"));
    setWindowTitle(QStringLiteral("Období pro výsledovku vozidel"));
}

} // namespace kvoro
