#ifndef TALIRMAP_TILEGRID_H
#define TALIRMAP_TILEGRID_H

#include "map/GeoTool.h"
#include "map/MapInfo.h"
#include "map/TileCache.h"

#include <QGeoCoordinate>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <memory>

namespace TalirMap {

class Tile;
class TileFetcher;

// The map widget: a block of 256-pixel tiles around a centre coordinate at a
// zoom level, about twice the display in each direction. Left-drag pans, the
// wheel zooms, mouse moves report the coordinate under the cursor.
class TileGrid : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(TileGrid)
public:
    TileGrid(int width, int height, MapInfo *info, QWidget *parent = nullptr);
    ~TileGrid() override;

    // Stores the display size and, when info is given, a copy of it; the
    // projection follows the map; the zoom level is kept within the map's
    // range. Does not rebuild the grid.
    void initTileGrid(int width, int height, MapInfo *info);
    // New centre (fitted into the map's extent), cache cleared, rebuilt.
    void makeTileGrid(const QGeoCoordinate &c);
    // The current centre fitted into the map's extent, cache cleared, rebuilt.
    void makeTileGrid();
    // New centre, cache kept, rebuilt.
    void updateTileCenter(const QGeoCoordinate &c);
    void updateGridTile(bool clearCache);
    void setTileNum();
    QRect calcGridExtent();

    GeoTool *getGeoTool() { return m_geoTool.get(); }
    const GeoTool *getGeoTool() const { return m_geoTool.get(); }
    int getZoomLevel() const { return m_zoomLevel; }
    MapInfo *getMapInfo() { return &m_mapInfo; }
    QGeoCoordinate GetCenterCoord() const { return m_center; }
    int GetMapDispWidth() const { return m_dispWidth; }
    int GetMapDispHeight() const { return m_dispHeight; }
    int tileColumns() const { return m_columns; }
    int tileRows() const { return m_rows; }
    QPoint drawOffset() const { return m_offset; }
    const QVector<TileCache::TilePtr> &gridTiles() const { return m_tiles; }
    const TileCache &tileCache() const { return m_cache; }
    TileFetcher *tileFetcher() { return m_fetcher; }

    // World pixel under a display point; false when the centre has none.
    bool getWorldPos(QPoint screen, QPoint &world) const;
    // The displayed area in world pixels of zoom 0.
    QRect GetDispWorldRect() const;
    // Screen pixels per kilometre at the centre.
    double GetPixelPer1Deg();

    // Zoom level kept within 0 to Projection::kMaxZoom and the map's range.
    static int boundZoom(int zoom, const MapInfo &info);

signals:
    void CursorPosChanged(double lat, double lon);
    // The pointer is over no position of the map: outside the world of the
    // projection (the margin, beyond a polar disc) or off the map.
    void CursorPosCleared();
    void TileGridUpdated();
    void updateDispRange();
    void updateScrollPos(QPoint pt);
    // A web tile could not be fetched (no route, no such host, time limit,
    // HTTP error, no picture): at most once per rebuild, with the host asked.
    void tileFetchFailed(const QString &host);
    // After a reported failure: a web tile arrived again, or the failing map
    // was replaced.
    void tileFetchRecovered();

public slots:
    void updateWebImage();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Moves a centre outside the map's extent into it.
    QGeoCoordinate fitCenter(const QGeoCoordinate &c) const;
    // World pixel of the centre, or false.
    bool centerPixel(QPoint &p) const;
    // The answer of a web tile: reports failures and recoveries.
    void webTileAnswered(const Tile *tile);
    // Host (and port) of the current web map, for the failure report.
    QString webHost() const;

    QVector<TileCache::TilePtr> m_tiles;
    TileCache m_cache;
    TileFetcher *m_fetcher;
    int m_dispWidth = 0;
    int m_dispHeight = 0;
    QGeoCoordinate m_center;
    int m_tileSize = 256;
    std::unique_ptr<GeoTool> m_geoTool;
    int m_columns = 1;
    int m_rows = 1;
    int m_zoomLevel = 0;
    MapInfo m_mapInfo;
    QPoint m_offset;
    QPoint m_lastMouse;
    bool m_dragging = false;
    // makeTileGrid has run: resizes and wheel events rebuild only from then on.
    bool m_built = false;
    // A failure has been reported in the current rebuild / since the last
    // recovery.
    bool m_failureReportedInRebuild = false;
    bool m_failing = false;
};

} // namespace TalirMap

#endif // TALIRMAP_TILEGRID_H
