/*
 * Shows, in a modal dialog, the exchange rates valid on Datum and hands the chosen currency's ID
 * back through the "tag" property. The constructor builds the dataset, the grid and the buttons;
 * the first showEvent then runs the query once with Datum as its parameter, so Datum must be set
 * before the dialog is shown. openRates also titles the window with the validity of the newest
 * list among the rows. Prenest is reached by the button or by activating a grid row, and it writes
 * the focused row's ID_MENY into the tag and accepts.
 */
#include "masterdata/TaKurzyKDatumuForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TaKurzyKDatumuForm::TaKurzyKDatumuForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TaKurzyKDatumuForm"));
    setWindowTitle(QStringLiteral("Kurzy"));
    // -1 means nothing was chosen; reject and every early return of Prenest leave it unchanged.
    setProperty("tag", -1);
    FormHost* host = FormHost::instance();
    // Without a host the dataset gets no database, and openRates then returns at once, leaving the
    // grid empty.
    m_data = new TMyIBDataSet(host ? host->database() : nullptr, this);
    m_data->setObjectName(QStringLiteral("IBData"));
    // The rate of one unit with its six decimals, as the lists of rates show it.
    m_data->setSelectSql(QStringLiteral("Select ID_LISTEK, PLATNOST_OD, PLATNOST_DO, KURZ_ZADAVANY, MNOZSTVI_MENY, "
                                        "cast(KURZ as numeric(18,6)) as KURZ, ID_MENY, ZKRATKA_MENY, NAZEV_MENY, MNOZSTVI_ZKRATKA "
                                        "from ALL_SEL_KURZY_DATUM(:DATUM)"));

    auto* layout = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setAccessibleName(QStringLiteral("Kurzy"));
    m_grid->setDataSet(m_data);
    m_grid->addColumn(QStringLiteral("MNOZSTVI_ZKRATKA"), QStringLiteral("Měna"), 90);
    m_grid->addColumn(QStringLiteral("NAZEV_MENY"), QStringLiteral("Název"), 160);
    m_grid->addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 90);
    m_grid->addColumn(QStringLiteral("KURZ"), QStringLiteral("Kurz skutečný"), 110);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    m_btnPrenest = new QPushButton(QStringLiteral("Přenést záznam"), this);
    m_btnPrenest->setObjectName(QStringLiteral("BtnPrenest"));
    m_btnPrenest->setAccessibleName(m_btnPrenest->text());
    auto* storno = new QPushButton(QStringLiteral("Storno"), this);
    storno->setObjectName(QStringLiteral("BtnStorno"));
    storno->setAccessibleName(storno->text());
    storno->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_btnPrenest);
    buttons->addWidget(storno);
    layout->addLayout(buttons);
    connect(m_btnPrenest, &QPushButton::clicked, this, &TaKurzyKDatumuForm::Prenest);
    connect(storno, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::activated, this, &TaKurzyKDatumuForm::Prenest);
    resize(500, 420);
}

void TaKurzyKDatumuForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The rates are read only on the first show, so a dialog shown again keeps its rows and
    // cursor, and a Datum changed later is not re-read.
    if (!m_opened) {
        m_opened = true;
        openRates();
    }
}

void TaKurzyKDatumuForm::openRates()
{
    FbDatabase* database = m_data->database();
    if (!database || !database->isConnected())
        return;
    try {
        // Closing first lets the new DATUM parameter take effect on the reopen.
        m_data->close();
        m_data->transaction()->startIfNeeded();
        m_data->setParam(QStringLiteral("DATUM"), Datum);
        m_data->open();
        m_data->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při zjišťování kurzů."), e);
        return;
    }
    // With no rows the title stays plain "Kurzy", and Prenest will refuse because the dataset is
    // empty.
    if (m_data->isEmpty()) {
        setWindowTitle(QStringLiteral("Kurzy"));
        DialogService::instance().warning(
            QStringLiteral("Pro datum %1 nejsou zadané žádné kurzy valut").arg(Datum.toString(QStringLiteral("d.M.yyyy"))));
        return;
    }
    // The rates come from the list valid on the date (a currency missing from it keeps the
    // rate of an earlier list, whose validity the caption does not show).
    m_data->first();
    QDate from;
    QDate to;
    // Keeps the row with the latest PLATNOST_OD together with that same row's PLATNOST_DO; on
    // equal start dates the first such row wins. For example, rows valid from the first and from
    // the fifteenth of a month give a title that starts at the fifteenth.
    for (int row = 0; row < m_data->recordCount(); ++row) {
        const QDate rowFrom = m_data->valueAt(row, m_data->fieldIndex(QStringLiteral("PLATNOST_OD"))).toDate();
        if (!from.isValid() || rowFrom > from) {
            from = rowFrom;
            to = m_data->valueAt(row, m_data->fieldIndex(QStringLiteral("PLATNOST_DO"))).toDate();
        }
    }
    // A list with no end date leaves the title ending in the bare dash.
    setWindowTitle(QStringLiteral("Kurzy ") + from.toString(QStringLiteral("d.M.yyyy")) + QLatin1Char('-')
                   + (to.isValid() ? to.toString(QStringLiteral("d.M.yyyy")) : QString()));
    m_grid->setFocus();
}

void TaKurzyKDatumuForm::Prenest()
{
    // recNo below zero means no current row, so there is nothing to take.
    if (!m_data->isOpen() || m_data->isEmpty() || m_data->recNo() < 0)
        return;
    const QVariant currency = m_data->value(QStringLiteral("ID_MENY"));
    // A row without a currency ID keeps the tag at -1 and the dialog open.
    if (currency.isNull())
        return;
    setProperty("tag", currency.toLongLong());
    accept();
}

} // namespace kvoro
