/*
 * Implements the free-text drop-down. DropDownText filters its QLineEdit's events, opens the
 * code-list dataset and shows an aEditDropDownForm popup whose list shows one column through a
 * read-only DataSetModel. A picked or completed row goes back to the edit and through the field
 * reference. Leaving the field may complete the text to a list row, then appends a text the list
 * lacks and re-reads the list. Three process-wide values are shared by all instances: the
 * configuration file, the in-memory "always from list" flag, and a failure flag that switches
 * every drop-down off after an open fails.
 */
#include "framework/routines/DropDownList.h"

#include "framework/core/DialogService.h"
#include "framework/db/DataSetModel.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/IniFile.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>

namespace kvoro {

namespace {

const QString kSection = QStringLiteral("aEditDropDownForm");
const QString kKey = QStringLiteral("ItemVzdyZeSeznamu");
// Bounds the popup's height in rows and is the Page Up and Page Down step.
constexpr int kVisibleRows = 8;

IniFile*& iniFile()
{
    // Set through setIniFile; while null, the setting lives only in vzdyInMemory.
    static IniFile* ini = nullptr;
    return ini;
}

bool& vzdyInMemory()
{
    static bool on = true;
    return on;
}

bool& dropDownFailed()
{
    static bool failed = false;
    return failed;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// aEditDropDownForm

aEditDropDownForm::aEditDropDownForm(DropDownText* owner, QWidget* parent) : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("aEditDropDownForm"));
    setAccessibleName(QStringLiteral("Seznam hodnot"));
    setFrameShape(QFrame::Box);
    // Together with the tool-tip window flag, this keeps the editor window active, so the field
    // keeps the keyboard focus while the list is shown.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ListBox"));
    m_list->setAccessibleName(QStringLiteral("Seznam hodnot"));
    // The field keeps the focus; a click only picks.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list);

    m_smazat = new QAction(QStringLiteral("Smazat záznam"), this);
    m_smazat->setObjectName(QStringLiteral("ItemSmazat"));
    m_vzdy = new QAction(QStringLiteral("Vždy použít hodnotu ze seznamu"), this);
    m_vzdy->setObjectName(QStringLiteral("ItemVzdyZeSeznamu"));
    m_vzdy->setCheckable(true);
    m_list->addAction(m_smazat);
    m_list->addAction(m_vzdy);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Deletes the list's current row; list rows are used as dataset row numbers, as in pickRow.
    connect(m_smazat, &QAction::triggered, owner, [this, owner] {
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid())
            owner->SmazatZaznam(current.row());
    });
    connect(m_vzdy, &QAction::toggled, this, [](bool on) { setVzdyZeSeznamu(on); });
    connect(m_list, &QListView::clicked, owner, [owner](const QModelIndex& index) { owner->pickRow(index.row()); });
}

void aEditDropDownForm::showEvent(QShowEvent* event)
{
    // Refreshed at every show, since another drop-down or the configuration file may have changed
    // the shared setting.
    m_vzdy->setChecked(VzdyZeSeznamu());
    QFrame::showEvent(event);
}

void aEditDropDownForm::setIniFile(IniFile* ini)
{
    iniFile() = ini;
}

bool aEditDropDownForm::VzdyZeSeznamu()
{
    // A missing key reads as true.
    return iniFile() ? iniFile()->readBool(kSection, kKey, true) : vzdyInMemory();
}

void aEditDropDownForm::setVzdyZeSeznamu(bool on)
{
    // The memory copy always follows; the file is written only when its stored value differs, and
    // a failed write is reported.
    vzdyInMemory() = on;
    if (iniFile() && iniFile()->readBool(kSection, kKey, true) != on && !iniFile()->writeBool(kSection, kKey, on))
        Chyba(QStringLiteral("Nastavení nelze uložit."), iniFile()->errorString());
}

// ---------------------------------------------------------------------------------------------
// DropDownText

DropDownText::DropDownText(QLineEdit* edit, TMyIBDataSet* source, const QString& column, const FieldRef& field)
    : QObject(edit), m_edit(edit), m_source(source), m_column(column), m_field(field)
{
    // The filter handles keys, focus loss and hiding; textEdited fires for user typing, and
    // m_settingText mutes it for text this helper sets.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this] {
        if (!m_settingText)
            ZobrazitDropDownList(false);
    });
}

DropDownText::~DropDownText()
{
    // The window's parent is the edit's top-level window, not this object, so it is deleted here;
    // QPointer makes this a no-op once that window has already destroyed it.
    delete m_window;
}

void DropDownText::resetFailure()
{
    // Clears the flag for every drop-down at once.
    dropDownFailed() = false;
}

bool DropDownText::isListShown() const
{
    return m_window && m_window->isVisible();
}

int DropDownText::columnIndex() const
{
    // -1 without a source or when the column is missing; showWindow clamps it to column 0.
    return m_source ? m_source->fieldIndex(m_column) : -1;
}

bool DropDownText::openSource()
{
    if (m_source->isOpen())
        return true;
    // The transaction is started before open; the source must have one.
    m_source->transaction()->startIfNeeded();
    m_source->open();
    return true;
}

bool DropDownText::ZobrazitDropDownList(bool force)
{
    if (dropDownFailed() || !m_edit || !m_source)
        return false;
    // With a field reference, the list is offered only while that row's dataset is in edit state;
    // a default FieldRef skips this check.
    if (m_field.isValid() && !m_field.dataset->isEditing())
        return false;
    if (!m_edit->window()->isVisible())
        return false;
    try {
        openSource();
    } catch (const std::exception& e) {
        // Set before the message, so a failing code list reports once rather than at every
        // keystroke.
        dropDownFailed() = true;
        Chyba(QStringLiteral("Nelze otevřít DropDown seznam."), errorText(e));
        return false;
    }
    try {
        // A case-insensitive partial locate moves the source to a row whose column begins with the
        // text, so "pra" can find "Praha".
        const bool found = m_source->locate(m_column, m_edit->text(), TMyIBDataSet::CaseInsensitive | TMyIBDataSet::PartialKey);
        // With no match while typing, the list closes without completion and the call still
        // succeeds; Down passes force and shows the whole list.
        if (!found && !force) {
            closeList(false);
            return true;
        }
        showWindow();
        // The selection follows the located row; otherwise an existing selection stays, or the
        // first row is taken.
        if (found && m_model)
            m_window->list()->setCurrentIndex(m_model->index(m_source->recNo(), columnIndex()));
        else if (m_model && !m_window->list()->currentIndex().isValid() && m_model->rowCount() > 0)
            m_window->list()->setCurrentIndex(m_model->index(0, columnIndex()));
        m_window->list()->scrollTo(m_window->list()->currentIndex());
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při zobrazování DropDown listu."), errorText(e));
        return false;
    }
}

void DropDownText::showWindow()
{
    if (!m_window) {
        // Created lazily on the first show; the model is a child of the window and goes with it.
        m_window = new aEditDropDownForm(this, m_edit->window());
        m_model = new DataSetModel(m_source, m_window);
        m_model->setEditable(false); // a look-up list only picks
        connect(m_model, &DataSetModel::failed, m_window, [](const QString& message, const QString& detail) { Chyba(message, detail); });
        m_window->list()->setModel(m_model);
    }
    // Set at every call, since the column's index can change once the source is open.
    m_window->list()->setModelColumn(std::max(0, columnIndex()));
    if (m_window->isVisible())
        return;
    // Right below the field; a framed field's list sits two pixels further left and up, so
    // that its border meets the field's.
    const QPoint offset = m_edit->hasFrame() ? QPoint(-2, -2) : QPoint(0, 0);
    // At least the font height + 2, so even an empty list gets a usable row height.
    const int rowHeight = std::max(m_window->list()->sizeHintForRow(0), m_edit->fontMetrics().height() + 2);
    // 3 rows show 3, 20 rows show 8 with scrolling, and 0 rows show one empty row.
    const int rows = std::clamp(m_model->rowCount(), 1, kVisibleRows);
    m_window->setGeometry(QRect(m_edit->mapToGlobal(QPoint(0, m_edit->height())) + offset,
                                QSize(m_edit->width(), rows * rowHeight + 2 * m_window->frameWidth() + 2)));
    m_window->show();
}

void DropDownText::closeList(bool byItself)
{
    if (!isListShown())
        return;
    m_window->hide();
    // Completion happens only when the field was left, the setting is on and the field has text.
    if (!byItself || !aEditDropDownForm::VzdyZeSeznamu() || !m_edit || m_edit->text().isEmpty())
        return;
    try {
        // A text naming a row exactly keeps that row; otherwise the first row it begins.
        int row = findRow(m_edit->text(), false, Qt::CaseInsensitive);
        // The exact match comes first, so "Brno" stays "Brno" even when "Brno-venkov" begins with
        // it.
        if (row < 0)
            row = findRow(m_edit->text(), true, Qt::CaseInsensitive);
        if (row >= 0) {
            const QString full = m_source->valueAt(row, columnIndex()).toString();
            if (full != m_edit->text())
                setFieldText(full);
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při zobrazování DropDown listu."), errorText(e));
    }
}

int DropDownText::findRow(const QString& text, bool prefix, Qt::CaseSensitivity cs)
{
    const int column = columnIndex();
    if (!m_source || !m_source->isOpen() || column < 0)
        return -1;
    // Fetches every row, so that texts beyond the first screenful are found and not appended again
    // as duplicates.
    m_source->fetchAll();
    for (int row = 0; row < m_source->recordCount(); ++row) {
        const QString value = m_source->valueAt(row, column).toString();
        if (prefix ? value.startsWith(text, cs) : value.compare(text, cs) == 0)
            return row;
    }
    return -1;
}

void DropDownText::setFieldText(const QString& text)
{
    m_settingText = true;
    m_edit->setText(text);
    // setText does not emit textEdited, so it is emitted by hand for a field binder; m_settingText
    // keeps this object's own handler from reopening the list.
    emit m_edit->textEdited(text);
    m_settingText = false;
    try {
        // A failed write is reported and the edit keeps the new text.
        m_field.write(text);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Hodnotu nelze zapsat do pole."), errorText(e));
    }
}

void DropDownText::pickRow(int row)
{
    if (!m_source || row < 0 || row >= m_source->recordCount())
        return;
    setFieldText(m_source->valueAt(row, columnIndex()).toString());
    // The text is already whole, so the list closes without completion and the focus returns to
    // the field.
    closeList(false);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void DropDownText::moveCurrent(int rows)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    const QModelIndex current = m_window->list()->currentIndex();
    // With no current row, either direction starts at row 0; clamping stops at the ends, so Page
    // Down from row 5 of 10 lands on row 9.
    const int row = std::clamp(current.isValid() ? current.row() + rows : 0, 0, m_model->rowCount() - 1);
    m_window->list()->setCurrentIndex(m_model->index(row, columnIndex()));
    m_window->list()->scrollTo(m_window->list()->currentIndex());
}

bool DropDownText::SmazatZaznam(int row)
{
    if (!m_source || row < 0 || row >= m_source->recordCount())
        return false;
    try {
        m_source->setRecNo(row);
        m_source->remove();
        // reraise makes a failed post throw into the catch below, where the source is re-read to
        // drop the failed deletion.
        UlozZaznam(*m_source, true, {}, true);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze smazat."), errorText(e));
        RefreshData(*m_source);
        return false;
    }
}

bool DropDownText::DBEditDropDownExit()
{
    if (!m_edit || !m_source)
        return false;
    // Completion runs first, so the exact-match check below sees the completed text.
    closeList(true);
    try {
        openSource();
        const QString text = m_edit->text();
        // The comparison is case-sensitive, so with the setting off "praha" is added even when
        // "Praha" exists.
        if (text.isEmpty() || findRow(text, false, Qt::CaseSensitive) >= 0)
            return true;
        m_source->append();
        m_source->setValue(m_column, text);
        UlozZaznam(*m_source, true, {}, true);
    } catch (const std::exception& e) {
        // An append left in edit state by a failed post is cancelled, so the source is not left
        // editing.
        if (m_source->isEditing())
            m_source->cancel();
        Chyba(QStringLiteral("Nelze přidat text do databáze."), errorText(e));
        return false;
    }
    // The new row gets its key and its place in the order from the database.
    RefreshData(*m_source);
    // Moves the re-read source to the newly added text.
    m_source->locate(m_column, m_edit->text());
    return true;
}

bool DropDownText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Esc closes the list, not the window.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override keeps a window shortcut on Esc, such as closing a dialog, from
        // firing while the list is shown.
        if (key->key() == Qt::Key_Escape && isListShown()) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys with Ctrl, Alt or Meta pass on to shortcuts untouched.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (!isListShown()) {
            if (key->key() == Qt::Key_Down) {
                ZobrazitDropDownList(true);
                return true;
            }
            return false;
        }
        switch (key->key()) {
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_PageDown:
            moveCurrent(kVisibleRows);
            return true;
        case Qt::Key_PageUp:
            moveCurrent(-kVisibleRows);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter with no current row passes on, for example to the window's default button.
            if (m_window->list()->currentIndex().isValid()) {
                pickRow(m_window->list()->currentIndex().row());
                return true;
            }
            return false;
        case Qt::Key_Escape:
            closeList(false);
            return true;
        default:
            return false;
        }
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason)
            return false; // a context menu; the field is still being edited
        if (reason == Qt::ActiveWindowFocusReason) {
            // Another window came to front: the list goes, the field is not left yet.
            closeList(true);
            return false;
        }
        // Any other focus loss counts as leaving the field; false lets the edit still handle its
        // focus-out.
        DBEditDropDownExit();
        return false;
    }
    case QEvent::Hide:
        // The popup lives in another window, so hiding the edit must close it explicitly.
        closeList(false);
        return false;
    default:
        return false;
    }
}

} // namespace kvoro
