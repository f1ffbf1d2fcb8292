/*
 * Implements the editor of one relation row, built around one dataset that holds the edited
 * record. openRecord wraps openRecordSteps, which checks what the opener set and draws a key for a
 * new record. It then opens the dataset on that key, builds the update statements once, and either
 * appends a row with running-number proposals or puts the stored row into edit. Saving goes from
 * Ulozit through mandatory-value checks to saveDocument, which hands the dataset to a lazily made
 * DocumentStore. afterSave broadcasts the change, while discardUnsaved cancels the row and rolls
 * back the transaction.
 */
#include "framework/forms/TSabEdit.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/SqlMonitor.h"
#include "framework/db/SqlText.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/HotKeys.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DocumentNumbering.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

namespace kvoro {

TSabEdit::TSabEdit(QWidget* parent) : EditorForm(parent)
{
    // Without a FormHost the dataset gets no database; openRecordSteps refuses to open on a
    // database that is missing or not connected.
    m_data = new TMyIBDataSet(FormHost::instance() ? FormHost::instance()->database() : nullptr, this);
    m_data->setObjectName(QStringLiteral("IBDataEdit"));
    setEditedRows(m_data);

    m_dbTextId = new QLabel(this);
    m_dbTextId->setObjectName(QStringLiteral("DBTextID"));
    m_dbTextId->setAccessibleName(QStringLiteral("ID záznamu"));
    // Placed first in the button row; openRecordSteps fills it with idRecord, or leaves it empty
    // when the key is null.
    buttonRow()->insertWidget(0, m_dbTextId);

    // Each action is owned by the form and added to it, so its shortcut works while the form's
    // window is active even though no menu or toolbar shows it.
    auto detailAction = [this](const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    m_actionNew = detailAction("ActionNew");
    m_actionEdit = detailAction("ActionEdit");
    m_actionDelete = detailAction("ActionDelete");
    // Called from the constructor, this runs TSabEdit's own version, not a subclass override.
    HotKeysActivate();
}

TSabEdit::~TSabEdit() = default;

void TSabEdit::HotKeysActivate()
{
    EditorForm::HotKeysActivate();
    FormHost* host = FormHost::instance();
    // With no host the ini is null and is passed on as such to applyHotKey.
    IniFile* ini = host ? host->globalIni() : nullptr;
    applyHotKey(m_actionNew, ini, HotKey::New);
    applyHotKey(m_actionEdit, ini, HotKey::Edit);
    applyHotKey(m_actionDelete, ini, HotKey::Delete);
    // Enter moves between the fields of an editor; it cannot also edit a detail row.
    if (m_actionEdit->shortcut() == QKeySequence(Qt::Key_Return))
        m_actionEdit->setShortcuts({});
}

void TSabEdit::setRelation(const QString& relation, const QString& select)
{
    m_relation = relation;
    // An empty select yields the default, e.g. relation X gives "Select * from X where ID=:ID";
    // the :ID parameter is what openWithKey sets.
    m_data->setSelectSql(select.isEmpty() ? QStringLiteral("Select * from ") + relation + QStringLiteral(" where ID=:ID") : select);
}

void TSabEdit::addRunningNumber(const QString& field, const QString& label, const QString& generator)
{
    auto* edit = new QLineEdit(Panel());
    edit->setObjectName(QStringLiteral("ed") + field);
    edit->setAlignment(Qt::AlignRight);
    auto* set = new QPushButton(QStringLiteral("Nastavit počítadlo"), Panel());
    set->setObjectName(QStringLiteral("BtnNastavitPocitadlo") + field);
    set->setToolTip(QStringLiteral("Nastavit počítadlo pořadových čísel na zobrazené číslo"));
    set->setAccessibleName(set->text());
    set->setAutoDefault(false);
    auto* row = new QWidget(Panel());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(set);
    auto* caption = new QLabel(label, Panel());
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    formLayout()->addRow(caption, row);
    binder()->bind(edit, field);
    // Lambdas below keep the index, not a pointer to the element: a later push_back may move the
    // vector's elements, while the index stays valid.
    m_runningNumbers.push_back({field, generator, edit, false});
    const size_t index = m_runningNumbers.size() - 1;
    // A number the user types is kept instead of drawing the next one.
    connect(edit, &QLineEdit::textEdited, this, [this, index] { m_runningNumbers[index].userGiven = true; });
    connect(set, &QPushButton::clicked, this, [this, index] {
        const RunningNumber& number = m_runningNumbers[index];
        bool ok = false;
        // Surrounding spaces are ignored, so " 125 " sets the counter to 125; non-numeric text or
        // a missing database does nothing.
        const qint64 value = number.edit->text().trimmed().toLongLong(&ok);
        if (!ok || !m_data->database())
            return;
        DocumentNumber counter(*m_data->database());
        if (counter.setGenerator(number.generator))
            counter.setCounter(value);
    });
}

void TSabEdit::keepRunningNumberOnTyping(const QString& field, QLineEdit* control)
{
    // Every entry with a matching field gets its own connection; an unknown field connects
    // nothing.
    for (size_t i = 0; i < m_runningNumbers.size(); ++i) {
        if (m_runningNumbers[i].field == field)
            connect(control, &QLineEdit::textEdited, this, [this, i] { m_runningNumbers[i].userGiven = true; });
    }
}

bool TSabEdit::runningNumberUserGiven(const QString& field) const
{
    // The first entry for the field answers; an unknown field counts as not given.
    for (const RunningNumber& number : m_runningNumbers) {
        if (number.field == field)
            return number.userGiven;
    }
    return false;
}

void TSabEdit::updateCaption()
{
    // Whole-phrase captions win over the record name; with neither set the window title stays as
    // it was.
    if (!m_newCaption.isEmpty())
        setWindowTitle(TypEditace == EditMode::Edit ? m_editCaption : m_newCaption);
    else if (!m_recordName.isEmpty())
        setWindowTitle(m_recordName + m_captionSeparator
                       + (TypEditace == EditMode::Edit ? QStringLiteral("oprava záznamu") : QStringLiteral("nový záznam")));
    setAccessibleName(windowTitle());
}

bool TSabEdit::openRecord()
{
    try {
        // FbError thrown inside openWithKey's own try blocks is handled there; anything else from
        // the steps ends up in the catch below.
        return openRecordSteps();
    } catch (const std::exception& e) {
        // Whatever the database refused on the way (a lost connection, a default it rejects),
        // the window does not open on a half-prepared record.
        Chyba(QStringLiteral("Záznam nelze otevřít."), errorText(e));
        return false;
    }
}

bool TSabEdit::openRecordSteps()
{
    BusyCursor busy;
    Otevirani = true;
    DialogService& dialogs = DialogService::instance();
    // A missing update message only warns; a missing mode warns and falls back to a new record.
    if (ZpravaAktualizace == -1)
        dialogs.warning(QStringLiteral("Nebyla zadána zpráva pro aktualizování dat. Kontaktujte výrobce programu."));
    if (TypEditace == EditMode::Unset) {
        dialogs.warning(QStringLiteral("Nebyl zadán TypEditace. Kontaktujte výrobce programu."));
        TypEditace = EditMode::New;
    }
    updateCaption();
    FbDatabase* database = m_data->database();
    if (TypEditace == EditMode::New) {
        if (PouzitGenerator && GeneratorID.isEmpty()) {
            dialogs.warning(objectName() + QStringLiteral(" -nebyl zadán GeneratorID. Kontaktujte výrobce programu."));
            return false;
        }
        idRecord = QVariant();
        // No key is drawn without a connected database; idRecord then stays null and
        // requireConnectedDatabase decides below.
        if (PouzitGenerator && database && database->isConnected()) {
            idRecord = ZjistiGEN_ID(*database, GeneratorID, 1);
            if (idRecord.toLongLong() < 0)
                return false; // reported: no record without a key
        }
    } else if (idRecord.toLongLong() == -1) {
        dialogs.warning(QStringLiteral("Nebyl zadán idRecord. Kontaktujte výrobce programu."));
        return false;
    }
    if (!requireConnectedDatabase(database))
        return false;

    // Closing first lets the parameter be set again, so the same steps reopen the dataset after
    // the generator repair.
    auto openWithKey = [this]() -> bool {
        m_data->close();
        m_data->transaction()->startIfNeeded();
        try {
            m_data->setParam(QStringLiteral("ID"), idRecord);
        } catch (const FbError& e) {
            AddLog(m_data->selectSql());
            DialogService::instance().warning(
                QStringLiteral("IBDataEdit.SelectSQL: Nelze předat parametr ID. Kontaktujte výrobce programu\r") + e.text());
            return false;
        }
        try {
            m_data->open();
        } catch (const FbError& e) {
            Chyba(QStringLiteral("Záznam nelze otevřít."),
                  QStringLiteral("IBDataEdit: ") + e.text() + QStringLiteral("\r\nSQL: ") + m_data->selectSql());
            m_data->close();
            return false;
        }
        return true;
    };
    if (!openWithKey())
        return false;
    // Built once per editor; a false result leaves the flag clear, so the next opening ("a
    // další...") tries again.
    if (!m_updateSqlBuilt && !m_relation.isEmpty()) {
        m_updateSqlBuilt = VyplnUpdate_2(*m_data, m_relation);
    }

    if (TypEditace == EditMode::New) {
        // A fresh key should find no row; if it does, e.g. the generator gives 41 while row 41
        // exists, the generator is repaired and a new key is drawn.
        if (!m_data->isEmpty() && PouzitGenerator) {
            // The generator lags behind the relation: repair it (the user confirms), then draw again.
            m_data->close();
            OpravitGenerator(*database, GeneratorID, TableFromSQL(m_data->selectSql()));
            idRecord = ZjistiGEN_ID(*database, GeneratorID, 1);
            if (idRecord.toLongLong() < 0 || !openWithKey())
                return false;
        }
        m_data->append();
        if (PouzitGenerator)
            m_data->setValue(QStringLiteral("ID"), idRecord);
        // Each new record resets userGiven and shows the generator's preview; a negative preview
        // or a field absent from the dataset leaves the value unset.
        for (RunningNumber& number : m_runningNumbers) {
            number.userGiven = false;
            DocumentNumber next(*database);
            next.setGenerator(number.generator);
            const qint64 preview = next.preview();
            if (preview >= 0 && m_data->hasField(number.field))
                m_data->setValue(number.field, preview);
        }
        fillNewRecord();
    } else {
        if (m_data->isEmpty()) {
            dialogs.warning(QStringLiteral("Záznam nebyl otevřen."));
            m_data->close();
            return false;
        }
        m_data->edit();
    }
    // Zmeneno is cleared after the load, so values set while opening do not count as a user's
    // change.
    binder()->load();
    // Without the right to write this kind of change the record can only be read: the data
    // layer left its statement empty, and nothing offers to save.
    setWritable(!m_updateSqlBuilt || !(TypEditace == EditMode::New ? m_data->insertSql() : m_data->modifySql()).isEmpty(),
                why::noRightTo(TypEditace == EditMode::New ? QStringLiteral("zakládat záznamy této evidence")
                                                           : QStringLiteral("opravovat záznamy této evidence")));
    // When the statements were never built the editor stays writable; otherwise an empty insert or
    // modify statement for the mode means read only.
    m_dbTextId->setText(idRecord.isNull() ? QString() : idRecord.toString());
    Otevirani = false;
    Zmeneno = false;
    focusField(firstControl());
    return true;
}

// Only grids that exist at the first show are filtered; a grid created later gets no Backspace
// handling.
bool TSabEdit::FirstShow()
{
    // Backspace empties a time cell of the detail grids (a time cannot be typed empty).
    for (DataGrid* grid : findChildren<DataGrid*>())
        grid->view()->installEventFilter(this);
    return openRecord();
}

bool TSabEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        for (DataGrid* grid : findChildren<DataGrid*>()) {
            // While a cell is being edited its editor has the keys, not the view.
            if (grid->view() != watched)
                continue;
            TMyIBDataSet* data = grid->dataSet();
            const DataField* field = data ? data->findField(grid->focusedField()) : nullptr;
            // Non-time columns and empty datasets return false without the base filter, so the
            // view handles the key as usual.
            if (!field || field->type != FbType::Time || data->isEmpty())
                return false;
            try {
                data->edit();
                data->setValue(field->name, QVariant());
                Zmeneno = true;
            } catch (const std::exception& e) {
                Chyba(QStringLiteral("Záznam nelze uložit."), errorText(e));
            }
            // The key is consumed even when clearing failed, after the error was reported.
            return true;
        }
    }
    return EditorForm::eventFilter(watched, event);
}

DocumentStore& TSabEdit::documentStore()
{
    // Made on first use over the editor's dataset and kept for the editor's lifetime.
    if (!m_store)
        m_store = std::make_unique<DocumentStore>(*m_data);
    return *m_store;
}

bool TSabEdit::recordStillOpen()
{
    FbDatabase* database = m_data->database();
    if (m_data->isOpen() && database && database->isConnected())
        return true;
    // If exactly one of "dataset open" and "database connected" still holds, the record is
    // reported as no longer open; if neither holds, the lost connection is reported.
    Chyba(QStringLiteral("Záznam nelze uložit."), m_data->isOpen() || (database && database->isConnected())
                                                      ? QStringLiteral("Záznam už není otevřen. Zavřete okno a otevřete záznam znovu.")
                                                      : QStringLiteral("Databáze není připojena."));
    return false;
}

bool TSabEdit::saveDocument()
{
    DocumentStore& store = documentStore();
    // Installed once, from the first running number only; the lambdas read the mode and userGiven
    // at each save, so typing after a failed save still counts.
    if (!store.hasNumbering() && !m_runningNumbers.empty()) {
        // The running number of a new record is drawn at the save unless the user gave it; a
        // stored record keeps its own.
        DocumentNumbering numbering;
        numbering.field = m_runningNumbers.front().field;
        numbering.generator = [this] { return m_runningNumbers.front().generator; };
        numbering.isTyped = [this] { return TypEditace != EditMode::New || m_runningNumbers.front().userGiven; };
        store.setNumbering(std::move(numbering));
        if (!m_numberControl)
            m_numberControl = m_runningNumbers.front().edit;
    }
    DocumentStore::Result result;
    {
        BusyCursor busy;
        result = store.save();
    }
    // Reloads whether or not the save succeeded, so the control shows the number the store left in
    // the field.
    if (store.hasNumbering())
        binder()->load(); // the number drawn
    if (result.ok) {
        // What was stored is the record's number now, not a proposal to draw again.
        for (RunningNumber& number : m_runningNumbers)
            number.userGiven = true;
        if (!result.notice.isEmpty())
            DialogService::instance().warning(result.notice);
        return true;
    }
    // Reporting priority: an exception, then message with detail, then the message alone.
    if (result.error)
        Chyba(result.message, *result.error);
    else if (!result.message.isEmpty() && !result.detail.isEmpty())
        Chyba(result.message, result.detail);
    else if (!result.message.isEmpty())
        DialogService::instance().warning(result.message);
    // The store's own fault display wins; otherwise a refused number brings every enclosing
    // stacked page to the front before focusing the control.
    if (result.showFault)
        result.showFault();
    else if (result.numberField && m_numberControl) {
        // The page holding the number comes in front.
        for (QWidget* w = m_numberControl; w && w->parentWidget(); w = w->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                stack->setCurrentWidget(w);
        }
        focusField(m_numberControl);
    }
    return false;
}

bool TSabEdit::Ulozit()
{
    if (m_relation.isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Nebyla zadána procedura pro uložení. Kontaktujte výrobce programu."));
        return false;
    }
    // Called only for its message; the save is refused either way.
    if (!m_data->isOpen()) {
        recordStillOpen();
        return false;
    }
    if (!PovinnePolozky())
        return false;
    return saveDocument();
}

void TSabEdit::PostRefreshEventForRecord()
{
    qint64 id = 0;
    // Key precedence: IdProAktualizaci, then idRecord if it converts to a number, then the open
    // dataset's ID field, else 0; e.g. a null idRecord fails conversion and falls through to the
    // field.
    if (IdProAktualizaci != -1) {
        id = IdProAktualizaci;
    } else {
        bool ok = false;
        const qint64 key = idRecord.toLongLong(&ok);
        if (ok)
            id = key;
        else if (m_data->isOpen() && m_data->hasField(QStringLiteral("ID")))
            id = m_data->value(QStringLiteral("ID")).toLongLong();
    }
    PostRefreshEvent(objectName(), ZpravaAktualizace, id, OknoVolajici);
}

void TSabEdit::discardUnsaved()
{
    // What was not saved goes with the transaction.
    m_data->cancel();
    // A rollback error, such as one from a lost connection, is swallowed; the unsaved work is
    // discarded either way.
    if (m_data->transaction()->isActive()) {
        try {
            m_data->transaction()->rollback();
        } catch (const FbError&) {
        }
    }
}

} // namespace kvoro
