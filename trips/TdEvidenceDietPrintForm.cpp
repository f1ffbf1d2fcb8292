#include "trips/TdEvidenceDietPrintForm.h"

namespace kvoro {

TdEvidenceDietPrintForm::TdEvidenceDietPrintForm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TdEvidenceDietPrintForm"));
    PrefixSestav = QStringLiteral("Diety");
    // Until the firm has layouts of its own, the list of the grid's columns prints.
    NabizetSeznam = true;
    SQLSestavy = QStringLiteral("Select * from DOP_SEL_EV_DIET");
    SQLDetail[0] = QStringLiteral("Select * from DOP_SEL_DIETY where ID_MASTER=:ID") + rowsOrder({});
    SQLDetail[1] = QStringLiteral("Select * from DOP_SEL_VYUCTOVANI_DIET_ZALOH(:ID)");
}

QString TdEvidenceDietPrintForm::rowsOrder(const QString& reportName)
{
    const QString name = reportName.toLower();
    if (name.contains(QLatin1String("datum")))
        return QStringLiteral(" order by DATUM_POBYTU,CAS_OD");
    if (name.contains(QLatin1String("stat")))
        return QStringLiteral(" order by ID_STATY, DATUM_POBYTU,CAS_OD");
    if (name.contains(QLatin1String("meny")))
        return QStringLiteral(" order by ID_MENY, ID_STATY,DATUM_POBYTU, CAS_OD");
    return QStringLiteral(" order by DATUM_POBYTU,CAS_OD");
}

bool TdEvidenceDietPrintForm::PripravitData()
{
    SQLDetail[0] = QStringLiteral("Select * from DOP_SEL_DIETY where ID_MASTER=:ID") + rowsOrder(reportFileName());
    return TSabPrint::PripravitData();
}

} // namespace kvoro
