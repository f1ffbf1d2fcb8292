/*
 * Grid editor for the rows of one description-format table named by `relation`. The select, the
 * table name and the generator name are all derived from that name. Picking a FLAG code fills
 * STATICKY_TEXT through staticTextOf, and a new row is placed after the highest PORADI loaded. The
 * two toolbar actions call posunout, which swaps PORADI with the neighbouring row in a single
 * update, then refreshes and puts the cursor back on the moved row by its ID.
 */
#include "invoicing/DescriptionFormatList.h"

#include "forwarding/CommittedStatement.h"
#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"

#include <QAction>
#include <QToolBar>

#include <algorithm>

namespace kvoro {

DescriptionFormatList::DescriptionFormatList(const QString& relation, const QList<QPair<QString, QString>>& codes, QWidget* parent)
    : TSabEditCiselnik(parent)
{
    // Ordering by ID after PORADI keeps equal PORADI rows in a fixed order, and posunout treats
    // the neighbouring grid row as the neighbouring place.
    setSelect(QStringLiteral("Select ID, PORADI, FLAG, STATICKY_TEXT, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY from ") + relation
              + QStringLiteral(" order by PORADI, ID"));
    addColumn(QStringLiteral("PORADI"), QStringLiteral("Pořadí"), 60);
    addColumn(QStringLiteral("FLAG"), QStringLiteral("Hodnota"), 160);
    addColumn(QStringLiteral("STATICKY_TEXT"), QStringLiteral("Text před hodnotou"), 180);
    addColumn(QStringLiteral("ODDELOVAC"), QStringLiteral("Oddělovač"), 80);
    addColumn(QStringLiteral("JEN_KDYZ_NENI_PRAZDNY"), QStringLiteral("Použít jen když je hodnota zadaná"), 200);
    setColumnCheckBox(QStringLiteral("JEN_KDYZ_NENI_PRAZDNY"));
    // The lookup is replaced as a whole by `codes`, in the order given.
    changeGridColumn(Grid(), QStringLiteral("FLAG"), [&codes](DataGrid::Column& c) {
        c.lookup.clear();
        for (const auto& [code, label] : codes)
            c.lookup.append({code, label});
    });
    Tabulka = relation;
    // For a relation X the IDs come from GEN_X_ID.
    GeneratorID = QStringLiteral("GEN_") + relation + QStringLiteral("_ID");
    MaFiltr = false;

    // The code chosen brings its usual text.
    connect(IBData(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        TMyIBDataSet* data = IBData();
        // Every field change arrives here; only a change of FLAG rewrites the text.
        if (data->field(field).name != QLatin1String("FLAG"))
            return;
        const QVariant text = staticTextOf(data->value(QStringLiteral("FLAG")).toString());
        // A null text keeps whatever the user typed, while the empty text of T clears it.
        if (!text.isNull())
            data->setValue(QStringLiteral("STATICKY_TEXT"), text);
    });

    ToolBar1()->addSeparator();
    QAction* up = ToolBar1()->addAction(QStringLiteral("Posunout nahoru"));
    up->setObjectName(QStringLiteral("ActionNahoru"));
    connect(up, &QAction::triggered, this, [this] { posunout(-1); });
    QAction* down = ToolBar1()->addAction(QStringLiteral("Posunout dolů"));
    down->setObjectName(QStringLiteral("ActionDolu"));
    connect(down, &QAction::triggered, this, [this] { posunout(1); });
    resize(760, 400);
}

QVariant DescriptionFormatList::staticTextOf(const QString& code)
{
    // T maps to an empty string, not to null, so choosing T empties the text; a code missing from
    // this table gives null and the text stays.
    static const QHash<QString, QString> texts{
        {QStringLiteral("C"), QStringLiteral("Naše pozice: ")}, {QStringLiteral("O"), QStringLiteral("Přeprava: ")},
        {QStringLiteral("P"), QStringLiteral("Vaše pozice: ")}, {QStringLiteral("R"), QStringLiteral("CMR: ")},
        {QStringLiteral("S"), QStringLiteral("SPZ: ")},         {QStringLiteral("T"), QString(QLatin1String(""))}};
    const auto it = texts.constFind(code);
    return it == texts.constEnd() ? QVariant() : QVariant(*it);
}

void DescriptionFormatList::fillNewRow()
{
    TMyIBDataSet* data = IBData();
    const int order = data->fieldIndex(QStringLiteral("PORADI"));
    int highest = 0;
    // The maximum is taken over the loaded rows only; an empty set gives PORADI 1, and PORADI 1,
    // 2, 5 give 6.
    for (int row = 0; row < data->recordCount(); ++row)
        highest = std::max(highest, data->valueAt(row, order).toInt());
    data->setValue(QStringLiteral("PORADI"), highest + 1);
    // A new piece starts as code T, used even when empty, with ", " as its separator.
    data->setValue(QStringLiteral("FLAG"), QStringLiteral("T"));
    data->setValue(QStringLiteral("JEN_KDYZ_NENI_PRAZDNY"), QStringLiteral("F"));
    data->setValue(QStringLiteral("ODDELOVAC"), QStringLiteral(", "));
}

bool DescriptionFormatList::posunout(int step)
{
    TMyIBDataSet* data = IBData();
    // Nothing is moved while a row is being edited, or when the set is closed or empty.
    if (!data->isOpen() || data->isEditing() || data->isEmpty())
        return false;
    const int row = gridCurrentRow(Grid());
    const int other = row + step;
    // Moving the first row up or the last row down finds no neighbour and returns false.
    if (row < 0 || other < 0 || other >= data->recordCount())
        return false;
    const int key = data->fieldIndex(QStringLiteral("ID"));
    const int order = data->fieldIndex(QStringLiteral("PORADI"));
    // Example: ID 7 at PORADI 3 with the neighbour ID 9 at PORADI 4; the update gives ID 7 place 4
    // and ID 9 place 3.
    const QVariant mine = data->valueAt(row, key);
    const QVariant theirs = data->valueAt(other, key);
    try {
        // One statement: the two rows never share a place, not even for a moment another user sees.
        runCommitted(
            *data->database(),
            QStringLiteral("update ") + Tabulka
                + QStringLiteral(
                    " set PORADI = case when ID = :A then cast(:PB as integer) else cast(:PA as integer) end where ID in (:A2, :B2)"),
            {{QStringLiteral("A"), mine},
             {QStringLiteral("PA"), data->valueAt(row, order)},
             {QStringLiteral("PB"), data->valueAt(other, order)},
             {QStringLiteral("A2"), mine},
             {QStringLiteral("B2"), theirs}});
    } catch (const std::exception& e) {
        // On failure the data is not refreshed and the cursor stays where it was.
        Chyba(QStringLiteral("Záznam nelze přesunout."), errorText(e));
        return false;
    }
    // The refresh re-reads the rows in their new order, so the moved row is found again by its ID
    // rather than by its old index.
    RefreshExecute();
    for (int r = 0; r < data->recordCount(); ++r) {
        if (data->valueAt(r, key) == mine)
            setGridCurrentRow(Grid(), r);
    }
    RozeslatZpravu(ZpravaAktualizace, 0, handle());
    return true;
}

} // namespace kvoro
