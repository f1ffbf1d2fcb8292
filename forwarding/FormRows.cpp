/*
 * Adds labelled rows to a QFormLayout: each control gets its label as buddy and accessible name.
 * boundText also creates a line edit, optionally length-limited, and binds it to a record field.
 */
#include "forwarding/FormRows.h"

#include "framework/forms/FieldBinder.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kvoro {

QLabel* labelledRow(QFormLayout* form, const QString& label, QWidget* control)
{
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(control);
    control->setAccessibleName(label);
    form->addRow(caption, control);
    return caption;
}

QLineEdit* boundText(FieldBinder& binder, QFormLayout* form, const QString& field, const QString& label, int maxLength)
{
    auto* edit = new QLineEdit(form->parentWidget());
    // The "ed" prefix plus the field name, e.g. "edROK", gives each bound edit a predictable
    // object name.
    edit->setObjectName(QStringLiteral("ed") + field);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    labelledRow(form, label, edit);
    binder.bind(edit, field);
    return edit;
}

} // namespace kvoro
