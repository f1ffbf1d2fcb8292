#pragma once

#include "framework/core/DialogService.h"

#include <QPointer>

namespace kvoro {

class MessageListWindow;

// While a window the user works in is open during a long operation, it shows the arrow instead
// of the operation's hourglass.
class ArrowWhileBusy
{
public:
    ArrowWhileBusy();
    ~ArrowWhileBusy();
    ArrowWhileBusy(const ArrowWhileBusy&) = delete;
    ArrowWhileBusy& operator=(const ArrowWhileBusy&) = delete;

private:
    bool m_busy;
};

// Loads Qt's own Czech texts (file and print dialogs, standard buttons, a line edit's menu) into
// the application; false when the translations are not installed, and the dialogs stay English.
bool installQtTranslations();

// The dialog service of the running program: real, modal windows parented to the active window.
// The program installs one with DialogService::setInstance() once the QApplication exists and
// destroys it before the QApplication (it owns "Výpis zpráv").
class GuiDialogService : public DialogService
{
public:
    GuiDialogService();
    ~GuiDialogService() override;
    GuiDialogService(const GuiDialogService&) = delete;
    GuiDialogService& operator=(const GuiDialogService&) = delete;

    // ErrorWindow: "OK" and, when there is a detail, "Více".
    void error(const QString& message, const QString& detail) override;
    // The platform's message box for the standard button sets (see standardButtonSet), our own
    // QuestionWindow for any other combination.
    int dialog(const QString& message, DialogKind kind, const QList<int>& buttons) override;
    // Appends to "Výpis zpráv" unless the line is there; shows the window, with a beep when it
    // was hidden.
    void report(const QString& line) override;
    bool inputText(const QString& title, const QString& prompt, QString& text) override;
    // The filter may also be in the old "Popis|*.ext" form (see qtFileFilter).
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    // A typed name without a suffix gets the one of the chosen filter.
    QString saveFileName(const QString& title, const QString& suggested, const QString& filter) override;
    QString existingFolder(const QString& title, const QString& folder) override;
    // Hourglass override cursor; nested calls keep it until the outermost endBusy(). Windows
    // shown meanwhile get the arrow back while they are open.
    void beginBusy() override;
    void endBusy() override;

    // "Výpis zpráv", or nullptr before the first report.
    MessageListWindow* reportWindow() const;

private:
    QPointer<MessageListWindow> m_report;
    int m_busy = 0;
};

} // namespace kvoro
