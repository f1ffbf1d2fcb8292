/*
 * Edits a document made of a header record and any number of detail row sets. The header dataset
 * and each detail set cache their changes and share one transaction, so nothing reaches the
 * database until saveDocument writes the whole. Details with a grid also get a settle step, page
 * keys and a part in the document store. Opening runs through FirstShow or beginNext into opened,
 * which reads look-ups, details and bound controls in a fixed order with change tracking
 * suspended. Ulozit runs a chain of checks before saveDocument, and change messages re-read only
 * the look-ups and code lists registered for them.
 */
#include "framework/forms/DocumentEditor.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/RecordLookups.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/ValueEdits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace kvoro {

DocumentEditor::DocumentEditor(QWidget* parent) : TSabEdit(parent)
{
    // The header waits in the cache until the document is saved whole.
    IBDataEdit()->setCachedUpdates(true);
    // New, Edit and Delete act on the lists of the page in front, not on the header, by passing
    // which member of PageKeys to call.
    connect(ActionNew(), &QAction::triggered, this, [this] { pageKey(&PageKeys::newRow); });
    connect(ActionEdit(), &QAction::triggered, this, [this] { pageKey(&PageKeys::editRow); });
    connect(ActionDelete(), &QAction::triggered, this, [this] { pageKey(&PageKeys::deleteRow); });
}

DocumentEditor::~DocumentEditor() = default;

// --- values ----------------------------------------------------------------------------------------

QVariant DocumentEditor::value(const QString& field) const
{
    TMyIBDataSet* data = IBDataEdit();
    // A closed dataset or an unknown field gives a null value rather than an error, so callers may
    // ask for fields that a given document lacks.
    return data->isOpen() && data->hasField(field) ? data->value(field) : QVariant();
}

void DocumentEditor::setValue(const QString& field, const QVariant& v)
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen() || !data->hasField(field))
        return;
    // Writing puts the header into edit when needed; a write to an unknown field is ignored
    // without a message.
    if (!data->isEditing())
        data->edit();
    data->setValue(field, v);
}

// --- pages -------------------------------------------------------------------------------------------

QWidget* DocumentEditor::addPage(QWidget* page, const QString& caption)
{
    // The tab widget is made with the first page and added as a row of the panel's form layout.
    // Switching tabs reads lazy details through pageShown.
    if (!m_pages) {
        m_pages = new QTabWidget(Panel());
        m_pages->setObjectName(QStringLiteral("PageControl"));
        formLayout()->addRow(m_pages);
        connect(m_pages, &QTabWidget::currentChanged, this, [this] { pageShown(); });
    }
    m_pages->addTab(page, caption);
    return page;
}

void DocumentEditor::setPageKeys(QWidget* page, std::function<void()> newRow, std::function<void()> editRow,
                                 std::function<void()> deleteRow)
{
    m_pageKeys.insert(page, {std::move(newRow), std::move(editRow), std::move(deleteRow)});
}

void DocumentEditor::pageKey(std::function<void()> PageKeys::*which)
{
    // Each key acts only on the list of the page in front, and only where its button may.
    if (!m_pages || m_locked)
        return;
    // Two lists on one page: the key goes to the one the keyboard is in.
    QWidget* focus = QApplication::focusWidget();
    // Counts the lists that have a grid and lie on the current page.
    const auto onPage =
        std::count_if(m_details.begin(), m_details.end(), [this](const Detail& d) { return d.grid && d.page == m_pages->currentWidget(); });
    for (const Detail& d : m_details) {
        // With more than one such list, the list holding the keyboard focus gets the key directly.
        // If the focus is in none of them, the key falls through to the keys registered for the
        // page.
        if (onPage > 1 && focus && d.grid && d.page == m_pages->currentWidget() && d.grid->isAncestorOf(focus)) {
            TSabDetailGrid* grid = d.grid;
            const PageKeys keys{[grid] { grid->insertRow(); }, [grid] { grid->editRow(); }, [grid] { grid->deleteRow(); }};
            (keys.*which)();
            return;
        }
    }
    const auto keys = m_pageKeys.constFind(m_pages->currentWidget());
    // A page may leave some keys empty, and an empty function is skipped.
    if (keys != m_pageKeys.constEnd() && (*keys).*which)
        ((*keys).*which)();
}

void DocumentEditor::showPage(QWidget* page, QWidget* focus)
{
    // The page may lie inside another page, or be a page of a page control inside one.
    for (QWidget* w = page; w && w != this; w = w->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stack, so a page's tab widget is its
        // grandparent. Each level on the way up is brought to the front, from the inner page
        // outward.
        QWidget* stack = w->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr); tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
    if (focus)
        focusField(focus);
}

// --- detail parts ------------------------------------------------------------------------------------

TMyIBDataSet* DocumentEditor::detailRows(const char* name, const QString& select)
{
    // The set uses the header's database and transaction and caches its changes, so its rows are
    // written together with the header. Its insert, update and delete statements are set
    // separately, for instance by writeStatements.
    auto* rows = new TMyIBDataSet(IBDataEdit()->database(), this);
    rows->setObjectName(QString::fromLatin1(name));
    rows->setSelectSql(select);
    rows->setCachedUpdates(true);
    rows->shareTransaction(IBDataEdit());
    return rows;
}

// Relation R with columns A and B gives "insert into R (ID, A, B) values (:ID, :A, :B)", "update R
// set A = :A, B = :B where ID = :OLD_ID" and a delete by :OLD_ID. ID is added by the statements
// themselves and written on insert only.
void DocumentEditor::writeStatements(TMyIBDataSet* rows, const QString& relation, const QStringList& columns)
{
    QStringList params;
    QStringList sets;
    for (const QString& c : columns) {
        params << QLatin1Char(':') + c;
        sets << c + QStringLiteral(" = :") + c;
    }
    rows->setInsertSql(QStringLiteral("insert into ") + relation + QStringLiteral(" (ID, ") + columns.join(QStringLiteral(", "))
                       + QStringLiteral(") values (:ID, ") + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
    rows->setModifySql(QStringLiteral("update ") + relation + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                       + QStringLiteral(" where ID = :OLD_ID"));
    rows->setDeleteSql(QStringLiteral("delete from ") + relation + QStringLiteral(" where ID = :OLD_ID"));
}

void DocumentEditor::addDetail(const Detail& detail)
{
    m_details.push_back(detail);
    TSabDetailGrid* grid = detail.grid;
    // Rows without a grid get neither page keys nor a settle step. They join the document store
    // only when a save failure text is given.
    if (!grid) {
        // Rows kept outside a grid (ticks, say): the subclass writes them before the save.
        if (!detail.saveFailure.isEmpty()) {
            QWidget* page = detail.page;
            documentStore().addPart({detail.rows, {}, {}, detail.saveFailure, [this, page] { showPage(page); }, {}, detail.prepare});
        }
        return;
    }
    // The first list added for a page supplies the page's keys, unless the page already has some.
    if (detail.page && !m_pageKeys.contains(detail.page))
        setPageKeys(
            detail.page, [grid] { grid->insertRow(); }, [grid] { grid->editRow(); }, [grid] { grid->deleteRow(); });
    m_settles.push_back({detail.page, [grid] { return grid->settle(); }, grid->grid()});
    // Rows read while opening do not count as a change; only later edits set Zmeneno.
    connect(grid, &TSabDetailGrid::changed, this, [this] {
        if (!Otevirani)
            Zmeneno = true;
    });
    if (!detail.saveFailure.isEmpty()) {
        QWidget* page = detail.page;
        // With a failure text the rows join the document store together with their owner column. A
        // failed write brings the page forward and focuses the grid.
        documentStore().addPart(
            {detail.rows, detail.ownerColumn, {}, detail.saveFailure, [this, page, grid] { showPage(page, grid->grid()); }, {}, detail.prepare});
    }
}

void DocumentEditor::addSettle(QWidget* page, std::function<bool()> settle)
{
    m_settles.push_back({page, std::move(settle), nullptr});
}

const DocumentEditor::Detail* DocumentEditor::detailOf(const TSabDetailGrid* grid) const
{
    for (const Detail& d : m_details) {
        if (d.grid == grid)
            return &d;
    }
    return nullptr;
}

void DocumentEditor::appendDetail(TSabDetailGrid* grid, const std::function<void()>& fill)
{
    // The key is drawn from the grid's generator before the row exists. A negative result throws,
    // and no row is added.
    const qint64 id = ZjistiGEN_ID(*grid->rows()->database(), grid->GeneratorID, 1);
    if (id < 0)
        throw std::runtime_error("Nelze získat klíč řádku.");
    const Detail* detail = detailOf(grid);
    // Inside appendRow's callback the new row gets its ID, then the header's ID in the owner
    // column when one is set, then whatever fill writes, so fill can overwrite either value.
    grid->appendRow([&] {
        grid->rows()->setValue(QStringLiteral("ID"), id);
        if (detail && !detail->ownerKey.isEmpty())
            grid->rows()->setValue(detail->ownerKey, value(QStringLiteral("ID")));
        fill();
    });
}

void DocumentEditor::fillOwnerAndLine(TMyIBDataSet* rows, const QString& lineField)
{
    // Every detail over these rows that has an owner column gets the header's ID.
    for (const Detail& d : m_details) {
        if (d.rows == rows && !d.ownerKey.isEmpty())
            rows->setValue(d.ownerKey, IBDataEdit()->value(QStringLiteral("ID")));
    }
    if (lineField.isEmpty())
        return;
    int highest = 0;
    const int line = rows->fieldIndex(lineField);
    for (int r = 0; r < rows->recordCount(); ++r)
        highest = std::max(highest, rows->valueAt(r, line).toInt());
    rows->setValue(lineField, highest + 1);
}

bool DocumentEditor::readDetail(const Detail& d)
{
    try {
        // Pending cached rows are dropped before the set reopens, so a re-read shows only what the
        // database holds for the header's ID. fetchAll loads every row, so counts and maxima over
        // the set see all of them.
        d.rows->close();
        d.rows->cancelUpdates();
        d.rows->setParam(d.ownerKey, value(QStringLiteral("ID")));
        d.rows->open();
        d.rows->fetchAll();
        // VyplnUpdate_2 runs only when writeRelation is given and the set has no update target
        // yet.
        if (!d.writeRelation.isEmpty() && d.rows->updateTarget().isEmpty())
            VyplnUpdate_2(*d.rows, d.writeRelation);
    } catch (const std::exception& e) {
        // On failure the set is left closed, and the user sees openFailure with the error. The
        // grid's buttons are updated on both paths.
        d.rows->close();
        Chyba(d.openFailure, e);
        if (d.grid)
            d.grid->updateButtons();
        return false;
    }
    if (d.grid)
        d.grid->updateButtons();
    return true;
}

bool DocumentEditor::readDetails(bool shown)
{
    bool all = true;
    for (const Detail& d : m_details) {
        if (!d.lazy) {
            // readDetail is called before the &&, so one failed detail does not stop the others
            // from being read. The result is false when any detail failed.
            all = readDetail(d) && all;
            continue;
        }
        // Waits for its page: a document opens without reading what nobody looks at.
        d.rows->close();
        d.rows->cancelUpdates();
        d.rows->setParam(d.ownerKey, value(QStringLiteral("ID")));
        if (d.grid)
            d.grid->updateButtons();
    }
    if (shown)
        pageShown();
    return all;
}

bool DocumentEditor::openDetails()
{
    return readDetails(true);
}

bool DocumentEditor::loadDetail(TMyIBDataSet* rows)
{
    // A null set, an open set or an unregistered set reports success without reading.
    if (!rows || rows->isOpen())
        return true;
    for (const Detail& d : m_details) {
        if (d.rows == rows)
            return readDetail(d);
    }
    return true;
}

void DocumentEditor::pageShown()
{
    if (!m_pages || !IBDataEdit()->isOpen())
        return;
    QWidget* current = m_pages->currentWidget();
    for (const Detail& d : m_details) {
        // Only lazy, closed sets are read, and only when their page is the current tab or lies
        // inside it. Nothing happens while the header is closed.
        if (d.lazy && !d.rows->isOpen() && d.page && (d.page == current || current->isAncestorOf(d.page)))
            readDetail(d);
    }
}

bool DocumentEditor::settleAll()
{
    // Rows being typed in the lists go into their caches first; a refused one is shown where it is.
    for (const Settle& s : m_settles) {
        // Settle steps run in the order they were added. The first refusal brings its page
        // forward, focuses its grid if there is one, and stops the save.
        if (!s.settle()) {
            showPage(s.page, s.focus);
            return false;
        }
    }
    return true;
}

// --- look-ups ----------------------------------------------------------------------------------------

TMyIBDataSet* DocumentEditor::addLookup(const char* name, const QString& select, const QString& failure,
                                        std::initializer_list<int> changeMessages)
{
    // The set is not opened here. reopenLookups reads it with header values as parameters, and the
    // listed messages make handleMessage read it again.
    auto* set = new TMyIBDataSet(IBDataEdit()->database(), this);
    set->setObjectName(QString::fromLatin1(name));
    set->setSelectSql(select);
    m_lookups.push_back({set, failure, QList<int>(changeMessages)});
    return set;
}

const DocumentEditor::Lookup* DocumentEditor::lookupOf(const TMyIBDataSet* data) const
{
    for (const Lookup& l : m_lookups) {
        if (l.data == data)
            return &l;
    }
    return nullptr;
}

bool DocumentEditor::reopenLookup(TMyIBDataSet* lookup)
{
    const Lookup* known = lookupOf(lookup);
    // Parameters named after header fields take the header's values; other parameters get a null
    // value. A set not registered through addLookup is read with no failure text.
    return RecordLookups::readWith(
        lookup, [this](const QString& name) { return lookupParameter(name); }, known ? known->failure : QString());
}

QVariant DocumentEditor::lookupParameter(const QString& name) const
{
    TMyIBDataSet* data = IBDataEdit();
    return data->isOpen() && data->hasField(name) ? data->value(name) : QVariant();
}

bool DocumentEditor::reopenLookups()
{
    bool all = true;
    // As in readDetails, every look-up is read even after a failure, and lookupsRead runs after
    // all of them.
    for (const Lookup& l : m_lookups)
        all = reopenLookup(l.data) && all;
    lookupsRead();
    return all;
}

void DocumentEditor::addCodeLists(std::function<void()> read, std::initializer_list<int> changeMessages)
{
    m_codeLists.push_back({std::move(read), QList<int>(changeMessages)});
}

void DocumentEditor::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // The base handling runs first; nothing more happens while the header is closed.
    TSabEdit::handleMessage(message, wParam, lParam);
    if (!IBDataEdit()->isOpen())
        return;
    // A code list changed elsewhere: the look-ups over it are read again, the record's values stay.
    const bool reactions = m_reactions;
    // Reactions are off while look-ups and code lists are read again, and are then put back to
    // their previous state. A call made while they were already off therefore leaves them off.
    m_reactions = false;
    bool concerned = false;
    for (const Lookup& l : m_lookups) {
        if (l.messages.contains(message)) {
            reopenLookup(l.data);
            concerned = true;
        }
    }
    bool codeLists = false;
    for (const CodeLists& c : m_codeLists) {
        if (c.messages.contains(message)) {
            c.read();
            codeLists = true;
        }
    }
    if (concerned || codeLists)
        lookupsRead();
    // The controls are loaded again only when a look-up was re-read, so combos show the record's
    // values against the new rows.
    if (concerned)
        binder()->load();
    m_reactions = reactions;
}

// --- the form vocabulary -----------------------------------------------------------------------------

QLabel* DocumentEditor::addRow(QFormLayout* form, const QString& label, QWidget* control)
{
    // The label becomes the control's buddy and also its accessible name.
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(control);
    control->setAccessibleName(label);
    form->addRow(caption, control);
    return caption;
}

template <typename Control>
Control* DocumentEditor::addBound(QFormLayout* form, const char* namePrefix, const QString& field, const QString& label)
{
    auto* control = new Control(form->parentWidget());
    // The object name is the prefix followed by the field, so "ed" and NAZEV give "edNAZEV".
    control->setObjectName(QString::fromLatin1(namePrefix) + field);
    addRow(form, label, control);
    binder()->bind(control, field);
    return control;
}

QLineEdit* DocumentEditor::addText(QFormLayout* form, const QString& field, const QString& label, int maxLength)
{
    auto* edit = addBound<QLineEdit>(form, "ed", field, label);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

DateEdit* DocumentEditor::addDate(QFormLayout* form, const QString& field, const QString& label)
{
    return addBound<DateEdit>(form, "ed", field, label);
}

TimeEdit* DocumentEditor::addTime(QFormLayout* form, const QString& field, const QString& label)
{
    return addBound<TimeEdit>(form, "ed", field, label);
}

DateTimeEdit* DocumentEditor::addDateTime(QFormLayout* form, const QString& field, const QString& label)
{
    return addBound<DateTimeEdit>(form, "ed", field, label);
}

QCheckBox* DocumentEditor::addCheck(QFormLayout* form, const QString& field, const QString& label)
{
    return addBound<QCheckBox>(form, "ch", field, label);
}

QComboBox* DocumentEditor::addCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup,
                                    const QString& display)
{
    auto* box = new QComboBox(form->parentWidget());
    box->setObjectName(QStringLiteral("cb") + field);
    addRow(form, label, box);
    bindCombo(box, field, lookup, display);
    return box;
}

void DocumentEditor::bindCombo(QComboBox* box, const QString& field, TMyIBDataSet* lookup, const QString& display)
{
    // Combos are only recorded here. FirstShow binds them once code lists and look-ups have been
    // read, keyed by ID and shown through display.
    m_pendingCombos.append({box, field, lookup, display});
}

QComboBox* DocumentEditor::addPickCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup,
                                        const QString& display, const QString& listClass, const QString& listCondition)
{
    // A fixed condition is wrapped in a function that returns it, so both overloads share one
    // path.
    return addPickCombo(form, field, label, lookup, display, listClass, [listCondition] { return listCondition; });
}

QComboBox* DocumentEditor::addPickCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup,
                                        const QString& display, const QString& listClass, const std::function<QString()>& listCondition,
                                        const QString& comboName, const QString& buttonName)
{
    // The picker helper is made on first use, with the editor as its parent.
    if (!m_pickers)
        m_pickers = new RecordLookups(this);
    return m_pickers->addComboWithCondition(form, field, label, lookup, display, listClass, listCondition, comboName, buttonName);
}

QPlainTextEdit* DocumentEditor::addNote(QFormLayout* form, const QString& field, const QString& label)
{
    return addBound<QPlainTextEdit>(form, "ed", field, label);
}

QLineEdit* DocumentEditor::withButton(QFormLayout* form, const QString& field, const QString& label, int maxLength, const char* buttonName,
                                      const std::function<void()>& action)
{
    // The edit and its button share one form row, and the label's buddy is the edit. The button is
    // not auto-default, so Enter in the form does not press it.
    auto* row = new QWidget(form->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("ed") + field);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setAccessibleName(label);
    binder()->bind(edit, field);
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setAccessibleName(label + QStringLiteral(" - výběr"));
    button->setToolTip(label + QStringLiteral(" - výběr"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    // The quick keys of a box with a list (F2, Ctrl+Enter) press this button.
    edit->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(edit);
    form->addRow(caption, row);
    return edit;
}

// --- checks, opening and saving ------------------------------------------------------------------

void DocumentEditor::addRequired(const QString& field, const QString& message, QWidget* control)
{
    // Required fields are checked in the order they were added; the first blank one stops the
    // save.
    m_required.push_back({field, message, control});
}

bool DocumentEditor::PovinnePolozky()
{
    // A value that cannot be read is shown on its page.
    binder()->commit();
    // The commit above puts typed values into the record before anything is checked. validate
    // returns a control whose value it refused, together with the reason.
    QString reason;
    if (QWidget* bad = binder()->validate(&reason)) {
        DialogService::instance().information(reason);
        showPage(bad, bad);
        return false;
    }
    if (!TSabEdit::PovinnePolozky())
        return false;
    for (const Required& r : m_required) {
        // A null value fails for any type, and an empty or whitespace-only string fails too.
        const QVariant v = value(r.field);
        // Only text can be blank; an exact decimal has no text of its own to ask.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) {
            DialogService::instance().warning(r.message);
            showPage(r.control, r.control);
            return false;
        }
    }
    return true;
}

bool DocumentEditor::FirstShow()
{
    // Code lists are read first, then look-ups while the header is still closed, so
    // lookupParameter gives nulls. Only then are the deferred combos bound.
    for (const CodeLists& c : m_codeLists)
        c.read();
    // The look-ups read before the record is known hold every row; they are read again with the
    // record's values (its retired series or currency) once it is open.
    reopenLookups();
    for (const PendingCombo& c : std::as_const(m_pendingCombos))
        binder()->bind(c.box, c.field, c.lookup, QStringLiteral("ID"), c.display);
    m_pendingCombos.clear();
    // Remembers whether the editor began on a new document, for beginNext.
    m_startedNew = TypEditace == EditMode::New;
    const bool shown = TSabEdit::FirstShow();
    // opened runs only when the base FirstShow reported success.
    if (shown)
        opened();
    return shown;
}

bool DocumentEditor::beginNext()
{
    // A saved new document is edited from then on; the next one is new again.
    if (m_startedNew)
        TypEditace = EditMode::New;
    const bool next = TSabEdit::beginNext();
    if (next)
        opened();
    return next;
}

void DocumentEditor::discardUnsaved()
{
    // Detail caches are dropped before the header's cache, and only for open sets.
    for (const Detail& d : m_details) {
        if (d.rows->isOpen())
            d.rows->cancelUpdates();
    }
    TSabEdit::discardUnsaved();
}

void DocumentEditor::opened()
{
    // While Otevirani is set and reactions are off, changes made by loading count neither as user
    // edits nor as triggers for reactions.
    Otevirani = true;
    m_reactions = false;
    reopenLookups();
    // readDetails is told not to call pageShown, which runs after afterOpen instead.
    readDetails(false);
    afterOpen();
    // After the hook, which may bring another page in front.
    pageShown();
    binder()->load();
    m_reactions = true;
    Otevirani = false;
    // Once loading is done, the document starts as unchanged.
    Zmeneno = false;
    focusField(firstControl());
    // The document is locked when a lock field is set and its value is exactly "T". Every grid and
    // every registered locked part then receive the flag. When locked, the editor is also made not
    // writable and the user is told.
    m_locked = !m_lockField.isEmpty() && value(m_lockField).toString() == QStringLiteral("T");
    for (const Detail& d : m_details) {
        if (d.grid)
            d.grid->setReadOnly(m_locked);
    }
    for (const auto& apply : m_lockedParts)
        apply(m_locked);
    if (m_locked) {
        setWritable(false);
        DialogService::instance().information(QStringLiteral("Doklad je otevřen pouze pro čtení"));
    }
}

bool DocumentEditor::Ulozit()
{
    // Each step stops the save on failure, in this order: the record is still open, the lists are
    // settled, required values are present, the beforeSave hook passes, then saveDocument runs.
    if (!recordStillOpen() || !settleAll() || !PovinnePolozky() || !beforeSave())
        return false;
    if (!saveDocument())
        return false;
    // What the server recalculated is what the editor shows from now on.
    const bool reactions = m_reactions;
    m_reactions = false;
    afterStored();
    m_reactions = reactions;
    // The saved ID becomes the record's identity and the mode becomes Edit; the controls are then
    // reloaded from the saved record.
    idRecord = value(QStringLiteral("ID"));
    TypEditace = EditMode::Edit;
    binder()->load();
    return true;
}

} // namespace kvoro
