/*
 * Chooses the projection formula for a map type and converts in both directions between
 * coordinates and world pixels. The forward path checks the coordinate against m_mapExtent and
 * derives the world size from its zoom argument. The inverse path reads the unit fields that
 * UpdateUnitPerLatLon stored, so that call must come first and be repeated whenever the zoom level
 * changes. The arithmetic itself lies in the Projection functions.
 */
#include "map/GeoTool.h"

#include "map/Projection.h"

#include <cmath>

namespace TalirMap {

using namespace Projection;

GeoTool::GeoTool(MapType type, int tileSize)
    : m_mapType(type)
    , m_tileSize(tileSize)
{
    setMapExtent();
}

// geo2image uses this rectangle as its acceptance range. The two polar extents meet at the
// equator, so latitude 0 is accepted by both.
void GeoTool::setMapExtent()
{
    switch (m_mapType) {
    case MT_WEB_MERCATOR:
        m_mapExtent = QGeoRectangle(QGeoCoordinate(kMercatorMaxLat, -180.0), QGeoCoordinate(-kMercatorMaxLat, 180.0));
        break;
    case MT_NORTH_POLAR:
        m_mapExtent = QGeoRectangle(QGeoCoordinate(90.0, -180.0), QGeoCoordinate(0.0, 180.0));
        break;
    case MT_SOUTH_POLAR:
        m_mapExtent = QGeoRectangle(QGeoCoordinate(0.0, -180.0), QGeoCoordinate(-90.0, 180.0));
        break;
    case MT_LATLON:
    default:
        m_mapExtent = QGeoRectangle(QGeoCoordinate(90.0, -180.0), QGeoCoordinate(-90.0, 180.0));
        break;
    }
}

QGeoRectangle GeoTool::mapExtent() const
{
    return m_mapExtent;
}

// The side of the square world doubles with each level: a tile size of 256 at zoom 3 gives 2048
// pixels.
double GeoTool::worldSize(int zoom) const
{
    return m_tileSize * std::pow(2.0, zoom);
}

// Sets just the fields of the current projection and leaves the others as they were. With
// 256-pixel tiles at zoom 0, Mercator gets 360 / 256 = 1.40625 degrees per pixel.
void GeoTool::UpdateUnitPerLatLon(const int &zoom)
{
    const double w = worldSize(zoom);
    switch (m_mapType) {
    case MT_WEB_MERCATOR:
        m_degPerPixel = 360.0 / w;
        break;
    case MT_LATLON:
        // This world is twice as wide as it is high, so both units come out equal: 360 / 512 and
        // 180 / 256 are both 0.703125.
        m_degPerPixelX = 360.0 / (2.0 * w);
        m_degPerPixelY = 180.0 / w;
        break;
    case MT_NORTH_POLAR:
    case MT_SOUTH_POLAR:
        m_halfWorld = int(w * 0.5);
        break;
    default:
        break;
    }
}

bool GeoTool::geo2image(const int &zoom, const QGeoCoordinate &c, QPoint &p) const
{
    if (zoom < 0 || zoom > kMaxZoom)
        return false;
    const double lat = c.latitude();
    const double lon = c.longitude();
    // NaN, which an unset QGeoCoordinate holds, would pass the range test below because each
    // comparison with it is false.
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return false;
    const QGeoCoordinate tl = m_mapExtent.topLeft();
    const QGeoCoordinate br = m_mapExtent.bottomRight();
    if (lat > tl.latitude() || lat < br.latitude() || lon < tl.longitude() || lon > br.longitude())
        return false;
    switch (m_mapType) {
    case MT_WEB_MERCATOR:
        return g2i_3857(zoom, c, p);
    case MT_LATLON:
        return g2i_4326(zoom, c, p);
    case MT_NORTH_POLAR:
        return g2i_32661(zoom, c, p);
    case MT_SOUTH_POLAR:
        return g2i_32761(zoom, c, p);
    default:
        return false;
    }
}

// The zoom argument does not affect the result: the helpers that receive it leave it unnamed and
// work with the stored units.
bool GeoTool::image2geo(const int &zoom, const QPoint &p, QGeoCoordinate &c) const
{
    switch (m_mapType) {
    case MT_WEB_MERCATOR:
        return i2g_3857(p, c);
    case MT_LATLON:
        return i2g_4326(zoom, p, c);
    case MT_NORTH_POLAR:
        return i2g_32661(zoom, p, c);
    case MT_SOUTH_POLAR:
        return i2g_32761(zoom, p, c);
    default:
        return false;
    }
}

// Needs the stored units as well; before the first UpdateUnitPerLatLon they are all 0.
bool GeoTool::image2geo(int x, int y, double &lat, double &lon) const
{
    switch (m_mapType) {
    case MT_WEB_MERCATOR:
        return mercatorInverse(m_degPerPixel, x, y, lat, lon);
    case MT_LATLON:
        return latLonInverse(m_degPerPixelX, m_degPerPixelY, x, y, lat, lon);
    case MT_NORTH_POLAR:
        return northPolarInverse(m_halfWorld, x, y, lat, lon);
    case MT_SOUTH_POLAR:
        return southPolarInverse(m_halfWorld, x, y, lat, lon);
    default:
        return false;
    }
}

// The four forward helpers do no range check and return true in every case; geo2image has already
// rejected unsuitable input.
bool GeoTool::g2i_3857(const int &zoom, const QGeoCoordinate &c, QPoint &p) const
{
    p = mercatorForward(worldSize(zoom), c.latitude(), c.longitude());
    return true;
}

bool GeoTool::g2i_4326(const int &zoom, const QGeoCoordinate &c, QPoint &p) const
{
    p = latLonForward(worldSize(zoom), c.latitude(), c.longitude());
    return true;
}

bool GeoTool::g2i_32661(const int &zoom, const QGeoCoordinate &c, QPoint &p) const
{
    p = northPolarForward(worldSize(zoom), c.latitude(), c.longitude());
    return true;
}

bool GeoTool::g2i_32761(const int &zoom, const QGeoCoordinate &c, QPoint &p) const
{
    p = southPolarForward(worldSize(zoom), c.latitude(), c.longitude());
    return true;
}

namespace {
void setCoordinate(QGeoCoordinate &c, double lat, double lon)
{
    c.setLatitude(lat);
    c.setLongitude(lon);
}
} // namespace

// On failure c keeps its former value, as it does in i2g_4326.
bool GeoTool::i2g_3857(const QPoint &p, QGeoCoordinate &c) const
{
    double lat = 0.0, lon = 0.0;
    if (!mercatorInverse(m_degPerPixel, p.x(), p.y(), lat, lon))
        return false;
    setCoordinate(c, lat, lon);
    return true;
}

bool GeoTool::i2g_4326(const int &, const QPoint &p, QGeoCoordinate &c) const
{
    double lat = 0.0, lon = 0.0;
    if (!latLonInverse(m_degPerPixelX, m_degPerPixelY, p.x(), p.y(), lat, lon))
        return false;
    setCoordinate(c, lat, lon);
    return true;
}

// m_halfWorld stays 0 until UpdateUnitPerLatLon has run for a polar map, and c is then left alone.
// Past that check c is overwritten even when the inverse reports failure, so callers must go by
// the result and not by c. i2g_32761 behaves the same way.
bool GeoTool::i2g_32661(const int &, const QPoint &p, QGeoCoordinate &c) const
{
    double lat = 0.0, lon = 0.0;
    if (m_halfWorld <= 0)
        return false;
    const bool ok = northPolarInverse(m_halfWorld, p.x(), p.y(), lat, lon);
    setCoordinate(c, lat, lon);
    return ok;
}

bool GeoTool::i2g_32761(const int &, const QPoint &p, QGeoCoordinate &c) const
{
    double lat = 0.0, lon = 0.0;
    if (m_halfWorld <= 0)
        return false;
    const bool ok = southPolarInverse(m_halfWorld, p.x(), p.y(), lat, lon);
    setCoordinate(c, lat, lon);
    return ok;
}

// East-west degrees are shortened by the cosine of a's latitude: at 60 degrees north, one degree
// of longitude counts half as much as at the equator. Swapping a and b can therefore change the
// result slightly.
double GeoTool::getDistance(QGeoCoordinate &a, QGeoCoordinate &b) const
{
    const double north = (b.latitude() - a.latitude()) * kD2R * kEarthRadius;
    const double east = (b.longitude() - a.longitude()) * kD2R * kEarthRadius * std::cos(a.latitude() * kD2R);
    return std::sqrt(north * north + east * east);
}

} // namespace TalirMap
