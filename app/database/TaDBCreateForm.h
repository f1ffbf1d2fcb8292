#pragma once

#include <QDialog>

class QLineEdit;
class QStackedWidget;

namespace kvoro {

class IniFile;
class WaitPage;

// "Vytvoření čisté databáze": a new, empty database restored from the shipped backup, registered
// under its description (which also makes it the default). Modal.
class TaDBCreateForm : public QDialog
{
    Q_OBJECT
public:
    TaDBCreateForm(IniFile& ini, const QString& programFolder, QWidget* parent = nullptr);

    // The shipped backup found when the form was shown; empty when none.
    QString backupFile() const { return m_backupFile; }
    bool isBusy() const { return m_busy; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void locateBackup();
    void browse();
    void create();

    IniFile& m_ini;
    QString m_programFolder;
    QString m_backupFile;
    bool m_located = false;
    bool m_busy = false;
    QStackedWidget* m_pages;
    QWidget* m_inputPage;
    WaitPage* m_waitPage;
    QLineEdit* m_database;
    QLineEdit* m_description;
    QLineEdit* m_user;
    QLineEdit* m_password;
};

} // namespace kvoro
