/*
 * Grid-edited list of VAT rates from ALL_SAZBY_DPH, sorted by the date each row applies from. Each
 * row holds the zero, lower and higher rate in percentage columns. The zero-rate column is added
 * but kept out of view, so fillNewRow writes its value for each new row.
 */
#include "masterdata/TaSazbyDPHFrm.h"

#include "framework/core/Messages.h"
#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TaSazbyDPHFrm::TaSazbyDPHFrm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaSazbyDPHFrm"));
    setWindowTitle(QStringLiteral("Sazby DPH"));
    setSelect(QStringLiteral("Select ID, PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2 from ALL_SAZBY_DPH order by PLATNOST_OD"));
    addColumn(QStringLiteral("PLATNOST_OD"), QStringLiteral("Platí od kdy"), 100);
    // The false argument is the only difference from the other rate columns, and it matches the
    // existing note that SAZBA_0 is not shown.
    addColumn(QStringLiteral("SAZBA_0"), QStringLiteral("Sazba 0"), 90, false);
    addColumn(QStringLiteral("SAZBA_1"), QStringLiteral("Snížená sazba"), 100);
    addColumn(QStringLiteral("SAZBA_2"), QStringLiteral("Zvýšená sazba"), 100);
    // All three rate columns get the same percentage format, including the zero rate that is not
    // shown.
    for (const char* rate : {"SAZBA_0", "SAZBA_1", "SAZBA_2"})
        setColumnFormat(QString::fromLatin1(rate), QStringLiteral("# ##0.0 %"));
    Tabulka = QStringLiteral("ALL_SAZBY_DPH");
    ZpravaAktualizace = ALL_SAZBY_DPH_CHANGE;
    GeneratorID = QStringLiteral("GEN_ALL_SAZBY_DPH_ID");
    MaFiltr = false;
}

void TaSazbyDPHFrm::fillNewRow()
{
    // The zero rate is required but not shown: goods without VAT are taxed at nothing.
    IBData()->setValue(QStringLiteral("SAZBA_0"), QVariant::fromValue(Decimal::fromInt(0)));
}

} // namespace kvoro
