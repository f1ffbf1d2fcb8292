/*
 * Makes one blocking HTTP exchange. The GET or POST goes through a QNetworkAccessManager shared
 * per thread. A local event loop runs until the reply finishes or a timer aborts it. Status, body
 * and error are then copied into an HttpOutcome and the reply is deleted.
 */
#include "masterdata/HttpCall.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace kvoro {

HttpOutcome httpCall(const QNetworkRequest& request, const std::optional<QByteArray>& postBody, int timeoutMs)
{
    // One manager for the thread's life keeps connections and their set-up between calls.
    static thread_local QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkAccessManager& manager = *shared;
    QNetworkRequest timed(request);
    // Qt's transfer timeout aborts a transfer that stalls, and the timer below bounds the whole
    // call.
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
    // The reply may already be finished, in which case finished was emitted before the connection
    // and exec would wait for nothing.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    outcome.body = reply->readAll();
    outcome.error = reply->error();
    outcome.errorText = reply->errorString();
    // The timer's abort reports OperationCanceledError, so that also counts as timed out.
    outcome.timedOut =
        outcome.timedOut || outcome.error == QNetworkReply::TimeoutError || outcome.error == QNetworkReply::OperationCanceledError;
    // Deleted at once, since the loop has ended and no signal of it is pending here.
    delete reply;
    return outcome;
}

} // namespace kvoro
