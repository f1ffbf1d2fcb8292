/*
 * A grid-edited list of forwarding number series, stored in the relation given to the constructor.
 * The constructor sets the query, the columns and the generator name. fillNewRow marks new rows as
 * not deleted, and beforeNewRowPosted creates the numbering generator for the new row's ID.
 * afterOpen loads the current firm's cost centres as the lookup of the ID_STREDISKA column.
 */
#include "masterdata/ForwardingSeriesForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/GridHost.h"

namespace kvoro {

ForwardingSeriesForm::ForwardingSeriesForm(SeriesKind kind, const QString& relation, const QString& caption, int message, QWidget* parent)
    : TSabEditCiselnik(parent), m_kind(kind)
{
    setWindowTitle(caption);
    // Rows flagged FLAGDEL = 'T' are left out, so retired series drop from the grid.
    setSelect(QStringLiteral("Select ID, NAZEV_RADY, POPIS, ID_STREDISKA, FLAGDEL from ") + relation
              + QStringLiteral(" where FLAGDEL <> 'T' order by NAZEV_RADY"));
    addColumn(QStringLiteral("NAZEV_RADY"), QStringLiteral("Název řady"), 90);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 260);
    addColumn(QStringLiteral("ID_STREDISKA"), QStringLiteral("Středisko"), 200);
    addColumn(QStringLiteral("FLAGDEL"), QStringLiteral("FLAGDEL"), 50, false);
    Tabulka = relation;
    ZpravaAktualizace = message;
    // Example: relation "X" gives the generator name "GEN_X_ID".
    GeneratorID = QStringLiteral("GEN_") + relation + QStringLiteral("_ID");
    MazatOznacenim = true;
    MaFiltr = false;
}

void ForwardingSeriesForm::fillNewRow()
{
    // In SQL a null FLAGDEL fails `FLAGDEL <> 'T'`, so the explicit 'F' keeps the new row visible
    // after reopening.
    IBData()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
}

void ForwardingSeriesForm::beforeNewRowPosted()
{
    FbDatabase* database = IBData()->database();
    if (!database)
        return;
    QString error;
    // A failure goes to generatorNotCreated, which does nothing in this class, and the row is
    // posted regardless.
    if (!createSeriesGenerator(*database, m_kind, IBData()->value(QStringLiteral("ID")).toLongLong(), &error))
        generatorNotCreated(error);
}

void ForwardingSeriesForm::afterOpen()
{
    // The base runs first so the dataset and grid exist before the column lookup is changed.
    TSabEditCiselnik::afterOpen();
    loadCostCentres();
}

void ForwardingSeriesForm::loadCostCentres()
{
    FbDatabase* database = IBData()->database();
    if (!database || !database->isConnected())
        return;
    // Cleared before the query, so a failed query leaves an empty lookup, not the previous firm's.
    m_costCentres.clear();
    const CurrentFirm firm = currentFirm();
    // Only a warning: the query still runs with a null firm, which `ID_FIRMY = :ID_FIRMY` matches
    // to no row in SQL.
    if (!firm.hasFirm())
        DialogService::instance().warning(noCurrentFirmMessage());
    try {
        const QList<QVariantList> rows =
            database->selectRows(QStringLiteral("Select ID, CISLO_STREDISKA || ' - ' || NAZEV_STREDISKA AS STREDISKO from DOP_STREDISKA "
                                                "where ID_FIRMY = :ID_FIRMY order by CISLO_STREDISKA"),
                                 {{QStringLiteral("ID_FIRMY"), firm.hasFirm() ? QVariant(firm.firmId) : QVariant()}});
        for (const QVariantList& row : rows)
            m_costCentres.append({row.value(0), row.value(1).toString()});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), e);
    }
    DataGrid* grid = dataGrid(Grid());
    // The columns are copied, changed and set back as a whole, because changing the copy alone
    // does not reach the grid.
    QList<DataGrid::Column> columns = grid->columns();
    for (DataGrid::Column& column : columns) {
        if (column.field == QLatin1String("ID_STREDISKA"))
            column.lookup = m_costCentres;
    }
    grid->setColumns(columns);
}

} // namespace kvoro
