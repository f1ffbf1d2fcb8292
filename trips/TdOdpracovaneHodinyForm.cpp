/*
 * Read-only list of worked hours per crew member, taken from the selectable procedure
 * DOP_ODPRACOVANE_HODINY over a date range. The range is bound as :DATUM_OD and :DATUM_DO when the
 * data open. The report and detail queries carry the same dates, written into the SQL as d.M.yyyy
 * text. Every edit and filter action is hidden.
 */
#include "trips/TdOdpracovaneHodinyForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "trips/WindowParts.h"

#include <QAction>

namespace kvoro {

TdOdpracovaneHodinyForm::TdOdpracovaneHodinyForm(const QDate& from, const QDate& to, QWidget* parent)
    : TSabCiselnik(parent), m_from(from), m_to(to)
{
    setObjectName(QStringLiteral("TdOdpracovaneHodinyForm"));
    const QString format = QStringLiteral("d.M.yyyy");
    setWindowTitle(QStringLiteral("Odpracované hodiny ") + from.toString(format) + QStringLiteral(" - ") + to.toString(format));
    MaFiltr = false;
    ZpravaAktualizace = STATISTIKA_CHANGE;
    // Insert, Edit, Delete, all records and the filter are hidden, which together with canEdit and
    // needsRelation keeps the list read-only.
    for (ListAction which :
         {ListAction::Insert, ListAction::Edit, ListAction::Delete, ListAction::VsechnyZaznamy, ListAction::NastavitFiltr})
        action(which)->setVisible(false);
    setSelect(QStringLiteral("select x.id, x.osobni_cislo, x.ridic, x.doba_jizdy, x.doba_nakladky, x.doba_vykladky, x.doba_prestavky, "
                             "x.doba_celkem, x.doba_v_noci, x.doba_vikend from dop_odpracovane_hodiny(:DATUM_OD, :DATUM_DO) x"));
    addColumn(QStringLiteral("ID"), QStringLiteral("ID"), 50, false);
    addColumn(QStringLiteral("OSOBNI_CISLO"), QStringLiteral("Os. číslo"), 70, false);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 180);
    const std::pair<const char*, const char*> hours[] = {
        {"DOBA_JIZDY", "Jízda"},        {"DOBA_NAKLADKY", "Nakládka"},  {"DOBA_VYKLADKY", "Vykládka"},    {"DOBA_PRESTAVKY", "Přestávka"},
        {"DOBA_CELKEM", "Doba celkem"}, {"DOBA_V_NOCI", "Doba v noci"}, {"DOBA_VIKEND", "Doba o víkendu"}};
    // Each of the seven hour columns gets the grouped two-decimal format and a footer sum.
    for (const auto& [field, caption] : hours) {
        addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 90);
        setColumnFormat(QString::fromLatin1(field), QStringLiteral("### ### ##0.00"));
        changeGridColumn(Grid(), QString::fromLatin1(field), [](DataGrid::Column& column) { column.summary = SummaryKind::Sum; });
    }
    dataGrid(Grid())->setFooterVisible(true);
    const QString od = from.toString(format);
    const QString until = to.toString(format);
    // The report SQL takes the dates as quoted text literals in the title's format, not as bound
    // parameters. The detail query also takes the row's :ID.
    SQLSestavy = QStringLiteral("Select * from DOP_ODPRACOVANE_HODINY ('%1', '%2')").arg(od, until);
    SQLDetail = {QStringLiteral("Select * from DOP_ODPRACOVANE_HODINY_DET (:ID, '%1', '%2')").arg(od, until)};
    resize(860, 460);
}

void TdOdpracovaneHodinyForm::OpenData()
{
    // If the date parameters cannot be set, the data are not opened.
    if (prepareParams(IBData(), {{QStringLiteral("DATUM_OD"), m_from}, {QStringLiteral("DATUM_DO"), m_to}},
                      QStringLiteral("Data nelze otevřít.")))
        TSabCiselnik::OpenData();
}

} // namespace kvoro
