/*
 * Converts between geographic degrees and integer world pixels for web Mercator,
 * latitude/longitude and the two polar projections. The forward functions scale by the world
 * height and round to the nearest pixel; the inverses turn a pixel back into degrees and return
 * false outside their range. The Mercator and latitude/longitude inverses combine one function per
 * axis, whereas the polar ones need x and y together. The functions share no state, so they can be
 * called in any order.
 */
#include "map/Projection.h"

#include <QtGlobal>

#include <cmath>

namespace TalirMap {
namespace Projection {

namespace {

// Polar pixels beyond the square (the outermost points of the latitude-0
// circle) are pulled back onto its last row or column.
int keepInside(int v, double world)
{
    // With world 256, latitude 0 and longitude 90 give x = 128 + 128 = 256, one past the last
    // column, which becomes 255 here.
    return v >= world ? v - 1 : v;
}

// Distance from the pole in double precision, so that no integer square
// overflows at high zoom levels.
double poleDistance(int dx, int dy)
{
    return std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
}

} // namespace

QPoint mercatorForward(double world, double lat, double lon)
{
    const double s = world / 360.0;
    // Close to the equator the result is set to exactly 0, so noise from tan and log cannot move
    // the row: with world 256 it is 180 * 256 / 360 = 128.
    const double m = std::fabs(lat) <= 1e-6 ? 0.0 : std::log(std::tan(lat * kD2R * 0.5 + kQuarterPi)) * kR2D;
    return QPoint(qRound((lon + 180.0) * s), qRound((180.0 - m) * s));
}

QPoint latLonForward(double world, double lat, double lon)
{
    return QPoint(qRound((lon + 180.0) * (2.0 * world / 360.0)), qRound((90.0 - lat) * (world / 180.0)));
}

QPoint northPolarForward(double world, double lat, double lon)
{
    const int h = int(world * 0.5);
    const double rho = h * std::tan(kQuarterPi - lat * kD2R * 0.5);
    const double a = lon * kD2R;
    const int x = h + qRound(rho * std::sin(a));
    // The two minus signs cancel, so longitude 0 runs downwards from the pole here but upwards in
    // southPolarForward; northPolarInverse negates dy to match.
    const int y = h - qRound(-rho * std::cos(a));
    return QPoint(keepInside(x, world), keepInside(y, world));
}

QPoint southPolarForward(double world, double lat, double lon)
{
    const int h = int(world * 0.5);
    const double rho = h * std::tan(lat * kD2R * 0.5 + kQuarterPi);
    const double a = lon * kD2R;
    const int x = h + qRound(rho * std::sin(a));
    const int y = h - qRound(rho * std::cos(a));
    return QPoint(keepInside(x, world), keepInside(y, world));
}

bool mercatorLatitude(double degPerPixel, int y, double &lat)
{
    const double la = (2.0 * std::atan(std::exp((y * degPerPixel - 180.0) * -kD2R)) - kHalfPi) * kR2D;
    if (la <= -kMercatorMaxLat || la > kMercatorMaxLat)
        return false;
    lat = la;
    return true;
}

bool mercatorLongitude(double degPerPixel, int x, double &lon)
{
    const double lo = x * degPerPixel - 180.0;
    if (lo <= -180.0 || lo > 180.0)
        return false;
    lon = lo;
    return true;
}

bool mercatorInverse(double degPerPixel, int x, int y, double &lat, double &lon)
{
    double la = 0.0, lo = 0.0;
    if (!mercatorLatitude(degPerPixel, y, la) || !mercatorLongitude(degPerPixel, x, lo))
        return false;
    // Both results are stored only after both axes succeed, so a bad column does not leave the
    // caller with a new latitude and an old longitude.
    lat = la;
    lon = lo;
    return true;
}

bool latLonLongitude(double degAcross, int x, double &lon)
{
    const double lo = x * degAcross - 180.0;
    // Column 0 gives exactly -180 and is refused, while the column one full width further gives
    // 180 and is accepted, so the meridian belongs to one column only.
    if (lo > 180.0 || lo <= -180.0)
        return false;
    lon = lo;
    return true;
}

bool latLonLatitude(double degDown, int y, double &lat)
{
    const double t = y * degDown - 90.0;
    if (t <= -90.0 || t > 90.0)
        return false;
    lat = -t;
    return true;
}

bool latLonInverse(double degAcross, double degDown, int x, int y, double &lat, double &lon)
{
    double la = 0.0, lo = 0.0;
    if (!latLonLongitude(degAcross, x, lo) || !latLonLatitude(degDown, y, la))
        return false;
    lat = la;
    lon = lo;
    return true;
}

bool northPolarInverse(int halfWorld, int x, int y, double &lat, double &lon)
{
    if (halfWorld <= 0)
        return false;
    const int dx = x - halfWorld;
    const int dy = halfWorld - y;
    lon = (dx == 0 && dy == 0) ? 0.0 : std::atan2(double(dx), double(-dy)) * kR2D;
    const double rho = poleDistance(dx, dy);
    // At rho = halfWorld the arctangent is 45 degrees and the latitude 90 - 2 * 45 = 0; farther
    // out it turns negative and the call returns false.
    lat = rho > 1e-6 ? (kHalfPi - 2.0 * std::atan(rho / halfWorld)) * kR2D : 90.0;
    return lat >= 0.0;
}

bool southPolarInverse(int halfWorld, int x, int y, double &lat, double &lon)
{
    if (halfWorld <= 0)
        return false;
    const int dx = x - halfWorld;
    const int dy = halfWorld - y;
    lon = (dx == 0 && dy == 0) ? 0.0 : std::atan2(double(dx), double(dy)) * kR2D;
    const double rho = poleDistance(dx, dy);
    lat = rho > 1e-6 ? -(kHalfPi - 2.0 * std::atan(rho / halfWorld)) * kR2D : -90.0;
    return lat <= 0.0;
}

} // namespace Projection
} // namespace TalirMap
