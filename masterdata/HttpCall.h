#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <optional>

class QNetworkRequest;

namespace kvoro {

// What one HTTP exchange with a public register ended with.
struct HttpOutcome
{
    bool timedOut = false;
    int status = 0; // the HTTP status; 0 when none came
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
};

// Sends the request (a POST of `postBody` when given, else a GET) and waits for the whole answer
// at most `timeoutMs`, running events meanwhile (user input excepted). Widget-free.
HttpOutcome httpCall(const QNetworkRequest& request, const std::optional<QByteArray>& postBody, int timeoutMs);

} // namespace kvoro
