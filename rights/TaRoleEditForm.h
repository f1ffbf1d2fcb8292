#pragma once

#include "framework/forms/TSabForm.h"

class QLineEdit;
class QLabel;
class QPushButton;

namespace kvoro {

// "Nová role": creates an SQL role, the rights group users log in with. Opened on an existing
// role ("Editace role") it only shows it.
class TaRoleEditForm : public TSabForm
{
    Q_OBJECT
public:
    // An empty name makes a new role.
    explicit TaRoleEditForm(const QString& existingRole = {}, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    // Checks the name, creates the role and commits; true when created (the window closes).
    bool Ulozit();

private:
    QLineEdit* m_name;
    QLabel* m_owner;
    QPushButton* m_btnZapsat;
};

} // namespace kvoro
