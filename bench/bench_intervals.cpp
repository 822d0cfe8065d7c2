// Lookup intervals of the dense imager products (TRB0, CL1B, T2L1ACAI):
// for scenes of 500 x 500 km at several latitudes and pixel sizes, the grid
// cells of the 0.1-degree global grid left empty inside the scene and the
// halo of cells filled beyond its edge, for each lookup interval.
//
//   bench_intervals [interval ...]     (default: 0.05 0.1 0.2 0.25 0.5 1.0)
//
// A grid cell is inside when its grid point lies inside the scene by more
// than one pixel; its halo distance is how far its grid point lies outside
// the scene (in km and, at 111.2 km a degree, in degrees). Which sample a
// cell takes depends on the positions only, so no values are needed.

#include "TalirData/GridIndex.h"
#include "TalirData/LatLonMap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QVector>

#include <cmath>
#include <cstdio>

using namespace TalirData;

namespace {

constexpr double KM_PER_DEGREE = 111.2;
constexpr int W = 3600;
constexpr int H = 1800;

// A scene of size x size km of square pixels of `pixel` km, centred at
// (lat0, lon0) and turned by `heading` degrees, as a linear map of the
// pixel's place in km (x east, y north, before the turn) to degrees; the
// longitude scale is that of the centre.
struct Scene {
    double lat0, lon0, heading, pixel, size;
    int count() const { return int(size / pixel); }
    void toDegrees(double x, double y, double &lat, double &lon) const
    {
        const double a = heading * M_PI / 180.0;
        const double e = x * std::cos(a) - y * std::sin(a);
        const double n = x * std::sin(a) + y * std::cos(a);
        lat = lat0 + n / KM_PER_DEGREE;
        lon = lon0 + e / (KM_PER_DEGREE * std::cos(lat0 * M_PI / 180.0));
    }
    // How far (km) a point lies outside the scene, negative inside (the
    // depth of the nearest edge).
    double outside(double lat, double lon) const
    {
        const double a = heading * M_PI / 180.0;
        const double n = (lat - lat0) * KM_PER_DEGREE;
        const double e = (lon - lon0) * KM_PER_DEGREE * std::cos(lat0 * M_PI / 180.0);
        const double x = e * std::cos(a) + n * std::sin(a);
        const double y = -e * std::sin(a) + n * std::cos(a);
        const double half = (count() - 1) * pixel / 2.0;
        const double dx = std::fabs(x) - half, dy = std::fabs(y) - half;
        if (dx <= 0 && dy <= 0)
            return std::max(dx, dy);
        return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    }
};

struct Figures {
    int inside = 0;
    int holes = 0;
    int halo = 0;
    double haloKm = 0;
};

template <typename S>
Figures study(const Scene &scene, double interval)
{
    const int n = scene.count();
    QVector<S> lat(n * n), lon(n * n);
    const double half = (n - 1) * scene.pixel / 2.0;
    for (int l = 0; l < n; ++l) {
        for (int c = 0; c < n; ++c) {
            double la, lo;
            scene.toDegrees(c * scene.pixel - half, half - l * scene.pixel, la, lo);
            lat[l * n + c] = S(la);
            lon[l * n + c] = S(lo);
        }
    }
    LatLonMap map(interval);
    map.fill(lat, lon);
    GridIndex index;
    index.build(lat, lon, map, W, H);

    Figures f;
    for (int j = 0; j < H; ++j) {
        const double pLat = 90.0 - 0.1 * j;
        if (std::fabs(pLat - scene.lat0) > 10.0)
            continue;
        for (int i = 0; i < W; ++i) {
            const double pLon = 0.1 * i - 180.0;
            const double d = scene.outside(pLat, pLon);
            const bool filled = index.at(qsizetype(j) * W + i) != GridIndex::NONE;
            if (d < -scene.pixel) {
                ++f.inside;
                f.holes += !filled;
            } else if (d > scene.pixel / 2.0 && filled) {
                ++f.halo;
                f.haloKm = std::max(f.haloKm, d);
            }
        }
    }
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QVector<double> intervals;
    for (const QString &a : app.arguments().mid(1))
        intervals << a.toDouble();
    if (intervals.isEmpty())
        intervals = {0.05, 0.1, 0.2, 0.25, 0.5, 1.0};

    struct Group {
        const char *name;
        bool doubles;
        QVector<double> pixels;
    };
    // Pixel sizes of the bands (km); the last of each group a pixel grown
    // off nadir.
    const QVector<Group> groups{{"TRB0", false, {0.5, 1.5, 3.0}},
                                {"CL1B", false, {0.5, 1.0, 3.0}},
                                {"T2L1ACAI", true, {0.5, 1.0, 3.0}}};
    std::printf("scenes of 500 x 500 km turned by 8 degrees; inside: grid points more than one pixel inside;\n"
                "halo: filled cells whose grid point lies more than half a pixel outside, with the farthest\n\n");
    std::printf("%-9s %6s %5s %8s %8s %7s %7s %9s %8s\n", "group", "pixel", "lat", "interval", "inside", "holes",
                "halo", "halo km", "halo deg");
    QElapsedTimer t;
    t.start();
    for (const Group &g : groups) {
        for (const double pixel : g.pixels) {
            for (const double lat0 : {0.0, 35.0, 65.0, 80.0}) {
                for (const double interval : intervals) {
                    const Scene scene{lat0 + 0.03, 135.02, 8.0, pixel, 500.0};
                    const Figures f = g.doubles ? study<double>(scene, interval) : study<float>(scene, interval);
                    std::printf("%-9s %6.1f %5.0f %8.2f %8d %7d %7d %9.1f %8.2f\n", g.name, pixel, lat0, interval,
                                f.inside, f.holes, f.halo, f.haloKm, f.haloKm / KM_PER_DEGREE);
                }
            }
        }
    }
    std::fprintf(stderr, "%.1f s\n", t.nsecsElapsed() / 1e9);
    return 0;
}
