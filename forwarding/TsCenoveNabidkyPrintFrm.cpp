/*
 * Print dialog for price offers. When opened from an offer list limited to a company, it reads
 * that company's name and address into report parameters 5 to 8.
 */
#include "forwarding/TsCenoveNabidkyPrintFrm.h"

#include "forwarding/TsCenoveNabidkyFrm.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TsCenoveNabidkyPrintFrm::TsCenoveNabidkyPrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TsCenoveNabidkyPrintFrm"));
    PrefixSestav = QStringLiteral("CenoveNabidky");
}

void TsCenoveNabidkyPrintFrm::setPrintSource(const PrintSource& source)
{
    TSabPrint::setPrintSource(source);
    auto* list = qobject_cast<TsCenoveNabidkyFrm*>(source.opener);
    // Without an offer list, a company filter or a database, the parameters stay as the base set
    // them.
    if (!list || list->idFirmy().isNull() || !list->IBData()->database())
        return;
    try {
        const QVariantList address = list->IBData()->database()->selectRow(
            QStringLiteral("Select NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC from ALL_FIRMY where ID=:ID"),
            {{QStringLiteral("ID"), list->idFirmy()}});
        // The list is padded to nine entries so indices 5 to 8 exist. A missing row gives four
        // empty strings, since QVariantList::value returns an invalid value out of range.
        while (Parametry.size() < 9)
            Parametry << QString();
        for (int i = 0; i < 4; ++i)
            Parametry[5 + i] = address.value(i).toString();
    } catch (const std::exception& e) {
        // The query throws before any parameter is touched, so after the error is shown the
        // parameters stay as they were.
        Chyba(QStringLiteral("Nelze načíst adresu firmy."), errorText(e));
    }
}

} // namespace kvoro
