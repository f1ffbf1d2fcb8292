#include "forwarding/TsPrepravyForm.h"

#include "forwarding/TransportMarks.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kvoro {

TsPrepravyForm::TsPrepravyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsPrepravyForm"));
    setWindowTitle(QStringLiteral("Přepravy"));
    setSelect(QStringLiteral("Select * from SPE_SEL_PREPRAVY A"));
    addColumn(QStringLiteral("TISTENO"), QStringLiteral("Tisk"), 40);
    addColumn(QStringLiteral("CISLO_PREPRAVY"), QStringLiteral("Číslo přepravy"), 100);
    addColumn(QStringLiteral("DATUM_DOHODY"), QStringLiteral("Datum dohody"), 85);
    addColumn(QStringLiteral("DOPRAVCE_NAZEV_FIRMY"), QStringLiteral("Jméno dopravce"), 170);
    addColumn(QStringLiteral("DOPRAVCE_STAT_ZKRATKA"), QStringLiteral("Dopravce stát (zkr.)"), 60);
    addColumn(QStringLiteral("DOPRAVCE_STAT_NAZEV"), QStringLiteral("Dopravce stát"), 110);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Sjedn. cena (Kč)"), 90);
    addColumn(QStringLiteral("MZDA_RIDICE"), QStringLiteral("Mzda řidiče"), 80);
    addColumn(QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Výnosy"), 90);
    addColumn(QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("Náklady"), 90);
    addColumn(QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk"), 90);
    addColumn(QStringLiteral("ZISKOVOST"), QStringLiteral("Ziskovost %"), 70);
    addColumn(QStringLiteral("UZAVRENO"), QStringLiteral("Uzamčeno"), 60);
    addColumn(QStringLiteral("VYRIZENO"), QStringLiteral("Vyřízeno"), 60);
    addColumn(QStringLiteral("ZADAL"), QStringLiteral("Zadal"), 80);
    addColumn(QStringLiteral("ZAPSAL"), QStringLiteral("Zapsal"), 80);
    addColumn(QStringLiteral("SPZT"), QStringLiteral("SPZ tahače"), 80, false);
    addColumn(QStringLiteral("SPZN"), QStringLiteral("SPZ návěsu"), 80, false);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 120, false);
    addColumn(QStringLiteral("CMR"), QStringLiteral("Číslo CMR"), 80, false);
    addColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma"), 120, false);
    addColumn(QStringLiteral("STREDISKO"), QStringLiteral("Středisko"), 120, false);
    addColumn(QStringLiteral("STORNO"), QStringLiteral("Storno"), 50, false);
    for (const char* flag : {"TISTENO", "UZAVRENO", "VYRIZENO", "STORNO"})
        setColumnCheckBox(QString::fromLatin1(flag));
    for (const char* amount : {"CASTKA_DOMACI", "CELKEM_VYNOSY", "CELKEM_NAKLADY", "CELKEM_ZISK"}) {
        changeGridColumn(Grid(), QString::fromLatin1(amount), [](DataGrid::Column& c) {
            c.summary = SummaryKind::Sum;
            c.format = QStringLiteral("# ### ### ##0.00");
        });
    }
    changeGridColumn(Grid(), QStringLiteral("ZISKOVOST"), [](DataGrid::Column& c) { c.format = QStringLiteral("0.00"); });
    dataGrid(Grid())->setFooterVisible(true);
    setGridMultiSelect(Grid(), true);
    Tabulka = QStringLiteral("SPE_PREPRAVY");
    ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
    TridaEditace = editorClass<TsPrepravyEditForm>();

    auto* exportMenu = new QMenu(this);
    m_exportOn = exportMenu->addAction(QStringLiteral("Označit pro export"));
    m_exportOn->setObjectName(QStringLiteral("ActionExport"));
    m_exportOff = exportMenu->addAction(QStringLiteral("Zrušit označení pro export"));
    m_exportOff->setObjectName(QStringLiteral("ActionZrusitExport"));
    connect(m_exportOn, &QAction::triggered, this, [this] { OznacitExport(true); });
    connect(m_exportOff, &QAction::triggered, this, [this] { OznacitExport(false); });
    auto* exportButton = new QToolButton(this);
    exportButton->setObjectName(QStringLiteral("BtnExportPreprav"));
    exportButton->setText(QStringLiteral("Označit pro export"));
    exportButton->setAccessibleName(exportButton->text());
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    ToolBar1()->addWidget(exportButton);

    m_lock = new QAction(QStringLiteral("Uzamknout"), this);
    m_lock->setObjectName(QStringLiteral("ActionZamek"));
    connect(m_lock, &QAction::triggered, this, &TsPrepravyForm::UzamknoutClick);
    if (QMenu* popup = dataGrid(Grid())->contextMenu()) {
        popup->insertAction(popup->actions().isEmpty() ? nullptr : popup->actions().first(), m_lock);
        connect(popup, &QMenu::aboutToShow, this, &TsPrepravyForm::updateActions);
    }
    connectGridSignals(
        Grid(), this, [this](int) { updateActions(); }, [](int) {});
    resize(1000, 600);
}

void TsPrepravyForm::afterOpen()
{
    updateActions();
}

void TsPrepravyForm::updateActions()
{
    TMyIBDataSet* data = IBData();
    const bool rows = data && data->isOpen() && !data->isEmpty();
    // The caption follows the focused row.
    m_lock->setText(rows && data->value(QStringLiteral("UZAVRENO")).toString() == QStringLiteral("T") ? QStringLiteral("Odemknout")
                                                                                                      : QStringLiteral("Uzamknout"));
}

QString TsPrepravyForm::selectedKeys() const
{
    TMyIBDataSet* data = IBData();
    if (!data || !data->isOpen() || data->isEmpty())
        return {};
    const int key = data->fieldIndex(QStringLiteral("ID"));
    QStringList keys;
    QList<int> rows = gridSelectedRows(Grid());
    if (rows.isEmpty() && data->recNo() >= 0)
        rows << data->recNo();
    for (int row : std::as_const(rows)) {
        bool ok = false;
        const qint64 id = data->valueAt(row, key).toLongLong(&ok);
        if (ok)
            keys << QString::number(id);
    }
    return keys.isEmpty() ? QString() : QLatin1Char('(') + keys.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TsPrepravyForm::UzamknoutClick()
{
    updateActions();
    const QString keys = selectedKeys();
    if (keys.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Nejsou vybrané žádné položky"));
        return;
    }
    const bool unlock = m_lock->text() == QStringLiteral("Odemknout");
    FbDatabase* database = IBData()->database();
    if (unlock && !TsZasilkyForm::mayUnlock(database->userName(), database->role())) {
        DialogService::instance().warning(
            QStringLiteral("Pro tuto operaci musíte být přihlášen jako uživatel SYSDBA, ADMINISTRATOR nebo patřit do skupiny práv UCETNI"));
        return;
    }
    try {
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        // The keys are whole numbers read from the rows, never typed text.
        statement.prepare(QStringLiteral("Update SPE_PREPRAVY set UZAVRENO = '") + (unlock ? QStringLiteral("F") : QStringLiteral("T"))
                          + QStringLiteral("' where ID in ") + keys);
        statement.execute();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze provést příkaz"), e);
        return;
    }
    RefreshExecute();
}

void TsPrepravyForm::OznacitExport(bool mark)
{
    if (OznacitExportPreprav(*IBData()->database(), selectedKeys(), mark))
        RefreshExecute();
}

} // namespace kvoro
