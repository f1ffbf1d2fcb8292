/*
 * A dialog that creates an SQL role, or shows an existing one read-only, depending on whether the
 * constructor got a name. The constructor builds the name field, the owner label and the buttons.
 * Ulozit validates the name, creates the role through rightsadmin::createRole and then announces
 * the change to other windows. The window deletes itself when closed.
 */
#include "rights/TaRoleEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "rights/RightsAdmin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TaRoleEditForm::TaRoleEditForm(const QString& existingRole, QWidget* parent) : TSabForm(parent)
{
    // Everything that differs between the two modes hangs on this flag: the title, whether the
    // name can be edited, and whether "Zapsat" is enabled.
    const bool isNew = existingRole.isEmpty();
    setObjectName(QStringLiteral("TaRoleEditForm"));
    setWindowTitle(isNew ? QStringLiteral("Nová role") : QStringLiteral("Editace role"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);

    auto* form = new QFormLayout;
    m_name = new QLineEdit(existingRole, this);
    m_name->setObjectName(QStringLiteral("EditNazev"));
    m_name->setMaxLength(31);
    m_name->setReadOnly(!isNew);
    // Role names are upper case; what is typed is shown as it will be stored.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on user edits, so the setText here does not call this lambda
        // again. Restoring the saved position keeps the caret where the user was typing, not at
        // the end.
        const int position = m_name->cursorPosition();
        m_name->setText(text.toUpper());
        m_name->setCursorPosition(position);
    });
    auto* nameLabel = new QLabel(QStringLiteral("Název role:"), this);
    nameLabel->setBuddy(m_name);
    m_name->setAccessibleName(QStringLiteral("Název role"));
    form->addRow(nameLabel, m_name);

    FormHost* host = FormHost::instance();
    FbDatabase* database = host ? host->database() : nullptr;
    // The owner shown is the connected database user, upper-cased. With no host or no database it
    // stays blank.
    m_owner = new QLabel(database ? database->userName().toUpper() : QString(), this);
    m_owner->setObjectName(QStringLiteral("LabelVlastnik"));
    auto* ownerLabel = new QLabel(QStringLiteral("Vlastník:"), this);
    ownerLabel->setBuddy(m_owner);
    m_owner->setAccessibleName(QStringLiteral("Vlastník"));
    form->addRow(ownerLabel, m_owner);

    m_btnZapsat = new QPushButton(QStringLiteral("Zapsat"), this);
    m_btnZapsat->setObjectName(QStringLiteral("BtnZapsat"));
    m_btnZapsat->setAccessibleName(QStringLiteral("Zapsat"));
    // Shown roles keep the button disabled, and Ulozit checks the same state, so pressing Enter on
    // the default button cannot create anything.
    m_btnZapsat->setEnabled(isNew);
    m_btnZapsat->setDefault(true);
    auto* btnStorno = new QPushButton(QStringLiteral("Storno"), this);
    btnStorno->setObjectName(QStringLiteral("BtnStorno"));
    btnStorno->setAccessibleName(QStringLiteral("Storno"));
    connect(m_btnZapsat, &QPushButton::clicked, this, [this] { Ulozit(); });
    connect(btnStorno, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnZapsat);
    buttons->addWidget(btnStorno);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(360, 120);
}

bool TaRoleEditForm::Ulozit()
{
    // Used as the mode check: for an existing role this returns false before any validation or
    // database work.
    if (!m_btnZapsat->isEnabled())
        return false;
    const QString name = m_name->text().trimmed();
    const QString error = roleNameError(name);
    if (!error.isEmpty()) {
        DialogService::instance().warning(error);
        m_name->setFocus();
        return false;
    }
    FormHost* host = FormHost::instance();
    FbDatabase* database = host ? host->database() : nullptr;
    // A missing or disconnected database ends the save with false. The dialog stays open so the
    // user can retry.
    if (!requireConnectedDatabase(database))
        return false;
    try {
        rightsadmin::createRole(*database, name);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Chyba při vytváření role."), e.text());
        return false;
    }
    // Other windows are told about the new role only after createRole succeeded. A thrown FbError
    // returns earlier with the dialog still open.
    RozeslatZpravu(PRAVA_ROLE_CHANGE, 0, handle());
    close();
    return true;
}

} // namespace kvoro
