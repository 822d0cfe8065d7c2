/*
 * Fills a tile's picture from a web download or a local file, with one address scheme and one
 * decoding step for both. A web load returns while the tile is pending; finishedSlot later settles
 * the pending flag, picture and exist flag before it emits finishWebImage. A local load settles
 * them before it returns. A failed load leaves exist false, which TileCache takes as a reason to
 * drop the tile.
 */
#include "map/Tile.h"

#include "map/TileDecoder.h"
#include "map/TileDownload.h"
#include "map/TileFetcher.h"

#include <QFile>
#include <QUrl>

namespace TalirMap {

Tile::Tile(int size, TileFetcher *fetcher)
    : m_fetcher(fetcher)
    , m_size(size)
    , m_noImageColor(noImageColor())
    , m_image(size, size, QImage::Format_ARGB32)
{
    DrawNoImage();
}

Tile::~Tile() = default;

QString Tile::tileAddress(int x, int y, int z, const QString &mapPath, const QString &tileExt)
{
    return mapPath + QLatin1Char('/') + QString::number(z) + QLatin1Char('/') + QString::number(x) + QLatin1Char('/')
        + QString::number(y) + tileExt;
}

void Tile::LoadTileWeb(int x, int y, int z, QString mapPath, QString tileExt)
{
    m_info.setTileInfo(x, y, z);
    m_info.setExist(false);
    if (!m_fetcher) {
        DrawNoImage();
        emit finishWebImage();
        return;
    }
    TileDownload *job = m_fetcher->fetch(QUrl(tileAddress(x, y, z, mapPath, tileExt)));
    m_pending = true;
    // The job may be shared with other tiles waiting for the same address. Qt ends this connection
    // by itself if the tile is destroyed before the answer comes.
    connect(job, &TileDownload::finished, this, &Tile::finishedSlot);
}

void Tile::finishedSlot(int httpStatus, const QByteArray &body)
{
    m_pending = false;
    if (httpStatus == 200) {
        takeBytes(body);
    } else {
        DrawNoImage();
        m_info.setExist(false);
    }
    emit finishWebImage();
}

void Tile::LoadTileLocal(int x, int y, int z, QString mapPath, QString tileExt)
{
    m_info.setTileInfo(x, y, z);
    m_pending = false;
    QFile file(tileAddress(x, y, z, mapPath, tileExt));
    if (!file.open(QIODevice::ReadOnly)) {
        DrawNoImage();
        m_info.setExist(false);
        return;
    }
    takeBytes(file.readAll());
}

void Tile::takeBytes(const QByteArray &bytes)
{
    const QImage picture = TileDecoder::decode(bytes);
    if (picture.isNull()) {
        DrawNoImage();
        m_info.setExist(false);
        return;
    }
    m_image = picture;
    m_info.setExist(true);
}

void Tile::DrawNoImage()
{
    // A decoded picture keeps its own size, so after a 512-pixel picture a 256-pixel tile needs a
    // new image before the fill.
    if (m_image.width() != m_size || m_image.height() != m_size)
        m_image = QImage(m_size, m_size, QImage::Format_ARGB32);
    m_image.fill(m_noImageColor);
}

} // namespace TalirMap
