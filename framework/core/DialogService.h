#pragma once

#include <QString>
#include <QStringList>

namespace kvoro {

// Button codes shared by every question: 0 yes, 1 no, 2 OK, 3 cancel.
enum DialogButton { BtnYes = 0, BtnNo = 1, BtnOk = 2, BtnCancel = 3 };

enum class DialogKind { Information, Warning, Error, Question };

// Everything the program shows or asks goes through one service, so that the GUI can show
// real message boxes while tests queue answers and read what was shown.
class DialogService
{
public:
    virtual ~DialogService() = default;

    // Error dialog: the program's Czech sentence and, under "Více", the technical detail.
    virtual void error(const QString& message, const QString& detail = {}) = 0;
    virtual void information(const QString& message) = 0;
    virtual void warning(const QString& message) = 0;
    // Returns one of DialogButton; `buttons` lists the offered codes.
    virtual int question(const QString& message, const QList<int>& buttons = {BtnYes, BtnNo}) = 0;

    // Hourglass around long operations; nests.
    virtual void beginBusy() {}
    virtual void endBusy() {}

    static DialogService& instance();
    // Installs a service (not owned); nullptr restores the silent default.
    static void setInstance(DialogService* service);
};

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

// Without a GUI nothing can be asked: questions get the first offered button, the rest is
// written to the debug log. Also the base of the test service, which keeps a history.
class RecordingDialogService : public DialogService
{
public:
    void error(const QString& message, const QString& detail = {}) override;
    void information(const QString& message) override;
    void warning(const QString& message) override;
    int question(const QString& message, const QList<int>& buttons = {BtnYes, BtnNo}) override;

    // Queued answers are used first, in order; with none left the first offered button answers.
    void queueAnswer(int button) { m_answers.append(button); }
    int pendingAnswers() const { return int(m_answers.size()); }
    const QList<ShownDialog>& shown() const { return m_shown; }
    QStringList messages() const;
    void clear();

protected:
    virtual void record(const ShownDialog& dialog);

private:
    QList<int> m_answers;
    QList<ShownDialog> m_shown;
};

} // namespace kvoro
