// The second-satellite imager level 1A product (types 13, 14 and 15):
// catalogue values by view, the band sizes, the band images over the
// geolocation of each band (checked against positions solved directly), the
// read failures, a cancel, the metadata file and the library's registration
// and reload, the common view (15) included.

#include "TalirData/T2L1ACAIProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include "Cai2Fixture.h"
#include "Cai2ImgTestSupport.h"
#include "T2L1ACAIFixture.h"

#include <QtTest>

#include <cmath>
#include <map>

using TalirData::T2L1ACAIProductInfo;
using namespace Cai2ImgTest;

namespace {

// Time in seconds at which the product's lines begin. orbit() and product() must both use it,
// because the orbit is placed so that the satellite has gone 20 degrees past the equator at this
// moment.
const double kStart = 5000.0;
// Lookup cells of this size: grid points at least 0.1 degree inside one
// belong to it beyond doubt.
const double kCell = 0.5;

// A forward orbit from latitude 20 on the meridian 30 E, two seconds per
// fine line (about 0.13 degree along the track).
Fixture::Cai2Orbit orbit()
{
    Fixture::Cai2Orbit o;
    o.lonDeg = 30.0;
    // 20 degrees are 0.349 radians; divided by the orbit's angular rate they give the seconds
    // needed from the equator to there, so the crossing is set that long before kStart.
    o.equatorTime = kStart - 20.0 / (180.0 / M_PI) / o.rate;
    return o;
}

// Built anew and returned by value on every call, so a test may change sizes, bands or edits of
// its copy without touching what another test writes.
Fixture::T2L1ACAIProduct product()
{
    Fixture::T2L1ACAIProduct p = Fixture::T2L1ACAIProduct::make(orbit(), 24, kStart, 2.0, 2056, 1024, 6);
    // A few pixels invalid, in both kinds.
    p.image = [](int band, int line, int pixel) {
        if (line == 3 && pixel % 100 == 1)
            return short(pixel % 200 == 1 ? -999 : -998);
        return short(band * 1000 + ((line - 1) * 7 + pixel) % 997);
    };
    return p;
}

// 25, then 30 + 7k to 36 + 7k (even values) for k = 0 to 4, then 69.
QVector<int> fullProgress(int bands)
{
    QVector<int> own{25};
    // Five bands give 30 to 64 in steps that start 7 apart. With no bands, as for the common view,
    // the loop adds nothing and just 25 and 69 remain.
    for (int k = 0; k < bands; ++k)
        own << 30 + 7 * k << 32 + 7 * k << 34 + 7 * k << 36 + 7 * k;
    own.append(69);
    return Fixture::readProgress(own);
}

QString viewName(int type)
{
    // Any type but 13 and 14 falls to 'C', so a caller has to pass 13, 14 or 15 for the name to
    // agree with its record.
    return Fixture::t2CaiL1AFileName(type == 13 ? 'F' : type == 14 ? 'B' : 'C');
}

// Checks the image of a band against its pixels' positions solved here:
// every grid point at least 0.1 degree inside a lookup cell that holds
// pixels takes the value of its nearest pixel in that cell (near ties are
// not judged), and no grid point outside the cells that hold pixels has
// data. Returns the number of grid points judged.
int checkBand(const QVector<short> &grid, const Fixture::T2L1ACAIProduct &p, int band)
{
    // This has to be the orbit product() was made with; with another one the positions solved here
    // would no longer be those the written satellite samples describe.
    const Fixture::Cai2Orbit o = orbit();
    const Fixture::Cai2Geometry geometry = Fixture::Cai2Geometry::nadirFan();
    const int lines = p.lines(band);
    const int pixels = p.pixels(band);
    std::vector<double> lat(size_t(lines) * size_t(pixels)), lon(lat.size());
    std::map<std::pair<int, int>, std::vector<int>> cells;
    for (int l = 1; l <= lines; ++l) {
        for (int px = 1; px <= pixels; ++px) {
            const size_t k = size_t(l - 1) * size_t(pixels) + size_t(px - 1);
            // A pixel whose line of sight gives no ground point ends the check with -1, which the
            // caller's lower limit on the result turns into a failure.
            if (!Fixture::cai2GroundPoint(o, geometry, band, px, p.lineTime(band, l), lat[k], lon[k]))
                return -1;
            // Keys count cells from the south pole and the 180 degree meridian. Latitude 20.3 and
            // longitude 30.7 give 110.3 / 0.5 = 220 and 210.7 / 0.5 = 421 after rounding down.
            cells[{int(std::floor((lat[k] + 90.0) / kCell)), int(std::floor((lon[k] + 180.0) / kCell))}].push_back(
                int(k));
        }
    }
    int judged = 0;
    for (const auto &cell : cells) {
        // Offsets 0.1 to 0.4 lie inside the 0.5 degree cell. The offsets 0 and 0.5 lie on its
        // edges, where rounding could put a grid point into either neighbour, so they are left
        // out.
        for (int a = 1; a <= 4; ++a) {
            for (int c = 1; c <= 4; ++c) {
                const double pLat = cell.first.first * kCell - 90.0 + a * 0.1;
                const double pLon = cell.first.second * kCell - 180.0 + c * 0.1;
                // The distance is plain hypot in degrees of latitude and longitude, without
                // scaling longitude by the cosine. The runner-up is kept as well, to recognise
                // ties.
                double best = 1e9, second = 1e9;
                int nearest = -1;
                for (const int k : cell.second) {
                    const double d = std::hypot(lat[size_t(k)] - pLat, lon[size_t(k)] - pLon);
                    if (d < best) {
                        second = best;
                        best = d;
                        nearest = k;
                    } else if (d < second) {
                        second = d;
                    }
                }
                // Two pixels almost equally far away may be ordered differently by rounding in the
                // reader and here, so neither choice is held against it. A cell with a single
                // pixel leaves second at 1e9 and is judged.
                if (second - best < 1e-6)
                    continue;
                const short v = p.value(band, nearest / pixels + 1, nearest % pixels + 1);
                // An invalid nearest pixel must leave the grid point without data; the reader may
                // not fall back on the next valid pixel.
                const short expected = v == -999 || v == -998 ? short(-9999) : v;
                // For latitude 20.1 and longitude 30.2 this is row 699, column 2102, element 699 *
                // 3600 + 2102 = 2518502. cellOf() rounds, so the small errors of adding tenths do
                // not shift the element.
                const short got = grid[cellOf(pLat, pLon)];
                if (got != expected) {
                    qWarning() << "band" << band << "grid point" << pLat << pLon << "holds" << got << "not" << expected;
                    return -1;
                }
                ++judged;
            }
        }
    }
    // The second pass goes over the whole globe, because the loop above looks just at cells that
    // hold pixels and would not notice data written elsewhere.
    for (int j = 0; j < 1800; ++j) {
        for (int i = 0; i < 3600; ++i) {
            if (grid[j * 3600 + i] == -9999)
                continue;
            // Row 0 is latitude 90 and column 0 longitude -180, the reverse of cellOf().
            const double pLat = 90.0 - 0.1 * j, pLon = -180.0 + 0.1 * i;
            bool inside = false;
            // A grid point such as latitude 20.5 lies on the edge of two cells. It is tried a hair
            // below and a hair above, so data there counts as inside when either cell holds
            // pixels.
            for (const double e : {-1e-9, 1e-9})
                inside = inside
                    || cells.count({int(std::floor((pLat + e + 90.0) / kCell)), int(std::floor((pLon + e + 180.0) / kCell))});
            if (!inside) {
                qWarning() << "band" << band << "data at" << pLat << pLon << "away from every pixel";
                return -1;
            }
        }
    }
    return judged;
}

} // namespace

// Qt Test runs initTestCase() once and init() before every test function and every data row, so a
// row can rely on a freshly prepared workspace and must not rely on files of the row before.
class TstT2L1ACAIProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QVERIFY(m_ws.startFunction()); }
    void constructorValues_data();
    void constructorValues();
    void initByView_data();
    void initByView();
    void initRefusesOtherTypes();
    void sizesOfTheBands();
    void writesTheBandsOfAView_data();
    void writesTheBandsOfAView();
    void readFailures_data();
    void readFailures();
    void layoutsOfTheBandImages_data();
    void layoutsOfTheBandImages();
    void cancelInBandTwo();
    void metaDataRoundTrip();
    void metaDataReading_data();
    void metaDataReading();
    void registersAndReloads_data();
    void registersAndReloads();

private:
    // Writes p under the file name of the view and initialises a record on it. The result is null
    // when the writing or init() fails, so it has to be tested before use; imagesRead() does that
    // itself.
    std::unique_ptr<T2L1ACAIProductInfo> record(int type, const Fixture::T2L1ACAIProduct &p)
    {
        const QString path = m_ws.input(viewName(type));
        if (!p.write(path))
            return nullptr;
        return initialised(std::make_unique<T2L1ACAIProductInfo>(TalirData::ProductType(type)), path);
    }
    // The base directory stays the same for the whole run, while the folder for input files is set
    // again by each init().
    Workspace m_ws;
};

void TstT2L1ACAIProduct::initTestCase()
{
    // Must come first, as it sets the base directory below which the parameter files are written
    // and which the relative paths "lib" and "param" of the records start from.
    QVERIFY(m_ws.setUp());
    // The reader has to sort pixels into the same cells as checkBand(), since the nearest pixel is
    // sought within one cell. The setting is shared by all records and holds for every test that
    // follows.
    TalirData::ProductSetting::getData()->intervalT2L1ACAI = kCell;
    // The records' tool-kit parameter directory.
    QVERIFY(Fixture::Cai2ParameterFiles().write(m_ws.base + "/param"));
}

void TstT2L1ACAIProduct::constructorValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("viewer");
    QTest::newRow("forward") << 13 << true;
    QTest::newRow("backward") << 14 << true;
    // The common view has no bands of its own, as initByView() shows, and is the one of the three
    // types that is not shown in the viewer.
    QTest::newRow("common") << 15 << false;
}

void TstT2L1ACAIProduct::constructorValues()
{
    QFETCH(int, type);
    QFETCH(bool, viewer);
    T2L1ACAIProductInfo r{TalirData::ProductType(type)};
    QCOMPARE(int(r.ProductType), type);
    QCOMPARE(r.satelliteName, QStringLiteral("TALIR2"));
    QCOMPARE(r.sensorName, QStringLiteral("CAI2"));
    QCOMPARE(int(r.Level), 1);
    QCOMPARE(r.dispItem, QString::fromUtf8("画像データ"));
    QVERIFY(r.dispItemList.isEmpty());
    // Left to init().
    QCOMPARE(int(r.band), 6);
    QVERIFY(r.code.isEmpty());
    QVERIFY(r.bandList.isEmpty());
    // The band number is written without padding here, unlike the level 1B paths, where band 3 is
    // band03.
    QCOMPARE(QString::asprintf(r.m_bandFormat, 7), QStringLiteral("/ImageData/band7"));
    QCOMPARE(r.m_inValList, (QVector<short>{-999, -998}));
    QCOMPARE(r.m_startDatePath, QStringLiteral("/Metadata/startDate"));
    QCOMPARE(r.isShowViewerProduct(), viewer);
    TalirData::ProductInfo *base = &r;
    // The library hands out its records as ProductInfo pointers, and registersAndReloads() gets
    // back to the class by this same cast.
    QVERIFY(dynamic_cast<T2L1ACAIProductInfo *>(base));
}

void TstT2L1ACAIProduct::initByView_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QChar>("view");
    // The number of the BandType value that init() derives from the view: 5 forward, 4 backward, 3
    // common.
    QTest::addColumn<int>("band");
    QTest::addColumn<QVector<int>>("bands");
    QTest::newRow("F") << 13 << QChar('F') << 5 << QVector<int>{1, 2, 3, 4, 5};
    QTest::newRow("B") << 14 << QChar('B') << 4 << QVector<int>{6, 7, 8, 9, 10};
    QTest::newRow("C") << 15 << QChar('C') << 3 << QVector<int>{};
}

void TstT2L1ACAIProduct::initByView()
{
    QFETCH(int, type);
    QFETCH(QChar, view);
    QFETCH(int, band);
    QFETCH(QVector<int>, bands);
    const QString name = Fixture::t2CaiL1AFileName(view, "20190602", 345, 67, "XY12");
    // The type has to follow from the file name alone, which is what a caller with nothing but a
    // path can go by.
    QCOMPARE(TalirData::CommonUtil::judgeProdType(name), TalirData::ProductType(type));
    T2L1ACAIProductInfo r{TalirData::ProductType(type)};
    r.fileName = name;
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), 0);
    QCOMPARE(int(r.band), band);
    QCOMPARE(r.bandList, bands);
    QCOMPARE(r.pass, 345);
    QCOMPARE(r.scene, 67);
    // Level 1A names carry a scene and no frame, so the frame number keeps its "not set" value;
    // for level 1B it is the other way round.
    QCOMPARE(r.frameNum, -999);
    QCOMPARE(r.code, QStringLiteral("XY12"));
    // The date 20190602 becomes the folders 2019/06/02, followed by the file name up to its first
    // dot. init() also creates the directory.
    QCOMPARE(r.storagePath, "lib/2019/06/02/" + name.left(name.indexOf('.')));
    QVERIFY(QFileInfo(r.storagePath).isDir());
}

void TstT2L1ACAIProduct::initRefusesOtherTypes()
{
    T2L1ACAIProductInfo r{TalirData::T2L1BCAI};
    // The name is a valid forward one, so the refusal can come from the record's type alone. It
    // must happen before anything is set or created, hence the look at the untouched fields and
    // the empty library.
    r.fileName = viewName(13);
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), -100);
    QVERIFY(r.code.isEmpty() && r.bandList.isEmpty() && r.storagePath.isEmpty());
    QCOMPARE(entries("lib"), QStringList());
}

void TstT2L1ACAIProduct::sizesOfTheBands()
{
    Fixture::T2L1ACAIProduct p = product();
    p.pixels500 = 2048;
    p.lines500 = 1000;
    p.pixels1km = 1024;
    p.lines1km = 500;
    // Only the four size values matter to this test, so no band is asked for in the file.
    p.bands.clear();
    const QString path = m_ws.input("sizes.h5");
    QVERIFY(p.write(path));
    const hid_t id = TalirData::fileOpenHdf(path);
    QVERIFY(id >= 0);
    for (int type : {13, 14, 15}) {
        T2L1ACAIProductInfo r{TalirData::ProductType(type)};
        r.band = type == 13 ? TalirData::BandType::FWD : type == 14 ? TalirData::BandType::BWD : TalirData::BandType::COMMON;
        // init() is not called here, so the view is set by hand. The band list has to exist before
        // the sizes are read, because the maps get entries for the listed bands.
        r.setBand();
        QCOMPARE(r.getPixelLineNum(id), 0);
        QCOMPARE(r.m_pixels_500, 2048);
        QCOMPARE(r.m_lines_1km, 500);
        if (type == 15) {
            // The sizes themselves are read for the common view too, but with an empty band list
            // there is nothing to enter in the maps.
            QVERIFY(r.m_pixelsMap.isEmpty() && r.m_linesMap.isEmpty());
            continue;
        }
        // Fine bands are 1 to 4 or 6 to 9, so fine and fine + 3 are the first and last of them;
        // band 5 or 10 is the coarse one.
        const int fine = type == 13 ? 1 : 6;
        const int coarse = type == 13 ? 5 : 10;
        QCOMPARE(r.m_pixelsMap.value(fine), 2048);
        QCOMPARE(r.m_linesMap.value(fine), 1000);
        QCOMPARE(r.m_pixelsMap.value(fine + 3), 2048);
        QCOMPARE(r.m_pixelsMap.value(coarse), 1024);
        QCOMPARE(r.m_linesMap.value(coarse), 500);
    }
    TalirData::fileCloseHdf(id);
}

void TstT2L1ACAIProduct::writesTheBandsOfAView_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("forward") << 13;
    QTest::newRow("backward") << 14;
}

void TstT2L1ACAIProduct::writesTheBandsOfAView()
{
    QFETCH(int, type);
    const Fixture::T2L1ACAIProduct p = product();
    auto r = record(type, p);
    QVERIFY(r);
    const Run run = readProduct(*r);
    QCOMPARE(run.result, 0);
    QCOMPARE(run.progress, fullProgress(5));
    QCOMPARE(r->startDate, QStringLiteral("2019/06/01 03:04:05.678"));
    QCOMPARE(r->endDate, QStringLiteral("2019/06/01 03:10:00.000"));
    QStringList files;
    for (const int b : r->bandList)
        files << QStringLiteral("band%1_image.bin").arg(b);
    // entries() sorts names as text, where "band10_image.bin" comes before "band6_image.bin", so
    // the backward list in band order would not match.
    files.sort();
    QCOMPARE(entries(r->storagePath), files);
    for (const int b : r->bandList) {
        const Fixture::GridImage image = Fixture::readGridImage(r->GetImageBinFileName(b));
        QVERIFY(image.ok);
        // 16-bit images.
        QCOMPARE(image.declared, quint32(3600 * 1800 * 2));
        const int judged = checkBand(image.values<short>(), p, b);
        // A mismatch returns -1, and the limit of 100 also keeps the test from passing when hardly
        // any grid point was compared.
        QVERIFY2(judged > 100, qPrintable(QStringLiteral("band %1: %2").arg(b).arg(judged)));
    }
}

void TstT2L1ACAIProduct::readFailures_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QVector<int>>("progress");
    // All five band images are checked before the first is written. That is why a fault in band 5
    // stops at the same progress as one in band 1.
    const QVector<int> images{20, 21, 22, 23, 24, 25};
    // Each of these holds a single value, so one element short means an empty dataset.
    for (const char *d : {"/SceneAttribute/pixels_500", "/SceneAttribute/lines_500", "/SceneAttribute/pixels_1km",
                          "/SceneAttribute/lines_1km"}) {
        QTest::newRow(qPrintable(QString(d) + " missing")) << d << false << "param" << QVector<int>{20};
        QTest::newRow(qPrintable(QString(d) + " empty")) << d << true << "param" << QVector<int>{20};
    }
    for (const char *d : {"/Metadata/startDate", "/Metadata/endDate"}) {
        QTest::newRow(qPrintable(QString(d) + " missing")) << d << false << "param" << QVector<int>{20, 21};
        QTest::newRow(qPrintable(QString(d) + " empty")) << d << true << "param" << QVector<int>{20, 21};
    }
    for (const char *d : {"/ImageData/band1", "/ImageData/band5"}) {
        QTest::newRow(qPrintable(QString(d) + " missing")) << d << false << "param" << images;
        QTest::newRow(qPrintable(QString(d) + " short")) << d << true << "param" << images;
    }
    // The geolocation of the first band fails.
    QTest::newRow("satellite samples missing") << "/SatelliteGeometry/satPos_ECR" << false << "param"
                                               << images + QVector<int>{30};
    QTest::newRow("no parameter files") << "" << false << "nowhere" << images + QVector<int>{30};
}

void TstT2L1ACAIProduct::readFailures()
{
    QFETCH(QString, dataset);
    QFETCH(bool, cut);
    QFETCH(QString, parameters);
    QFETCH(QVector<int>, progress);
    Fixture::T2L1ACAIProduct p = product();
    // Satellite geometry is left out through the product's own list, other datasets through edits,
    // where cut picks one element short over absent. The row with an empty name leaves the file
    // whole, so that the parameter directory alone causes the failure.
    if (dataset.startsWith("/SatelliteGeometry"))
        p.omit.append(dataset);
    else if (!dataset.isEmpty())
        (cut ? p.edits.shortByOne : p.edits.omit).insert(dataset);
    auto r = record(13, p);
    QVERIFY(r);
    // Replaces the directory set by record() after init() and before the read sequence, which is
    // where the tool-kit files are needed.
    r->parameterPath = parameters;
    expectFailedRead(*r, -300, progress);
}

void TstT2L1ACAIProduct::layoutsOfTheBandImages_data()
{
    QTest::addColumn<QStringList>("flat");
    QTest::addColumn<QStringList>("transposed");
    QTest::addColumn<int>("result");
    const QStringList none;
    // As one list of all the pixels, in their order: the same images.
    QTest::newRow("fine and coarse bands flat") << QStringList{"/ImageData/band2", "/ImageData/band5"} << none << 0;
    // A transposed image has the right number of values but the wrong shape, so the count alone
    // may not decide.
    QTest::newRow("a band transposed") << none << QStringList{"/ImageData/band3"} << -300;
}

void TstT2L1ACAIProduct::layoutsOfTheBandImages()
{
    QFETCH(QStringList, flat);
    QFETCH(QStringList, transposed);
    QFETCH(int, result);
    // The reference images come from the unchanged product. imagesRead() removes the storage
    // directory afterwards, since the second record has the same file name and therefore the same
    // directory.
    const QMap<QString, QByteArray> written = imagesRead(record(13, product()));
    QCOMPARE(written.size(), 5);
    Fixture::T2L1ACAIProduct p = product();
    for (const QString &f : flat)
        p.edits.flat.insert(f);
    for (const QString &t : transposed)
        p.edits.transposed.insert(t);
    auto r = record(13, p);
    QVERIFY(r);
    QCOMPARE(readProduct(*r).result, result);
    if (result == 0)
        QCOMPARE(filesOf(r->storagePath), written);
}

void TstT2L1ACAIProduct::cancelInBandTwo()
{
    auto r = record(14, product());
    QVERIFY(r);
    // 39 is the second value of k = 1, which for the backward view is band 7. Band 6 is finished
    // by then and keeps its file, while band 7 must leave none behind.
    const Run run = readProduct(*r, 32 + 7);
    QCOMPARE(run.result, -500);
    QCOMPARE(run.progress.last(), 39);
    QCOMPARE(entries(r->storagePath), QStringList{"band6_image.bin"});
}

void TstT2L1ACAIProduct::metaDataRoundTrip()
{
    // Written by a forward record and read by a backward one: the file holds the four sizes and no
    // view, so the bands come from the reading record.
    T2L1ACAIProductInfo w{TalirData::T2L1ACAI_FWD};
    w.storagePath = m_ws.inputs;
    w.m_pixels_500 = 2056;
    w.m_lines_500 = 4000;
    w.m_pixels_1km = 1024;
    w.m_lines_1km = 2000;
    QCOMPARE(w.WriteMetaData(), 0);
    QFile f(m_ws.input("prodInfo.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<doc>\n    <pixels_500>2056</pixels_500>\n    <lines_500>4000</lines_500>\n"
                                     "    <pixels_1km>1024</pixels_1km>\n    <lines_1km>2000</lines_1km>\n</doc>\n"));
    T2L1ACAIProductInfo r{TalirData::T2L1ACAI_BWD};
    r.storagePath = m_ws.inputs;
    // Has to be set before ReadMetaData(), which builds the band list and the size maps from it;
    // band 8 then gets the fine sizes and band 10 the coarse ones.
    r.band = TalirData::BandType::BWD;
    QCOMPARE(r.ReadMetaData(), 0);
    QCOMPARE(r.bandList, (QVector<int>{6, 7, 8, 9, 10}));
    QCOMPARE(r.m_pixelsMap.value(8), 2056);
    QCOMPARE(r.m_linesMap.value(8), 4000);
    QCOMPARE(r.m_pixelsMap.value(10), 1024);
    QCOMPARE(r.m_linesMap.value(10), 2000);
    // A storage directory that does not exist is reported with -404.
    w.storagePath = m_ws.input("missing");
    QCOMPARE(w.WriteMetaData(), -404);
}

void TstT2L1ACAIProduct::metaDataReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("pixels500");
    QTest::addColumn<QString>("start");
    QTest::newRow("dates when present") << QByteArray("<doc><pixels_500>5</pixels_500><startDate>2019/06/01 "
                                                      "00:00:00.000</startDate><endDate>x</endDate></doc>")
                                        << 0 << 5 << "2019/06/01 00:00:00.000";
    QTest::newRow("no dates: the list's stay") << QByteArray("<doc><lines_1km>2</lines_1km></doc>") << 0 << 0
                                               << "from the list";
    QTest::newRow("root not doc") << QByteArray("<x/>") << -403 << 0 << "from the list";
    // Empty content means that metaDataReading() writes no file at all, so this row needs a folder
    // without a prodInfo.xml from an earlier row.
    QTest::newRow("missing file") << QByteArray() << -403 << 0 << "from the list";
}

void TstT2L1ACAIProduct::metaDataReading()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(int, pixels500);
    QFETCH(QString, start);
    if (!content.isEmpty())
        QVERIFY(Fixture::writeBytes(m_ws.input("prodInfo.xml"), content));
    T2L1ACAIProductInfo r{TalirData::T2L1ACAI_FWD};
    r.storagePath = m_ws.inputs;
    r.band = TalirData::BandType::FWD;
    // A marker that no file contains: if it is still there afterwards, the reading left the date
    // alone.
    r.startDate = QStringLiteral("from the list");
    QCOMPARE(r.ReadMetaData(), result);
    QCOMPARE(r.startDate, start);
    if (result == 0) {
        QCOMPARE(r.m_pixels_500, pixels500);
        // The default -1 tells a band absent from the map from one entered with size 0, which is
        // what the row without pixels_500 expects.
        QCOMPARE(r.m_pixelsMap.value(1, -1), pixels500);
    }
}

void TstT2L1ACAIProduct::registersAndReloads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("copy");
    QTest::newRow("forward by copy") << 13 << true;
    QTest::newRow("backward by link") << 14 << false;
    QTest::newRow("common by copy") << 15 << true;
    QTest::newRow("common by link") << 15 << false;
}

void TstT2L1ACAIProduct::registersAndReloads()
{
    QFETCH(int, type);
    QFETCH(bool, copy);
    const Fixture::T2L1ACAIProduct p = product();
    const QString path = m_ws.input(viewName(type));
    QVERIFY(p.write(path));
    // For the common view the list is empty, so its storage directory is expected to hold
    // prodInfo.xml and, when copied, the product file, but no image.
    const QVector<int> bands = type == 13 ? QVector<int>{1, 2, 3, 4, 5}
                             : type == 14 ? QVector<int>{6, 7, 8, 9, 10}
                                          : QVector<int>{};
    QStringList files{"prodInfo.xml"};
    for (const int b : bands)
        files << QStringLiteral("band%1_image.bin").arg(b);
    std::unique_ptr<TalirData::ProductMng> again;
    registerAndReload(path, copy, fullProgress(bands.size()), files, again);
    // A failed check in registerAndReload() returns from that function alone. Going on here could
    // use a library that is null or has no record.
    if (QTest::currentTestFailed())
        return;
    auto *r = dynamic_cast<T2L1ACAIProductInfo *>(again->products.first());
    QVERIFY(r);
    QCOMPARE(int(r->ProductType), type);
    QCOMPARE(r->bandList, bands);
    QCOMPARE(r->m_pixels_500, p.pixels500);
    QCOMPARE(r->m_lines_500, p.lines500);
    QCOMPARE(r->m_pixels_1km, p.pixels1km);
    QCOMPARE(r->m_lines_1km, p.lines1km);
    QCOMPARE(r->m_pixelsMap.size(), bands.size());
    for (const int b : bands) {
        QCOMPARE(r->m_pixelsMap.value(b), p.pixels(b));
        QCOMPARE(r->m_linesMap.value(b), p.lines(b));
    }
    QCOMPARE(r->isShowViewerProduct(), type != 15);
    QCOMPARE(r->code, QStringLiteral("C1AF"));
    QCOMPARE(r->scene, 7);
    // Kept in a variable because r belongs to the library and must not be used once DelProduct()
    // has removed the product.
    const QString storage = r->storagePath;
    QVERIFY(again->DelProduct(QFileInfo(path).fileName()));
    QVERIFY(!QFileInfo::exists(storage));
}

// Supplies main() and runs the slots. The moc output is included below it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TstT2L1ACAIProduct)
#include "tst_t2l1acaiproduct.moc"
