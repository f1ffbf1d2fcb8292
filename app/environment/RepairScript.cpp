/*
 * Reads, splits and runs the repair script. readRepairScript decodes the file, splitRepairScript
 * turns the text into statements with a character-level Splitter, and runRepairScript executes
 * each statement separately, counting successes and collecting the failed ones. The splitter runs
 * first in tilde mode. Only when that pass meets no "~" line is the text split again in terminator
 * mode, where SET TERM can change the terminator between statements.
 */
#include "app/environment/RepairScript.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kvoro {

namespace {

bool isTildeLine(QStringView line)
{
    // Spaces around the tilde are allowed, so " ~ " also ends a statement.
    return line.trimmed() == QLatin1String("~");
}

// The text without the comments and blanks it starts with.
QString withoutLeadingComments(const QString& statement)
{
    qsizetype i = 0;
    const qsizetype n = statement.size();
    for (;;) {
        while (i < n && statement.at(i).isSpace())
            ++i;
        if (statement.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = statement.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (statement.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = statement.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            return statement.mid(i);
        }
    }
}

// Commands of isql itself: the server does not know them, and each statement commits anyway.
bool isClientCommand(const QString& code)
{
    // Anchored at the start of the code. It matches SET followed by one of the listed isql options
    // as a whole word, or COMMIT or ROLLBACK (optionally with WORK) standing alone up to ';' or
    // the end. So "COMMIT;" matches, but "COMMIT RETAINING" and "SET GENERATOR g TO 0" go to the
    // server.
    static const QRegularExpression command(
        QStringLiteral("^(SET\\s+(TERM|SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|COUNT|HEADING|WARNINGS|PLAN|PLANONLY|STATS|TIME|"
                       "BLOB|BLOBDISPLAY|ROWCOUNT|WIDTH)\\b|(COMMIT|ROLLBACK)(\\s+WORK)?\\s*(;|$))"),
        QRegularExpression::CaseInsensitiveOption);
    return command.match(code).hasMatch();
}

// One pass over the text with a small state machine, so that terminators inside quotes and
// comments are ignored. m_current collects the characters of the statement being read, and flush
// turns it into an entry of m_statements. m_text is held by reference, so the text must outlive
// the splitter.
class Splitter
{
public:
    Splitter(const QString& text, bool tildeMode) : m_text(text), m_tildeMode(tildeMode) {}

    // Whether a "~" line ended a statement.
    bool sawTildeLine() const { return m_sawTildeLine; }

    QStringList run()
    {
        enum class State { Code, LineComment, BlockComment, Quote, Identifier };
        State state = State::Code;
        const qsizetype n = m_text.size();
        bool lineStart = true;
        for (qsizetype i = 0; i < n;) {
            // A line is tested as a whole only when it starts in code. A "~" line inside a quote
            // or a block comment that spans lines therefore does not end a statement.
            if (lineStart && state == State::Code && m_tildeMode) {
                qsizetype end = m_text.indexOf(QLatin1Char('\n'), i);
                if (end < 0)
                    end = n;
                if (isTildeLine(QStringView(m_text).mid(i, end - i))) {
                    m_sawTildeLine = true;
                    flush();
                    // Skips the tilde line and its newline. When it was the last line, i passes n
                    // and the loop ends.
                    i = end + 1;
                    continue;
                }
            }
            lineStart = false;
            const QChar c = m_text.at(i);
            switch (state) {
            case State::Code:
                // Comment markers only switch the state. The comment text is still added to the
                // statement, which is why flush looks past leading comments with
                // withoutLeadingComments.
                if (c == QLatin1Char('-') && i + 1 < n && m_text.at(i + 1) == QLatin1Char('-')) {
                    state = State::LineComment;
                } else if (c == QLatin1Char('/') && i + 1 < n && m_text.at(i + 1) == QLatin1Char('*')) {
                    state = State::BlockComment;
                    m_current += QLatin1String("/*");
                    i += 2;
                    continue;
                } else if (c == QLatin1Char('\'')) {
                    state = State::Quote;
                } else if (c == QLatin1Char('"')) {
                    state = State::Identifier;
                } else if (!m_tildeMode && QStringView(m_text).mid(i).startsWith(m_terminator)) {
                    flush();
                    i += m_terminator.size();
                    continue;
                }
                break;
            case State::LineComment:
                if (c == QLatin1Char('\n'))
                    state = State::Code;
                break;
            case State::BlockComment:
                if (c == QLatin1Char('*') && i + 1 < n && m_text.at(i + 1) == QLatin1Char('/')) {
                    state = State::Code;
                    m_current += QLatin1String("*/");
                    i += 2;
                    continue;
                }
                break;
            case State::Quote:
                // A doubled quote closes and at once reopens, which reads the same.
                if (c == QLatin1Char('\''))
                    state = State::Code;
                break;
            case State::Identifier:
                if (c == QLatin1Char('"'))
                    state = State::Code;
                break;
            }
            m_current += c;
            // Remembered for the next character, so the tilde test runs only at the very start or
            // right after a newline.
            lineStart = c == QLatin1Char('\n');
            ++i;
        }
        // Text after the last terminator, or after the last "~" line, becomes a statement too.
        flush();
        return m_statements;
    }

private:
    void flush()
    {
        QString statement = m_current.trimmed();
        m_current.clear();
        // Before the trailing terminator goes: "SET TERM ;" names it.
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"), QRegularExpression::CaseInsensitiveOption);
        // For example, "SET TERM ^" sets the terminator to "^", and a later "SET TERM ;" restores
        // ";". In tilde mode the match is ignored, and the statement is dropped below as a client
        // command.
        if (const QRegularExpressionMatch m = setTerm.match(withoutLeadingComments(statement)); m.hasMatch() && !m_tildeMode) {
            m_terminator = m.captured(1);
            return;
        }
        // A terminator left at the end would be a syntax error for the server.
        while (statement.endsWith(QLatin1Char(';')))
            statement = statement.chopped(1).trimmed();
        QString code = withoutLeadingComments(statement);
        // isql's own lines ("SET NAMES WIN1250;") may head a "~" block: they go, the statement
        // after them stays.
        while (isClientCommand(code)) {
            const qsizetype lineEnd = code.indexOf(QLatin1Char('\n'));
            if (lineEnd < 0)
                return;
            statement = code.mid(lineEnd + 1).trimmed();
            code = withoutLeadingComments(statement);
        }
        while (statement.endsWith(QLatin1Char(';')))
            statement = statement.chopped(1).trimmed();
        // A statement made only of comments and blanks is not sent.
        if (code.isEmpty())
            return;
        m_statements.append(statement);
    }

    const QString& m_text;
    bool m_tildeMode;
    bool m_sawTildeLine = false;
    QString m_terminator = QStringLiteral(";");
    QString m_current;
    QStringList m_statements;
};

} // namespace

QStringList splitRepairScript(const QString& text)
{
    QString normalized = text;
    // CRLF becomes LF, so the newline searches see one kind of line end. A lone CR stays in the
    // text.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // One "~" line outside quotes and comments decides the form of the whole script.
    Splitter tilde(normalized, true);
    const QStringList statements = tilde.run();
    // Terminator mode splits the normalized text again from the start. The tilde pass's statements
    // are used only when it met a "~" line.
    return tilde.sawTildeLine() ? statements : Splitter(normalized, false).run();
}

bool readRepairScript(const QString& path, QString& text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The whole file is decoded at once. Any invalid sequence sets hasError, and the whole file is
    // then decoded again as windows-1250 rather than mixing the two encodings.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // U+FEFF is not a blank, so trimming would not remove it, and it would otherwise stay in
        // front of the first statement.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return true;
    }
    QStringDecoder cp1250("windows-1250");
    // A decoder created by name is invalid when this Qt build does not provide that encoding. This
    // is reported as a read failure.
    if (!cp1250.isValid()) {
        if (error)
            *error = QStringLiteral("Kódování windows-1250 není k dispozici.");
        return false;
    }
    text = cp1250.decode(bytes);
    return true;
}

RepairScriptResult runRepairScript(FbDatabase& database, const QString& scriptPath)
{
    RepairScriptResult result;
    QString text;
    QString readError;
    // On a read failure nothing runs: executed stays 0 and completed stays false.
    if (!readRepairScript(scriptPath, text, &readError)) {
        Chyba(QStringLiteral("Chyba při provádění úprav na databázi."), scriptPath + QStringLiteral("\r\n") + readError);
        return result;
    }
    // This local lives until the function returns, including the early return after a broken
    // connection.
    BusyCursor busy;
    for (const QString& statement : splitRepairScript(text)) {
        try {
            database.executeImmediate(statement);
            ++result.executed;
        } catch (const FbError& e) {
            result.failed.append(statement);
            // Checked after the statement was added to failed, so the statement that met the
            // broken connection is listed while completed stays false.
            if (e.isConnectionLost() || !database.isConnected()) {
                Chyba(QStringLiteral("Chyba při provádění úprav na databázi."), e.text() + QStringLiteral("\r\n\r\n") + statement);
                return result;
            }
            Chyba(QStringLiteral("Chyba při provádění scriptu na databázi."), e.text() + QStringLiteral("\r\n\r\n") + statement);
        }
    }
    // Set even when statements failed. Completed means every statement was attempted.
    result.completed = true;
    DialogService::instance().information(QStringLiteral("Úpravy na databázi byly dokončeny."));
    return result;
}

} // namespace kvoro
