// Forward and inverse conversions of the four projections: edge values,
// failures and round trips.

#include "map/GeoTool.h"
#include "map/Projection.h"

#include <QtTest>

#include <cmath>

using namespace TalirMap;

Q_DECLARE_METATYPE(TalirMap::MapType)

class TestGeoTool : public QObject
{
    Q_OBJECT
private slots:
    void extent_data();
    void extent();
    void forward_data();
    void forward();
    void inverse_data();
    void inverse();
    void inverseUsesUnitsOfLastUpdate();
    void roundTrip_data();
    void roundTrip();
    void distance();
};

void TestGeoTool::extent_data()
{
    // The type travels as a plain number and is cast in the test, so that a row can carry 1234,
    // which names no projection.
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    // At this latitude the Web Mercator world becomes a square: it is atan(sinh(pi)) in degrees.
    QTest::newRow("3857") << 3857 << 85.0511287798067 << -85.0511287798067;
    QTest::newRow("4326") << 4326 << 90.0 << -90.0;
    QTest::newRow("32661") << 32661 << 90.0 << 0.0;
    QTest::newRow("32761") << 32761 << 0.0 << -90.0;
    // An unknown projection still gets an extent, the whole globe, although its conversions fail.
    QTest::newRow("unknown") << 1234 << 90.0 << -90.0;
}

void TestGeoTool::extent()
{
    QFETCH(int, type);
    QFETCH(double, top);
    QFETCH(double, bottom);
    const GeoTool tool(MapType(type), 256);
    const QGeoRectangle r = tool.mapExtent();
    QCOMPARE(r.topLeft().latitude(), top);
    QCOMPARE(r.bottomRight().latitude(), bottom);
    QCOMPARE(r.topLeft().longitude(), -180.0);
    QCOMPARE(r.bottomRight().longitude(), 180.0);
}

void TestGeoTool::forward_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QPoint>("pixel");
    // Must equal the start value of p in forward(), which a failed conversion has to leave as it
    // was.
    const QPoint untouched(-7, -7);

    QTest::newRow("3857 top left corner") << 3857 << 0 << 85.0511287798067 << -180.0 << true << QPoint(0, 0);
    // The world is 256 * 2^3 = 2048 pixels wide at zoom 3, so its middle is at 1024.
    QTest::newRow("3857 equator is half the world") << 3857 << 3 << 0.0 << 0.0 << true << QPoint(1024, 1024);
    QTest::newRow("3857 bottom right corner") << 3857 << 0 << -85.0511287798067 << 180.0 << true << QPoint(256, 256);
    QTest::newRow("3857 latitude 86 fails") << 3857 << 0 << 86.0 << 0.0 << false << untouched;
    QTest::newRow("3857 longitude 181 fails") << 3857 << 0 << 0.0 << 181.0 << false << untouched;
    // This projection is two tiles wide and one high at zoom 0, 512 x 256 pixels, hence a middle
    // of (256, 128).
    QTest::newRow("4326 origin") << 4326 << 0 << 0.0 << 0.0 << true << QPoint(256, 128);
    // The right and bottom edges convert to the world size itself, one past the last pixel, and
    // are not pulled back as on the polar maps.
    QTest::newRow("4326 bottom right edge belongs") << 4326 << 2 << -90.0 << 180.0 << true << QPoint(2048, 1024);
    QTest::newRow("4326 top left") << 4326 << 2 << 90.0 << -180.0 << true << QPoint(0, 0);
    // The polar world is a square of 256 * 2^2 = 1024 pixels with the pole in its middle.
    QTest::newRow("32661 pole") << 32661 << 2 << 90.0 << 0.0 << true << QPoint(512, 512);
    // The distance from the pole is 512 * tan((90 - lat) / 2). At 45 degrees that is 512 * 0.4142
    // = 212, so the row is 724; at the equator the tangent is 1 and the distance 512.
    QTest::newRow("32661 meridian 0 points down") << 32661 << 2 << 45.0 << 0.0 << true
                                                  << QPoint(512, 512 + qRound(512 * std::tan(M_PI / 8)));
    // 512 + 512 would give column 1024, outside the square, so the result is held at 1023.
    QTest::newRow("32661 equator at 90E stays inside") << 32661 << 2 << 0.0 << 90.0 << true << QPoint(1023, 512);
    QTest::newRow("32661 equator at 0 stays inside") << 32661 << 2 << 0.0 << 0.0 << true << QPoint(512, 1023);
    QTest::newRow("32661 latitude -1 fails") << 32661 << 2 << -1.0 << 0.0 << false << untouched;
    QTest::newRow("32761 pole") << 32761 << 2 << -90.0 << 0.0 << true << QPoint(512, 512);
    // Upwards the equator falls on row 512 - 512 = 0, which is inside and needs no holding back.
    QTest::newRow("32761 meridian 0 points up") << 32761 << 2 << 0.0 << 0.0 << true << QPoint(512, 0);
    QTest::newRow("32761 90E to the right") << 32761 << 2 << 0.0 << 90.0 << true << QPoint(1023, 512);
    QTest::newRow("32761 latitude 1 fails") << 32761 << 2 << 1.0 << 0.0 << false << untouched;
    QTest::newRow("unknown projection fails") << 1234 << 2 << 0.0 << 0.0 << false << untouched;
    // 256 * 2^40 is 2^48, far beyond a 32-bit int, so the conversion has to refuse rather than
    // wrap.
    QTest::newRow("zoom beyond the int range fails") << 3857 << 40 << 0.0 << 0.0 << false << untouched;
    // The width is 2^29 and the height 2^28, and both still fit an int.
    QTest::newRow("highest zoom still converts") << 4326 << 20 << -90.0 << 180.0 << true
                                                 << QPoint(2 * 256 * (1 << 20), 256 * (1 << 20));
}

void TestGeoTool::forward()
{
    QFETCH(int, type);
    QFETCH(int, zoom);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, ok);
    QFETCH(QPoint, pixel);
    const GeoTool tool(MapType(type), 256);
    QPoint p(-7, -7);
    QCOMPARE(tool.geo2image(zoom, QGeoCoordinate(lat, lon), p), ok);
    QCOMPARE(p, pixel);
}

void TestGeoTool::inverse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    // A filler that is never compared: on a failing row inverse() checks for its own start values
    // and returns.
    const double none = 999.0; // coordinate left unchanged

    QTest::newRow("3857 centre") << 3857 << 0 << QPoint(128, 128) << true << 0.0 << 0.0;
    QTest::newRow("3857 column 0 has no coordinate") << 3857 << 0 << QPoint(0, 128) << false << none << none;
    QTest::newRow("3857 below the bottom fails") << 3857 << 0 << QPoint(128, 260) << false << none << none;
    // Column 1 is one pixel of 360 / 256 = 1.40625 degrees from the left edge, so -178.59375. Row
    // 0 converts here, unlike in projection 4326 below.
    QTest::newRow("3857 top row converts") << 3857 << 0 << QPoint(1, 0) << true << 85.0511287798066 << -178.59375;
    QTest::newRow("4326 centre") << 4326 << 0 << QPoint(256, 128) << true << 0.0 << 0.0;
    QTest::newRow("4326 column 0 fails") << 4326 << 0 << QPoint(0, 128) << false << none << none;
    QTest::newRow("4326 row 0 fails") << 4326 << 0 << QPoint(256, 0) << false << none << none;
    // The edges are not alike: row 0 has no coordinate, but row 256, one past the last pixel, is
    // still the south pole.
    QTest::newRow("4326 last row is -90") << 4326 << 0 << QPoint(256, 256) << true << -90.0 << 0.0;
    QTest::newRow("32661 pole") << 32661 << 2 << QPoint(512, 512) << true << 90.0 << 0.0;
    QTest::newRow("32661 on the equator circle") << 32661 << 2 << QPoint(512, 1024) << true << 0.0 << 0.0;
    // 256 pixels from the pole is half the radius of 512, so the latitude is 90 - 2 * atan(0.5) =
    // 36.87 degrees.
    QTest::newRow("32661 right of the pole is 90E") << 32661 << 2 << QPoint(768, 512) << true
                                                     << 90.0 - 2 * std::atan(0.5) * 180 / M_PI << 90.0;
    QTest::newRow("32761 pole") << 32761 << 2 << QPoint(512, 512) << true << -90.0 << 0.0;
    QTest::newRow("32761 above the pole is 0") << 32761 << 2 << QPoint(512, 0) << true << 0.0 << 0.0;
    QTest::newRow("unknown projection") << 1234 << 2 << QPoint(1, 1) << false << none << none;
}

void TestGeoTool::inverse()
{
    QFETCH(int, type);
    QFETCH(int, zoom);
    QFETCH(QPoint, pixel);
    QFETCH(bool, ok);
    QFETCH(double, lat);
    QFETCH(double, lon);
    GeoTool tool(MapType(type), 256);
    // The inverse works with the units stored by this call, so it has to come first and for the
    // same zoom.
    tool.UpdateUnitPerLatLon(zoom);
    // Start values that no succeeding row expects, so a coordinate left untouched can be told from
    // a converted one.
    QGeoCoordinate c(89.0, 179.0);
    QCOMPARE(tool.image2geo(zoom, pixel, c), ok);
    if (!ok) {
        QCOMPARE(c.latitude(), 89.0);
        QCOMPARE(c.longitude(), 179.0);
        return;
    }
    QVERIFY2(std::fabs(c.latitude() - lat) < 1e-9, qPrintable(QString::number(c.latitude(), 'g', 17)));
    QVERIFY2(std::fabs(c.longitude() - lon) < 1e-9, qPrintable(QString::number(c.longitude(), 'g', 17)));

    double la = 0.0, lo = 0.0;
    // The overload without a zoom takes its scale from the same stored units, so it has to agree
    // exactly.
    QCOMPARE(tool.image2geo(pixel.x(), pixel.y(), la, lo), ok);
    QCOMPARE(la, c.latitude());
    QCOMPARE(lo, c.longitude());
}

// Outside the latitude-0 circle the polar inverses fail but still give the
// (wrong-hemisphere) coordinate.
void TestGeoTool::inverseUsesUnitsOfLastUpdate()
{
    GeoTool tool(MT_WEB_MERCATOR, 256);
    tool.UpdateUnitPerLatLon(4);
    QGeoCoordinate at4, at6;
    QVERIFY(tool.image2geo(4, QPoint(3000, 1500), at4));
    // The zoom passed here is 6, but the units are still those of zoom 4. The equal results pin
    // down that the argument does not change the scale.
    QVERIFY(tool.image2geo(6, QPoint(3000, 1500), at6));
    QCOMPARE(at6, at4);

    GeoTool north(MT_NORTH_POLAR, 256);
    north.UpdateUnitPerLatLon(2);
    QGeoCoordinate corner;
    // The corner is 512 * sqrt(2) = 724 pixels from the pole, beyond the circle of 512, which
    // works out at about 19.5 degrees south.
    QVERIFY(!north.image2geo(2, QPoint(0, 0), corner));
    QVERIFY(corner.latitude() < 0.0);
    GeoTool south(MT_SOUTH_POLAR, 256);
    south.UpdateUnitPerLatLon(2);
    QVERIFY(!south.image2geo(2, QPoint(0, 0), corner));
    QVERIFY(corner.latitude() > 0.0);
}

void TestGeoTool::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    struct P {
        double lat, lon;
    };
    // Each polar list stays in its own hemisphere, since geo2image() fails across the equator.
    const P north[] = {{35.5, 139.25}, {80.0, -120.0}, {1.0, 179.0}, {60.0, -10.0}};
    const P south[] = {{-35.5, 139.25}, {-80.0, -120.0}, {-1.0, -179.0}, {-60.0, 10.0}};
    // These points serve both 3857 and 4326, so they stay within the Mercator limit of 85.05
    // degrees.
    const P any[] = {{35.5, 139.25}, {-33.9, 18.4}, {0.05, -179.5}, {-84.0, 179.9}, {70.0, -45.0}};
    for (int zoom : {2, 5, 12}) {
        for (const P &p : any) {
            QTest::addRow("3857 z%d (%g, %g)", zoom, p.lat, p.lon) << 3857 << zoom << p.lat << p.lon;
            QTest::addRow("4326 z%d (%g, %g)", zoom, p.lat, p.lon) << 4326 << zoom << p.lat << p.lon;
        }
        for (const P &p : north)
            QTest::addRow("32661 z%d (%g, %g)", zoom, p.lat, p.lon) << 32661 << zoom << p.lat << p.lon;
        for (const P &p : south)
            QTest::addRow("32761 z%d (%g, %g)", zoom, p.lat, p.lon) << 32761 << zoom << p.lat << p.lon;
    }
}

// A coordinate comes back from its world pixel within the pixel's own size.
void TestGeoTool::roundTrip()
{
    QFETCH(int, type);
    QFETCH(int, zoom);
    QFETCH(double, lat);
    QFETCH(double, lon);
    GeoTool tool(MapType(type), 256);
    tool.UpdateUnitPerLatLon(zoom);
    QPoint p;
    QVERIFY(tool.geo2image(zoom, QGeoCoordinate(lat, lon), p));
    QGeoCoordinate back;
    QVERIFY(tool.image2geo(zoom, p, back));

    // Ground size of one pixel at this zoom, with room for the rounding.
    const double pixelDeg = 360.0 / (256.0 * std::pow(2.0, zoom));
    // At zoom 2 a pixel is 360 / 1024 = 0.35 degrees, which allows 0.7 degrees of latitude.
    const double tolLat = 2.0 * pixelDeg;
    // Meridians close up towards the pole, so one pixel spans more longitude there: at latitude 80
    // the allowance is 0.70 / 0.174, about 4 degrees.
    const double tolLon = (type == 32661 || type == 32761) ? 2.0 * pixelDeg / std::cos(lat * M_PI / 180.0) + 1e-9
                                                           : 2.0 * pixelDeg;
    QVERIFY2(std::fabs(back.latitude() - lat) <= tolLat, qPrintable(QString::number(back.latitude())));
    // Longitude loses its meaning at the pole. The second bound also widens towards it; at
    // latitude 80 it is 0.70 * 90 / 10 = 6.3 degrees and is the larger one.
    if (std::fabs(lat) < 89.0)
        QVERIFY2(std::fabs(back.longitude() - lon) <= qMax(tolLon, 2.0 * pixelDeg * 90.0 / (90.0 - std::fabs(lat))),
                 qPrintable(QString::number(back.longitude())));

    // And the pixel comes back exactly.
    QPoint again;
    QVERIFY(tool.geo2image(zoom, back, again));
    // A rounding step of one pixel along one axis is accepted; one along both axes gives a length
    // of 2 and fails.
    QVERIFY2((again - p).manhattanLength() <= 1, qPrintable(QStringLiteral("%1,%2").arg(again.x()).arg(again.y())));
}

void TestGeoTool::distance()
{
    const GeoTool tool(MT_WEB_MERCATOR, 256);
    QGeoCoordinate a(0.0, 0.0), b(0.0, 1.0);
    // One degree in radians times the earth's radius, about 111319.5 metres.
    QCOMPARE(tool.getDistance(a, b), 6378137.0 * 0.017453292519943295);
    QGeoCoordinate c(60.0, 0.0), d(60.0, 1.0);
    // At latitude 60 the parallel is half as long as the equator, cos(60) = 0.5. The tight
    // tolerance demands the length along the parallel; the great circle would be about half a
    // metre shorter.
    QVERIFY(std::fabs(tool.getDistance(c, d) - 6378137.0 * 0.017453292519943295 * 0.5) < 1e-6);
    QGeoCoordinate e(10.0, 5.0), f(11.0, 5.0);
    QVERIFY(std::fabs(tool.getDistance(e, f) - 6378137.0 * 0.017453292519943295) < 1e-6);
}

// The conversions need no window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestGeoTool)
#include "tst_GeoTool.moc"
