/*
 * Keeps an editor's look-up datasets together with the message each shows when it cannot be read.
 * addComboWithCondition builds a form row of combo box and "..." button, binds the combo through
 * the editor's binder, and routes the button to pick. reopen and reopenAll read look-ups again
 * through readFor and readWith, which fill every select parameter from a value source. The
 * editor's record must therefore be open before reopening for the parameters to carry values.
 */
#include "framework/forms/RecordLookups.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kvoro {

RecordLookups::RecordLookups(TSabEdit* editor) : QObject(editor), m_editor(editor)
{
}

TMyIBDataSet* RecordLookups::add(const QString& name, const QString& select, const QString& failure)
{
    // Each look-up uses the database of the editor's record and is parented to the editor, so it
    // is destroyed with it.
    auto* lookup = new TMyIBDataSet(m_editor->IBDataEdit()->database(), m_editor);
    lookup->setObjectName(name);
    lookup->setSelectSql(select);
    // The failure text is stored beside the pointer because reopen later finds it by that pointer.
    m_lookups.push_back({lookup, failure});
    return lookup;
}

QComboBox* RecordLookups::addCombo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup,
                                   const QString& display, const QString& listClass, const QString& listCondition, const QString& comboName,
                                   const QString& buttonName)
{
    // The fixed condition is wrapped in a function returning it, so both kinds of combo share one
    // builder and one click handler.
    return addComboWithCondition(
        form, field, label, lookup, display, listClass, [listCondition] { return listCondition; }, comboName, buttonName);
}

QComboBox* RecordLookups::addComboWithCondition(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup,
                                                const QString& display, const QString& listClass,
                                                const std::function<QString()>& listCondition, const QString& comboName,
                                                const QString& buttonName)
{
    // The widgets belong to the form layout's widget, or to the editor's panel while the layout is
    // not yet installed on one.
    QWidget* owner = form->parentWidget() ? form->parentWidget() : m_editor->Panel();
    auto* box = new QComboBox(owner);
    // With no name given, field "ID_RIDICI" gives the combo "cbID_RIDICI" and the button
    // "BtnID_RIDICI".
    box->setObjectName(comboName.isEmpty() ? QStringLiteral("cb") + field : comboName);
    box->setMaxVisibleItems(20);
    // Room for a usual name ("Novák Jan", "1AB 2345 - Scania R 450") whatever the column leaves.
    box->setMinimumContentsLength(22);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* button = new QPushButton(QStringLiteral("..."), owner);
    // The button shows three dots: the combo box gets the width, not a button as wide as it.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
    button->setObjectName(buttonName.isEmpty() ? QStringLiteral("Btn") + field : buttonName);
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoDefault(false);
    // The button is stored on the combo as a property, so buttonOf can find it from the combo
    // alone.
    box->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    auto* row = new QWidget(owner);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 1);
    layout->addWidget(button);
    auto* caption = new QLabel(label, owner);
    caption->setBuddy(box);
    box->setAccessibleName(label);
    form->addRow(caption, row);
    // The combo writes the look-up's ID column into `field` and shows the look-up's `display`
    // column.
    m_editor->binder()->bind(box, field, lookup, QStringLiteral("ID"), display);
    connect(button, &QPushButton::clicked, this,
            [this, listClass, field, listCondition] { pick(listClass, field, listCondition ? listCondition() : QString()); });
    return box;
}

QPushButton* RecordLookups::buttonOf(QWidget* combo)
{
    // Returns null for a null combo, a combo without the property, or a property holding something
    // other than a push button.
    return combo ? qobject_cast<QPushButton*>(combo->property(kCodeListButtonProperty).value<QObject*>()) : nullptr;
}

bool RecordLookups::reopen(TMyIBDataSet* lookup)
{
    QString failure;
    // The loop does not stop at a match, so a look-up added twice takes its last failure text. A
    // look-up never added gets an empty text, and readWith then shows its default message.
    for (const Lookup& l : m_lookups) {
        if (l.data == lookup)
            failure = l.failure;
    }
    return readFor(lookup, m_editor->IBDataEdit(), failure);
}

bool RecordLookups::readFor(TMyIBDataSet* lookup, const TMyIBDataSet* record, const QString& failure)
{
    return readWith(
        lookup,
        [record](const QString& name) { return record->isOpen() && record->hasField(name) ? record->value(name) : QVariant(); },
        failure);
}

bool RecordLookups::readWith(TMyIBDataSet* lookup, const std::function<QVariant(const QString&)>& parameter,
                             const QString& failure)
{
    try {
        // The look-up is closed and an active transaction committed before the parameters change,
        // so the new read does not run in the old transaction.
        lookup->close();
        if (lookup->transaction()->isActive())
            lookup->transaction()->commit();
        for (const QString& name : lookup->paramNames())
            lookup->setParam(name, parameter(name));
        // Every row is fetched at once after opening, so the combo has the whole list.
        lookup->open();
        lookup->fetchAll();
        return true;
    } catch (const std::exception& e) {
        // The editor stays usable without the choice.
        Chyba(failure.isEmpty() ? QStringLiteral("Seznam nelze otevřít.") : failure, errorText(e));
        return false;
    }
}

void RecordLookups::reopenAll()
{
    // Each look-up is read separately: one that fails shows its message and the rest are still
    // read.
    for (const Lookup& l : m_lookups)
        reopen(l.data);
}

void RecordLookups::pick(const QString& listClass, const QString& field, const QString& condition)
{
    TMyIBDataSet* record = m_editor->IBDataEdit();
    // On a closed record or a read-only editor the button does nothing.
    if (!record->isOpen() || m_editor->JenProCteni)
        return;
    // The record is put into edit before the picker opens, so the picked key can be written into
    // it.
    if (!record->isEditing())
        record->edit();
    ListSelection selection;
    selection.dataset = record;
    selection.field = field;
    selection.condition = condition;
    // When the registered list cannot be opened, only the generic message is shown and the record
    // stays in edit.
    if (!openListForSelection(listClass, selection, m_editor->handle()))
        Chyba(QStringLiteral("Seznam nelze otevřít."));
}

} // namespace kvoro
