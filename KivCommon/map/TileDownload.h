#ifndef TALIRMAP_TILEDOWNLOAD_H
#define TALIRMAP_TILEDOWNLOAD_H

#include <QByteArray>
#include <QObject>
#include <QUrl>

namespace TalirMap {

// One pending tile download of the TileFetcher. Every tile that waits for this
// address connects to finished(); the fetcher deletes the job after it.
class TileDownload : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TileDownload)
public:
    explicit TileDownload(const QUrl &url, QObject *parent = nullptr);

    QUrl url() const { return m_url; }

signals:
    // httpStatus is 0 when the request failed without an HTTP answer (network
    // error, time limit); body holds the whole reply body.
    void finished(int httpStatus, const QByteArray &body);

private:
    QUrl m_url;
};

} // namespace TalirMap

#endif // TALIRMAP_TILEDOWNLOAD_H
