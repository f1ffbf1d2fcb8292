#pragma once

#include "framework/forms/TSabForm.h"
#include "masterdata/VatPayerCheck.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvoro {

// "Ověřit plátce DPH": the whole address book checked against the tax administration's service
// for the reliability of VAT payers, in calls of at most 100 numbers, with progress and "Storno".
// Numbers checked today are not asked again. A failure only leaves the status unknown.
class TaOvereniPlatcuDphForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaOvereniPlatcuDphForm(QWidget* parent = nullptr);

    // Runs the check; the outcome is shown in the window.
    VatPayerCheck::Outcome overit();
    void storno() { m_cancel = true; }
    bool isRunning() const { return m_running; }

    // The service's address: the setting [DPH] AdresaSluzby, else the public one.
    static QString serviceAddress();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_text;
    QProgressBar* m_progress;
    QPushButton* m_start;
    QPushButton* m_stop;
    bool m_cancel = false;
    bool m_running = false;
};

} // namespace kvoro
