// Observation points: which points are kept and how they are numbered, the
// hit test around a pin and the drawing of the selected pin.

#include "map/GeoTool.h"
#include "map/PointLayer.h"
#include "map/TileGrid.h"

#include <QtTest>

using namespace TalirLayer;
using TalirMap::MapInfo;
using TalirMap::TileGrid;

namespace {

std::unique_ptr<TileGrid> mercatorGrid(int zoom, const QGeoCoordinate &centre)
{
    MapInfo info;
    info.mapPath = QStringLiteral(TEST_BUILD_DIR) + QStringLiteral("/none");
    info.isWeb = false;
    info.minZoomLevel = 0;
    info.maxZoomLevel = 10;
    info.defZoomLevel = zoom;
    auto grid = std::make_unique<TileGrid>(800, 600, &info);
    grid->resize(800, 600);
    grid->makeTileGrid(centre);
    return grid;
}

// Display position of a coordinate on the grid.
QPoint screenOf(TileGrid &grid, const QGeoCoordinate &c)
{
    QPoint world, origin;
    grid.getGeoTool()->geo2image(grid.getZoomLevel(), c, world);
    grid.getWorldPos(QPoint(0, 0), origin);
    return world - origin;
}

} // namespace

class TestPointLayer : public QObject
{
    Q_OBJECT
private slots:
    void keepsPointsWithCoordinates();
    void hitRadius_data();
    void hitRadius();
    void firstPointInListWins();
    void numbersFollowTheFullList();
    void drawsSelectedPinOnTop();
    void pinPictures();
};

void TestPointLayer::keepsPointsWithCoordinates()
{
    QVector<float> lat{10, -999, 20, 30};
    QVector<float> lon{100, 110, -999, 120};
    int product = 3;
    PointLayer layer;
    layer.SetCoord(lat, lon, product);
    QCOMPARE(layer.points().size(), 2);
    QCOMPARE(layer.points().at(0), QGeoCoordinate(10, 100));
    QCOMPARE(layer.points().at(1), QGeoCoordinate(30, 120));
    QCOMPARE(layer.GetProdIndex(), 3);
    QCOMPARE(layer.GetSelectIndex(), -1);
}

void TestPointLayer::hitRadius_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("hit");
    QTest::newRow("zoom 4, 7 pixels") << 4 << 7 << true;
    QTest::newRow("zoom 4, 8 pixels") << 4 << 8 << false;
    QTest::newRow("zoom 5, 15 pixels") << 5 << 15 << true;
    QTest::newRow("zoom 5, 16 pixels") << 5 << 16 << false;
}

// The hit test measures from the middle of the pin, half its height above
// the point.
void TestPointLayer::hitRadius()
{
    QFETCH(int, zoom);
    QFETCH(int, dx);
    QFETCH(bool, hit);
    const QGeoCoordinate point(12.0, 34.0);
    auto grid = mercatorGrid(zoom, point);
    QVector<float> lat{12.0f}, lon{34.0f};
    int product = 5;
    PointLayer layer;
    layer.SetCoord(lat, lon, product);
    const int pinHeight = zoom < 5 ? 16 : 32;
    const QPoint pinCentre = screenOf(*grid, point) - QPoint(0, pinHeight / 2);
    int prod = -1, index = 99;
    QCOMPARE(layer.IsObsPoint(pinCentre + QPoint(dx, 0), grid.get(), prod, index), hit);
    QCOMPARE(index, hit ? 0 : -1);
    QCOMPARE(prod, hit ? 5 : -1);
    QCOMPARE(layer.GetSelectIndex(), hit ? 0 : -1);
}

void TestPointLayer::firstPointInListWins()
{
    auto grid = mercatorGrid(4, QGeoCoordinate(0, 0));
    // The second point lies exactly under the click, the first a little off.
    QVector<float> lat{0.05f, 0.0f}, lon{0.05f, 0.0f};
    int product = 0;
    PointLayer layer;
    layer.SetCoord(lat, lon, product);
    int prod = -1, index = -1;
    QVERIFY(layer.IsObsPoint(screenOf(*grid, QGeoCoordinate(0, 0)) - QPoint(0, 8), grid.get(), prod, index));
    QCOMPARE(index, 0);
}

// A point's number is its position in the product's full list, so a right
// click names the sounding drawn there even after points without coordinates
// were left out.
void TestPointLayer::numbersFollowTheFullList()
{
    auto grid = mercatorGrid(6, QGeoCoordinate(35, 135));
    QVector<float> lat{-999, 35.0f, -999, 35.5f};
    QVector<float> lon{135, 135.0f, 136, 135.5f};
    int product = 2;
    PointLayer layer;
    layer.SetCoord(lat, lon, product);
    QCOMPARE(layer.pointNumbers(), (QVector<int>{1, 3}));
    int prod = -1, index = -1;
    QVERIFY(layer.IsObsPoint(screenOf(*grid, QGeoCoordinate(35.5, 135.5)) - QPoint(0, 16), grid.get(), prod, index));
    QCOMPARE(index, 3);
    QCOMPARE(layer.GetSelectIndex(), 3);
    QVERIFY(layer.IsObsPoint(screenOf(*grid, QGeoCoordinate(35.0, 135.0)) - QPoint(0, 16), grid.get(), prod, index));
    QCOMPARE(index, 1);
}

void TestPointLayer::drawsSelectedPinOnTop()
{
    auto grid = mercatorGrid(4, QGeoCoordinate(0, 0));
    // Two points three pixels apart: their pins overlap.
    QVector<float> lat{0.0f, 0.0f, 80.0f}, lon{0.0f, 0.25f, 170.0f};
    int product = 0;
    PointLayer layer;
    layer.SetCoord(lat, lon, product);
    const QRect rect(0, 0, 800, 600);
    const QPoint a = screenOf(*grid, QGeoCoordinate(0, 0));
    const QPoint b = screenOf(*grid, QGeoCoordinate(0, 0.25));
    QVERIFY(b.x() - a.x() >= 2 && b.x() - a.x() <= 4);
    const QImage red = PointLayer::pinImage(true, 4);
    const QImage gray = PointLayer::pinImage(false, 4);

    auto draw = [&]() {
        QImage view(800, 600, QImage::Format_ARGB32_Premultiplied);
        view.fill(0);
        layer.DrawPoints(&view, rect, grid.get());
        return view;
    };
    // The pin's head pixel at the middle of the second pin's picture.
    const QPoint probe = b - QPoint(0, 11);
    const QPoint inPin = probe - (b - QPoint(8, 16));

    layer.SetSelectIndex(-1);
    QCOMPARE(draw().pixel(probe), gray.pixel(inPin));
    layer.SetSelectIndex(0); // the first pin, drawn below the second in list order
    QImage view = draw();
    const QPoint inFirst = probe - (a - QPoint(8, 16));
    QCOMPARE(view.pixel(probe), red.pixel(inFirst));
    // A selected point outside the rectangle draws nothing.
    layer.SetSelectIndex(2);
    QImage small(100, 100, QImage::Format_ARGB32_Premultiplied);
    small.fill(0);
    layer.DrawPoints(&small, QRect(0, 0, 100, 100), grid.get());
    QCOMPARE(small, [] {
        QImage empty(100, 100, QImage::Format_ARGB32_Premultiplied);
        empty.fill(0);
        return empty;
    }());
}

void TestPointLayer::pinPictures()
{
    for (bool selected : {true, false}) {
        QCOMPARE(PointLayer::pinImage(selected, 4).size(), QSize(16, 16));
        QCOMPARE(PointLayer::pinImage(selected, 5).size(), QSize(32, 32));
        // The tip stands at the bottom centre.
        QVERIFY(qAlpha(PointLayer::pinImage(selected, 5).pixel(16, 30)) > 0);
        QCOMPARE(qAlpha(PointLayer::pinImage(selected, 5).pixel(0, 31)), 0);
    }
    const QRgb head = PointLayer::pinImage(true, 5).pixel(8, 11);
    QVERIFY(qRed(head) > 150 && qGreen(head) < 100);
}

QTEST_MAIN(TestPointLayer)
#include "tst_PointLayer.moc"
