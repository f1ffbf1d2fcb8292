#include "trips/TdEvidenceDietPrintForm.h"

namespace kvoro {

namespace {

QString rowsSelect(const QString& reportName)
{
    return QStringLiteral("Select * from DOP_SEL_DIETY where ID_MASTER=:ID") + TdEvidenceDietPrintForm::rowsOrder(reportName);
}

} // namespace

TdEvidenceDietPrintForm::TdEvidenceDietPrintForm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TdEvidenceDietPrintForm"));
    PrefixSestav = QStringLiteral("Diety");
    // Beside the layouts ("Diety*.pts", three shipped), the list of the grid's columns prints the
    // records without their rows.
    NabizetSeznam = true;
    SQLSestavy = QStringLiteral("Select * from DOP_SEL_EV_DIET");
    SQLDetail[0] = rowsSelect({});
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
    // The dialog stays open after a preview: another layout chosen then reads the rows anew in
    // its own order instead of reusing the prepared ones.
    const QString rows = rowsSelect(reportFileName());
    if (SQLDetail[0] != rows) {
        SQLDetail[0] = rows;
        DataPripravena = false;
    }
    return TSabPrint::PripravitData();
}

} // namespace kvoro
