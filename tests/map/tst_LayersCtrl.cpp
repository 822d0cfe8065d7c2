// The layer controller over a tile grid: raster overlays land at the right
// screen position in every projection, pins answer right clicks, the overlays
// follow their flags, and mouse events reach the grid beneath.

#include "GridImageFixture.h"

#include "map/CanvasCutter.h"
#include "map/GeoTool.h"
#include "map/LayerLoad.h"
#include "map/LayersCtrl.h"
#include "map/MapBillboard.h"
#include "map/PointLayer.h"
#include "map/ReferenceMap.h"
#include "map/TileGrid.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace TalirLayer;
using namespace TalirMap;

// Lets MapType itself be a column of the test tables and be fetched by QFETCH.
Q_DECLARE_METATYPE(TalirMap::MapType)

namespace {

tag_ColorCode stop(int r, int g, int b, double value)
{
    return tag_ColorCode{QColor(r, g, b), value};
}

// The grid is owned here, while layers is a plain pointer to the controller built on that grid. It
// is not deleted by this struct and must not be used once the grid is gone.
struct Map {
    std::unique_ptr<TileGrid> grid;
    LayersCtrl *layers = nullptr;
};

Map makeMap(MapType type, int zoom, const QGeoCoordinate &centre, QSize size = QSize(800, 600))
{
    MapInfo info;
    info.mapPath = QStringLiteral(TEST_BUILD_DIR) + QStringLiteral("/none");
    info.isWeb = false;
    info.mapType = type;
    info.minZoomLevel = 0;
    info.maxZoomLevel = 10;
    info.defZoomLevel = zoom;
    Map m;
    m.grid = std::make_unique<TileGrid>(size.width(), size.height(), &info);
    // The grid gets its size and its centre before the controller is built on it, so the
    // controller starts over a finished grid.
    m.grid->resize(size);
    m.grid->makeTileGrid(centre);
    m.layers = new LayersCtrl(m.grid.get());
    return m;
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // sendEvent() delivers at once and does not take the event over, so it can live on the stack
    // and the effect can be checked on the next line. button is the one that changed, buttons are
    // those held: a press names both, a release only the first.
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

bool inRegion(double lat, double lon, const QRectF &region)
{
    // y is latitude and grows northwards, so top() is the southern edge and bottom() the northern
    // one.
    return lon >= region.left() && lon <= region.right() && lat >= region.top() && lat <= region.bottom();
}

} // namespace

class TestLayersCtrl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void canvasCells_data();
    void canvasCells();
    void rasterAtItsScreenPosition_data();
    void rasterAtItsScreenPosition();
    void overlayCountsAndClear();
    void loadedOverlaysEqualTheAddOperations_data();
    void loadedOverlaysEqualTheAddOperations();
    void loadedPoints();
    void rightClickOnPins();
    void selectedPinOverEveryLayer_data();
    void selectedPinOverEveryLayer();
    void subWindowsFollowSizeAndFlags();
    void readoutFitsItsText_data();
    void readoutFitsItsText();
    void readoutOpaqueOverAnyBackground();
    void readoutWithoutPosition_data();
    void readoutWithoutPosition();
    void colourBar();
    void mouseReachesTheGrid();

private:
    QString m_regionFile;
    QRectF m_north; // x longitude, y latitude
    QRectF m_south;
};

void TestLayersCtrl::initTestCase()
{
    QVERIFY(QDir().mkpath(QStringLiteral(TEST_BUILD_DIR)));
    // A float file with value 1 in two blocks of cells, 30..40 N and
    // 30..40 S, each 130..140 E; no data elsewhere.
    m_north = QRectF(QPointF(130.0, 30.0), QPointF(140.0, 40.0));
    m_south = QRectF(QPointF(130.0, -40.0), QPointF(140.0, -30.0));
    // -9999 is the value for no data; such cells have to stay transparent on the canvas.
    auto values = Fixture::gridArray<float>(-9999.0f);
    for (const QRectF &r : {m_north, m_south}) {
        // Rows count from the north, so the northern edge, bottom(), gives the smaller row and has
        // to start the loop. With the two swapped the loop would run over nothing.
        for (int row = Fixture::gridRow(r.bottom()); row <= Fixture::gridRow(r.top()); ++row)
            for (int col = Fixture::gridColumn(r.left()); col <= Fixture::gridColumn(r.right()); ++col)
                values[size_t(Fixture::gridIndex(col, row))] = 1.0f;
    }
    m_regionFile = QStringLiteral(TEST_BUILD_DIR) + QStringLiteral("/region.bin");
    QVERIFY(Fixture::writeGridImage(m_regionFile, values));
}

void TestLayersCtrl::canvasCells_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    // The canvas has 3600 x 1800 cells of 0.1 degrees, counted from 180 W and 90 N.
    QTest::newRow("origin") << -180.0 << 90.0 << 0 << 0;
    // (180 + 180) * 10 is 3600, one past the last column, so it is held at 3599. Latitude -90 is
    // likewise held at row 1799.
    QTest::newRow("longitude 180") << 180.0 << 0.0 << 3599 << 900;
    QTest::newRow("latitude -90") << 0.0 << -90.0 << 1800 << 1799;
    // Cells are rounded, not cut off: latitude 0.04 gives 899.6 and so row 900.
    QTest::newRow("179.94") << 179.94 << 0.04 << 3599 << 900;
    // 3599.6 would round to 3600 and is held at 3599, while latitude 0.06 gives 899.4 and so row
    // 899.
    QTest::newRow("179.96 kept inside") << 179.96 << 0.06 << 3599 << 899;
    // Both values come to 2.5 cells and go to 3, not to the even neighbour 2.
    QTest::newRow("halves go up") << -179.75 << 89.75 << 3 << 3;
}

void TestLayersCtrl::canvasCells()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(int, column);
    QFETCH(int, row);
    QCOMPARE(CanvasCutter::canvasColumn(lon), column);
    QCOMPARE(CanvasCutter::canvasRow(lat), row);
}

void TestLayersCtrl::rasterAtItsScreenPosition_data()
{
    QTest::addColumn<MapType>("type");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QGeoCoordinate>("centre");
    QTest::addColumn<bool>("south");
    QTest::newRow("3857 zoom 4") << MT_WEB_MERCATOR << 4 << QGeoCoordinate(35, 135) << false;
    QTest::newRow("3857 zoom 2") << MT_WEB_MERCATOR << 2 << QGeoCoordinate(-20, 100) << true;
    QTest::newRow("4326 zoom 3") << MT_LATLON << 3 << QGeoCoordinate(-35, 135) << true;
    QTest::newRow("32661 zoom 3") << MT_NORTH_POLAR << 3 << QGeoCoordinate(35, 135) << false;
    QTest::newRow("32761 zoom 2") << MT_SOUTH_POLAR << 2 << QGeoCoordinate(-50, 120) << true;
}

// Every view pixel whose coordinate lies well inside the painted block shows
// the palette colour and every pixel well outside it stays transparent; the
// block's centre is where the projection puts it on the screen.
void TestLayersCtrl::rasterAtItsScreenPosition()
{
    QFETCH(MapType, type);
    QFETCH(int, zoom);
    QFETCH(QGeoCoordinate, centre);
    QFETCH(bool, south);
    Map map = makeMap(type, zoom, centre);
    // Both stops have the same red, so the file's value 1 is red however colours between stops are
    // chosen.
    QVector<tag_ColorCode> palette{stop(255, 0, 0, 0.0), stop(255, 0, 0, 2.0)};
    QVERIFY(map.layers->addMappedImage(m_regionFile, palette, LayersCtrl::IDT_FLOAT));
    // The view picture has to be made anew after an overlay was added; viewImage() is read only
    // then.
    map.layers->viewLayerSlot();
    const QImage view = map.layers->viewImage();
    QCOMPARE(view.size(), QSize(800, 600));

    const QRectF region = south ? m_south : m_north;
    auto inside = [](double lat, double lon, const QRectF &r, double margin) {
        // A positive margin shrinks the block, a negative one widens it. With 0.15 degrees, one
        // and a half cells, longitudes 130.15 to 139.85 must be red and those outside 129.85 to
        // 140.15 clear. The band between is not checked, because there the choice of the nearest
        // cell decides.
        return inRegion(lat, lon, r.adjusted(margin, margin, -margin, -margin));
    };
    const GeoTool *tool = map.grid->getGeoTool();
    QPoint origin;
    // The world pixel under the view's top left corner; adding x and y gives the world pixel of
    // each view pixel.
    QVERIFY(map.grid->getWorldPos(QPoint(0, 0), origin));
    int red = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            double lat = 0, lon = 0;
            const QRgb px = view.pixel(x, y);
            // Pixels off the world or beyond the polar circle have no coordinate, and nothing may
            // be painted there.
            if (!tool->image2geo(origin.x() + x, origin.y() + y, lat, lon)) {
                QCOMPARE(px, 0u);
                continue;
            }
            if (inside(lat, lon, m_north, 0.15) || inside(lat, lon, m_south, 0.15)) {
                QCOMPARE(px, qRgb(255, 0, 0));
                ++red;
            } else if (!inside(lat, lon, m_north, -0.15) && !inside(lat, lon, m_south, -0.15)) {
                QCOMPARE(px, 0u);
            }
        }
    }
    // Without this the loop would also pass if the block never came into view.
    QVERIFY(red > 20);

    QPoint world;
    // This goes the other way, from coordinate to screen, so an error shared by the inverse
    // conversion and the painting would still show.
    QVERIFY(tool->geo2image(zoom, region.center().y() > 0 ? QGeoCoordinate(35, 135) : QGeoCoordinate(-35, 135), world));
    const QPoint screen = world - origin;
    // Checked before the pixel is read, since QImage has no valid pixel outside its bounds.
    QVERIFY(QRect(0, 0, 800, 600).contains(screen));
    QCOMPARE(view.pixel(screen), qRgb(255, 0, 0));
    // And so the widget shows it over the grid.
    const QImage shot = map.grid->grab().toImage();
    QCOMPARE(shot.pixel(screen), qRgb(255, 0, 0));
}

void TestLayersCtrl::overlayCountsAndClear()
{
    Map map = makeMap(MT_WEB_MERCATOR, 3, QGeoCoordinate(35, 135));
    QVector<tag_ColorCode> palette{stop(0, 255, 0, 0.0), stop(0, 255, 0, 2.0)};
    const tag_RGBColor rgb{{1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
    // Each refused call must leave the count at 0: 8-bit planes in an RGB composite, a type number
    // outside the enumeration, and a file that does not exist.
    QVERIFY(!map.layers->addMappedImage(m_regionFile, m_regionFile, m_regionFile, rgb, LayersCtrl::IDT_CHAR));
    QVERIFY(!map.layers->addMappedImage(m_regionFile, palette, LayersCtrl::ImgDataType(7)));
    QVERIFY(!map.layers->addMappedImage(QStringLiteral("/nonexistent.bin"), palette, LayersCtrl::IDT_SHORT));
    QCOMPARE(map.layers->GetLayerItemCount(), 0);
    QVERIFY(map.layers->addMappedImage(m_regionFile, palette, LayersCtrl::IDT_FLOAT));
    QVERIFY(map.layers->addMappedImage(m_regionFile, m_regionFile, m_regionFile, rgb, LayersCtrl::IDT_FLOAT));
    QCOMPARE(map.layers->GetLayerItemCount(), 2);
    QVector<float> lat{35}, lon{135};
    // The product number is a key, not a place in the list: GetPointItems(4) finds the only point
    // layer, and 5 finds none.
    int product = 4;
    QVERIFY(map.layers->addObsPoints(lat, lon, product));
    QCOMPARE(map.layers->GetPointItemCount(), 1);
    QVERIFY(map.layers->GetPointItems(4));
    QVERIFY(!map.layers->GetPointItems(5));
    // Longitude 135, latitude 35 is the middle of the northern block, where both overlays have
    // data.
    const QRgb painted = map.layers->canvas().pixel(Fixture::gridColumn(135), Fixture::gridRow(35));
    QCOMPARE(painted, qRgb(255, 255, 255)); // the RGB overlay over the palette one

    map.layers->clearLayer();
    QCOMPARE(map.layers->GetLayerItemCount(), 0);
    QCOMPARE(map.layers->GetPointItemCount(), 0);
    // Size and format match the canvas, so the comparison depends on the pixels alone: each must
    // be fully transparent again.
    QImage empty(3600, 1800, QImage::Format_ARGB32_Premultiplied);
    empty.fill(0);
    QCOMPARE(map.layers->canvas(), empty);
}

// An overlay loaded apart and added with addLoaded paints the canvas the
// controller's add operation paints, over an overlay added before it: its
// colours where it has colour, the earlier overlay where it is transparent.
// What the add operation refuses, the load refuses, and nothing changes.
void TestLayersCtrl::loadedOverlaysEqualTheAddOperations_data()
{
    const QString dir = QStringLiteral(TEST_BUILD_DIR);
    // Planes with data in a band of rows and different values per cell.
    auto shorts = Fixture::gridArray<short>(-9999);
    auto floats = Fixture::gridArray<float>(-9999.0f);
    auto bytes = Fixture::gridArray<unsigned char>(0);
    auto chars = Fixture::gridArray<char>(0);
    // Rows 500 to 1299 run from about 40 N to 40 S and so cross both blocks of the region file,
    // which lies beneath as the earlier overlay.
    for (int row = 500; row < 1300; ++row) {
        // Every second column keeps the no-data value, so gaps and data alternate and the overlay
        // beneath has to show through the gaps.
        for (int col = 0; col < Fixture::kGridColumns; col += 2) {
            const size_t i = size_t(Fixture::gridIndex(col, row));
            // Values run from 0 to 199, beyond the palette's last stop of 100 and the RGB limits
            // of 150, 100 and 60, so the treatment of values past the end is compared too.
            shorts[i] = short((col + row) % 200);
            floats[i] = float((col * 7 + row) % 1000) / 10.0f;
            bytes[i] = static_cast<unsigned char>(col % 3);
            // The values are -1, 0 and 1; a negative one tells a signed reading from an unsigned
            // one.
            chars[i] = char(col % 3 - 1);
        }
    }
    // Qt Test runs a data function before the rows of its test, so the files are there when the
    // first row starts.
    QVERIFY(Fixture::writeGridImage(dir + QStringLiteral("/load-s.bin"), shorts));
    QVERIFY(Fixture::writeGridImage(dir + QStringLiteral("/load-f.bin"), floats));
    QVERIFY(Fixture::writeGridImage(dir + QStringLiteral("/load-u.bin"), bytes));
    QVERIFY(Fixture::writeGridImage(dir + QStringLiteral("/load-c.bin"), chars));

    QTest::addColumn<QStringList>("files"); // three files: an RGB composite
    // The number is cast to ImgDataType in the test: 0 is 16-bit, 1 float, 2 signed and 3 unsigned
    // 8-bit, and 7 lies outside the enumeration.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("accepted");
    const QString s = dir + QStringLiteral("/load-s.bin"), f = dir + QStringLiteral("/load-f.bin");
    QTest::newRow("RGB 16-bit") << QStringList{s, s, s} << 0 << true;
    QTest::newRow("RGB float") << QStringList{f, f, f} << 1 << true;
    QTest::newRow("RGB 8-bit refused") << QStringList{s, s, s} << 2 << false;
    QTest::newRow("palette 16-bit") << QStringList{s} << 0 << true;
    QTest::newRow("palette float") << QStringList{f} << 1 << true;
    QTest::newRow("palette signed 8-bit") << QStringList{dir + QStringLiteral("/load-c.bin")} << 2 << true;
    QTest::newRow("palette unsigned 8-bit") << QStringList{dir + QStringLiteral("/load-u.bin")} << 3 << true;
    QTest::newRow("palette of an unknown type") << QStringList{f} << 7 << false;
    QTest::newRow("missing file") << QStringList{dir + QStringLiteral("/none.bin")} << 1 << false;
    // The file exists but its elements are twice as wide as the type asked for. It has to be
    // refused, not shown as wrong values.
    QTest::newRow("float file read as 16-bit") << QStringList{f} << 0 << false;
}

void TestLayersCtrl::loadedOverlaysEqualTheAddOperations()
{
    QFETCH(QStringList, files);
    QFETCH(int, type);
    QFETCH(bool, accepted);
    // Two maps with the same settings take the two routes; anything that differs between them
    // afterwards comes from the route.
    Map direct = makeMap(MT_WEB_MERCATOR, 3, QGeoCoordinate(35, 135));
    Map loaded = makeMap(MT_WEB_MERCATOR, 3, QGeoCoordinate(35, 135));
    QVector<tag_ColorCode> under{stop(9, 9, 200, 0.0), stop(9, 9, 200, 2.0)};
    QVector<tag_ColorCode> palette{stop(0, 0, 255, 0.0), stop(0, 255, 0, 1.0), stop(255, 0, 0, 100.0)};
    const tag_RGBColor rgb{{1, 0, 150}, {2, 20, 100}, {3, 0, 60}};
    // Both get the same first overlay, which is why the counts below are 2 after an accepted
    // overlay and 1 after a refused one.
    for (Map *m : {&direct, &loaded})
        QVERIFY(m->layers->addMappedImage(m_regionFile, under, LayersCtrl::IDT_FLOAT));

    const auto imgType = LayersCtrl::ImgDataType(type);
    bool ok = false;
    LayerLoad load;
    if (files.size() == 3) {
        ok = direct.layers->addMappedImage(files.at(0), files.at(1), files.at(2), rgb, imgType);
        load = LayerLoad::rgb(files.at(0), files.at(1), files.at(2), rgb, imgType);
    } else {
        ok = direct.layers->addMappedImage(files.at(0), palette, imgType);
        load = LayerLoad::palette(files.at(0), palette, imgType);
    }
    QCOMPARE(ok, accepted);
    // The order matters: load() reads the data, addLoaded() paints from it, and release() may only
    // follow once the overlay has been added.
    QCOMPARE(load.load(), accepted);
    QCOMPARE(load.isLoaded(), accepted);
    // A load that failed must be refused here as well, which leaves the canvas with just the first
    // overlay.
    QCOMPARE(loaded.layers->addLoaded(load), accepted);
    QCOMPARE(loaded.layers->GetLayerItemCount(), direct.layers->GetLayerItemCount());
    QCOMPARE(direct.layers->GetLayerItemCount(), accepted ? 2 : 1);
    QVERIFY(loaded.layers->canvas() == direct.layers->canvas());

    // Once released, a load adds nothing.
    load.release();
    QVERIFY(!loaded.layers->addLoaded(load));
    QCOMPARE(loaded.layers->GetLayerItemCount(), direct.layers->GetLayerItemCount());
}

void TestLayersCtrl::loadedPoints()
{
    Map map = makeMap(MT_WEB_MERCATOR, 3, QGeoCoordinate(35, 135));
    // Latitude -999 marks a point without a coordinate.
    LayerLoad load = LayerLoad::points({35.0f, -999.0f, 36.0f}, {135.0f, 10.0f, 136.0f}, 3);
    QVERIFY(!map.layers->addLoaded(load)); // not loaded yet
    QVERIFY(load.load());
    QVERIFY(map.layers->addLoaded(load));
    QCOMPARE(map.layers->GetPointItemCount(), 1);
    // Point layers are counted apart from raster overlays.
    QCOMPARE(map.layers->GetLayerItemCount(), 0);
    PointLayer *points = map.layers->GetPointItems(3);
    QVERIFY(points);
    // The point without a coordinate is dropped, so the third input is at place 1 here. Selection
    // indices count differently: they refer to the full input, as rightClickOnPins() shows.
    QCOMPARE(points->points().size(), 2);
    QCOMPARE(points->points().at(1), QGeoCoordinate(36.0, 136.0));
}

void TestLayersCtrl::rightClickOnPins()
{
    Map map = makeMap(MT_WEB_MERCATOR, 5, QGeoCoordinate(35, 135));
    map.grid->show();
    // The first layer's second point and the second layer's only point share
    // a place; the first layer's first point has no coordinate.
    QVector<float> lat1{-999, 35.2f}, lon1{135, 135.2f};
    QVector<float> lat2{35.2f}, lon2{135.2f};
    int first = 0, second = 1;
    map.layers->addObsPoints(lat1, lon1, first);
    map.layers->addObsPoints(lat2, lon2, second);
    map.layers->viewLayerSlot();
    QSignalSpy selected(map.layers, &LayersCtrl::FTSPointSelected);

    QPoint world, origin;
    map.grid->getGeoTool()->geo2image(5, QGeoCoordinate(35.2, 135.2), world);
    map.grid->getWorldPos(QPoint(0, 0), origin);
    // A pin stands on its coordinate and reaches upwards, so the click goes 16 pixels above the
    // point's screen position.
    const QPoint pin = world - origin - QPoint(0, 16);

    // The left click comes first, while the count is still 0, so that it can be seen to select
    // nothing.
    sendMouse(map.layers, QEvent::MouseButtonPress, pin, Qt::LeftButton, Qt::LeftButton);
    sendMouse(map.layers, QEvent::MouseButtonRelease, pin, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(selected.count(), 0);

    // The press alone selects; no release is sent.
    sendMouse(map.layers, QEvent::MouseButtonPress, pin, Qt::RightButton, Qt::RightButton);
    QCOMPARE(selected.count(), 1);
    // The signal carries the product number, the point's index and the global position of the
    // click, in this order.
    QCOMPARE(selected.at(0).at(0).toInt(), 0);
    QCOMPARE(selected.at(0).at(1).toInt(), 1); // its place in the product's full list
    QCOMPARE(selected.at(0).at(2).toPoint(), map.layers->mapToGlobal(pin));
    // Both layers have a pin here, but the click goes to the first one only; -1 in the second
    // means that nothing is selected.
    QCOMPARE(map.layers->GetPointItems(0)->GetSelectIndex(), 1);
    QCOMPARE(map.layers->GetPointItems(1)->GetSelectIndex(), -1);

    // A right click away from the pins sends no signal, so the count stays at 1.
    sendMouse(map.layers, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
    QCOMPARE(selected.count(), 1);
}

void TestLayersCtrl::selectedPinOverEveryLayer_data()
{
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("layer"); // the layer whose point is selected
    QTest::addColumn<int>("point");
    // The first layer is the hard case: if layers were simply drawn in order, the second one's
    // gray pin would cover the red one.
    QTest::newRow("two layers, the first selected") << 2 << 0 << 0;
    QTest::newRow("two layers, the second selected") << 2 << 1 << 0;
    QTest::newRow("three layers, the middle selected") << 3 << 1 << 1;
    QTest::newRow("three layers, the first selected, neighbours after it") << 3 << 0 << 0;
    QTest::newRow("one layer") << 1 << 0 << 0;
}

// Layers with pins at the same places (the SWIR and TIR granules of one
// observation): the selected pin is red over every other layer's gray pins,
// whichever layer it belongs to; the other pins stay gray.
void TestLayersCtrl::selectedPinOverEveryLayer()
{
    QFETCH(int, layers);
    QFETCH(int, layer);
    QFETCH(int, point);
    Map map = makeMap(MT_WEB_MERCATOR, 4, QGeoCoordinate(0, 0));
    // The first two points lie about three pixels apart at zoom 4, so that
    // their pins overlap; the third stands alone.
    const QVector<QGeoCoordinate> places{QGeoCoordinate(0, 0), QGeoCoordinate(0, 0.25), QGeoCoordinate(0, 5)};
    for (int k = 0; k < layers; ++k) {
        // These have to match the places above, which are used later to find the pins on the
        // screen.
        QVector<float> lat{0.0f, 0.0f, 0.0f}, lon{0.0f, 0.25f, 5.0f};
        // Product number and layer number are the same, so the row's layer value can be passed to
        // GetPointItems().
        int product = k;
        QVERIFY(map.layers->addObsPoints(lat, lon, product));
    }
    // Set before the view is drawn again, because the pins get their colour while drawing.
    map.layers->GetPointItems(layer)->SetSelectIndex(point);
    map.layers->viewLayerSlot();

    QPoint origin;
    QVERIFY(map.grid->getWorldPos(QPoint(0, 0), origin));
    const auto headOf = [&](const QGeoCoordinate &c) {
        QPoint world;
        map.grid->getGeoTool()->geo2image(4, c, world);
        // The picture's row 16 would lie on the coordinate, so row 5 is 16 - 5 = 11 pixels above
        // it; column 8 is the coordinate's own column.
        return world - origin - QPoint(0, 11); // picture pixel (8, 5) of the 16-pixel pin
    };
    const QImage red = PointLayer::pinImage(true, 4);
    const QImage gray = PointLayer::pinImage(false, 4);
    // The compared pixel must be fully opaque. Otherwise the pins beneath would shine through and
    // an exact comparison with the picture could not hold.
    QCOMPARE(qAlpha(red.pixel(8, 5)), 255);
    QCOMPARE(map.layers->viewImage().pixel(headOf(places.at(point))), red.pixel(8, 5));
    // The lone pin has no overlapping neighbour, so it shows whether pins that are not selected
    // stay gray.
    QCOMPARE(map.layers->viewImage().pixel(headOf(places.at(2))), gray.pixel(8, 5));

    // Cleared, every pin is gray again: no red left at the place.
    map.layers->GetPointItems(layer)->SetSelectIndex(-1);
    map.layers->viewLayerSlot();
    const QRgb cleared = map.layers->viewImage().pixel(headOf(places.at(point)));
    // Overlapping pins can put another part of a gray pin at this pixel, so the test asks for
    // nearly equal colour parts instead of one exact value.
    QVERIFY2(qAlpha(cleared) == 255 && qAbs(qRed(cleared) - qGreen(cleared)) < 16
                 && qAbs(qGreen(cleared) - qBlue(cleared)) < 16,
             qPrintable(QColor(cleared).name()));
}

void TestLayersCtrl::subWindowsFollowSizeAndFlags()
{
    // At a width of 379 the readout and the reference map are hidden though no flag turned them
    // off; the colour bar stays.
    Map narrow = makeMap(MT_WEB_MERCATOR, 3, QGeoCoordinate(0, 0), QSize(379, 600));
    // The grid must be shown first: isVisible() is false for a child of a hidden window, whatever
    // its own flag.
    narrow.grid->show();
    narrow.layers->SetIsVisibleColorBar(true);
    QVector<tag_ColorCode> palette{stop(0, 0, 255, 0), stop(255, 0, 0, 10)};
    narrow.layers->SetColorBar(palette, QStringLiteral("K"));
    narrow.layers->ctrlSubWindows();
    QVERIFY(!narrow.layers->billboard()->isVisible());
    QVERIFY(!narrow.layers->referenceMap()->isVisible());
    QVERIFY(narrow.layers->colorBar()->isVisible());

    Map map = makeMap(MT_LATLON, 3, QGeoCoordinate(0, 0));
    map.grid->show();
    map.layers->ctrlSubWindows();
    QVERIFY(map.layers->billboard()->isVisible());
    // At the bottom right corner, 215 x 75 or as large as the font needs.
    const QSize box = map.layers->billboard()->fittedSize(QSize(215, 75));
    QVERIFY(box.width() >= 215 && box.height() >= 75);
    QCOMPARE(map.layers->billboard()->geometry(), QRect(QPoint(800 - box.width(), 600 - box.height()), box));
    QVERIFY(map.layers->referenceMap()->isVisible());
    // The map is 240 x 120 pixels, 10 pixels from the top and right edges, so x is 800 - 10 - 240
    // = 550.
    QCOMPARE(map.layers->referenceMap()->geometry(), QRect(800 - 10 - 240, 10, 240, 120));
    // The colour bar is off unless asked for, while the other two windows are on from the start.
    QVERIFY(!map.layers->colorBar()->isVisible());
    map.layers->SetIsVisibleScale(false);
    map.layers->SetIsVisibleRefMap(false);
    // Flags and sizes are brought to the windows by this call, so it follows the setters.
    map.layers->ctrlSubWindows();
    QVERIFY(!map.layers->billboard()->isVisible());
    QVERIFY(!map.layers->referenceMap()->isVisible());

    Map polar = makeMap(MT_SOUTH_POLAR, 3, QGeoCoordinate(-90, 0));
    polar.grid->show();
    polar.layers->ctrlSubWindows();
    // On a polar map the least height is 55 instead of 75.
    const QSize polarBox = polar.layers->billboard()->fittedSize(QSize(215, 55));
    QVERIFY(polarBox.width() >= 215 && polarBox.height() >= 55);
    QCOMPARE(polar.layers->billboard()->geometry(),
             QRect(QPoint(800 - polarBox.width(), 600 - polarBox.height()), polarBox));
    QCOMPARE(polar.layers->referenceMap()->pictureWidth(), 180);
}

void TestLayersCtrl::readoutFitsItsText_data()
{
    QTest::addColumn<QString>("family"); // empty: the default font
    QTest::addColumn<int>("pixels");
    QTest::addColumn<MapType>("type");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("IPA Gothic 11") << "IPAGothic" << 11 << MT_WEB_MERCATOR << 48.4584 << -141.3281;
    // Near both limits the text is at its longest, with two minus signs and all digits used.
    QTest::newRow("IPA Gothic 11, widest") << "IPAGothic" << 11 << MT_LATLON << -89.9999 << -179.9999;
    QTest::newRow("IPA Gothic 11, polar") << "IPAGothic" << 11 << MT_SOUTH_POLAR << -48.4584 << -141.3281;
    QTest::newRow("IPA P Gothic 11") << "IPAPGothic" << 11 << MT_WEB_MERCATOR << -88.8888 << -108.0808;
    QTest::newRow("IPA Gothic 16") << "IPAGothic" << 16 << MT_NORTH_POLAR << 48.4584 << -141.3281;
    QTest::newRow("default font 11") << "" << 11 << MT_WEB_MERCATOR << 48.4584 << -141.3281;
}

// The cursor line is shown whole, whatever the font: the box is as wide as
// its widest line needs and lies inside the map.
void TestLayersCtrl::readoutFitsItsText()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(MapType, type);
    QFETCH(double, lat);
    QFETCH(double, lon);
    // The font belongs to the whole application, so the old one is put back at the end for the
    // tests that follow.
    const QFont before = QApplication::font();
    QFont font = before;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixels);
    // Qt silently takes another font when the family is missing. QFontInfo tells which one is
    // really in use; without this check the row would pass with the wrong font.
    if (!family.isEmpty())
        QVERIFY2(QFontInfo(font).family() == family, "the IPA fonts are installed (fonts-ipafont-gothic)");
    // Set before the map is made, so that its widgets are built with this font.
    QApplication::setFont(font);
    {
        // The centre must lie in the hemisphere of a polar map, so the southern one gets -60. The
        // block around it destroys the map before the old font returns.
        Map map = makeMap(type, 3, QGeoCoordinate(type == MT_SOUTH_POLAR ? -60 : 40, 0));
        map.grid->show();
        MapBillboard *board = map.layers->billboard();
        // The text is set before ctrlSubWindows(), so the box is fitted with the position already
        // in it.
        board->cursorPosTrackingSlot(lat, lon);
        map.layers->ctrlSubWindows();
        // A layout normally waits for the event loop, which does not run here; without this call
        // the label's geometry could be out of date.
        board->layout()->activate();
        QLabel *line = board->cursorLabel();
        const QString text = MapBillboard::cursorText(lat, lon);
        QCOMPARE(line->text(), text);
        // The room inside the label is compared with the width the font needs for the text, so a
        // cut-off end would fail here even if the label's text is right.
        QVERIFY2(line->contentsRect().width() >= QFontMetrics(line->font()).horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1 px for %2 px of text")
                                .arg(line->contentsRect().width())
                                .arg(QFontMetrics(line->font()).horizontalAdvance(text))));
        // The label has to lie inside the box and the box inside the map; a box that grew to the
        // right past the edge would pass the width check alone.
        QVERIFY(board->rect().contains(line->geometry()));
        QVERIFY(map.layers->rect().contains(board->geometry()));
        QVERIFY(board->rect().bottom() >= line->geometry().bottom());
    }
    QApplication::setFont(before);
}

// The box looks the same over a white, a gray and a black map, and its text
// stands out from it.
void TestLayersCtrl::readoutOpaqueOverAnyBackground()
{
    Map map = makeMap(MT_WEB_MERCATOR, 2, QGeoCoordinate(0, 0));
    map.grid->show();
    map.layers->ctrlSubWindows();
    MapBillboard *board = map.layers->billboard();
    board->cursorPosTrackingSlot(48.4584, -141.3281);
    board->layout()->activate();
    QVector<QImage> shots;
    for (const QColor &under : {QColor(Qt::white), QColor(128, 128, 128), QColor(Qt::black)}) {
        QImage shot(board->size(), QImage::Format_ARGB32_Premultiplied);
        // The background is painted first and the box drawn over it, so any transparency would mix
        // the colours and make the three pictures differ.
        shot.fill(under);
        board->render(&shot);
        shots << shot;
    }
    // If neighbours and ends agree with the first picture, all three are equal, and the brightness
    // below needs to be measured in one of them only.
    QCOMPARE(shots.at(1), shots.at(0));
    QCOMPARE(shots.at(2), shots.at(0));
    // Light text on the dark box: the brightest pixel of the cursor line
    // against the box beside it.
    const QRect line = board->cursorLabel()->geometry();
    int brightest = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            brightest = qMax(brightest, qGray(shots.at(0).pixel(x, y)));
    // A pixel in the label's top left corner, before and above the letters, gives the box's own
    // colour.
    const int box = qGray(shots.at(0).pixel(line.left() + 1, line.top()));
    // The gray values run from 0 to 255, so the text has to be brighter than the box by almost
    // half the range.
    QVERIFY2(brightest - box > 120, qPrintable(QStringLiteral("%1 on %2").arg(brightest).arg(box)));
}

void TestLayersCtrl::readoutWithoutPosition_data()
{
    QTest::addColumn<MapType>("type");
    QTest::addColumn<QGeoCoordinate>("centre");
    // At zoom 2 a view of 1200 x 1100 is larger than the world (or, on the
    // polar maps, than the disc down to the equator): its top edge shows no
    // position, its centre one.
    QTest::newRow("3857") << MT_WEB_MERCATOR << QGeoCoordinate(0, 0);
    QTest::newRow("4326") << MT_LATLON << QGeoCoordinate(0, 0);
    QTest::newRow("32661") << MT_NORTH_POLAR << QGeoCoordinate(90, 0);
    QTest::newRow("32761") << MT_SOUTH_POLAR << QGeoCoordinate(-90, 0);
}

// While the pointer is over no position of the map, and after it has left
// the map, the cursor line reads as before any position.
void TestLayersCtrl::readoutWithoutPosition()
{
    QFETCH(MapType, type);
    QFETCH(QGeoCoordinate, centre);
    Map map = makeMap(type, 2, centre, QSize(1200, 1100));
    map.grid->show();
    QLabel *line = map.layers->billboard()->cursorLabel();
    const QString none = QStringLiteral("( - , - )");
    QCOMPARE(line->text(), none);
    // The world is 1024 pixels high at zoom 2, which leaves (1100 - 1024) / 2 = 38 pixels above
    // it; row 5 lies there. On the polar maps it is 545 pixels from the pole, beyond the radius of
    // 512.
    const QPoint on(600, 550), off(600, 5);
    const auto move = [&](QPoint at) { sendMouse(map.layers, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); };

    move(on);
    // Only the beginning is compared, because the coordinate after it depends on the projection.
    QVERIFY2(line->text().startsWith(QStringLiteral("( Lat , Lon ) ( ")), qPrintable(line->text()));
    move(off);
    QCOMPARE(line->text(), none);
    // A position is shown again first; otherwise the check after the leave event would pass on the
    // text left by the move before.
    move(on);
    QVERIFY(line->text() != none);
    QEvent leave(QEvent::Leave);
    // Moves go to the controller, but the leave event goes to the grid, and the readout must clear
    // from there too.
    QApplication::sendEvent(map.grid.get(), &leave);
    QCOMPARE(line->text(), none);
}

void TestLayersCtrl::colourBar()
{
    Map map = makeMap(MT_WEB_MERCATOR, 3, QGeoCoordinate(0, 0));
    map.grid->show();
    QVector<tag_ColorCode> palette{stop(0, 0, 255, 0), stop(255, 0, 0, 10)};
    // With the flag on, SetColorBar() shows the bar at once, before ctrlSubWindows() is called.
    map.layers->SetIsVisibleColorBar(true);
    map.layers->SetColorBar(palette, QStringLiteral("XCO2"));
    QVERIFY(map.layers->colorBar()->isVisible());
    QCOMPARE(map.layers->colorBar()->GetColorList().size(), 2);
    // Only after this call are the bar's place and height checked.
    map.layers->ctrlSubWindows();
    QCOMPARE(map.layers->colorBar()->height(), 65);
    QCOMPARE(map.layers->colorBar()->x(), 2);
    // An empty palette hides the bar although its flag is still on, so no bar without colours is
    // left standing.
    QVector<tag_ColorCode> none;
    map.layers->SetColorBar(none, QString());
    QVERIFY(!map.layers->colorBar()->isVisible());
}

// The controller leaves mouse events to the grid: a drag over it pans, a
// move reports the cursor, and the layers follow the drag.
void TestLayersCtrl::mouseReachesTheGrid()
{
    Map map = makeMap(MT_WEB_MERCATOR, 4, QGeoCoordinate(10, 10));
    map.grid->show();
    // The mouse events need a window that is really on the screen, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(map.grid.get()));
    QSignalSpy scroll(map.grid.get(), &TileGrid::updateScrollPos);
    QSignalSpy cursor(map.grid.get(), &TileGrid::CursorPosChanged);
    QTest::mouseMove(map.layers, QPoint(300, 300));
    // The report may come through the event loop a little later, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(cursor.count() > 0);
    QTest::mousePress(map.layers, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    // Built by hand because the left button has to be held during the move, which makes it a drag
    // rather than a plain cursor move.
    QMouseEvent move(QEvent::MouseMove, QPointF(330, 310), QPointF(map.layers->mapToGlobal(QPoint(330, 310))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map.layers, &move);
    QVERIFY(scroll.count() >= 1);
    // The pointer went 30 right and 10 down; the scroll offset is the opposite, since the view
    // moves against the drag.
    QCOMPARE(map.layers->scrollOffset(), QPoint(-30, -10));
    QTest::mouseRelease(map.layers, Qt::LeftButton, Qt::NoModifier, QPoint(330, 310));
    // On release the shift goes into the grid's centre and the offset returns to zero. If the
    // offset stayed, the layers would be shifted twice.
    QCOMPARE(scroll.last().at(0).toPoint(), QPoint(0, 0));
    QCOMPARE(map.layers->scrollOffset(), QPoint(0, 0));
    // Dragging to the right brings the west into view: 30 pixels of 4096 at zoom 4 are about 2.6
    // degrees, so the centre moves from 10 to about 7.4 E.
    QVERIFY(map.grid->GetCenterCoord().longitude() < 10.0);
}

QTEST_MAIN(TestLayersCtrl)
#include "tst_LayersCtrl.moc"
