#ifndef TALIRMAP_PROJECTION_H
#define TALIRMAP_PROJECTION_H

#include <QPoint>

// The formulas of the four map projections as pure functions of their unit
// values. World pixels are pixels of the whole tiled map at one zoom level:
// W = tile size x 2^zoom wide and high (twice as wide for latitude/longitude).
// GeoTool holds the units of one map and calls these; the fast paths of the
// layer controller and the tile generator call them directly.
namespace TalirMap {
namespace Projection {

constexpr double kD2R = 0.017453292519943295;
constexpr double kR2D = 57.29577951308232;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kMercatorMaxLat = 85.0511287798067;
constexpr double kEarthRadius = 6378137.0;

// Highest zoom level whose world pixels fit a 32-bit int in every projection.
constexpr int kMaxZoom = 20;

// Forward conversions: world = the world height W in pixels (double).
QPoint mercatorForward(double world, double lat, double lon);
QPoint latLonForward(double world, double lat, double lon);
QPoint northPolarForward(double world, double lat, double lon);
QPoint southPolarForward(double world, double lat, double lon);

// Inverse conversions. Mercator takes the degrees per pixel, latitude/longitude
// the degrees per pixel across and down, the polar ones the half world h.
// lat and lon are written only on success for the first two; the polar ones
// always write them and succeed on their own hemisphere.
bool mercatorInverse(double degPerPixel, int x, int y, double &lat, double &lon);
bool latLonInverse(double degAcross, double degDown, int x, int y, double &lat, double &lon);
bool northPolarInverse(int halfWorld, int x, int y, double &lat, double &lon);
bool southPolarInverse(int halfWorld, int x, int y, double &lat, double &lon);

// The two halves of the separable inverses (web Mercator and
// latitude/longitude), for row and column tables: the coordinate of one world
// column or row, false where the full inverse fails for that column or row.
bool mercatorLongitude(double degPerPixel, int x, double &lon);
bool mercatorLatitude(double degPerPixel, int y, double &lat);
bool latLonLongitude(double degAcross, int x, double &lon);
bool latLonLatitude(double degDown, int y, double &lat);

} // namespace Projection
} // namespace TalirMap

#endif // TALIRMAP_PROJECTION_H
