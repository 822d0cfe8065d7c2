// The checks the grid table runner makes itself, whatever the product class
// checked before: latitudes and longitudes that differ in number place no
// sample (a class without its own check would register partly placed
// samples), and a lookup candidate one past the positions is never read.

#include "TalirData/GridIndex.h"
#include "TalirData/ProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include "H5Fixture.h"
#include "ProgressRun.h"
#include "widgets/ProgressThreadDialog.h"

#include <QtTest>

using namespace TalirData;

namespace {

// A product class reduced to a table: it runs what the test gives it.
class TableProduct : public ProductInfo
{
public:
    int init() override { return 0; }
    int WriteMetaData() override { return 0; }
    int ReadMetaData() override { return 0; }
    int readProduct(hid_t, CstmForm::ProgressThreadDialog &) override { return 0; }

    int run(hid_t fileId, const QVector<GridImageSpec> &table, const QVector<float> &lat, const QVector<float> &lon,
            const GridRunOptions &options = {})
    {
        int result = 1;
        Fixture::runWithProgress([&](CstmForm::ProgressThreadDialog &d) {
            result = writeGridImages(fileId, table, lat, lon, 0.5, d, options);
        });
        return result;
    }
};

} // namespace

class TstGridTableChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void positionCountsMustAgree_data();
    void positionCountsMustAgree();
    void candidateAtThePositionCount();

private:
    QString m_dir;
};

void TstGridTableChecks::init()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR "/") + QString::fromLatin1(QTest::currentTestFunction());
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir + "/storage"));
}

void TstGridTableChecks::positionCountsMustAgree_data()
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

void TstGridTableChecks::positionCountsMustAgree()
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
    const int r = product.run(id, {spec}, shared ? lat : QVector<float>(), shared ? lon : QVector<float>(), options);
    fileCloseHdf(id);
    const bool agree = lats == lons;
    QCOMPARE(r, agree ? 0 : -300);
    QCOMPARE(QFileInfo::exists(product.storagePath + "/image.bin"), agree);
}

void TstGridTableChecks::candidateAtThePositionCount()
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

QTEST_MAIN(TstGridTableChecks)
#include "tst_gridtablechecks.moc"
