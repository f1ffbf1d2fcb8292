/*
 * Routes every user-facing message through one replaceable DialogService: instance returns the
 * service given to setInstance, or a static RecordingDialogService when none is set. explainError
 * turns a server error into the window's message plus a sentence the user can act on. It uses an
 * FbError's kind when it can, and otherwise searches the error text for known markers. Chyba,
 * Dialog, PotvrzeniNaUlozeni and ZobrazitReport all go through instance(). RecordingDialogService
 * answers from queued answers and texts and keeps every dialog it was asked to show.
 */
#include "framework/core/DialogService.h"

#include "framework/db/FbError.h"

#include <QDebug>

namespace kvoro {

namespace {
RecordingDialogService& fallbackService()
{
    // Created on first use, so instance has a service even before setInstance is called.
    static RecordingDialogService service;
    return service;
}
DialogService* g_service = nullptr;
} // namespace

DialogService& DialogService::instance()
{
    return g_service ? *g_service : fallbackService();
}

void DialogService::setInstance(DialogService* service)
{
    // The pointer is not owned; passing nullptr returns instance to the recording fallback.
    g_service = service;
}

QString explainError(const QString& message, const QString& detail)
{
    struct Rule
    {
        const char* marker;
        const char* sentence;
    };
    static const char* const connectionBroke = "Spojení s databázovým serverem bylo přerušeno. Přihlaste se znovu.";
    static const char* const serverUnreachable = "Databázový server není spuštěný nebo není dostupný.";
    // Order matters: the first marker found in the detail wins, and its sentence is added on a new
    // line after the message.
    static const Rule rules[] = {
        {"violation of PRIMARY or UNIQUE KEY", "Pokus o založení duplicitní hodnoty"},
        {"violation of FOREIGN KEY", "Na tento záznam se odkazuje jiný záznam v jiné tabulce."},
        {"Your user name and password are not defined.", "Vaše uživatelské jméno nebo heslo není správné."},
        {"unavailable database", serverUnreachable},
        {"Unable to complete network request", serverUnreachable},
        {"Failed to establish a connection", serverUnreachable},
        // A connection that broke while working: nothing more goes through until a new login.
        {"Error reading data from the connection", connectionBroke},
        {"Error writing data to the connection", connectionBroke},
        {"connection shutdown", connectionBroke},
        {"Connection lost to database", connectionBroke},
        {"Databáze není připojena.", "Databáze není připojena. Přihlaste se znovu."},
        // The database keeps Windows-1250 text; the server refuses what that cannot hold.
        {"Cannot transliterate character between character sets",
         "Text obsahuje znak, který databáze neumí uložit (mimo znakovou sadu Windows-1250)."},
    };
    for (const Rule& rule : rules) {
        if (detail.contains(QLatin1String(rule.marker)))
            return message + QStringLiteral("\r\n") + QString::fromUtf8(rule.sentence);
    }
    // Checked only after no marker rule matched.
    if (detail.contains(QLatin1String("value \"*** null ***\""))) {
        // The server names the column as the fifth word: validation error for column "X"...
        const QStringList words = detail.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // For a detail such as: validation error for column "NAZEV", value "*** null ***", word 4
        // is "NAZEV", with its quotes and trailing comma. A detail of fewer than five words gives
        // an empty name.
        const QString column = words.size() > 4 ? words.at(4) : QString();
        return message + QStringLiteral("\r\nPoložka ") + column + QStringLiteral(" není vyplněna.");
    }
    return message;
}

QString explainError(const QString& message, const std::exception& error)
{
    const auto* fbError = dynamic_cast<const FbError*>(&error);
    // Exceptions other than FbError fall back to the marker search over what().
    if (!fbError)
        return explainError(message, QString::fromUtf8(error.what()));
    // The window's own words first, then what is wrong with the value (which field and which
    // record holds it).
    if (!fbError->sentence().isEmpty())
        return message.isEmpty() ? fbError->sentence() : message + QStringLiteral("\r\n") + fbError->sentence();
    const char* sentence = nullptr;
    switch (fbError->kind()) {
    case FbError::Kind::UniqueKey:
        sentence = "Pokus o založení duplicitní hodnoty";
        break;
    case FbError::Kind::ForeignKey:
        sentence = "Na tento záznam se odkazuje jiný záznam v jiné tabulce.";
        break;
    case FbError::Kind::LoginFailed:
        sentence = "Vaše uživatelské jméno nebo heslo není správné.";
        break;
    case FbError::Kind::Transliteration:
        sentence = "Text obsahuje znak, který databáze neumí uložit (mimo znakovou sadu Windows-1250).";
        break;
    case FbError::Kind::RowChanged:
    case FbError::Kind::RowMissing:
        // For a changed or missing row, the server's text is appended as it stands.
        return message + QStringLiteral("\r\n") + fbError->text();
    case FbError::Kind::Refused:
        return fbError->text(); // says itself what is wrong
    default:
        // Lost and unreachable connections and missing values name what the server said.
        return explainError(message, fbError->text());
    }
    return message + QStringLiteral("\r\n") + QString::fromUtf8(sentence);
}

void Chyba(const QString& message, const std::exception& error)
{
    // Shows the explained message, with errorText of the exception as the detail.
    DialogService::instance().error(explainError(message, error), errorText(error));
}

void Chyba(const QString& message, const QString& detail)
{
    // Here one detail string is both searched for markers and passed on unchanged.
    DialogService::instance().error(explainError(message, detail), detail);
}

int Dialog(const QString& message, DialogKind kind, const QList<int>& buttons)
{
    return DialogService::instance().dialog(message, kind, buttons);
}

int PotvrzeniNaUlozeni()
{
    return Dialog(QStringLiteral("Byly provedeny změny. Chcete je uložit?"), DialogKind::Question, {BtnYes, BtnNo, BtnCancel});
}

namespace {
std::function<bool()>& deleteConfirmationSource()
{
    static std::function<bool()> source;
    return source;
}
} // namespace

bool DotazyMazani()
{
    // With no source set, deletions are always confirmed by asking.
    return deleteConfirmationSource() ? deleteConfirmationSource()() : true;
}

void setDeleteConfirmationSource(std::function<bool()> source)
{
    deleteConfirmationSource() = std::move(source);
}

void ZobrazitReport(const QString& line)
{
    DialogService::instance().report(line);
}

void RecordingDialogService::error(const QString& message, const QString& detail)
{
    record({DialogKind::Error, message, detail, BtnOk});
}

int RecordingDialogService::dialog(const QString& message, DialogKind kind, const QList<int>& buttons)
{
    // Queued answers are used up in order; with none queued, the answer is the first offered
    // button, or BtnOk when no buttons were offered.
    int answer = buttons.isEmpty() ? BtnOk : buttons.first();
    if (!m_answers.isEmpty())
        answer = m_answers.takeFirst();
    record({kind, message, {}, answer});
    return answer;
}

void RecordingDialogService::report(const QString& line)
{
    // The report keeps each distinct line once, while the shown list records every call.
    if (!m_report.contains(line))
        m_report.append(line);
    record({DialogKind::Report, line, {}, -1});
}

QString RecordingDialogService::nextText()
{
    return m_texts.isEmpty() ? QString() : m_texts.takeFirst();
}

bool RecordingDialogService::inputText(const QString& title, const QString& prompt, QString& text)
{
    // Only a queued text counts as an answer; otherwise text keeps what it held and the call
    // records BtnCancel.
    const bool answered = !m_texts.isEmpty();
    const QString answer = nextText();
    if (answered)
        text = answer;
    record({DialogKind::Input, title + QStringLiteral(": ") + prompt, text, answered ? BtnOk : BtnCancel});
    return answered;
}

QString RecordingDialogService::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    const QString answer = nextText();
    // An empty or missing queued text counts as cancel.
    record({DialogKind::File, title, filter, answer.isEmpty() ? BtnCancel : BtnOk});
    return answer;
}

QString RecordingDialogService::saveFileName(const QString& title, const QString& suggested, const QString& filter)
{
    const QString answer = nextText();
    record({DialogKind::File, title, filter, answer.isEmpty() ? BtnCancel : BtnOk});
    return answer;
}

QString RecordingDialogService::existingFolder(const QString& title, const QString& folder)
{
    const QString answer = nextText();
    record({DialogKind::File, title, folder, answer.isEmpty() ? BtnCancel : BtnOk});
    return answer;
}

QStringList RecordingDialogService::messages() const
{
    QStringList result;
    for (const ShownDialog& dialog : m_shown)
        result.append(dialog.message);
    return result;
}

void RecordingDialogService::clear()
{
    m_answers.clear();
    m_texts.clear();
    m_shown.clear();
    m_report.clear();
}

void RecordingDialogService::record(const ShownDialog& dialog)
{
    m_shown.append(dialog);
    // Errors and warnings are also logged through qInfo, besides being recorded.
    if (dialog.kind == DialogKind::Error || dialog.kind == DialogKind::Warning)
        qInfo().noquote() << "dialog:" << dialog.message << dialog.detail;
}

} // namespace kvoro
