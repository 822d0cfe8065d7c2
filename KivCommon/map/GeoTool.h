#ifndef TALIRMAP_GEOTOOL_H
#define TALIRMAP_GEOTOOL_H

#include "map/MapType.h"

#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QPoint>

namespace TalirMap {

// Conversions between geographic coordinates and world pixels of one map
// projection. The forward conversions take their zoom level as an argument;
// the inverse ones use the units of the last UpdateUnitPerLatLon call.
class GeoTool
{
public:
    GeoTool(MapType type, int tileSize);
    virtual ~GeoTool() = default;

    void setMapExtent();
    QGeoRectangle mapExtent() const;
    MapType mapType() const { return m_mapType; }

    // Recomputes the unit values of the projection for a zoom level.
    void UpdateUnitPerLatLon(const int &zoom);

    // World pixel of a coordinate at a zoom level; false (p unchanged) outside
    // the map's extent, for an unknown projection and for a zoom level outside
    // 0 to Projection::kMaxZoom.
    bool geo2image(const int &zoom, const QGeoCoordinate &c, QPoint &p) const;
    // Coordinate of a world pixel at the zoom of the last UpdateUnitPerLatLon.
    bool image2geo(const int &zoom, const QPoint &p, QGeoCoordinate &c) const;
    // The same without a coordinate object, for per-pixel loops.
    bool image2geo(int x, int y, double &lat, double &lon) const;

    // Flat-earth ground distance in metres around the first point.
    double getDistance(QGeoCoordinate &a, QGeoCoordinate &b) const;

    double degPerPixel() const { return m_degPerPixel; }
    double degPerPixelX() const { return m_degPerPixelX; }
    double degPerPixelY() const { return m_degPerPixelY; }
    int halfWorld() const { return m_halfWorld; }

private:
    bool g2i_3857(const int &zoom, const QGeoCoordinate &c, QPoint &p) const;
    bool g2i_4326(const int &zoom, const QGeoCoordinate &c, QPoint &p) const;
    bool g2i_32661(const int &zoom, const QGeoCoordinate &c, QPoint &p) const;
    bool g2i_32761(const int &zoom, const QGeoCoordinate &c, QPoint &p) const;
    bool i2g_3857(const QPoint &p, QGeoCoordinate &c) const;
    bool i2g_4326(const int &zoom, const QPoint &p, QGeoCoordinate &c) const;
    bool i2g_32661(const int &zoom, const QPoint &p, QGeoCoordinate &c) const;
    bool i2g_32761(const int &zoom, const QPoint &p, QGeoCoordinate &c) const;

    double worldSize(int zoom) const;

    MapType m_mapType;
    int m_tileSize;
    double m_degPerPixel = 0.0;
    double m_degPerPixelX = 0.0;
    double m_degPerPixelY = 0.0;
    int m_halfWorld = 0;
    QGeoRectangle m_mapExtent;
};

} // namespace TalirMap

#endif // TALIRMAP_GEOTOOL_H
