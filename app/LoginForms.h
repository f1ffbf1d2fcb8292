#pragma once

#include "app/login/LoginValues.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QLabel;
class QTableWidget;
class QPushButton;
class QToolButton;

namespace kvoro {

class IniFile;

// "Registrované databáze": the databases registered in kvoro.ini, to pick one or to register,
// create and unregister databases.
class TaDatabaseListForm : public QDialog
{
    Q_OBJECT
public:
    explicit TaDatabaseListForm(IniFile& ini, QWidget* parent = nullptr);

    QString chosenDescription() const { return m_description; }
    QString chosenPath() const { return m_path; }
    QTableWidget* grid() const { return m_grid; }

    void reload();
    // "Zapsat": the selected row becomes the default and the section is written anew.
    void confirm();
    void unregisterSelected();
    void registerNew();

private:
    IniFile& m_ini;
    QTableWidget* m_grid;
    QPushButton* m_unregister;
    QString m_description;
    QString m_path;
};

// "Registrace databáze": registers an existing database file under a description.
class TaDBRegisterForm : public QDialog
{
    Q_OBJECT
public:
    explicit TaDBRegisterForm(IniFile& ini, QWidget* parent = nullptr);
    QLineEdit* databaseEdit() const { return m_database; }
    QLineEdit* descriptionEdit() const { return m_description; }
    // "Registrovat"; true when registered (the form then closes).
    bool registerDatabase();

private:
    void browse();

    IniFile& m_ini;
    QLineEdit* m_database;
    QLineEdit* m_description;
};

// Shows the database list modally; true with the chosen row when confirmed with "Zapsat".
bool ShowDatabaseList(IniFile& ini, QString& description, QString& path, QWidget* parent = nullptr);

// "Přihlášení k systému".
class TaPrihlaseniForm : public QDialog
{
    Q_OBJECT
public:
    // `connect` logs in with the values; true closes the form. On false a non-empty `error` is
    // the server's text still to be shown (a refusal that was shown already leaves it empty).
    using Connector = std::function<bool(const LoginValues& values, QString& error)>;

    TaPrihlaseniForm(LoginValues values, IniFile& ini, Connector connect, QWidget* parent = nullptr);

    const LoginValues& values() const { return m_values; }
    // "OK": connects; true when connected (the form then closes).
    bool confirm();
    void chooseDatabase();
    // Runs the form modally until the user is logged in or gives up. The form hides while it
    // connects, and hiding ends a modal loop: after a refused login the form runs again.
    int run();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateRoleRow();
    // The database's name or path as far as the box holds it, its file name and folder end
    // always; the whole path in the tool tip.
    void showDatabase();

    LoginValues m_values;
    IniFile& m_ini;
    Connector m_connect;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_database;
    QLineEdit* m_role;
    QLabel* m_roleLabel;
    bool m_runAgain = false;
};

} // namespace kvoro
