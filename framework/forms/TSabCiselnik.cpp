/*
 * Builds a list window over one dataset held in cached updates, with toolbar actions, a grid, a
 * record count and transfer/close buttons. FirstShow checks the configured fields and applies the
 * mode in TypFormulare: 1 browses with multi-select, and any other value offers transfer to the
 * target given by SetTargetObject. It then opens the data at once or after the filter dialog is
 * confirmed. OpenData reads rows and rights, and updateActions greys each action with its first
 * blocking reason. Broadcasts reconnect the list, or re-read it whole or one row through
 * ChangeDataGrid.
 */
#include "framework/forms/TSabCiselnik.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/core/Rights.h"
#include "framework/db/SqlText.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HotKeys.h"
#include "framework/forms/ListPrinting.h"
#include "framework/forms/TSabEdit.h"
#include "framework/forms/TWindowsSettingsManager.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

// Returns the hint of the first rule whose key occurs anywhere in the name, or an empty string
// when none does.
QString hintForButtonName(const QString& name)
{
    static const QList<QPair<const char*, const char*>> rules = {
        {"New", "Nový záznam"},
        {"Edit", "Editace záznamu"},
        {"Vymaz", "Smazání záznamu"},
        {"Zapsat", "Zapsat změny"},
        {"Storno", "Stornovat změny"},
        {"Refresh", "Znovunačtení dat"},
        {"NahledTisku", "Náhled tisku"},
        {"Tisk", "Tisk.."},
        {"RowMoveUp", "Přesunout záznam o pozici nahoru"},
        {"RowMoveDown", "Přesunout záznam o pozici dolu"},
        {"NastavitFiltr", "Přefiltrovat data"},
        {"VsechnyZaznamy", "Zrušit filrování dat"},
    };
    // The order of the rules decides the result. "BtnNahledTisku" also contains "Tisk", but it
    // meets "NahledTisku" first and so gets the preview hint.
    for (const auto& [part, hint] : rules) {
        if (name.contains(QLatin1String(part)))
            return QString::fromUtf8(hint);
    }
    return {};
}

namespace {

// A function-local static holds one filter factory, shared by every list whose TridaFiltru is
// empty; setDefaultFilterClass replaces it.
ListFilterClass& defaultFilterClass()
{
    static ListFilterClass filterClass;
    return filterClass;
}

// One row of the constructor's action table; a null `button` makes an action with a shortcut but
// no toolbar button.
struct ActionDefinition
{
    TSabCiselnik::ListAction which;
    const char* name;
    const char* button;
    const char* caption;
    QKeySequence designKey;
};

} // namespace

TSabCiselnik::TSabCiselnik(QWidget* parent) : TSabForm(parent)
{
    BusyCursor busy;
    FormHost* host = FormHost::instance();
    // Without a form host the dataset is created with no database.
    m_data = new TMyIBDataSet(host ? host->database() : nullptr, this);
    m_data->setObjectName(QStringLiteral("IBData"));
    // Nothing the grid does reaches the database by itself.
    m_data->setCachedUpdates(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(m_toolBar);

    // The table order is the toolbar order. The transfer action has no toolbar button and is
    // reached through the bottom button or its key.
    const ActionDefinition definitions[] = {
        {TSabCiselnik::ListAction::Insert, "ActionInsert", "BtnNew", "Nový záznam", QKeySequence(Qt::Key_Insert)},
        {TSabCiselnik::ListAction::Edit, "ActionEdit", "BtnEdit", "Oprava záznamu", QKeySequence(Qt::Key_Return)},
        {TSabCiselnik::ListAction::Delete, "ActionDelete", "BtnVymaz", "Smazání záznamu", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {TSabCiselnik::ListAction::Refresh, "ActionRefresh", "BtnRefresh", "Znovunačtení dat", QKeySequence(Qt::Key_F5)},
        {TSabCiselnik::ListAction::Tisk, "ActionTisk", "BtnTisk", "Tisk..", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {TSabCiselnik::ListAction::Nahled, "ActionNahled", "BtnNahledTisku", "Náhled tisku", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {TSabCiselnik::ListAction::VsechnyZaznamy, "ActionVsechnyZaznamy", "BtnVsechnyZaznamy", "Zrušit filtr", QKeySequence()},
        {TSabCiselnik::ListAction::NastavitFiltr, "ActionNastavitFiltr", "BtnNastavitFiltr", "Přefiltrovat data",
         QKeySequence(Qt::CTRL | Qt::Key_F)},
        {TSabCiselnik::ListAction::Export, "ActionExport", nullptr, "Přenést", QKeySequence()},
    };
    for (const ActionDefinition& d : definitions) {
        auto* action = new QAction(QString::fromUtf8(d.caption), this);
        action->setObjectName(QString::fromLatin1(d.name));
        action->setShortcut(d.designKey);
        // Each shortcut fires only while focus is inside this list, so two open lists do not take
        // each other's keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        // Actions are stored by their enum value, which is what action(which) reads back.
        m_actions[size_t(d.which)] = action;
        if (d.button) {
            m_toolBar->addAction(action);
            if (QWidget* button = m_toolBar->widgetForAction(action)) {
                button->setObjectName(QString::fromLatin1(d.button));
                // On the action: a tool button takes its action's tooltip again whenever the
                // action changes.
                action->setToolTip(hintForButtonName(button->objectName()));
                button->setAccessibleName(action->text());
            }
            // Separators follow delete, refresh and preview, splitting the toolbar into editing,
            // reloading, printing and filtering groups.
            if (d.which == ListAction::Delete || d.which == ListAction::Refresh || d.which == ListAction::Nahled)
                m_toolBar->addSeparator();
        }
    }
    connect(action(ListAction::Insert), &QAction::triggered, this, &TSabCiselnik::InsertExecute);
    connect(action(ListAction::Edit), &QAction::triggered, this, &TSabCiselnik::EditExecute);
    connect(action(ListAction::Delete), &QAction::triggered, this, &TSabCiselnik::DeleteExecute);
    connect(action(ListAction::Refresh), &QAction::triggered, this, &TSabCiselnik::RefreshExecute);
    connect(action(ListAction::Tisk), &QAction::triggered, this, [this] { TiskExecute(false); });
    connect(action(ListAction::Nahled), &QAction::triggered, this, [this] { TiskExecute(true); });
    connect(action(ListAction::VsechnyZaznamy), &QAction::triggered, this, &TSabCiselnik::VsechnyZaznamyExecute);
    connect(action(ListAction::Export), &QAction::triggered, this, &TSabCiselnik::BtnExportClick);
    connect(action(ListAction::NastavitFiltr), &QAction::triggered, this, &TSabCiselnik::NastavitFiltrExecute);

    m_grid = createListGrid(this, m_data);
    layout->addWidget(gridWidget(m_grid), 1);

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    m_labelPocetCaption = new QLabel(QStringLiteral("počet záznamů:"), bottom);
    m_labelPocet = new QLabel(QStringLiteral("0"), bottom);
    m_labelPocet->setObjectName(QStringLiteral("LabelPocet"));
    m_labelPocet->setAccessibleName(QStringLiteral("počet záznamů"));
    bottomLayout->addWidget(m_labelPocetCaption);
    bottomLayout->addWidget(m_labelPocet);
    bottomLayout->addStretch();
    m_panelTlacitka = new QWidget(bottom);
    m_panelTlacitka->setObjectName(QStringLiteral("PanelTlacitka"));
    auto* buttons = new QHBoxLayout(m_panelTlacitka);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_btnExport = new QPushButton(QStringLiteral("Přenést"), m_panelTlacitka);
    m_btnExport->setObjectName(QStringLiteral("BtnExport"));
    m_btnExport->setToolTip(QStringLiteral("Přenést záznam(y)"));
    m_btnExport->setAccessibleName(QStringLiteral("Přenést"));
    m_btnZavrit = new QPushButton(QStringLiteral("Zavřít"), m_panelTlacitka);
    m_btnZavrit->setObjectName(QStringLiteral("BtnZavrit"));
    m_btnZavrit->setAccessibleName(QStringLiteral("Zavřít"));
    buttons->addWidget(m_btnExport);
    buttons->addWidget(m_btnZavrit);
    bottomLayout->addWidget(m_panelTlacitka);
    layout->addWidget(bottom);
    connect(m_btnExport, &QPushButton::clicked, this, &TSabCiselnik::BtnExportClick);
    connect(m_btnZavrit, &QPushButton::clicked, this, &QWidget::close);

    // A current-row change only refreshes the actions. The second callback transfers the row in
    // mode 2 and edits it in any other mode.
    connectGridSignals(
        m_grid, this, [this](int) { updateActions(); },
        [this](int) {
            if (TypFormulare == 2)
                BtnExportClick();
            else
                EditExecute();
        });
    // The settings manager is created once the toolbar is in place and holds it for this form's
    // stored layouts.
    m_layouts = new TWindowsSettingsManager(this, m_toolBar);
    resize(640, 480);
}

TSabCiselnik::~TSabCiselnik() = default;

TSabEdit* TSabCiselnik::lastEditor() const
{
    return m_lastEditor.data();
}

// Both the base select and the original select take the new text. OpenData returns to ZakladniSQL
// whenever no transaction is active.
void TSabCiselnik::setSelect(const QString& select)
{
    m_data->setSelectSql(select);
    PuvodniSQL = select;
    ZakladniSQL = select;
}

void TSabCiselnik::addColumn(const QString& field, const QString& caption, int width, bool visible)
{
    addGridColumn(m_grid, field, caption, width, visible);
}

void TSabCiselnik::setColumnFormat(const QString& field, const QString& format)
{
    changeGridColumn(m_grid, field, [&](DataGrid::Column& c) { c.format = format; });
}

void TSabCiselnik::setColumnCheckBox(const QString& field)
{
    changeGridColumn(m_grid, field, [](DataGrid::Column& c) {
        c.checkBox = true;
        c.alignment = Qt::AlignCenter;
    });
}

void TSabCiselnik::setColumnChoices(const QString& field, const QStringList& choices)
{
    changeGridColumn(m_grid, field, [&](DataGrid::Column& c) { c.choices = choices; });
}

void TSabCiselnik::setColumnReadOnly(const QString& field)
{
    changeGridColumn(m_grid, field, [](DataGrid::Column& c) { c.readOnly = true; });
}

// The configured keys from the global settings replace the design keys given in the constructor.
void TSabCiselnik::HotKeysActivate()
{
    TSabForm::HotKeysActivate();
    FormHost* host = FormHost::instance();
    IniFile* ini = host ? host->globalIni() : nullptr;
    const QPair<ListAction, HotKey> keys[] = {{ListAction::Insert, HotKey::New},
                                              {ListAction::Edit, HotKey::Edit},
                                              {ListAction::Delete, HotKey::Delete},
                                              {ListAction::Refresh, HotKey::Refresh},
                                              {ListAction::Tisk, HotKey::Print},
                                              {ListAction::Nahled, HotKey::Nahled},
                                              {ListAction::VsechnyZaznamy, HotKey::ZrusitFiltr},
                                              {ListAction::NastavitFiltr, HotKey::NastavitFiltr},
                                              {ListAction::Export, HotKey::Vyber}};
    for (const auto& [which, key] : keys)
        applyHotKey(action(which), ini, key);
    // One key cannot both edit and transfer: the mode decides which keeps it.
    QAction* edit = action(ListAction::Edit);
    QAction* transfer = action(ListAction::Export);
    // Outside mode 2 the transfer action loses its key. In mode 2, an edit key equal to the
    // transfer key is dropped, so Return set on both then transfers.
    if (TypFormulare != 2)
        transfer->setShortcut({});
    else if (edit->shortcut() == transfer->shortcut())
        edit->setShortcut({});
}

// ---------------------------------------------------------------------------------------------
// Showing and opening

bool TSabCiselnik::FirstShow()
{
    // The window title is kept before mode 2 can append the "select a record" suffix.
    BusyCursor busy;
    m_caption = windowTitle();
    FormHost* host = FormHost::instance();
    if (host) {
        configureGridMenu(
            m_grid, host->globalIni(), [host] { return host->option(QStringLiteral("ItemUzivNastaveniGridu")); },
            [host](bool on) { host->setOption(QStringLiteral("ItemUzivNastaveniGridu"), on); });
        loadGridLayout(m_grid, host->userSettings(), formClassName(this), getSettingFileName());
        // Only a list shown as its own window gets the grid filter row, read from
        // GLOBAL/GRID_FILTER and on by default. A list embedded in another form never gets it.
        setGridFilterRow(
            m_grid,
            !parentWidget() || isWindow()
                ? (host->globalIni() ? host->globalIni()->readBool(QStringLiteral("GLOBAL"), QStringLiteral("GRID_FILTER"), true) : true)
                : false);
        // The window is widened to its columns only when no saved placement was restored.
        if (!placementRestored() && isWindow())
            widenToColumns();
    }
    DialogService& dialogs = DialogService::instance();
    if (ZpravaAktualizace == -1)
        dialogs.warning(QStringLiteral("Nebyla zadána zpráva pro aktualizování dat. Kontaktujte výrobce programu."));
    if (TypFormulare == 0) {
        dialogs.warning(QStringLiteral("Nebyl zadán typ formuláře. Kontaktujte výrobce programu."));
        // A list with no mode set is warned about and then treated as mode 1.
        TypFormulare = 1;
    }
    // The missing-table warning is given only when there is also no editor class and
    // needsRelation() asks for a table.
    if (Tabulka.isEmpty() && !TridaEditace && needsRelation())
        dialogs.warning(QStringLiteral("Nebyla zadána tabulka pro aktualizování záznamů. Kontaktujte výrobce programu"));

    if (TypFormulare == 1) {
        action(ListAction::Export)->setEnabled(false);
        m_btnExport->hide();
        // Mode 1 always allows multi-select; the selection mode below follows VyberVice.
        setGridMultiSelect(m_grid, true);
    } else {
        if (PripojitVyberteZaznam)
            setWindowTitle(windowTitle() + QStringLiteral(" -vyberte záznam"));
        m_btnZavrit->setText(QStringLiteral("Storno"));
        m_btnZavrit->setAccessibleName(QStringLiteral("Storno"));
        setGridMultiSelect(m_grid, VyberVice);
        if (m_targetKind == TargetKind::None)
            dialogs.warning(QStringLiteral("Nebyl zadán ukazatel pro přenesení záznamu. Kontaktujte výrobce programu."));
    }
    setAccessibleName(windowTitle());
    HotKeysActivate();
    // The filter comes first when the list has one, asks for it on opening and the user option is
    // on, or whenever VzdyZobrazitFiltr is set.
    const bool filterFirst =
        (MaFiltr && ZobrazitFiltrPriOtevreni && host && host->option(QStringLiteral("ItemPouzivatFiltr"))) || VzdyZobrazitFiltr;
    // A list with no filter class, or whose filter could not be created, opens its data directly.
    ListFilter* filter = filterFirst ? ensureFilter() : nullptr;
    if (!filter) {
        continueFirstShow();
        return true;
    }
    // The list waits for its filter, the rest of the program goes on: nothing is read before
    // the user confirmed, and a dialog left without a filter closes the list.
    // Only the list's own controls wait: the filter is a child window and must stay enabled.
    const auto setContentEnabled = [this](bool on) {
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isWindow())
                w->setEnabled(on);
        }
    };
    // Only direct children that are not windows are disabled, which leaves the filter window
    // usable.
    setContentEnabled(false);
    // The guard becomes null if the list is destroyed before the filter answers, and the callback
    // then does nothing.
    QPointer<TSabCiselnik> self(this);
    filter->showFirst([self, setContentEnabled](bool confirmed) {
        if (!self)
            return;
        setContentEnabled(true);
        if (confirmed)
            self->continueFirstShow();
        else
            self->close();
    });
    // FirstShow reports success on both paths; a declined filter closes the list from the callback
    // instead.
    return true;
}

void TSabCiselnik::continueFirstShow()
{
    OpenData();
}

void TSabCiselnik::setDefaultFilterClass(ListFilterClass filterClass)
{
    defaultFilterClass() = std::move(filterClass);
}

// The filter is created once and cached. A list with MaFiltr off returns the cached pointer, which
// stays null when nothing was created.
ListFilter* TSabCiselnik::ensureFilter()
{
    if (m_filter || !MaFiltr)
        return m_filter;
    // The list's own filter class takes precedence over the shared default.
    const ListFilterClass& filterClass = TridaFiltru ? TridaFiltru : defaultFilterClass();
    if (!filterClass)
        return nullptr;
    try {
        m_filter = filterClass(this);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při otvírání filtru."), errorText(e));
        // After a failed creation the pointer stays null, so the next call tries again.
        m_filter = nullptr;
    }
    return m_filter;
}

void TSabCiselnik::NastavitFiltrExecute()
{
    // The disabled state is also respected when the method is called directly rather than through
    // the action.
    if (!action(ListAction::NastavitFiltr)->isEnabled())
        return;
    if (ListFilter* filter = ensureFilter())
        filter->showRefilter();
}

void TSabCiselnik::OpenData()
{
    FormHost* host = FormHost::instance();
    try {
        // With no transaction active the select returns to ZakladniSQL. Parameter values are taken
        // before the text is set and copied back only for parameters the base select still has.
        if (!m_data->transaction()->isActive()) {
            const QVariantMap params = m_data->params();
            m_data->setSelectSql(ZakladniSQL);
            for (auto it = params.begin(); it != params.end(); ++it) {
                if (m_data->hasParam(it.key()))
                    m_data->setParam(it.key(), it.value());
            }
        }
        m_data->close();
        // Without a host every record is fetched; otherwise the host's setting chooses between
        // fetching all rows and fetching on demand.
        const bool loadAll = !host || host->loadAllRecords();
        m_data->setFetchMode(loadAll ? TMyIBDataSet::FetchMode::All : TMyIBDataSet::FetchMode::OnDemand);
        VlozitDoSQLFormu(QStringLiteral("IBData before open"), *m_data);
        m_data->open();
        VlozitDoSQLFormu(QStringLiteral("IBData after open"), *m_data);
    } catch (const std::exception& e) {
        // A failed open is reported with the SQL appended, and the method goes on, so rights and
        // actions are still set for the closed dataset.
        Chyba(QStringLiteral("Data nelze otevřít."), errorText(e) + QStringLiteral("\r\nSQL: ") + m_data->selectSql());
    }
    // The caption of the count shows the current select as its tooltip.
    m_labelPocetCaption->setToolTip(m_data->selectSql());
    // Asked once per opening: rights change only with the next login.
    FbDatabase* database = m_data->database();
    // A list without a table, database or connection gets full rights; otherwise TestPravo is
    // asked for the user and table.
    m_rights = Tabulka.isEmpty() || !database || !database->isConnected() ? int(RightsFull) : TestPravo(database->userName(), Tabulka);
    afterOpen();
    // An empty result leaves no current row (-1); otherwise the first row is current.
    setGridCurrentRow(m_grid, m_data->isEmpty() ? -1 : 0);
    updateActions();
}

void TSabCiselnik::updateActions()
{
    // Without a connection the rows stay readable but nothing may reach the database.
    const bool rows = m_connected && m_data->isOpen() && !m_data->isEmpty();
    // The key is the first column of the current row, so a row whose first column is null cannot
    // be deleted.
    const bool keyPresent = rows && !currentKey().isNull();
    // A right holds when its own bit or RightAll is set in m_rights. With only RightAll set, every
    // check passes.
    const auto may = [this](int right) { return (m_rights & (right | RightAll)) != 0; };
    // The first reason that holds is the one the grey entry gives.
    using Reasons = std::initializer_list<std::pair<bool, QString>>;
    // An action is enabled only when none of its conditions holds; otherwise the reason of the
    // first one that holds is shown.
    const auto set = [this](ListAction which, Reasons offBecause) {
        QString why;
        for (const auto& [off, reason] : offBecause) {
            if (off) {
                why = reason;
                break;
            }
        }
        setEnabledWhy(action(which), why.isEmpty(), why);
    };
    // The edit action needs the update right only without an editor class, because such a list
    // edits in the grid. The VsechnyZaznamy action counts the list as filtered when "WHERE "
    // appears anywhere in its select, in any case.
    const QString readOnly = QStringLiteral("Tento seznam se jen prohlíží.");
    const QString empty = QStringLiteral("Seznam je prázdný.");
    set(ListAction::Delete, {{!m_connected, why::notConnected},
                             {!rows, empty},
                             {!keyPresent, QStringLiteral("Tento řádek nelze smazat.")},
                             {Tabulka.isEmpty(), QStringLiteral("Ze seznamu se záznamy nemažou.")},
                             {!may(RightDelete), why::noRightTo(QStringLiteral("mazat záznamy této evidence"))}});
    // An editor of its own shows a row it may not change read-only; in the grid it is changed in place.
    set(ListAction::Edit, {{!m_connected, why::notConnected},
                           {!rows, empty},
                           {!canEdit(), readOnly},
                           {!TridaEditace && !may(RightUpdate), why::noRightTo(QStringLiteral("opravovat záznamy této evidence"))}});
    set(ListAction::Insert, {{!m_connected, why::notConnected},
                             {!canEdit(), readOnly},
                             {!m_data->isOpen(), QStringLiteral("Seznam není otevřen.")},
                             {!may(RightInsert), why::noRightTo(QStringLiteral("zakládat záznamy této evidence"))}});
    // Print and preview share the same conditions, so both are enabled or greyed together.
    for (ListAction print : {ListAction::Tisk, ListAction::Nahled})
        set(print, {{!m_connected, why::notConnected},
                    {!rows, QStringLiteral("Seznam je prázdný, není co tisknout.")},
                    {!canPrint(), QStringLiteral("Tento seznam nemá tiskové sestavy.")}});
    set(ListAction::NastavitFiltr,
        {{!m_connected, why::notConnected},
         {!MaFiltr || !(bool(TridaFiltru) || bool(defaultFilterClass())), QStringLiteral("Tento seznam nemá filtr.")}});
    set(ListAction::VsechnyZaznamy, {{!m_connected, why::notConnected},
                                     {!m_data->selectSql().contains(QLatin1String("WHERE "), Qt::CaseInsensitive),
                                      QStringLiteral("Seznam není filtrován, ukazuje všechny záznamy.")}});
    // The count shows the dataset's recordCount after every update of the actions.
    m_labelPocet->setText(QString::number(m_data->recordCount()));
}

// Widens the window to fit its visible columns and never narrows it.
void TSabCiselnik::widenToColumns()
{
    DataGrid* grid = dataGrid(m_grid);
    if (!grid || grid->autoWidth())
        return;
    int columns = 0;
    for (const QString& field : grid->visibleColumns())
        columns += grid->columnWidth(field);
    // Everything around the cells (frames, the scroll bar, the margins) stays as wide as it is.
    const int around = width() - grid->view()->viewport()->width();
    // Columns of 700 in a 640-wide window whose viewport is 600 give 40 around them, so 742 is
    // wanted, capped at the screen's available width.
    const int wanted = columns + around + 2;
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    if (wanted > width())
        resize(room.isValid() ? std::min(wanted, room.width()) : wanted, height());
}

bool TSabCiselnik::canPrint() const
{
    return bool(TridaTisku) || bool(defaultPrintDialog());
}

void TSabCiselnik::TiskExecute(bool preview)
{
    QAction* print = action(preview ? ListAction::Nahled : ListAction::Tisk);
    if (!print->isEnabled() || !canPrint())
        return;
    // The list's own print dialog class takes precedence over the default dialog factory.
    QWidget* dialog = TridaTisku ? TridaTisku() : defaultPrintDialog()();
    auto* printDialog = dynamic_cast<PrintDialogInterface*>(dialog);
    // A widget that is not a print dialog is deleted and nothing is printed.
    if (!printDialog) {
        delete dialog;
        return;
    }
    PrintSource source;
    source.opener = this;
    source.grid = dataGrid(GridTisku ? GridTisku : m_grid);
    TMyIBDataSet* printed = source.grid ? source.grid->dataSet() : nullptr;
    // The printed key is PoleTisku, or else the first field of the printed dataset, or else empty.
    // GridTisku, when set, chooses the grid and dataset that are printed.
    source.keyField = !PoleTisku.isEmpty() ? PoleTisku : printed && printed->fieldCount() > 0 ? printed->field(0).name : QString();
    source.reportSelect = SQLSestavy;
    source.detailSelects = SQLDetail;
    // Preview shows the report and closes the dialog; printing shows the dialog without waiting
    // for it.
    printDialog->setPrintSource(source);
    if (preview)
        printDialog->previewAndClose();
    else
        dialog->show();
}

QVariant TSabCiselnik::currentKey() const
{
    const int row = gridCurrentRow(m_grid);
    // A null value is returned for no current row, a row beyond the buffered records, or a dataset
    // without fields.
    if (row < 0 || row >= m_data->recordCount() || m_data->fieldCount() == 0)
        return {};
    return m_data->valueAt(row, 0);
}

QList<int> TSabCiselnik::selectedRows() const
{
    return gridSelectedRows(m_grid);
}

// ---------------------------------------------------------------------------------------------
// New, edit, delete, refresh

TSabEdit* TSabCiselnik::createEditor(EditMode mode)
{
    // Without an editor class no editor is made, and the insert and edit actions do nothing.
    if (!TridaEditace)
        return nullptr;
    TSabEdit* editor = TridaEditace();
    editor->ZpravaAktualizace = ZpravaAktualizace;
    editor->OknoVolajici = handle();
    editor->TypEditace = mode;
    // The editor is remembered for lastEditor. It gets this window's handle, so its change
    // broadcasts can be matched in ChangeDataGrid.
    m_lastEditor = editor;
    return editor;
}

void TSabCiselnik::InsertExecute()
{
    // A hidden action blocks the insert as well as a disabled one.
    if (!action(ListAction::Insert)->isVisible() || !action(ListAction::Insert)->isEnabled())
        return;
    BusyCursor busy;
    try {
        if (TSabEdit* editor = createEditor(EditMode::New))
            editor->show();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při otvírání formuláře editace."), errorText(e));
    }
}

void TSabCiselnik::EditExecute()
{
    if (!action(ListAction::Edit)->isVisible() || !action(ListAction::Edit)->isEnabled())
        return;
    BusyCursor busy;
    try {
        if (TSabEdit* editor = createEditor(EditMode::Edit)) {
            // A null key gives record id 0 through toLongLong.
            editor->idRecord = currentKey().toLongLong();
            editor->show();
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při otvírání formuláře editace."), errorText(e));
    }
}

void TSabCiselnik::DeleteExecute()
{
    // Only a list with a table deletes records.
    if (Tabulka.isEmpty() || !action(ListAction::Delete)->isEnabled())
        return;
    // The row is kept for the cursor after the delete. Deleting row 4 of 5 leaves row 3 current,
    // and deleting the only row leaves -1.
    const int row = gridCurrentRow(m_grid);
    const QVariant key = currentKey();
    if (row < 0 || key.isNull())
        return;
    focusGrid(m_grid);
    // The confirmation question is asked only when DotazyMazani() is on; any answer but Yes
    // cancels.
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return;
    try {
        // The list's own delete: it removes the row only while it is as the list shows it.
        if (m_data->updateTarget().isEmpty() || m_data->deleteSql().isEmpty()) {
            const UpdateStatements statements = BuildUpdateStatements(*m_data->database(), Tabulka, m_data);
            m_data->setDeleteSql(statements.deleteSql);
            m_data->setUpdateTarget({Tabulka.trimmed().toUpper(), statements.keyColumn, statements.columns});
        }
        m_data->setRecNo(row);
        m_data->remove();
        m_data->applyUpdates();
        // Commit retaining ends the change in the database while the open dataset keeps its
        // transaction context.
        m_data->transaction()->commitRetaining();
    } catch (const std::exception& e) {
        m_data->cancelUpdates(); // the row is back where it was; nothing was deleted
        Chyba(QStringLiteral("Záznam nelze smazat."), errorText(e));
        return;
    }
    // Only the buffer follows; nothing is re-read and no change message goes out.
    setGridCurrentRow(m_grid, std::min(row, m_data->recordCount() - 1));
    updateActions();
}

void TSabCiselnik::RefreshExecute()
{
    const GridPosition position = gridPosition(m_grid, false);
    // The whole list is read again keeping the current key, and the grid's scroll position is put
    // back afterwards.
    RefreshData(*m_data, currentKey(), true);
    restoreGridPosition(m_grid, position);
    updateActions();
}

void TSabCiselnik::VsechnyZaznamyExecute()
{
    ZrusitFiltr(*m_data);
    updateActions();
}

// ---------------------------------------------------------------------------------------------
// Selection mode

void TSabCiselnik::SetTargetObject(TMyIBDataSet* dataset, const QString& field)
{
    // Each SetTargetObject overload sets its own kind of target; the last call decides which one
    // transferValues uses.
    m_targetKind = TargetKind::Field;
    m_targetDataset = dataset;
    m_targetField = field;
}

void TSabCiselnik::SetTargetObject(TransferTarget* target)
{
    m_targetKind = TargetKind::Transfer;
    m_transferTarget = target;
    // Only a weak reference to the target's lifetime is kept, so a target that is gone is detected
    // before it is used.
    m_transferTargetAlive = target ? target->lifetime() : std::weak_ptr<void>();
}

void TSabCiselnik::SetTargetObject(QObject* object)
{
    // An object target receives only the first transferred value.
    m_targetKind = TargetKind::Object;
    m_targetObject = object;
}

// The transferred column is KlicovePrenosu when the list has it, else "ID", else the first column,
// else none.
QString TSabCiselnik::transferField() const
{
    if (!KlicovePrenosu.isEmpty() && m_data->hasField(KlicovePrenosu))
        return KlicovePrenosu;
    if (m_data->hasField(QStringLiteral("ID")))
        return QStringLiteral("ID");
    return m_data->fieldCount() > 0 ? m_data->field(0).name : QString();
}

void TSabCiselnik::BtnExportClick()
{
    // Transfer works only in mode 2 with a target set.
    if (TypFormulare != 2 || m_targetKind == TargetKind::None)
        return;
    const QString field = transferField();
    const int fieldIndex = m_data->fieldIndex(field);
    if (fieldIndex < 0)
        return;
    QList<QVariant> values;
    // With multi-select every selected row is sent; otherwise only the current row is sent.
    if (VyberVice) {
        for (int row : selectedRows())
            values.append(m_data->valueAt(row, fieldIndex));
        if (values.isEmpty()) {
            DialogService::instance().information(QStringLiteral("Není vybrán žádný záznam"));
            return;
        }
    } else {
        const int row = gridCurrentRow(m_grid);
        if (row < 0)
            return;
        values.append(m_data->valueAt(row, fieldIndex));
    }
    transferValues(values);
    // Preneseno is set and the window closes only after the values have been passed.
    Preneseno = true;
    close();
}

void TSabCiselnik::transferValues(const QList<QVariant>& values)
{
    switch (m_targetKind) {
    case TargetKind::Field: {
        if (!m_targetDataset)
            return;
        TMyIBDataSet& target = *m_targetDataset;
        const int index = target.fieldIndex(m_targetField);
        // An INTEGER, SMALLINT or BIGINT target field takes each value converted to a 64-bit
        // integer, so 42.0 goes in as 42.
        const bool integerTarget = index >= 0
                                   && (target.field(index).type == FbType::Integer || target.field(index).type == FbType::SmallInt
                                       || target.field(index).type == FbType::BigInt);
        for (const QVariant& value : values) {
            // With multi-select each value becomes its own appended and posted row. A single value
            // goes into the current row, put into edit if it was browsing, and is left unposted.
            if (VyberVice)
                target.append();
            else if (target.state() == TMyIBDataSet::State::Browse)
                target.edit();
            target.setValue(m_targetField, integerTarget ? QVariant(value.toLongLong()) : value);
            if (VyberVice)
                target.post();
        }
        break;
    }
    case TargetKind::Transfer:
        // A target whose lifetime has ended receives nothing.
        if (m_transferTargetAlive.expired())
            return;
        for (const QVariant& value : values)
            m_transferTarget->transferValue(value, ZnackaPrenosu);
        break;
    case TargetKind::Object:
        // The first value is stored as an integer in the object's "tag" property.
        if (m_targetObject && !values.isEmpty())
            m_targetObject->setProperty("tag", values.first().toLongLong());
        break;
    case TargetKind::None:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Broadcasts

void TSabCiselnik::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // The base form handles the message first, then the list reacts.
    TSabForm::handleMessage(message, wParam, lParam);
    // On disconnect the toolbar and every database action are greyed with the not-connected
    // reason; transfer and the close button stay as they are.
    if (message == DATABASE_NOT_CONNECT) {
        m_connected = false;
        m_toolBar->setEnabled(false);
        for (ListAction which : {ListAction::Insert, ListAction::Edit, ListAction::Delete, ListAction::Tisk, ListAction::Nahled,
                                 ListAction::Refresh, ListAction::VsechnyZaznamy, ListAction::NastavitFiltr})
            setEnabledWhy(action(which), false, why::notConnected);
    } else if (message == DATABASE_CONNECT) {
        m_connected = true;
        m_toolBar->setEnabled(true);
        // Only Refresh is re-enabled here; OpenData ends in updateActions, which sets the other
        // actions.
        setEnabledWhy(action(ListAction::Refresh), true, {});
        FormHost* host = FormHost::instance();
        if (host)
            m_data->setDatabase(host->database());
        OpenData();
    } else if (message == ZpravaAktualizace && ZpravaAktualizace > 0) {
        // A message id of 0 or -1 never matches, because ZpravaAktualizace must be positive.
        ChangeDataGrid(message, wParam, lParam);
    }
}

void TSabCiselnik::ChangeDataGrid(int message, qint64 wParam, qint64 lParam, const QString& select)
{
    Q_UNUSED(message);
    // A closed list ignores change messages.
    if (!m_data->isOpen())
        return;
    BusyCursor busy;
    // The title is kept so it can be restored after the refresh notice.
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("Probíhá občerstvení dat..."));
    // A zero wParam re-reads the whole list. Otherwise wParam is the changed row's key and lParam
    // the handle of the window that made the change.
    if (wParam == 0) {
        const GridPosition position = gridPosition(m_grid, false);
        RefreshData(*m_data, currentKey(), true);
        restoreGridPosition(m_grid, position);
    } else if (lParam == handle()) {
        // Only the window whose editor made the change re-reads its row.
        const QString key = dataGrid(m_grid)->keyField();
        // The one-row query comes from the given select, or the list's own, narrowed to the grid's
        // key field.
        const QString query = SelectForOneRow(select.isEmpty() ? m_data->selectSql() : select, key);
        TMyIBDataSet one(m_data->database());
        one.setObjectName(QStringLiteral("IBDataFunkce"));
        bool opened = false;
        try {
            one.setSelectSql(query);
            // The single-row query gets the list's values for every parameter it shares with the
            // list.
            for (const QString& name : one.paramNames()) {
                if (m_data->hasParam(name))
                    one.setParam(name, m_data->param(name));
            }
            // The key parameter is set last, so it wins over a copied value of the same name.
            one.setParam(key, wParam);
            one.open();
            opened = true;
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Chyba při znovunačítání záznamu."), errorText(e));
        }
        if (opened) {
            try {
                // Searching fetches on: a row not fetched yet must not be appended twice.
                const int row = m_data->locate(key, wParam) ? m_data->recNo() : -1;
                // An empty result means the row no longer exists, and the buffered row is dropped.
                if (one.isEmpty()) {
                    if (row >= 0)
                        m_data->dropRow(row); // deleted in the database
                } else {
                    // A known row starts from its current values and a new row from fieldCount
                    // null values. Columns of the one-row query are then matched by name, and
                    // names the list lacks are skipped.
                    QVariantList values = row >= 0 ? QVariantList() : QVariantList(m_data->fieldCount());
                    if (row >= 0) {
                        for (int f = 0; f < m_data->fieldCount(); ++f)
                            values.append(m_data->valueAt(row, f));
                    }
                    for (int f = 0; f < one.fieldCount(); ++f) {
                        const int target = m_data->fieldIndex(one.field(f).name);
                        if (target >= 0)
                            values[target] = one.value(f);
                    }
                    // A known row is replaced in place, and a new row is appended; either way it
                    // becomes the current row.
                    int shown = row;
                    if (row >= 0)
                        m_data->replaceRow(row, values);
                    else
                        shown = m_data->appendRow(values);
                    setGridCurrentRow(m_grid, shown, true);
                }
            } catch (const std::exception& e) {
                Chyba(QStringLiteral("Chyba při aktualizování náhledu na záznam."), errorText(e));
            }
        }
        one.close();
        // The one-row dataset only reads, so its transaction is rolled back.
        if (one.transaction()->isActive())
            one.transaction()->rollback();
    }
    // The title is restored and the actions recalculated even when the read failed.
    setWindowTitle(caption);
    updateActions();
}

void TSabCiselnik::closeEvent(QCloseEvent* event)
{
    FormHost* host = FormHost::instance();
    // The grid layout is saved under the form's class and setting file before the base class
    // closes the window.
    if (host)
        saveGridLayout(m_grid, host->userSettings(), formClassName(this), getSettingFileName(),
                       host->option(QStringLiteral("ItemUzivNastaveniGridu")));
    TSabForm::closeEvent(event);
}

} // namespace kvoro
