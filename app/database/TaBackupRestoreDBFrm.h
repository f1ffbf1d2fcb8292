#pragma once

#include "app/login/LoginValues.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kvoro {

class IniFile;
class WaitPage;

// "Zálohování databáze" and "Obnovení databáze ze zálohy": one window for both directions,
// prefilled with the current database, the last backup file and the login. Not modal; the
// backup file is remembered in kvoro.ini whenever the window closes.
class TaBackupRestoreDBFrm : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Backup = 0, Restore = 1 };

    TaBackupRestoreDBFrm(Kind kind, IniFile& ini, const LoginValues& login, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isBusy() const { return m_busy; }
    // The default of [BACKUP_RESTORE] BACKUP_FILE.
    static QString defaultBackupFile();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void browseBackup();
    void browseDatabase();
    void run();
    void rememberBackupFile();

    Kind m_kind;
    IniFile& m_ini;
    bool m_busy = false;
    QStackedWidget* m_pages;
    QWidget* m_inputPage;
    WaitPage* m_waitPage;
    QLineEdit* m_database;
    QLineEdit* m_backupFile;
    QLineEdit* m_user;
    QLineEdit* m_password;
};

} // namespace kvoro
