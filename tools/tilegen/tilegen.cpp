// Builds the offline base maps from an equirectangular world picture: one tile
// tree per projection (zoom/column/row.jpg, 256-pixel tiles) and the four
// reference-map pictures. Every tile pixel is placed with the map's own
// inverse conversion (TalirMap::GeoTool), so tiles and overlays agree.
//
//   tilegen <world picture> <tile directory> <reference map directory> [min zoom] [max zoom]

#include "map/GeoTool.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QThreadPool>
#include <QVector>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <cmath>
#include <cstdio>

using TalirMap::GeoTool;
using TalirMap::MapType;

namespace {

constexpr int kTile = 256;
constexpr int kJpegQuality = 85;
// Stays in a tile pixel when none of its samples lies on the map; JPEG has no transparency to use
// instead.
const QRgb kOutside = qRgb(172, 180, 192);

struct Projection {
    MapType type;
    const char *folder;
    const char *refName;
};

// Drives both the tile jobs and the reference pictures, so a new row yields a tile tree and a
// picture; the closing message in main states the number 4 itself.
const Projection kProjections[] = {
    {TalirMap::MT_WEB_MERCATOR, "mercator", "3857ref.png"},
    {TalirMap::MT_LATLON, "latlon", "4326ref.png"},
    {TalirMap::MT_NORTH_POLAR, "north_polar", "32661ref.png"},
    {TalirMap::MT_SOUTH_POLAR, "south_polar", "32761ref.png"},
};

// Bilinear sample of the world picture at a coordinate; the picture wraps
// around in longitude.
class WorldPicture
{
public:
    // The 32-bit format lets at() read a scan line as QRgb values. The sizes are taken from the
    // converted image, which works because m_image is declared before them.
    explicit WorldPicture(const QImage &image)
        : m_image(image.convertToFormat(QImage::Format_RGB32))
        , m_w(m_image.width())
        , m_h(m_image.height())
    {
    }

    // Must be checked before sampling: a null picture has width 0, and at() divides by the width.
    bool isNull() const { return m_image.isNull(); }

    QRgb sample(double lat, double lon) const
    {
        // The half pixel moves from edge to centre coordinates. Longitude -180 gives fx = -0.5, so
        // x0 = -1 and ax = 0.5: an equal blend of the last and first columns. floor is needed
        // because a plain cast would turn -0.5 into 0 and make the weight negative.
        const double fx = (lon + 180.0) / 360.0 * m_w - 0.5;
        const double fy = (90.0 - lat) / 180.0 * m_h - 0.5;
        const int x0 = int(std::floor(fx));
        const int y0 = int(std::floor(fy));
        const double ax = fx - x0;
        const double ay = fy - y0;
        const QRgb p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
        auto mix = [&](int (*channel)(QRgb)) {
            const double top = channel(p00) * (1 - ax) + channel(p10) * ax;
            const double bottom = channel(p01) * (1 - ax) + channel(p11) * ax;
            return int(top * (1 - ay) + bottom * ay + 0.5);
        };
        return qRgb(mix(qRed), mix(qGreen), mix(qBlue));
    }

private:
    QRgb at(int x, int y) const
    {
        // The remainder of a negative number is negative in C++, hence the second step: -1 becomes
        // m_w - 1, and m_w becomes 0. Rows do not wrap; beyond a pole the edge row repeats.
        x = ((x % m_w) + m_w) % m_w;
        y = qBound(0, y, m_h - 1);
        return reinterpret_cast<const QRgb *>(m_image.constScanLine(y))[x];
    }

    QImage m_image;
    int m_w;
    int m_h;
};

struct TileJob {
    MapType type;
    QString folder;
    int zoom;
    int column;
    int row;
};

// Colour of a world pixel at a zoom: the average of sub x sub samples at the
// pixel's sub-pixel centres, found through the inverse conversion at the
// finer zoom level whose pixels they are.
bool pixelColor(const GeoTool &fine, const WorldPicture &world, int x, int y, int sub, QRgb &out)
{
    // n counts the samples that hit the map, so a pixel on its border averages those alone and is
    // not darkened by the missing ones.
    int r = 0, g = 0, b = 0, n = 0;
    for (int j = 0; j < sub; ++j) {
        for (int i = 0; i < sub; ++i) {
            double lat = 0.0, lon = 0.0;
            // One tile pixel spans 2 * sub fine pixels, which puts each sub-pixel centre on a
            // whole odd number. With sub = 2 and x = 10 the span is 40 to 44 and the samples lie
            // at 41 and 43, that is at 10.25 and 10.75.
            if (!fine.image2geo(2 * sub * x + 2 * i + 1, 2 * sub * y + 2 * j + 1, lat, lon))
                continue;
            const QRgb c = world.sample(lat, lon);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    if (n == 0)
        return false;
    out = qRgb(r / n, g / n, b / n);
    return true;
}

// The result has to be a power of two, since renderTile turns 2 * sub into a whole number of zoom
// levels.
int subSamples(int zoom)
{
    return zoom <= 2 ? 2 : 1;
}

bool renderTile(const TileJob &job, const WorldPicture &world)
{
    const int sub = subSamples(job.zoom);
    // Each job sets up its own GeoTool, so the worker threads share just the world picture, which
    // they only read.
    GeoTool fine(job.type, kTile);
    // Each zoom level doubles the pixels, so sub = 2 needs log2(4) = 2 levels more and sub = 1
    // needs one. pixelColor relies on exactly this offset.
    fine.UpdateUnitPerLatLon(job.zoom + int(std::log2(2 * sub)));
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    for (int py = 0; py < kTile; ++py) {
        QRgb *line = reinterpret_cast<QRgb *>(tile.scanLine(py));
        for (int px = 0; px < kTile; ++px) {
            QRgb c = kOutside;
            // The result can be ignored because c is left untouched when no sample hits the map.
            pixelColor(fine, world, job.column * kTile + px, job.row * kTile + py, sub, c);
            line[px] = c;
        }
    }
    const QString dir = QStringLiteral("%1/%2/%3").arg(job.folder).arg(job.zoom).arg(job.column);
    // Jobs of the same column ask for the same directory; an existing one counts as success.
    if (!QDir().mkpath(dir))
        return false;
    return tile.save(QStringLiteral("%1/%2.jpg").arg(dir).arg(job.row), "JPG", kJpegQuality);
}

// The reference map: the world of zoom 0 scaled to the picture size, with
// transparency outside the map's extent.
bool renderReference(const Projection &proj, const WorldPicture &world, const QString &path)
{
    const bool latlon = proj.type == TalirMap::MT_LATLON;
    // The latlon world is twice as wide as high, so its picture is too; both shapes then share one
    // scale for x and y.
    const int width = latlon ? 240 : 180;
    const int height = latlon ? 120 : 180;
    const double scale = 256.0 / height; // world pixels of zoom 0 per picture pixel
    constexpr int kFineZoom = 6;
    GeoTool fine(proj.type, kTile);
    fine.UpdateUnitPerLatLon(kFineZoom);
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int v = 0; v < height; ++v) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(v));
        for (int u = 0; u < width; ++u) {
            // Zoom 6 has 64 pixels per zoom 0 pixel, so cutting to int costs less than 1/64 of
            // one. At height 180 the scale is about 1.42, and u = 0 gives 45.5, cut to 45.
            const int x = int((u + 0.5) * scale * (1 << kFineZoom));
            const int y = int((v + 0.5) * scale * (1 << kFineZoom));
            double lat = 0.0, lon = 0.0;
            // One sample per pixel, without averaging. Sampled colours come from qRgb and are
            // opaque, which the ARGB32 format needs here.
            line[u] = fine.image2geo(x, y, lat, lon) ? world.sample(lat, lon) : qRgba(0, 0, 0, 0);
        }
    }
    return picture.save(path, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: tilegen <world picture> <tile directory> <reference map directory> [min zoom] [max zoom]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QDir tileRoot(QString::fromLocal8Bit(argv[2]));
    const QDir refRoot(QString::fromLocal8Bit(argv[3]));
    const int minZoom = argc > 4 ? std::atoi(argv[4]) : 2;
    const int maxZoom = argc > 5 ? std::atoi(argv[5]) : 5;
    // Giving a minimum alone keeps the maximum at 5, so a minimum of 6 is rejected as 6..5.
    if (minZoom < 0 || maxZoom > 10 || minZoom > maxZoom) {
        std::fprintf(stderr, "tilegen: zoom range %d..%d not supported\n", minZoom, maxZoom);
        return 2;
    }

    const WorldPicture world{QImage(source)};
    if (world.isNull()) {
        std::fprintf(stderr, "tilegen: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!QDir().mkpath(tileRoot.absolutePath()) || !QDir().mkpath(refRoot.absolutePath())) {
        std::fprintf(stderr, "tilegen: cannot create the output directories\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    QVector<TileJob> jobs;
    for (const Projection &proj : kProjections) {
        const QString folder = tileRoot.absoluteFilePath(QLatin1String(proj.folder));
        for (int z = minZoom; z <= maxZoom; ++z) {
            const int rows = 1 << z;
            // Zoom z has 4^z tiles, twice that for latlon, so the four projections add 5 * 4^z
            // jobs; the default range 2 to 5 makes 6800.
            const int columns = proj.type == TalirMap::MT_LATLON ? 2 * rows : rows;
            for (int c = 0; c < columns; ++c)
                for (int r = 0; r < rows; ++r)
                    jobs.append(TileJob{proj.type, folder, z, c, r});
        }
    }

    // blockingMap runs on the global pool, so the limit has to be set before it starts.
    QThreadPool::globalInstance()->setMaxThreadCount(qBound(1, QThread::idealThreadCount(), 8));
    // Atomic because several workers may count a failure at once. A failed tile does not stop the
    // others; it shows in the exit code at the end.
    std::atomic<int> failures{0};
    // Returns after the last job has finished, which keeps the captured references valid and lets
    // the code below read the count.
    QtConcurrent::blockingMap(jobs, [&](const TileJob &job) {
        if (!renderTile(job, world))
            ++failures;
    });
    for (const Projection &proj : kProjections) {
        if (!renderReference(proj, world, refRoot.absoluteFilePath(QLatin1String(proj.refName))))
            ++failures;
    }
    if (failures > 0) {
        std::fprintf(stderr, "tilegen: %d pictures could not be written\n", failures.load());
        return 1;
    }
    std::printf("tilegen: %d tiles and 4 reference maps in %.1f s\n", jobs.size(), timer.elapsed() / 1000.0);
    return 0;
}
