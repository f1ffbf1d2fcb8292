/*
 * Lists invoicing bases from trip sheets for one company over a period. The rows come from the
 * stored procedure DOP_PODKLADY_FAKT_ZE_STAZEK. The company ID is set from outside through
 * setCompany and is bound to the query's FIRMA_ID parameter on each OpenData.
 */
#include "costs/TdPodkladyFakturaceForm.h"

#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TdPodkladyFakturaceForm::TdPodkladyFakturaceForm(QWidget* parent)
    : PeriodListForm(QStringLiteral("Podklady po fakturaci ze stazek"), QString(), parent)
{
    setObjectName(QStringLiteral("TdPodkladyFakturaceForm"));
    // ID, ID_FIRMY, ID_STREDISKA and ID_STAZKY are read but not shown as columns.
    setSelect(QStringLiteral("SELECT ID, DATUM, CASTKA, ID_FIRMY, ID_STREDISKA, ID_STAZKY, POPIS, NAZEV_FIRMY, NAZEV_STREDISKA FROM "
                             "DOP_PODKLADY_FAKT_ZE_STAZEK (:FIRMA_ID, :OBDOBI_OD, :OBDOBI_DO)"));
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum zaúčtování"), 100);
    addColumn(QStringLiteral("CASTKA"), QStringLiteral("Částka"), 100);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 280);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 180);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120);
    setColumnFormat(QStringLiteral("CASTKA"), QStringLiteral("# ### ### ##0.00"));
}

void TdPodkladyFakturaceForm::setCompany(const QVariant& companyId)
{
    // The ID is only stored here. It takes effect on the next OpenData.
    m_company = companyId;
}

void TdPodkladyFakturaceForm::OpenData()
{
    // FIRMA_ID must be bound before the base OpenData runs the query.
    IBData()->setParam(QStringLiteral("FIRMA_ID"), m_company);
    PeriodListForm::OpenData();
}

} // namespace kvoro
