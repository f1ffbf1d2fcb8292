#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace kvoro {

// Fetches the yearly rate file with one HTTP GET and saves its body only when the GET succeeds,
// so a failed or cancelled transfer never leaves a half file for the import to read.
class RateFileDownload : public QObject
{
    Q_OBJECT
public:
    struct Proxy
    {
        bool use = false;
        QString host;
        quint16 port = 0;
        QString user;
        QString password;
    };

    explicit RateFileDownload(QObject* parent = nullptr);
    ~RateFileDownload() override;

    // The address setting with its first "####" replaced by the four-digit year.
    static QUrl addressForYear(const QString& pattern, int year);
    // "Kurzy CNB <year>.txt" in the folder Kurzy of the program folder.
    static QString targetPath(const QString& programDir, int year);

    void start(const QUrl& url, const Proxy& proxy, const QString& targetPath);
    // Aborts a running transfer; finished() reports it without an error text.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

signals:
    // Short progress texts for the status bar.
    void status(const QString& text);
    // `error` is a Czech sentence for the user; empty on success and after cancel().
    void finished(bool ok, const QString& error);

private:
    void onFinished();

    QNetworkAccessManager* m_manager;
    QNetworkReply* m_reply = nullptr;
    QString m_target;
    bool m_cancelled = false;
};

} // namespace kvoro
