/*
 * The consignment group list is edited directly in its grid. A checkable "Zásilky" action splits
 * the form and shows the member consignments of the focused group below the grid. Row changes
 * reread that pane through a 300 ms single-shot timer, so fast scrolling causes a single reread.
 * Whether the pane is shown is stored in the user's settings file and restored on first show. A
 * new group gets today's date and the series (RADA) of the row that was focused when the insert
 * started.
 */
#include "forwarding/TsSkupinyZasilekForm.h"

#include "forwarding/TsZasilkySkupinForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/UserSettingsFile.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// The section and key in the user's settings file under which the pane's shown state is kept.
const QString kSection = QStringLiteral("ZasilkySkupiny");
const QString kKey = QStringLiteral("zobrazitZasilky");

} // namespace

TsSkupinyZasilekForm::TsSkupinyZasilekForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TsSkupinyZasilekForm"));
    setWindowTitle(QStringLiteral("Seznam CODE (Skupiny zásilek)"));
    setSelect(QStringLiteral("Select ID, CISLO_SKUPINY, RADA, ID_PREPRAVY, DATUM_ZALOZENI from SPE_ZASILKY_SKUPINY"));
    addColumn(QStringLiteral("CISLO_SKUPINY"), QStringLiteral("Číslo skupiny (přepravy)"), 150);
    addColumn(QStringLiteral("RADA"), QStringLiteral("Řada"), 80);
    addColumn(QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("Datum založení"), 100);
    addColumn(QStringLiteral("ID"), QStringLiteral("ID"), 60, false);
    addColumn(QStringLiteral("ID_PREPRAVY"), QStringLiteral("ID přepravy"), 60, false);
    // ID_PREPRAVY is shown but cannot be edited in the grid.
    setColumnReadOnly(QStringLiteral("ID_PREPRAVY"));
    Tabulka = QStringLiteral("SPE_ZASILKY_SKUPINY");
    ZpravaAktualizace = SPE_ZASILKY_SKUPINY_CHANGE;
    GeneratorID = QStringLiteral("GEN_SPE_ZASILKY_SKUPINY_ID");
    MaFiltr = false;

    m_zasilky = new QAction(QStringLiteral("Zásilky"), this);
    m_zasilky->setObjectName(QStringLiteral("ActionZasilky"));
    m_zasilky->setToolTip(QStringLiteral("Zobrazit zásilky skupiny"));
    m_zasilky->setCheckable(true);
    ToolBar1()->addSeparator();
    ToolBar1()->addAction(m_zasilky);
    connect(m_zasilky, &QAction::toggled, this, &TsSkupinyZasilekForm::setMembersShown);

    // Every row change restarts the timer, so moving across five rows within a second gives one
    // reread, 300 ms after the last move.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, &TsSkupinyZasilekForm::rereadMembers);
    connect(dataGrid(Grid()), &DataGrid::currentRowChanged, this, [this] {
        // With no member pane there is nothing to reread, so the timer is not started.
        if (m_members)
            m_timer->start();
    });
    resize(700, 560);
}

bool TsSkupinyZasilekForm::FirstShow()
{
    if (!TSabEditCiselnik::FirstShow())
        return false;
    const QString file = userSettingsFile(formClassName(this));
    // With no settings file, or no stored value, the pane is shown by default.
    const bool shown = file.isEmpty() ? true : IniFile(file).readBool(kSection, kKey, true);
    // The action starts unchecked, so checking it emits toggled and builds the pane; a stored
    // false emits nothing and no pane is built.
    m_zasilky->setChecked(shown);
    return true;
}

void TsSkupinyZasilekForm::setMembersShown(bool shown)
{
    // A direct call with a state the action lacks only checks or unchecks the action; the work is
    // then done by the call that toggled makes.
    if (m_zasilky->isChecked() != shown) {
        m_zasilky->setChecked(shown); // comes back here through toggled
        return;
    }
    // Nothing happens when the pane already matches the requested state.
    if (shown == bool(m_panel))
        return;
    if (!shown) {
        m_timer->stop();
        // Deleting the panel removes the embedded list with it; the splitter stays and is reused
        // the next time the pane is shown.
        delete m_panel.data();
        return;
    }
    // The splitter is built once: the grid moves from the layout into it at the grid's old index,
    // with stretch 1.
    if (!m_splitter) {
        auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
        QWidget* grid = gridWidget(Grid());
        const int index = layout->indexOf(grid);
        layout->removeWidget(grid);
        m_splitter = new QSplitter(Qt::Vertical, this);
        m_splitter->setObjectName(QStringLiteral("SplitterZasilky"));
        m_splitter->setHandleWidth(5);
        m_splitter->addWidget(grid);
        layout->insertWidget(index, m_splitter, 1);
    }
    m_panel = new QWidget(m_splitter);
    m_panel->setObjectName(QStringLiteral("PanelZasilky"));
    auto* members = new TsZasilkySkupinForm;
    embedList(members, m_panel, TsZasilkySkupinForm::memberSelect(), QStringLiteral("ID_SKUPINY"));
    m_members = members;
    m_splitter->addWidget(m_panel);
    // The grid and the pane each start with half the form's height.
    m_splitter->setSizes({height() / 2, height() / 2});
    members->show();
    // The new pane is filled at once rather than waiting for a row change.
    rereadMembers();
}

void TsSkupinyZasilekForm::rereadMembers()
{
    // A pending timed reread is dropped, since this call does the work.
    m_timer->stop();
    if (!m_members)
        return;
    BusyCursor busy;
    const int row = gridCurrentRow(Grid());
    // With no valid focused row, the key is null.
    const QVariant group =
        row >= 0 && row < IBData()->recordCount() ? IBData()->valueAt(row, IBData()->fieldIndex(QStringLiteral("ID"))) : QVariant();
    try {
        reopenHostedList(m_members, group);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst zásilky skupiny."), errorText(e));
    }
}

void TsSkupinyZasilekForm::InsertExecute()
{
    const int row = gridCurrentRow(Grid());
    // The series is captured before the base insert runs, while the focused row is still the old
    // one; fillNewRow uses it.
    m_seriesOfFocused =
        row >= 0 && row < IBData()->recordCount() ? IBData()->valueAt(row, IBData()->fieldIndex(QStringLiteral("RADA"))) : QVariant();
    TSabEditCiselnik::InsertExecute();
}

void TsSkupinyZasilekForm::fillNewRow()
{
    // Every new group gets today's date; RADA is copied only when the captured series was valid
    // and not null, so inserting into an empty list leaves RADA unset.
    IBData()->setValue(QStringLiteral("DATUM_ZALOZENI"), QDate::currentDate());
    if (m_seriesOfFocused.isValid() && !m_seriesOfFocused.isNull())
        IBData()->setValue(QStringLiteral("RADA"), m_seriesOfFocused);
}

void TsSkupinyZasilekForm::closeEvent(QCloseEvent* event)
{
    TSabEditCiselnik::closeEvent(event);
    // A close the base refused leaves the settings and the pane as they are.
    if (!event->isAccepted())
        return;
    const QString file = userSettingsFile(formClassName(this));
    // The pane's shown state is saved only when a settings file exists; then the timer is stopped
    // and the pane removed.
    if (!file.isEmpty())
        IniFile(file).writeBool(kSection, kKey, m_zasilky->isChecked());
    m_timer->stop();
    delete m_panel.data();
}

} // namespace kvoro
