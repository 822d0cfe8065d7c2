// The geometry math library: attitude conversions, spherical linear
// interpolation, Hermite interpolation and the ellipsoid, each checked
// against identities and values worked out here from first principles.

#include "CAI2/SMathLib.h"

#include <QtTest>

#include <cmath>

namespace {

// Semi-axes of the ellipsoid in metres, equatorial then polar. The tests derive their expected
// surface points and squared radii from this pair, so both must agree with the library's own
// constants.
const double kA = 6378137.0;
const double kB = 6356752.31424518;

// Unit quaternion for a turn of angle radians about an axis: q1 to q3 hold the axis times
// sin(angle / 2), q4 holds cos(angle / 2). The axis may have any length, since s divides by its
// norm, but a zero axis gives NaN.
SQuat axisAngle(double ax, double ay, double az, double angle)
{
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    const double s = std::sin(angle / 2) / n;
    SQuat q;
    SQuat_Set(&q, ax * s, ay * s, az * s, std::cos(angle / 2));
    return q;
}

// Compares component by component, so q and -q count as different although they describe the same
// rotation; callers that accept either also compare with negated(). A tolerance of 0.0 demands
// equality, and a NaN component makes the result false.
bool sameQuat(const SQuat &a, const SQuat &b, double tol)
{
    return std::fabs(a.q1 - b.q1) <= tol && std::fabs(a.q2 - b.q2) <= tol
           && std::fabs(a.q3 - b.q3) <= tol && std::fabs(a.q4 - b.q4) <= tol;
}

SQuat negated(const SQuat &q)
{
    SQuat r;
    SQuat_Set(&r, -q.q1, -q.q2, -q.q3, -q.q4);
    return r;
}

// Seventeen significant digits are enough to tell any two doubles apart, so a failure message
// shows even a last-bit difference.
QString text(const SQuat &q)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(q.q1, 0, 'g', 17).arg(q.q2, 0, 'g', 17)
        .arg(q.q3, 0, 'g', 17).arg(q.q4, 0, 'g', 17);
}

// A point on the ellipsoid at geodetic latitude phi and longitude lambda,
// from the prime vertical radius of curvature N.
SVector surfacePoint(double phi, double lambda)
{
    // Squared eccentricity. At the equator n is kA; at a pole n grows to kA * kA / kB, and the
    // factor 1 - e2 in the z component brings the height back to kB.
    const double e2 = 1.0 - (kB * kB) / (kA * kA);
    const double n = kA / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    SVector p;
    SVector_Set(&p, n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
                n * (1.0 - e2) * std::sin(phi));
    return p;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row, so the two names must stay matched.
class TstCai2Math : public QObject
{
    Q_OBJECT

private slots:
    void constants();
    void quaternionMatrixRoundTrip_data();
    void quaternionMatrixRoundTrip();
    void rotationAboutZ();
    void slerp_data();
    void slerp();
    void slerpOfEqualAttitudesIsFinite();
    void slerpFailures();
    void divScalar();
    void hermiteReproducesCubic_data();
    void hermiteReproducesCubic();
    void hermiteCoincidentNodes();
    void rayEllipsoid_data();
    void rayEllipsoid();
    void geodeticRoundTrip_data();
    void geodeticRoundTrip();
    void geodeticPoleAndCentre();
};

void TstCai2Math::constants()
{
    QCOMPARE(SGeoConst_GetSquareEarthRadiusEqu(), 40680631590769.0);
    QCOMPARE(SGeoConst_GetSquareEarthRadiusPol(), kB * kB);
    // QCOMPARE on doubles allows a relative error of about 1e-12, which is some 40 units at this
    // size, so this absolute bound is the much stricter check.
    QVERIFY(std::fabs(SGeoConst_GetSquareEarthRadiusPol() - 40408299984661.45) < 0.01);
    QCOMPARE(SMathConst_GetDBLZeroAllowErr(), 1e-300);
}

void TstCai2Math::quaternionMatrixRoundTrip_data()
{
    QTest::addColumn<double>("ax");
    QTest::addColumn<double>("ay");
    QTest::addColumn<double>("az");
    QTest::addColumn<double>("angleDeg");
    // The half turns take the three branches after the first.
    QTest::newRow("identity") << 0.0 << 0.0 << 1.0 << 0.0;
    QTest::newRow("x 90") << 1.0 << 0.0 << 0.0 << 90.0;
    QTest::newRow("oblique 120") << 1.0 << -2.0 << 0.5 << 120.0;
    // Close to a half turn: 1 + trace is 4 * cos(85 degrees)^2, about 0.03, so the sign check at
    // the end of the test does not apply to this row.
    QTest::newRow("oblique 170") << 0.3 << 0.4 << -1.0 << 170.0;
    QTest::newRow("x 180") << 1.0 << 0.0 << 0.0 << 180.0;
    QTest::newRow("y 180") << 0.0 << 1.0 << 0.0 << 180.0;
    QTest::newRow("z 180") << 0.0 << 0.0 << 1.0 << 180.0;
    QTest::newRow("xy 180") << 1.0 << 1.0 << 0.0 << 180.0;
}

void TstCai2Math::quaternionMatrixRoundTrip()
{
    QFETCH(double, ax);
    QFETCH(double, ay);
    QFETCH(double, az);
    QFETCH(double, angleDeg);
    const SQuat q = axisAngle(ax, ay, az, angleDeg * M_PI / 180.0);
    SMatrix m;
    SQuat2VectRotMatrix(&m, q);

    // The matrix of a unit quaternion is a rotation: orthonormal rows.
    const double r[3][3] = { { m.m11, m.m12, m.m13 }, { m.m21, m.m22, m.m23 }, { m.m31, m.m32, m.m33 } };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double dot = r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2];
            // Rows must have length one (i == j) and be perpendicular to each other (i != j).
            QVERIFY(std::fabs(dot - (i == j ? 1.0 : 0.0)) < 1e-14);
        }

    SQuat back;
    QCOMPARE(SCoordRotMatrix2Quat(&back, m), 0);
    // The matrix is the same for q and -q, so the sign cannot be recovered from it and either one
    // is a correct answer.
    QVERIFY2(sameQuat(back, q, 1e-14) || sameQuat(back, negated(q), 1e-14),
             qPrintable(text(back) + QStringLiteral(" vs ") + text(q)));
    QVERIFY(std::fabs(SQuat_Norm(back) - 1.0) < 1e-15);
    // For a rotation matrix 1 + trace equals 4 * q4 * q4. Where that is clearly above zero, the
    // returned quaternion must be the one with positive q4; for 120 degrees the sum is 1. Near a
    // half turn q4 is about zero and its sign means nothing.
    if (std::fabs(1.0 + m.m11 + m.m22 + m.m33) > 0.1)
        QVERIFY(back.q4 > 0.0);
}

void TstCai2Math::rotationAboutZ()
{
    const double a = 0.7;
    SMatrix m;
    SQuat2VectRotMatrix(&m, axisAngle(0, 0, 1, a));
    // Fixes the direction convention: +sin stands in the first row, so the matrix gives a fixed
    // vector's components in the turned frame. The round trip alone could not notice if both
    // conversions used the transpose.
    const double expected[9] = { std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1 };
    const double got[9] = { m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33 };
    for (int i = 0; i < 9; ++i)
        QVERIFY(std::fabs(got[i] - expected[i]) < 1e-15);

    SMatrix identity;
    SMatrix_Set(&identity, 1, 0, 0, 0, 1, 0, 0, 0, 1);
    SQuat q;
    QCOMPARE(SCoordRotMatrix2Quat(&q, identity), 0);
    // Against 0.0 the fuzzy comparison has no slack, so these three components must be exactly
    // zero.
    QCOMPARE(q.q1, 0.0);
    QCOMPARE(q.q2, 0.0);
    QCOMPARE(q.q3, 0.0);
    QCOMPARE(q.q4, 1.0);
}

void TstCai2Math::slerp_data()
{
    // The expected angle is 20 + (angleB - 20) * (t - 10) / 4. For t = 11 and angleB = 80 that is
    // 20 + 60 / 4 = 35; for t = 16 the fraction is 1.5 and the result runs on to 110.
    QTest::addColumn<double>("angleB");   // rotation of qb about z, degrees (qa: 20 degrees)
    QTest::addColumn<double>("t");        // t0 = 10, t1 = 14
    QTest::addColumn<double>("expected"); // expected rotation about z, degrees
    QTest::addColumn<bool>("flipped");    // qb is the far representative

    QTest::newRow("at t0") << 80.0 << 10.0 << 20.0 << false;
    QTest::newRow("at t1") << 80.0 << 14.0 << 80.0 << false;
    QTest::newRow("middle") << 80.0 << 12.0 << 50.0 << false;
    QTest::newRow("quarter") << 80.0 << 11.0 << 35.0 << false;
    QTest::newRow("extrapolated") << 80.0 << 16.0 << 110.0 << false;
    // 200 degrees apart in rotation: the quaternions are more than 90
    // degrees apart, so the shorter arc through -qb is taken.
    QTest::newRow("far at t1") << 220.0 << 14.0 << 220.0 << true;
    // The short way from 20 degrees leads backwards to 220 - 360 = -140, and halfway along it lies
    // -60.
    QTest::newRow("far middle") << 220.0 << 12.0 << -60.0 << true;
}

void TstCai2Math::slerp()
{
    QFETCH(double, angleB);
    QFETCH(double, t);
    QFETCH(double, expected);
    QFETCH(bool, flipped);
    const double deg = M_PI / 180.0;
    const SQuat qa = axisAngle(0, 0, 1, 20 * deg);
    const SQuat qb = axisAngle(0, 0, 1, angleB * deg);
    SQuat r;
    QCOMPARE(SQuat_Slerp(&r, 10.0, 14.0, t, qa, qb), 0);
    const SQuat e = axisAngle(0, 0, 1, expected * deg);
    QVERIFY2(sameQuat(r, e, 1e-14) || sameQuat(r, negated(e), 1e-14),
             qPrintable(text(r) + QStringLiteral(" vs ") + text(e)));
    // At t1 the sign matters too: the result must be the representative the arc was led to, which
    // is -qb when the inputs were far apart. The exact comparison with 14.0 is sound because the
    // rows hold that same literal.
    if (t == 14.0)
        QVERIFY(sameQuat(r, flipped ? negated(qb) : qb, 1e-14));
}

void TstCai2Math::slerpOfEqualAttitudesIsFinite()
{
    // For this quaternion (q . q) / |q| / |q| rounds to 1 + 2^-52, whose acos
    // is NaN unless the cosine is clamped.
    SQuat q;
    SQuat_Set(&q, 0.0053999271002952457, 0.0068783298633736988, 0.0021277167635138923,
              0.99995950027337421);
    const double n = SQuat_Norm(q);
    const double c = (q.q1 * q.q1 + q.q2 * q.q2 + q.q3 * q.q3 + q.q4 * q.q4) / n / n;
    // Confirms that the rounding really happens here; without it the loop below would pass without
    // exercising the clamp.
    QVERIFY(c > 1.0);

    // Both ends, the middle and a time beyond t1. With no angle between the inputs, the usual
    // weights sin(...) / sin(angle) would be 0 / 0, yet the result must still be q.
    for (double t : { 0.0, 0.5, 1.0, 3.0 }) {
        SQuat r;
        QCOMPARE(SQuat_Slerp(&r, 0.0, 1.0, t, q, q), 0);
        QVERIFY2(std::isfinite(r.q1) && std::isfinite(r.q4), qPrintable(text(r)));
        QVERIFY(sameQuat(r, q, 1e-15));
    }
}

void TstCai2Math::slerpFailures()
{
    const SQuat qa = axisAngle(1, 0, 0, 0.3), qb = axisAngle(0, 1, 0, 0.4);
    SQuat zero, r;
    SQuat_Init(&zero);
    // A null result pointer gives -4, while a zero quaternion in either input position gives -3.
    QCOMPARE(SQuat_Slerp(nullptr, 0, 1, 0.5, qa, qb), -4);
    QCOMPARE(SQuat_Slerp(&r, 0, 1, 0.5, zero, qb), -3);
    QCOMPARE(SQuat_Slerp(&r, 0, 1, 0.5, qa, zero), -3);
    // Equal sample times give qa, whatever t is.
    QCOMPARE(SQuat_Slerp(&r, 5.0, 5.0, 7.0, qa, qb), 0);
    // Zero tolerance: qa must come back unchanged. Dividing by t1 - t0 would fail here, as the
    // difference is 0.
    QVERIFY(sameQuat(r, qa, 0.0));
}

void TstCai2Math::divScalar()
{
    SQuat q, r;
    SQuat_Set(&q, 2, 4, 6, 8);
    QCOMPARE(SQuat_DivScalar(&r, 2.0, q), 0);
    // SQuat_Set returns a pointer to the quaternion it filled, so the expected value can be built
    // in place. This overwrites q, and the calls below work on (1, 2, 3, 4).
    QVERIFY(sameQuat(r, *SQuat_Set(&q, 1, 2, 3, 4), 0.0));
    // The divisor is below the 1e-300 limit checked in constants(), so it counts as zero and is
    // refused with -1.
    QCOMPARE(SQuat_DivScalar(&r, 1e-301, q), -1);
    QCOMPARE(SQuat_DivScalar(nullptr, 2.0, q), -4);
}

void TstCai2Math::hermiteReproducesCubic_data()
{
    QTest::addColumn<QVector<double>>("nodes");
    QTest::addColumn<double>("x");
    // Two nodes already determine a cubic by values and slopes; four nodes
    // give degree 7, which reproduces it too.
    QTest::newRow("2 nodes inside") << QVector<double>{ -1.0, 2.5 } << 0.3;
    // Here x equals a node, so a formula that divides by x minus a node would break down.
    QTest::newRow("2 nodes at a node") << QVector<double>{ -1.0, 2.5 } << 2.5;
    QTest::newRow("4 uneven nodes inside") << QVector<double>{ -2.0, -0.5, 1.0, 4.0 } << 0.2;
    QTest::newRow("4 nodes beyond") << QVector<double>{ -2.0, -0.5, 1.0, 4.0 } << 5.0;
    QTest::newRow("4 nodes before") << QVector<double>{ -2.0, -0.5, 1.0, 4.0 } << -3.0;
}

void TstCai2Math::hermiteReproducesCubic()
{
    QFETCH(QVector<double>, nodes);
    QFETCH(double, x);
    auto f = [](double t) { return 2 * t * t * t - t * t + 3 * t - 5; };
    auto df = [](double t) { return 6 * t * t - 2 * t + 3; };
    // Padding before and after: only the nodes first..last take part.
    QVector<double> times{ 100.0 }, values{ 1e9 }, slopes{ 1e9 };
    for (double t : nodes) {
        times << t;
        values << f(t);
        slopes << df(t);
    }
    times << -100.0;
    values << 1e9;
    slopes << 1e9;
    double value = -1, derivative = -1;
    QCOMPARE(SInterpHermiteCore(times.constData(), values.constData(), slopes.constData(), 1,
                                nodes.size(), &value, x, &derivative),
             0);
    // The tolerance is relative for large values and about 1e-9 for small ones. At x = 5 the cubic
    // is 235, which allows an error of about 2.4e-7.
    QVERIFY2(std::fabs(value - f(x)) < 1e-9 * (1 + std::fabs(f(x))),
             qPrintable(QString::number(value, 'g', 17) + " vs " + QString::number(f(x), 'g', 17)));
    QVERIFY2(std::fabs(derivative - df(x)) < 1e-9 * (1 + std::fabs(df(x))),
             qPrintable(QString::number(derivative, 'g', 17) + " vs " + QString::number(df(x), 'g', 17)));
}

void TstCai2Math::hermiteCoincidentNodes()
{
    // The nodes at indices 1 and 2 share the time 1.0, so their difference, a divisor in the
    // interpolation, is zero. The call must return -1 and set both outputs to 0, hence their start
    // value of 7. The values also serve as slopes, since their size plays no part.
    const double times[] = { 0.0, 1.0, 1.0, 2.0 };
    const double values[] = { 1, 2, 3, 4 };
    double value = 7, derivative = 7;
    QCOMPARE(SInterpHermiteCore(times, values, values, 0, 3, &value, 0.5, &derivative), -1);
    QCOMPARE(value, 0.0);
    QCOMPARE(derivative, 0.0);
}

void TstCai2Math::rayEllipsoid_data()
{
    QTest::addColumn<double>("ox");
    QTest::addColumn<double>("oy");
    QTest::addColumn<double>("oz");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("dz");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("py");
    QTest::addColumn<double>("pz");

    QTest::newRow("x axis to centre") << 7.0e6 << 0.0 << 0.0 << -1.0 << 0.0 << 0.0 << 0 << kA << 0.0 << 0.0;
    // The length of the direction must not move the hit: the ray covers 621863 m in either case,
    // in 621863 steps of 1 or about 2487 steps of 250.
    QTest::newRow("unnormalised direction") << 7.0e6 << 0.0 << 0.0 << -250.0 << 0.0 << 0.0 << 0 << kA << 0.0 << 0.0;
    QTest::newRow("over the pole") << 0.0 << 0.0 << 8.0e6 << 0.0 << 0.0 << -3.0 << 0 << 0.0 << 0.0 << kB;
    QTest::newRow("y axis from below") << 0.0 << -9.0e6 << 0.0 << 0.0 << 1.0 << 0.0 << 0 << 0.0 << -kA << 0.0;
    // The line through this origin does cross the ellipsoid, but behind the start, and that counts
    // as a miss.
    QTest::newRow("away from the Earth") << 7.0e6 << 0.0 << 0.0 << 1.0 << 0.0 << 0.0 << -2 << 0.0 << 0.0 << 0.0;
    // From this origin the tangent in the x-z plane climbs kB / sqrt(7e6^2 - kA^2), about 2.2, per
    // unit of x. A climb of 2.5 therefore passes above the surface.
    QTest::newRow("past the limb") << 7.0e6 << 0.0 << 0.0 << -1.0 << 0.0 << 2.5 << -2 << 0.0 << 0.0 << 0.0;
    QTest::newRow("zero direction") << 7.0e6 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << -3 << 0.0 << 0.0 << 0.0;
    // From inside, one crossing lies ahead and one behind; the expected answer is -2, not the exit
    // point.
    QTest::newRow("from inside") << 1.0e6 << 0.0 << 0.0 << 1.0 << 0.0 << 0.0 << -2 << 0.0 << 0.0 << 0.0;
}

void TstCai2Math::rayEllipsoid()
{
    QFETCH(double, ox);
    QFETCH(double, oy);
    QFETCH(double, oz);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, dz);
    QFETCH(int, status);
    SVector o, d, p;
    SVector_Set(&o, ox, oy, oz);
    SVector_Set(&d, dx, dy, dz);
    QCOMPARE(SGeoObsPosECR(&p, d, o), status);
    // The failure rows carry zeros for the position only to fill the columns, so they are not
    // compared.
    if (status != 0)
        return;
    QFETCH(double, px);
    QFETCH(double, py);
    QFETCH(double, pz);
    QVERIFY(std::fabs(p.x - px) < 1e-6 && std::fabs(p.y - py) < 1e-6 && std::fabs(p.z - pz) < 1e-6);
}

void TstCai2Math::geodeticRoundTrip_data()
{
    QTest::addColumn<double>("latDeg");
    QTest::addColumn<double>("lonDeg");
    QTest::newRow("equator") << 0.0 << 0.0;
    QTest::newRow("north 45 east") << 45.0 << 135.0;
    QTest::newRow("south 60 west") << -60.0 << -75.5;
    QTest::newRow("near pole") << 89.9 << 10.0;
    QTest::newRow("antimeridian") << 12.5 << 180.0;
}

void TstCai2Math::geodeticRoundTrip()
{
    QFETCH(double, latDeg);
    QFETCH(double, lonDeg);
    const double deg = M_PI / 180.0;
    const SVector p = surfacePoint(latDeg * deg, lonDeg * deg);
    double lat = 0, lon = 0;
    QCOMPARE(SGeoRadOfGeographicLatLon(&lat, &lon, p), 0);
    QVERIFY2(std::fabs(lat - latDeg * deg) < 1e-12, qPrintable(QString::number(lat / deg, 'g', 17)));
    // Longitudes that differ by a full turn are the same meridian. If 180 degrees comes back as
    // -180, the difference of 2 * pi reduces to 0.
    QVERIFY(std::fabs(std::remainder(lon - lonDeg * deg, 2 * M_PI)) < 1e-12);

    // Geocentric latitude: the plain angle above the equatorial plane.
    double psi = 0;
    QCOMPARE(SGeoRadOfCentricLatLon(&psi, &lon, p), 0);
    QVERIFY(std::fabs(psi - std::atan2(p.z, std::hypot(p.x, p.y))) < 1e-12);

    // Looking down the ellipsoid normal from 700 km above the point finds
    // the point again.
    const double nx = std::cos(latDeg * deg) * std::cos(lonDeg * deg);
    const double ny = std::cos(latDeg * deg) * std::sin(lonDeg * deg);
    const double nz = std::sin(latDeg * deg);
    SVector origin, dir;
    SVector_Set(&origin, p.x + 7e5 * nx, p.y + 7e5 * ny, p.z + 7e5 * nz);
    SVector_Set(&dir, -nx, -ny, -nz);
    QCOMPARE(SGeoObsPosLatLon(&lat, &lon, dir, origin), 0);
    QVERIFY(std::fabs(lat - latDeg * deg) < 1e-12);
}

void TstCai2Math::geodeticPoleAndCentre()
{
    SVector pole, centre;
    SVector_Set(&pole, 0, 0, kB);
    SVector_Init(&centre);
    double lat = 0, lon = 5;
    // On the axis every longitude fits, and 0 is the agreed answer. Starting lon at 5 proves that
    // the call writes it.
    QCOMPARE(SGeoRadOfGeographicLatLon(&lat, &lon, pole), 0);
    QVERIFY(std::fabs(lat - M_PI / 2) < 1e-15);
    QCOMPARE(lon, 0.0);

    // The centre has no latitude or longitude. Both functions must return -1 and leave the outputs
    // alone, unlike SInterpHermiteCore, which clears its outputs on failure.
    lat = 7;
    lon = 7;
    QCOMPARE(SGeoRadOfCentricLatLon(&lat, &lon, centre), -1);
    QCOMPARE(SGeoRadOfGeographicLatLon(&lat, &lon, centre), -1);
    QCOMPARE(lat, 7.0);
    QCOMPARE(lon, 7.0);

    SVector d, o;
    SVector_Set(&d, 1, 0, 0);
    SVector_Set(&o, 7e6, 0, 0);
    // The ray points away from the ellipsoid, so this call reports the same -2 as SGeoObsPosECR
    // does for that ray.
    QCOMPARE(SGeoObsPosLatLon(&lat, &lon, d, o), -2);
}

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TstCai2Math)
#include "tst_cai2_math.moc"
