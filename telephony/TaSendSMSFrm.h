#pragma once

#include "framework/forms/TSabForm.h"
#include "telephony/SmsSettings.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace kvoro {

class IniFile;
class SmsQueue;

// "Odeslání SMS": a text for one recipient handed to the SMS server's queue ("Nová zpráva"), the
// server's queue and history, and how to reach it ("Nastavení", saved whenever the page is left).
class TaSendSMSFrm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaSendSMSFrm(QWidget* parent = nullptr);
    ~TaSendSMSFrm() override;

    bool Poslat();
    bool saveSettings();
    void testConnection();
    void refreshQueue();
    void refreshHistory();

private:
    SmsSettings typedSettings() const;
    void showSettings(const SmsSettings& settings);
    void pageChanged(int index);
    void updateCount();
    SmsQueue& queue();
    void refreshGrid(QTableWidget* grid, QList<QVariantList> (SmsQueue::*read)(), const QList<int>& columns, const QString& failure);

    std::unique_ptr<IniFile> m_ini;
    QString m_defaultPassword;
    std::unique_ptr<SmsQueue> m_queue;
    QTabWidget* m_pages;
    int m_lastPage = 0;
    QLineEdit* m_number;
    QPlainTextEdit* m_text;
    QLabel* m_count;
    QTableWidget* m_queueGrid;
    QTableWidget* m_historyGrid;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QComboBox* m_method;
    QCheckBox* m_confirm;
    QCheckBox* m_ident;
    QCheckBox* m_flash;
};

} // namespace kvoro
