/*
 * Sets up a shown owner window over opened, cached-update rows from a given select, and a
 * one-text-column editor as that window's child.
 */
#include "tests/support/CityDetails.h"

namespace kvoro::test {

CityDetailRows::CityDetailRows(FbDatabase& database, const QString& select) : rows(&database)
{
    owner.show();
    rows.setSelectSql(select);
    rows.setCachedUpdates(true);
    rows.open();
}

CityDetailEdit::CityDetailEdit(QWidget* owner, const QString& field, const QString& label) : TSabDetailEdit(owner)
{
    GeneratorID = QStringLiteral("GEN_ALL_MESTA_ID");
    addText(field, label);
}

} // namespace kvoro::test
