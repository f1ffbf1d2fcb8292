/*
 * Downloads one exchange-rate file over HTTP and saves it to disk. start sets the proxy, sends the
 * GET and forwards header and progress events as status text. onFinished classifies the outcome,
 * writes the body through QSaveFile and emits finished with success and an error text. Only one
 * reply is active at a time: start cancels any earlier one, and onFinished clears m_reply.
 */
#include "masterdata/RateFileDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSaveFile>

namespace kvoro {

RateFileDownload::RateFileDownload(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
}

RateFileDownload::~RateFileDownload()
{
    // Disconnecting first keeps the finished signal from the abort from reaching onFinished of an
    // object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QUrl RateFileDownload::addressForYear(const QString& pattern, int year)
{
    QString address = pattern.trimmed();
    // Only the first "####" is replaced, padded to four digits. Example: year 2024 gives "2024",
    // and year 987 gives "0987".
    const int at = address.indexOf(QLatin1String("####"));
    if (at >= 0)
        address.replace(at, 4, QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    // fromUserInput also accepts an address typed without a scheme.
    return QUrl::fromUserInput(address);
}

QString RateFileDownload::targetPath(const QString& programDir, int year)
{
    // Example: year 2024 gives "<programDir>/Kurzy/Kurzy CNB 2024.txt".
    return QDir(programDir).filePath(QStringLiteral("Kurzy/Kurzy CNB %1.txt").arg(year));
}

void RateFileDownload::start(const QUrl& url, const Proxy& proxy, const QString& targetPath)
{
    // The earlier reply finishes inside cancel with m_cancelled set, so the flag is reset only
    // afterwards for the new download.
    cancel();
    m_cancelled = false;
    m_target = targetPath;
    // The proxy is set on the manager, so it stays in force for later requests of this object
    // until start sets it again.
    if (proxy.use)
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host, proxy.port, proxy.user, proxy.password));
    else
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest request(url);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    emit status(QStringLiteral("Připojování k %1").arg(url.host()));
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // The code is 0 until the response headers arrive, so nothing is shown before them.
        const int code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (code)
            emit status(
                QStringLiteral("HTTP %1 %2").arg(code).arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        emit status(total > 0 ? QStringLiteral("%1 z %2 bajtů staženo").arg(received).arg(total)
                              : QStringLiteral("%1 bajtů staženo").arg(received));
    });
    connect(m_reply, &QNetworkReply::finished, this, &RateFileDownload::onFinished);
}

void RateFileDownload::cancel()
{
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort(); // finished() follows synchronously
}

void RateFileDownload::onFinished()
{
    // m_reply is cleared first, so a later cancel or a repeated finished does nothing.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // deleteLater, not delete, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString error;
    // A cancel reports an empty error text, so the caller can tell it apart from a failure.
    if (m_cancelled || reply->error() == QNetworkReply::OperationCanceledError) {
        emit status(QStringLiteral("Stahování přerušeno"));
        emit finished(false, QString());
        return;
    }
    if (reply->error() == QNetworkReply::HostNotFoundError || reply->error() == QNetworkReply::ProxyNotFoundError) {
        emit status(QStringLiteral("Neplatný server!"));
        error = reply->error() == QNetworkReply::HostNotFoundError ? QStringLiteral("Server %1 nebyl nalezen.").arg(reply->url().host())
                                                                   : QStringLiteral("Proxy server nebyl nalezen.");
    } else if (code == 404) {
        emit status(QStringLiteral("Soubor nenalezen"));
        error = QStringLiteral("Soubor %1 na serveru neexistuje (HTTP 404).").arg(reply->url().toString());
    } else if (reply->error() != QNetworkReply::NoError || code != 200) {
        error = code ? QStringLiteral("Server odpověděl HTTP %1 %2.")
                           .arg(code)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                     : QStringLiteral("Spojení selhalo: %1").arg(reply->errorString());
    }
    if (error.isEmpty()) {
        // mkpath creates the Kurzy folder when missing. QSaveFile writes to a temporary file and
        // replaces the target only on commit, so a failed write leaves an earlier file untouched.
        QDir().mkpath(QFileInfo(m_target).absolutePath());
        QSaveFile file(m_target);
        if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) < 0 || !file.commit())
            error = QStringLiteral("Soubor %1 nelze uložit: %2").arg(m_target, file.errorString());
    }
    if (!error.isEmpty()) {
        emit status(QStringLiteral("Stahování selhalo"));
        emit finished(false, error);
        return;
    }
    emit status(QStringLiteral("Soubor stažen"));
    emit finished(true, QString());
}

} // namespace kvoro
