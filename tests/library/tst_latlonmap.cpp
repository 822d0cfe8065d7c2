/*
 * Checks how LatLonMap sorts sample positions into a grid of latitude/longitude cells and hands
 * back the sample indexes filed in a cell. The tests go from the grid dimensions, through the cell
 * number of a single position, to the order of indexes within a cell, and finally compare filling
 * from whole vectors with filing samples one at a time. Each test builds its own maps, so nothing
 * carries over from one to the next. Expected cell numbers follow column + row * columns, with
 * rows counted from -90 and columns from -180.
 */
#include "TalirData/LatLonMap.h"

#include <QtTest>

#include <cmath>
#include <limits>

using TalirData::LatLonMap;

namespace {

// Looks up the cell of a position and copies its indexes in stored order. The bool from getCordvec
// is ignored on purpose: it is also false for a valid but empty cell, so only NO_CELL decides
// whether the cell list may be indexed. An empty result therefore means either an empty cell or a
// position with no cell.
QVector<int> candidatesOf(LatLonMap &map, double lat, double lon)
{
    int cell = 0;
    map.getCordvec(lat, lon, cell);
    QVector<int> out;
    if (cell == LatLonMap::NO_CELL)
        return out;
    for (const int k : map.getvecMap()->at(cell))
        out.append(k);
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without the suffix. Renaming one of a pair means renaming both.
class TstLatLonMap : public QObject
{
    Q_OBJECT

private slots:
    void cellCounts_data();
    void cellCounts();
    void cellOfPosition_data();
    void cellOfPosition();
    void candidatesKeepInsertionOrder();
    void settingAfterLookupKeepsOrder();
    void getCordvecResults();
    void mapWithoutCellsIgnoresEverything();
    void bulkFillEqualsOneByOne_data();
    void bulkFillEqualsOneByOne();
    void bulkFillAfterSamplesKeepsThemFirst();
};

void TstLatLonMap::cellCounts_data()
{
    QTest::addColumn<double>("cellSize");
    QTest::addColumn<int>("lonCount");
    QTest::addColumn<int>("latCount");
    QTest::newRow("0.1") << 0.1 << 3600 << 1800;
    QTest::newRow("0.125") << 0.125 << 2880 << 1440;
    QTest::newRow("1/30") << 1.0 / 30.0 << 10800 << 5400;
    // 360 / 0.07 is 5142.86 and 180 / 0.07 is 2571.43; both counts drop the fraction.
    QTest::newRow("0.07 truncates") << 0.07 << 5142 << 2571;
    QTest::newRow("zero") << 0.0 << 0 << 0;
    QTest::newRow("negative") << -0.1 << 0 << 0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0 << 0;
    // 360000 * 180000 cells would be 6.48e10, beyond a 32-bit int, so the map is expected to have
    // no cells at all, as for a zero, negative or NaN size.
    QTest::newRow("too fine for int cell numbers") << 0.001 << 0 << 0;
}

void TstLatLonMap::cellCounts()
{
    QFETCH(double, cellSize);
    QFETCH(int, lonCount);
    QFETCH(int, latCount);
    LatLonMap map(cellSize);
    QCOMPARE(map.lonCount, lonCount);
    QCOMPARE(map.latCount, latCount);
    QCOMPARE(map.getvecMap()->size(), lonCount * latCount);
}

void TstLatLonMap::cellOfPosition_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");

    // Cell size 0.1: 3600 columns from -180, 1800 rows from -90.
    QTest::newRow("equator, meridian") << 0.05 << 0.05 << 900 << 1800;
    QTest::newRow("south-west corner") << -90.0 << -180.0 << 0 << 0;
    QTest::newRow("south of equator") << -0.05 << -0.05 << 899 << 1799;
    // (179.95 + 180) / 0.1 is 3599.5, which truncates to the last column, 3599, yet column 0 is
    // expected. At 179.85 the quotient is 3598.5 and column 3598 stays.
    QTest::newRow("179.95 folds into column 0") << 10.05 << 179.95 << 1000 << 0;
    QTest::newRow("180 is inside, column 0") << 10.05 << 180.0 << 1000 << 0;
    QTest::newRow("179.85 keeps its column") << 10.05 << 179.85 << 1000 << 3598;
    QTest::newRow("89.95 is the northernmost row") << 89.95 << 0.05 << 1799 << 1800;
    // (90 + 90) / 0.1 gives 1800, one past the last row, so the pole has to be held in row 1799.
    // Unlike longitude, latitude does not wrap.
    QTest::newRow("90 is inside, northernmost row") << 90.0 << 0.05 << 1799 << 1800;
    QTest::newRow("89.85 keeps its row") << 89.85 << 0.05 << 1798 << 1800;
    QTest::newRow("-89.95 is row 0") << -89.95 << 0.05 << 0 << 1800;
    QTest::newRow("latitude 90.0001 has no cell") << 90.0001 << 0.0 << -1 << -1;
    QTest::newRow("latitude -90.0001 has no cell") << -90.0001 << 0.0 << -1 << -1;
    QTest::newRow("longitude 180.0001 has no cell") << 0.0 << 180.0001 << -1 << -1;
    QTest::newRow("longitude -180.0001 has no cell") << 0.0 << -180.0001 << -1 << -1;
    QTest::newRow("latitude not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0 << -1 << -1;
    QTest::newRow("longitude infinite") << 0.0 << std::numeric_limits<double>::infinity() << -1 << -1;
}

// Checks that cellNumber, setLatLon and getCordvec agree on the cell of one position.
void TstLatLonMap::cellOfPosition()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, row);
    QFETCH(int, col);
    LatLonMap map(0.1);
    // A row of -1 in the table marks a position without a cell. Otherwise 3600 is the column count
    // at 0.1 degrees, so row 900, column 1800 gives 3241800.
    const int expected = row < 0 ? LatLonMap::NO_CELL : col + row * 3600;
    QCOMPARE(map.cellNumber(lat, lon), expected);

    // setLatLon files the index exactly there, or drops it.
    map.setLatLon(lat, lon, 7);
    int cell = 0;
    double la = lat, lo = lon;
    const bool found = map.getCordvec(la, lo, cell);
    QCOMPARE(cell, expected);
    // The map holds just this one sample, so a lookup at the same position finds something exactly
    // when the position has a cell.
    QCOMPARE(found, row >= 0);
    if (row >= 0)
        QCOMPARE(candidatesOf(map, lat, lon), QVector<int>{7});
    QCOMPARE(map.sampleCount(), row >= 0 ? 1 : 0);
}

// The indexes are deliberately not ascending, so a map that sorted them, or grouped samples
// wrongly while they arrive interleaved, would fail. The sample at 179.97 folds into column 0 and
// must land between 5 and 9, its neighbours in filing order.
void TstLatLonMap::candidatesKeepInsertionOrder()
{
    LatLonMap map(0.1);
    // Interleaved cells; column 0 also gathers the samples just west of 180.
    map.setLatLon(10.01, -179.99, 5);
    map.setLatLon(20.01, 30.01, 1);
    map.setLatLon(10.02, 179.97, 3);
    map.setLatLon(20.05, 30.05, 0);
    map.setLatLon(10.09, -179.91, 9);
    map.setLatLon(20.02, 30.09, 4);

    QCOMPARE(candidatesOf(map, 10.05, -179.95), (QVector<int>{5, 3, 9}));
    QCOMPARE(candidatesOf(map, 20.05, 30.05), (QVector<int>{1, 0, 4}));
    QCOMPARE(candidatesOf(map, 20.15, 30.05), QVector<int>{});
    QCOMPARE(map.sampleCount(), 6);
}

// A lookup between two rounds of setLatLon must neither freeze the map nor disturb the order
// already stored.
void TstLatLonMap::settingAfterLookupKeepsOrder()
{
    LatLonMap map(0.5);
    map.setLatLon(1.1, 1.1, 0);
    map.setLatLon(-40.2, 100.2, 1);
    map.setLatLon(1.2, 1.2, 2);
    QCOMPARE(candidatesOf(map, 1.0, 1.0), (QVector<int>{0, 2}));
    // More samples after the first lookup go after the earlier ones, also in
    // a cell outside the occupied rectangle so far.
    map.setLatLon(1.3, 1.3, 3);
    map.setLatLon(60.3, -170.3, 4);
    // Index 1 is already filed in the cell near -40, 100. Filing it here as well must keep both
    // entries, since an index is not tied to one cell.
    map.setLatLon(1.4, 1.4, 1);
    QCOMPARE(candidatesOf(map, 1.0, 1.0), (QVector<int>{0, 2, 3, 1}));
    QCOMPARE(candidatesOf(map, -40.1, 100.1), QVector<int>{1});
    QCOMPARE(candidatesOf(map, 60.1, -170.1), QVector<int>{4});

    map.init();
    QCOMPARE(candidatesOf(map, 1.0, 1.0), QVector<int>{});
    QCOMPARE(map.sampleCount(), 0);
}

// Covers the three outcomes of getCordvec: samples found, a valid cell without samples, and no
// cell.
void TstLatLonMap::getCordvecResults()
{
    LatLonMap map(0.1);
    map.setLatLon(0.05, 0.05, 1);
    double lat = 0.06, lon = 0.01;
    int cell = 0;
    QVERIFY(map.getCordvec(lat, lon, cell));
    QCOMPARE(cell, 1800 + 900 * 3600);

    // One row further north is empty: the result is false, but the cell number is still reported,
    // here 1800 + 901 * 3600 = 3245400.
    lat = 0.15;
    QVERIFY(!map.getCordvec(lat, lon, cell));
    QCOMPARE(cell, 1800 + 901 * 3600);

    lat = 95.0;
    // The expected message has to be registered before the call that logs it, and the test fails
    // if it never arrives. The pattern accepts any number of trailing zeros after 95.0.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ERR MapIndex: -999 rLat:95.0+ rLon:0.01"));
    QVERIFY(!map.getCordvec(lat, lon, cell));
    QCOMPARE(cell, LatLonMap::NO_CELL);
}

void TstLatLonMap::mapWithoutCellsIgnoresEverything()
{
    LatLonMap map(0.0);
    map.setLatLon(0.0, 0.0, 1);
    QCOMPARE(map.sampleCount(), 0);
    QCOMPARE(map.cellNumber(0.0, 0.0), LatLonMap::NO_CELL);
    // Cell number 0 does not exist in a map without cells, yet asking for it must give an empty
    // list.
    QVERIFY(map.candidates(0).isEmpty());
}

void TstLatLonMap::bulkFillEqualsOneByOne_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<double>("cellSize");
    QTest::addColumn<qint64>("count");
    // Dense enough for several chunks, sparse over the globe (a rectangle of
    // every cell), across 180 and the poles, with positions that have no
    // cell among them.
    QTest::newRow("dense swath 0.1") << "dense" << 0.1 << qint64(-1);
    QTest::newRow("dense swath 0.5") << "dense" << 0.5 << qint64(-1);
    // A count of -1 means all positions; this row takes only the first 150001 of the 300000 in the
    // dense layout, so the rest must be left out.
    QTest::newRow("dense swath, first 150001") << "dense" << 0.5 << qint64(150001);
    QTest::newRow("globe 0.1") << "globe" << 0.1 << qint64(-1);
    QTest::newRow("globe 1/30") << "globe" << 1.0 / 30.0 << qint64(-1);
    QTest::newRow("date line and poles 0.5") << "edges" << 0.5 << qint64(-1);
    QTest::newRow("nothing placed") << "outside" << 0.5 << qint64(-1);
}

// Builds the same map twice, once with setLatLon as the reference and once with fill, then
// compares every cell, including the order of indexes inside it.
void TstLatLonMap::bulkFillEqualsOneByOne()
{
    QFETCH(QString, layout);
    QFETCH(double, cellSize);
    QFETCH(qint64, count);
    QVector<float> lat, lon;
    if (layout == "dense") {
        // 500 rows of 600 samples on a slightly slanted grid. Steps of about 0.011 degrees put
        // many samples in each cell, and consecutive samples move from cell to cell.
        for (int r = 0; r < 500; ++r)
            for (int c = 0; c < 600; ++c) {
                lat << float(30.0 + r * 0.011 + c * 0.002);
                lon << float(130.0 + c * 0.011 - r * 0.002);
            }
    } else if (layout == "globe") {
        for (int i = 0; i < 140000; ++i) {
            lat << float(-90.0 + std::fmod(i * 37.77, 180.0));
            lon << float(-180.0 + std::fmod(i * 91.31, 360.0));
        }
    } else if (layout == "edges") {
        // Odd i lie just below the north pole and even i just above the south pole, while every
        // third i is east of the date line and the others west of it. The exact corner values are
        // appended afterwards.
        for (int i = 0; i < 200000; ++i) {
            const double t = i / 200000.0;
            lat << float(i % 2 ? 89.0 + t : -90.0 + t);
            lon << float(i % 3 ? 179.0 + t : -180.0 + t);
        }
        lat << 90.0f << -90.0f << 10.0f;
        lon << 180.0f << -180.0f << 180.0f;
    }
    if (layout != "outside") {
        // Every 97th position loses its cell: an odd i gets a NaN latitude, an even one 90.5, and
        // multiples of 3 a longitude below -180 too. Index 0 is among them, so the map must keep
        // original indexes rather than number the placed samples.
        for (int i = 0; i < lat.size(); i += 97) {
            lat[i] = i % 2 ? NAN : 90.5f;
            lon[i] = i % 3 ? 10.0f : -180.25f;
        }
    } else {
        lat = {91.0f, NAN, 0.0f};
        lon = {0.0f, 0.0f, INFINITY};
    }

    LatLonMap single(cellSize);
    const int n = count < 0 ? lat.size() : int(count);
    for (int i = 0; i < n; ++i)
        single.setLatLon(lat[i], lon[i], i);
    LatLonMap bulk(cellSize);
    bulk.fill(lat, lon, count);
    QVERIFY(bulk.isPrepared());
    QCOMPARE(bulk.sampleCount(), single.sampleCount());
    // fill is expected to leave its map prepared, whereas the one filled sample by sample is
    // prepared here before its cells are read directly.
    single.prepare();
    // Differences are counted and checked once after the loop, which covers 58320000 cells for the
    // 1/30 degree grid.
    int differing = 0;
    for (int cell = 0; cell < single.cellTotal(); ++cell) {
        const LatLonMap::Candidates a = single.candidates(cell), b = bulk.candidates(cell);
        // The sizes are compared first because this form of std::equal reads as many elements from
        // b as a has.
        if (a.size() != b.size() || !std::equal(a.begin(), a.end(), b.begin()))
            ++differing;
    }
    QCOMPARE(differing, 0);

    // The double positions give the same map.
    QVector<double> latD, lonD;
    // Widening the floats keeps their exact values, so both overloads see identical positions and
    // no sample can change cell through rounding.
    for (int i = 0; i < lat.size(); ++i) {
        latD << lat[i];
        lonD << lon[i];
    }
    LatLonMap bulkD(cellSize);
    bulkD.fill(latD, lonD, count);
    QCOMPARE(bulkD.sampleCount(), single.sampleCount());
    // Checking every seventh cell is a sample only; the full comparison was made above.
    for (int cell = 0; cell < single.cellTotal(); cell += 7) {
        const LatLonMap::Candidates a = single.candidates(cell), b = bulkD.candidates(cell);
        QVERIFY(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
    }
}

// fill appends to what the map already holds and numbers its samples by their place in the
// vectors. Positions 0 and 2 join index 7 in one cell, giving 7, 0, 2, and position 1 goes
// elsewhere.
void TstLatLonMap::bulkFillAfterSamplesKeepsThemFirst()
{
    LatLonMap map(0.5);
    map.setLatLon(1.1, 1.1, 7);
    map.fill(QVector<float>{1.2f, -40.2f, 1.3f}, QVector<float>{1.2f, 100.2f, 1.3f});
    QCOMPARE(candidatesOf(map, 1.0, 1.0), (QVector<int>{7, 0, 2}));
    QCOMPARE(candidatesOf(map, -40.1, 100.1), QVector<int>{1});
    QCOMPARE(map.sampleCount(), 4);
    // A later one-by-one sample goes after them.
    map.setLatLon(1.4, 1.4, 9);
    QCOMPARE(candidatesOf(map, 1.0, 1.0), (QVector<int>{7, 0, 2, 9}));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TstLatLonMap)
#include "tst_latlonmap.moc"
