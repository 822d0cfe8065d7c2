// The whole map as the main window shows it: a generated local base map in
// each projection with a palette overlay and its colour bar, an RGB
// composite, observation pins with one selected, the reference map and the
// billboard. The grabbed picture is written to the test's scratch directory
// (run under Xvfb with QT_QPA_PLATFORM=xcb to look at the real screen).

#include "GridImageFixture.h"

#include "map/GeoTool.h"
#include "map/LayersCtrl.h"
#include "map/MapBillboard.h"
#include "map/PointLayer.h"
#include "map/ReferenceMap.h"
#include "map/Tile.h"
#include "map/TileGrid.h"

#include <QDir>
#include <QtTest>

#include <cmath>

using namespace TalirLayer;
using namespace TalirMap;

// QFETCH and addColumn can only carry a MapType through QVariant once it is declared as a
// metatype, so this must come before wholeMap_data uses it.
Q_DECLARE_METATYPE(TalirMap::MapType)

class TestMapScreenshot : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the rows; a failed check here keeps wholeMap from running without its input
    // images.
    void initTestCase();
    void wholeMap_data();
    void wholeMap();

private:
    // The slash is joined to the macro at compile time, so TEST_BUILD_DIR must be a string
    // literal.
    QString file(const QString &name) const { return QStringLiteral(TEST_BUILD_DIR "/") + name; }
};

void TestMapScreenshot::initTestCase()
{
    QVERIFY(QDir().mkpath(QStringLiteral(TEST_BUILD_DIR)));
    // Palette overlay: a smooth field over 20..60 N / 120..160 E and 60..20 S
    // / 120..160 E, values 0 to 100.
    auto field = Fixture::gridArray<float>(-9999.0f);
    // Rows run north to south in steps of 0.1 degree. Row 400 is 50 N and gets (50 - 20) x 2.5 =
    // 75; row 1400 is 50 S and gets the same through fabs, so one loop serves both polar views.
    for (int row = 0; row < Fixture::kGridRows; ++row) {
        const double lat = 90.0 - row / 10.0;
        if (std::fabs(lat) < 20.0 || std::fabs(lat) > 60.0)
            continue;
        for (int col = Fixture::gridColumn(120.0); col <= Fixture::gridColumn(160.0); ++col)
            field[size_t(Fixture::gridIndex(col, row))] = float((std::fabs(lat) - 20.0) * 2.5);
    }
    QVERIFY(Fixture::writeGridImage(file("field.bin"), field));
    // RGB composite: three planes over 0..30 N / 0..40 E and its southern mirror.
    auto r = Fixture::gridArray<short>(-9999), g = r, b = r;
    for (int row = 0; row < Fixture::kGridRows; ++row) {
        const double lat = 90.0 - row / 10.0;
        // Leaves a gap around the equator: rows 600 to 890 and 910 to 1200 are filled.
        if (std::fabs(lat) > 30.0 || std::fabs(lat) < 1.0)
            continue;
        for (int col = Fixture::gridColumn(0.0); col <= Fixture::gridColumn(40.0); ++col) {
            const size_t i = size_t(Fixture::gridIndex(col, row));
            // The remainders keep red within 0..399 and green within 0..299, below the limits of
            // 400 and 300 that wholeMap passes for these planes.
            r[i] = short(col % 400);
            g[i] = short(row % 300);
            b[i] = 200;
        }
    }
    QVERIFY(Fixture::writeGridImage(file("r.bin"), r));
    QVERIFY(Fixture::writeGridImage(file("g.bin"), g));
    QVERIFY(Fixture::writeGridImage(file("b.bin"), b));
}

void TestMapScreenshot::wholeMap_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<MapType>("type");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QGeoCoordinate>("centre");
    QTest::addColumn<QGeoCoordinate>("probe");
    // The folder name picks the base tiles and also names the saved picture. Probes sit at 50
    // degrees, where the field is 75; the south polar row needs the southern mirror.
    QTest::newRow("mercator") << "mercator" << MT_WEB_MERCATOR << 3 << QGeoCoordinate(30, 120)
                              << QGeoCoordinate(50, 140);
    QTest::newRow("latlon") << "latlon" << MT_LATLON << 2 << QGeoCoordinate(40, 100) << QGeoCoordinate(50, 140);
    QTest::newRow("north_polar") << "north_polar" << MT_NORTH_POLAR << 2 << QGeoCoordinate(90, 0)
                                 << QGeoCoordinate(50, 140);
    QTest::newRow("south_polar") << "south_polar" << MT_SOUTH_POLAR << 2 << QGeoCoordinate(-90, 0)
                                 << QGeoCoordinate(-50, 140);
}

void TestMapScreenshot::wholeMap()
{
    QFETCH(QString, folder);
    QFETCH(MapType, type);
    QFETCH(int, zoom);
    QFETCH(QGeoCoordinate, centre);
    QFETCH(QGeoCoordinate, probe);

    MapInfo info;
    info.name = folder;
    info.mapPath = QStringLiteral(PROJECT_BINARY_DIR "/base/tiles/") + folder;
    info.tileExt = QStringLiteral(".jpg");
    info.defZoomLevel = zoom;
    info.minZoomLevel = 2;
    info.maxZoomLevel = 5;
    info.mapType = type;
    info.isWeb = false;

    // The grid is given a pointer to info, which is declared first and so outlives it.
    TileGrid grid(1000, 700, &info);
    grid.resize(1000, 700);
    grid.makeTileGrid(centre);
    auto *layers = new LayersCtrl(&grid);

    // The probe value 75 falls exactly on the yellow stop, so the expected colour needs no
    // blending between stops.
    QVector<tag_ColorCode> palette{{QColor(0, 0, 255), 0.0},   {QColor(0, 255, 255), 25.0},
                                   {QColor(0, 255, 0), 50.0},  {QColor(255, 255, 0), 75.0},
                                   {QColor(255, 0, 0), 100.0}};
    QVERIFY(layers->addMappedImage(file("field.bin"), palette, LayersCtrl::IDT_FLOAT));
    const tag_RGBColor rgb{{1, 0, 400}, {2, 0, 300}, {3, 0, 255}};
    // The composite ends at 40 E and the field starts at 120 E, so it cannot cover the probe.
    QVERIFY(layers->addMappedImage(file("r.bin"), file("g.bin"), file("b.bin"), rgb, LayersCtrl::IDT_SHORT));

    QVector<float> lat, lon;
    // Longitudes run from -150 to 145. The pins between 120 and 145 E have latitudes of 64 to 69
    // degrees, outside the field, so none is placed on the probed colour.
    for (int i = 0; i < 60; ++i) {
        lat.append(type == MT_SOUTH_POLAR ? -10.0f - i : 10.0f + i);
        lon.append(float(-150 + 5 * i));
    }
    int product = 0;
    QVERIFY(layers->addObsPoints(lat, lon, product));
    // Point 20 lies at 30 degrees latitude, 50 W.
    layers->GetPointItems(0)->SetSelectIndex(20);
    layers->SetColorBar(palette, QStringLiteral("XCO2 [ppm]"));
    layers->SetIsVisibleColorBar(true);
    layers->resize(1000, 700);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    layers->viewLayerSlot();
    // Runs the event loop so that pending paints and queued calls are handled before the grab.
    QTest::qWait(50);

    const QImage shot = grid.grab().toImage();
    // Saved before the colour checks, so a failing row still leaves its picture to look at.
    QVERIFY(shot.save(file(folder + QStringLiteral(".png"))));

    // The palette overlay at the probe: value (|lat| - 20) x 2.5 = 75, yellow.
    QPoint world, origin;
    // Both positions are world pixels at the current zoom; subtracting that of the window's top
    // left corner gives the window pixel. It indexes the image directly only at a device pixel
    // ratio of 1.
    QVERIFY(grid.getGeoTool()->geo2image(grid.getZoomLevel(), probe, world));
    QVERIFY(grid.getWorldPos(QPoint(0, 0), origin));
    const QPoint at = world - origin;
    QVERIFY2(QRect(0, 0, 1000, 700).contains(at), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    const QColor overlay = shot.pixelColor(at);
    // The margins allow for small rounding: a neighbouring grid row differs by just 0.25 in value.
    QVERIFY2(overlay.red() > 240 && overlay.green() > 240 && overlay.blue() < 20, qPrintable(overlay.name()));

    // The base map shows real tiles, not the grey square.
    for (const TileCache::TilePtr &t : grid.gridTiles())
        QVERIFY(t->getTileInfo().getExist());
    QVERIFY(layers->billboard()->isVisible());
    QVERIFY(layers->referenceMap()->isVisible());
    QVERIFY(layers->colorBar()->isVisible());
}

// Widgets need the QApplication this macro creates.
QTEST_MAIN(TestMapScreenshot)
#include "tst_MapScreenshot.moc"
