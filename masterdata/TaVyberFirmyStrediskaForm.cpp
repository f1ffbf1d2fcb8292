/*
 * Dialog that sets the user's current firm and cost centre. The upper grid lists firms that own at
 * least one cost centre. Moving its row reopens the lower data set with that firm's cost centres.
 * First show selects the stored current pair where it can be found. OK writes both IDs into the
 * user's DOP_PARAMETRY row in one transaction, asks the host to reread parameters and closes.
 * Storno closes without writing.
 */
#include "masterdata/TaVyberFirmyStrediskaForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "masterdata/MasterdataHost.h"
#include "masterdata/TaFirmyForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TaVyberFirmyStrediskaForm::TaVyberFirmyStrediskaForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TaVyberFirmyStrediskaForm"));
    setWindowTitle(QStringLiteral("Výběr firmy a střediska"));
    setAccessibleName(windowTitle());
    // Without a FormHost both data sets get a null database. They are still created, and the
    // failure shows up when they are opened.
    FbDatabase* database = FormHost::instance() ? FormHost::instance()->database() : nullptr;
    m_firmy = new TMyIBDataSet(database, this);
    m_firmy->setObjectName(QStringLiteral("IBDataFirmy"));
    // The firm select is TaFirmyForm's, narrowed to firms that appear in DOP_STREDISKA, so no firm
    // here has an empty lower grid.
    m_firmy->setSelectSql(TaFirmyForm::selectText()
                          + QStringLiteral(" where a.ID in (Select ID_FIRMY from DOP_STREDISKA) order by a.NAZEV_FIRMY"));
    m_strediska = new TMyIBDataSet(database, this);
    m_strediska->setObjectName(QStringLiteral("IBDataStrediska"));
    // :ID is the firm's ID and is set in openStrediska before each open.
    m_strediska->setSelectSql(QStringLiteral("Select * from DOP_SEL_STREDISKA where ID_FIRMY=:ID"));

    auto* layout = new QVBoxLayout(this);
    auto* firmsCaption = new QLabel(QStringLiteral("Firmy:"), this);
    layout->addWidget(firmsCaption);
    m_gridFirmy = createListGrid(this, m_firmy);
    gridWidget(m_gridFirmy)->setObjectName(QStringLiteral("GridFirmy"));
    gridWidget(m_gridFirmy)->setAccessibleName(QStringLiteral("Firmy"));
    firmsCaption->setBuddy(gridWidget(m_gridFirmy));
    addGridColumn(m_gridFirmy, QStringLiteral("CISLO_FIRMY"), QStringLiteral("Číslo firmy"), 70, true);
    addGridColumn(m_gridFirmy, QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Název firmy"), 260, true);
    addGridColumn(m_gridFirmy, QStringLiteral("ADRESA_MESTO"), QStringLiteral("Město"), 130, true);
    layout->addWidget(gridWidget(m_gridFirmy), 3);

    auto* centresCaption = new QLabel(QStringLiteral("Střediska:"), this);
    layout->addWidget(centresCaption);
    m_gridStrediska = createListGrid(this, m_strediska);
    gridWidget(m_gridStrediska)->setObjectName(QStringLiteral("GridStrediska"));
    gridWidget(m_gridStrediska)->setAccessibleName(QStringLiteral("Střediska"));
    centresCaption->setBuddy(gridWidget(m_gridStrediska));
    addGridColumn(m_gridStrediska, QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo střediska"), 90, true);
    addGridColumn(m_gridStrediska, QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Název střediska"), 260, true);
    layout->addWidget(gridWidget(m_gridStrediska), 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_storno = new QPushButton(QStringLiteral("Storno"), this);
    m_storno->setObjectName(QStringLiteral("BtnStorno"));
    m_storno->setAccessibleName(QStringLiteral("Storno"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_storno);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TaVyberFirmyStrediskaForm::Potvrdit);
    // Storno only closes the window, so nothing is written.
    connect(m_storno, &QPushButton::clicked, this, &QWidget::close);

    // The lower grid follows the upper one.
    connectGridSignals(
        m_gridFirmy, this,
        [this](int row) {
            // Row changes outside the loaded range are ignored. Activating a firm row moves focus
            // to the cost centres.
            if (row >= 0 && row < m_firmy->recordCount())
                openStrediska(m_firmy->valueAt(row, m_firmy->fieldIndex(QStringLiteral("ID"))));
        },
        [this](int) { focusGrid(m_gridStrediska); });
    // Cost-centre row changes need no action, and activating a cost-centre row confirms, like OK.
    connectGridSignals(
        m_gridStrediska, this, [](int) {}, [this](int) { Potvrdit(); });
    resize(560, 480);
}

void TaVyberFirmyStrediskaForm::registerOpener()
{
    // Each request opens a fresh window. The request itself is not read.
    FormRegistry::registerOpener(QStringLiteral("TaVyberFirmyStrediskaForm"), [](const FormRequest&) -> QObject* {
        auto* form = new TaVyberFirmyStrediskaForm;
        form->show();
        return form;
    });
}

bool TaVyberFirmyStrediskaForm::openStrediska(const QVariant& idFirmy)
{
    try {
        // The data set is closed before the parameter changes, so open runs the query again for
        // the new firm.
        m_strediska->close();
        m_strediska->setParam(QStringLiteral("ID"), idFirmy);
        m_strediska->open();
        m_strediska->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), errorText(e));
        return false;
    }
    // The first cost centre is selected, or row -1 when the firm has none. OK then refuses with a
    // message.
    setGridCurrentRow(m_gridStrediska, m_strediska->isEmpty() ? -1 : 0, true);
    return true;
}

bool TaVyberFirmyStrediskaForm::FirstShow()
{
    // The busy cursor stays for the whole method, including the cost-centre load.
    BusyCursor busy;
    try {
        m_firmy->open();
        m_firmy->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam firem."), errorText(e));
        return false;
    }
    const int firm = currentFirm().firmId;
    const int centre = currentFirm().costCentreId;
    // For example, a current firm with ID 12 found at position 4 gives row 4. A firm ID of 0, or
    // one that is not in the list, gives row 0, and an empty list gives -1.
    const int firmRow = firm > 0 && m_firmy->locate(QStringLiteral("ID"), firm) ? m_firmy->recNo() : (m_firmy->isEmpty() ? -1 : 0);
    setGridCurrentRow(m_gridFirmy, firmRow, true);
    if (firmRow >= 0) {
        openStrediska(m_firmy->valueAt(firmRow, m_firmy->fieldIndex(QStringLiteral("ID"))));
        // The cost centre is searched only among the selected firm's centres. If the stored centre
        // belongs to another firm, the first row stays selected.
        if (centre > 0 && m_strediska->locate(QStringLiteral("ID"), centre))
            setGridCurrentRow(m_gridStrediska, m_strediska->recNo(), true);
    }
    focusGrid(m_gridFirmy);
    return true;
}

bool TaVyberFirmyStrediskaForm::Potvrdit()
{
    const int firmRow = gridCurrentRow(m_gridFirmy);
    const int centreRow = gridCurrentRow(m_gridStrediska);
    // isOpen catches a cost-centre load that failed and left the data set closed.
    if (firmRow < 0 || centreRow < 0 || !m_strediska->isOpen()) {
        DialogService::instance().information(QStringLiteral("Vyberte firmu a její středisko."));
        return false;
    }
    const QVariant firm = m_firmy->valueAt(firmRow, m_firmy->fieldIndex(QStringLiteral("ID")));
    const QVariant centre = m_strediska->valueAt(centreRow, m_strediska->fieldIndex(QStringLiteral("ID")));
    FbDatabase* database = m_firmy->database();
    try {
        // The update matches the row of the logged-in database user, and its commit is the last
        // step inside the try block.
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(QStringLiteral(
            "update DOP_PARAMETRY set ID_FIRMY_AKTUALNI = :FIRMA, ID_STREDISKA_AKTUALNI = :STREDISKO where UZIVATEL = USER"));
        statement.setParameter(QStringLiteral("FIRMA"), firm);
        statement.setParameter(QStringLiteral("STREDISKO"), centre);
        statement.execute();
        // Zero updated rows is turned into an FbError, so the same catch reports it and the commit
        // is never reached.
        if (statement.affectedRows() == 0)
            throw FbError(QStringLiteral("Parametry přihlášeného uživatele nebyly nalezeny."));
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zapsat aktualni firmu."), errorText(e));
        return false;
    }
    // The host rereads parameters only after a successful commit. Without a host the window still
    // closes.
    if (MasterdataHost* host = masterdataHost())
        host->rereadParameters();
    close();
    return true;
}

} // namespace kvoro
