#pragma once

#include "app/login/LoginValues.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kvoro {

class FbDatabase;
class IniFile;
class WaitPage;

// What the upgrade wizard works with besides the wizard itself.
struct UpdateContext
{
    FbDatabase* oldDatabase = nullptr; // the connected database of the old version
    LoginValues login; // how the old one was opened; the new one opens the same way
    IniFile* ini = nullptr; // where the new database is registered
    QString programFolder; // where the shipped backup lies
    // Switches the program's connection to the new database; false with the server's text.
    std::function<bool(const LoginValues& values, QString* error)> connect;
};

// "Update databáze": creates a new, empty database of the current version from the shipped
// backup, moves the old database's data into it (SchemaTransfer), registers it and switches the
// connection to it. The old database stays as it was. Modal.
class TaUpdateDBForm : public QDialog
{
    Q_OBJECT
public:
    enum Page { StartPage, CreatePage, TransferPage, WaitingPage };

    TaUpdateDBForm(int oldVersion, UpdateContext context, QWidget* parent = nullptr);

    int oldVersion() const { return m_oldVersion; }
    Page currentPage() const;
    bool isBusy() const { return m_busy; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showPage(Page page);
    void updateButtons();
    void back();
    void next();
    void browse();
    void create();
    void transfer();
    // Runs the transfer into the new database; false after a shown failure.
    bool transferData(FbDatabase& newDatabase, QStringList& warnings);
    void finish(const QStringList& warnings);
    void setBusy(bool busy);

    int m_oldVersion;
    UpdateContext m_context;
    bool m_busy = false;
    bool m_created = false;
    QStackedWidget* m_pages;
    WaitPage* m_waitPage;
    QLineEdit* m_description;
    QLineEdit* m_file;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLabel* m_transferResult;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_cancel;
};

} // namespace kvoro
