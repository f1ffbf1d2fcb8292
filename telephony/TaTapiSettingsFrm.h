#pragma once

#include "framework/forms/TSabForm.h"
#include "telephony/TelephonySettings.h"

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace kvoro {

class ExchangeTelephony;

// "Nastavení telefonu": the exchange, its login and the line this workstation watches and dials
// from, chosen from the lines the exchange lists. "OK" stores them in kvoro.ini and opens the
// line at once.
class TaTapiSettingsFrm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaTapiSettingsFrm(QWidget* parent = nullptr);
    ~TaTapiSettingsFrm() override;

    // Asks the exchange typed in the boxes for its lines.
    void loadLines();
    bool accept();

private:
    void showLines(const QStringList& lines);
    TelephonySettings typedSettings() const;

    TelephonySettings m_settings;
    QListWidget* m_lines;
    QLineEdit* m_server;
    QSpinBox* m_port;
    QLineEdit* m_user;
    QLineEdit* m_secret;
    QLineEdit* m_context;
    QLineEdit* m_prefix;
    QLabel* m_status;
    std::unique_ptr<ExchangeTelephony> m_probe;
};

} // namespace kvoro
