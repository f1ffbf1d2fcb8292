/*
 * Builds a name box with a "..." button for choosing a company into one key field of a dataset
 * row. pick opens a list in selection mode, and the chosen ID comes back through transferValue
 * into setCompany. setCompany writes the name, then the key, then emits companySet. Typing in the
 * box clears the key, so the typed text serves as a search condition for the next pick. The editor
 * is the QObject parent and is held with QPointer, so later calls check that it still exists.
 */
#include "masterdata/CompanyPicker.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/EditorForm.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

CompanyPicker::CompanyPicker(EditorForm* editor, TMyIBDataSet* rows, const QString& keyField, const QString& nameField,
                             const QString& buttonName)
    : QObject(editor), m_editor(editor), m_rows(rows), m_keyField(keyField), m_nameField(nameField)
{
    // The row widget belongs to the editor's panel, so it is destroyed with the form.
    m_row = new QWidget(editor->Panel());
    auto* layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new QLineEdit(m_row);
    m_box->setObjectName(QStringLiteral("ed") + nameField);
    m_button = new QPushButton(QStringLiteral("..."), m_row);
    m_button->setObjectName(buttonName);
    m_button->setToolTip(QStringLiteral("Vybrat firmu"));
    m_button->setAccessibleName(QStringLiteral("Vybrat firmu"));
    // Without this, Enter in the editor could press "..." as the default button.
    m_button->setAutoDefault(false);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_button);
    // The quick keys of a box with a list (F2, Ctrl+Enter) press this button.
    m_box->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(m_button));
    // The box is bound to the name field only when the editor has a binder; otherwise it shows no
    // row value.
    if (editor->binder())
        editor->binder()->bind(m_box, nameField);
    connect(m_button, &QPushButton::clicked, this, &CompanyPicker::pick);
    // textEdited fires only on user typing, not on setText from the binder, so loading a row never
    // clears its key.
    connect(m_box, &QLineEdit::textEdited, this, [this] {
        if (m_rows && m_rows->isOpen() && !m_rows->value(m_keyField).isNull()) {
            // The row is put into edit mode before the key is written.
            if (!m_rows->isEditing())
                m_rows->edit();
            m_rows->setValue(m_keyField, QVariant());
        }
    });
}

QLabel* CompanyPicker::addRow(QFormLayout* form, const QString& label)
{
    auto* caption = new QLabel(label, form->parentWidget());
    // The buddy lets the label's mnemonic focus the box.
    caption->setBuddy(m_box);
    m_box->setAccessibleName(label);
    form->addRow(caption, m_row);
    return caption;
}

QVariant CompanyPicker::company() const
{
    // A closed or missing dataset reads as no company.
    return m_rows && m_rows->isOpen() ? m_rows->value(m_keyField) : QVariant();
}

void CompanyPicker::pick()
{
    // Nothing opens while the editor is read-only or has no open row to write into.
    if (!m_editor || !m_rows || !m_rows->isOpen() || m_editor->JenProCteni)
        return;
    ListSelection selection;
    selection.target = this;
    // The box shows the company picked last; only a name typed since is a search.
    const QString typed = m_box->text();
    // A typed name searches only while no company is picked. Otherwise the custom condition
    // applies if one is set, and the role's condition if not.
    if (m_searchByName && company().isNull() && !typed.trimmed().isEmpty())
        selection.condition = companyPickCondition(typed);
    else if (m_condition)
        selection.condition = m_condition();
    else
        selection.condition = companyPickCondition(QString(), m_role);
    if (!openListForSelection(m_list, selection, m_editor->handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam firem."));
}

void CompanyPicker::setCompany(const QVariant& id)
{
    if (!m_rows || !m_rows->isOpen())
        return;
    FbDatabase* database = m_rows->database();
    try {
        // The value changes below need the row in edit mode.
        if (!m_rows->isEditing())
            m_rows->edit();
        // The name first: whoever follows the key sees the row complete.
        if (m_writesName)
            m_rows->setValue(m_nameField, id.isNull() || !database
                                              ? QVariant()
                                              : database->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"),
                                                                      {{QStringLiteral("ID"), id}}));
        // Any failure in edit, lookup or setValue is reported and skips the signal, so companySet
        // always means the key was written.
        m_rows->setValue(m_keyField, id);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), e);
        return;
    }
    Q_EMIT companySet(id);
}

void CompanyPicker::transferValue(const QVariant& value, int)
{
    // The selected value is converted to a 64-bit integer before it is written; the mark argument
    // is ignored.
    setCompany(value.toLongLong());
    if (m_editor && m_editor->isVisible()) {
        // The list is a separate window, so the editor is brought back to the front and focus
        // returns to the box.
        m_editor->raise();
        m_editor->activateWindow();
    }
    m_box->setFocus(Qt::OtherFocusReason);
}

} // namespace kvoro
