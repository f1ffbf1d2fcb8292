/*
 * Gives a list window a set of optional detail panels under its grid, addressed by the index add
 * returns. add registers each panel with its own single-shot timer and check action, and finish
 * puts the actions on the toolbar and replays the stored choices. setShown builds or tears down a
 * panel, moving the grid into a splitter on first use. Row changes from the grid restart the
 * timers, whose timeout calls refresh. The event filter saves settings and releases contents when
 * the window closes, and turns Space on the grid view into refreshAll.
 */
#include "framework/forms/DetailPanels.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/UserSettingsFile.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <numeric>

namespace kvoro {

namespace {

// Heights are in pixels and the delay in milliseconds. kGridMinimum is the grid height below which
// a newly shown panel takes half of the grid instead of its stored height.
constexpr int kDefaultHeight = 150;
constexpr int kMinimumHeight = 100;
constexpr int kGridMinimum = 100;
constexpr int kRefreshDelay = 300;

} // namespace

DetailPanels::DetailPanels(TSabCiselnik* owner, const QString& section) : QObject(owner), m_owner(owner), m_section(section)
{
    // The filter on the window sees its Close event; the filter on the grid view sees the Space
    // key.
    owner->installEventFilter(this);
    if (DataGrid* grid = dataGrid(owner->Grid())) {
        grid->view()->installEventFilter(this);
        connect(grid, &DataGrid::currentRowChanged, this, [this] { rowChanged(); });
    }
    m_autoRefresh = new QAction(QStringLiteral("Automatické načítání detailů při změně řádku"), this);
    m_autoRefresh->setObjectName(QStringLiteral("ActionAutoRefreshDetails"));
    m_autoRefresh->setCheckable(true);
    m_autoRefresh->setChecked(true);
}

DetailPanels::~DetailPanels() = default;

int DetailPanels::panelHeight(int stored, int gridHeight, int gridMinimum)
{
    // Stored 80 with a grid of 600 gives 100, the minimum, leaving 500 for the grid. Stored 300
    // with a grid of 350 would leave 50, under the minimum of 100, so the panel gets 175. A grid
    // height of 0 or less, as before layout, skips the check.
    int height = std::max(stored, kMinimumHeight);
    if (gridHeight > 0 && gridHeight - height < gridMinimum)
        height = gridHeight / 2;
    return height;
}

bool DetailPanels::hosted() const
{
    return isHostedList(m_owner);
}

QString DetailPanels::settingsFile() const
{
    // A hosted list has no settings file of its own, so every settings read and write below is
    // skipped for it.
    return hosted() ? QString() : userSettingsFile(formClassName(m_owner));
}

int DetailPanels::add(const Panel& panel)
{
    // Panels are found by index, never by a pointer into m_panels, so later growth of the vector
    // leaves the captured indexes valid.
    State state;
    state.spec = panel;
    state.timer = new QTimer(this);
    state.timer->setSingleShot(true);
    state.timer->setInterval(kRefreshDelay);
    const int index = int(m_panels.size());
    connect(state.timer, &QTimer::timeout, this, [this, index] { refresh(index); });
    state.button = new QAction(panel.buttonText, this);
    state.button->setObjectName(QStringLiteral("BtnDetail") + panel.key);
    state.button->setCheckable(true);
    if (!panel.enabled)
        setEnabledWhy(state.button, false, panel.disabledReason);
    // The check action drives setShown only when it disagrees with the panel's state. setShown
    // changes the action with signals blocked, so the two never call each other in a loop.
    connect(state.button, &QAction::toggled, this, [this, index](bool on) {
        if (on != isShown(index))
            setShown(index, on);
    });
    m_panels.push_back(std::move(state));
    return index;
}

void DetailPanels::finish()
{
    // The toolbar actions are added once, even if finish is called again.
    if (m_finished)
        return;
    m_finished = true;
    QToolBar* bar = m_owner->ToolBar1();
    bar->addSeparator();
    for (State& s : m_panels)
        bar->addAction(s.button);
    bar->addAction(m_autoRefresh);
    if (hosted())
        return;
    const QString file = settingsFile();
    if (file.isEmpty())
        return;
    IniFile ini(file);
    m_autoRefresh->setChecked(ini.readBool(m_section, QStringLiteral("autoRefreshDetails"), true));
    // Each height is read before its action is checked, because checking shows the panel at once
    // through setShown, which uses the stored height. Disabled panels stay hidden whatever was
    // stored.
    for (size_t i = 0; i < m_panels.size(); ++i) {
        State& s = m_panels[i];
        s.height = ini.readInt(m_section, s.spec.key + QStringLiteral("Vyska"), kDefaultHeight);
        if (s.spec.enabled && ini.readBool(m_section, QStringLiteral("Zobr_") + s.spec.key, false))
            s.button->setChecked(true);
    }
}

bool DetailPanels::isShown(int panel) const
{
    return panel >= 0 && panel < count() && m_panels[size_t(panel)].dock;
}

QWidget* DetailPanels::content(int panel) const
{
    return panel >= 0 && panel < count() ? m_panels[size_t(panel)].content.data() : nullptr;
}

QWidget* DetailPanels::panelWidget(int panel) const
{
    return panel >= 0 && panel < count() ? m_panels[size_t(panel)].dock.data() : nullptr;
}

QAction* DetailPanels::button(int panel) const
{
    return panel >= 0 && panel < count() ? m_panels[size_t(panel)].button : nullptr;
}

bool DetailPanels::autoRefresh() const
{
    return m_autoRefresh->isChecked();
}

void DetailPanels::setAutoRefresh(bool on)
{
    m_autoRefresh->setChecked(on);
}

void DetailPanels::ensureSplitter()
{
    if (m_splitter)
        return;
    // The grid is taken out of the window's vertical layout and put into a vertical splitter at
    // the same spot, with stretch. If the grid is not found in the layout, the splitter goes in at
    // position 1. Without a grid widget or a QVBoxLayout nothing changes, and setShown gives up.
    QWidget* grid = gridWidget(m_owner->Grid());
    auto* layout = qobject_cast<QVBoxLayout*>(m_owner->layout());
    if (!grid || !layout)
        return;
    const int index = layout->indexOf(grid);
    layout->removeWidget(grid);
    m_splitter = new QSplitter(Qt::Vertical, m_owner);
    m_splitter->setObjectName(QStringLiteral("SplitterDetaily"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(grid);
    layout->insertWidget(index < 0 ? 1 : index, m_splitter, 1);
}

void DetailPanels::setShown(int panel, bool shown)
{
    if (panel < 0 || panel >= count())
        return;
    State& s = m_panels[size_t(panel)];
    if (shown == bool(s.dock))
        return;
    if (shown) {
        // A grey panel cannot be shown, neither by its action nor by a direct call.
        if (!s.spec.enabled)
            return;
        ensureSplitter();
        if (!m_splitter)
            return;
        auto* dock = new QWidget(m_splitter);
        dock->setObjectName(QStringLiteral("PanelDetail") + s.spec.key);
        auto* column = new QVBoxLayout(dock);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* caption = new QLabel(s.spec.caption, dock);
        caption->setObjectName(QStringLiteral("LabelDetail") + s.spec.key);
        column->addWidget(caption);
        auto* body = new QWidget(dock);
        body->setObjectName(QStringLiteral("PanelObsah") + s.spec.key);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(body, 1);
        // create receives the body widget, and content parented to it is put into the body's
        // layout unless it is there already. s.dock is set only after create succeeds, so the
        // panel counts as hidden while it is being made.
        try {
            QWidget* content = s.spec.create ? s.spec.create(body) : nullptr;
            if (content && content->parentWidget() == body && bodyLayout->indexOf(content) < 0)
                bodyLayout->addWidget(content);
            s.content = content;
        } catch (const std::exception& e) {
            // A failed create leaves no trace: the frame goes, the action is unchecked without
            // signals, and nothing is written to the settings.
            delete dock;
            QSignalBlocker block(s.button);
            s.button->setChecked(false);
            Chyba(s.spec.failure, errorText(e));
            return;
        }
        s.dock = dock;
        m_splitter->addWidget(dock);
        // The grid is the splitter's first widget and the new panel its last. For example, sizes
        // of 600 and 0 with a stored height of 150 become 450 and 150.
        QList<int> sizes = m_splitter->sizes();
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        const int height = panelHeight(s.height, sizes.value(0, total), kGridMinimum);
        sizes.last() = height;
        sizes.first() = std::max(0, sizes.first() - height);
        m_splitter->setSizes(sizes);
        dock->show();
        refresh(panel);
    } else {
        // The pending refresh is cancelled and the current height is remembered before the frame
        // is deleted. A frame with no height yet keeps the old value.
        s.timer->stop();
        s.height = s.dock->height() > 0 ? s.dock->height() : s.height;
        if (s.content && s.spec.release) {
            try {
                s.spec.release(s.content);
            } catch (const std::exception&) {
                // Closing a detail never stops the user.
            }
        }
        // Deleting the frame also deletes the body and any content parented under it.
        delete s.dock.data();
        s.content = nullptr;
    }
    // The shown state is written on every change, but the height only when hiding, because the
    // height of a shown panel is written by store on close.
    if (!hosted()) {
        const QString file = settingsFile();
        if (!file.isEmpty()) {
            IniFile ini(file);
            ini.writeBool(m_section, QStringLiteral("Zobr_") + s.spec.key, shown);
            if (!shown)
                ini.writeInt(m_section, s.spec.key + QStringLiteral("Vyska"), s.height);
        }
    }
    // Needed when setShown is called directly rather than from the action.
    if (s.button->isChecked() != shown) {
        QSignalBlocker block(s.button);
        s.button->setChecked(shown);
    }
}

void DetailPanels::rowChanged()
{
    // Each row change restarts the 300 ms timer, so a run of quick changes ends in a single
    // refresh once the row settles. With automatic refresh off, the stale content is hidden
    // instead until refresh shows it again.
    for (size_t i = 0; i < m_panels.size(); ++i) {
        State& s = m_panels[i];
        if (!s.dock)
            continue;
        if (autoRefresh())
            s.timer->start();
        else if (s.content)
            s.content->hide();
    }
}

void DetailPanels::refreshAll()
{
    for (int i = 0; i < count(); ++i) {
        if (isShown(i))
            refresh(i);
    }
}

void DetailPanels::refresh(int panel)
{
    if (!isShown(panel))
        return;
    State& s = m_panels[size_t(panel)];
    // An explicit refresh cancels the pending timed one, so the panel is not read twice.
    s.timer->stop();
    if (!s.content)
        return;
    s.content->show();
    if (!s.spec.refresh)
        return;
    // The busy cursor lasts through the read. A thrown error is reported with the panel's failure
    // text, and the content stays shown.
    BusyCursor busy;
    try {
        s.spec.refresh(s.content);
    } catch (const std::exception& e) {
        Chyba(s.spec.failure, errorText(e));
    }
}

void DetailPanels::restartTimer(int panel)
{
    if (isShown(panel))
        m_panels[size_t(panel)].timer->start();
}

bool DetailPanels::timerActive(int panel) const
{
    return panel >= 0 && panel < count() && m_panels[size_t(panel)].timer->isActive();
}

void DetailPanels::store()
{
    if (hosted())
        return;
    const QString file = settingsFile();
    if (file.isEmpty())
        return;
    IniFile ini(file);
    // The update object is held while the automatic refresh flag and the heights of the shown
    // panels are written.
    IniFileUpdate update(ini);
    ini.writeBool(m_section, QStringLiteral("autoRefreshDetails"), autoRefresh());
    for (const State& s : m_panels) {
        if (s.dock)
            ini.writeInt(m_section, s.spec.key + QStringLiteral("Vyska"), s.dock->height());
    }
}

bool DetailPanels::eventFilter(QObject* watched, QEvent* event)
{
    // On Close the settings are stored, every timer is stopped and every content is released, with
    // release errors ignored. The event then goes on to the window.
    if (watched == m_owner && event->type() == QEvent::Close) {
        store();
        for (int i = 0; i < count(); ++i) {
            State& s = m_panels[size_t(i)];
            s.timer->stop();
            if (s.content && s.spec.release) {
                try {
                    s.spec.release(s.content);
                } catch (const std::exception&) {
                }
            }
        }
    } else if (event->type() == QEvent::KeyPress && watched != m_owner) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Space on the grid view refreshes the panels. The key is consumed there, so
        // the grid never sees it.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            refreshAll();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvoro
