#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace kvoro {

// Button codes shared by every question: 0 yes, 1 no, 2 OK, 3 cancel, 4 abort, 5 retry, 6 ignore.
enum DialogButton { BtnYes = 0, BtnNo = 1, BtnOk = 2, BtnCancel = 3, BtnAbort = 4, BtnRetry = 5, BtnIgnore = 6 };

// Kinds of question: 0 warning, 1 question, 2 information; errors have their own window.
enum class DialogKind { Warning = 0, Question = 1, Information = 2, Error = 3, Report = 4, Input = 5, File = 6 };

// Everything the program shows or asks goes through one service, so that the GUI can show
// real windows while tests queue answers and read what was shown. No test ever blocks on a
// modal window.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // The error window: the program's sentence (already explained, see Chyba) and, under
    // "Více", the technical detail.
    virtual void error(const QString& message, const QString& detail) = 0;
    // A question or notice with the given buttons; returns the pressed button's code, or
    // BtnCancel when the window was closed.
    virtual int dialog(const QString& message, DialogKind kind, const QList<int>& buttons) = 0;
    // Appends a line to the message list window ("Výpis zpráv").
    virtual void report(const QString& line) = 0;
    // Input box; false when cancelled.
    virtual bool inputText(const QString& title, const QString& prompt, QString& text) = 0;
    // File and folder choices; empty when cancelled. `filter` uses "Popis (*.ext)" parts
    // separated by ";;".
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& suggested, const QString& filter) = 0;
    virtual QString existingFolder(const QString& title, const QString& folder) = 0;

    // Hourglass around long operations; nests.
    virtual void beginBusy() {}
    virtual void endBusy() {}

    // Shortcuts over dialog().
    void information(const QString& message) { dialog(message, DialogKind::Information, {BtnOk}); }
    void warning(const QString& message) { dialog(message, DialogKind::Warning, {BtnOk}); }
    int question(const QString& message, const QList<int>& buttons = {BtnYes, BtnNo})
    {
        return dialog(message, DialogKind::Question, buttons);
    }

    static DialogService& instance();
    // Installs a service (not owned); nullptr restores the silent default.
    static void setInstance(DialogService* service);
};

// The error dialog of the whole program: explains the common server messages, then shows.
void Chyba(const QString& message, const QString& detail = {});
// The sentence Chyba shows for a message and its server detail.
QString explainError(const QString& message, const QString& detail);
// The same for an exception: a data-layer error is explained by its kind, not by its text.
void Chyba(const QString& message, const std::exception& error);
QString explainError(const QString& message, const std::exception& error);
// Dialog(message, kind, buttons) → code of the pressed button.
int Dialog(const QString& message, DialogKind kind, const QList<int>& buttons);
// "Byly provedeny změny. Chcete je uložit?": 0 save, 1 discard, 3 stay.
int PotvrzeniNaUlozeni();
// Appends a line to the message list window unless it is there already.
void ZobrazitReport(const QString& line);
// Whether deletes must be confirmed: the main window's option "Dotazovat se před mazáním", true
// when there is no main window to ask.
bool DotazyMazani();
void setDeleteConfirmationSource(std::function<bool()> source);

// Shows the hourglass for the lifetime of the object.
class BusyCursor
{
public:
    BusyCursor() { DialogService::instance().beginBusy(); }
    ~BusyCursor() { DialogService::instance().endBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A record of one shown dialog, kept by recording services.
struct ShownDialog
{
    DialogKind kind;
    QString message;
    QString detail;
    int answer = -1;
};

// Without a GUI nothing can be asked: questions take queued answers, else the first offered
// button; texts and files take queued answers, else cancel. Everything shown is kept.
class RecordingDialogService : public DialogService
{
public:
    void error(const QString& message, const QString& detail) override;
    int dialog(const QString& message, DialogKind kind, const QList<int>& buttons) override;
    void report(const QString& line) override;
    bool inputText(const QString& title, const QString& prompt, QString& text) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& suggested, const QString& filter) override;
    QString existingFolder(const QString& title, const QString& folder) override;

    // Queued answers are used first, in order.
    void queueAnswer(int button) { m_answers.append(button); }
    // Answers for input boxes and file/folder dialogs; an empty string cancels.
    void queueText(const QString& text) { m_texts.append(text); }
    int pendingAnswers() const { return int(m_answers.size() + m_texts.size()); }
    const QList<ShownDialog>& shown() const { return m_shown; }
    QStringList messages() const;
    const QStringList& reportLines() const { return m_report; }
    void clear();

protected:
    virtual void record(const ShownDialog& dialog);

private:
    QString nextText();

    QList<int> m_answers;
    QStringList m_texts;
    QList<ShownDialog> m_shown;
    QStringList m_report;
};

} // namespace kvoro
