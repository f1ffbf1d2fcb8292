#include "framework/forms/TSabEdit.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/core/SqlMonitor.h"
#include "framework/db/DataRoutines.h"
#include "framework/db/SqlText.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/HotKeys.h"
#include "framework/grid/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

namespace {

QPushButton* makeButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TSabEdit::TSabEdit(QWidget* parent) : TSabForm(parent)
{
    makeToolWindowUnlessListed();
    m_data = new TMyIBDataSet(FormHost::instance() ? FormHost::instance()->database() : nullptr, this);
    m_data->setObjectName(QStringLiteral("IBDataEdit"));
    m_binder = new FieldBinder(m_data, this);
    connect(m_binder, &FieldBinder::changed, this, [this] {
        if (!Otevirani)
            Zmeneno = true;
    });
    // Values code puts into the record count too (a pick from a code list, a computed field),
    // not only what is typed into a bound control.
    connect(m_data, &TMyIBDataSet::fieldChanged, this, [this] {
        if (!Otevirani)
            Zmeneno = true;
    });

    auto* layout = new QVBoxLayout(this);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    m_form = new QFormLayout(m_panel);
    layout->addWidget(m_panel, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PanelTlacitka"));
    auto* row = new QHBoxLayout(buttons);
    m_dbTextId = new QLabel(buttons);
    m_dbTextId->setObjectName(QStringLiteral("DBTextID"));
    m_dbTextId->setAccessibleName(QStringLiteral("ID záznamu"));
    m_btnZapsat = makeButton(QStringLiteral("Zapsat"), QStringLiteral("BtnZapsat"), QStringLiteral("Zapsat a zavřít okno"), buttons);
    m_btnZapsatDalsi = makeButton(QStringLiteral("a další..."), QStringLiteral("BtnZapsatDalsi"), QStringLiteral("Zapsat a další"), buttons);
    m_btnStorno = makeButton(QStringLiteral("Storno"), QStringLiteral("BtnStorno"), QStringLiteral("Zavřít bez uložení"), buttons);
    row->addWidget(m_dbTextId);
    row->addStretch();
    row->addWidget(m_btnZapsat);
    row->addWidget(m_btnZapsatDalsi);
    row->addWidget(m_btnStorno);
    layout->addWidget(buttons);

    m_actionZapsat = new QAction(QStringLiteral("Zapsat"), this);
    m_actionZapsat->setObjectName(QStringLiteral("ActionZapsat"));
    m_actionZapsatDalsi = new QAction(QStringLiteral("a další..."), this);
    m_actionZapsatDalsi->setObjectName(QStringLiteral("ActionZapsatDalsi"));
    addAction(m_actionZapsat);
    addAction(m_actionZapsatDalsi);
    auto detailAction = [this](const char* name) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    m_actionNew = detailAction("ActionNew");
    m_actionEdit = detailAction("ActionEdit");
    m_actionDelete = detailAction("ActionDelete");
    connect(m_btnZapsat, &QPushButton::clicked, this, &TSabEdit::zapsat);
    // The keys do what the buttons do, and nothing while the buttons are disabled.
    connect(m_actionZapsat, &QAction::triggered, this, [this] {
        if (m_btnZapsat->isEnabled())
            zapsat();
    });
    connect(m_btnZapsatDalsi, &QPushButton::clicked, this, &TSabEdit::zapsatDalsi);
    connect(m_actionZapsatDalsi, &QAction::triggered, this, [this] {
        if (m_btnZapsatDalsi->isEnabled())
            zapsatDalsi();
    });
    connect(m_btnStorno, &QPushButton::clicked, this, &QWidget::close);
    HotKeysActivate();
}

TSabEdit::~TSabEdit() = default;

void TSabEdit::HotKeysActivate()
{
    TSabForm::HotKeysActivate();
    FormHost* host = FormHost::instance();
    IniFile* ini = host ? host->globalIni() : nullptr;
    applyHotKey(m_actionZapsat, ini, HotKey::Zapsat);
    applyHotKey(m_actionZapsatDalsi, ini, HotKey::ZapsatDalsi);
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
    m_data->setSelectSql(select.isEmpty() ? QStringLiteral("Select * from ") + relation + QStringLiteral(" where ID=:ID") : select);
}

QLabel* TSabEdit::addRow(const QString& label, QWidget* control)
{
    auto* caption = new QLabel(label, m_panel);
    caption->setBuddy(control);
    control->setAccessibleName(label);
    m_form->addRow(caption, control);
    return caption;
}

QLineEdit* TSabEdit::addText(const QString& field, const QString& label)
{
    auto* edit = new QLineEdit(m_panel);
    edit->setObjectName(QStringLiteral("ed") + field);
    addRow(label, edit);
    m_binder->bind(edit, field);
    return edit;
}

QLineEdit* TSabEdit::addNumber(const QString& field, const QString& label)
{
    QLineEdit* edit = addText(field, label);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

QDateEdit* TSabEdit::addDate(const QString& field, const QString& label)
{
    auto* edit = new QDateEdit(m_panel);
    edit->setObjectName(QStringLiteral("ed") + field);
    edit->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    edit->setCalendarPopup(true);
    addRow(label, edit);
    m_binder->bind(edit, field);
    return edit;
}

QCheckBox* TSabEdit::addCheck(const QString& field, const QString& label, bool threeState)
{
    auto* box = new QCheckBox(label, m_panel);
    box->setObjectName(QStringLiteral("cb") + field);
    box->setTristate(threeState);
    box->setAccessibleName(label);
    m_form->addRow(QString(), box);
    m_binder->bind(box, field);
    return box;
}

QComboBox* TSabEdit::addLookup(const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& key, const QString& display)
{
    auto* box = new QComboBox(m_panel);
    box->setObjectName(QStringLiteral("cb") + field);
    addRow(label, box);
    m_binder->bind(box, field, lookup, key, display);
    return box;
}

QPlainTextEdit* TSabEdit::addMemo(const QString& field, const QString& label)
{
    auto* memo = new QPlainTextEdit(m_panel);
    memo->setObjectName(QStringLiteral("ed") + field);
    addRow(label, memo);
    m_binder->bind(memo, field);
    return memo;
}

void TSabEdit::addRunningNumber(const QString& field, const QString& label, const QString& generator)
{
    auto* edit = new QLineEdit(m_panel);
    edit->setObjectName(QStringLiteral("ed") + field);
    edit->setAlignment(Qt::AlignRight);
    auto* set = makeButton(QStringLiteral("Nastavit počítadlo"), QStringLiteral("BtnNastavitPocitadlo") + field,
                           QStringLiteral("Nastavit počítadlo pořadových čísel na zobrazené číslo"), m_panel);
    auto* row = new QWidget(m_panel);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(set);
    auto* caption = new QLabel(label, m_panel);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    m_form->addRow(caption, row);
    m_binder->bind(edit, field);
    m_runningNumbers.push_back({field, generator, edit, false});
    const size_t index = m_runningNumbers.size() - 1;
    // A number the user types is kept instead of drawing the next one.
    connect(edit, &QLineEdit::textEdited, this, [this, index] { m_runningNumbers[index].userGiven = true; });
    connect(set, &QPushButton::clicked, this, [this, index] {
        const RunningNumber& number = m_runningNumbers[index];
        bool ok = false;
        const qint64 value = number.edit->text().trimmed().toLongLong(&ok);
        if (ok && m_data->database())
            NastavGenerator(*m_data->database(), number.generator, value);
    });
}

void TSabEdit::addMandatory(const QString& field, const QString& message)
{
    m_mandatory.push_back({field, message});
}

QWidget* TSabEdit::firstControl() const
{
    return m_binder->firstControl();
}

void TSabEdit::updateCaption()
{
    if (!m_recordName.isEmpty())
        setWindowTitle(m_recordName + (TypEditace == 2 ? QStringLiteral(" -oprava záznamu") : QStringLiteral(" -nový záznam")));
    setAccessibleName(windowTitle());
}

bool TSabEdit::openRecord()
{
    try {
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
    if (ZpravaAktualizace == -1)
        dialogs.warning(QStringLiteral("Nebyla zadána zpráva pro aktualizování dat. Kontaktujte výrobce programu."));
    if (TypEditace == 0) {
        dialogs.warning(QStringLiteral("Nebyl zadán TypEditace. Kontaktujte výrobce programu."));
        TypEditace = 1;
    }
    updateCaption();
    FbDatabase* database = m_data->database();
    if (TypEditace == 1) {
        if (PouzitGenerator && GeneratorID.isEmpty()) {
            dialogs.warning(objectName() + QStringLiteral(" -nebyl zadán GeneratorID. Kontaktujte výrobce programu."));
            return false;
        }
        idRecord = QVariant();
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

    auto openWithKey = [this]() -> bool {
        m_data->close();
        m_data->transaction()->startIfNeeded();
        try {
            m_data->setParam(QStringLiteral("ID"), idRecord);
        } catch (const FbError& e) {
            AddLog(m_data->selectSql());
            DialogService::instance().warning(QStringLiteral("IBDataEdit.SelectSQL: Nelze předat parametr ID. Kontaktujte výrobce programu\r") + e.text());
            return false;
        }
        try {
            m_data->open();
        } catch (const FbError& e) {
            Chyba(QStringLiteral("Záznam nelze otevřít."), QStringLiteral("IBDataEdit: ") + e.text() + QStringLiteral("\r\nSQL: ") + m_data->selectSql());
            m_data->close();
            return false;
        }
        return true;
    };
    if (!openWithKey())
        return false;
    if (!m_updateSqlBuilt && !m_relation.isEmpty()) {
        m_updateSqlBuilt = VyplnUpdate_2(*m_data, m_relation);
    }

    if (TypEditace == 1) {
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
        for (RunningNumber& number : m_runningNumbers) {
            number.userGiven = false;
            const qint64 preview = ZjistiGEN_ID(*database, number.generator, 0);
            if (preview >= 0 && m_data->hasField(number.field))
                m_data->setValue(number.field, preview + 1);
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
    m_binder->load();
    // Without the right to write this kind of change the record can only be read: the data
    // layer left its statement empty, and nothing offers to save.
    const bool writable = !m_updateSqlBuilt || !(TypEditace == 1 ? m_data->insertSql() : m_data->modifySql()).isEmpty();
    for (QWidget* button : {static_cast<QWidget*>(m_btnZapsat), static_cast<QWidget*>(m_btnZapsatDalsi)})
        button->setEnabled(writable);
    m_actionZapsat->setEnabled(writable);
    m_actionZapsatDalsi->setEnabled(writable);
    m_dbTextId->setText(idRecord.isNull() ? QString() : idRecord.toString());
    Otevirani = false;
    Zmeneno = false;
    if (QWidget* first = firstControl())
        first->setFocus();
    return true;
}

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
            if (!field || field->type != FbType::Time || data->isEmpty())
                return false;
            try {
                data->edit();
                data->setValue(field->name, QVariant());
                Zmeneno = true;
            } catch (const std::exception& e) {
                Chyba(QStringLiteral("Záznam nelze uložit."), errorText(e));
            }
            return true;
        }
    }
    return TSabForm::eventFilter(watched, event);
}

bool TSabEdit::PovinnePolozky()
{
    m_binder->commit();
    QString message;
    if (QWidget* bad = m_binder->validate(&message)) {
        DialogService::instance().information(message);
        bad->setFocus();
        return false;
    }
    for (const Mandatory& m : m_mandatory) {
        const QVariant value = m_data->hasField(m.field) ? m_data->value(m.field) : QVariant();
        if (value.isNull() || value.toString().trimmed().isEmpty()) {
            DialogService::instance().information(m.message);
            if (QWidget* control = m_binder->controlOf(m.field))
                control->setFocus();
            return false;
        }
    }
    return true;
}

bool TSabEdit::drawRunningNumbers()
{
    if (TypEditace != 1 || !m_data->database())
        return true;
    for (const RunningNumber& number : m_runningNumbers) {
        if (number.userGiven)
            continue;
        const qint64 drawn = ZjistiGEN_ID(*m_data->database(), number.generator, 1);
        if (drawn < 0)
            return false; // reported; the number shown was only a preview
        m_data->setValue(number.field, drawn);
    }
    return true;
}

bool TSabEdit::Ulozit()
{
    if (m_relation.isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Nebyla zadána procedura pro uložení. Kontaktujte výrobce programu."));
        return false;
    }
    if (!m_data->isOpen()) {
        FbDatabase* database = m_data->database();
        Chyba(QStringLiteral("Záznam nelze uložit."), database && database->isConnected()
                                                            ? QStringLiteral("Záznam už není otevřen. Zavřete okno a otevřete záznam znovu.")
                                                            : QStringLiteral("Databáze není připojena."));
        return false;
    }
    if (!PovinnePolozky() || !drawRunningNumbers())
        return false;
    return UlozZaznam(*m_data, true, {}, false);
}

void TSabEdit::PostRefreshEventForRecord()
{
    qint64 id = 0;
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

bool TSabEdit::zapsat()
{
    if (JenProCteni || !m_btnZapsat->isEnabled())
        return false;
    m_btnZapsat->setFocus();
    bool saved = false;
    {
        BusyCursor busy;
        saved = Ulozit();
    }
    if (saved) {
        Zmeneno = false;
        PostRefreshEventForRecord();
        close();
    }
    Zmeneno = Zmeneno && !saved;
    return saved;
}

bool TSabEdit::zapsatDalsi()
{
    if (JenProCteni || !m_btnZapsatDalsi->isEnabled())
        return false;
    m_btnZapsatDalsi->setFocus();
    if (!Ulozit())
        return false;
    Zmeneno = false;
    PostRefreshEventForRecord();
    // The record is stored either way; without a fresh one there is nothing left to edit here.
    if (!openRecord())
        close();
    return true;
}

void TSabEdit::escapePressed()
{
    close();
}

void TSabEdit::closeEvent(QCloseEvent* event)
{
    if (!JenProCteni && m_btnZapsat->isEnabled() && Zmeneno) {
        const int answer = PotvrzeniNaUlozeni();
        Zmeneno = false;
        if (answer == BtnCancel) {
            Zmeneno = true;
            event->ignore();
            return;
        }
        if (answer == BtnYes) {
            if (!Ulozit()) {
                Zmeneno = true;
                event->ignore();
                return;
            }
            PostRefreshEventForRecord();
        }
    }
    // What was not saved goes with the transaction.
    m_data->cancel();
    if (m_data->transaction()->isActive()) {
        try {
            m_data->transaction()->rollback();
        } catch (const FbError&) {
        }
    }
    TSabForm::closeEvent(event);
}

void TSabEdit::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabForm::handleMessage(message, wParam, lParam);
}

} // namespace kvoro
