/*
 * A dialog that adds a server user or changes an existing user's password. The constructor fixes
 * the mode by whether a name was passed. Ulozit checks the input, connects through
 * PripojitSecurityService, and adds or modifies the user with FbServices. It then clears the
 * password, emits userSaved and closes, so listeners can reload their user lists on that signal.
 */
#include "rights/TFBUsersEditFrm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbServices.h"
#include "rights/RightsAdmin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvoro {

TFBUsersEditFrm::TFBUsersEditFrm(const QString& existingUser, QWidget* parent) : TSabForm(parent), m_isNew(existingUser.isEmpty())
{
    setObjectName(QStringLiteral("TFBUsersEditFrm"));
    setWindowTitle(m_isNew ? QStringLiteral("Přidání uživatelského přihlášení") : QStringLiteral("Oprava uživatelského přihlášení"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);

    auto* form = new QFormLayout;
    m_user = new QLineEdit(existingUser, this);
    m_user->setObjectName(QStringLiteral("EditUzivatel"));
    // Caps what can be typed. Whether the name is valid is still decided by normalizedUserName in
    // Ulozit.
    m_user->setMaxLength(31);
    m_user->setReadOnly(!m_isNew);
    // Upper-cases the name as it is typed. setText would move the cursor to the end, so the
    // position is saved and put back. textEdited fires only for user edits, so this setText does
    // not trigger the handler again.
    connect(m_user, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int position = m_user->cursorPosition();
        m_user->setText(text.toUpper());
        m_user->setCursorPosition(position);
    });
    auto* userLabel = new QLabel(QStringLiteral("Uživatelské jméno:"), this);
    userLabel->setBuddy(m_user);
    m_user->setAccessibleName(QStringLiteral("Uživatelské jméno"));
    form->addRow(userLabel, m_user);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EditHeslo"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* passwordLabel = new QLabel(QStringLiteral("Heslo:"), this);
    passwordLabel->setBuddy(m_password);
    m_password->setAccessibleName(QStringLiteral("Heslo"));
    form->addRow(passwordLabel, m_password);

    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnOk->setObjectName(QStringLiteral("BtnOK"));
    m_btnOk->setAccessibleName(QStringLiteral("OK"));
    m_btnOk->setDefault(true);
    auto* btnStorno = new QPushButton(QStringLiteral("Storno"), this);
    btnStorno->setObjectName(QStringLiteral("BtnStorno"));
    btnStorno->setAccessibleName(QStringLiteral("Storno"));
    connect(m_btnOk, &QPushButton::clicked, this, [this] { Ulozit(); });
    connect(btnStorno, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(btnStorno);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(380, 120);
    // A known user's name is fixed: what is changed is the password.
    QTimer::singleShot(0, this, [this] { (m_isNew ? m_user : m_password)->setFocus(); });
}

bool TFBUsersEditFrm::Ulozit()
{
    // An empty result from normalizedUserName means the typed name is not acceptable.
    const QString name = FbServices::normalizedUserName(m_user->text());
    if (name.isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Neplatné uživatelské jméno."));
        m_user->setFocus();
        return false;
    }
    // A password is required only for a new user. For an existing user, whatever is in the field,
    // even empty, goes to modifyUser.
    if (m_isNew && m_password->text().isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Heslo musí být zadáno."));
        m_password->setFocus();
        return false;
    }
    FbServiceParams params;
    // On failure PripojitSecurityService has already shown the reason, so nothing more is shown
    // here.
    if (!PripojitSecurityService(params))
        return false;
    FbServices::User user;
    user.name = name;
    try {
        FbServices services(params);
        if (m_isNew) {
            services.addUser(user, m_password->text());
        } else {
            // The other data of the user (names, admin flag) stay as they are.
            for (const FbServices::User& known : services.users()) {
                if (known.name == name)
                    user = known;
            }
            services.modifyUser(user, m_password->text());
        }
    } catch (const FbError& e) {
        Chyba(m_isNew ? QStringLiteral("Nelze přidat uživatele.") : QStringLiteral("Nelze změnit uživatele."), e.text());
        return false;
    }
    // The field is emptied before userSaved is emitted and the window closes.
    m_password->clear();
    emit userSaved(name);
    close();
    return true;
}

} // namespace kvoro
