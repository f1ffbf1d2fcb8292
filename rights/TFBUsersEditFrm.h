#pragma once

#include "framework/forms/TSabForm.h"

class QLineEdit;
class QPushButton;

namespace kvoro {

// Adds a user of the server's security database or changes a user's password.
class TFBUsersEditFrm : public TSabForm
{
    Q_OBJECT
public:
    // An empty name adds a new user; otherwise that user's password is changed.
    explicit TFBUsersEditFrm(const QString& existingUser = {}, QWidget* parent = nullptr);

    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    // "OK": checks the name, adds or changes the user through the security service; true when
    // done (the window closes).
    bool Ulozit();

signals:
    void userSaved(const QString& name);

private:
    bool m_isNew;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_btnOk;
};

} // namespace kvoro
