// The table runner of the product classes: every row's image is the file that
// one nearest-sample resampling and one image write per image would give,
// whatever the source of its values and positions; positions shared by
// consecutive rows are made once; counts, layers, the two-phase mode, cancels
// and failed writes behave as the product classes rely on; and the runner's
// own checks of position counts and lookup candidates hold whatever a class
// checked before.

#include "TalirData/GridImageWriter.h"
#include "TalirData/GridIndex.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include "FileSizeLimit.h"
#include "GridImageFile.h"
#include "H5Fixture.h"
#include "ProgressRun.h"
#include "widgets/ProgressThreadDialog.h"

#include <QtTest>


#include <cmath>
#include <cstring>
#include <random>

using namespace TalirData;

namespace {

constexpr int W = 3600;
constexpr int H = 1800;

// A product class reduced to a table: it runs what the test gives it.
class TableProduct : public ProductInfo
{
public:
    int init() override { return 0; }
    int WriteMetaData() override { return 0; }
    int ReadMetaData() override { return 0; }
    int readProduct(hid_t, CstmForm::ProgressThreadDialog &) override { return 0; }

    int run(hid_t fileId, const QVector<GridImageSpec> &table, const QVector<float> &lat, const QVector<float> &lon,
            double cellSize, CstmForm::ProgressThreadDialog &dialog, const GridRunOptions &options = {})
    {
        return writeGridImages(fileId, table, lat, lon, cellSize, dialog, options);
    }
};

// Positions of a layout, one per sample.
struct Layout {
    QVector<double> lat;
    QVector<double> lon;
};

// A dense swath (rows x cols samples, spacing in degrees) rotated by a
// small angle, so that samples fall unevenly into the cells.
Layout swath(double lat0, double lon0, int rows, int cols, double spacing)
{
    Layout l;
    const double a = 0.3;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const double y = r * spacing;
            const double x = c * spacing;
            double lon = lon0 + x * std::cos(a) - y * std::sin(a);
            if (lon > 180.0)
                lon -= 360.0;
            l.lat.append(lat0 + x * std::sin(a) + y * std::cos(a));
            l.lon.append(lon);
        }
    }
    return l;
}

Layout layout(const QString &name)
{
    if (name == "swath")
        return swath(34.0, 138.0, 60, 70, 0.037);
    if (name == "polar")
        return swath(87.6, -20.0, 50, 50, 0.05);
    if (name == "dateline")
        return swath(-10.0, 178.6, 60, 60, 0.047);
    // Sparse soundings over the globe, two of them at the same place.
    Layout l;
    for (int i = 0; i < 400; ++i) {
        l.lat.append(-80.0 + std::fmod(i * 37.77, 160.0));
        l.lon.append(-180.0 + std::fmod(i * 91.31, 360.0));
    }
    l.lat.append(l.lat[7]);
    l.lon.append(l.lon[7]);
    return l;
}

template <typename T>
QVector<T> converted(const QVector<double> &v)
{
    QVector<T> out;
    for (const double x : v)
        out.append(T(x));
    return out;
}

// Distinct values per sample with some invalid ones among them.
template <typename V>
QVector<V> sampleValues(int n, V invalid)
{
    QVector<V> out;
    for (int i = 0; i < n; ++i)
        out.append(i % 11 == 3 ? invalid : V(1 + i % 100));
    return out;
}

// The file that one resampling and one write of the image give.
template <typename S, typename V>
QByteArray referenceFile(const QVector<S> &lat, const QVector<S> &lon, const QVector<V> &values, double cell,
                         const QVector<V> &invalid, const QString &path)
{
    LatLonMap map(cell);
    for (int i = 0; i < lat.size(); ++i)
        map.setLatLon(double(lat[i]), double(lon[i]), i);
    QVector<V> grid;
    ProductInfo::thinningImage<S, V>(lat, lon, W, H, values, grid, map, invalid);
    if (!ProductInfo::writeImageFile<V>(grid, path))
        return QByteArray();
    return Fixture::readBytes(path);
}

// The grid of one resampling of float values.
QVector<float> referenceGrid(const QVector<float> &lat, const QVector<float> &lon, const QVector<float> &values,
                             double cell)
{
    LatLonMap map(cell);
    for (int i = 0; i < lat.size(); ++i)
        map.setLatLon(double(lat[i]), double(lon[i]), i);
    QVector<float> grid;
    ProductInfo::thinningImage<float, float>(lat, lon, W, H, values, grid, map, {-9999.0f});
    return grid;
}

// The values a grid holds besides the fill, with the cells holding each.
QMap<float, int> valuesIn(const QVector<float> &grid)
{
    QMap<float, int> out;
    for (const float v : grid)
        if (v != -9999.0f)
            ++out[v];
    return out;
}

QVector<float> imageOf(const QString &path)
{
    return Fixture::readGridImage(path).values<float>();
}

} // namespace

class TstGridTableRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sameFilesAsOneResamplingPerImage_data();
    void sameFilesAsOneResamplingPerImage();
    void gatherNoDataRules();
    void nearestChoiceEqualsInOrderSearch_data();
    void nearestChoiceEqualsInOrderSearch();
    void equalDistancesOnBothSides_data();
    void equalDistancesOnBothSides();
    void parallelWritesEqualOneAfterAnother();
    void sharedPositionsAreMadeOnce();
    void layersOfOneDataset();
    void countPlacesTheFirstSamples();
    void valuesAndPositionsMustAgree_data();
    void valuesAndPositionsMustAgree();
    void twoPhaseWritesNothingOnAFailedRead();
    void cancelBetweenImages();
    void failedWritesHaveTheirOwnCodes();
    void oneWriteInFlight();
    void unusablePositionsPlaceNothing();
    void positionCountsMustAgree_data();
    void positionCountsMustAgree();
    void candidateAtThePositionCount();

private:
    QString m_dir;
    QString m_h5;
};

void TstGridTableRunner::init()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR) + "/" + QTest::currentTestFunction();
    if (QTest::currentDataTag())
        m_dir += QString("-") + QTest::currentDataTag();
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir + "/storage"));
    QVERIFY(QDir().mkpath(m_dir + "/reference"));
    m_h5 = m_dir + "/product.h5";
}

void TstGridTableRunner::sameFilesAsOneResamplingPerImage_data()
{
    QTest::addColumn<QString>("layoutName");
    QTest::addColumn<double>("cell");
    for (const char *name : {"swath", "polar", "dateline", "soundings"}) {
        QTest::newRow(qPrintable(QString("%1 0.1").arg(name))) << QString(name) << 0.1;
        QTest::newRow(qPrintable(QString("%1 0.5").arg(name))) << QString(name) << 0.5;
    }
    QTest::newRow("soundings 1.0") << QString("soundings") << 1.0;
}

void TstGridTableRunner::sameFilesAsOneResamplingPerImage()
{
    QFETCH(QString, layoutName);
    QFETCH(double, cell);
    const Layout l = layout(layoutName);
    const int n = l.lat.size();
    const QVector<float> latF = converted<float>(l.lat), lonF = converted<float>(l.lon);
    const QVector<float> f32 = sampleValues<float>(n, -9999.0f);
    const QVector<short> i16 = sampleValues<short>(n, short(-999));
    const QVector<unsigned char> u8 = sampleValues<unsigned char>(n, 0);
    const QVector<signed char> i8 = sampleValues<signed char>(n, -1);
    {
        Fixture::H5File file(m_h5);
        QVERIFY(file.write<float>("/lat", {hsize_t(n)}, std::vector<float>(latF.begin(), latF.end())));
        QVERIFY(file.write<float>("/lon", {hsize_t(n)}, std::vector<float>(lonF.begin(), lonF.end())));
        QVERIFY(file.write<double>("/latD", {hsize_t(n)}, std::vector<double>(l.lat.begin(), l.lat.end())));
        QVERIFY(file.write<double>("/lonD", {hsize_t(n)}, std::vector<double>(l.lon.begin(), l.lon.end())));
        QVERIFY(file.write<float>("/values", {hsize_t(n)}, std::vector<float>(f32.begin(), f32.end())));
        QVERIFY(file.write<short>("/counts", {hsize_t(n)}, std::vector<short>(i16.begin(), i16.end())));
    }

    QVector<GridImageSpec> table;
    GridImageSpec shared;
    shared.dataset = "/values";
    shared.fillValues = {-9999.0};
    shared.outputName = "shared.bin";
    table << shared;
    GridImageSpec own = shared;
    own.latDataset = "/lat";
    own.lonDataset = "/lon";
    own.cellSize = cell;
    own.outputName = "own.bin";
    table << own;
    GridImageSpec doubles16;
    doubles16.dataset = "/counts";
    doubles16.stored = GridElement::Int16;
    doubles16.image = GridElement::Int16;
    doubles16.fillValues = {-999.0};
    doubles16.latDataset = "/latD";
    doubles16.lonDataset = "/lonD";
    doubles16.doublePositions = true;
    doubles16.cellSize = cell;
    doubles16.outputName = "doubles16.bin";
    table << doubles16;
    GridImageSpec made8;
    made8.image = GridElement::UInt8;
    made8.values = [&](GridValues &v) { v.u8 = u8; return 0; };
    made8.positions = [&](GridPositions &p) { p.lat = latF; p.lon = lonF; return 0; };
    made8.positionKey = "made";
    made8.cellSize = cell;
    made8.fillValues = {0.0};
    made8.outputName = "made8.bin";
    table << made8;
    GridImageSpec madeS8 = made8;
    madeS8.image = GridElement::Int8;
    madeS8.values = [&](GridValues &v) { v.i8 = i8; return 0; };
    madeS8.fillValues = {-1.0};
    madeS8.outputName = "madeS8.bin";
    table << madeS8;

    TableProduct product;
    product.storagePath = m_dir + "/storage";
    const hid_t fileId = fileOpenHdf(m_h5);
    QVERIFY(fileId >= 0);
    int result = 1;
    Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) {
        result = product.run(fileId, table, latF, lonF, cell, d);
    });
    fileCloseHdf(fileId);
    QCOMPARE(result, 0);

    const QString ref = m_dir + "/reference/";
    const QByteArray expectF = referenceFile<float, float>(latF, lonF, f32, cell, {-9999.0f}, ref + "f.bin");
    QVERIFY(!expectF.isEmpty());
    QCOMPARE(Fixture::readBytes(product.storagePath + "/shared.bin"), expectF);
    QCOMPARE(Fixture::readBytes(product.storagePath + "/own.bin"), expectF);
    QCOMPARE(Fixture::readBytes(product.storagePath + "/doubles16.bin"),
             (referenceFile<double, short>(l.lat, l.lon, i16, cell, {-999}, ref + "s.bin")));
    QCOMPARE(Fixture::readBytes(product.storagePath + "/made8.bin"),
             (referenceFile<float, unsigned char>(latF, lonF, u8, cell, {0}, ref + "u8.bin")));
    QCOMPARE(Fixture::readBytes(product.storagePath + "/madeS8.bin"),
             (referenceFile<float, signed char>(latF, lonF, i8, cell, {-1}, ref + "s8.bin")));
}

void TstGridTableRunner::gatherNoDataRules()
{
    // Three samples in three cells: a valid one, one near an invalid value,
    // one that is no number. A fourth cell's only sample lies beyond the
    // values.
    LatLonMap map(0.1);
    const QVector<float> lat{10.05f, 20.05f, 30.05f, 40.05f};
    const QVector<float> lon{10.05f, 20.05f, 30.05f, 40.05f};
    for (int i = 0; i < 4; ++i)
        map.setLatLon(lat[i], lon[i], i);
    GridIndex index;
    index.build(lat, lon, map, W, H);

    QVector<float> out;
    index.gather<float>({5.0f, -9999.0f + 1e-8f, NAN}, {-9999.0f}, out);
    QCOMPARE(out.size(), W * H);
    const QVector<float> expected = referenceGrid(lat, lon, {5.0f, -9999.0f + 1e-8f, NAN}, 0.1);
    QCOMPARE(out, expected);
    // Only the valid sample shows; the one beyond the values, the invalid
    // one and the one that is no number are fill.
    QCOMPARE(valuesIn(out).keys(), QList<float>{5.0f});

    // 8-bit images leave cells without data at 0, invalid values included.
    QVector<unsigned char> bytes;
    index.gather<unsigned char>({16, 1, 0}, {0}, bytes);
    QCOMPARE(bytes.size(), W * H);
    const int sixteen = int(std::count(bytes.begin(), bytes.end(), 16));
    const int ones = int(std::count(bytes.begin(), bytes.end(), 1));
    QVERIFY(sixteen > 0 && ones > 0);
    QCOMPARE(std::count(bytes.begin(), bytes.end(), 0), qsizetype(W * H - sixteen - ones));
}

void TstGridTableRunner::nearestChoiceEqualsInOrderSearch_data()
{
    QTest::addColumn<double>("cell");
    QTest::addColumn<bool>("doubles");
    QTest::addColumn<bool>("shuffled");
    // Cells of 0.1 hold few candidates for one or two grid points each; of
    // 0.5 and more, hundreds for 25 and more points, which are searched in
    // latitude order with the early stop. A map filled out of index order
    // keeps the search in the cell's order.
    for (const double cell : {0.1, 0.5, 1.0, 2.0}) {
        for (const bool doubles : {false, true}) {
            QTest::newRow(qPrintable(QString("%1 %2").arg(cell).arg(doubles ? "double" : "float")))
                << cell << doubles << false;
        }
    }
    QTest::newRow("0.5 float shuffled") << 0.5 << false << true;
    QTest::newRow("2 double shuffled") << 2.0 << true << true;
}

void TstGridTableRunner::nearestChoiceEqualsInOrderSearch()
{
    QFETCH(double, cell);
    QFETCH(bool, doubles);
    QFETCH(bool, shuffled);
    // Samples on a lattice of 1/64 degree over 4 x 4 degrees (the grid
    // points at whole and half degrees lie on it too), a third of them twice
    // at the same place: equal distances everywhere, and on both sides of
    // many grid points. Each sample's value is its index, so the grid shows
    // which sample every cell chose.
    QRandomGenerator random(7);
    QVector<double> lat, lon;
    for (int i = 0; i < 24000; ++i) {
        if (i % 3 == 2) {
            const int earlier = int(random.bounded(i));
            lat << lat[earlier];
            lon << lon[earlier];
            continue;
        }
        lat << 34.0 + random.bounded(256) / 64.0;
        lon << 138.0 + random.bounded(256) / 64.0;
    }
    // A point exactly between two samples on either side in latitude, and
    // four samples around one point, set in an order that is not that of
    // their latitudes.
    lat << 35.75 << 35.25 << 37.0 << 36.5 << 36.75 << 36.75 << 37.0;
    lon << 140.5 << 140.5 << 140.25 << 140.0 << 140.0 << 139.75 << 139.75;
    const int n = lat.size();
    QVector<float> values;
    for (int i = 0; i < n; ++i)
        values << float(i);
    QVector<int> order;
    for (int i = 0; i < n; ++i)
        order << i;
    if (shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(3));

    int directDiffering = 0;
    qint64 directPlaced = 0, mapPlaced = 0;
    const auto choose = [&](auto positions) {
        using S = typename decltype(positions)::value_type;
        QVector<S> la, lo;
        for (int i = 0; i < n; ++i) {
            la << S(lat[i]);
            lo << S(lon[i]);
        }
        LatLonMap map(cell);
        if (shuffled) {
            for (const int i : order)
                map.setLatLon(double(la[i]), double(lo[i]), i);
        } else {
            map.fill(la, lo);
        }
        QVector<float> expected;
        ProductInfo::thinningImage<S, float>(la, lo, W, H, values, expected, map, {-1.0f});
        GridIndex index;
        index.build(la, lo, map, W, H);
        QVector<float> chosen;
        index.gather<float>(values, {-1.0f}, chosen);
        // Chosen straight from the positions, as for a map filled in index
        // order: the same sample for every cell, and as many placed.
        if (!shuffled) {
            GridIndex direct;
            directPlaced = direct.buildFromPositions(la, lo, -1, cell, W, H);
            mapPlaced = map.sampleCount();
            for (int p = 0; p < W * H; ++p)
                directDiffering += direct.at(p) != index.at(p);
        }
        return qMakePair(expected, chosen);
    };
    const QPair<QVector<float>, QVector<float>> r = doubles ? choose(QVector<double>()) : choose(QVector<float>());
    QCOMPARE(r.first.size(), W * H);
    QVERIFY(valuesIn(r.first).size() > 100);
    int differing = 0;
    for (int p = 0; p < W * H; ++p)
        differing += r.first[p] != r.second[p];
    QCOMPARE(differing, 0);
    QCOMPARE(directDiffering, 0);
    QCOMPARE(directPlaced, mapPlaced);
}

void TstGridTableRunner::equalDistancesOnBothSides_data()
{
    QTest::addColumn<QVector<float>>("latitudes");
    QTest::addColumn<QVector<float>>("longitudes");
    QTest::addColumn<int>("expected");
    // The grid point (36.5, 140.5) of row 535, column 3205; around it 60
    // samples farther away, so that its cell is searched in latitude order.
    // Of the samples at 0.25 from it, the one set first wins, wherever it
    // lies and whichever side is walked first.
    QTest::newRow("north first") << QVector<float>{36.75f, 36.25f} << QVector<float>{140.5f, 140.5f} << 0;
    QTest::newRow("south first") << QVector<float>{36.25f, 36.75f} << QVector<float>{140.5f, 140.5f} << 0;
    QTest::newRow("east, then north and south")
        << QVector<float>{36.5f, 36.75f, 36.25f} << QVector<float>{140.75f, 140.5f, 140.5f} << 0;
    QTest::newRow("same place twice") << QVector<float>{36.625f, 36.625f} << QVector<float>{140.5f, 140.5f} << 0;
    // A nearer sample set later still wins; one as near set after it does
    // not.
    QTest::newRow("nearer later")
        << QVector<float>{36.75f, 36.375f, 36.625f} << QVector<float>{140.5f, 140.5f, 140.5f} << 1;
}

void TstGridTableRunner::equalDistancesOnBothSides()
{
    QFETCH(QVector<float>, latitudes);
    QFETCH(QVector<float>, longitudes);
    QFETCH(int, expected);
    QVector<float> lat, lon;
    for (int i = 0; i < 60; ++i) {
        lat << 36.0f + (i % 6) * 0.015625f;
        lon << 140.0f + (i / 6) * 0.03125f + (i % 2 ? 0.0f : 0.75f);
    }
    const int first = lat.size();
    lat += latitudes;
    lon += longitudes;
    QVector<float> values;
    for (int i = 0; i < lat.size(); ++i)
        values << float(i);
    LatLonMap map(1.0);
    map.fill(lat, lon);
    GridIndex index;
    index.build(lat, lon, map, W, H);
    QCOMPARE(index.at(535 * W + 3205), first + expected);
    GridIndex direct;
    QCOMPARE(direct.buildFromPositions(lat, lon, -1, 1.0, W, H), qint64(lat.size()));
    QCOMPARE(direct.at(535 * W + 3205), first + expected);
    QVector<float> reference;
    ProductInfo::thinningImage<float, float>(lat, lon, W, H, values, reference, map, {-1.0f});
    QCOMPARE(reference[535 * W + 3205], float(first + expected));
    QVector<float> chosen;
    index.gather<float>(values, {-1.0f}, chosen);
    QCOMPARE(chosen, reference);
}

void TstGridTableRunner::parallelWritesEqualOneAfterAnother()
{
    // Grids of every element type and kind of content (mostly fill, a
    // swath, noise), written on the thread pool with up to four at once and
    // one by one with the plain writer: the same files, which qUncompress
    // and zlib read back to the grids.
    QRandomGenerator random(11);
    QVector<QVector<float>> floats;
    for (int g = 0; g < 6; ++g) {
        QVector<float> grid(W * H, -9999.0f);
        for (int p = 0; p < W * H; ++p) {
            if (g == 1 && (p / W) % 900 < 120 && p % W > 2000 && p % W < 2150)
                grid[p] = float(p % 977) * 0.5f;
            else if (g >= 2 && (p % (g * 3)) == 0)
                grid[p] = float(random.generateDouble() * 300.0);
        }
        floats << grid;
    }
    QVector<short> shorts(W * H, -9999);
    for (int p = 0; p < W * H; p += 5)
        shorts[p] = short(random.bounded(4000));
    QVector<unsigned char> bytes(W * H, 0);
    for (int p = 0; p < W * H; p += 3)
        bytes[p] = (unsigned char)random.bounded(4);

    const QString parallel = m_dir + "/storage/";
    const QString sequential = m_dir + "/reference/";
    const QString bounded = m_dir + "/bounded/";
    QVERIFY(QDir().mkpath(bounded));
    {
        GridImageWriter writer(4);
        for (int g = 0; g < floats.size(); ++g)
            writer.submit(QVector<float>(floats[g]), parallel + QString("f%1.bin").arg(g));
        writer.submit(QVector<short>(shorts), parallel + "s.bin");
        writer.submit(QVector<unsigned char>(bytes), parallel + "u8.bin");
        QVERIFY(writer.finish().ok);
    }
    {
        // Room for two float grids: never more are held.
        const qint64 room = 2 * qint64(W * H) * 4;
        GridImageWriter writer(0, room);
        for (int g = 0; g < floats.size(); ++g) {
            writer.submit(QVector<float>(floats[g]), bounded + QString("f%1.bin").arg(g));
            QVERIFY(writer.bytesInFlight() <= room);
        }
        writer.submit(QVector<short>(shorts), bounded + "s.bin");
        writer.submit(QVector<unsigned char>(bytes), bounded + "u8.bin");
        QVERIFY(writer.bytesInFlight() <= room);
        QVERIFY(writer.finish().ok);
        QCOMPARE(writer.bytesInFlight(), qint64(0));
    }
    for (int g = 0; g < floats.size(); ++g)
        QVERIFY(ProductInfo::writeImageFile<float>(floats[g], sequential + QString("f%1.bin").arg(g)));
    QVERIFY(ProductInfo::writeImageFile<short>(shorts, sequential + "s.bin"));
    QVERIFY(ProductInfo::writeImageFile<unsigned char>(bytes, sequential + "u8.bin"));

    const QStringList names = QDir(sequential).entryList(QDir::Files, QDir::Name);
    QCOMPARE(names.size(), floats.size() + 2);
    QCOMPARE(QDir(parallel).entryList(QDir::Files, QDir::Name), names);
    QCOMPARE(QDir(bounded).entryList(QDir::Files, QDir::Name), names);
    for (const QString &name : names) {
        QVERIFY2(Fixture::readBytes(parallel + name) == Fixture::readBytes(sequential + name), qPrintable(name));
        QVERIFY2(Fixture::readBytes(bounded + name) == Fixture::readBytes(sequential + name), qPrintable(name));
    }

    for (int g = 0; g < floats.size(); ++g) {
        const QByteArray raw = qUncompress(Fixture::readBytes(parallel + QString("f%1.bin").arg(g)));
        QCOMPARE(raw.size(), W * H * 4);
        QVERIFY(std::memcmp(raw.constData(), floats[g].constData(), size_t(raw.size())) == 0);
        QCOMPARE(imageOf(parallel + QString("f%1.bin").arg(g)), floats[g]);
    }
    QCOMPARE(Fixture::readGridImage(parallel + "s.bin").values<short>(), shorts);
    QCOMPARE(Fixture::readGridImage(parallel + "u8.bin").values<unsigned char>(), bytes);
}

void TstGridTableRunner::sharedPositionsAreMadeOnce()
{
    // Two rows over the same made positions, one over others, one over the
    // first again: the positions are made three times, each row's image is
    // over its own positions.
    int made = 0;
    const auto at = [&made](float la, float lo) {
        return [&made, la, lo](GridPositions &p) {
            ++made;
            p.lat = {la};
            p.lon = {lo};
            return 0;
        };
    };
    QVector<GridImageSpec> table;
    for (int i = 0; i < 4; ++i) {
        GridImageSpec s;
        const bool second = i == 2;
        s.positions = second ? at(-40.05f, -60.05f) : at(40.05f, 60.05f);
        s.positionKey = second ? "b" : "a";
        s.values = [i](GridValues &v) { v.f32 = {float(i + 1)}; return 0; };
        s.fillValues = {-9999.0};
        s.outputName = QString("image%1.bin").arg(i);
        s.progress.beforePositions = 30 + i;
        s.progress.beforeRead = 40 + i;
        table << s;
    }
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    int result = 1;
    const Fixture::ProgressRun run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, table, {}, {}, 0.5, d); });
    QCOMPARE(result, 0);
    QCOMPARE(made, 3);
    // The mark before the positions is set only where they are made.
    QCOMPARE(run.values, (QVector<int>{30, 40, 41, 32, 42, 33, 43}));
    for (int i = 0; i < 4; ++i) {
        const QVector<float> v = imageOf(product.storagePath + QString("/image%1.bin").arg(i));
        const bool south = i == 2;
        QCOMPARE(v, referenceGrid({south ? -40.05f : 40.05f}, {south ? -60.05f : 60.05f}, {float(i + 1)}, 0.5));
        QCOMPARE(valuesIn(v).keys(), QList<float>{float(i + 1)});
    }
}

void TstGridTableRunner::layersOfOneDataset()
{
    // Three soundings of four layers: layer i of sounding s is 10 s + i.
    std::vector<float> profile;
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 4; ++i)
            profile.push_back(float(10 * s + i));
    {
        Fixture::H5File file(m_h5);
        QVERIFY(file.write<float>("/profile", {3, 4}, profile));
    }
    const QVector<float> lat{10.05f, 20.05f, 30.05f}, lon{10.05f, 20.05f, 30.05f};
    QVector<GridImageSpec> table;
    for (int i = 0; i < 4; ++i) {
        GridImageSpec s;
        s.dataset = "/profile";
        s.layer = i;
        s.layerCount = 4;
        s.fillValues = {-9999.0};
        s.outputName = QString("layer%1.bin").arg(i);
        table << s;
    }
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    const hid_t fileId = fileOpenHdf(m_h5);
    int result = 1;
    Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) {
        result = product.run(fileId, table, lat, lon, 0.5, d);
    });
    fileCloseHdf(fileId);
    QCOMPARE(result, 0);
    for (int i = 0; i < 4; ++i) {
        const QVector<float> layer{float(i), float(10 + i), float(20 + i)};
        const QVector<float> v = imageOf(product.storagePath + QString("/layer%1.bin").arg(i));
        QCOMPARE(v, referenceGrid(lat, lon, layer, 0.5));
        QCOMPARE(valuesIn(v).keys(), layer.toList());
    }
}

void TstGridTableRunner::countPlacesTheFirstSamples()
{
    // Four positions and values, of which the first two count.
    const QVector<float> lat{10.05f, 20.05f, 30.05f, 40.05f}, lon{10.05f, 20.05f, 30.05f, 40.05f};
    GridImageSpec s;
    s.values = [](GridValues &v) { v.f32 = {1, 2, 3, 4}; return 0; };
    s.sampleCount = 2;
    s.fillValues = {-9999.0};
    s.outputName = "image.bin";
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    int result = 1;
    Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, {s}, lat, lon, 1.0, d); });
    QCOMPARE(result, 0);
    const QVector<float> v = imageOf(product.storagePath + "/image.bin");
    QCOMPARE(v, referenceGrid(lat.mid(0, 2), lon.mid(0, 2), {1, 2}, 1.0));
    QCOMPARE(valuesIn(v).keys(), (QList<float>{1, 2}));
}

void TstGridTableRunner::valuesAndPositionsMustAgree_data()
{
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("positions");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("code");
    QTest::newRow("equal") << 3 << 3 << qint64(-1) << 0;
    QTest::newRow("fewer values") << 2 << 3 << qint64(-1) << -300;
    QTest::newRow("more values") << 4 << 3 << qint64(-1) << -300;
    QTest::newRow("count within both") << 5 << 4 << qint64(3) << 0;
    QTest::newRow("values below count") << 2 << 4 << qint64(3) << -300;
    QTest::newRow("positions below count") << 4 << 2 << qint64(3) << -300;
}

void TstGridTableRunner::valuesAndPositionsMustAgree()
{
    QFETCH(int, values);
    QFETCH(int, positions);
    QFETCH(qint64, count);
    QFETCH(int, code);
    QVector<float> lat, lon;
    for (int i = 0; i < positions; ++i) {
        lat << 10.05f + i;
        lon << 10.05f + i;
    }
    GridImageSpec s;
    s.values = [values](GridValues &v) { v.f32.fill(1.0f, values); return 0; };
    s.sampleCount = count;
    s.fillValues = {-9999.0};
    s.outputName = "image.bin";
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    int result = 1;
    Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, {s}, lat, lon, 1.0, d); });
    QCOMPARE(result, code);
    QCOMPARE(QFileInfo::exists(product.storagePath + "/image.bin"), code == 0);
}

void TstGridTableRunner::twoPhaseWritesNothingOnAFailedRead()
{
    const QVector<float> lat{10.05f}, lon{10.05f};
    QVector<GridImageSpec> table;
    for (int i = 0; i < 3; ++i) {
        GridImageSpec s;
        s.values = [i](GridValues &v) {
            if (i == 2)
                return int(RESULT_READ);
            v.f32 = {1.0f};
            return 0;
        };
        s.fillValues = {-9999.0};
        s.outputName = QString("image%1.bin").arg(i);
        s.progress = {40 + i, -1, 50 + i, -1};
        table << s;
    }
    GridRunOptions options;
    options.readAllFirst = true;
    options.afterReading = 60;
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    int result = 1;
    Fixture::ProgressRun run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, table, lat, lon, 1.0, d, options); });
    QCOMPARE(result, -300);
    QCOMPARE(run.values, (QVector<int>{40, 41, 42}));
    QVERIFY(QDir(product.storagePath).isEmpty());

    // Without the failure: every read, the mark between, every write.
    table[2].values = [](GridValues &v) { v.f32 = {3.0f}; return 0; };
    run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, table, lat, lon, 1.0, d, options); });
    QCOMPARE(result, 0);
    QCOMPARE(run.values, (QVector<int>{40, 41, 42, 60, 50, 51, 52}));
    QCOMPARE(QDir(product.storagePath).entryList(QDir::Files).size(), 3);
}

void TstGridTableRunner::cancelBetweenImages()
{
    // Rows without progress values: a cancel during the first image stops
    // the table before the second, and nothing after it is written.
    const QVector<float> lat{10.05f}, lon{10.05f};
    CstmForm::ProgressThreadDialog *dialog = nullptr;
    QVector<GridImageSpec> table;
    for (int i = 0; i < 3; ++i) {
        GridImageSpec s;
        s.values = [i, &dialog](GridValues &v) {
            if (i == 0)
                dialog->setIndividualProgressValue(33);
            v.f32 = {1.0f};
            return 0;
        };
        s.fillValues = {-9999.0};
        s.outputName = QString("image%1.bin").arg(i);
        table << s;
    }
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    int result = 1;
    Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) {
            dialog = &d;
            result = product.run(-1, table, lat, lon, 1.0, d);
        },
        33);
    QCOMPARE(result, -500);
    QVERIFY(!QFileInfo::exists(product.storagePath + "/image1.bin"));
    QVERIFY(!QFileInfo::exists(product.storagePath + "/image2.bin"));
}

void TstGridTableRunner::oneWriteInFlight()
{
    // With one write in flight an image is written before the one after
    // the next is made: when the write of the first fails, the third is
    // never made. The files written are those of one write after another.
    const QVector<float> lat{10.05f}, lon{10.05f};
    QVector<GridImageSpec> table;
    for (int k = 0; k < 4; ++k) {
        GridImageSpec s;
        s.values = [k](GridValues &v) { v.f32 = {float(k)}; return 0; };
        s.fillValues = {-9999.0};
        s.outputName = k == 0 ? QStringLiteral("no/such/folder/image0.bin") : QStringLiteral("image%1.bin").arg(k);
        table << s;
    }
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    GridRunOptions options;
    options.writesInFlight = 1;
    int result = 1;
    QVector<int> made;
    for (GridImageSpec &s : table) {
        const GridValueSource inner = s.values;
        const int k = int(&s - table.data());
        s.values = [inner, k, &made](GridValues &v) { made << k; return inner(v); };
    }
    Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, table, lat, lon, 1.0, d, options); });
    QCOMPARE(result, int(RESULT_IMAGE_NOT_WRITTEN));
    QCOMPARE(made, (QVector<int>{0, 1}));
    QCOMPARE(QDir(product.storagePath).entryList(QDir::Files), QStringList{"image1.bin"});

    // All four written: the same files as one write after another.
    table[0].outputName = QStringLiteral("image0.bin");
    made.clear();
    Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, table, lat, lon, 1.0, d, options); });
    QCOMPARE(result, 0);
    QCOMPARE(made, (QVector<int>{0, 1, 2, 3}));
    for (int k = 0; k < 4; ++k) {
        const QVector<float> image = imageOf(product.storagePath + QStringLiteral("/image%1.bin").arg(k));
        QCOMPARE(image.size(), W * H);
        QCOMPARE(image[799 * W + 1900], float(k));
    }
}

void TstGridTableRunner::failedWritesHaveTheirOwnCodes()
{
    const QVector<float> lat{10.05f}, lon{10.05f};
    GridImageSpec s;
    s.values = [](GridValues &v) { v.f32 = {1.0f}; return 0; };
    s.fillValues = {-9999.0};
    s.outputName = "image.bin";
    TableProduct product;
    int result = 1;

    product.storagePath = m_dir + "/no/such/folder";
    Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, {s}, lat, lon, 1.0, d); });
    QCOMPARE(result, int(RESULT_IMAGE_NOT_WRITTEN));

    // A full disk, here the file size limit.
    product.storagePath = m_dir + "/storage";
    {
        const Fixture::FileSizeLimit full(1000);
        QVERIFY(full.isSet());
        Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, {s}, lat, lon, 1.0, d); });
    }
    QCOMPARE(result, int(RESULT_DISK_FULL));
    QVERIFY(QDir(product.storagePath).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TstGridTableRunner::unusablePositionsPlaceNothing()
{
    // Not finite or outside -90..90 and -180..180: no sample, not even in a
    // cell that the folded rows and columns would reach.
    const QVector<float> badLat{NAN, 91.0f, 10.05f, INFINITY, -90.5f};
    const QVector<float> badLon{10.0f, 10.0f, 180.5f, 10.0f, -179.95f};
    GridImageSpec s;
    s.values = [](GridValues &v) { v.f32 = {1, 2, 3, 4, 5}; return 0; };
    s.fillValues = {-9999.0};
    s.outputName = "image.bin";
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    int result = 1;
    Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, {s}, badLat, badLon, 0.1, d); });
    QCOMPARE(result, int(RESULT_NO_POSITION));

    // A class running several tables counts the samples itself.
    GridRunOptions options;
    options.allowNoPosition = true;
    qint64 placed = -1;
    options.placed = &placed;
    Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, {s}, badLat, badLon, 0.1, d, options); });
    QCOMPARE(result, 0);
    QCOMPARE(placed, qint64(0));
    const QVector<float> v = imageOf(product.storagePath + "/image.bin");
    QCOMPARE(v.size(), W * H);
    QVERIFY(valuesIn(v).isEmpty());

    // Values that are all invalid still make a product: a scene can be all
    // fill.
    s.values = [](GridValues &v) { v.f32 = {-9999.0f}; return 0; };
    Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = product.run(-1, {s}, {10.05f}, {10.05f}, 0.1, d); });
    QCOMPARE(result, 0);
}

// The runner's own check, whatever the class checked before: latitudes
// and longitudes that differ in number place no sample (a class without its
// own check would register partly placed samples).
void TstGridTableRunner::positionCountsMustAgree_data()
{
    // Where the row's positions come from, and how many latitudes and
    // longitudes it has; values as many as latitudes.
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("lats");
    QTest::addColumn<int>("lons");
    QTest::addColumn<bool>("twoPhases");
    for (const char *source : {"shared", "datasets", "doubles", "made"}) {
        const QByteArray s(source);
        QTest::newRow(s + ", as many") << QString(source) << 3 << 3 << false;
        QTest::newRow(s + ", a longitude fewer") << QString(source) << 3 << 2 << false;
        QTest::newRow(s + ", a latitude fewer") << QString(source) << 2 << 3 << false;
    }
    QTest::newRow("shared, a longitude fewer, values read first") << "shared" << 3 << 2 << true;
}

void TstGridTableRunner::positionCountsMustAgree()
{
    QFETCH(QString, source);
    QFETCH(int, lats);
    QFETCH(int, lons);
    QFETCH(bool, twoPhases);
    QVector<float> lat, lon;
    for (int i = 0; i < lats; ++i)
        lat << 10.05f + 5.0f * float(i);
    for (int i = 0; i < lons; ++i)
        lon << 20.05f + 5.0f * float(i);
    const QString path = m_dir + "/positions.h5";
    {
        Fixture::H5File f(path);
        QVERIFY(f.write<float>("/lat", {hsize_t(lats)}, std::vector<float>(lat.begin(), lat.end())));
        QVERIFY(f.write<float>("/lon", {hsize_t(lons)}, std::vector<float>(lon.begin(), lon.end())));
        QVERIFY(f.write<double>("/latD", {hsize_t(lats)}, std::vector<double>(lat.begin(), lat.end())));
        QVERIFY(f.write<double>("/lonD", {hsize_t(lons)}, std::vector<double>(lon.begin(), lon.end())));
    }
    GridImageSpec spec;
    spec.values = [lats](GridValues &v) {
        v.f32.fill(7.0f, lats);
        return 0;
    };
    spec.fillValues = {-9999.0};
    spec.outputName = "image.bin";
    if (source == "datasets") {
        spec.latDataset = "/lat";
        spec.lonDataset = "/lon";
    } else if (source == "doubles") {
        spec.latDataset = "/latD";
        spec.lonDataset = "/lonD";
        spec.doublePositions = true;
    } else if (source == "made") {
        spec.positions = [lat, lon](GridPositions &p) {
            p.lat = lat;
            p.lon = lon;
            return 0;
        };
    }
    const hid_t id = fileOpenHdf(path);
    QVERIFY(id >= 0);
    TableProduct product;
    product.storagePath = m_dir + "/storage";
    GridRunOptions options;
    options.readAllFirst = twoPhases;
    const bool shared = source == "shared";
    int r = 1;
    Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) {
        r = product.run(id, {spec}, shared ? lat : QVector<float>(), shared ? lon : QVector<float>(), 0.5, d, options);
    });
    fileCloseHdf(id);
    const bool agree = lats == lons;
    QCOMPARE(r, agree ? 0 : -300);
    QCOMPARE(QFileInfo::exists(product.storagePath + "/image.bin"), agree);
}

void TstGridTableRunner::candidateAtThePositionCount()
{
    // A lookup whose cell names the sample one past the positions (index 1
    // of one position): the cell is refused, the position is not read.
    const QVector<float> lat{35.05f};
    const QVector<float> lon{139.05f};
    LatLonMap map(0.1);
    map.setLatLon(35.05, 139.05, 1);
    GridIndex index;
    index.build(lat, lon, map, 3600, 1800);
    for (qsizetype p = 0; p < qsizetype(3600) * 1800; ++p)
        QCOMPARE(index.at(p), GridIndex::NONE);
    // Beside a sample of its own it is refused all the same.
    LatLonMap both(0.1);
    both.setLatLon(35.05, 139.05, 0);
    both.setLatLon(35.05, 139.05, 1);
    GridIndex other;
    other.build(lat, lon, both, 3600, 1800);
    int chosen = 0;
    for (qsizetype p = 0; p < qsizetype(3600) * 1800; ++p)
        chosen += other.at(p) != GridIndex::NONE;
    QCOMPARE(chosen, 0);
}

QTEST_MAIN(TstGridTableRunner)
#include "tst_gridtablerunner.moc"
