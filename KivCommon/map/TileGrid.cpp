/*
 * Keeps a block of tiles around the centre and draws it shifted by a pixel offset. updateGridTile
 * is the central step: it sizes the block, clamps the centre, takes tiles from the cache or loads
 * them, and computes the offset for paintEvent. Dragging shifts just the offset and the centre,
 * and the release rebuilds; wheel and resize events rebuild at once after the first build. Web
 * tiles answer later through signals that report failures and repaint. World pixels are counted at
 * the current zoom level, so they change meaning with each zoom step.
 */
#include "map/TileGrid.h"

#include "TalirData/CommonUtil.h"
#include "map/Projection.h"
#include "map/Tile.h"
#include "map/TileFetcher.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

namespace TalirMap {

namespace {
constexpr int kTileSize = 256;

// A default QGeoCoordinate holds NaN, and comparisons with NaN are false, so it is replaced before
// any bounding. An unset centre thus becomes 0, 0.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}
} // namespace

TileGrid::TileGrid(int width, int height, MapInfo *info, QWidget *parent)
    : QWidget(parent)
    , m_fetcher(new TileFetcher(this))
{
    // initTileGrid merely bounds the zoom level, so the map's default is taken here. A later
    // change of map keeps the current level as far as the new range allows.
    if (info)
        m_zoomLevel = info->defZoomLevel;
    initTileGrid(width, height, info);
}

TileGrid::~TileGrid()
{
    m_tiles.clear();
    m_cache.clear();
}

int TileGrid::boundZoom(int zoom, const MapInfo &info)
{
    const int lo = qBound(0, info.minZoomLevel, Projection::kMaxZoom);
    // A maximum below the minimum collapses the range to the minimum: with 1 and 0, every request
    // gives level 1.
    const int hi = qMax(lo, qBound(0, info.maxZoomLevel, Projection::kMaxZoom));
    return qBound(lo, zoom, hi);
}

void TileGrid::initTileGrid(int width, int height, MapInfo *info)
{
    m_dispWidth = width;
    m_dispHeight = height;
    if (info) {
        // The failures of the map being replaced are no longer shown.
        if (m_failing) {
            m_failing = false;
            emit tileFetchRecovered();
        }
        // Cache keys do not name the map, so a change of map must be followed by makeTileGrid,
        // which clears the cache.
        m_mapInfo = *info;
    }
    m_zoomLevel = boundZoom(m_zoomLevel, m_mapInfo);
    // The old GeoTool is deleted here, so a pointer obtained from getGeoTool must not be kept
    // across this call.
    m_geoTool.reset(new GeoTool(m_mapInfo.mapType, m_tileSize));
    // Without tracking, Qt sends move events just while a button is held, and the cursor
    // coordinate would not follow the pointer.
    setMouseTracking(true);
}

QGeoCoordinate TileGrid::fitCenter(const QGeoCoordinate &c) const
{
    double lat = finiteOr(c.latitude(), 0.0);
    const double lon = qBound(-180.0, finiteOr(c.longitude(), 0.0), 180.0);
    switch (m_mapInfo.mapType) {
    case MT_WEB_MERCATOR:
        lat = qBound(-Projection::kMercatorMaxLat, lat, Projection::kMercatorMaxLat);
        break;
    case MT_LATLON:
        lat = qBound(-90.0, lat, 90.0);
        break;
    case MT_SOUTH_POLAR:
        // A latitude of the other hemisphere goes to the pole, not to the equator: 30 becomes -90.
        if (lat > 0.0)
            lat = -90.0;
        lat = qMax(lat, -90.0);
        break;
    case MT_NORTH_POLAR:
        if (lat < 0.0)
            lat = 90.0;
        lat = qMin(lat, 90.0);
        break;
    default:
        lat = qBound(-90.0, lat, 90.0);
        break;
    }
    return QGeoCoordinate(lat, lon);
}

void TileGrid::makeTileGrid(const QGeoCoordinate &c)
{
    m_center = fitCenter(c);
    updateGridTile(true);
}

void TileGrid::makeTileGrid()
{
    m_center = fitCenter(m_center);
    updateGridTile(true);
}

void TileGrid::updateTileCenter(const QGeoCoordinate &c)
{
    // The centre is taken without fitCenter; the pixel clamp in calcGridExtent is what limits it.
    m_center = c;
    updateGridTile(false);
}

bool TileGrid::centerPixel(QPoint &p) const
{
    return m_geoTool->geo2image(m_zoomLevel, m_center, p);
}

void TileGrid::setTileNum()
{
    m_columns = 1;
    m_rows = 1;
    // A level has 2^zoom rows, and the lat/lon world is twice as wide as high, so it has double
    // the columns.
    const int n = int(std::pow(2.0, m_zoomLevel));
    int columnLimit = n;
    if (m_mapInfo.mapType == MT_LATLON) {
        m_columns = 2;
        columnLimit = 2 * n;
    }
    // Counts grow in even steps until they cover twice the display: a width of 800 needs 1600
    // pixels and gets 8 columns, or 4 at zoom 2 where the world has no more.
    while (m_columns * kTileSize < 2 * m_dispWidth) {
        ++m_columns;
        if (m_columns % 2 != 0)
            ++m_columns;
    }
    while (m_rows * kTileSize < 2 * m_dispHeight) {
        ++m_rows;
        if (m_rows % 2 != 0)
            ++m_rows;
    }
    m_columns = qMin(m_columns, columnLimit);
    m_rows = qMin(m_rows, n);
}

QRect TileGrid::calcGridExtent()
{
    const bool polar = m_mapInfo.mapType == MT_NORTH_POLAR || m_mapInfo.mapType == MT_SOUTH_POLAR;
    QPoint worldTL(0, 0);
    QPoint worldBR(0, 0);
    if (polar) {
        const int w = int(kTileSize * std::pow(2.0, m_zoomLevel));
        worldBR = QPoint(w, w);
    } else {
        const QGeoRectangle extent = m_geoTool->mapExtent();
        m_geoTool->geo2image(m_zoomLevel, extent.topLeft(), worldTL);
        m_geoTool->geo2image(m_zoomLevel, extent.bottomRight(), worldBR);
    }

    QPoint c(0, 0);
    centerPixel(c);
    // Every projection keeps the centre half a display inside its world, so
    // that no drag, zoom, resize or change of base map shows more empty space
    // than the world's shape forces; a world smaller than the display is
    // centred below.
    // The display reaches width / 2 left of the centre and the rest right of
    // it (one more for an odd width); the same down.
    const int hw = m_dispWidth / 2;
    const int hh = m_dispHeight / 2;
    // In a world from 0 to 1024 and a display 800 wide, c.x ends between 400 and 624.
    c.setX(qMax(c.x(), worldTL.x() + hw));
    c.setY(qMax(c.y(), worldTL.y() + hh));
    c.setX(qMin(c.x(), worldBR.x() - (m_dispWidth - hw)));
    c.setY(qMin(c.y(), worldBR.y() - (m_dispHeight - hh)));
    // In a world narrower than the display the two limits above cross, so the middle replaces
    // them: 256 pixels give 128.
    if (worldBR.x() < m_dispWidth)
        c.setX(worldBR.x() / 2);
    if (worldBR.y() < m_dispHeight)
        c.setY(worldBR.y() / 2);

    // The clamped pixel goes back into m_center, since the offset, the cursor report and dragging
    // start from that coordinate. If the pixel has no coordinate, the old centre stays.
    QGeoCoordinate fitted = m_center;
    if (m_geoTool->image2geo(m_zoomLevel, c, fitted))
        m_center = fitted;

    const int gw = m_columns * kTileSize;
    const int gh = m_rows * kTileSize;
    // Snaps to a tile edge, then steps back half the block: c.x 1300 with 8 columns gives 1280 -
    // 1024 = 256.
    int left = c.x() - (c.x() % kTileSize) - gw / 2;
    if (left < worldTL.x())
        left = worldTL.x();
    int right;
    // A block reaching past the world slides back: in a world of 2048 pixels, 256 to 2304 becomes
    // 0 to 2048.
    if (worldBR.x() < left + gw) {
        right = worldBR.x();
        left = right - gw;
    } else {
        right = left + gw;
    }
    int top = c.y() - (c.y() % kTileSize) - gh / 2;
    int bottom = top + gh;
    if (top < worldTL.y()) {
        top = worldTL.y();
        bottom = top + gh;
    }
    if (worldBR.y() < bottom) {
        bottom = worldBR.y();
        top = bottom - gh;
    }
    // The right and bottom corners hold left + gw and top + gh, so callers read right() and
    // bottom(); width() would be one too large.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TileGrid::updateGridTile(bool clearCache)
{
    m_built = true;
    m_failureReportedInRebuild = false;
    m_tiles.clear();
    if (clearCache)
        m_cache.clear();

    // The order matters: calcGridExtent reads the counts set by setTileNum, and it may move the
    // centre from which the offset is computed below.
    setTileNum();
    m_geoTool->UpdateUnitPerLatLon(m_zoomLevel);
    const QRect rect = calcGridExtent();
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    const int firstColumn = left / kTileSize;
    const int firstRow = top / kTileSize;

    m_tiles.reserve(m_columns * m_rows);
    // Tiles are appended row by row, because paintEvent finds them at i * m_columns + j.
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_columns; ++j) {
            const int x = firstColumn + j;
            const int y = firstRow + i;
            TileCache::TilePtr tile = m_cache.getCache(x, y, m_zoomLevel);
            // A tile that failed earlier also comes back as null, so each rebuild tries it again.
            if (!tile) {
                tile = std::make_shared<Tile>(kTileSize, m_fetcher);
                if (m_mapInfo.isWeb) {
                    // The lambda captures a raw pointer because a shared one would make the tile
                    // keep itself alive through its own connection. Both connections precede the
                    // load, since LoadTileWeb emits before returning when the tile has no fetcher.
                    const Tile *t = tile.get();
                    connect(tile.get(), &Tile::finishWebImage, this, [this, t]() { webTileAnswered(t); });
                    connect(tile.get(), &Tile::finishWebImage, this, &TileGrid::updateWebImage);
                    tile->LoadTileWeb(x, y, m_zoomLevel, m_mapInfo.mapPath, m_mapInfo.tileExt);
                } else {
                    tile->LoadTileLocal(x, y, m_zoomLevel, m_mapInfo.mapPath, m_mapInfo.tileExt);
                }
                m_cache.push(tile);
            }
            m_tiles.append(tile);
        }
    }

    QPoint c;
    if (!centerPixel(c)) {
        const int half = int(kTileSize * std::pow(2.0, m_zoomLevel) * 0.5);
        c = QPoint(half, half);
    }
    // Distance from the centre to the middle of the block: a block from 256 to 2304 around 1300
    // gives 1280 - 1300 = -20, so it is drawn 20 pixels further left.
    m_offset = QPoint((left + right) / 2 - c.x(), (top + bottom) / 2 - c.y());

    emit TileGridUpdated();
    emit updateDispRange();
}

bool TileGrid::getWorldPos(QPoint screen, QPoint &world) const
{
    QPoint c;
    if (!centerPixel(c))
        return false;
    // The display's middle shows the centre pixel: with centre 1300 and width 800, screen x 0 is
    // world x 900.
    world = QPoint(screen.x() - m_dispWidth / 2 + c.x(), screen.y() - m_dispHeight / 2 + c.y());
    return true;
}

QRect TileGrid::GetDispWorldRect() const
{
    QPoint c;
    int left = 0, top = 0, right = 1, bottom = 1;
    if (centerPixel(c)) {
        left = c.x() - m_dispWidth / 2;
        top = c.y() - m_dispHeight / 2;
        right = c.x() + (m_dispWidth - m_dispWidth / 2) + 1;
        bottom = c.y() + (m_dispHeight - m_dispHeight / 2) + 1;
    }
    // Dividing by 2^zoom brings the area to zoom 0, cutting fractions: at zoom 4, left 900 becomes
    // 56.
    const double k = 1.0 / std::pow(2.0, m_zoomLevel);
    return QRect(int(left * k), int(top * k), int((right - left) * k), int((bottom - top) * k));
}

double TileGrid::GetPixelPer1Deg()
{
    QGeoCoordinate center = m_center;
    QGeoCoordinate q = m_center;
    const double lon = center.longitude();
    // The second point lies one degree east, or west when the centre is beyond 179, so its
    // longitude stays within 180.
    q.setLongitude(lon + 1.0 > 180.0 ? lon - 1.0 : lon + 1.0);
    const double km = m_geoTool->getDistance(center, q) / 1000.0;
    QPoint a(0, 0), b(0, 0);
    m_geoTool->geo2image(m_zoomLevel, center, a);
    m_geoTool->geo2image(m_zoomLevel, q, b);
    const double pixels = TalirData::CommonUtil::getDist<double>(a.x(), a.y(), b.x(), b.y());
    return pixels / km;
}

QString TileGrid::webHost() const
{
    const QUrl url(m_mapInfo.mapPath);
    if (url.host().isEmpty())
        return m_mapInfo.mapPath;
    // QUrl::port gives -1 when the address names no port.
    return url.port() >= 0 ? url.host() + QLatin1Char(':') + QString::number(url.port()) : url.host();
}

void TileGrid::webTileAnswered(const Tile *tile)
{
    if (tile->getTileInfo().getExist()) {
        if (m_failing) {
            m_failing = false;
            emit tileFetchRecovered();
        }
        return;
    }
    // If all 48 tiles of a rebuild fail, the first one emits the signal and the other 47 end here.
    if (m_failureReportedInRebuild)
        return;
    m_failureReportedInRebuild = true;
    m_failing = true;
    emit tileFetchFailed(webHost());
}

void TileGrid::updateWebImage()
{
    repaint();
}

void TileGrid::paintEvent(QPaintEvent *)
{
    if (m_tiles.isEmpty())
        return;
    QPainter painter(this);
    // World pixel (x, y) lands at (x - cx + width / 2, y - cy + height / 2),
    // as the cursor report has it, for odd display sizes as well.
    const QPoint origin(m_offset.x() - (m_columns * kTileSize / 2 - m_dispWidth / 2),
                        m_offset.y() - (m_rows * kTileSize / 2 - m_dispHeight / 2));
    for (int i = 0; i < m_rows; ++i) {
        for (int j = 0; j < m_columns; ++j) {
            const int index = i * m_columns + j;
            // setTileNum is public and can change the counts without a rebuild, so the index is
            // checked against the list.
            if (index >= m_tiles.size())
                return;
            painter.drawImage(QPoint(origin.x() + j * kTileSize, origin.y() + i * kTileSize),
                              *m_tiles.at(index)->getImage());
        }
    }
}

void TileGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_tiles.isEmpty()) {
        m_dragging = true;
        m_lastMouse = QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
        setCursor(Qt::SizeAllCursor);
    }
}

void TileGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos(qRound(event->localPos().x()), qRound(event->localPos().y()));
    if (m_dragging) {
        const QPoint d = pos - m_lastMouse;
        m_offset += d;
        QPoint c(0, 0);
        centerPixel(c);
        QGeoCoordinate moved = m_center;
        // The map follows the pointer, so the centre moves the other way: 10 pixels right takes
        // 1300 to 1290. If that pixel has no coordinate the centre stays, and the rebuild on
        // release recomputes the offset.
        if (m_geoTool->image2geo(m_zoomLevel, c - d, moved))
            m_center = moved;
        emit updateScrollPos(d);
        repaint();
        m_lastMouse = pos;
        return;
    }
    QPoint world;
    double lat = 0.0, lon = 0.0;
    if (getWorldPos(pos, world) && m_geoTool->image2geo(world.x(), world.y(), lat, lon))
        emit CursorPosChanged(lat, lon);
    else
        emit CursorPosCleared();
}

void TileGrid::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit CursorPosCleared();
}

void TileGrid::mouseReleaseEvent(QMouseEvent *)
{
    if (m_dragging) {
        m_dragging = false;
        updateGridTile(false);
        // Sent after the rebuild, so a listener that asks for the centre gets the clamped one.
        emit updateScrollPos(QPoint(0, 0));
    }
    setCursor(Qt::ArrowCursor);
}

void TileGrid::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // Bounding the two extreme levels yields the map's own limits. An event changes the zoom by
    // one level at most, and deltas from -10 to 10 change nothing.
    const int lo = boundZoom(0, m_mapInfo);
    const int hi = boundZoom(Projection::kMaxZoom, m_mapInfo);
    if (delta > 10 && m_zoomLevel < hi)
        ++m_zoomLevel;
    else if (delta < -10 && m_zoomLevel > lo)
        --m_zoomLevel;
    if (!m_built)
        return;
    // Zoom is part of the cache key, so tiles of other levels can stay and serve again when
    // zooming back.
    updateGridTile(false);
    repaint();
}

void TileGrid::resizeEvent(QResizeEvent *event)
{
    m_dispWidth = event->size().width();
    m_dispHeight = event->size().height();
    // The size is stored even before the first build, so that build already uses the widget's real
    // size.
    if (!m_built)
        return;
    updateGridTile(false);
    repaint();
}

} // namespace TalirMap
