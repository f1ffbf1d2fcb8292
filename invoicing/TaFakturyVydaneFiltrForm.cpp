/*
 * Builds the filter dialog for issued invoices. Four pick grids, for series, invoice cost centres,
 * item types and item cost centres, sit in one panel that is inserted into the generic filter's
 * layout. The two cost-centre grids are opened with the current firm's id. VytvorSQL lets the base
 * filter build its SQL first, then appends what invoiceFilterCondition makes from the picked keys.
 * The item clauses use a subquery over the invoice items, so an invoice matches when at least one
 * of its items has a picked type or cost centre.
 */
#include "invoicing/TaFakturyVydaneFiltrForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/filter/FilterPickGrid.h"

#include <QBoxLayout>
#include <QStringList>

namespace kvoro {

namespace {

// Renders the keys as a parenthesised, comma-separated list: for example {4, 7} gives "(4,7)". The
// keys are whole numbers, so the text holds only digits, minus signs and commas. Callers pass only
// non-empty lists.
QString keyList(const QList<qint64>& ids)
{
    QStringList keys;
    for (qint64 id : ids)
        keys.append(QString::number(id));
    return QLatin1Char('(') + keys.join(QLatin1Char(',')) + QLatin1Char(')');
}

// One picked key is compared, several are listed.
QString itemCondition(const QString& column, const QList<qint64>& ids)
{
    // Example: column id_strediska with {5} gives "a.id in ( select polx.id_faktury_vydane from
    // fakt_vydane_pol polx where polx.id_strediska = 5)". With {5, 9} the test becomes " in
    // (5,9)".
    const QString test = ids.size() == 1 ? QStringLiteral(" = ") + QString::number(ids.first()) : QStringLiteral(" in ") + keyList(ids);
    return QStringLiteral("a.id in ( select   polx.id_faktury_vydane from   fakt_vydane_pol polx where   polx.") + column + test
           + QLatin1Char(')');
}

} // namespace

// Each non-empty list adds one clause, in the fixed order series, cost centres, item types, item
// cost centres, and the clauses are joined with " and ", so all of them must hold. Example: series
// {2} and item types {3, 8} give "ID_RADY IN (2) and a.id in (... polx.id_typy_polozek_fv in
// (3,8))".
QString invoiceFilterCondition(const QList<qint64>& series, const QList<qint64>& costCentres, const QList<qint64>& itemTypes,
                               const QList<qint64>& itemCostCentres)
{
    QStringList parts;
    if (!series.isEmpty())
        parts.append(QStringLiteral("ID_RADY IN ") + keyList(series));
    if (!costCentres.isEmpty())
        parts.append(QStringLiteral("ID_NAKL_STREDISKO IN ") + keyList(costCentres));
    if (!itemTypes.isEmpty())
        parts.append(itemCondition(QStringLiteral("id_typy_polozek_fv"), itemTypes));
    if (!itemCostCentres.isEmpty())
        parts.append(itemCondition(QStringLiteral("id_strediska"), itemCostCentres));
    return parts.join(QStringLiteral(" and "));
}

TaFakturyVydaneFiltrForm::TaFakturyVydaneFiltrForm(TSabCiselnik* list) : TSabFiltr(list)
{
    setObjectName(QStringLiteral("TaFakturyVydaneFiltrForm"));
    // Without list data the grids get a null database.
    TMyIBDataSet* data = listData();
    FbDatabase* database = data ? data->database() : nullptr;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelFaktury"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_rady = new FilterPickGrid(QStringLiteral("GridRady"), QStringLiteral("Řada"), database,
                                QStringLiteral("select ID, POPIS from FAKT_VYDANE_RADY order by POPIS"),
                                {{QStringLiteral("POPIS"), QStringLiteral("Řada"), 140}}, panel);
    m_strediska = new FilterPickGrid(QStringLiteral("GridStrediska"), QStringLiteral("Nákl. středisko"), database,
                                     QStringLiteral("select ID, CISLO_STREDISKA, NAZEV_STREDISKA from DOP_STREDISKA "
                                                    "where ID_FIRMY = :ID_FIRMY order by CISLO_STREDISKA"),
                                     {{QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo"), 60},
                                      {QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120}},
                                     panel);
    m_typy = new FilterPickGrid(
        QStringLiteral("GridTypyPolozek"), QStringLiteral("Typ položky"), database,
        QStringLiteral("select ID, DRUH_POHYBU || ' - ' || POPIS as NAZEV from ALL_TYPY_POLOZEK_FV order by DRUH_POHYBU"),
        {{QStringLiteral("NAZEV"), QStringLiteral("Typ položky"), 160}}, panel);
    m_polozkyStrediska = new FilterPickGrid(QStringLiteral("GridStrediskaPolozek"), QStringLiteral("Středisko položky"), database,
                                            QStringLiteral("select s.ID, s.CISLO_STREDISKA || ' - ' || s.NAZEV_STREDISKA as STREDISKO "
                                                           "from DOP_STREDISKA s where s.ID_FIRMY = :ID_FIRMY order by s.CISLO_STREDISKA"),
                                            {{QStringLiteral("STREDISKO"), QStringLiteral("Středisko položky"), 160}}, panel);
    for (FilterPickGrid* grid : {m_rady, m_strediska, m_typy, m_polozkyStrediska})
        row->addWidget(grid);
    // The panel goes in at index 3 of the base filter's layout, and only when that layout is a
    // QBoxLayout.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(3, panel);
    // The cost centres are the current firm's; without one there are none to offer, and the user
    // is told why.
    const CurrentFirm current = currentFirm();
    if (!current.hasFirm())
        DialogService::instance().warning(noCurrentFirmMessage());
    // When there is no firm, ID_FIRMY is bound as null, and the equality in the cost-centre
    // queries then matches no rows.
    const QVariantMap firm{{QStringLiteral("ID_FIRMY"), current.hasFirm() ? QVariant(current.firmId) : QVariant()}};
    // Each grid is opened on its own. A failure reports that grid's message and does not stop the
    // remaining grids or the constructor.
    if (!m_rady->open())
        Chyba(QStringLiteral("Nelze načíst číselné řady."), m_rady->message());
    if (!m_strediska->open(firm))
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), m_strediska->message());
    if (!m_typy->open())
        Chyba(QStringLiteral("Nelze otevřít typy položek."), m_typy->message());
    if (!m_polozkyStrediska->open(firm))
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), m_polozkyStrediska->message());
}

bool TaFakturyVydaneFiltrForm::VytvorSQL()
{
    // When the base filter fails, no invoice condition is added and the failure is passed on.
    if (!TSabFiltr::VytvorSQL())
        return false;
    const QString condition =
        invoiceFilterCondition(m_rady->selectedIds(), m_strediska->selectedIds(), m_typy->selectedIds(), m_polozkyStrediska->selectedIds());
    // Nothing picked leaves the base SQL unchanged.
    if (!condition.isEmpty())
        VyslednySQL = PridatPodminku_2(VyslednySQL, condition, true);
    return true;
}

} // namespace kvoro
