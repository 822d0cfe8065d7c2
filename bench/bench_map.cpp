// Map benchmark: loading and colouring global image files into the layer
// canvas, the map job of the main window on ten registered type-1 products
// shown as RGB composites, and redrawing a 1600 x 900 view with two raster
// layers and 5000 pins in every projection at zoom 2 and 5. Prints median
// times.
//
//   bench_map [tile directory]   (default: ../base/tiles beside the program)

#include "BenchBase.h"
#include "GridImageFixture.h"

#include "MainWindow.h"
#include "MapColorSetting.h"

#include "map/GeoTool.h"
#include "map/LayersCtrl.h"
#include "map/PointLayer.h"
#include "map/RasterLayer.h"
#include "map/TileGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace TalirLayer;
using namespace TalirMap;

namespace {

using Bench::medianMs;

QVector<tag_ColorCode> rainbow()
{
    return {{QColor(0, 0, 255), 0.0},   {QColor(0, 255, 255), 25.0}, {QColor(0, 255, 0), 50.0},
            {QColor(255, 255, 0), 75.0}, {QColor(255, 0, 0), 100.0}};
}

// The map job of the main window (button "地図上表示") on `count` registered
// type-1 products shown with the default colour setting, an RGB composite of
// three float bands each: the whole job with its progress runner, median of
// `runs`, and the peak memory.
void mapJob(const QString &work, int count, int runs)
{
    if (!Bench::makeBaseDir(work + QStringLiteral("/base")))
        return;
    std::printf("\nmap job on %d registered type-1 products (swath 500 x 500, 11 x 11 degrees, RGB of three "
                "float bands)\n",
                count);
    if (!Bench::registerType1(count, 500, work + QStringLiteral("/inbox")))
        return;
    MainWindow w;
    if (!w.init())
        return;
    w.resize(1200, 800);
    w.show();
    QCoreApplication::processEvents();
    QVector<TalirData::ProductInfo *> list = *w.library().GetProductList();
    if (list.size() != count || !MapColorSetting::getData()->TRB0.RGBview) {
        std::printf("  unexpected library (%d products)\n", int(list.size()));
        return;
    }
    w.mapViewMain(list);
    const double before = Bench::statusMb("VmRSS:");
    Bench::resetPeak();
    const double ms = medianMs(runs, [&] { w.mapViewMain(list); });
    int drawn = 0;
    for (const TalirData::ProductInfo *p : list)
        drawn += p->isOnMap ? 1 : 0;
    std::printf("  whole job: %.0f ms (median of %d), %d drawn, %d raster layers; resident before %.0f MB, peak "
                "%.0f MB\n",
                ms, runs, drawn, w.layersCtrl()->GetLayerItemCount(), before, Bench::statusMb("VmHWM:"));
}

} // namespace

int main(int argc, char **argv)
{
    Bench::runQuiet(true);
    QApplication app(argc, argv);
    const QString tiles = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : QCoreApplication::applicationDirPath() + QStringLiteral("/../base/tiles");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    // A smooth float field with data in every cell, and three short planes.
    std::printf("writing image files...\n");
    auto field = Fixture::gridArray<float>(0.0f);
    auto plane = Fixture::gridArray<short>(0);
    for (int row = 0; row < Fixture::kGridRows; ++row) {
        for (int col = 0; col < Fixture::kGridColumns; ++col) {
            const size_t i = size_t(Fixture::gridIndex(col, row));
            field[i] = float(50.0 + 50.0 * std::sin(col * 0.01) * std::cos(row * 0.013));
            plane[i] = short((col + row) % 1000);
        }
    }
    // A swath-like product: data in bands of 30 degrees of longitude, no data
    // (-9999) elsewhere, values to two decimals.
    auto swath = Fixture::gridArray<float>(-9999.0f);
    for (int row = 0; row < Fixture::kGridRows; ++row)
        for (int col = 0; col < Fixture::kGridColumns; ++col)
            if ((col / 300) % 3 == 0)
                swath[size_t(Fixture::gridIndex(col, row))] =
                    std::round(field[size_t(Fixture::gridIndex(col, row))] * 100.0f) / 100.0f;
    const QString swathFile = dir.filePath(QStringLiteral("swath.bin"));
    if (!Fixture::writeGridImage(swathFile, swath))
        return 1;
    // The smooth field in every cell, to two decimals as products give values.
    auto rounded = field;
    for (float &v : rounded)
        v = std::round(v * 100.0f) / 100.0f;
    const QString roundedFile = dir.filePath(QStringLiteral("rounded.bin"));
    if (!Fixture::writeGridImage(roundedFile, rounded))
        return 1;
    const QString floatFile = dir.filePath(QStringLiteral("field.bin"));
    const QString shortFile = dir.filePath(QStringLiteral("plane.bin"));
    if (!Fixture::writeGridImage(floatFile, field) || !Fixture::writeGridImage(shortFile, plane))
        return 1;

    QImage canvas(Fixture::kGridColumns, Fixture::kGridRows, QImage::Format_ARGB32_Premultiplied);
    QVector<tag_ColorCode> palette = rainbow();
    const tag_RGBColor rgb{{1, 0, 1000}, {2, 0, 1000}, {3, 0, 1000}};
    constexpr int kRuns = 9;
    std::printf("\nload and colour one 3600 x 1800 layer into the canvas (median of %d)\n", kRuns);
    auto paletteLoad = [&](const char *label, const QString &file, auto type) {
        const double ms = medianMs(kRuns, [&] {
            RasterLayer layer;
            layer.loadImage(file, palette, type);
            layer.DrawItem(&canvas);
        });
        std::printf("  %-35s %5.1f ms\n", label, ms);
    };
    paletteLoad("float, palette, data in every cell:", floatFile, float(0));
    paletteLoad("  the same to two decimals:", roundedFile, float(0));
    paletteLoad("float, palette, swath (1/3 data):", swathFile, float(0));
    paletteLoad("signed 16-bit, palette:", shortFile, short(0));
    const double loadRgb = medianMs(kRuns, [&] {
        RasterLayer layer;
        layer.loadImage(shortFile, shortFile, shortFile, rgb, short(0));
        layer.DrawItem(&canvas);
    });
    std::printf("  signed 16-bit, RGB of 3 files:      %5.1f ms\n", loadRgb);
    {
        // The float layer with data in every cell taken apart: the file read
        // and decompressed into the buffer, the colouring, and Qt's zlib
        // decompression of the same bytes for comparison.
        RasterLayer layer;
        const double load = medianMs(kRuns, [&] { layer.loadImage(floatFile, palette, float(0)); });
        const double colour = medianMs(kRuns, [&] { layer.DrawItem(&canvas); });
        QFile file(floatFile);
        file.open(QIODevice::ReadOnly);
        const QByteArray compressed = file.readAll();
        const double inflate = medianMs(kRuns, [&] { qUncompress(compressed); });
        std::printf("  (float, every cell, %.1f MB compressed: read and decompressed %.1f ms, coloured %.1f ms; "
                    "Qt's zlib decompression of the same file %.1f ms)\n",
                    compressed.size() / 1048576.0, load, colour, inflate);
    }

    mapJob(dir.path(), 10, 5);

    struct Proj {
        const char *folder;
        MapType type;
        QGeoCoordinate centre;
    };
    const Proj projections[] = {{"mercator", MT_WEB_MERCATOR, QGeoCoordinate(35, 135)},
                                {"latlon", MT_LATLON, QGeoCoordinate(35, 135)},
                                {"north_polar", MT_NORTH_POLAR, QGeoCoordinate(70, 30)},
                                {"south_polar", MT_SOUTH_POLAR, QGeoCoordinate(-70, 30)}};
    constexpr int kWidth = 1600, kHeight = 900, kPins = 5000, kRedraws = 21;
    std::printf("\nredraw of a %d x %d view, two raster layers, %d pins (median of %d)\n", kWidth, kHeight, kPins,
                kRedraws);
    std::printf("  %-12s %4s %14s %14s\n", "projection", "zoom", "layers (ms)", "whole map (ms)");
    for (const Proj &p : projections) {
        for (int zoom : {2, 5}) {
            MapInfo info;
            info.mapPath = tiles + QLatin1Char('/') + QLatin1String(p.folder);
            info.tileExt = QStringLiteral(".jpg");
            info.defZoomLevel = zoom;
            info.minZoomLevel = 2;
            info.maxZoomLevel = 5;
            info.mapType = p.type;
            info.isWeb = false;
            TileGrid grid(kWidth, kHeight, &info);
            grid.resize(kWidth, kHeight);
            grid.makeTileGrid(p.centre);
            auto *layers = new LayersCtrl(&grid);
            layers->resize(kWidth, kHeight);
            layers->addMappedImage(floatFile, palette, LayersCtrl::IDT_FLOAT);
            layers->addMappedImage(shortFile, shortFile, shortFile, rgb, LayersCtrl::IDT_SHORT);

            // 5000 pins spread over the view.
            QVector<float> lat, lon;
            QRandomGenerator rng(7);
            QPoint origin;
            grid.getWorldPos(QPoint(0, 0), origin);
            while (lat.size() < kPins) {
                double la = 0, lo = 0;
                if (grid.getGeoTool()->image2geo(origin.x() + rng.bounded(kWidth), origin.y() + rng.bounded(kHeight),
                                                 la, lo)) {
                    lat.append(float(la));
                    lon.append(float(lo));
                }
            }
            int product = 0;
            layers->addObsPoints(lat, lon, product);
            grid.show();
            QCoreApplication::processEvents();

            const double layerMs = medianMs(kRedraws, [&] { layers->viewLayerSlot(); });
            const double wholeMs = medianMs(kRedraws, [&] {
                layers->viewLayerSlot();
                grid.grab();
            });
            std::printf("  %-12s %4d %14.1f %14.1f\n", p.folder, zoom, layerMs, wholeMs);
        }
    }
    return 0;
}
