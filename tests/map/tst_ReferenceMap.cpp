// The reference map and the scale and cursor billboard.

#include "map/MapBillboard.h"
#include "map/ReferenceMap.h"
#include "map/TileGrid.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace TalirMap;

Q_DECLARE_METATYPE(TalirMap::MapType)

namespace {

// sendEvent delivers the press before it returns, so directly connected slots have run and a
// signal spy can be read at once. The widget need not be shown. No release event follows.
void click(QWidget *w, QPoint pos)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The zoom passed in should lie within 0 to 10, the limits set here.
MapInfo localMap(MapType type, int zoom)
{
    MapInfo info;
    info.mapPath = QStringLiteral(TEST_BUILD_DIR) + QStringLiteral("/none");
    info.isWeb = false;
    info.mapType = type;
    info.minZoomLevel = 0;
    info.maxZoomLevel = 10;
    info.defZoomLevel = zoom;
    return info;
}

} // namespace

// Reference map cases set a map type, then feed in a view rectangle or a mouse press and read back
// the rectangle or the signal. Billboard cases read the texts and sizes of its labels. The last
// two parts of the path meet in a TileGrid, which follows the reference map's signal and supplies
// the billboard's scale.
class TestReferenceMap : public QObject
{
    Q_OBJECT
private slots:
    void pictures_data();
    void pictures();
    void viewRectangle();
    void clickRecentres();
    void scaleValue_data();
    void scaleValue();
    void billboardLabels();
};

void TestReferenceMap::pictures_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("storedType");
    QTest::newRow("3857") << 3857 << QSize(180, 180) << 3857;
    QTest::newRow("4326") << 4326 << QSize(240, 120) << 4326;
    QTest::newRow("32661") << 32661 << QSize(180, 180) << 32661;
    QTest::newRow("32761") << 32761 << QSize(180, 180) << 32761;
    // An unknown code is stored as given and reports 180 x 180, although the picture built for it
    // measures 240 x 120.
    QTest::newRow("other code: 4326 picture at 180 x 180") << 1234 << QSize(180, 180) << 1234;
}

void TestReferenceMap::pictures()
{
    QFETCH(int, type);
    QFETCH(QSize, size);
    QFETCH(int, storedType);
    ReferenceMap map;
    QVERIFY(map.setMap(MapType(type)));
    QCOMPARE(QSize(map.pictureWidth(), map.pictureHeight()), size);
    QCOMPARE(int(map.mapType()), storedType);
    QVERIFY(!map.picture().isNull());
    // The size of the picture itself, kept apart from the reported width and height because the
    // two differ for an unknown code.
    const QSize built = type == 3857 || type == 32661 || type == 32761 ? QSize(180, 180) : QSize(240, 120);
    QCOMPARE(map.picture().size(), built);
    QCOMPARE(map.palette().color(QPalette::Window), QColor(51, 51, 51, 128));
    QVERIFY(map.autoFillBackground());
    // The polar pictures are transparent outside the latitude-0 circle.
    if (type == 32661 || type == 32761)
        QCOMPARE(qAlpha(map.picture().pixel(2, 2)), 0);
    QCOMPARE(qAlpha(map.picture().pixel(built.width() / 2, built.height() / 2)), 255);
}

void TestReferenceMap::viewRectangle()
{
    ReferenceMap map;
    QVERIFY(map.setMap(MT_LATLON));
    map.SetDispRect(QRect(100, 50, 201, 101));
    // The numbers agree with a factor of 240 / 512, each value truncated: 100 becomes 46, 50
    // becomes 23, 201 becomes 94 and 101 becomes 47. QRect takes its second corner as inclusive,
    // hence the -1.
    QCOMPARE(map.viewRect(), QRect(QPoint(46, 23), QPoint(46 + 94 - 1, 23 + 47 - 1)));
    QVERIFY(map.setMap(MT_WEB_MERCATOR));
    map.SetDispRect(QRect(28, 53, 200, 150));
    // Here the factor is 180 / 256: 28 becomes 19, 53 becomes 37, 200 becomes 140 and 150 becomes
    // 105.
    QCOMPARE(map.viewRect(), QRect(QPoint(19, 37), QPoint(19 + 140 - 1, 37 + 105 - 1)));
}

void TestReferenceMap::clickRecentres()
{
    ReferenceMap map;
    QVERIFY(map.setMap(MT_NORTH_POLAR));
    QSignalSpy moved(&map, &ReferenceMap::UpdateMap);
    // This pixel is about 124 pixels from the centre at (90, 90), beyond any circle that fits the
    // picture, and must send no signal.
    click(&map, QPoint(2, 2)); // a corner, outside the latitude-0 circle
    QCOMPARE(moved.count(), 0);
    click(&map, QPoint(90, 90));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).value<QGeoCoordinate>().latitude(), 90.0);

    QVERIFY(map.setMap(MT_LATLON));
    click(&map, QPoint(120, 60)); // the middle of the 240 x 120 picture
    // The spy goes on counting across the change of map, so this click is entry 1.
    QCOMPARE(moved.count(), 2);
    const QGeoCoordinate c = moved.at(1).at(0).value<QGeoCoordinate>();
    QVERIFY(std::fabs(c.latitude()) < 1e-9 && std::fabs(c.longitude()) < 1e-9);

    // Through the layer controller's connection the grid follows the click.
    MapInfo info = localMap(MT_LATLON, 3);
    TileGrid grid(800, 600, &info);
    // The grid starts away from the target, so it passes only if the click really moves it.
    grid.makeTileGrid(QGeoCoordinate(40, 40));
    connect(&map, &ReferenceMap::UpdateMap, &grid, [&grid](QGeoCoordinate to) { grid.updateTileCenter(to); });
    // 180 / 240 * 360 - 180 = 90 and 90 - 30 / 120 * 180 = 45. One picture pixel is 1.5 degrees,
    // so the tolerance of 0.2 would expose a click that is one pixel off.
    click(&map, QPoint(180, 30)); // 90 E, 45 N
    QVERIFY(std::fabs(grid.GetCenterCoord().longitude() - 90.0) < 0.2);
    QVERIFY(std::fabs(grid.GetCenterCoord().latitude() - 45.0) < 0.2);
}

void TestReferenceMap::scaleValue_data()
{
    QTest::addColumn<int>("km");
    QTest::addColumn<int>("value");
    // The first digit stays and the rest become zeros. Single digits and 0 come back unchanged,
    // and 10 and 19999 test both sides of a power of ten.
    QTest::newRow("734") << 734 << 700;
    QTest::newRow("58") << 58 << 50;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("10") << 10 << 10;
    QTest::newRow("19999") << 19999 << 10000;
}

void TestReferenceMap::scaleValue()
{
    QFETCH(int, km);
    QFETCH(int, value);
    QCOMPARE(MapBillboard::leadingDigitFloor(km), value);
}

void TestReferenceMap::billboardLabels()
{
    MapInfo info = localMap(MT_WEB_MERCATOR, 4);
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(QGeoCoordinate(0, 0));
    MapBillboard board;
    board.InitWidgets(&grid);
    QCOMPARE(board.cursorLabel()->text(), QStringLiteral("( - , - )"));
    board.cursorPosTrackingSlot(35.5, 139.25);
    QCOMPARE(board.cursorLabel()->text(), QStringLiteral("( Lat , Lon ) ( 35.5000 , 139.2500 )"));
    board.cursorPosClearSlot();
    QCOMPARE(board.cursorLabel()->text(), QStringLiteral("( - , - )"));
    board.cursorPosTrackingSlot(35.5, 139.25);

    // At zoom 4 on the equator one degree is 11 whole pixels, so 150 pixels
    // span 1517 km.
    board.updateScaleLabel();
    // GetPixelPer1Deg() is used as pixels per kilometre: about 0.099 here, and 150 divided by it
    // gives 1517.
    const double pixelsPerKm = grid.GetPixelPer1Deg();
    const int km = int(150.0 / pixelsPerKm);
    QCOMPARE(km, 1517);
    QCOMPARE(board.scaleValue(), 1000);
    // The bar shrinks with the rounded value: 1000 * 150 / 1517 is 98 in integer division.
    QCOMPARE(board.barWidth(), 1000 * 150 / km);
    QCOMPARE(board.barLabel()->pixmap(Qt::ReturnByValue).width(), board.barWidth());
    QCOMPARE(board.valueLabel()->text(), QString(31, QLatin1Char(' ')) + QStringLiteral("1000"));
    // isHidden() is asked because the board is never shown, and isVisible() would be false for its
    // labels either way.
    QVERIFY(!board.valueLabel()->isHidden());

    MapInfo polar = localMap(MT_NORTH_POLAR, 4);
    // The grid is set up again in place, so the board picks up the polar map without another
    // InitWidgets(). The scale then disappears, while the cursor text goes on working.
    grid.initTileGrid(800, 600, &polar);
    grid.makeTileGrid();
    board.updateScaleLabel();
    QVERIFY(board.barLabel()->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(board.valueLabel()->isHidden());
    QVERIFY(board.zeroLabel()->isHidden());
    QVERIFY(board.unitLabel()->isHidden());
    board.cursorPosTrackingSlot(80.0, -10.0);
    QCOMPARE(board.cursorLabel()->text(), QStringLiteral("( Lat , Lon ) ( 80.0000 , -10.0000 )"));
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestReferenceMap)
#include "tst_ReferenceMap.moc"
