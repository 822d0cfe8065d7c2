// CAI-2 geolocation on a synthetic level 1A product (circular polar orbit,
// attitude towards the Earth's centre) and a synthetic parameter directory.
// The expected positions are solved here from first principles: the
// sub-satellite point, mirror symmetry about the orbit plane, the plane
// triangle of an equatorial line of sight.

#include "Cai2Fixture.h"
#include "StdoutCapture.h"

#include "CAI2/CAI2Geolocation.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

using Fixture::Cai2Geometry;
using Fixture::Cai2L1AProduct;
using Fixture::Cai2Orbit;
using Fixture::Cai2ParameterFiles;
using Fixture::StdoutCapture;
using Fixture::Vec3;

using ProductEdit = std::function<void(Cai2L1AProduct &, const Cai2Orbit &)>;
// QTest keeps table cells as QVariant, so the edit functions of productFaults_data need a
// registered metatype before addColumn and QFETCH can carry them. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(ProductEdit)

namespace {

// Semi-axes of the ellipsoid in metres, equatorial and polar. The expected positions rest on these
// two values and not on constants of the library, so that the check stays independent.
const double kA = 6378137.0;
const double kB = 6356752.31424518;
// Degrees per radian: multiplying turns radians into degrees, dividing turns degrees into radians.
const double kDeg = 180.0 / M_PI;
// Fill value of the result arrays. It lies outside the ranges of latitude and longitude, so a cell
// still holding it was not written by the call.
const double kSentinel = -12345.0;
const double kStart = 5000.0;   // time of the first line
const double kLineTime = 0.075; // seconds per fine line

// Keeps an HDF5 file open for reading as long as the object lives. The identifier is negative if
// the file could not be opened, and then nothing is closed.
class ReadOnly
{
public:
    explicit ReadOnly(const QString &path)
        : m_id(H5Fopen(QFile::encodeName(path).constData(), H5F_ACC_RDONLY, H5P_DEFAULT)) {}
    ~ReadOnly() { if (m_id >= 0) H5Fclose(m_id); }
    hid_t id() const { return m_id; }
private:
    hid_t m_id;
};

// What one call left behind: return value, captured report lines and the result array. Rows of the
// array are ppl cells wide, even where the requested window is narrower.
struct Run {
    int ret = 0;
    QStringList lines;
    std::vector<double> cells; // ppl x nl cells of latitude, longitude
    int ppl = 0;
    double lat(int line, int pixel) const { return cells[(size_t(line) * ppl + pixel) * 2]; }
    double lon(int line, int pixel) const { return cells[(size_t(line) * ppl + pixel) * 2 + 1]; }
};

Run geolocate(const QString &product, const QString &params, int band, int sp, int ep, int sl,
              int el, int ppl, int nl)
{
    Run r;
    r.ppl = ppl;
    // Filled before the call, so that the tests can tell cells left alone from computed ones.
    r.cells.assign(size_t(ppl) * size_t(nl) * 2, kSentinel);
    ReadOnly file(product);
    // Capturing starts after the file is open and right before the call, so the lines taken below
    // belong to the call.
    StdoutCapture capture;
    r.ret = tlk_cai2_geocalc(file.id(), QFile::encodeName(params).constData(), band, sp, ep, sl, el,
                             r.cells.data(), ppl, nl);
    r.lines = capture.takeLines();
    return r;
}

// Runs the tool kit's line jobs on four threads, each taking ranges of
// seven lines as they come: the ranges end in an order of their own.
void runOnThreads(void *, int first, int last, CAI2_LineJob job, void *context)
{
    // Shared counter of the next line to hand out. Since fetch_add is atomic, no two threads get
    // the same range.
    std::atomic<int> next{ first };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int a = next.fetch_add(7); a < last; a = next.fetch_add(7))
                job(context, a, std::min(last, a + 7));
        });
    }
    // The threads refer to local variables of this function, and the caller needs all lines
    // finished on return, so each thread is joined before leaving.
    for (std::thread &t : threads)
        t.join();
}

// The same call as geolocate, its lines computed on several threads.
Run geolocateOnThreads(const QString &product, const QString &params, int band, int sp, int ep, int sl, int el,
                       int ppl, int nl)
{
    Run r;
    r.ppl = ppl;
    r.cells.assign(size_t(ppl) * size_t(nl) * 2, kSentinel);
    ReadOnly file(product);
    StdoutCapture capture;
    // The null pointer is the runner's own context, which runOnThreads ignores. The context of the
    // job is a separate argument and is handed through unchanged.
    const CAI2_LineRunner runner{ &runOnThreads, nullptr };
    // Latitude and longitude go in as separate pointers one double apart, each with a step of 2.
    // That gives the same interleaved layout as geolocate, so the two arrays can be compared byte
    // for byte.
    r.ret = tlk_cai2_geocalc_into(file.id(), QFile::encodeName(params).constData(), band, sp, ep, sl, el,
                                  r.cells.data(), r.cells.data() + 1, 2, ppl, nl, &runner);
    r.lines = capture.takeLines();
    return r;
}

// Band 1 with X = 1.2 + 1.2 x: the fan runs from nadir to 67 degrees off
// nadir, past the limb (about 65.6 degrees from 620 km).
Cai2Geometry pastTheLimb()
{
    Cai2Geometry g = Cai2Geometry::nadirFan();
    // Clears the terms of the nadir fan first, so that only those set below remain. At x = -1 X is
    // 0, straight down; at x = 1 it is 2.4, and atan(2.4) is about 67.4 degrees.
    g.band[0].coefficients.fill(0.0);
    g.band[0].coefficients[0] = 1.2;
    g.band[0].coefficients[1] = 1.2;
    g.band[0].coefficients[22] = 1.0;
    return g;
}

// The arguments of a call: band, window (sp, ep, sl, el) and array (ppl,
// nl), as columns of a data table.
struct Call {
    int band, sp, ep, sl, el, ppl, nl;
};
// The order must be that of the members of Call and of the values streamed into each row, because
// fetchCall fills the struct by position.
const char *const kCallColumns[] = { "band", "sp", "ep", "sl", "el", "ppl", "nl" };

void addCallColumns()
{
    for (const char *name : kCallColumns)
        QTest::addColumn<int>(name);
}

// The call of the current row of the data table.
Call fetchCall()
{
    // Reads the cells by column name through qData, the function QFETCH itself uses. The type id
    // must match the type given to addColumn, hence int in both places.
    int v[7];
    for (int i = 0; i < 7; ++i)
        v[i] = *static_cast<int *>(QTest::qData(kCallColumns[i], qMetaTypeId<int>()));
    return { v[0], v[1], v[2], v[3], v[4], v[5], v[6] };
}

// Report lines against patterns in which "@N@" stands for a source line
// number.
bool matchesReport(const QString &line, const QString &pattern)
{
    // The text around the placeholders is escaped, so brackets and dots in a report count
    // literally. "geocalc(@N@)]" becomes "geocalc\(\d+\)\]". A pattern without a placeholder stays
    // one part and must match exactly, including any line number written out in it.
    QStringList parts = pattern.split(QStringLiteral("@N@"));
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    const QString re = parts.join(QStringLiteral("\\d+"));
    // Anchored at both ends, so that extra text before or after the expected report is a mismatch.
    return QRegularExpression(QLatin1Char('^') + re + QLatin1Char('$')).match(line).hasMatch();
}

// Longitude difference folded into -180..180.
double lonDiff(double a, double b)
{
    // Needed near the antimeridian: 179.95 against -179.95 differs by 359.9, which folds to -0.1.
    return std::remainder(a - b, 360.0);
}

// Geodetic latitude of a point on the ellipsoid: the elevation of its
// surface normal (x / a^2, y / a^2, z / b^2) above the equatorial plane.
double geodeticLatDeg(const Vec3 &p)
{
    // Longitude drops out because only the distance from the axis enters. At a pole that distance
    // is 0 and atan2 still gives 90 or -90 degrees, where a plain quotient would divide by zero.
    return std::atan2(p[2] / (kB * kB), std::hypot(p[0], p[1]) / (kA * kA)) * kDeg;
}

// The point of the ellipsoid straight below p, towards the Earth's centre.
Vec3 subSatellitePoint(const Vec3 &p)
{
    // The factor that shrinks p along its line to the centre until it satisfies the ellipsoid
    // equation. A point on the equatorial plane at distance 2a gives 1 / sqrt(4) = 0.5 and so
    // lands at distance a. p must not be the centre itself.
    const double s = 1.0 / std::sqrt((p[0] * p[0] + p[1] * p[1]) / (kA * kA) + p[2] * p[2] / (kB * kB));
    return { p[0] * s, p[1] * s, p[2] * s };
}

// Nearer meeting point of the ray o + s d (s >= 0) with the ellipsoid,
// worked on the unit sphere after scaling the axes by 1/a, 1/a, 1/b.
bool meetEllipsoid(const Vec3 &o, const Vec3 &d, Vec3 *point)
{
    // Origin and direction are scaled alike, so a value of s found on the unit sphere marks the
    // same point on the unscaled ray and can be used with o and d below.
    const Vec3 so{ o[0] / kA, o[1] / kA, o[2] / kB }, sd{ d[0] / kA, d[1] / kA, d[2] / kB };
    const double A = sd[0] * sd[0] + sd[1] * sd[1] + sd[2] * sd[2];
    const double B = so[0] * sd[0] + so[1] * sd[1] + so[2] * sd[2];
    const double C = so[0] * so[0] + so[1] * so[1] + so[2] * so[2] - 1.0;
    // B is half the usual linear coefficient, so the factors 4 and 2 of the quadratic formula drop
    // out. A negative value means that the line misses the ellipsoid.
    const double disc = B * B - A * C;
    if (disc < 0)
        return false;
    // The smaller root is the side facing the satellite; the other one is where the ray would
    // leave the Earth again. A negative s lies behind the origin and is refused. On failure *point
    // keeps its old value.
    const double s = (-B - std::sqrt(disc)) / A;
    if (s < 0)
        return false;
    *point = { o[0] + s * d[0], o[1] + s * d[1], o[2] + s * d[2] };
    return true;
}

// The nine values are stored row by row. The tests use it to turn a line of sight from satellite
// axes into Earth-fixed ones.
Vec3 mulMat(const Fixture::Mat3 &m, const Vec3 &v)
{
    return { m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
             m[6] * v[0] + m[7] * v[1] + m[8] * v[2] };
}

// An orbit whose latitude angle is startLatDeg at the first line.
Cai2Orbit orbitFrom(double startLatDeg, double lonDeg)
{
    Cai2Orbit o;
    o.lonDeg = lonDeg;
    // The orbit is described by the time it crosses the equator. For 50 degrees north the crossing
    // lies before kStart by the time needed to travel 50 degrees; a negative start latitude puts
    // it after kStart.
    o.equatorTime = kStart - startLatDeg / kDeg / o.rate;
    return o;
}

} // namespace

// Compares the library's positions with ones worked out by the helpers above. Qt Test runs
// initTestCase first, then each slot once per row of the table built by its _data partner. Every
// test writes its own product into the scratch directory, and those that need no special geometry
// share the parameter directory made at the start.
class TstCai2Geolocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nadirChecks_data();
    void nadirChecks();
    void offNadirOnEquator_data();
    void offNadirOnEquator();
    void windows_data();
    void windows();
    void progressLines();
    void argumentChecks_data();
    void argumentChecks();
    void productFaults_data();
    void productFaults();
    void pixelCountBeyondDetectors();
    void pixelPastTheLimb();
    void lineBeforeFirstSample();
    void linesAtOnceAsOneAfterAnother_data();
    void linesAtOnceAsOneAfterAnother();

private:
    QString writeProduct(const QString &name, const Cai2L1AProduct &product);
    QString writeParams(const QString &name, const Cai2Geometry &geometry);

    // Directory for all products and parameter files of the run, emptied and created anew by
    // initTestCase.
    QString m_scratch;
    // Parameter directory of the nadir fan, written once by initTestCase and only read afterwards.
    QString m_params;
};

void TstCai2Geolocation::initTestCase()
{
    m_scratch = QStringLiteral(TEST_BUILD_DIR);
    // Deletes everything below TEST_BUILD_DIR, so that no file of an earlier run is picked up. The
    // macro must therefore name a directory that belongs to this test alone.
    QDir(m_scratch).removeRecursively();
    QVERIFY(QDir().mkpath(m_scratch));
    m_params = writeParams(QStringLiteral("params"), Cai2Geometry::nadirFan());
}

QString TstCai2Geolocation::writeProduct(const QString &name, const Cai2L1AProduct &product)
{
    const QString path = m_scratch + QLatin1Char('/') + name + QStringLiteral(".h5");
    // Stops the whole run, since no result means anything without the input. QVERIFY cannot be
    // used here: it leaves the function with a plain return, and this one returns a value.
    if (!product.write(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString TstCai2Geolocation::writeParams(const QString &name, const Cai2Geometry &geometry)
{
    const QString dir = m_scratch + QLatin1Char('/') + name;
    if (!Cai2ParameterFiles(geometry).write(dir))
        qFatal("cannot write %s", qPrintable(dir));
    return dir;
}

void TstCai2Geolocation::nadirChecks_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("startLat");
    QTest::addColumn<double>("lonDeg");
    QTest::newRow("band 1 over the equator") << 1 << -0.5 << 30.0;
    QTest::newRow("band 3 (standard) at 50N") << 3 << 50.0 << 30.0;
    QTest::newRow("band 5 (1 km) at 50N") << 5 << 50.0 << -120.0;
    QTest::newRow("band 8 at 70S") << 8 << -70.0 << 30.0;
    // Pixels east of the axis pass 180 degrees and continue from -180, which exercises both the
    // folding in lonDiff and the range checks.
    QTest::newRow("band 10 (1 km) at the antimeridian") << 10 << 20.0 << 179.95;
}

// With the attitude towards the Earth's centre, the axis of the fan must hit the sub-satellite
// point. A polar orbit stays in the plane of its meridian, so pixels equally far to either side
// must have equal latitudes and opposite longitude offsets.
void TstCai2Geolocation::nadirChecks()
{
    QFETCH(int, band);
    QFETCH(double, startLat);
    QFETCH(double, lonDeg);
    const Cai2Orbit orbit = orbitFrom(startLat, lonDeg);
    const Cai2L1AProduct product = Cai2L1AProduct::make(orbit, 200, kStart, kLineTime);
    const QString path = writeProduct(QStringLiteral("nadir_%1").arg(QTest::currentDataTag()).replace(' ', '_'), product);
    const int pixels = Fixture::cai2DetectorCount(band);
    // The 1 km bands have a line count of their own: a product of 200 fine lines has 100 coarse
    // ones.
    const int lines = band == 5 || band == 10 ? product.lines1km : product.lines500;

    // The identifiers of HDF5 1.10 do not fit an int.
    QVERIFY(ReadOnly(path).id() > std::numeric_limits<int>::max());

    const Run r = geolocate(path, m_params, band, 1, pixels, 1, lines, pixels, lines);
    QCOMPARE(r.ret, 0);
    // A single progress report, because these products have at most 200 lines and the reports come
    // at line indices 0, 1000, 2000.
    QCOMPARE(r.lines, QStringList{ QStringLiteral("Processing 0th line...") });

    const int centre = pixels / 2; // the detector on the fan's axis (1-based)
    for (int l = 0; l < lines; ++l) {
        const Vec3 sub = subSatellitePoint(orbit.position(product.lineTime(band, l + 1)));
        // The same detector as a 0-based array index: 1027 for bands of 2056 pixels, 511 for those
        // of 1024.
        const double c = centre - 1;
        // 1e-7 degrees of latitude is about one centimetre on the ground.
        QVERIFY2(std::fabs(r.lat(l, int(c)) - geodeticLatDeg(sub)) < 1e-7,
                 qPrintable(QStringLiteral("line %1: %2 vs %3").arg(l + 1).arg(r.lat(l, int(c)), 0, 'g', 15)
                                .arg(geodeticLatDeg(sub), 0, 'g', 15)));
        QVERIFY(std::fabs(lonDiff(r.lon(l, int(c)), lonDeg)) < 1e-7);
        // Walks outwards in pairs for as long as both partners exist. With 2056 pixels the centre
        // is 1028 and k ends at 1027, pairing pixel 1 with 2055; pixel 2056 has no partner.
        for (int k = 1; k < centre && centre + k <= pixels; ++k) {
            const int west = centre - k - 1, east = centre + k - 1;
            // Tighter than the check against the expected position, since both values come from
            // the same call and differ by rounding alone.
            QVERIFY(std::fabs(r.lat(l, west) - r.lat(l, east)) < 1e-9);
            const double dw = lonDiff(r.lon(l, west), lonDeg), de = lonDiff(r.lon(l, east), lonDeg);
            QVERIFY2(std::fabs(dw + de) < 1e-9, qPrintable(QStringLiteral("line %1 k %2").arg(l + 1).arg(k)));
            // Rules out a swapped fan, which the symmetry checks alone would accept: higher pixel
            // numbers must lie to the east.
            QVERIFY(de > 0.0);
        }
        for (int p = 0; p < pixels; ++p) {
            QVERIFY(r.lat(l, p) >= -90.0 && r.lat(l, p) <= 90.0);
            QVERIFY(r.lon(l, p) >= -180.0 && r.lon(l, p) <= 180.0);
        }
    }
}

void TstCai2Geolocation::offNadirOnEquator_data()
{
    QTest::addColumn<int>("pixel");
    QTest::newRow("first pixel") << 1;
    QTest::newRow("pixel 400") << 400;
    QTest::newRow("pixel 1027") << 1027;
    QTest::newRow("pixel 1500") << 1500;
    QTest::newRow("last pixel") << 2056;
}

void TstCai2Geolocation::offNadirOnEquator()
{
    QFETCH(int, pixel);
    // Line 101 of band 1 is taken exactly when the satellite crosses the
    // equator: its lines of sight stay in the equatorial plane, where the
    // ellipsoid is a circle of radius a.
    Cai2Orbit orbit;
    orbit.equatorTime = kStart + 100 * kLineTime;
    const Cai2L1AProduct product = Cai2L1AProduct::make(orbit, 200, kStart, kLineTime);
    // Guards the premise of the test: if the fixture gave this line another time, the plane
    // triangle below would not apply.
    QCOMPARE(product.lineTime(1, 101), orbit.equatorTime);
    const QString path = writeProduct(QStringLiteral("equator"), product);

    // A window of one pixel and one line in an array of one cell, so the result is at (0, 0)
    // whatever the pixel number.
    const Run r = geolocate(path, m_params, 1, pixel, pixel, 101, 101, 1, 1);
    QCOMPARE(r.ret, 0);

    const Vec3 los = Cai2Geometry::nadirFan().band[0].lineOfSight(pixel);
    const double eta = std::atan2(los[0], los[2]); // off-nadir angle, east positive
    // Triangle centre - satellite - ground point: the angle at the ground
    // point is pi - gamma with sin(gamma) = r sin(eta) / a, so the central
    // angle is gamma - eta.
    const double gamma = std::asin(orbit.radius * std::sin(std::fabs(eta)) / kA);
    // The triangle is solved with the size of the angle; the sign is put back here, so that pixels
    // looking west give a smaller longitude.
    const double beta = (gamma - std::fabs(eta)) * (eta < 0 ? -1.0 : 1.0);
    QVERIFY(std::fabs(r.lat(0, 0)) < 1e-9);
    QVERIFY2(std::fabs(lonDiff(r.lon(0, 0), orbit.lonDeg + beta * kDeg)) < 1e-7,
             qPrintable(QString::number(r.lon(0, 0), 'g', 15) + " vs " + QString::number(orbit.lonDeg + beta * kDeg, 'g', 15)));
}

void TstCai2Geolocation::windows_data()
{
    QTest::addColumn<int>("sp");
    QTest::addColumn<int>("ep");
    QTest::addColumn<int>("sl");
    QTest::addColumn<int>("el");
    QTest::addColumn<int>("ppl");
    QTest::addColumn<int>("nl");
    // Expected ends, worked out by hand: the smaller of the requested end and the last one the
    // array can hold, lastPixel = min(ep, sp + ppl - 1) and lastLine = min(el, sl + nl - 1). For
    // pixels 100 to 300 in 250 columns that is min(300, 349) = 300.
    QTest::addColumn<int>("lastPixel"); // last pixel and line actually computed
    QTest::addColumn<int>("lastLine");
    QTest::newRow("fits the array") << 100 << 300 << 50 << 60 << 201 << 11 << 300 << 60;
    // Leaves 250 - 201 = 49 columns and 13 - 11 = 2 rows over, which must keep the fill value.
    QTest::newRow("array wider than the window") << 100 << 300 << 50 << 60 << 250 << 13 << 300 << 60;
    QTest::newRow("lines cut to the array") << 1 << 20 << 1 << 200 << 20 << 50 << 20 << 50;
    QTest::newRow("pixels cut to the array") << 1 << 2056 << 7 << 8 << 1000 << 2 << 1000 << 8;
    QTest::newRow("last cell only") << 2056 << 2056 << 200 << 200 << 1 << 1 << 2056 << 200;
}

void TstCai2Geolocation::windows()
{
    QFETCH(int, sp);
    QFETCH(int, ep);
    QFETCH(int, sl);
    QFETCH(int, el);
    QFETCH(int, ppl);
    QFETCH(int, nl);
    QFETCH(int, lastPixel);
    QFETCH(int, lastLine);
    const Cai2Orbit orbit = orbitFrom(35.0, 10.0);
    const QString path = writeProduct(QStringLiteral("windows"), Cai2L1AProduct::make(orbit, 200, kStart, kLineTime));
    // Computed for the first row and kept for the rest. This works because every row uses the same
    // orbit, product settings and parameters; a row that changed one of them would need its own
    // reference.
    static Run full;
    if (full.cells.empty())
        full = geolocate(path, m_params, 1, 1, 2056, 1, 200, 2056, 200);
    QCOMPARE(full.ret, 0);

    const Run r = geolocate(path, m_params, 1, sp, ep, sl, el, ppl, nl);
    QCOMPARE(r.ret, 0);
    QCOMPARE(r.lines, sl == 1 ? QStringList{ QStringLiteral("Processing 0th line...") } : QStringList());
    for (int i = 0; i < nl; ++i) {
        for (int j = 0; j < ppl; ++j) {
            const int line = sl + i, pixel = sp + j;
            if (line <= lastLine && pixel <= lastPixel) {
                QCOMPARE(r.lat(i, j), full.lat(line - 1, pixel - 1));
                QCOMPARE(r.lon(i, j), full.lon(line - 1, pixel - 1));
            } else {
                // Cells beyond the window must be left alone, both to the right of it and below
                // it.
                QCOMPARE(r.lat(i, j), kSentinel);
                QCOMPARE(r.lon(i, j), kSentinel);
            }
        }
    }
}

void TstCai2Geolocation::progressLines()
{
    const QString path = writeProduct(QStringLiteral("long"),
                                      Cai2L1AProduct::make(orbitFrom(-10.0, 0.0), 2100, kStart, kLineTime, 50));
    Run r = geolocate(path, m_params, 2, 1, 4, 1001, 2100, 4, 1100);
    QCOMPARE(r.ret, 0);
    QCOMPARE(r.lines, (QStringList{ QStringLiteral("Processing 1000th line..."), QStringLiteral("Processing 2000th line...") }));
    // The last line of this window has index 1000: a report is due even when only that one line
    // follows it.
    r = geolocate(path, m_params, 2, 1, 4, 1, 1001, 4, 1001);
    QCOMPARE(r.lines, (QStringList{ QStringLiteral("Processing 0th line..."), QStringLiteral("Processing 1000th line...") }));
}

void TstCai2Geolocation::argumentChecks_data()
{
    addCallColumns();
    QTest::addColumn<bool>("noParams");
    QTest::addColumn<QStringList>("expected");
    // The closing report of a failed calculation. The source line number is written out, so it is
    // compared literally and not as a placeholder.
    const QString failed = QStringLiteral("-1 : [../tlk/src/tlk_cai2_geocalc(319)]");
    auto row = [&](const char *tag, int band, int sp, int ep, int sl, int el, int ppl, int nl, const QString &line) {
        QTest::newRow(tag) << band << sp << ep << sl << el << ppl << nl << false << QStringList{ line, failed };
    };
    row("start_pixel 0", 1, 0, 10, 1, 10, 10, 10, "start_pixel of band 1 must be from 1 to 2056");
    row("end_pixel beyond, checked before the order", 1, 10, 2057, 1, 10, 10, 10, "end_pixel of band 1 must be from 1 to 2056");
    row("end_pixel before start_pixel", 1, 10, 5, 1, 10, 10, 10, "end_pixel must be equal to or greater than start_pixel");
    row("start_line 0", 1, 1, 10, 0, 10, 10, 10, "start_line must be from 1 to 200");
    row("end_line beyond", 1, 1, 10, 1, 201, 10, 10, "end_line must be from 1 to 200");
    row("end_line before start_line", 1, 1, 10, 9, 8, 10, 10, "end_line must be equal to or greater than start_line");
    row("no pixels per line", 1, 1, 10, 1, 10, 0, 10, "geo_data_num_pixels_per_line must be equal to or greater than 1");
    row("no lines", 1, 1, 10, 1, 10, 10, 0, "geo_data_num_lines must be equal to or greater than 1");
    // Pixel 1025 would be valid in a fine band; it is refused because band 5 ends at 1024. The
    // next row does the same for the lines, 101 against 100.
    row("1 km band pixel", 5, 1025, 1025, 1, 10, 10, 10, "start_pixel of band 5 must be from 1 to 1024");
    row("1 km band line", 10, 1, 10, 1, 101, 10, 10, "end_line must be from 1 to 100");
    // The band is checked before any parameter file is opened.
    QTest::newRow("band 0") << 0 << 1 << 1 << 1 << 1 << 1 << 1 << true
                            << QStringList{ QStringLiteral("0 : band error. [../tlk/src/tlk_ftscai_check_band(@N@)]"),
                                            QStringLiteral("-601 [../tlk/src/tlk_cai2_geocalc(85)]") };
    QTest::newRow("band 11") << 11 << 1 << 1 << 1 << 1 << 1 << 1 << true
                             << QStringList{ QStringLiteral("11 : band error. [../tlk/src/tlk_ftscai_check_band(@N@)]"),
                                             QStringLiteral("-601 [../tlk/src/tlk_cai2_geocalc(85)]") };
    // Here the band is valid, so the call gets as far as opening the first parameter file.
    // "@NONE@" stands for the path of the directory, which depends on the build.
    QTest::newRow("no parameter directory") << 1 << 1 << 1 << 1 << 1 << 1 << 1 << true
        << QStringList{ QStringLiteral("Failed to open file : @NONE@/CAI2_Brightness_conversion.csv "),
                        QStringLiteral("-1 : [../tlk/src/tlk_cai2_geocalc(101)]") };
}

void TstCai2Geolocation::argumentChecks()
{
    const Call c = fetchCall();
    QFETCH(bool, noParams);
    QFETCH(QStringList, expected);
    const QString path = writeProduct(QStringLiteral("arguments"),
                                      Cai2L1AProduct::make(orbitFrom(0.0, 0.0), 200, kStart, kLineTime));
    // This directory is never created. Rows with noParams set use it to show which check comes
    // first: a band error in spite of it means that the files were not touched yet.
    const QString none = m_scratch + QStringLiteral("/no such directory");
    const Run r = geolocate(path, noParams ? none : m_params, c.band, c.sp, c.ep, c.sl, c.el, c.ppl, c.nl);
    QCOMPARE(r.ret, -1);
    QStringList lines = r.lines;
    // Puts the placeholder in for the build-dependent path, so that the table can hold fixed text.
    lines.replaceInStrings(none, QStringLiteral("@NONE@"));
    // The whole report is compared, so an additional line is an error too.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(matchesReport(lines.at(i), expected.at(i)),
                 qPrintable(lines.at(i) + QStringLiteral("  !~  ") + expected.at(i)));
    // A refused call must not write a single cell. In the rows with ppl or nl 0 the array is empty
    // and there is nothing to look at.
    for (double v : r.cells)
        QCOMPARE(v, kSentinel);
}

void TstCai2Geolocation::productFaults_data()
{
    QTest::addColumn<int>("band");
    // Each row carries a function that damages one aspect of an otherwise valid product. The orbit
    // is passed along for edits that have to compute samples anew.
    QTest::addColumn<ProductEdit>("edit");
    QTest::addColumn<QStringList>("expected"); // patterns of the last lines
    const QString failed = QStringLiteral("-1 : [../tlk/src/tlk_cai2_geocalc(319)]");
    const QString at = QStringLiteral(" [../tlk/src/tlk_cai2_geocalc(@N@)]");
    auto row = [](const char *tag, int band, ProductEdit e, const QStringList &lines) {
        QTest::newRow(tag) << band << e << lines;
    };

    // One pattern made of two texts: this message ends without a line break, so the closing report
    // follows on the same line. The rows with two patterns expect separate lines.
    row("three samples", 1, [](Cai2L1AProduct &p, const Cai2Orbit &o) { p.setSamples(o, { 1, 100, 200 }); },
        { QStringLiteral("Searching Interpolation points failed.") + failed });
    // This row and the next sit just outside the band numbers 1 to 10, one on each side.
    row("standard band 11", 1, [](Cai2L1AProduct &p, const Cai2Orbit &) { p.stdBand = 11; },
        { QStringLiteral("/GeometryAttribute/stdBand : Invalid value exists.") + at });
    row("standard band 0", 1, [](Cai2L1AProduct &p, const Cai2Orbit &) { p.stdBand = 0; },
        { QStringLiteral("/GeometryAttribute/stdBand : Invalid value exists.") + at });
    auto threeColumns = [](Cai2L1AProduct &p) {
        std::vector<double> t;
        for (int l = 0; l < p.lines500; ++l)
            for (int c = 0; c < 3; ++c)
                t.push_back(p.times500[size_t(l) * 4 + size_t(c)]);
        p.times500 = t;
        p.times500Dims = { hsize_t(p.lines500), 3 };
    };
    // The call asks for band 1 while the product names band 9 as standard, so this fault concerns
    // the column of the standard band; the next row covers the requested band.
    row("standard band column beyond the line times", 1,
        [threeColumns](Cai2L1AProduct &p, const Cai2Orbit &) { p.stdBand = 9; threeColumns(p); },
        { QStringLiteral("3 : Dataset shape error.") + at });
    row("band column beyond the line times", 4,
        [threeColumns](Cai2L1AProduct &p, const Cai2Orbit &) { threeColumns(p); },
        { QStringLiteral("3 : Dataset shape error.") + at });
    // Two by two still makes four values per line, so the amount of data is right and only the
    // rank is wrong.
    row("line times of rank 3", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &) { p.times500Dims = { hsize_t(p.lines500), 2, 2 }; },
        { QStringLiteral("/LineAttribute_500/observationTime_ContinuousTime : Dataset shape error.") + at });
    // Sample lines count from 1. This row and the next test the values directly outside 1 to 200.
    row("subset line 0", 1, [](Cai2L1AProduct &p, const Cai2Orbit &) { p.subsetLine[2] = 0; },
        { QStringLiteral("0 : Invalid value exists.") + at });
    row("subset line beyond the lines", 1, [](Cai2L1AProduct &p, const Cai2Orbit &) { p.subsetLine.back() = 201; },
        { QStringLiteral("201 : Invalid value exists.") + at });
    // The values are shortened along with the dimensions, here and in the next two rows, so that
    // the file can be written and the fault shows only on reading.
    row("positions of two columns", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &) {
            p.satPos.resize(p.subsetLine.size() * 2);
            p.satPosDims = { p.subsetLine.size(), 2 };
        },
        { QStringLiteral("/SatelliteGeometry/satPos_ECR : Dataset shape error.") + at });
    row("fewer velocities than samples", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &) {
            p.satVel.resize((p.subsetLine.size() - 1) * 3);
            p.satVelDims = { p.subsetLine.size() - 1, 3 };
        },
        { QStringLiteral("/SatelliteGeometry/satVel_ECR : Dataset shape error.") + at });
    row("matrices of eight values", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &) {
            p.satMatrix.resize(p.subsetLine.size() * 8);
            p.satMatrixDims = { p.subsetLine.size(), 8 };
        },
        { QStringLiteral("/SatelliteGeometry/satToECR_Matrix : Dataset shape error.") + at });
    // The dataset is left out of the file altogether, so it is the read that fails and not a check
    // of its shape.
    row("velocities missing", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &) { p.omit << QStringLiteral("/SatelliteGeometry/satVel_ECR"); },
        { QStringLiteral("-508 : [../tlk/src/tlk_cai2_geocalc(256)]") });
    row("standard band missing", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &) { p.omit << QStringLiteral("/GeometryAttribute/stdBand"); },
        { QStringLiteral("-808 : [../tlk/src/tlk_cai2_geocalc(110)]") });
    // The report names the later sample of the offending pair, counted from 1: the second 51 is
    // sample 3. In the descending row, sample 2 is already below sample 1.
    row("repeated sample line", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &o) { p.setSamples(o, { 1, 51, 51, 101, 151, 200 }); },
        { QStringLiteral("Sample times must strictly ascend (sample 3)"), failed });
    row("samples in descending order", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &o) { p.setSamples(o, { 200, 151, 101, 51, 1 }); },
        { QStringLiteral("Sample times must strictly ascend (sample 2)"), failed });
    // Index 3 * 4 + 2 is the third coordinate of the fifth sample, at three values per sample.
    row("position that is not a number", 1,
        [](Cai2L1AProduct &p, const Cai2Orbit &) { p.satPos[3 * 4 + 2] = std::nan(""); },
        { QStringLiteral("Latitude and Longitude calculate failed."), failed });
}

void TstCai2Geolocation::productFaults()
{
    QFETCH(int, band);
    QFETCH(ProductEdit, edit);
    QFETCH(QStringList, expected);
    const Cai2Orbit orbit = orbitFrom(0.0, 0.0);
    Cai2L1AProduct product = Cai2L1AProduct::make(orbit, 200, kStart, kLineTime);
    // Applied to a product made afresh for each row, so faults do not add up.
    edit(product, orbit);
    const QString path = writeProduct(QStringLiteral("fault"), product);
    // All lines and pixels are requested, so a fault that touches only part of the product is
    // reached as well.
    const Run r = geolocate(path, m_params, band, 1, 2056, 1, 200, 2056, 200);
    QCOMPARE(r.ret, -1);
    QVERIFY2(r.lines.size() >= expected.size(), qPrintable(r.lines.join('\n')));
    // Only the end of the report is compared, because other lines, such as progress reports, may
    // come before the failure.
    const QStringList tail = r.lines.mid(r.lines.size() - expected.size());
    for (int i = 0; i < tail.size(); ++i)
        QVERIFY2(matchesReport(tail.at(i), expected.at(i)),
                 qPrintable(tail.at(i) + QStringLiteral("  !~  ") + expected.at(i)));
    // Unlike a refused argument, a failure during the calculation may leave computed cells behind.
    // They must be finite all the same, so neither the fill value nor a position counts as wrong,
    // but NaN does.
    for (double v : r.cells)
        QVERIFY(std::isfinite(v));
}

void TstCai2Geolocation::pixelCountBeyondDetectors()
{
    Cai2Geometry g = Cai2Geometry::nadirFan();
    // The parameter files claim more pixels than the band has detectors. The call asks for 3000
    // pixels too, and the report must blame the pixel count rather than end_pixel.
    g.band[0].pixelCount = 3000;
    const QString params = writeParams(QStringLiteral("params_3000"), g);
    const QString path = writeProduct(QStringLiteral("detectors"),
                                      Cai2L1AProduct::make(orbitFrom(0.0, 0.0), 200, kStart, kLineTime));
    const Run r = geolocate(path, params, 1, 1, 3000, 1, 2, 3000, 2);
    QCOMPARE(r.ret, -1);
    QCOMPARE(r.lines, (QStringList{ QStringLiteral("Pixel count 3000 of band 1 exceeds its 2056 detectors"),
                                    QStringLiteral("-1 : [../tlk/src/tlk_cai2_geocalc(319)]") }));
}

void TstCai2Geolocation::pixelPastTheLimb()
{
    const QString params = writeParams(QStringLiteral("params_limb"), pastTheLimb());
    const QString path = writeProduct(QStringLiteral("limb"),
                                      Cai2L1AProduct::make(orbitFrom(0.0, 0.0), 200, kStart, kLineTime));
    const Run r = geolocate(path, params, 1, 1, 2056, 1, 1, 2056, 1);
    QCOMPARE(r.ret, -1);
    // The progress line comes first: the failure arises while the line is being computed, not in a
    // check beforehand.
    QCOMPARE(r.lines, (QStringList{ QStringLiteral("Processing 0th line..."),
                                    QStringLiteral("Latitude and Longitude calculate failed."),
                                    QStringLiteral("-1 : [../tlk/src/tlk_cai2_geocalc(319)]") }));
    // The orbit lies in the plane of longitude 0, so the longitudes here are directly the offsets
    // from the ground track.
    QVERIFY(std::fabs(r.lon(0, 0)) < 0.01); // pixel 1 looks almost straight down
    QVERIFY(r.lon(0, 1500) > 0.0 && r.lon(0, 1500) < 20.0);
    // The last pixel looks past the Earth. It must keep the fill value, while pixels computed
    // before it stay in the array.
    QCOMPARE(r.lon(0, 2055), kSentinel);
}

void TstCai2Geolocation::lineBeforeFirstSample()
{
    // The line lies 2 s before the first sample: its position is on the
    // straight line through the first two sample positions, its attitude
    // the slerp extrapolation, which is exact for a uniform rotation.
    const Cai2Orbit orbit = orbitFrom(20.0, 40.0);
    const Cai2Geometry geometry = Cai2Geometry::nadirFan();
    const QString params = m_params;
    // Allocated on the heap and zeroed. The unique_ptr frees it on every way out, including the
    // early returns hidden in QCOMPARE and QVERIFY.
    auto *param = static_cast<CAI2SensorParameter *>(std::calloc(1, sizeof(CAI2SensorParameter)));
    std::unique_ptr<CAI2SensorParameter, void (*)(void *)> owner(param, std::free);
    QCOMPARE(CAI2_InitSensorParameter(QFile::encodeName(params).constData(), param), 0);

    // Uneven spacing on purpose of the check: the result must depend on the times themselves and
    // not on the sample number. They ascend strictly, as the calculation demands.
    const double times[5] = { 100.0, 101.0, 102.5, 103.0, 105.0 };
    SVector pos[5], vel[5];
    SMatrix mat[5];
    for (int i = 0; i < 5; ++i) {
        const Vec3 p = orbit.position(times[i]), v = orbit.velocity(times[i]);
        const Fixture::Mat3 m = orbit.satToEcr(times[i]);
        SVector_Set(&pos[i], p[0], p[1], p[2]);
        SVector_Set(&vel[i], v[0], v[1], v[2]);
        SMatrix_Set(&mat[i], m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    }
    // Only the first line, at 98.0 s, is requested below, with pixels 1 and 2 of band 1; hence
    // four cells.
    const double lineTimes[3] = { 98.0, 101.7, 107.0 };
    double cells[2 * 2];
    StdoutCapture capture;
    QCOMPARE(CAI2_CalcGeolocation(param, lineTimes, 3, times, 5, pos, vel, mat, 1, 1, 2, 1, 1, cells, 2, 1), 0);
    // Empties the captured output, which this test does not examine.
    capture.take();

    // (98 - 100) / (101 - 100) = -2, so the expected position is p0 - 2 (p1 - p0), two steps back
    // along the chord.
    const double f = (98.0 - times[0]) / (times[1] - times[0]);
    const Vec3 p0 = orbit.position(times[0]), p1 = orbit.position(times[1]);
    const Vec3 linear{ p0[0] + (p1[0] - p0[0]) * f, p0[1] + (p1[1] - p0[1]) * f, p0[2] + (p1[2] - p0[2]) * f };
    // The attitude is taken from the orbit at the line's own time, because extrapolating a uniform
    // rotation gives exactly that. Only the position deviates from the orbit.
    const Vec3 dir = mulMat(orbit.satToEcr(98.0), geometry.band[0].lineOfSight(1));
    Vec3 ground;
    QVERIFY(meetEllipsoid(linear, dir, &ground));
    QVERIFY(std::fabs(cells[0] - geodeticLatDeg(ground)) < 1e-9);
    QVERIFY(std::fabs(cells[1] - std::atan2(ground[1], ground[0]) * kDeg) < 1e-9);

    // From the true position the same line of sight lands measurably
    // elsewhere: the extrapolation is a straight line.
    QVERIFY(meetEllipsoid(orbit.position(98.0), dir, &ground));
    // The bound is a thousand times the tolerance used above, so the two candidate positions
    // cannot be confused.
    QVERIFY(std::fabs(cells[1] - std::atan2(ground[1], ground[0]) * kDeg) > 1e-6);
}

void TstCai2Geolocation::linesAtOnceAsOneAfterAnother_data()
{
    addCallColumns();
    QTest::addColumn<bool>("limb");
    QTest::newRow("fine band, every line and pixel") << 1 << 1 << 2056 << 1 << 1200 << 2056 << 1200 << false;
    QTest::newRow("coarse band") << 5 << 1 << 1024 << 1 << 600 << 1024 << 600 << false;
    QTest::newRow("window across line 1000, cut to the array") << 7 << 100 << 900 << 990 << 1200 << 500 << 150
                                                               << false;
    QTest::newRow("past the limb: fails on its first line") << 1 << 1 << 2056 << 1 << 1200 << 2056 << 1200 << true;
}

void TstCai2Geolocation::linesAtOnceAsOneAfterAnother()
{
    // Lines computed at once give the positions of one line after the other
    // bit for bit, with the same report lines in the same order.
    const Call c = fetchCall();
    QFETCH(bool, limb);
    // Written for the first row and shared by the others, which differ only in arguments and
    // parameter files.
    static QString path;
    if (path.isEmpty())
        path = writeProduct(QStringLiteral("at_once"), Cai2L1AProduct::make(orbitFrom(40.0, 120.0), 1200, kStart,
                                                                            kLineTime, 40));
    QString params = m_params;
    if (limb)
        params = writeParams(QStringLiteral("params_limb_at_once"), pastTheLimb());
    const Run one = geolocate(path, params, c.band, c.sp, c.ep, c.sl, c.el, c.ppl, c.nl);
    const Run many = geolocateOnThreads(path, params, c.band, c.sp, c.ep, c.sl, c.el, c.ppl, c.nl);
    // Agreement is checked first, then the outcome itself, so two runs failing alike do not pass
    // where success is expected.
    QCOMPARE(many.ret, one.ret);
    QCOMPARE(many.lines, one.lines);
    QCOMPARE(one.ret, limb ? -1 : 0);
    // After a failure only the cells up to it are the call's answer: those
    // of the first line here.
    const size_t compared = limb ? size_t(c.ppl) * 2 : one.cells.size();
    // Compares the bytes, because QCOMPARE allows doubles a small relative difference and would
    // hide a change in the last digits.
    QVERIFY(std::memcmp(many.cells.data(), one.cells.data(), compared * sizeof(double)) == 0);
    if (limb)
        QCOMPARE(one.lon(0, 2055), kSentinel);
}

// Starts a core application without a GUI, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCai2Geolocation)
#include "tst_cai2_geolocation.moc"
