#pragma once

#include <QString>

#include <stdexcept>

namespace kvoro {

// The one error type of the data layer: the server's whole text, its SQL code, the first status
// code and what kind of failure it is, so that callers decide by the kind and never by the text.
class FbError : public std::runtime_error
{
public:
    enum class Kind {
        Other,
        ConnectionLost, // the connection to the server or the database is gone: log in again
        LoginFailed, // user name or password refused
        UpdateConflict, // another transaction holds the row (lock conflict, deadlock)
        RowChanged, // the row is no longer as it was read
        RowMissing, // the row was read but is gone now
        UniqueKey, // a duplicate primary or unique key
        ForeignKey, // a reference to a missing row, or a row others refer to
        MissingValue, // a required column is empty
        Transliteration, // a character the database's character set cannot hold
        StringTruncation, // text longer than its column
        NumericOverflow, // a number outside its column's range
        InvalidValue, // a value that is no value of its column, refused by the client
        NoPermission,
        UnknownObject, // a relation, column or procedure that does not exist
        Refused, // the client refused the row before or after the server: the text is the
        // sentence for the user
    };

    // The kind follows from the status code.
    explicit FbError(const QString& text, int sqlCode = 0, long gdsCode = 0);
    FbError(Kind kind, const QString& text, int sqlCode = 0, long gdsCode = 0);

    const QString& text() const { return m_text; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    Kind kind() const { return m_kind; }

    // The kind of a status code of the server.
    static Kind kindOfCode(long gdsCode);

    bool isConnectionLost() const { return m_kind == Kind::ConnectionLost; }
    bool isUpdateConflict() const { return m_kind == Kind::UpdateConflict; }
    bool isUniqueViolation() const { return m_kind == Kind::UniqueKey; }

    // What the user is told in place of the server's text, which stays for "Více" (a duplicate
    // names the field and the record that holds the value). Empty: the kind decides.
    const QString& sentence() const { return m_sentence; }
    void setSentence(const QString& sentence) { m_sentence = sentence; }

private:
    QString m_text;
    int m_sqlCode;
    long m_gdsCode;
    Kind m_kind;
    QString m_sentence;
};

// The text to show for any exception: the server's whole text for an FbError.
QString errorText(const std::exception& exception);

} // namespace kvoro
