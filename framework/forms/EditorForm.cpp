#include "framework/forms/EditorForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/HotKeys.h"
#include "framework/routines/ValueEdits.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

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

EditorForm::EditorForm(QWidget* parent) : TSabForm(parent)
{
    makeToolWindowUnlessListed();

    auto* layout = new QVBoxLayout(this);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    m_form = new QFormLayout(m_panel);
    layout->addWidget(m_panel, 1);

    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PanelTlacitka"));
    m_buttonRow = new QHBoxLayout(buttons);
    m_btnZapsat = makeButton(QStringLiteral("Zapsat"), QStringLiteral("BtnZapsat"), QStringLiteral("Zapsat a zavřít okno"), buttons);
    m_btnZapsatDalsi =
        makeButton(QStringLiteral("a další..."), QStringLiteral("BtnZapsatDalsi"), QStringLiteral("Zapsat a další"), buttons);
    m_btnStorno = makeButton(QStringLiteral("Storno"), QStringLiteral("BtnStorno"), QStringLiteral("Zavřít bez uložení"), buttons);
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_btnZapsat);
    m_buttonRow->addWidget(m_btnZapsatDalsi);
    m_buttonRow->addWidget(m_btnStorno);
    layout->addWidget(buttons);

    m_actionZapsat = new QAction(QStringLiteral("Zapsat"), this);
    m_actionZapsat->setObjectName(QStringLiteral("ActionZapsat"));
    m_actionZapsatDalsi = new QAction(QStringLiteral("a další..."), this);
    m_actionZapsatDalsi->setObjectName(QStringLiteral("ActionZapsatDalsi"));
    addAction(m_actionZapsat);
    addAction(m_actionZapsatDalsi);
    // The keys do what the buttons do, and nothing while the buttons are disabled.
    connect(m_btnZapsat, &QPushButton::clicked, this, &EditorForm::Zapsat);
    connect(m_actionZapsat, &QAction::triggered, this, &EditorForm::Zapsat);
    connect(m_btnZapsatDalsi, &QPushButton::clicked, this, &EditorForm::ZapsatDalsi);
    connect(m_actionZapsatDalsi, &QAction::triggered, this, &EditorForm::ZapsatDalsi);
    connect(m_btnStorno, &QPushButton::clicked, this, &QWidget::close);
    EditorForm::HotKeysActivate();
}

EditorForm::~EditorForm() = default;

void EditorForm::HotKeysActivate()
{
    TSabForm::HotKeysActivate();
    FormHost* host = FormHost::instance();
    IniFile* ini = host ? host->globalIni() : nullptr;
    applyHotKey(m_actionZapsat, ini, HotKey::Zapsat);
    applyHotKey(m_actionZapsatDalsi, ini, HotKey::ZapsatDalsi);
}

void EditorForm::showEvent(QShowEvent* event)
{
    if (!shownOnce())
        fitPanelToScreen();
    TSabForm::showEvent(event);
}

void EditorForm::fitPanelToScreen()
{
    const QScreen* shownOn = screen();
    const int rows = m_form->rowCount();
    if (!shownOn || rows < 2)
        return;
    // Rows hidden now (those of a motor vehicle, say) may show with the record: every row counts.
    const auto heightOf = [](QLayoutItem* item) {
        if (!item)
            return 0;
        if (QWidget* widget = item->widget())
            return std::max(widget->sizeHint().height(), widget->minimumSizeHint().height());
        return item->layout() ? item->layout()->sizeHint().height() : item->sizeHint().height();
    };
    const int spacing = std::max(0, m_form->verticalSpacing());
    int everyRow = 0;
    for (int r = 0; r < rows; ++r)
        everyRow +=
            std::max(heightOf(m_form->itemAt(r, QFormLayout::LabelRole)),
                     std::max(heightOf(m_form->itemAt(r, QFormLayout::FieldRole)), heightOf(m_form->itemAt(r, QFormLayout::SpanningRole))))
            + spacing;
    const int around = sizeHint().height() - m_panel->sizeHint().height();
    // A frame and a title bar come on top of the window's own height.
    if (around + everyRow <= shownOn->availableGeometry().height() - 40)
        return;
    struct Row
    {
        QLayoutItem* label;
        QLayoutItem* field;
        int height;
    };
    std::vector<Row> taken;
    int total = 0;
    for (int r = rows - 1; r >= 0; --r) {
        const QFormLayout::TakeRowResult row = m_form->takeRow(r);
        if (!row.labelItem && !row.fieldItem)
            continue;
        const int height = std::max(heightOf(row.labelItem), heightOf(row.fieldItem)) + spacing;
        taken.insert(taken.begin(), Row{row.labelItem, row.fieldItem, height});
        total += height;
    }
    delete m_form;
    auto* columns = new QHBoxLayout(m_panel);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);
    // The rows keep their order: down the left column, then down the right one.
    int filled = 0;
    for (const Row& row : taken) {
        QFormLayout* form = filled < (total + 1) / 2 ? left : right;
        filled += row.height;
        QWidget* label = row.label ? row.label->widget() : nullptr;
        QWidget* fieldWidget = row.field ? row.field->widget() : nullptr;
        QLayout* fieldLayout = row.field && !fieldWidget ? row.field->layout() : nullptr;
        if (label && fieldWidget)
            form->addRow(label, fieldWidget);
        else if (label && fieldLayout)
            form->addRow(label, fieldLayout);
        else if (fieldWidget)
            form->addRow(fieldWidget);
        else if (fieldLayout)
            form->addRow(fieldLayout);
        else if (label)
            form->addRow(label);
        // The items that wrapped widgets go; a layout is its own item and now belongs to the form.
        if (row.label && label)
            delete row.label;
        if (row.field && fieldWidget)
            delete row.field;
    }
    m_form = left;
    // The window's layout still holds the one-column size of the panel until it is told.
    m_panel->updateGeometry();
    layout()->invalidate();
    layout()->activate();
    const QSize wanted = sizeHint();
    resize(std::max(width(), wanted.width()), std::min(height(), wanted.height()));
}

void EditorForm::markChanged()
{
    if (!Otevirani)
        Zmeneno = true;
}

void EditorForm::setEditedRows(TMyIBDataSet* rows)
{
    m_rows = rows;
    if (m_binder || !rows)
        return;
    m_binder = new FieldBinder(rows, this);
    connect(m_binder, &FieldBinder::changed, this, &EditorForm::markChanged);
    // Values code puts into the row count too (a pick from a code list, a computed field), not
    // only what is typed into a bound control; rows shared with an owner change while this
    // editor is not shown, which is none of its business.
    connect(rows, &TMyIBDataSet::fieldChanged, this, [this] {
        if (isVisible())
            markChanged();
    });
    for (const auto& [edit, field] : std::as_const(m_pendingBindings))
        m_binder->bind(edit, field);
    m_pendingBindings.clear();
}

TMyIBDataSet* EditorForm::editedRows() const
{
    return m_rows.data();
}

QLabel* EditorForm::addRow(const QString& label, QWidget* control)
{
    auto* caption = new QLabel(label, m_panel);
    caption->setBuddy(control);
    control->setAccessibleName(label);
    m_form->addRow(caption, control);
    return caption;
}

QLineEdit* EditorForm::addText(const QString& field, const QString& label)
{
    auto* edit = new QLineEdit(m_panel);
    edit->setObjectName(QStringLiteral("ed") + field);
    addRow(label, edit);
    if (m_binder)
        m_binder->bind(edit, field);
    else
        m_pendingBindings.append({edit, field});
    return edit;
}

QLineEdit* EditorForm::addText(const QString& field, const QString& label, int maxLength)
{
    QLineEdit* edit = addText(field, label);
    edit->setMaxLength(maxLength);
    return edit;
}

DateEdit* EditorForm::addDate(const QString& field, const QString& label)
{
    auto* edit = new DateEdit(m_panel);
    edit->setObjectName(QStringLiteral("ed") + field);
    addRow(label, edit);
    binder()->bind(edit, field);
    edit->installEventFilter(this);
    return edit;
}

void EditorForm::addMandatory(const QString& field, const QString& message)
{
    m_mandatory.push_back({field, message});
}

QWidget* EditorForm::firstControl() const
{
    return m_binder ? m_binder->firstControl() : nullptr;
}

void EditorForm::focusField(QWidget* control)
{
    // A window manager hands the keyboard to the window it was last given to, which after a
    // message box or an opening from a list is not this one: typing would go to the list.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

bool EditorForm::PovinnePolozky()
{
    if (!m_binder)
        return true;
    m_binder->commit();
    QString message;
    if (QWidget* bad = m_binder->validate(&message)) {
        DialogService::instance().information(message);
        focusField(bad);
        return false;
    }
    for (const Mandatory& m : m_mandatory) {
        const QVariant value = m_rows && m_rows->hasField(m.field) ? m_rows->value(m.field) : QVariant();
        // Only text can be blank; an amount or a date that is there is given (an exact decimal
        // has no text of its own to ask).
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())) {
            DialogService::instance().information(m.message);
            focusField(m_binder->controlOf(m.field));
            return false;
        }
    }
    return true;
}

void EditorForm::setWritable(bool writable, const QString& whyNot)
{
    const QString why = whyNot.isEmpty() ? QStringLiteral("Záznam je otevřen pouze pro čtení.") : whyNot;
    setEnabledWhy(m_btnZapsat, writable, why);
    setEnabledWhy(m_btnZapsatDalsi, writable, why);
    setEnabledWhy(m_actionZapsat, writable, why);
    setEnabledWhy(m_actionZapsatDalsi, writable, why);
}

bool EditorForm::Zapsat()
{
    if (JenProCteni || !m_btnZapsat->isEnabled())
        return false;
    // Leaving the field being typed hands its text to the row.
    m_btnZapsat->setFocus();
    bool saved = false;
    {
        BusyCursor busy;
        saved = Ulozit();
    }
    if (!saved)
        return false;
    Zmeneno = false;
    afterSave();
    close();
    return true;
}

bool EditorForm::ZapsatDalsi()
{
    if (JenProCteni || !m_btnZapsatDalsi->isEnabled())
        return false;
    m_btnZapsatDalsi->setFocus();
    if (!Ulozit())
        return false;
    Zmeneno = false;
    afterSave();
    // The record is stored either way; without a fresh one there is nothing left to edit here.
    if (!beginNext())
        close();
    return true;
}

void EditorForm::closeEvent(QCloseEvent* event)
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
            afterSave();
        }
    }
    if (m_binder)
        m_binder->detach();
    discardUnsaved();
    TSabForm::closeEvent(event);
}

} // namespace kvoro
