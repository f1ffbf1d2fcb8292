/*
 * Adds to a form's toolbar a combo of named window layouts and a menu to save, overwrite, remove
 * and rename them, kept in a per-user ini file chosen by the form's class. A layout is an
 * identifier listed in section available_settings with its display name, plus sections prefixed
 * "id_" that hold the window geometry, splitter sizes, tab pages, grid layouts and optional custom
 * values. The combo is filled on the form's first show, and choosing an item loads that layout.
 * Each command makes its writes through writeTogether, and the combo is reloaded only after a
 * successful write.
 */
#include "framework/forms/TWindowsSettingsManager.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/forms/FormHost.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "framework/settings/WindowPlacement.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace kvoro {

namespace {
const QString kAvailable = QStringLiteral("available_settings");
} // namespace

TWindowsSettingsManager::TWindowsSettingsManager(QWidget* form, QToolBar* toolBar) : QObject(form), m_form(form)
{
    // A separator is added only when the toolbar already has actions and does not already end in
    // one.
    if (!toolBar->actions().isEmpty() && !toolBar->actions().last()->isSeparator())
        toolBar->addSeparator();
    m_combo = new QComboBox(toolBar);
    m_combo->setObjectName(QStringLiteral("cbUzivatelskeNastaveni"));
    m_combo->setAccessibleName(QStringLiteral("Uživatelské nastavení"));
    m_combo->setMinimumWidth(140);
    m_combo->setContextMenuPolicy(Qt::CustomContextMenu);
    toolBar->addWidget(m_combo);
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QStringLiteral("btnUzivatelskeNastaveni"));
    button->setText(QStringLiteral("…"));
    button->setToolTip(QStringLiteral("Menu pro uživatelské nastavení..."));
    button->setAccessibleName(button->toolTip());
    toolBar->addWidget(button);

    m_menu = new QMenu(form);
    // Each menu action calls its command through a member pointer; the command's bool result is
    // dropped.
    auto add = [this](const QString& caption, const QString& name, bool (TWindowsSettingsManager::*command)()) {
        QAction* a = m_menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    add(QStringLiteral("Uložit nastavení okna..."), QStringLiteral("actUlozitNastaveni"), &TWindowsSettingsManager::saveNew);
    add(QStringLiteral("Přepsat zvolené nastavení"), QStringLiteral("actPrepsatNastaveni"), &TWindowsSettingsManager::overwriteSelected);
    add(QStringLiteral("Odstranit"), QStringLiteral("actOdstranitNastaveni"), &TWindowsSettingsManager::removeSelected);
    add(QStringLiteral("Přejmenovat..."), QStringLiteral("actPrejmenovatNastaveni"), &TWindowsSettingsManager::renameSelected);
    connect(m_menu, &QMenu::aboutToShow, this, &TWindowsSettingsManager::updateMenu);
    connect(button, &QToolButton::clicked, this, [this] { m_menu->popup(QCursor::pos()); });
    connect(m_combo, &QComboBox::customContextMenuRequested, this, [this] { m_menu->popup(QCursor::pos()); });
    // activated fires only on the user's choice, not on the programmatic selection in reloadCombo,
    // so reloading the list never applies a layout.
    connect(m_combo, &QComboBox::activated, this, [this](int index) { load(m_combo->itemData(index).toString()); });
    // The layouts are kept under the form's class, which is known only once the form is built.
    form->installEventFilter(this);
}

bool TWindowsSettingsManager::eventFilter(QObject* watched, QEvent* event)
{
    // Only the first Show fills the combo; the event is passed on unchanged.
    if (watched == m_form && event->type() == QEvent::Show && !m_comboFilled) {
        m_comboFilled = true;
        reloadCombo();
    }
    return QObject::eventFilter(watched, event);
}

QString TWindowsSettingsManager::filePath() const
{
    FormHost* host = FormHost::instance();
    if (!host)
        return {};
    return host->userSettings().filePath(UserSettingsFolder::Kind::UserSettings, formClassName(m_form));
}

QList<QPair<QString, QString>> TWindowsSettingsManager::layouts() const
{
    QList<QPair<QString, QString>> result;
    const QString path = filePath();
    if (path.isEmpty())
        return result;
    const IniFile ini(path);
    // Pairs of identifier and display name, in the order IniFile returns the keys.
    for (const QString& id : ini.keys(kAvailable))
        result.append({id, ini.readString(kAvailable, id)});
    return result;
}

void TWindowsSettingsManager::reloadCombo(const QString& select)
{
    m_combo->clear();
    for (const auto& [id, name] : layouts())
        m_combo->addItem(name, id);
    // With an empty select, or an identifier findData cannot find, the index is -1 and nothing is
    // selected.
    m_combo->setCurrentIndex(select.isEmpty() ? -1 : m_combo->findData(select));
}

QString TWindowsSettingsManager::selectedIdentifier() const
{
    // No selection gives an empty identifier, which every command other than saving refuses.
    return m_combo->currentIndex() < 0 ? QString() : m_combo->currentData().toString();
}

void TWindowsSettingsManager::updateMenu()
{
    const bool selected = !selectedIdentifier().isEmpty();
    for (QAction* a : m_menu->actions()) {
        // Saving a new layout is always possible; the other commands need a selected layout.
        if (a->objectName() != QLatin1String("actUlozitNastaveni"))
            a->setEnabled(selected);
    }
}

namespace {

// The writes of one command go to the file together; a file that cannot take them is reported.
bool writeTogether(IniFile& ini, const std::function<void()>& writes)
{
    // The writes run within an IniFileUpdate, and finish() reports whether the file took them.
    IniFileUpdate update(ini);
    writes();
    if (update.finish())
        return true;
    Chyba(QStringLiteral("Chyba při zapisování uživatelského nastavení."), ini.errorString());
    return false;
}

} // namespace

void TWindowsSettingsManager::saveUnder(const QString& id, IniFile& ini)
{
    BusyCursor busy;
    // For an id "123" and a form named "Frm", the section is "123_Frm"; every other section of the
    // layout uses the same "id_" prefix with the child's object name.
    const QString formSection = id + QLatin1Char('_') + m_form->objectName();
    const bool maximized = m_form->isMaximized();
    // 2 marks a maximised window and 0 any other state; load tests only for 2.
    ini.writeInt(formSection, QStringLiteral("WindowState"), maximized ? 2 : 0);
    // A maximised save leaves the geometry keys as they were under this id.
    if (!maximized) {
        // The inner geometry, as load() puts it back: the frame must not shift the window.
        ini.writeInt(formSection, QStringLiteral("Left"), m_form->geometry().x());
        ini.writeInt(formSection, QStringLiteral("Top"), m_form->geometry().y());
        ini.writeInt(formSection, QStringLiteral("Width"), m_form->width());
        ini.writeInt(formSection, QStringLiteral("Height"), m_form->height());
    }
    // Sizes are stored comma-joined, e.g. "200,400" for two panes; sections are keyed by object
    // name, so children with the same name share one section.
    for (QSplitter* splitter : m_form->findChildren<QSplitter*>()) {
        QStringList sizes;
        for (int size : splitter->sizes())
            sizes.append(QString::number(size));
        ini.writeString(id + QLatin1Char('_') + splitter->objectName(), QStringLiteral("Sizes"), sizes.join(QLatin1Char(',')));
    }
    for (QTabWidget* pages : m_form->findChildren<QTabWidget*>())
        ini.writeInt(id + QLatin1Char('_') + pages->objectName(), QStringLiteral("PageIndex"), pages->currentIndex());
    for (DataGrid* grid : m_form->findChildren<DataGrid*>())
        grid->writeLayout(ini, id + QLatin1Char('_') + grid->objectName());
    // The form's own callback gets true (saving), a writer and a reader for the id_custom section.
    if (m_custom) {
        const QString section = id + QStringLiteral("_custom");
        m_custom(
            true, [&ini, &section](const QString& key, const QString& value) { ini.writeString(section, key, value); },
            [&ini, &section](const QString& key) { return ini.readString(section, key); });
    }
}

bool TWindowsSettingsManager::saveNew()
{
    QString name;
    if (!DialogService::instance().inputText(QStringLiteral("Uživatelské nastavení"), QStringLiteral("Zadejte název nastavení"), name))
        return false;
    if (name.trimmed().isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Název pro nastavení musí být zadán"));
        return false;
    }
    FormHost* host = FormHost::instance();
    QString folderError;
    if (!host || !host->userSettings().ensureFolder(UserSettingsFolder::Kind::UserSettings, &folderError)) {
        Chyba(QStringLiteral("Chyba při zapisování uživatelského nastavení."), folderError);
        return false;
    }
    // The current time in milliseconds becomes the identifier.
    const QString id = QString::number(QDateTime::currentMSecsSinceEpoch());
    IniFile ini(filePath());
    // The layout and its entry in available_settings go into one update; the combo changes only if
    // that update succeeds.
    if (!writeTogether(ini, [&] {
            saveUnder(id, ini);
            ini.writeString(kAvailable, id, name.trimmed());
        }))
        return false;
    reloadCombo(id);
    return true;
}

bool TWindowsSettingsManager::overwriteSelected()
{
    const QString id = selectedIdentifier();
    if (id.isEmpty())
        return false;
    IniFile ini(filePath());
    return writeTogether(ini, [&] { saveUnder(id, ini); });
}

bool TWindowsSettingsManager::renameSelected()
{
    const QString id = selectedIdentifier();
    if (id.isEmpty())
        return false;
    QString name = m_combo->currentText();
    // The current name is both the dialog title and its initial text; a cancelled dialog or a
    // blank name keeps the old name.
    if (!DialogService::instance().inputText(m_combo->currentText(), QStringLiteral("Zadejte nový název pro nastavení"), name)
        || name.trimmed().isEmpty())
        return false;
    IniFile ini(filePath());
    if (!writeTogether(ini, [&] { ini.writeString(kAvailable, id, name.trimmed()); }))
        return false;
    reloadCombo(id);
    return true;
}

bool TWindowsSettingsManager::removeSelected()
{
    const QString id = selectedIdentifier();
    if (id.isEmpty())
        return false;
    IniFile ini(filePath());
    if (!writeTogether(ini, [&] {
            // Every section prefixed "id_" goes, id_custom included, and then the listing entry.
            for (const QString& section : ini.sections()) {
                if (section.startsWith(id + QLatin1Char('_')))
                    ini.eraseSection(section);
            }
            ini.deleteKey(kAvailable, id);
        }))
        return false;
    // After removal nothing is selected.
    reloadCombo();
    return true;
}

bool TWindowsSettingsManager::load(const QString& id)
{
    if (id.isEmpty())
        return false;
    BusyCursor busy;
    const IniFile ini(filePath());
    const QString formSection = id + QLatin1Char('_') + m_form->objectName();
    // Maximised layouts ignore the stored geometry; otherwise a maximised window is first restored
    // so that setGeometry applies to the normal window.
    if (ini.readInt(formSection, QStringLiteral("WindowState"), 0) == 2) {
        m_form->showMaximized();
    } else {
        if (m_form->isMaximized())
            m_form->showNormal();
        // The presence of Width decides whether any geometry was stored; missing keys default to
        // the current values, and the rectangle is passed through keepOnScreen.
        if (ini.valueExists(formSection, QStringLiteral("Width")))
            m_form->setGeometry(keepOnScreen(QRect(ini.readInt(formSection, QStringLiteral("Left"), m_form->x()),
                                                   ini.readInt(formSection, QStringLiteral("Top"), m_form->y()),
                                                   ini.readInt(formSection, QStringLiteral("Width"), m_form->width()),
                                                   ini.readInt(formSection, QStringLiteral("Height"), m_form->height()))));
    }
    for (QSplitter* splitter : m_form->findChildren<QSplitter*>()) {
        QList<int> sizes;
        // A missing key reads as an empty string, and SkipEmptyParts then leaves no sizes, so that
        // splitter is untouched; "200,400" gives [200, 400].
        for (const QString& size : ini.readString(id + QLatin1Char('_') + splitter->objectName(), QStringLiteral("Sizes"))
                                       .split(QLatin1Char(','), Qt::SkipEmptyParts))
            sizes.append(size.toInt());
        if (!sizes.isEmpty())
            splitter->setSizes(sizes);
    }
    for (QTabWidget* pages : m_form->findChildren<QTabWidget*>())
        pages->setCurrentIndex(
            ini.readInt(id + QLatin1Char('_') + pages->objectName(), QStringLiteral("PageIndex"), pages->currentIndex()));
    for (DataGrid* grid : m_form->findChildren<DataGrid*>())
        grid->readLayout(ini, id + QLatin1Char('_') + grid->objectName());
    if (m_custom) {
        const QString section = id + QStringLiteral("_custom");
        // false signals loading; the writer does nothing, so the callback can use the same code
        // for both directions.
        m_custom(
            false, [](const QString&, const QString&) {}, [&ini, &section](const QString& key) { return ini.readString(section, key); });
    }
    // This returns true even when the file held nothing for this id.
    return true;
}

} // namespace kvoro
