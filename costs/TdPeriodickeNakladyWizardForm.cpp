/*
 * Runs a two-page wizard that stores one recurring cost for several vehicles at once. The first
 * page is a multi-select grid of vehicles still in service. The second page takes amount, first
 * and last payment date, period in months and description. "Další >" moves from page 0 to page 1
 * only when some vehicle is chosen. On page 1 the same button calls finish, which validates the
 * entry, inserts one row per chosen vehicle in a single transaction, broadcasts the change and
 * refreshes the list if it still exists.
 */
#include "costs/TdPeriodickeNakladyWizardForm.h"

#include "costs/CostPeriods.h"
#include "costs/PeriodicCostEntry.h"
#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/ValueEdits.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kvoro {

TdPeriodickeNakladyWizardForm::TdPeriodickeNakladyWizardForm(TSabCiselnik* list, QWidget* parent) : TSabForm(parent), m_list(list)
{
    setObjectName(QStringLiteral("TdPeriodickeNakladyWizardForm"));
    setWindowTitle(QStringLiteral("Zádání periodických nákladů"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    auto* first = new QWidget(m_pages);
    auto* firstLayout = new QVBoxLayout(first);
    auto* caption = new QLabel(QStringLiteral("Vyberte vozidla:"), first);
    firstLayout->addWidget(caption);
    FormHost* host = FormHost::instance();
    // The database is taken from the FormHost when one exists, otherwise from the calling list's
    // dataset. With neither, the dataset gets nullptr.
    m_vehicles = new TMyIBDataSet(host ? host->database() : (list ? list->IBData()->database() : nullptr), this);
    m_vehicles->setObjectName(QStringLiteral("IBDataVozidla"));
    m_vehicles->setSelectSql(
        QStringLiteral("SELECT ID, SPZ, ZNACKA, ZNACKA_TYP FROM DOP_VOZIDLA WHERE (VYRAZENO IS NULL) OR (VYRAZENO > CURRENT_DATE)"));
    m_grid = createListGrid(first, m_vehicles);
    addGridColumn(m_grid, QStringLiteral("SPZ"), QStringLiteral("SPZ"), 90, true);
    addGridColumn(m_grid, QStringLiteral("ZNACKA"), QStringLiteral("Tov. značka"), 120, true);
    addGridColumn(m_grid, QStringLiteral("ZNACKA_TYP"), QStringLiteral("Typ"), 120, true);
    setGridMultiSelect(m_grid, true);
    gridWidget(m_grid)->setObjectName(QStringLiteral("GridVozidla"));
    gridWidget(m_grid)->setAccessibleName(QStringLiteral("Vozidla"));
    caption->setBuddy(gridWidget(m_grid));
    firstLayout->addWidget(gridWidget(m_grid));
    m_pages->addWidget(first);

    auto* second = new QWidget(m_pages);
    auto* form = new QFormLayout(second);
    auto add = [second, form](const QString& caption, QWidget* control, const QString& name) {
        control->setObjectName(name);
        // chopped(1) drops the trailing colon, so "Částka:" becomes the accessible name "Částka".
        control->setAccessibleName(caption.chopped(1));
        auto* label = new QLabel(caption, second);
        label->setBuddy(control);
        form->addRow(label, control);
    };
    m_castka = new QLineEdit(second);
    add(QStringLiteral("Částka:"), m_castka, QStringLiteral("EditCastka"));
    m_prvni = new DateEdit(second);
    add(QStringLiteral("Datum první platby:"), m_prvni, QStringLiteral("EditPrvniPlatba"));
    m_posledni = new DateEdit(second);
    add(QStringLiteral("Datum poslední platby:"), m_posledni, QStringLiteral("EditPosledniPlatba"));
    auto* period = new QWidget(second);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    m_perioda = new QSpinBox(period);
    // The period is 1 to 100 months. The label beside it is rewritten by the valueChanged
    // connection so its word matches the number.
    m_perioda->setRange(1, 100);
    m_perioda->setValue(1);
    m_mesicu = new QLabel(monthsWord(1), period);
    m_mesicu->setObjectName(QStringLiteral("LabelMesicu"));
    periodRow->addWidget(m_perioda);
    periodRow->addWidget(m_mesicu);
    periodRow->addStretch();
    m_perioda->setObjectName(QStringLiteral("EditPerioda"));
    m_perioda->setAccessibleName(QStringLiteral("Perioda"));
    auto* periodLabel = new QLabel(QStringLiteral("Perioda:"), second);
    periodLabel->setBuddy(m_perioda);
    form->addRow(periodLabel, period);
    connect(m_perioda, &QSpinBox::valueChanged, this, [this](int months) { m_mesicu->setText(monthsWord(months)); });
    m_popis = new QLineEdit(second);
    m_popis->setMaxLength(80);
    add(QStringLiteral("Popis:"), m_popis, QStringLiteral("EditPopis"));
    m_pages->addWidget(second);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_back = new QPushButton(QStringLiteral("< Předchozí"), this);
    m_back->setObjectName(QStringLiteral("BtnPredchozi"));
    m_next = new QPushButton(QStringLiteral("Další >"), this);
    m_next->setObjectName(QStringLiteral("BtnDalsi"));
    auto* cancel = new QPushButton(QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("BtnStorno"));
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The wizard starts on page 0, where there is no earlier page to go back to.
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &TdPeriodickeNakladyWizardForm::back);
    connect(m_next, &QPushButton::clicked, this, &TdPeriodickeNakladyWizardForm::next);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    resize(520, 380);
}

bool TdPeriodickeNakladyWizardForm::FirstShow()
{
    // The base FirstShow runs first, and its result is returned even when the vehicle list fails
    // to open. In that case the error is shown and the grid stays empty.
    const bool shown = TSabForm::FirstShow();
    try {
        m_vehicles->open();
        m_vehicles->fetchAll();
        // Nothing is chosen until the user chooses.
        if (auto* view = gridWidget(m_grid)->findChild<QAbstractItemView*>())
            view->selectionModel()->clearSelection();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam vozidel."), e);
    }
    return shown;
}

int TdPeriodickeNakladyWizardForm::page() const
{
    return m_pages->currentIndex();
}

void TdPeriodickeNakladyWizardForm::back()
{
    // Going back keeps what was typed on page 1. It only returns to the grid and restores the
    // button caption.
    m_pages->setCurrentIndex(0);
    m_back->hide();
    m_next->setText(QStringLiteral("Další >"));
    focusGrid(m_grid);
}

void TdPeriodickeNakladyWizardForm::next()
{
    if (page() == 1) {
        // The wizard closes only when finish succeeds. On a refused entry or a failed write it
        // stays open so the values can be corrected.
        if (finish())
            close();
        return;
    }
    // A vehicle must be chosen before the cost page is shown, because finish inserts one row per
    // selected row.
    if (gridSelectedRows(m_grid).isEmpty()) {
        DialogService::instance().information(QStringLiteral("Nejsou vybrána žádná vozidla."));
        return;
    }
    m_pages->setCurrentIndex(1);
    m_back->show();
    m_next->setText(QStringLiteral("Dokončit"));
    m_castka->setFocus();
}

bool TdPeriodickeNakladyWizardForm::finish()
{
    PeriodicCostEntry entry;
    // checkPeriodicCost fills `entry` with the parsed values, or returns a refusal naming the
    // field at fault.
    if (const auto refusal =
            checkPeriodicCost(m_castka->text(), m_prvni->date(), m_posledni->date(), m_perioda->value(), m_popis->text(), entry)) {
        DialogService::instance().warning(refusal->message);
        // The refusal's field is used as an index into this array. The array's order therefore has
        // to follow the order of the field values checkPeriodicCost reports.
        QWidget* focus[] = {m_castka, m_prvni, m_posledni, m_popis, m_perioda};
        focus[int(refusal->field)]->setFocus();
        return false;
    }
    QList<QVariant> vehicles;
    // The IDs are collected from the selected grid rows before the transaction starts. For
    // example, three selected rows give three IDs, and later three INSERTs with identical amount,
    // dates, period and description.
    const int key = m_vehicles->fieldIndex(QStringLiteral("ID"));
    for (int row : gridSelectedRows(m_grid))
        vehicles.append(m_vehicles->valueAt(row, key));
    {
        BusyCursor busy;
        FbDatabase* database = m_vehicles->database();
        // A transaction of the wizard's own: either every vehicle gets the definition or none.
        FbTransaction transaction(database);
        try {
            transaction.start();
            FbStatement statement(database, &transaction);
            // The statement is prepared once. Each vehicle only sets its parameters again and
            // executes.
            statement.prepare(QStringLiteral(
                "INSERT INTO DOP_PERIODICKE_NAKLADY ( ID_VOZIDLA, CASTKA, DATUM_ZACATEK, DATUM_KONEC, PERIODA_MESICU, POPIS) VALUES "
                "(:ID_VOZIDLA,:CASTKA,:DATUM_ZACATEK,:DATUM_KONEC,:PERIODA_MESICU,:POPIS)"));
            for (const QVariant& vehicle : std::as_const(vehicles)) {
                statement.setParameter(QStringLiteral("ID_VOZIDLA"), vehicle);
                statement.setParameter(QStringLiteral("CASTKA"), QVariant::fromValue(entry.amount));
                statement.setParameter(QStringLiteral("DATUM_ZACATEK"), entry.first);
                statement.setParameter(QStringLiteral("DATUM_KONEC"), entry.last);
                statement.setParameter(QStringLiteral("PERIODA_MESICU"), entry.period);
                statement.setParameter(QStringLiteral("POPIS"), entry.description);
                statement.execute();
            }
            // The single commit comes after the last INSERT, so a failure on any vehicle leaves
            // none of them stored.
            transaction.commit();
        } catch (const std::exception& e) {
            // Rollback is attempted only while the transaction is still active. A failing rollback
            // is swallowed so that the original error is the one reported.
            if (transaction.isActive()) {
                try {
                    transaction.rollback();
                } catch (const std::exception&) {
                    // The connection is gone; nothing was committed.
                }
            }
            Chyba(QStringLiteral("Chyba při zapisování periodických nákladů"), e);
            return false;
        }
    }
    // The broadcast happens after the block has closed, so the busy cursor is gone and the
    // transaction object is already destroyed.
    RozeslatZpravu(DOP_PERIODICKE_NAKLADY_CHANGE, 0, handle());
    // m_list is a QPointer, so it is null here if the list was closed while the wizard was open.
    if (m_list) {
        // A failed refresh is only reported. The definitions are already committed, so finish
        // still returns true.
        if (!RefreshData(*m_list->IBData()))
            Chyba(QStringLiteral("Chyba při občerstvení seznamu."));
    }
    DialogService::instance().information(QStringLiteral("Zapsání periodických nákladů bylo dokončeno"));
    return true;
}

} // namespace kvoro
