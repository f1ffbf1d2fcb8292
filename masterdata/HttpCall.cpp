#include "masterdata/HttpCall.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

namespace kvoro {

HttpOutcome httpCall(const QNetworkRequest& request, const std::optional<QByteArray>& postBody, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest timed(request);
    timed.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = postBody ? manager.post(timed, *postBody) : manager.get(timed);
    HttpOutcome outcome;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        outcome.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    outcome.body = reply->readAll();
    outcome.error = reply->error();
    outcome.errorText = reply->errorString();
    outcome.timedOut =
        outcome.timedOut || outcome.error == QNetworkReply::TimeoutError || outcome.error == QNetworkReply::OperationCanceledError;
    delete reply;
    return outcome;
}

} // namespace kvoro
