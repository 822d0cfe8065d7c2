#include "map/TileFetcher.h"

#include "map/TileDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#ifndef PLUMAR_VERSION
#define PLUMAR_VERSION "0"
#endif

namespace TalirMap {

TileFetcher::TileFetcher(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

TileFetcher::~TileFetcher()
{
    // Replies still running are aborted with the manager; neither they nor
    // their jobs report to anybody any more.
    for (QNetworkReply *reply : m_network->findChildren<QNetworkReply *>())
        reply->disconnect(this);
    for (TileDownload *job : qAsConst(m_pending))
        job->disconnect();
    delete m_network;
}

QByteArray TileFetcher::userAgent()
{
    return QByteArrayLiteral("PLUMAR/" PLUMAR_VERSION);
}

TileDownload *TileFetcher::fetch(const QUrl &url)
{
    if (TileDownload *pending = m_pending.value(url))
        return pending;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);

    auto *job = new TileDownload(url, this);
    m_pending.insert(url, job);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, job]() { replyFinished(reply, job); });
    return job;
}

void TileFetcher::replyFinished(QNetworkReply *reply, TileDownload *job)
{
    int status = 0;
    QByteArray body;
    if (reply->error() == QNetworkReply::NoError) {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        body = reply->readAll();
    } else {
        // An HTTP error status still counts as an answer of the server; a
        // broken transfer or the time limit has none.
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (code.isValid() && reply->error() > QNetworkReply::UnknownNetworkError)
            status = code.toInt();
    }
    reply->deleteLater();
    m_pending.remove(job->url());
    emit job->finished(status, body);
    job->deleteLater();
}

} // namespace TalirMap
