/*
 * Shows the transports of one chosen vehicle over a period, with two further tabs charting km and
 * consignment prices for all vehicles. The vehicle is picked from the TsSPZForm list, and the
 * choice comes back through transferValue to setVehicle. setVehicle fills the read-only edit and
 * marks the parameters changed. OpenData binds ID_VOZIDLA and leaves the period and the opening of
 * the data to TSabStatistikaObdobi. readChartsIfSeen reads the charts in a dataset of their own,
 * only while a chart tab is current, the grid data is open and a Zobrazit click has marked them
 * stale.
 */
#include "costs/TsVykonVozidlaForm.h"

#include "costs/BarChartView.h"
#include "costs/CostColumns.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kvoro {

TsVykonVozidlaForm::TsVykonVozidlaForm(QWidget* parent) : TSabStatistikaObdobi(parent)
{
    setObjectName(QStringLiteral("TsVykonVozidlaForm"));
    setWindowTitle(QStringLiteral("Výkon vozidla za období"));
    // ID_VOZIDLA is bound in OpenData; the two period parameters are not set in this class.
    setSelect(QStringLiteral("select * from spe_stat_vykon_vozidla(:ID_VOZIDLA, :OBDOBI_OD, :OBDOBI_DO)"));
    addColumn(QStringLiteral("CISLO_PREPRAVY"), QStringLiteral("Číslo přepravy"), 110);
    addColumn(QStringLiteral("UJETO_CELKEM"), QStringLiteral("Ujeto celkem"), 90);
    addColumn(QStringLiteral("UJETO_S_NAKLADEM"), QStringLiteral("Ujeto s nákladem"), 100);
    addColumn(QStringLiteral("UJETO_BEZ_NAKLADU"), QStringLiteral("Ujeto bez nákladu"), 100);
    addColumn(QStringLiteral("CENA_ZASILEK"), QStringLiteral("Cena zásilek"), 100);
    addColumn(QStringLiteral("OSTATNI_NAKLADY"), QStringLiteral("Ostatní náklady"), 100);
    addColumn(QStringLiteral("PRUMER_ZA_KM"), QStringLiteral("Průměr Kč/km"), 90);
    // Km are whole numbers; money and the average per km get two decimals.
    for (const char* field : {"UJETO_CELKEM", "UJETO_S_NAKLADEM", "UJETO_BEZ_NAKLADU"})
        setColumnFormat(QString::fromLatin1(field), QStringLiteral("# ### ###"));
    for (const char* field : {"CENA_ZASILEK", "OSTATNI_NAKLADY", "PRUMER_ZA_KM"})
        setColumnFormat(QString::fromLatin1(field), QStringLiteral("# ### ##0.00"));
    // Detail rows: the consignments linked to a transport through spe_vazebni_zas_pre, chosen by
    // the transport's :id.
    SQLDetail = {
        QStringLiteral("select b.* from spe_vazebni_zas_pre a join spe_zasilky b on a.id_zasilka = b.id where a.id_preprava = :id;")};

    // The vehicle beside the period.
    auto* filter = static_cast<QHBoxLayout*>(PanelFiltr()->layout());
    auto* label = new QLabel(QStringLiteral("Vozidlo:"), PanelFiltr());
    m_vozidlo = new QLineEdit(PanelFiltr());
    m_vozidlo->setObjectName(QStringLiteral("EditVozidlo"));
    m_vozidlo->setAccessibleName(QStringLiteral("Vozidlo"));
    // Read-only, so the text changes only through setVehicle and always belongs to m_vehicleId.
    m_vozidlo->setReadOnly(true);
    m_vozidlo->setMinimumWidth(160);
    label->setBuddy(m_vozidlo);
    m_btnVozidlo = new QToolButton(PanelFiltr());
    m_btnVozidlo->setObjectName(QStringLiteral("BtnVozidlo"));
    m_btnVozidlo->setText(QStringLiteral("…"));
    m_btnVozidlo->setAccessibleName(QStringLiteral("Vybrat vozidlo"));
    // Each insert goes before the layout's last item, so the three widgets land in the order
    // label, edit, button, and that last item stays at the end.
    filter->insertWidget(filter->count() - 1, label);
    filter->insertWidget(filter->count() - 1, m_vozidlo);
    filter->insertWidget(filter->count() - 1, m_btnVozidlo);
    // The click only opens the list; the vehicle arrives later through transferValue.
    connect(m_btnVozidlo, &QToolButton::clicked, this, [this] { pickVehicle(); });

    // The grid and the two charts as pages.
    m_pages = gridOnPage(this, Grid(), QStringLiteral("Data pro jedno vozidlo"));
    m_km = new BarChartView(QStringLiteral("Ujeté km za období"), m_pages);
    m_km->setObjectName(QStringLiteral("GrafKm"));
    m_pages->addTab(m_km, QStringLiteral("Graf počtu ujetých km pro všechna vozidla"));
    m_ceny = new BarChartView(QStringLiteral("Součet cen zakázek za období pro všechna vozidla"), m_pages);
    m_ceny->setObjectName(QStringLiteral("GrafCeny"));
    m_pages->addTab(m_ceny, QStringLiteral("Graf cen zakázek pro všechna vozidla"));
    // Turning to a chart tab reads the charts if a Zobrazit left them stale; turning back to the
    // grid reads nothing.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { readChartsIfSeen(); });
    // Every "Zobrazit" makes what the charts show stale; before the first one they read nothing.
    connect(BtnZobrazit(), &QPushButton::clicked, this, [this] {
        // The flag is set before the attempt. With the grid tab current no read happens now, and
        // the flag keeps the read pending until a chart tab is opened.
        m_chartsStale = true;
        readChartsIfSeen();
    });
}

// Presets the period to 1 January of the current year through today. The parameters count as
// changed only when a vehicle was already set before the first show.
bool TsVykonVozidlaForm::FirstShow()
{
    EditObdobiOd()->setDate(QDate(QDate::currentDate().year(), 1, 1));
    EditObdobiDo()->setDate(QDate::currentDate());
    setParametersChanged(!m_vehicleId.isNull());
    return TSabStatistikaObdobi::FirstShow();
}

// Opens the TsSPZForm list for selection with this window as the target and returns that list
// form; the chosen value comes back through transferValue.
TSabCiselnik* TsVykonVozidlaForm::pickVehicle()
{
    ListSelection selection;
    selection.target = this;
    return openListForSelection(QStringLiteral("TsSPZForm"), selection, handle());
}

// The mark is ignored because this window takes only one kind of value, the vehicle id.
void TsVykonVozidlaForm::transferValue(const QVariant& value, int)
{
    setVehicle(value);
}

// Stores the id first, then reads the label as "evidence number, plate"; a null evidence number
// gives ", plate".
void TsVykonVozidlaForm::setVehicle(const QVariant& id)
{
    m_vehicleId = id;
    QString text;
    try {
        // With no database or a null id, the edit is cleared.
        if (IBData()->database() && !id.isNull())
            text = IBData()
                       ->database()
                       ->selectValue(QStringLiteral("select coalesce(EVIDENCNI_CISLO,'') || ', ' || SPZ from SPE_SPZ where ID = :ID"),
                                     {{QStringLiteral("ID"), id}})
                       .toString();
    } catch (const std::exception& e) {
        // On failure the error is shown and the edit is cleared, but the id stays stored and the
        // parameters are still marked changed.
        Chyba(QStringLiteral("Nelze zjistit vozidlo."), e);
    }
    m_vozidlo->setText(text);
    setParametersChanged(true);
}

void TsVykonVozidlaForm::OpenData()
{
    // Nothing opens before the window has been shown once, so the period preset in FirstShow is in
    // place before the first query.
    if (!shownOnce())
        return;
    // The parameter is bound even when it is null; the procedure then gets a null vehicle id.
    IBData()->setParam(QStringLiteral("ID_VOZIDLA"), m_vehicleId);
    TSabStatistikaObdobi::OpenData();
    // Focus moves to the grid only when its page is the visible one.
    if (m_pages->currentIndex() == 0)
        focusGrid(Grid());
}

// Reads both charts for all vehicles, independent of the chosen vehicle. The period is taken from
// the date edits at the moment of reading.
void TsVykonVozidlaForm::readChartsIfSeen()
{
    // Skips when nothing is stale, when the grid page is current, or before the grid data is open;
    // in each case the stale flag stays set, so the read is retried later.
    if (!m_chartsStale || m_pages->currentIndex() == 0 || !IBData()->isOpen())
        return;
    // A separate dataset on the same database, so the grid's dataset and its current row are left
    // untouched.
    TMyIBDataSet data(IBData()->database());
    data.setObjectName(QStringLiteral("IBDataGraf"));
    // Read in a transaction of its own that ends by rollback: the charts change nothing.
    data.transaction()->setDefaultAction(FbTransaction::EndAction::Rollback);
    data.setSelectSql(QStringLiteral("select * from spe_stat_vykony_vozidel(:obdobi_od, :obdobi_do)"));
    data.setParam(QStringLiteral("obdobi_od"), EditObdobiOd()->date());
    data.setParam(QStringLiteral("obdobi_do"), EditObdobiDo()->date());
    QList<QPair<QString, double>> km;
    QList<QPair<QString, double>> prices;
    try {
        VlozitDoSQLFormu(QStringLiteral("IBDataGraf before open"), data);
        data.open();
        data.fetchAll();
        // The field indexes are looked up once, before the loop.
        const int name = data.fieldIndex(QStringLiteral("VOZIDLO"));
        const int total = data.fieldIndex(QStringLiteral("UJETO_CELKEM"));
        const int price = data.fieldIndex(QStringLiteral("CENA_ZASILEK"));
        for (int row = 0; row < data.recordCount(); ++row) {
            const QString label = data.valueAt(row, name).toString();
            km.append({label, data.valueAt(row, total).toDouble()});
            // If toDecimal cannot convert a price, the code uses a default-constructed Decimal
            // instead of failing.
            prices.append({label, toDecimal(data.valueAt(row, price)).value_or(Decimal()).toDouble()});
        }
        data.close();
        // Explicit rollback after the close, in line with the rollback default set above, so this
        // read commits nothing.
        data.transaction()->rollback();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst data grafů."), e);
        // On failure the charts keep their previous bars and stay stale, so the next tab change
        // tries again.
        return;
    }
    m_km->setBars(km);
    m_ceny->setBars(prices);
    // The flag is cleared only after both charts have new bars.
    m_chartsStale = false;
}

} // namespace kvoro
