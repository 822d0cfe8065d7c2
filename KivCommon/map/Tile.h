#ifndef TALIRMAP_TILE_H
#define TALIRMAP_TILE_H

#include "map/TileInfo.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

namespace TalirMap {

class TileFetcher;

// One 256-pixel tile of a base map. It takes its picture from a tile server
// (through the shared TileFetcher) or from the local tile tree; the bytes of
// both go the same way: decode, check, store. A missing or undecodable picture
// gives the grey no-image square.
class Tile : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(Tile)
public:
    // fetcher: the downloader lent by the tile grid; web loads without one
    // fail at once (grey tile).
    explicit Tile(int size, TileFetcher *fetcher = nullptr);
    ~Tile() override;

    // Address of a tile: mapPath/zoom/column/row + tileExt.
    static QString tileAddress(int x, int y, int z, const QString &mapPath, const QString &tileExt);

    // Starts the download and returns at once; finishWebImage() follows.
    void LoadTileWeb(int x, int y, int z, QString mapPath, QString tileExt);
    // Reads the file synchronously; emits nothing.
    void LoadTileLocal(int x, int y, int z, QString mapPath, QString tileExt);

    void DrawNoImage();
    QImage *getImage() { return &m_image; }
    const QImage *getImage() const { return &m_image; }
    TileInfo getTileInfo() const { return m_info; }
    // A web download has been asked for and not answered yet.
    bool isPending() const { return m_pending; }

    static QColor noImageColor() { return QColor(238, 238, 238); }

signals:
    void finishWebImage();

public slots:
    // The answer of the download: HTTP status (0 for none) and body.
    void finishedSlot(int httpStatus, const QByteArray &body);

private:
    // Decodes the bytes into the picture; grey and exist false when they are
    // no picture.
    void takeBytes(const QByteArray &bytes);

    TileInfo m_info;
    QPointer<TileFetcher> m_fetcher;
    int m_size;
    QColor m_noImageColor;
    QImage m_image;
    bool m_pending = false;
};

} // namespace TalirMap

#endif // TALIRMAP_TILE_H
