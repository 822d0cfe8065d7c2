#ifndef TALIRMAP_TILEFETCHER_H
#define TALIRMAP_TILEFETCHER_H

#include <QHash>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace TalirMap {

class TileDownload;

// Downloads tiles over HTTP through one network access manager for all tiles.
// A request for an address that is still downloading joins the pending job
// instead of starting a second one. Requests name the application in their
// User-Agent, follow redirects and give up after a time limit.
class TileFetcher : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TileFetcher)
public:
    static constexpr int kDefaultTimeoutMs = 15000;

    explicit TileFetcher(QObject *parent = nullptr);
    ~TileFetcher() override;

    // The pending job for url, started now when there is none. The job belongs
    // to the fetcher and is deleted after its finished() signal.
    TileDownload *fetch(const QUrl &url);

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    int pendingCount() const { return m_pending.size(); }

    // "PLUMAR/<version>".
    static QByteArray userAgent();

private:
    void replyFinished(QNetworkReply *reply, TileDownload *job);

    QNetworkAccessManager *m_network;
    QHash<QUrl, TileDownload *> m_pending;
    int m_timeoutMs = kDefaultTimeoutMs;
};

} // namespace TalirMap

#endif // TALIRMAP_TILEFETCHER_H
