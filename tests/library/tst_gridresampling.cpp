// Nearest-sample resampling onto the global grid and the image-file writer.
// Image files are decoded here with zlib directly, not with the writer's
// own counterpart.

#include "TalirData/ProductInfo.h"

#include "FileSizeLimit.h"
#include "GridImageFile.h"

#include <QtTest>


#include <cstring>
#include <limits>

using TalirData::LatLonMap;
using TalirData::ProductInfo;

// A cell of the grid that does not hold the fill value.
struct Cell {
    int row;
    int col;
    float value;
    bool operator==(const Cell &o) const { return row == o.row && col == o.col && value == o.value; }
};
Q_DECLARE_METATYPE(Cell)

char *toString(const Cell &c)
{
    return qstrdup(QString("(%1,%2)=%3").arg(c.row).arg(c.col).arg(double(c.value)).toUtf8().constData());
}

namespace {

constexpr int W = 3600;
constexpr int H = 1800;

QVector<float> resampleFloat(const QVector<float> &lat, const QVector<float> &lon, const QVector<float> &values,
                             double cellSize, const QVector<float> &invalid = {-9999.0f})
{
    LatLonMap map(cellSize);
    for (int i = 0; i < lat.size(); ++i)
        map.setLatLon(lat[i], lon[i], i);
    QVector<float> out;
    ProductInfo::thinningImage<float, float>(lat, lon, W, H, values, out, map, invalid);
    return out;
}

QVector<Cell> dataCells(const QVector<float> &grid)
{
    QVector<Cell> out;
    for (int p = 0; p < grid.size(); ++p)
        if (grid[p] != -9999.0f)
            out.append({p / W, p % W, grid[p]});
    return out;
}

} // namespace

class TstGridResampling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleLandsInItsCells_data();
    void sampleLandsInItsCells();
    void northPoleNeverTakesSouthPole();
    void dateLineNeighbourIsTaken();
    void nearestAndFirstOfEqualWins();
    void invalidValues_data();
    void invalidValues();
    void emptyInvalidListResamplesAll();
    void indexBeyondValuesIsNoData();
    void eightBitKeepsUnwrittenCells();
    void shortValuesWithDoublePositions();
    void imageFileDecodes();
    void imageFileFailures();

private:
    QString m_dir;
};

void TstGridResampling::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

void TstGridResampling::sampleLandsInItsCells_data()
{
    QTest::addColumn<double>("cellSize");
    QTest::addColumn<float>("lat");
    QTest::addColumn<float>("lon");
    QTest::addColumn<QVector<Cell>>("expected");

    // The grid point of cell (row j, col i) is its north-west corner
    // (90 - 0.1 j, -180 + 0.1 i); it takes the sample when that point falls
    // into the sample's bucket.
    // Buckets of 0.25 degree: the sample's bucket [35.25, 35.5) x [139.25,
    // 139.5) holds the points of latitude 35.3, 35.4 (rows 547, 546) and
    // longitude 139.3, 139.4 (columns 3193, 3194).
    QTest::newRow("0.25 bucket, four cells")
        << 0.25 << 35.3f << 139.3f
        << QVector<Cell>{{546, 3193, 7.f}, {546, 3194, 7.f}, {547, 3193, 7.f}, {547, 3194, 7.f}};
    // Buckets of 0.1, the grid points rounded to float as the resampling
    // does: the bucket [35.0, 35.1) x [139.0, 139.1) holds the point (35.0,
    // 139.0) of row 550 and, since 35.1 rounds to 35.0999985, also the point
    // of row 549; 139.1 rounds upwards and stays out.
    QTest::newRow("0.1 bucket") << 0.1 << 35.05f << 139.05f
                                << QVector<Cell>{{549, 3190, 7.f}, {550, 3190, 7.f}};
    // Southern hemisphere, western longitudes: -20.1 and -60.1 round
    // downwards into the buckets [-20.2, -20.1) and [-60.1, -60.0).
    QTest::newRow("0.1 bucket, south-west") << 0.1 << -20.15f << -60.05f << QVector<Cell>{{1101, 1199, 7.f}};
}

void TstGridResampling::sampleLandsInItsCells()
{
    QFETCH(double, cellSize);
    QFETCH(float, lat);
    QFETCH(float, lon);
    QFETCH(QVector<Cell>, expected);
    const QVector<float> out = resampleFloat({lat}, {lon}, {7.f}, cellSize);
    QCOMPARE(out.size(), W * H);
    QCOMPARE(dataCells(out), expected);
}

void TstGridResampling::northPoleNeverTakesSouthPole()
{
    // One sample near the south pole only. The grid row at latitude 90 must
    // stay without data; the southern rows of its bucket take it.
    const QVector<float> out = resampleFloat({-89.97f}, {10.02f}, {5.f}, 0.1);
    QCOMPARE(out[0 * W + 1900], -9999.0f);
    QCOMPARE(out[1 * W + 1900], -9999.0f);
    QCOMPARE(dataCells(out), (QVector<Cell>{{1799, 1900, 5.f}}));

    // And a sample near the north pole reaches the grid row at 90.
    const QVector<float> north = resampleFloat({89.97f}, {10.02f}, {6.f}, 0.1);
    QCOMPARE(north[0 * W + 1900], 6.f);
    QCOMPARE(north[1799 * W + 1900], -9999.0f);
}

void TstGridResampling::dateLineNeighbourIsTaken()
{
    // A sample just west of 180 shares column 0 with -180: the grid point at
    // longitude -180 takes it; its eastern neighbour column does not.
    const QVector<float> out = resampleFloat({0.05f}, {179.97f}, {3.f}, 0.1);
    QCOMPARE(dataCells(out), (QVector<Cell>{{900, 0, 3.f}}));
}

void TstGridResampling::nearestAndFirstOfEqualWins()
{
    // Buckets of one degree; the grid point of row 545, column 3195 is
    // (35.5, 139.5) exactly. Samples 1 and 2 lie 0.25 from it on either side,
    // sample 0 farther: the first of the two set into the map wins.
    const QVector<float> lat{35.9f, 35.5f, 35.5f};
    const QVector<float> lon{139.5f, 139.25f, 139.75f};
    QVector<float> out = resampleFloat(lat, lon, {10.f, 11.f, 12.f}, 1.0);
    QCOMPARE(out[545 * W + 3195], 11.f);
    out = resampleFloat({35.9f, 35.5f, 35.5f}, {139.5f, 139.75f, 139.25f}, {10.f, 12.f, 11.f}, 1.0);
    QCOMPARE(out[545 * W + 3195], 12.f);
    // A nearer sample wins over the first one.
    out = resampleFloat({35.5f, 35.5f}, {139.25f, 139.6f}, {11.f, 13.f}, 1.0);
    QCOMPARE(out[545 * W + 3195], 13.f);

    // getImgXY gives the same answer for a single point.
    LatLonMap map(1.0);
    for (int i = 0; i < lat.size(); ++i)
        map.setLatLon(lat[i], lon[i], i);
    int index = -1;
    const float pLat = 35.5f, pLon = 139.5f;
    QVERIFY(ProductInfo::getImgXY<float>(lat, lon, pLat, pLon, index, map));
    QCOMPARE(index, 1);
    const float farLat = 10.5f;
    QVERIFY(!ProductInfo::getImgXY<float>(lat, lon, farLat, pLon, index, map));
}

void TstGridResampling::invalidValues_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("hasData");
    QTest::newRow("plain value") << 1.5f << true;
    QTest::newRow("exactly -9998") << -9998.0f << false;
    QTest::newRow("within float epsilon of 0.25") << std::nextafter(0.25f, 1.f) << false;
    QTest::newRow("outside epsilon of 0.25") << 0.25f + 2.5e-7f << true;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << false;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << false;
}

void TstGridResampling::invalidValues()
{
    QFETCH(float, value);
    QFETCH(bool, hasData);
    const QVector<float> out
        = resampleFloat({35.05f}, {139.05f}, {value}, 0.1, {-9999.0f, -9998.0f, 0.25f});
    QCOMPARE(out[550 * W + 3190] == value, hasData);
    if (!hasData)
        QCOMPARE(out[550 * W + 3190], -9999.0f);
}

void TstGridResampling::emptyInvalidListResamplesAll()
{
    QTest::ignoreMessage(QtDebugMsg, "thinningImage Warning: inValList.size() == 0");
    const QVector<float> out = resampleFloat({35.05f}, {139.05f}, {-9998.0f}, 0.1, {});
    QCOMPARE(out[550 * W + 3190], -9998.0f);
}

void TstGridResampling::indexBeyondValuesIsNoData()
{
    // Two positions, one value: the second sample has no value and its cell
    // none either; the first still lands.
    QTest::ignoreMessage(QtDebugMsg, "thinningImage ERR:index over  index: 1");
    const QVector<float> out = resampleFloat({-20.15f, 35.05f}, {-60.05f, 139.05f}, {4.f}, 0.1);
    QCOMPARE(dataCells(out), (QVector<Cell>{{1101, 1199, 4.f}}));

    // Indices in the map beyond the positions are refused, not read: far
    // past them, and the one just past them.
    for (const int beyond : {3, 1}) {
        LatLonMap map(0.1);
        map.setLatLon(35.05, 139.05, beyond);
        QVector<float> grid;
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("index over index: %1").arg(beyond)));
        ProductInfo::thinningImage<float, float>({35.05f}, {139.05f}, W, H, {1.f}, grid, map, {-9999.f});
        QCOMPARE(dataCells(grid), QVector<Cell>{});
        int index = -1;
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("index over index: %1").arg(beyond)));
        QVERIFY(!ProductInfo::getImgXY<float>({35.05f}, {139.05f}, 35.05f, 139.05f, index, map));
    }
}

void TstGridResampling::eightBitKeepsUnwrittenCells()
{
    // Bucket size 0.25: sample 0 covers rows 546-547 x columns 3193-3194,
    // sample 1 (invalid value 0) rows 546-547 x columns 3203-3204.
    LatLonMap map(0.25);
    const QVector<float> lat{35.3f, 35.3f}, lon{139.3f, 140.3f};
    map.setLatLon(lat[0], lon[0], 0);
    map.setLatLon(lat[1], lon[1], 1);
    const QVector<unsigned char> values{16, 0};

    QVector<unsigned char> fresh;
    ProductInfo::thinningImage<float, unsigned char>(lat, lon, W, H, values, fresh, map, {0});
    QCOMPARE(fresh.size(), W * H);
    QCOMPARE(fresh[547 * W + 3193], (unsigned char)16);
    QCOMPARE(std::count(fresh.begin(), fresh.end(), 16), qsizetype(4));
    QCOMPARE(std::count(fresh.begin(), fresh.end(), 0), qsizetype(W * H - 4));

    // A vector reused from an earlier call keeps its values where no data is.
    QVector<unsigned char> reused(W * H, 1);
    ProductInfo::thinningImage<float, unsigned char>(lat, lon, W, H, values, reused, map, {0});
    QCOMPARE(reused[547 * W + 3193], (unsigned char)16);
    QCOMPARE(reused[547 * W + 3203], (unsigned char)1);
    QCOMPARE(std::count(reused.begin(), reused.end(), 1), qsizetype(W * H - 4));
}

void TstGridResampling::shortValuesWithDoublePositions()
{
    LatLonMap map(0.1);
    const QVector<double> lat{35.05, 35.06}, lon{139.05, 139.06};
    map.setLatLon(lat[0], lon[0], 0);
    map.setLatLon(lat[1], lon[1], 1);
    QVector<short> out;
    ProductInfo::thinningImage<double, short>(lat, lon, W, H, QVector<short>{-999, 321}, out, map, {-999, -998});
    // The nearer sample is invalid: the cell has no data (no fall-back to
    // the next candidate).
    QCOMPARE(out[550 * W + 3190], short(-9999));
    QCOMPARE(std::count(out.begin(), out.end(), short(-9999)), qsizetype(W * H));
}

void TstGridResampling::imageFileDecodes()
{
    QVector<float> grid(W * H, -9999.0f);
    grid[550 * W + 3190] = 12.5f;
    grid[W * H - 1] = -1.25f;
    const QString path = m_dir + "/band1_image.bin";
    QVERIFY(ProductInfo::writeImageFile<float>(grid, path));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(4), QByteArray("\x01\x8B\x82\x00", 4));
    f.close();

    const Fixture::GridImage image = Fixture::readGridImage(path);
    QVERIFY(image.ok);
    QCOMPARE(image.declared, quint32(W * H * 4));
    QCOMPARE(image.values<float>(), grid);

    QVector<unsigned char> bytes(W * H, 0);
    bytes[7] = 16;
    QVERIFY(ProductInfo::writeImageFile<unsigned char>(bytes, m_dir + "/image0.bin"));
    const Fixture::GridImage bytesImage = Fixture::readGridImage(m_dir + "/image0.bin");
    QVERIFY(bytesImage.ok);
    QCOMPARE(bytesImage.declared, quint32(W * H));
    QCOMPARE(bytesImage.values<unsigned char>(), bytes);
}

void TstGridResampling::imageFileFailures()
{
    const QVector<float> grid(W * H, -9999.0f);
    QVERIFY(!ProductInfo::writeImageFile<float>(grid, m_dir + "/no/such/dir/band1_image.bin"));
    QVERIFY(!QFileInfo::exists(m_dir + "/no"));

    // A write cut short (a full disk, here a file size limit) fails and
    // leaves the file that was there.
    const QString path = m_dir + "/band2_image.bin";
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    bool written = true;
    {
        const Fixture::FileSizeLimit full(1000);
        QVERIFY(full.isSet());
        written = ProductInfo::writeImageFile<float>(grid, path);
    }
    QVERIFY(!written);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("previous"));
}

QTEST_GUILESS_MAIN(TstGridResampling)
#include "tst_gridresampling.moc"
