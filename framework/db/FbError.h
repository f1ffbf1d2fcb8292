#pragma once

#include <QString>

#include <stdexcept>

namespace kvoro {

// The one error type of the data layer: the server's whole text, its SQL code and the first
// status code, so that the error dialog can translate the common cases.
class FbError : public std::runtime_error
{
public:
    explicit FbError(const QString& text, int sqlCode = 0, long gdsCode = 0);

    const QString& text() const { return m_text; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }

    // The connection to the server or the database is gone; the caller must reconnect.
    bool isConnectionLost() const;
    bool isUpdateConflict() const;
    bool isUniqueViolation() const;
    bool isForeignKeyViolation() const;

private:
    QString m_text;
    int m_sqlCode;
    long m_gdsCode;
};

// The text to show for any exception: the server's whole text for an FbError.
QString errorText(const std::exception& exception);

} // namespace kvoro
