// The Qt wrapper of the CAI-2 geolocation: vectors in the element order of
// the band's image, the position lookup grid, and its failures.

#include "Cai2Fixture.h"
#include "StdoutCapture.h"

#include "CAI2/CAI2Geolocation.h"
#include "TalirData/LatLonMap.h"
#include "TalirData/TlkWrapperCai2.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <vector>

using Fixture::Cai2L1AProduct;
using Fixture::Cai2Orbit;
using Fixture::Cai2ParameterFiles;
using Fixture::StdoutCapture;
using TalirData::LatLonMap;

namespace {

// Holds an HDF5 file open for the length of a test. QVERIFY and QCOMPARE return from the function
// on failure, and the destructor closes the file on that path too. A failed open leaves a negative
// id, which is not passed to H5Fclose.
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

// True when the map holds index k in the cell of (lat, lon).
bool mapHolds(LatLonMap &map, double lat, double lon, int k)
{
    // The map has to be prepared before its cells can be looked up, which is why it is taken by
    // non-const reference.
    map.prepare();
    const LatLonMap::Candidates c = map.candidates(map.cellNumber(lat, lon));
    return std::find(c.begin(), c.end(), k) != c.end();
}

} // namespace

// initTestCase writes one parameter directory and one product of 200 lines, which the tests share
// and open read-only. The tests call the wrapper and compare its vectors and map with the tool kit
// function called directly, or check what is left in them after a failure.
class TstCai2Wrapper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsVectorsAndMap_data();
    void fillsVectorsAndMap();
    void geolocationFailureLeavesOutputs();
    void longNonAsciiDirectory();
    void failureWhileFillingIsReported();
    void positionsAndMapAsOneLineAfterAnother();

private:
    QString m_scratch;
    QString m_params;
    QString m_product;
};

void TstCai2Wrapper::initTestCase()
{
    m_scratch = QStringLiteral(TEST_BUILD_DIR);
    QDir(m_scratch).removeRecursively();
    QVERIFY(QDir().mkpath(m_scratch));
    m_params = m_scratch + QStringLiteral("/params");
    QVERIFY(Cai2ParameterFiles().write(m_params));
    Cai2Orbit orbit;
    orbit.equatorTime = 5000.0;
    m_product = m_scratch + QStringLiteral("/product.h5");
    QVERIFY(Cai2L1AProduct::make(orbit, 200, 4990.0).write(m_product));
}

void TstCai2Wrapper::fillsVectorsAndMap_data()
{
    QTest::addColumn<int>("startLine");
    QTest::addColumn<int>("startPixel");
    QTest::addColumn<int>("endLine");
    QTest::addColumn<int>("endPixel");
    QTest::newRow("2 lines of 3 pixels") << 1 << 1 << 2 << 3;
    QTest::newRow("window not from the first pixel") << 3 << 2 << 5 << 4;
    QTest::newRow("whole band") << 1 << 1 << 200 << 2056;
}

void TstCai2Wrapper::fillsVectorsAndMap()
{
    QFETCH(int, startLine);
    QFETCH(int, startPixel);
    QFETCH(int, endLine);
    QFETCH(int, endPixel);
    ReadOnly file(m_product);
    const hid_t id = file.id();

    // The tool kit's own answer for the whole band, line L pixel P at
    // ((L - 1) * 2056 + P - 1).
    std::vector<double> full(size_t(2056) * 200 * 2);
    {
        StdoutCapture quiet;
        // The tool kit takes the band first, then the pixel range, then the line range; the
        // wrapper below takes start line, start pixel, end line, end pixel and then the band.
        QCOMPARE(tlk_cai2_geocalc(id, QFile::encodeName(m_params).constData(), 1, 1, 2056, 1, 200,
                                  full.data(), 2056, 200),
                 0);
    }

    // The vectors start with a wrong size and old values to show that the wrapper replaces what it
    // is given.
    QVector<double> lat{ 1.0, 2.0 }, lon;
    LatLonMap map(0.1);
    StdoutCapture capture;
    QCOMPARE(TalirData::tlkfuncCai2Setlatlon(id, startLine, startPixel, endLine, endPixel, 1, m_params, lat,
                                             lon, map),
             0);
    capture.take();
    QCOMPARE(lat.size(), endLine * endPixel);
    QCOMPARE(lon.size(), endLine * endPixel);
    int filed = 0;
    for (int line = 1; line <= endLine; ++line) {
        for (int pixel = 1; pixel <= endPixel; ++pixel) {
            const int k = (line - 1) * endPixel + (pixel - 1);
            // Elements before the window's start keep the fill value -999 and are not counted as
            // filed.
            if (line < startLine || pixel < startPixel) {
                QCOMPARE(lat[k], -999.0);
                QCOMPARE(lon[k], -999.0);
                continue;
            }
            const size_t f = (size_t(line - 1) * 2056 + size_t(pixel - 1)) * 2;
            QCOMPARE(lat[k], full[f]);
            QCOMPARE(lon[k], full[f + 1]);
            // Looked up for the small windows alone; the whole band would need 411200 lookups.
            if (endLine * endPixel < 100)
                QVERIFY(mapHolds(map, lat[k], lon[k], k));
            ++filed;
        }
    }
    QCOMPARE(map.sampleCount(), filed);
}

void TstCai2Wrapper::geolocationFailureLeavesOutputs()
{
    ReadOnly file(m_product);
    // Recognizable contents, with one sample in the map, so that any change made before the
    // failure is noticed.
    QVector<double> lat{ 1.0, 2.0 }, lon{ 3.0 };
    LatLonMap map(0.1);
    map.setLatLon(10.0, 10.0, 7);
    StdoutCapture capture;
    QCOMPARE(TalirData::tlkfuncCai2Setlatlon(file.id(), 1, 1, 2, 3, 1, m_scratch + QStringLiteral("/none"), lat,
                                             lon, map),
             RESULT_NG);
    QCOMPARE(capture.takeLines(),
             (QStringList{ QStringLiteral("Failed to open file : %1/none/CAI2_Brightness_conversion.csv ").arg(m_scratch),
                           QStringLiteral("-1 : [../tlk/src/tlk_cai2_geocalc(101)]") }));
    QCOMPARE(lat, (QVector<double>{ 1.0, 2.0 }));
    QCOMPARE(lon, QVector<double>{ 3.0 });
    QCOMPARE(map.sampleCount(), 1);

    // An empty window is the tool kit's to report.
    StdoutCapture capture2;
    // With end pixel 0 the vectors would have no elements. The wrapper must still make the call,
    // so that the message about the pixel range appears.
    QCOMPARE(TalirData::tlkfuncCai2Setlatlon(file.id(), 1, 1, 2, 0, 1, m_params, lat, lon, map), RESULT_NG);
    QCOMPARE(capture2.takeLines(),
             (QStringList{ QStringLiteral("end_pixel of band 1 must be from 1 to 2056"),
                           QStringLiteral("-1 : [../tlk/src/tlk_cai2_geocalc(319)]") }));
}

void TstCai2Wrapper::longNonAsciiDirectory()
{
    // More than 1000 bytes in the file system's encoding, with Japanese
    // names on the way.
    QString dir = m_scratch + QStringLiteral("/センサパラメータ");
    // Measures the encoded name, because a Japanese character takes several bytes in UTF-8 and the
    // QString length would be too small.
    while (QFile::encodeName(dir).size() < 1200)
        dir += QStringLiteral("/観測装置_パラメータ_directory");
    Cai2ParameterFiles files;
    // Relative names would be joined to this long directory and no longer fit their fields.
    files.useAbsoluteStrayLightNames("/opt/cai2");
    QVERIFY(files.write(dir));

    ReadOnly file(m_product);
    QVector<double> lat, lon;
    LatLonMap map(0.1);
    StdoutCapture capture;
    const int ret = TalirData::tlkfuncCai2Setlatlon(file.id(), 1, 1, 2, 3, 1, dir, lat, lon, map);
    const QString out = capture.take();
    QVERIFY2(ret == 0, qPrintable(out));
    QCOMPARE(lat.size(), 6);
}

void TstCai2Wrapper::failureWhileFillingIsReported()
{
    // 130600 lines of 2056 pixels are more doubles than a QVector can hold,
    // so making the vectors fails, before the tool kit computes anything.
    Cai2Orbit orbit;
    orbit.equatorTime = 5000.0;
    const QString path = m_scratch + QStringLiteral("/tall.h5");
    QVERIFY(Cai2L1AProduct::make(orbit, 130600, 4990.0, 0.0005, 2000).write(path));

    ReadOnly file(path);
    QVector<double> lat, lon;
    LatLonMap map(0.1);
    StdoutCapture capture;
    // Also a check: the test fails if this message does not appear.
    QTest::ignoreMessage(QtDebugMsg, "Qvector NG i = 0");
    const int ret = TalirData::tlkfuncCai2Setlatlon(file.id(), 130600, 1, 130600, 2056, 1, m_params, lat, lon, map);
    const QString out = capture.take();
    QVERIFY2(ret == RESULT_NG, qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("failed")), qPrintable(out));
    QVERIFY(lat.isEmpty());
    QVERIFY(lon.isEmpty());
    QCOMPARE(map.sampleCount(), 0);
}

void TstCai2Wrapper::positionsAndMapAsOneLineAfterAnother()
{
    // The wrapper computes the lines on every core and files the pixels in
    // bulk: the positions are the tool kit's of one line after the other,
    // bit for bit, and the map holds what one setLatLon after the other
    // puts there, cell by cell in the same order.
    ReadOnly file(m_product);
    std::vector<double> cells(size_t(2056) * 200 * 2);
    QVector<double> lat, lon;
    LatLonMap map(0.1);
    {
        StdoutCapture quiet;
        QCOMPARE(tlk_cai2_geocalc(file.id(), QFile::encodeName(m_params).constData(), 3, 1, 2056, 1, 200,
                                  cells.data(), 2056, 200),
                 0);
        QCOMPARE(TalirData::tlkfuncCai2Setlatlon(file.id(), 1, 1, 200, 2056, 3, m_params, lat, lon, map), 0);
    }
    QCOMPARE(lat.size(), 2056 * 200);
    QCOMPARE(lon.size(), 2056 * 200);
    LatLonMap oneByOne(0.1);
    for (int k = 0; k < lat.size(); ++k) {
        // Compares the bytes because QCOMPARE accepts doubles that differ slightly, which would
        // hide a different order of arithmetic.
        QVERIFY(std::memcmp(&lat[k], &cells[size_t(k) * 2], sizeof(double)) == 0);
        QVERIFY(std::memcmp(&lon[k], &cells[size_t(k) * 2 + 1], sizeof(double)) == 0);
        oneByOne.setLatLon(cells[size_t(k) * 2], cells[size_t(k) * 2 + 1], k);
    }
    // Both maps are prepared after the last sample is in and before their cells are read.
    map.prepare();
    oneByOne.prepare();
    QCOMPARE(map.sampleCount(), oneByOne.sampleCount());
    for (int cell = 0; cell < map.cellTotal(); ++cell) {
        const LatLonMap::Candidates a = map.candidates(cell), b = oneByOne.candidates(cell);
        // The form with both end iterators also compares the lengths, so a missing or extra index
        // fails as well as a changed order.
        QVERIFY(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    }
}

QTEST_GUILESS_MAIN(TstCai2Wrapper)
#include "tst_cai2_wrapper.moc"
