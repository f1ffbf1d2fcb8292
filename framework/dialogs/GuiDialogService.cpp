/*
 * Implements DialogService with real modal Qt windows. Every window is created on the heap,
 * parented to the active modal or active window, and run through runModal. runModal swaps the busy
 * hourglass for the arrow, brings the window forward, runs exec and reads the answer only if the
 * window still exists. Questions whose buttons form a standard set go to QMessageBox, and any
 * other set goes to QuestionWindow. Reports collect in one MessageListWindow that the service
 * owns. beginBusy and endBusy nest through one counter.
 */
#include "framework/dialogs/GuiDialogService.h"

#include "framework/dialogs/DialogRules.h"
#include "framework/dialogs/ErrorWindow.h"
#include "framework/dialogs/MessageListWindow.h"
#include "framework/dialogs/QuestionWindow.h"
#include "framework/dialogs/WindowText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <optional>

namespace kvoro {

// Remembers whether any override cursor is active now. It then pushes the arrow onto Qt's override
// stack, and the destructor pops only what it pushed.
ArrowWhileBusy::ArrowWhileBusy() : m_busy(QGuiApplication::overrideCursor() != nullptr)
{
    if (m_busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

ArrowWhileBusy::~ArrowWhileBusy()
{
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
}

namespace {

QWidget* dialogParent()
{
    // A question asked from inside an open modal dialog is parented to that dialog, so it opens
    // above it and not behind.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Runs a window modally and reads the answer from it. The window lives on the heap under its
// parent: if the parent goes away while the window is open, the guard tells us instead of a
// double delete, and the answer is `closed`.
template <class Window, class Read, class Result>
Result runModal(Window* window, Read read, Result closed)
{
    // A question asked during a long operation must not wear the hourglass.
    ArrowWhileBusy arrow;
    // The guard becomes null if the parent deletes the window during exec, so it is never deleted
    // twice.
    QPointer<Window> guard(window);
    // The question takes the keyboard even when the window it belongs to did not have it.
    QMetaObject::invokeMethod(
        window,
        [window] {
            // Queued, so it runs inside the event loop that exec starts, after the window is
            // shown.
            window->raise();
            window->activateWindow();
        },
        Qt::QueuedConnection);
    const int result = guard->exec();
    // A window destroyed while open answers `closed`. Otherwise the caller's reader takes the
    // answer from the live window.
    Result answer = guard ? read(guard.data(), result) : closed;
    // Deleting a null guard does nothing, so this line covers both outcomes.
    delete guard.data();
    return answer;
}

QMessageBox::StandardButton qtButton(int code)
{
    switch (code) {
    case BtnYes:
        return QMessageBox::Yes;
    case BtnNo:
        return QMessageBox::No;
    case BtnOk:
        return QMessageBox::Ok;
    case BtnCancel:
        return QMessageBox::Cancel;
    case BtnAbort:
        return QMessageBox::Abort;
    case BtnRetry:
        return QMessageBox::Retry;
    case BtnIgnore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon qtIcon(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Question:
        return QMessageBox::Question;
    case DialogKind::Error:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Information;
    }
}

// Example: [BtnYes, BtnNo] gives YesNo, so two buttons "Ano" and "Ne". The platform orders them on
// screen, and the hash maps each one back to its code.
int platformBox(const QString& message, DialogKind kind, StandardButtonSet set)
{
    auto* box = new QMessageBox(dialogParent());
    box->setObjectName(QStringLiteral("Dotaz"));
    box->setIcon(qtIcon(kind));
    box->setWindowTitle(QString());
    box->setTextFormat(Qt::PlainText);
    box->setText(windowText(message));
    // Codes are kept per button: the box lays buttons out in the platform's order. Qt's own
    // translations need not be installed, so the captions are set here.
    QHash<QAbstractButton*, int> codes;
    for (int code : buttonsOf(set)) {
        QPushButton* button = box->addButton(qtButton(code));
        button->setObjectName(buttonObjectName(code));
        setCaption(button, buttonCaption(code));
        // The first button in the set's order becomes the default, whatever place the platform
        // gives it: "Ano" for YesNo, "OK" for OkCancel.
        if (codes.isEmpty())
            box->setDefaultButton(button);
        codes.insert(button, code);
    }
    // A clicked button that is not in the hash, such as none at all, answers BtnCancel. So does a
    // box destroyed while open.
    return runModal(
        box, [&codes](QMessageBox* shown, int) { return codes.value(shown->clickedButton(), int(BtnCancel)); }, int(BtnCancel));
}

void prepareFileDialog(QFileDialog* dialog, const QString& title, const QString& filter)
{
    dialog->setObjectName(QStringLiteral("Soubor"));
    setCaption(dialog, title);
    const QString filters = qtFileFilter(filter);
    if (!filters.isEmpty())
        dialog->setNameFilters(filters.split(QStringLiteral(";;")));
}

QString chosenFile(QFileDialog* dialog, int result)
{
    return result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
}

} // namespace

bool installQtTranslations()
{
    // The translator's parent is the application. If it is deleted, the pointer clears and the
    // next call loads the translator again.
    static QPointer<QTranslator> installed; // owned by the application
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Looks for Czech "qtbase" files with the "_" prefix in Qt's translations folder. Either a
    // failed load or a failed install ends here.
    if (!translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // After a failure nothing is kept, so a later call tries again.
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

GuiDialogService::GuiDialogService() = default;

GuiDialogService::~GuiDialogService()
{
    // The report window has no parent, so the service deletes it. The QPointer is null if it is
    // already gone.
    delete m_report.data();
}

void GuiDialogService::error(const QString& message, const QString& detail)
{
    // The error window has no answer; the 0 only satisfies runModal.
    runModal(
        new ErrorWindow(message, detail, dialogParent()), [](ErrorWindow*, int) { return 0; }, 0);
}

int GuiDialogService::dialog(const QString& message, DialogKind kind, const QList<int>& buttons)
{
    // Example: [BtnYes, BtnNo] goes to the platform box, while [BtnYes, BtnCancel] matches no set
    // and goes to QuestionWindow.
    const StandardButtonSet set = standardButtonSet(buttons);
    if (set != StandardButtonSet::None)
        return platformBox(message, kind, set);
    return runModal(
        new QuestionWindow(message, kind, buttons, dialogParent()), [](QuestionWindow* shown, int) { return shown->answer(); },
        int(BtnCancel));
}

void GuiDialogService::report(const QString& line)
{
    // Created lazily without a parent. If it has been deleted, the QPointer is null and a new
    // window starts empty.
    if (!m_report)
        m_report = new MessageListWindow;
    // A duplicate is not appended, but the window is still shown and raised below.
    m_report->addLine(line);
    // A batch's results must not stay buried under the windows opened since.
    const bool wasHidden = !m_report->isVisible();
    m_report->show();
    m_report->raise();
    // Only the first report that brings the window up beeps; more lines into an open window stay
    // quiet.
    if (wasHidden)
        QApplication::beep();
}

MessageListWindow* GuiDialogService::reportWindow() const
{
    return m_report.data();
}

bool GuiDialogService::inputText(const QString& title, const QString& prompt, QString& text)
{
    auto* input = new QInputDialog(dialogParent());
    input->setObjectName(QStringLiteral("Vstup"));
    setCaption(input, title);
    input->setLabelText(prompt);
    input->setTextValue(text);
    input->setOkButtonText(buttonCaption(BtnOk));
    input->setCancelButtonText(buttonCaption(BtnCancel));
    // The optional tells Cancel apart from an accepted empty text; on Cancel `text` keeps the
    // caller's value.
    const auto answer = runModal(
        input,
        [](QInputDialog* shown, int result) { return result == QDialog::Accepted ? std::optional(shown->textValue()) : std::nullopt; },
        std::optional<QString>());
    if (answer)
        text = *answer;
    return answer.has_value();
}

QString GuiDialogService::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    auto* dialog = new QFileDialog(dialogParent());
    prepareFileDialog(dialog, title, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    // chosenFile gives the first selected file only after Accept, otherwise an empty name.
    return runModal(dialog, chosenFile, QString());
}

QString GuiDialogService::saveFileName(const QString& title, const QString& suggested, const QString& filter)
{
    auto* dialog = new QFileDialog(dialogParent());
    prepareFileDialog(dialog, title, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The first filter's suffix applies before the user chooses one; filterSelected updates it on
    // every change.
    dialog->setDefaultSuffix(defaultSuffix(dialog->nameFilters().value(0)));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& nameFilter) { dialog->setDefaultSuffix(defaultSuffix(nameFilter)); });
    if (!suggested.isEmpty())
        dialog->selectFile(suggested);
    // Native dialogs need not honour the default suffix, so it is added here as well.
    return runModal(
        dialog,
        [](QFileDialog* shown, int result) {
            QString name = chosenFile(shown, result);
            // Example: "vykaz" under "Excel (*.xlsx)" becomes "vykaz.xlsx", while "vykaz.txt"
            // keeps its own suffix.
            if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty() && !shown->defaultSuffix().isEmpty())
                name += QLatin1Char('.') + shown->defaultSuffix();
            return name;
        },
        QString());
}

QString GuiDialogService::existingFolder(const QString& title, const QString& folder)
{
    auto* dialog = new QFileDialog(dialogParent());
    prepareFileDialog(dialog, title, QString());
    dialog->setFileMode(QFileDialog::Directory);
    // Together with Directory mode the dialog lists folders only and returns the chosen folder's
    // path.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    return runModal(dialog, chosenFile, QString());
}

void GuiDialogService::beginBusy()
{
    // Only the outermost call sets the cursor. Example: begin, begin, end, end gives one override
    // and one restore.
    if (m_busy++ == 0)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void GuiDialogService::endBusy()
{
    // An endBusy without a matching beginBusy is ignored, so the counter never drops below zero.
    if (m_busy == 0)
        return;
    if (--m_busy == 0)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace kvoro
