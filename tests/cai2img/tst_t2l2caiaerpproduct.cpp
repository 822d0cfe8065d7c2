// The second-satellite imager aerosol product (type 21) with the level 2
// imager base: catalogue values and display items, the optical thickness
// formulas, the view each pixel used, the seven images, the read failures,
// the sizes checked against the counts, the cancel after the images, and
// the library's registration and reload.

#include "TalirData/T2L2CAIAERPProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "Cai2ImgTestSupport.h"
#include "T2L2AERPFixture.h"

#include <QtTest>

#include <cmath>
#include <limits>

using TalirData::T2L2CAIAERPProductInfo;
using Elements = T2L2CAIAERPProductInfo::Elements;
using namespace Cai2ImgTest;

namespace {

// The progress values an undisturbed read reports. Both the direct read and the library's
// registration are held to this one list, so a changed step in the reader shows up in both tests.
const QVector<int> FULL_PROGRESS = Fixture::readProgress({25, 39, 69});

// The order matters: a position here is also the position in FILES, the image number f of
// expected() and the order of the record's display list. Lookups match the whole text, so the
// spelling has to stay exactly as it is.
const QStringList ITEMS{
    QString::fromUtf8("エアロソル光学的厚さ(波長550nm)(陸)"), QString::fromUtf8("エアロソル光学的厚さ(波長550nm)(海)"),
    QString::fromUtf8("エアロソル光学的厚さ(波長1600)(陸)"),  QString::fromUtf8("エアロソル光学的厚さ(波長1600)(海)"),
    QString::fromUtf8("オングストローム指数"),               QString::fromUtf8("黒色炭素重量比"),
    QStringLiteral("PM2.5")};
const QStringList FILES{"AOT550_Land.bin", "AOT550_Ocean.bin", "AOT1600_Land.bin", "AOT1600_Ocean.bin",
                        "angstromEXP.bin", "bcMass.bin",       "pm25.bin"};

// Samples of both views on points of the global grid, 0.3 degree apart.
Fixture::T2L2AERPProduct product()
{
    // Twelve samples, 3 lines of 4 pixels: latitudes 36.0, 35.7 and 35.4, longitudes 139.0 to
    // 139.9.
    Fixture::T2L2AERPProduct p;
    // The two views lie on different sides of the globe, so a value placed through the wrong view
    // lands in a cell the image test expects to be empty.
    p.forward = {4, 3, 36.0, 35.4, 139.0, 139.9, {}, {}};
    p.backward = {4, 3, -20.0, -20.6, -60.0, -59.1, {}, {}};
    // Forward (0 and 1), backward (2), unknown (3 and -1).
    p.usedData = [](int i) { return static_cast<signed char>(QVector<int>{0, 1, 2, 3, -1}[i % 5]); };
    // r is the record (0 fine, 1 coarse, 2 sea), i the pixel and k the element. The special pixels
    // 5, 6 and 10 have to use a known view, or their values would never reach an image: i % 5
    // gives 0, 1 and 0, all forward.
    p.record = [](int r, int i, int k) {
        // Pixel 5: fill values in element 6 of the fine and coarse
        // records; pixel 6: element 9 of the fine record 0.
        if (i == 5 && k == 6 && r < 2)
            return -999.0f;
        // Element 9 is a divisor, so pixel 6 computes 0.146 / 0, which is infinite. Images 2 and 3
        // have to show no data there, while images 0 and 1 keep their values.
        if (i == 6 && k == 9 && r == 0)
            return 0.0f;
        // Record, element and pixel each move the value by a different step, so reading a
        // neighbour by mistake changes the result. Record 1, element 6, pixel 2 gives 0.2 + 0.06 +
        // 0.002 = 0.262.
        return float((r + 1) * 0.1 + k * 0.01 + i * 0.001);
    };
    // Pixel 10's Angstrom exponent is a fill value.
    p.plain = [](int q, int i) { return q == 0 && i == 10 ? -997.0f : float(q * 10 + i * 0.5); };
    return p;
}

// The expected value of image position f at pixel i, from the fixture's
// inputs: no data where a used element is a fill value or the result is
// not finite.
float expected(const Fixture::T2L2AERPProduct &p, int f, int i)
{
    auto e = [&](int r, int k) { return p.recordValue(r, i, k); };
    // A range is enough here because the inputs hold only -999 and -997 as fill values. A NaN
    // fails both comparisons and is caught by the isfinite test at the end.
    auto fill = [](float v) { return v <= -996.0f && v >= -999.0f; };
    float v = 0.0f;
    switch (f) {
    case 0:
        // The inputs are tested before adding: two fills of -999 sum to -1998, which is outside
        // the fill range and would pass as a thickness.
        if (fill(e(0, 6)) || fill(e(1, 6)))
            return -9999.0f;
        v = e(0, 6) + e(1, 6);
        break;
    case 1:
        if (fill(e(0, 6)) || fill(e(1, 6)) || fill(e(2, 6)))
            return -9999.0f;
        v = (e(0, 6) + e(2, 6)) + e(1, 6);
        break;
    case 2:
        // Elements 4 and 9 are not tested for fill values because product() never puts one there.
        // Adding one to the fixture needs a test here and in the next case.
        v = e(0, 4) / e(0, 9) + e(1, 4) / e(1, 9);
        break;
    case 3:
        v = e(1, 4) / e(1, 9) + (e(0, 4) / e(0, 9) + e(2, 4) / e(2, 9));
        break;
    default:
        // Image positions 4 to 6 are copied from the plain quantities 0 to 2, without a formula.
        v = p.plainValue(f - 4, i);
        if (fill(v))
            return -9999.0f;
    }
    // Images mark no data with -9999, whereas the formulas of the product class answer -999.
    return std::isfinite(v) ? v : -9999.0f;
}

} // namespace

// Most read tests take the same path: product() describes a file, possibly edited, record() writes
// it and initialises a product record on it, readProduct() runs the read, and the result, progress
// and files are compared.
class TstT2L2CAIAERPProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_ws.setUp()); }
    // Qt runs this before each test function and again before each data row, and skips that run if
    // it fails.
    void init() { QVERIFY(m_ws.startFunction()); }
    void constructorValues();
    void initFromFileName();
    void thicknesses_data();
    void thicknesses();
    void outputFiles_data();
    void outputFiles();
    void writesSevenImages();
    void noPixelWithAKnownView();
    void readFailures_data();
    void readFailures();
    void countsMustAgreeWithTheLists_data();
    void countsMustAgreeWithTheLists();
    void recordsOfTenValuesPerPixel();
    void cancelAfterTheImages();
    void registersAndReloads_data();
    void registersAndReloads();

private:
    // Returns null if the file can't be written, so callers check the pointer before using it. The
    // file name is fixed: a test that calls this twice has to hold the first run's images in
    // memory before the second call.
    std::unique_ptr<T2L2CAIAERPProductInfo> record(const Fixture::T2L2AERPProduct &p)
    {
        const QString path = m_ws.input(Fixture::t2CaiL2FileName("AERP"));
        if (!Fixture::writeT2L2AERP(path, p))
            return nullptr;
        return initialised(std::make_unique<T2L2CAIAERPProductInfo>(), path);
    }
    Workspace m_ws;
};

void TstT2L2CAIAERPProduct::constructorValues()
{
    T2L2CAIAERPProductInfo r;
    QCOMPARE(int(r.ProductType), 21);
    QCOMPARE(r.code, QStringLiteral("AERP"));
    checkImagerLevel2(r, ITEMS);
    QCOMPARE(r.m_inValList, (QVector<float>{-996.0f, -997.0f, -998.0f, -999.0f}));
    // No metadata.
    r.storagePath = m_ws.input("nothing");
    // Both calls succeed without doing anything; the check below shows that writing did not even
    // create the directory.
    QCOMPARE(r.WriteMetaData(), 0);
    QCOMPARE(r.ReadMetaData(), 0);
    QVERIFY(!QFileInfo::exists(r.storagePath));
}

void TstT2L2CAIAERPProduct::initFromFileName()
{
    const QString name = Fixture::t2CaiL2FileName("AERP", "20190603", 12, 5);
    // Pins where the name carries pass and frame, three digits each with leading zeros, before
    // init() is asked to find them there.
    QCOMPARE(name.mid(23, 3), QStringLiteral("012"));
    QCOMPARE(name.mid(26, 3), QStringLiteral("005"));
    QCOMPARE(TalirData::CommonUtil::judgeProdType(name), TalirData::T2L2CAI_AERP);
    T2L2CAIAERPProductInfo r;
    r.fileName = name;
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), 0);
    QCOMPARE(r.pass, 12);
    QCOMPARE(r.frameNum, 5);
    QCOMPARE(r.scene, -999);
    // The directory comes from the date in the name, 20190603 giving 2019/06/03, and then the name
    // up to its first dot.
    QCOMPARE(r.storagePath, "lib/2019/06/03/" + name.left(name.indexOf('.')));
    QVERIFY(QFileInfo(r.storagePath).isDir());
    T2L2CAIAERPProductInfo missing;
    missing.fileName = name;
    missing.saveBaseDir = QStringLiteral("no-root");
    // The dated directories are created on demand, but the base directory has to exist already.
    QCOMPARE(missing.init(), -200);
}

void TstT2L2CAIAERPProduct::thicknesses_data()
{
    QTest::addColumn<QVector<float>>("values"); // elements 4, 6, 9 of fine, coarse, sea
    QTest::addColumn<QVector<float>>("aot");    // land550, ocean550, land1600, ocean1600; NaN: no data
    const float none = std::numeric_limits<float>::quiet_NaN();
    // Traced: land 550 is 0.1 + 0.05 = 0.15, and the sea's 0.02 makes 0.17. Land 1600 is 0.2 / 2 +
    // 0.3 / 3 = 0.2, and the sea's 0.4 / 4 makes 0.3.
    QTest::newRow("no element a fill value") << QVector<float>{0.2f, 0.1f, 2.0f, 0.3f, 0.05f, 3.0f, 0.4f, 0.02f, 4.0f}
                                            << QVector<float>{0.15f, 0.17f, 0.2f, 0.3f};
    // Sums of fill values are no aerosol.
    QTest::newRow("fine and coarse 550 fill") << QVector<float>{0.2f, -999.0f, 2.0f, 0.3f, -999.0f, 3.0f, 0.4f, 0.02f, 4.0f}
                                              << QVector<float>{none, none, 0.2f, 0.3f};
    // The sea record enters only the ocean formulas, so the land value survives its fill value.
    QTest::newRow("sea 550 fill") << QVector<float>{0.2f, 0.1f, 2.0f, 0.3f, 0.05f, 3.0f, 0.4f, -998.0f, 4.0f}
                                  << QVector<float>{0.15f, none, 0.2f, 0.3f};
    // A fill value as divisor is easy to overlook: 0.4 / -996 is about -0.0004, and the sum would
    // look like a plausible 0.1996.
    QTest::newRow("sea 1600 fill") << QVector<float>{0.2f, 0.1f, 2.0f, 0.3f, 0.05f, 3.0f, 0.4f, 0.02f, -996.0f}
                                   << QVector<float>{0.15f, 0.17f, 0.2f, none};
    QTest::newRow("coarse 1600 fill") << QVector<float>{0.2f, 0.1f, 2.0f, -997.0f, 0.05f, 3.0f, 0.4f, 0.02f, 4.0f}
                                      << QVector<float>{0.15f, 0.17f, none, none};
    // Only the listed values count as fill. Floats of this size are about 0.00006 apart, wider
    // than the tolerance of 0.00001, so this row asks for exactly the same float and a different
    // rounding order can fail it.
    QTest::newRow("near a fill value is a value")
        << QVector<float>{0.2f, -995.5f, 2.0f, 0.3f, 0.05f, 3.0f, 0.4f, 0.02f, 4.0f}
        << QVector<float>{-995.45f, -995.43f, 0.2f, 0.3f};
}

void TstT2L2CAIAERPProduct::thicknesses()
{
    QFETCH(QVector<float>, values);
    QFETCH(QVector<float>, aot);
    const Elements f{values[0], values[1], values[2]};
    const Elements c{values[3], values[4], values[5]};
    const Elements s{values[6], values[7], values[8]};
    const float got[] = {T2L2CAIAERPProductInfo::land550(f, c), T2L2CAIAERPProductInfo::ocean550(f, c, s),
                         T2L2CAIAERPProductInfo::land1600(f, c), T2L2CAIAERPProductInfo::ocean1600(f, c, s)};
    for (int k = 0; k < 4; ++k) {
        // NaN never compares equal, even to itself, so it serves only as a marker in the table;
        // the formulas' own answer for no data is -999.
        if (std::isnan(aot[k]))
            QCOMPARE(got[k], -999.0f);
        else
            QVERIFY2(std::fabs(got[k] - aot[k]) < 1e-5f, qPrintable(QStringLiteral("%1: %2").arg(k).arg(got[k])));
    }
}

void TstT2L2CAIAERPProduct::outputFiles_data()
{
    QTest::addColumn<bool>("restored");
    QTest::newRow("new") << false;
    QTest::newRow("restored from the list") << true;
}

void TstT2L2CAIAERPProduct::outputFiles()
{
    QFETCH(bool, restored);
    T2L2CAIAERPProductInfo r;
    r.storagePath = QStringLiteral("lib/2019/06/01/X");
    // A restored record and a new one have to name the same paths. Nothing is read or written
    // here, so the lookup works before any image exists.
    r.isLoadedFromList = restored;
    for (int p = 0; p < ITEMS.size(); ++p)
        QCOMPARE(r.getOutputFilePath(ITEMS[p]), "lib/2019/06/01/X/" + FILES[p]);
    // Spelled out once more so that this pair does not depend on the order of the two tables.
    QCOMPARE(r.getOutputFilePath(QString::fromUtf8("エアロソル光学的厚さ(波長1600)(陸)")),
             QStringLiteral("lib/2019/06/01/X/AOT1600_Land.bin"));
    // Upper and lower case count: the item is PM2.5.
    QVERIFY(r.getOutputFilePath(QStringLiteral("pm2.5")).isEmpty());
    QVERIFY(r.getOutputFilePath(QString()).isEmpty());
    // A record whose list line named no storage directory names no file,
    // least of all one at the file system's root.
    r.storagePath.clear();
    QVERIFY(r.getOutputFilePath(ITEMS[0]).isEmpty());
}

void TstT2L2CAIAERPProduct::writesSevenImages()
{
    const Fixture::T2L2AERPProduct p = product();
    auto r = record(p);
    QVERIFY(r);
    const Run run = readProduct(*r);
    QCOMPARE(run.result, 0);
    QCOMPARE(run.progress, FULL_PROGRESS);
    QCOMPARE(r->startDate, QStringLiteral("2019/06/01 03:04:05.678"));
    QCOMPARE(r->endDate, QStringLiteral("2019/06/01 03:10:00.000"));
    QStringList files = FILES;
    // FILES is in item order, while the listing is compared in sorted order, where AOT1600 comes
    // before AOT550. The comparison also rules out leftover files.
    files.sort();
    QCOMPARE(entries(r->storagePath), files);
    // Positions and values are not held after the images.
    QVERIFY(r->m_lat.isEmpty() && r->m_latFwd.isEmpty() && r->m_lonBwd.isEmpty());

    for (int f = 0; f < FILES.size(); ++f) {
        const Fixture::GridImage image = Fixture::readGridImage(r->getOutputFilePath(ITEMS[f]));
        QVERIFY(image.ok);
        // One float for each cell of a global grid with 0.1 degree spacing, 25,920,000 bytes.
        QCOMPARE(image.declared, quint32(3600 * 1800 * 4));
        const QVector<float> v = image.values<float>();
        qsizetype placed = 0;
        for (int i = 0; i < p.samples(); ++i) {
            // Read as unsigned, -1 becomes 255, so both unknown codes, 3 and 255, fall above 2.
            const int u = static_cast<unsigned char>(p.used(i));
            const int fwd = cellOf(p.forward.latitude(i), p.forward.longitude(i));
            const int bwd = cellOf(p.backward.latitude(i), p.backward.longitude(i));
            const QString where = QStringLiteral("%1 pixel %2").arg(FILES[f]).arg(i);
            // Only the view the pixel used places it; an unknown view none.
            const float want = expected(p, f, i);
            // qFuzzyCompare is relative and useless against zero, hence the 1 added to both sides:
            // pixel 0 of the Angstrom exponent is 0.0 and is compared as 1.0.
            QVERIFY2(qFuzzyCompare(v[u <= 1 ? fwd : bwd] + 1.0f, (u <= 2 ? want : -9999.0f) + 1.0f), qPrintable(where));
            QCOMPARE(v[u <= 1 ? bwd : fwd], -9999.0f);
            if (u <= 2 && want != -9999.0f)
                ++placed;
        }
        // A sample on a grid point may also be the nearest of a neighbouring
        // point of its lookup cell.
        const qsizetype data = std::count_if(v.begin(), v.end(), [](float x) { return x != -9999.0f; });
        // Eight of the twelve pixels use a known view. With pixel 5 a fill value, the first image
        // has 7 placed samples and may hold 7 to 28 cells with data.
        QVERIFY2(data >= placed && data <= 4 * placed, qPrintable(QStringLiteral("%1 %2").arg(data).arg(placed)));
    }
}

void TstT2L2CAIAERPProduct::noPixelWithAKnownView()
{
    Fixture::T2L2AERPProduct p = product();
    // The file itself is complete and readable; what fails is that none of its pixels can be
    // placed.
    p.usedData = [](int) { return static_cast<signed char>(3); };
    auto r = record(p);
    QVERIFY(r);
    QCOMPARE(readProduct(*r).result, int(TalirData::RESULT_NO_POSITION));
}

void TstT2L2CAIAERPProduct::readFailures_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QVector<int>>("progress");
    const QVector<int> dates{20, 21};
    const QVector<int> positions{20, 21, 22};
    const QVector<int> reading{20, 21, 22, 23, 24, 25};
    // Adds two rows per dataset, one without it and one with it a value short, each with the
    // progress reported before the read gives up.
    auto rows = [](const QString &d, const QVector<int> &missing, const QVector<int> &cut) {
        QTest::newRow(qPrintable(d + " missing")) << d << false << missing;
        QTest::newRow(qPrintable(d + " short")) << d << true << cut;
    };
    rows("/Metadata/startDate_FWD", dates, dates);
    rows("/Metadata/endDate_BWD", dates, dates);
    // An absent position list ends the read at 22, but a short one is noticed only after progress
    // has gone on to 25.
    for (const char *v : {"latitude_FWD", "longitude_FWD", "latitude_BWD", "longitude_BWD"})
        rows(QStringLiteral("/ImageGeometry/") + v, positions, reading);
    for (const char *d : {"/FrameAttribute/numPixel", "/FrameAttribute/numLine", "/AerosolProperty/usedData",
                          "/AerosolProperty/aotFine", "/AerosolProperty/aotCoarse", "/AerosolProperty/aotSea",
                          "/AerosolProperty/angstromEXP", "/AerosolProperty/bcMass", "/AerosolProperty/pm25"})
        rows(QLatin1String(d), reading, reading);
}

void TstT2L2CAIAERPProduct::readFailures()
{
    QFETCH(QString, dataset);
    QFETCH(bool, cut);
    QFETCH(QVector<int>, progress);
    Fixture::T2L2AERPProduct p = product();
    (cut ? p.edits.shortByOne : p.edits.omit).insert(dataset);
    auto r = record(p);
    // The damaged file still initialises; the failure belongs to the read.
    QVERIFY(r);
    expectFailedRead(*r, -300, progress);
}

void TstT2L2CAIAERPProduct::countsMustAgreeWithTheLists_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("transposed");
    QTest::addColumn<QStringList>("flat");
    QTest::addColumn<int>("result");
    const QStringList none;
    QTest::newRow("as written") << 4 << 3 << none << none << 0;
    // The counts name as many pixels as the lists hold, but not their shape.
    QTest::newRow("both negative") << -4 << -3 << none << none << -300;
    // 3 times 4 is also 12, so comparing totals alone would accept these counts and the transposed
    // lists below.
    QTest::newRow("swapped") << 3 << 4 << none << none << -300;
    QTest::newRow("fewer") << 2 << 3 << none << none << -300;
    QTest::newRow("records transposed") << 4 << 3 << QStringList{"/AerosolProperty/aotFine"} << none << -300;
    QTest::newRow("usedData transposed") << 4 << 3 << QStringList{"/AerosolProperty/usedData"} << none << -300;
    // A record as one list of all its values, or every list flat: the same
    // images.
    QTest::newRow("record flat") << 4 << 3 << none << QStringList{"/AerosolProperty/aotSea"} << 0;
    // A flat list has no shape to contradict the counts, so its total length decides: 12 values,
    // or 120 for a record.
    QTest::newRow("every list flat")
        << 4 << 3 << none
        << QStringList{"/AerosolProperty/usedData", "/ImageGeometry/latitude_FWD", "/ImageGeometry/longitude_FWD",
                       "/ImageGeometry/latitude_BWD", "/ImageGeometry/longitude_BWD", "/AerosolProperty/aotFine",
                       "/AerosolProperty/aotCoarse", "/AerosolProperty/aotSea", "/AerosolProperty/angstromEXP",
                       "/AerosolProperty/bcMass", "/AerosolProperty/pm25"}
        << 0;
    QTest::newRow("positions transposed") << 4 << 3 << QStringList{"/ImageGeometry/latitude_BWD"} << none << -300;
    QTest::newRow("a quantity transposed") << 4 << 3 << QStringList{"/AerosolProperty/pm25"} << none << -300;
}

void TstT2L2CAIAERPProduct::recordsOfTenValuesPerPixel()
{
    // Ten values per pixel, pixel after pixel: [pixels][10] holds them as
    // well as [lines][pixels][10].
    const QMap<QString, QByteArray> written = imagesRead(record(product()));
    // Without this, two failed reads could compare as equal empty maps.
    QVERIFY(!written.isEmpty());
    Fixture::T2L2AERPProduct p = product();
    for (const char *d : {"/AerosolProperty/aotFine", "/AerosolProperty/aotCoarse", "/AerosolProperty/aotSea"})
        p.edits.pixelRows.insert(d);
    auto r = record(p);
    QVERIFY(r);
    // The twelve rows of ten hold the same 120 values in the same order, so the images have to
    // match byte for byte.
    QCOMPARE(readProduct(*r).result, 0);
    QCOMPARE(filesOf(r->storagePath), written);
}

void TstT2L2CAIAERPProduct::countsMustAgreeWithTheLists()
{
    QFETCH(int, pixels);
    QFETCH(int, lines);
    QFETCH(QStringList, transposed);
    QFETCH(QStringList, flat);
    QFETCH(int, result);
    // The images of the product as written.
    const QMap<QString, QByteArray> written = imagesRead(record(product()));
    QVERIFY(!written.isEmpty());
    Fixture::T2L2AERPProduct p = product();
    // The counts as the file gives them; the lists stay 3 lines of 4.
    p.counts = {{"/FrameAttribute/numPixel", pixels}, {"/FrameAttribute/numLine", lines}};
    for (const QString &t : transposed)
        p.edits.transposed.insert(t);
    for (const QString &f : flat)
        p.edits.flat.insert(f);
    auto r = record(p);
    QVERIFY(r);
    QCOMPARE(readProduct(*r).result, result);
    // A refused product leaves its directory empty, which shows that the sizes are checked before
    // any image is written.
    if (result == 0)
        QCOMPARE(filesOf(r->storagePath), written);
    else
        QCOMPARE(entries(r->storagePath), QStringList());
}

void TstT2L2CAIAERPProduct::cancelAfterTheImages()
{
    auto r = record(product());
    QVERIFY(r);
    // Cancels when progress reaches 39; no later progress value may follow, and the images already
    // written stay.
    const Run run = readProduct(*r, 39);
    QCOMPARE(run.result, -500);
    QCOMPARE(run.progress.last(), 39);
    // The images are written while the observed data are read.
    QCOMPARE(entries(r->storagePath).size(), 7);
}

void TstT2L2CAIAERPProduct::registersAndReloads_data()
{
    addCopyAndLinkRows();
}

void TstT2L2CAIAERPProduct::registersAndReloads()
{
    QFETCH(bool, copy);
    const QString path = m_ws.input(Fixture::t2CaiL2FileName("AERP"));
    QVERIFY(Fixture::writeT2L2AERP(path, product()));
    // No metadata file.
    std::unique_ptr<TalirData::ProductMng> again;
    registerAndReload(path, copy, FULL_PROGRESS, FILES, again);
    // A failed check inside the helper returns only from the helper, so this test has to stop by
    // itself before it uses the reloaded library.
    if (QTest::currentTestFailed())
        return;
    // The cast checks that the reload rebuilt a record of this product's own class and not just
    // some product.
    auto *r = dynamic_cast<T2L2CAIAERPProductInfo *>(again->products.first());
    QVERIFY(r);
    QCOMPARE(r->pass, 12);
    QCOMPARE(r->frameNum, 5);
    QCOMPARE(int(r->Level), 3);
    QCOMPARE(r->startDate, QStringLiteral("2019/06/01 03:04:05.678"));
    // The restored record finds its images as a new one does.
    QCOMPARE(QStringList(r->dispItemList.toList()), ITEMS);
    for (int p = 0; p < ITEMS.size(); ++p)
        QCOMPARE(r->getOutputFilePath(ITEMS[p]), r->storagePath + "/" + FILES[p]);
}

// The class is declared in this source file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TstT2L2CAIAERPProduct)
#include "tst_t2l2caiaerpproduct.moc"
