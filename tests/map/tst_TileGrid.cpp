// The tile grid: tile counts, centre fitting, zoom bounds, pan, zoom, cursor
// report and the tiles it draws from a local tree and from a web server.

#include "TestTileServer.h"

#include "map/GeoTool.h"
#include "map/Tile.h"
#include "map/TileFetcher.h"
#include "map/TileGrid.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

using namespace TalirMap;

namespace {

// Describes a tile tree on disk, read as path/zoom/x/y plus the extension. Most tests pass
// emptyTree(), since they check geometry and need no pictures. The default range 0 to 8 leaves the
// zoom of those tests unclamped; tests about limits pass their own.
MapInfo localMap(MapType type, int zoom, const QString &path, int minZoom = 0, int maxZoom = 8,
                 const QString &ext = QStringLiteral(".png"))
{
    MapInfo info;
    info.name = QStringLiteral("test");
    info.mapPath = path;
    info.tileExt = ext;
    info.defZoomLevel = zoom;
    info.minZoomLevel = minZoom;
    info.maxZoomLevel = maxZoom;
    info.mapType = type;
    info.isWeb = false;
    return info;
}

// Just a path: initTestCase deletes whatever an earlier run left there, so tile lookups below it
// find nothing.
QString emptyTree()
{
    return QStringLiteral(TEST_BUILD_DIR) + QStringLiteral("/no-tiles");
}

// sendEvent delivers the event before it returns, so a test can check the result on the next line,
// even on a widget that was not shown. button is the one that changed, NoButton for a move, and
// buttons are those held after the event, so a release passes NoButton for the latter.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The amount goes in as the angle delta, where 120 is one notch of a common wheel; the pixel delta
// stays null. The cursor is fixed at (10, 10), far from the display's middle, so zooming towards
// the cursor instead of the centre would show.
void sendWheel(QWidget *w, int delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// Gives the stored centre in world pixels of the current zoom, so results taken at different zoom
// levels cannot be compared directly.
QPoint centerPixel(TileGrid &grid)
{
    QPoint p(-1, -1);
    grid.getGeoTool()->geo2image(grid.getZoomLevel(), grid.GetCenterCoord(), p);
    return p;
}

// The world of the grid's map at its zoom, in world pixels.
QSize worldSize(TileGrid &grid)
{
    // Zoom 3 gives 2048 pixels. The lat/lon world is two tiles wide at zoom 0, hence 4096 by 2048
    // there.
    const int w = 256 << grid.getZoomLevel();
    return QSize(grid.getMapInfo()->mapType == MT_LATLON ? 2 * w : w, w);
}

// Empty for a grid whose display shows no more empty space than the world's
// shape forces: along each axis the displayed span lies inside the world, or
// the world, narrower than the display, sits in its middle; the stored centre
// is the one the grid draws around, and the tiles cover what is displayed.
QString viewProblem(TileGrid &grid)
{
    const QSize world = worldSize(grid);
    const int w = grid.GetMapDispWidth();
    const int h = grid.GetMapDispHeight();
    QPoint c;
    if (!grid.getGeoTool()->geo2image(grid.getZoomLevel(), grid.GetCenterCoord(), c))
        return QStringLiteral("the centre has no world pixel");
    // Returns an empty string for a good axis, so the results for x and y can simply be joined. An
    // odd span splits unevenly: 801 pixels reach 400 to the left and 401 to the right. With a span
    // of 800 in a world of 2048, centres from 399 to 1649 are accepted.
    const auto axis = [](int centre, int span, int size, const char *name) -> QString {
        if (size <= span)
            return centre == size / 2 ? QString() : QStringLiteral("%1 %2 is not the middle %3").arg(QLatin1String(name)).arg(centre).arg(size / 2);
        // One pixel of slack for the round trip through the coordinate.
        if (centre - span / 2 < -1 || centre + (span - span / 2) > size + 1)
            return QStringLiteral("%1 %2 leaves the world of %3 with a span of %4").arg(QLatin1String(name)).arg(centre).arg(size).arg(span);
        return QString();
    };
    QString problem = axis(c.x(), w, world.width(), "x") + axis(c.y(), h, world.height(), "y");
    if (!problem.isEmpty())
        return problem;
    const QRect grid_ = grid.calcGridExtent();
    // The part of the display outside the world is cut off first, as a small world leaves margins
    // that no tile has to cover. The rectangle is then shrunk by one pixel per side, because the
    // centre read back from its coordinate may be off by one.
    const QRect shown = QRect(c.x() - w / 2, c.y() - h / 2, w, h).intersected(QRect(QPoint(0, 0), world));
    if (!grid_.contains(shown.adjusted(1, 1, -1, -1)))
        return QStringLiteral("the tiles do not cover the display");
    return QString();
}

} // namespace

// The tests share just the folders that initTestCase prepares; each one builds its own grids and
// MapInfo objects. A test usually constructs the grid for a display size, calls makeTileGrid with
// a centre, drives it through events and then inspects centre, tiles and signals.
class TestTileGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tileCounts_data();
    void tileCounts();
    void smallWorldIsCentred();
    void polarCentreStaysInside();
    void centreFittedIntoExtent_data();
    void centreFittedIntoExtent();
    void switchToSouthPolarMovesToPole();
    void projectionSwitchStaysInside_data();
    void projectionSwitchStaysInside();
    void dragZoomAndResizeStayInside_data();
    void dragZoomAndResizeStayInside();
    void zoomBounded_data();
    void zoomBounded();
    void wheel();
    void dragAndRelease();
    void cursorReport();
    void worldRectAndScale();
    void paintsTilesAtTheirWorldPositions_data();
    void paintsTilesAtTheirWorldPositions();
    void localBaseMaps_data();
    void localBaseMaps();
    void webTilesRequestedOnce();
    void webFailuresReported_data();
    void webFailuresReported();
    void refusingThenServing();

private:
    // Root of the coloured tiles, set in initTestCase, which QtTest runs once before the other
    // slots.
    QString m_colourTree;
};

void TestTileGrid::initTestCase()
{
    QDir(emptyTree()).removeRecursively();
    // A zoom-3 web Mercator tree whose tiles are plain colours by position.
    m_colourTree = QStringLiteral(TEST_BUILD_DIR) + QStringLiteral("/colours");
    for (int x = 0; x < 8; ++x) {
        QVERIFY(QDir().mkpath(QStringLiteral("%1/3/%2").arg(m_colourTree).arg(x)));
        for (int y = 0; y < 8; ++y) {
            QImage tile(256, 256, QImage::Format_RGB32);
            // The colour follows from the tile's indices, so the painting test can work out the
            // expected colour of a screen pixel without reading these files back.
            tile.fill(TestTileServer::tileColor(x, y));
            QVERIFY(tile.save(QStringLiteral("%1/3/%2/%3.png").arg(m_colourTree).arg(x).arg(y)));
        }
    }
}

void TestTileGrid::tileCounts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // 800 by 600 pixels need 4 by 3 tiles when rounded up, and the grid holds twice that per axis,
    // 8 by 6. The world caps it: Mercator has 4 by 4 tiles at zoom 2, and lat/lon has 8 by 4.
    QTest::newRow("3857 zoom 4") << 3857 << 4 << 8 << 6;
    QTest::newRow("3857 zoom 2 capped") << 3857 << 2 << 4 << 4;
    QTest::newRow("3857 zoom 0") << 3857 << 0 << 1 << 1;
    QTest::newRow("4326 zoom 2") << 4326 << 2 << 8 << 4;
    QTest::newRow("4326 zoom 0") << 4326 << 0 << 2 << 1;
    QTest::newRow("32661 zoom 5") << 32661 << 5 << 8 << 6;
}

void TestTileGrid::tileCounts()
{
    QFETCH(int, type);
    QFETCH(int, zoom);
    QFETCH(int, columns);
    QFETCH(int, rows);
    MapInfo info = localMap(MapType(type), zoom, emptyTree());
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(QGeoCoordinate(type == 32761 ? -60 : 60, 10));
    QCOMPARE(grid.tileColumns(), columns);
    QCOMPARE(grid.tileRows(), rows);
    QCOMPARE(grid.gridTiles().size(), columns * rows);
    // The tiles run row by row from the grid's top left tile.
    const QRect extent = grid.calcGridExtent();
    // The extent is in world pixels and starts on a tile border, so dividing by 256 gives the
    // index of the top left tile.
    const TileInfo first = grid.gridTiles().first()->getTileInfo();
    QCOMPARE(first.tileX(), extent.left() / 256);
    QCOMPARE(first.tileY(), extent.top() / 256);
    // With a single tile the index wraps to 0 and the tile is compared with itself; otherwise the
    // second tile must lie one column to the right, which proves the row-by-row order.
    QCOMPARE(grid.gridTiles().at(1 % (columns * rows))->getTileInfo().tileX(), first.tileX() + (columns > 1 ? 1 : 0));
    QCOMPARE(first.tileZ(), zoom);
}

void TestTileGrid::smallWorldIsCentred()
{
    // At zoom 1 the world is 512 pixels square and smaller than the display on both axes, so the
    // requested centre gives way to the world's middle.
    MapInfo info = localMap(MT_WEB_MERCATOR, 1, emptyTree());
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(QGeoCoordinate(35, 135));
    QCOMPARE(centerPixel(grid), QPoint(256, 256));
}

void TestTileGrid::polarCentreStaysInside()
{
    MapInfo info = localMap(MT_NORTH_POLAR, 2, emptyTree());
    TileGrid grid(800, 600, &info);
    for (const QGeoCoordinate &c : {QGeoCoordinate(0, 0), QGeoCoordinate(1, 45), QGeoCoordinate(89, 0),
                                    QGeoCoordinate(10, -135), QGeoCoordinate(0, 180)}) {
        grid.makeTileGrid(c);
        const QPoint p = centerPixel(grid);
        // The world is 1024 pixels square at zoom 2. Half a display inside its edges leaves 400 to
        // 624 for x and 300 to 724 for y, wherever the requested centre lies.
        QVERIFY2(p.x() >= 400 && p.x() <= 624 && p.y() >= 300 && p.y() <= 724,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
}

// The start-up centre is fitted into the map's extent as every other rebuild
// fits it, so a centre outside the projection never leaves the grid without a
// centre pixel.
void TestTileGrid::centreFittedIntoExtent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QGeoCoordinate>("centre");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("south polar, northern centre") << 32761 << QGeoCoordinate(35, 135) << -90.0 << 135.0;
    QTest::newRow("north polar, southern centre") << 32661 << QGeoCoordinate(-35, 135) << 90.0 << 135.0;
    // Beyond the extent, and then half a display (300 pixels of zoom 3)
    // inside the world's edge.
    QTest::newRow("mercator beyond the top") << 3857 << QGeoCoordinate(89, 10) << 77.62 << 10.0;
    QTest::newRow("mercator beyond the bottom") << 3857 << QGeoCoordinate(-89.5, 10) << -77.62 << 10.0;
    // A default-constructed QGeoCoordinate is invalid and has no usable numbers; the grid has to
    // fall back to 0, 0.
    QTest::newRow("no centre at all") << 4326 << QGeoCoordinate() << 0.0 << 0.0;
}

void TestTileGrid::centreFittedIntoExtent()
{
    QFETCH(int, type);
    QFETCH(QGeoCoordinate, centre);
    QFETCH(double, lat);
    QFETCH(double, lon);
    MapInfo info = localMap(MapType(type), 3, emptyTree());
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(centre);
    QPoint world;
    QVERIFY(grid.getWorldPos(QPoint(400, 300), world));
    // At a pole every longitude falls on the same pixel, the middle of the 2048 pixel world, so
    // the latitude and longitude columns are not compared for the polar rows.
    if (type == 32761 || type == 32661) {
        QCOMPARE(centerPixel(grid), QPoint(1024, 1024));
        return;
    }
    // The grid snaps the centre to its world pixel.
    const double pixelDeg = 360.0 / (256 * 8);
    if (type == 3857) {
        // The centre stops 300 pixels, half the display height, from the edge: y = 300 at the top,
        // 1748 at the bottom. One pixel there is about 0.04 degrees of latitude, which is why 0.05
        // is enough tolerance, while the equator needs 360 / 2048 = 0.176.
        QCOMPARE(centerPixel(grid).y(), lat > 0 ? 300 : 2048 - 300);
        QVERIFY(std::fabs(grid.GetCenterCoord().latitude() - lat) < 0.05);
    } else {
        QVERIFY(std::fabs(grid.GetCenterCoord().latitude() - lat) < pixelDeg);
    }
    QVERIFY(std::fabs(grid.GetCenterCoord().longitude() - lon) < pixelDeg);
}

void TestTileGrid::switchToSouthPolarMovesToPole()
{
    MapInfo mercator = localMap(MT_WEB_MERCATOR, 3, emptyTree());
    TileGrid grid(800, 600, &mercator);
    grid.makeTileGrid(QGeoCoordinate(35, 0));
    MapInfo south = localMap(MT_SOUTH_POLAR, 3, emptyTree());
    // initTileGrid swaps the map but keeps the centre, and makeTileGrid without an argument
    // rebuilds around that kept centre. 35 degrees north has no place in the south polar map, so
    // the rebuild has to move it to the pole.
    grid.initTileGrid(800, 600, &south);
    grid.makeTileGrid();
    QCOMPARE(grid.GetCenterCoord().latitude(), -90.0);
    QCOMPARE(centerPixel(grid), QPoint(1024, 1024));
}

// Has to stand at global scope and before the first addColumn<MapType>().
Q_DECLARE_METATYPE(TalirMap::MapType)

void TestTileGrid::projectionSwitchStaysInside_data()
{
    QTest::addColumn<MapType>("from");
    QTest::addColumn<MapType>("to");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QGeoCoordinate>("centre");
    const struct {
        MapType type;
        const char *name;
    } maps[] = {{MT_WEB_MERCATOR, "mercator"}, {MT_LATLON, "latlon"}, {MT_NORTH_POLAR, "north"}, {MT_SOUTH_POLAR, "south"}};
    const struct {
        QGeoCoordinate c;
        const char *name;
    } centres[] = {{QGeoCoordinate(90, 0), "north pole"},
                   {QGeoCoordinate(-90, 0), "south pole"},
                   {QGeoCoordinate(0, 180), "180"},
                   {QGeoCoordinate(0, 0), "equator"}};
    // Twelve ordered pairs of different maps, two zoom levels and four centres make 96 rows. At
    // zoom 2 the square worlds are 1024 pixels wide, barely more than the display, so the fitting
    // has little room; at zoom 5 they have plenty.
    for (const auto &from : maps)
        for (const auto &to : maps) {
            if (from.type == to.type)
                continue;
            for (int zoom : {2, 5})
                for (const auto &c : centres)
                    QTest::addRow("%s to %s, zoom %d, %s", from.name, to.name, zoom, c.name)
                        << from.type << to.type << zoom << c.c;
        }
}

// A change of base map as the main window makes it: the centre kept, fitted
// into the new projection and then half a display inside its world.
void TestTileGrid::projectionSwitchStaysInside()
{
    QFETCH(MapType, from);
    QFETCH(MapType, to);
    QFETCH(int, zoom);
    QFETCH(QGeoCoordinate, centre);
    MapInfo first = localMap(from, zoom, emptyTree());
    TileGrid grid(800, 600, &first);
    grid.makeTileGrid(centre);
    // Checked before the switch too, so that a failure further down can be put down to the switch
    // itself.
    QString problem = viewProblem(grid);
    QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("before the switch: ") + problem));

    MapInfo second = localMap(to, zoom, emptyTree());
    grid.initTileGrid(800, 600, &second);
    grid.makeTileGrid();
    // Both maps use the same zoom range, so changing the projection must not touch the level.
    QCOMPARE(grid.getZoomLevel(), zoom);
    problem = viewProblem(grid);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The centre handed out (and saved at close) is the fitted one: building
    // again around it changes nothing.
    const QPoint fitted = centerPixel(grid);
    const QGeoCoordinate kept = grid.GetCenterCoord();
    grid.makeTileGrid(kept);
    QVERIFY((centerPixel(grid) - fitted).manhattanLength() <= 1);
}

void TestTileGrid::dragZoomAndResizeStayInside_data()
{
    QTest::addColumn<MapType>("type");
    QTest::newRow("mercator") << MT_WEB_MERCATOR;
    QTest::newRow("latlon") << MT_LATLON;
    QTest::newRow("north polar") << MT_NORTH_POLAR;
    QTest::newRow("south polar") << MT_SOUTH_POLAR;
}

// Dragging far past every edge, zooming out and in at a corner and growing
// the display at a corner never leave the world.
void TestTileGrid::dragZoomAndResizeStayInside()
{
    QFETCH(MapType, type);
    MapInfo info = localMap(type, 3, emptyTree(), 2, 5);
    TileGrid grid(800, 600, &info);
    // Brings the widget to the size given to the constructor, so that showing it does not change
    // the display under test.
    grid.resize(800, 600);
    grid.makeTileGrid(QGeoCoordinate(type == MT_SOUTH_POLAR ? -60 : 60, 10));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QPoint mid(400, 300);
    // Most of these distances exceed the 2048 pixel height of a zoom 3 world. The centre moves
    // against the drag: (3000, 0) pushes it to the left edge and (-6000, 0) to the right one. The
    // last short drag then starts from wherever the long ones ended.
    for (const QPoint d : {QPoint(3000, 0), QPoint(-6000, 0), QPoint(0, 3000), QPoint(0, -6000), QPoint(2500, 2500),
                           QPoint(-40, 25)}) {
        sendMouse(&grid, QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::LeftButton);
        // In steps, as a hand drags: each step shifts from the last position.
        for (int i = 1; i <= 10; ++i)
            sendMouse(&grid, QEvent::MouseMove, mid + d * i / 10, Qt::NoButton, Qt::LeftButton);
        // The release rebuilds the grid, so the view is judged after it and not in the middle of
        // the drag.
        sendMouse(&grid, QEvent::MouseButtonRelease, mid + d, Qt::LeftButton, Qt::NoButton);
        const QString problem = viewProblem(grid);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("drag %1,%2: ").arg(d.x()).arg(d.y()) + problem));
    }
    // At the world's bottom right corner (the last long drags went there).
    for (int delta : {-120, -120, 120, 120, 120}) {
        // The map allows zoom 2 to 5, so the level runs 3 to 2, stays at 2 for the second step
        // out, then climbs to 3, 4 and 5.
        sendWheel(&grid, delta);
        const QString problem = viewProblem(grid);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("zoom %1: ").arg(grid.getZoomLevel()) + problem));
    }
    for (const QSize size : {QSize(1200, 900), QSize(801, 421), QSize(300, 200), QSize(2500, 1300), QSize(1017, 603)}) {
        // The grid is visible by now, so Qt delivers the resize event at once and the new display
        // size can be read on the next line; a hidden widget would get it only when shown. The odd
        // sizes exercise the uneven halves.
        grid.resize(size);
        QCOMPARE(grid.GetMapDispWidth(), size.width());
        const QString problem = viewProblem(grid);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("size %1x%2: ").arg(size.width()).arg(size.height()) + problem));
    }
}

// Zoom levels from the settings are kept within 0 to 20 and the map's range,
// so that world pixels never overflow.
void TestTileGrid::zoomBounded_data()
{
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("minZoom");
    QTest::addColumn<int>("maxZoom");
    QTest::addColumn<int>("expected");
    QTest::newRow("above the map's maximum") << 40 << 2 << 8 << 8;
    QTest::newRow("below the map's minimum") << -5 << 2 << 8 << 2;
    QTest::newRow("map range beyond 20") << 25 << 0 << 30 << 20;
    // With crossed limits the minimum wins: 5 is limited by the maximum to 3 and lifted by the
    // minimum to 9.
    QTest::newRow("minimum above maximum") << 5 << 9 << 3 << 9;
    QTest::newRow("inside") << 4 << 2 << 8 << 4;
}

void TestTileGrid::zoomBounded()
{
    QFETCH(int, def);
    QFETCH(int, minZoom);
    QFETCH(int, maxZoom);
    QFETCH(int, expected);
    MapInfo info = localMap(MT_LATLON, def, emptyTree(), minZoom, maxZoom);
    TileGrid grid(800, 600, &info);
    QCOMPARE(grid.getZoomLevel(), expected);
    // The bottom right corner gives the largest pixel numbers. At zoom 20 the lat/lon world is
    // 536870912 pixels wide, which still fits an int; an overflow would show as a negative
    // position in the check below.
    grid.makeTileGrid(QGeoCoordinate(-90, 180));
    QPoint world;
    QVERIFY(grid.getWorldPos(QPoint(0, 0), world));
    QVERIFY(world.x() > 0 && world.y() > 0);

    // A new map narrows the zoom into its own range.
    MapInfo narrow = localMap(MT_WEB_MERCATOR, 3, emptyTree(), 2, 3);
    grid.initTileGrid(800, 600, &narrow);
    QVERIFY(grid.getZoomLevel() >= 2 && grid.getZoomLevel() <= 3);
}

void TestTileGrid::wheel()
{
    MapInfo info = localMap(MT_WEB_MERCATOR, 7, emptyTree(), 2, 8);
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(QGeoCoordinate(35, 135));
    QSignalSpy rebuilt(&grid, &TileGrid::TileGridUpdated);
    struct Step {
        int delta;
        int zoom;
    };
    // A step changes the level by one whatever its size: -120 and -11 each take one level off,
    // while -8 is too small to count. Every wheel event rebuilds the grid exactly once, even when
    // the level stays the same, as at the maximum of 8.
    for (const Step s : {Step{120, 8}, Step{120, 8}, Step{8, 8}, Step{-8, 8}, Step{-120, 7}, Step{-11, 6}}) {
        const int before = rebuilt.count();
        sendWheel(&grid, s.delta);
        QCOMPARE(grid.getZoomLevel(), s.zoom);
        QCOMPARE(rebuilt.count(), before + 1);
        // Holds exactly because longitude 135 falls on a whole pixel at these levels, so repeated
        // snapping to pixels adds no drift.
        QCOMPARE(grid.GetCenterCoord().longitude(), 135.0);
    }
    // More steps than there are levels left, so the last ones press against the minimum.
    for (int i = 0; i < 10; ++i)
        sendWheel(&grid, -120);
    QCOMPARE(grid.getZoomLevel(), 2);
}

void TestTileGrid::dragAndRelease()
{
    MapInfo info = localMap(MT_WEB_MERCATOR, 4, emptyTree());
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(QGeoCoordinate(20, 20));
    // Taken before any event, as the reference for both the drawing offset and the centre after
    // the drag.
    const QPoint startPixel = centerPixel(grid);
    const QPoint startOffset = grid.drawOffset();

    QStringList order;
    QList<QPoint> steps;
    // The three handlers write into one list, since the order between different signals matters
    // here and separate spies would not show it.
    connect(&grid, &TileGrid::TileGridUpdated, this, [&]() { order << QStringLiteral("grid"); });
    connect(&grid, &TileGrid::updateDispRange, this, [&]() { order << QStringLiteral("range"); });
    connect(&grid, &TileGrid::updateScrollPos, this, [&](QPoint d) {
        order << QStringLiteral("scroll");
        steps << d;
    });
    // A right press does not drag.
    sendMouse(&grid, QEvent::MouseButtonPress, QPoint(400, 300), Qt::RightButton, Qt::RightButton);
    sendMouse(&grid, QEvent::MouseMove, QPoint(420, 300), Qt::NoButton, Qt::RightButton);
    QVERIFY(steps.isEmpty());
    sendMouse(&grid, QEvent::MouseButtonRelease, QPoint(420, 300), Qt::RightButton, Qt::NoButton);
    QVERIFY(order.isEmpty());

    QSignalSpy cursor(&grid, &TileGrid::CursorPosChanged);
    sendMouse(&grid, QEvent::MouseButtonPress, QPoint(400, 300), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(grid.cursor().shape(), Qt::SizeAllCursor);
    sendMouse(&grid, QEvent::MouseMove, QPoint(410, 305), Qt::NoButton, Qt::LeftButton);
    sendMouse(&grid, QEvent::MouseMove, QPoint(440, 325), Qt::NoButton, Qt::LeftButton);
    // Each move reports the distance from the previous position, not from the press: (410, 305) to
    // (440, 325) is (30, 20). The two steps add up to the offset (40, 25) checked next.
    QCOMPARE(steps, (QList<QPoint>{QPoint(10, 5), QPoint(30, 20)}));
    QCOMPARE(grid.drawOffset(), startOffset + QPoint(40, 25));
    QCOMPARE(cursor.count(), 0); // no cursor report while dragging
    // Pulling the map right and down moves the centre left and up by the same amount. One pixel of
    // slack covers the conversion through the coordinate.
    QVERIFY((centerPixel(grid) - (startPixel - QPoint(40, 25))).manhattanLength() <= 1);

    order.clear();
    steps.clear();
    sendMouse(&grid, QEvent::MouseButtonRelease, QPoint(440, 325), Qt::LeftButton, Qt::NoButton);
    // A release announces the rebuilt grid first, then the new range, and last a scroll of (0, 0)
    // that ends the shift reported during the drag.
    QCOMPARE(order, (QStringList{QStringLiteral("grid"), QStringLiteral("range"), QStringLiteral("scroll")}));
    QCOMPARE(steps, QList<QPoint>{QPoint(0, 0)});
    QCOMPARE(grid.cursor().shape(), Qt::ArrowCursor);
}

void TestTileGrid::cursorReport()
{
    MapInfo info = localMap(MT_LATLON, 3, emptyTree());
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(QGeoCoordinate(35.5, 139.25));
    QSignalSpy cursor(&grid, &TileGrid::CursorPosChanged);
    sendMouse(&grid, QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
    sendMouse(&grid, QEvent::MouseMove, QPoint(400 + 256, 300 - 128), Qt::NoButton, Qt::NoButton);
    QCOMPARE(cursor.count(), 2);
    // At zoom 3 one pixel is about 0.088 degrees. The grid snaps its centre to a whole pixel, so
    // absolute positions agree just to that step, whereas the difference between two reports is
    // free of the snap and can be compared to 1e-9.
    const double degPerPixel = 180.0 / (256 * 8);
    QVERIFY(std::fabs(cursor.at(0).at(0).toDouble() - 35.5) <= degPerPixel);
    QVERIFY(std::fabs(cursor.at(0).at(1).toDouble() - 139.25) <= degPerPixel);
    // 256 pixels right and 128 up at zoom 3: 22.5 degrees east, 11.25 north.
    QVERIFY(std::fabs(cursor.at(1).at(0).toDouble() - cursor.at(0).at(0).toDouble() - 11.25) < 1e-9);
    QVERIFY(std::fabs(cursor.at(1).at(1).toDouble() - cursor.at(0).at(1).toDouble() - 22.5) < 1e-9);

    // Outside the map nothing is reported.
    MapInfo polar = localMap(MT_NORTH_POLAR, 0, emptyTree());
    // The whole world is 256 pixels square here and sits in the middle of the display, from about
    // (272, 172) to (528, 428), so (5, 5) lies outside it.
    TileGrid small(800, 600, &polar);
    small.makeTileGrid(QGeoCoordinate(90, 0));
    QSignalSpy none(&small, &TileGrid::CursorPosChanged);
    sendMouse(&small, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    QCOMPARE(none.count(), 0);
}

void TestTileGrid::worldRectAndScale()
{
    MapInfo info = localMap(MT_WEB_MERCATOR, 2, emptyTree());
    TileGrid grid(800, 600, &info);
    grid.makeTileGrid(QGeoCoordinate(0, 0));
    QCOMPARE(centerPixel(grid), QPoint(512, 512));
    // The result is in pixels of a world 256 wide. The display starts at 512 - 400 = 112 and 512 -
    // 300 = 212 in the 1024 pixel world, and dividing by 4 gives 28 and 53, with a size of 200 by
    // 150.
    QCOMPARE(grid.GetDispWorldRect(), QRect(28, 53, 200, 150));

    MapInfo zero = localMap(MT_WEB_MERCATOR, 0, emptyTree());
    TileGrid world(800, 600, &zero);
    world.makeTileGrid(QGeoCoordinate(0, 0));
    // The divisor is the length of one degree along the equator in kilometres, about 111.32, so
    // the expected value is near 0.00898.
    QCOMPARE(world.GetPixelPer1Deg(), 1.0 / (6378137.0 * 0.017453292519943295 / 1000.0));
}

void TestTileGrid::paintsTilesAtTheirWorldPositions_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QGeoCoordinate>("centre");
    QTest::newRow("even") << QSize(800, 600) << QGeoCoordinate(30, 100);
    QTest::newRow("odd") << QSize(801, 421) << QGeoCoordinate(30, 100);
    QTest::newRow("odd, at the top left corner") << QSize(801, 421) << QGeoCoordinate(85, -180);
    QTest::newRow("odd, at the bottom right corner") << QSize(1017, 603) << QGeoCoordinate(-85, 180);
}

// World pixel (x, y) is drawn at (x - cx + width / 2, y - cy + height / 2),
// the relation of the cursor report, and every pixel shows a tile.
void TestTileGrid::paintsTilesAtTheirWorldPositions()
{
    QFETCH(QSize, size);
    QFETCH(QGeoCoordinate, centre);
    // The range is pinned to zoom 3 because the coloured tree holds no other level.
    MapInfo info = localMap(MT_WEB_MERCATOR, 3, m_colourTree, 3, 3);
    TileGrid grid(size.width(), size.height(), &info);
    grid.resize(size);
    grid.makeTileGrid(centre);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (const TileCache::TilePtr &t : grid.gridTiles())
        QVERIFY(t->getTileInfo().getExist());
    QImage shot(size, QImage::Format_RGB32);
    shot.fill(QColor(255, 0, 255));
    // Empty render flags leave out the widget's own background, so a spot that no tile paints
    // keeps the magenta filled in above.
    grid.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    const QPoint c = centerPixel(grid);
    const QPoint half(size.width() / 2, size.height() / 2);
    for (const QPoint screen : {QPoint(0, 0), QPoint(5, 5), half, QPoint(size.width() - 1, size.height() - 1),
                                QPoint(123, 356), QPoint(0, size.height() - 1), QPoint(size.width() - 1, 0)}) {
        // Turns the drawing relation around to find the world pixel under a screen position;
        // dividing by 256 gives the tile. For a width of 801 the half is 400, so the last column,
        // 800, shows c.x() + 400.
        const QPoint world = screen + c - half;
        QCOMPARE(QColor(shot.pixel(screen)), TestTileServer::tileColor(world.x() / 256, world.y() / 256));
    }
}

void TestTileGrid::localBaseMaps_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("type");
    QTest::addColumn<QGeoCoordinate>("centre");
    QTest::newRow("mercator") << "mercator" << 3857 << QGeoCoordinate(35.5, 139.25);
    QTest::newRow("latlon") << "latlon" << 4326 << QGeoCoordinate(-20, -60);
    QTest::newRow("north_polar") << "north_polar" << 32661 << QGeoCoordinate(60, 10);
    QTest::newRow("south_polar") << "south_polar" << 32761 << QGeoCoordinate(-70, 150);
}

// The trees the build generates: every tile of zoom 2 to 5 is there and is a
// picture, not the grey square.
void TestTileGrid::localBaseMaps()
{
    QFETCH(QString, folder);
    QFETCH(int, type);
    QFETCH(QGeoCoordinate, centre);
    const QString tree = QStringLiteral(PROJECT_BINARY_DIR) + QStringLiteral("/base/tiles/") + folder;
    // Passes the path as the message, so a missing tree is reported with its location and not as a
    // string of missing tiles.
    QVERIFY2(QFileInfo::exists(tree), qPrintable(tree));
    for (int zoom : {2, 5}) {
        MapInfo info = localMap(MapType(type), zoom, tree, 2, 5, QStringLiteral(".jpg"));
        TileGrid grid(800, 600, &info);
        grid.makeTileGrid(centre);
        // Without this check an empty grid would let the loop below pass with nothing tested.
        QVERIFY(!grid.gridTiles().isEmpty());
        for (const TileCache::TilePtr &t : grid.gridTiles()) {
            QVERIFY(t->getTileInfo().getExist());
            QCOMPARE(t->getImage()->size(), QSize(256, 256));
            QVERIFY(t->getImage()->pixel(128, 128) != Tile::noImageColor().rgb());
        }
    }
}

// Rebuilding the grid while its downloads run neither drops them nor asks
// for the same tiles again; every reply repaints.
void TestTileGrid::webTilesRequestedOnce()
{
    TestTileServer server;
    QVERIFY(server.start());
    // Half a second per reply keeps the first downloads running while the rebuilds below are made,
    // which is the situation under test.
    server.slowDelayMs = 500;
    MapInfo info;
    info.mapPath = server.baseUrl() + QStringLiteral("/slow");
    info.tileExt = QStringLiteral(".png");
    info.defZoomLevel = 2;
    info.minZoomLevel = 2;
    info.maxZoomLevel = 4;
    info.isWeb = true;
    TileGrid grid(800, 600, &info);
    grid.show();
    grid.makeTileGrid(QGeoCoordinate(0, 0));
    QCOMPARE(grid.gridTiles().size(), 16);
    // At zoom 2 the whole world is 4 by 4 tiles and fits in the grid, so each of these rebuilds
    // needs the same 16 tiles and has no reason to ask for others.
    grid.updateTileCenter(QGeoCoordinate(10, 10));
    grid.updateTileCenter(QGeoCoordinate(-10, 20));
    grid.makeTileGrid(QGeoCoordinate(0, 0)); // clears the cache as well
    grid.resize(820, 600);

    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(grid.gridTiles().begin(), grid.gridTiles().end(),
                                         [](const TileCache::TilePtr &t) { return t->getTileInfo().getExist(); }),
                             8000);
    // A total of 16 together with one request per tile below leaves no room for repeats or for
    // tiles outside the world.
    QCOMPARE(server.totalRequests(), 16);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            QCOMPARE(server.requestCount(QStringLiteral("/slow/2/%1/%2.png").arg(x).arg(y)), 1);
    // The downloads share one network manager; the rebuilds must not add another.
    QCOMPARE(grid.findChildren<QNetworkAccessManager *>().size(), 1);
    QCOMPARE(grid.tileFetcher()->pendingCount(), 0);

    // A web map whose server never answers in time shows grey tiles.
    grid.tileFetcher()->setTimeout(200);
    // Replies now take far longer than the 200 ms limit. The wheel step moves to zoom 3, whose
    // tiles have not been fetched, so they have to go through the time limit.
    server.slowDelayMs = 5000;
    sendWheel(&grid, 120);
    QCOMPARE(grid.getZoomLevel(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(grid.gridTiles().begin(), grid.gridTiles().end(),
                                          [](const TileCache::TilePtr &t) { return t->isPending(); }),
                             5000);
    for (const TileCache::TilePtr &t : grid.gridTiles())
        QVERIFY(!t->getTileInfo().getExist());
}

namespace {

MapInfo webMap(const QString &path, int zoom = 2)
{
    MapInfo info;
    info.mapPath = path;
    info.tileExt = QStringLiteral(".png");
    info.defZoomLevel = zoom;
    info.minZoomLevel = 0;
    info.maxZoomLevel = 6;
    info.isWeb = true;
    return info;
}

// Tells that the downloads have settled, by arrival or by failure, so callers still have to check
// which it was. It is also true for a grid without tiles, so a test that relies on it should check
// the tile count as well.
bool nonePending(const TileGrid &grid)
{
    return std::none_of(grid.gridTiles().begin(), grid.gridTiles().end(),
                        [](const TileCache::TilePtr &t) { return t->isPending(); });
}

// Looks at both the flag and the middle pixel, since a tile marked as missing could still show an
// old picture.
bool allGrey(const TileGrid &grid)
{
    return std::all_of(grid.gridTiles().begin(), grid.gridTiles().end(), [](const TileCache::TilePtr &t) {
        return !t->getTileInfo().getExist() && t->getImage()->pixel(128, 128) == Tile::noImageColor().rgb();
    });
}

} // namespace

void TestTileGrid::webFailuresReported_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("host");
    // SERVER and REFUSING are placeholders: the test server's port is known only at run time, so
    // the test puts in the real base address and works out the expected host itself. The last row
    // has a fixed name under a reserved top-level domain that does not resolve.
    QTest::newRow("connection refused") << QStringLiteral("REFUSING/tiles") << QString();
    QTest::newRow("HTTP 404") << QStringLiteral("SERVER/missing") << QString();
    QTest::newRow("no picture") << QStringLiteral("SERVER/junk") << QString();
    QTest::newRow("time limit") << QStringLiteral("SERVER/slow") << QString();
    QTest::newRow("no such host") << QStringLiteral("http://tiles.invalid/xyz") << QStringLiteral("tiles.invalid");
}

// Every kind of failed web tile gives the grey tile, and the grid reports it
// once per rebuild (not once per tile), naming the host asked.
void TestTileGrid::webFailuresReported()
{
    QFETCH(QString, path);
    QFETCH(QString, host);
    TestTileServer server;
    QVERIFY(server.start());
    server.slowDelayMs = 5000;
    if (path.startsWith(QLatin1String("SERVER"))) {
        // Six characters are the length of SERVER, as eight are of REFUSING below. mid(7) drops
        // the leading scheme, which leaves host and port as the grid reports them.
        path.replace(0, 6, server.baseUrl());
        host = server.baseUrl().mid(7);
    } else if (path.startsWith(QLatin1String("REFUSING"))) {
        QVERIFY(server.refuse());
        path.replace(0, 8, server.baseUrl());
        host = server.baseUrl().mid(7);
    }
    MapInfo info = webMap(path);
    TileGrid grid(800, 600, &info);
    // Set before makeTileGrid, which starts the requests. The slow path answers after 5000 ms, so
    // 300 ms is what makes the time limit row fail.
    grid.tileFetcher()->setTimeout(300);
    QSignalSpy failed(&grid, &TileGrid::tileFetchFailed);
    QSignalSpy recovered(&grid, &TileGrid::tileFetchRecovered);
    grid.makeTileGrid(QGeoCoordinate(0, 0));
    QCOMPARE(grid.gridTiles().size(), 16);
    QTRY_VERIFY_WITH_TIMEOUT(nonePending(grid), 10000);
    QVERIFY(allGrey(grid));
    // Sixteen tiles failed, but the signal came once. It is counted after nothing is pending, when
    // a late second report would already have been seen.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), host);

    // A rebuild asks again (failed tiles leave the cache) and reports again.
    grid.updateTileCenter(QGeoCoordinate(10, 10));
    QTRY_VERIFY_WITH_TIMEOUT(nonePending(grid), 10000);
    QCOMPARE(failed.count(), 2);
    QCOMPARE(recovered.count(), 0);

    // Another base map takes the report back; a local map reports nothing.
    MapInfo local = localMap(MT_WEB_MERCATOR, 2, emptyTree());
    // The report is taken back by initTileGrid itself, before the new grid is built. The local
    // tree has no tiles either, yet missing files do not count as failed downloads.
    grid.initTileGrid(800, 600, &local);
    QCOMPARE(recovered.count(), 1);
    grid.makeTileGrid();
    QCOMPARE(failed.count(), 2);
}

// A server that refuses connections and then serves again: the report goes
// with the first tile that arrives.
void TestTileGrid::refusingThenServing()
{
    TestTileServer server;
    QVERIFY(server.start());
    // Read while the server still listens; the address in the MapInfo relies on serve() coming
    // back on this same port.
    const quint16 port = server.port();
    QVERIFY(server.refuse());
    MapInfo info = webMap(QStringLiteral("http://127.0.0.1:%1/tiles").arg(port));
    TileGrid grid(800, 600, &info);
    grid.show();
    QSignalSpy failed(&grid, &TileGrid::tileFetchFailed);
    QSignalSpy recovered(&grid, &TileGrid::tileFetchRecovered);
    grid.makeTileGrid(QGeoCoordinate(0, 0));
    QTRY_VERIFY_WITH_TIMEOUT(nonePending(grid), 10000);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("127.0.0.1:%1").arg(port));
    QVERIFY(allGrey(grid));

    QVERIFY(server.serve());
    // The next rebuild (here a wheel step, as the user zooms) fetches again.
    sendWheel(&grid, 120);
    QTRY_VERIFY_WITH_TIMEOUT(nonePending(grid), 10000);
    // Many tiles arrive after the wheel step, but recovery is signalled once, and the failure
    // count stays where it was.
    QCOMPARE(recovered.count(), 1);
    QCOMPARE(failed.count(), 1);
    for (const TileCache::TilePtr &t : grid.gridTiles()) {
        QVERIFY(t->getTileInfo().getExist());
        const TileInfo k = t->getTileInfo();
        // The colour belongs to the tile's own indices, so this also shows that each reply ended
        // up in the tile that asked for it.
        QCOMPARE(QColor(t->getImage()->pixel(128, 128)), TestTileServer::tileColor(k.tileX(), k.tileY()));
    }
    // Nothing more to report while the tiles keep arriving.
    grid.updateTileCenter(QGeoCoordinate(20, 30));
    QTRY_VERIFY_WITH_TIMEOUT(nonePending(grid), 10000);
    QCOMPARE(recovered.count(), 1);
    QCOMPARE(failed.count(), 1);
}

// TileGrid is a widget, so this test needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestTileGrid)
#include "tst_TileGrid.moc"
