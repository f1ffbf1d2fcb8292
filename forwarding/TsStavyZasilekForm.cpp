/*
 * Lists SPE_STAVY_ZASILEK: the abbreviation, the description and seven flag columns drawn as check
 * boxes. Hidden columns carry the row key and the style columns, so each row's look can be read
 * from the grid's own dataset. Every column gets a painter that rebuilds the row's
 * ConsignmentState through stateOfRow, turns it into a CellStyle and draws the cell with it.
 * cellOption applies the same style to a QStyleOptionViewItem. Rows are edited in
 * TsStavyZasilekEditForm, and the list's update message is SPE_STAVY_ZASILEK_CHANGE.
 */
#include "forwarding/TsStavyZasilekForm.h"

#include "forwarding/StateCells.h"
#include "forwarding/TsStavyZasilekEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"

namespace kvoro {

TsStavyZasilekForm::TsStavyZasilekForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsStavyZasilekForm"));
    setWindowTitle(QStringLiteral("Stavy zásilky"));
    setSelect(QStringLiteral("Select * from SPE_STAVY_ZASILEK"));
    addColumn(QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka"), 80);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 220);
    // Field and caption pairs. The array order is the order of the columns in the grid.
    const QPair<const char*, const char*> flags[] = {{"PO_ZADANI_PREPRAVY", "Po zadání přepravy"},
                                                     {"PO_ZADANI_PREPRAVY_VC_SPZ", "Po zadání SPZ"},
                                                     {"PO_FAKT_PRIJATE", "Po zadání FP"},
                                                     {"PO_FAKT_VYDANE", "Po zadání FV"},
                                                     {"PO_FAKT_PRIJATE_I_VYDANE", "Po zadání FP i FV"},
                                                     {"VYRIZENA", "Zásilka vyřízena"},
                                                     {"PO_ODEBRANI_SPZ", "Po odebrání SPZ"}};
    for (const auto& [field, caption] : flags) {
        addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 80);
        setColumnCheckBox(QString::fromLatin1(field));
    }
    // These columns are hidden (the last argument is false) but must be in the query result,
    // because stateOfRow reads each of them by name.
    for (const char* hidden :
         {"ID", "VLASTNI_STYL", "BARVA_POZADI", "BARVA_PISMA", "NAZEV_PISMA", "VELIKOST_PISMA", "STYL_PISMA", "ID_IKONA"})
        addColumn(QString::fromLatin1(hidden), QString::fromLatin1(hidden), 60, false);
    Tabulka = QStringLiteral("SPE_STAVY_ZASILEK");
    ZpravaAktualizace = SPE_STAVY_ZASILEK_CHANGE;
    TridaEditace = editorClass<TsStavyZasilekEditForm>();
    MaFiltr = false;

    // The loop runs after every addColumn, so all columns above get the painter. A column added
    // later would be drawn without the state's style.
    for (const DataGrid::Column& column : dataGrid(Grid())->columns()) {
        changeGridColumn(Grid(), column.field, [this](DataGrid::Column& c) {
            c.painter = [this](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
                // A cell of a row outside the dataset returns false, meaning it is not drawn here.
                if (cell.row < 0 || cell.row >= IBData()->recordCount())
                    return false;
                const CellStyle style = stateCellStyle(stateOfRow(cell.row));
                // When the state yields no style parts, false is returned and the cell is not
                // drawn here.
                if (style.isEmpty())
                    return false;
                drawAdjustedCell(painter, option, cell.text, [&style](QStyleOptionViewItem& item) { applyCellStyle(item, style); });
                return true;
            };
        });
    }
    resize(760, 420);
}

// Reads one row's style columns by index through valueAt, without moving the dataset's current
// record.
ConsignmentState TsStavyZasilekForm::stateOfRow(int row) const
{
    TMyIBDataSet* data = IBData();
    const auto value = [data, row](const char* field) { return data->valueAt(row, data->fieldIndex(QString::fromLatin1(field))); };
    ConsignmentState state;
    state.id = value("ID").toLongLong();
    // Only exactly "T" turns the own style on. "F", null or anything else leaves it off.
    state.vlastniStyl = value("VLASTNI_STYL").toString() == QLatin1String("T");
    state.barvaPozadi = value("BARVA_POZADI");
    state.barvaPisma = value("BARVA_PISMA");
    state.nazevPisma = value("NAZEV_PISMA").toString();
    state.velikostPisma = value("VELIKOST_PISMA");
    state.stylPisma = value("STYL_PISMA").toString();
    return state;
}

// Returns a copy of option. For a row outside the dataset the copy is returned unchanged.
QStyleOptionViewItem TsStavyZasilekForm::cellOption(int row, const QStyleOptionViewItem& option) const
{
    QStyleOptionViewItem item(option);
    if (row >= 0 && row < IBData()->recordCount())
        applyCellStyle(item, stateCellStyle(stateOfRow(row)));
    return item;
}

} // namespace kvoro
