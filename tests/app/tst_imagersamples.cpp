// The imager sample files of both satellites that scripts/run.sh puts into
// the ready base directory: as in real scenes, neighbouring pixels lie closer
// together than the grid interval of their product kind in the shipped
// settings, so that every lookup cell inside a scene holds a pixel; and the
// first satellite's scenes, registered, fill their part of the global grid
// without empty stripes.

#include "SamplesTestSupport.h"

#include "GridImageFile.h"
#include "TalirData/CommonUtil.h"
#include "TalirData/LatLonMap.h"
#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/TlkWrapper.h"
#include "TalirData/TlkWrapperCai2.h"

#include <QDirIterator>
#include <QtTest>

#include <cmath>

using TalirData::ProductType;

namespace {

// The positions of one image of a product, line after line.
struct Raster {
    QString what;
    int lines = 0;
    int pixels = 0;
    QVector<double> lat;
    QVector<double> lon;
};

bool missing(double v)
{
    return !std::isfinite(v) || v == -999.0;
}

// The largest step between neighbouring pixels (along a line and from line
// to line), in degrees of latitude or longitude, whichever is larger.
double largestStep(const Raster &r)
{
    double worst = 0.0;
    const auto step = [&](qint64 a, qint64 b) {
        if (missing(r.lat.at(a)) || missing(r.lon.at(a)) || missing(r.lat.at(b)) || missing(r.lon.at(b)))
            return;
        double dlon = std::fabs(r.lon.at(a) - r.lon.at(b));
        if (dlon > 180.0)
            dlon = 360.0 - dlon;
        worst = std::max({worst, std::fabs(r.lat.at(a) - r.lat.at(b)), dlon});
    };
    for (int l = 0; l < r.lines; ++l) {
        for (int p = 0; p < r.pixels; ++p) {
            const qint64 at = qint64(l) * r.pixels + p;
            if (p + 1 < r.pixels)
                step(at, at + 1);
            if (l + 1 < r.lines)
                step(at, at + r.pixels);
        }
    }
    return worst;
}

// A position pair of datasets of lines x pixels.
bool readPair(hid_t f, const char *latPath, const char *lonPath, const QString &what, QVector<Raster> &out)
{
    Raster r;
    r.what = what;
    QVector<qint64> dims;
    QVector<float> lat, lon;
    if (TalirData::tlkfuncReadDims(f, latPath, dims) != 0 || dims.size() != 2
        || TalirData::tlkfuncReadr4(f, latPath, lat) != 0 || TalirData::tlkfuncReadr4(f, lonPath, lon) != 0)
        return false;
    r.lines = int(dims.at(0));
    r.pixels = int(dims.at(1));
    if (lat.size() != qint64(r.lines) * r.pixels || lon.size() != lat.size())
        return false;
    for (int i = 0; i < lat.size(); ++i) {
        r.lat << double(lat.at(i));
        r.lon << double(lon.at(i));
    }
    out << r;
    return true;
}

// The positions of every image the product kind places on the grid: the
// geolocation datasets, or for level 1A the geolocation of each band from
// the sensor parameter files.
bool positionsOf(const QString &path, ProductType type, const QString &parameters, QVector<Raster> &out)
{
    const hid_t f = TalirData::fileOpenHdf(path);
    if (f < 0)
        return false;
    bool ok = true;
    switch (type) {
    case TalirData::T1L1BCAI:
    case TalirData::T1L2CAI_CLDM:
        ok = readPair(f, "/Data/geolocation/latitude", "/Data/geolocation/longitude", QStringLiteral("pixels"), out);
        break;
    case TalirData::T2L1BCAI:
    case TalirData::T2L2CAI_CLDD:
    case TalirData::T2L2CAI_AERP:
        ok = readPair(f, "/ImageGeometry/latitude_FWD", "/ImageGeometry/longitude_FWD", QStringLiteral("FWD"), out)
            && readPair(f, "/ImageGeometry/latitude_BWD", "/ImageGeometry/longitude_BWD", QStringLiteral("BWD"),
                        out);
        break;
    case TalirData::T2L1ACAI_FWD:
    case TalirData::T2L1ACAI_BWD: {
        int lines500 = 0, pixels500 = 0, lines1km = 0, pixels1km = 0;
        ok = TalirData::tlkfuncReadi4s(f, "/SceneAttribute/lines_500", lines500) == 0
            && TalirData::tlkfuncReadi4s(f, "/SceneAttribute/pixels_500", pixels500) == 0
            && TalirData::tlkfuncReadi4s(f, "/SceneAttribute/lines_1km", lines1km) == 0
            && TalirData::tlkfuncReadi4s(f, "/SceneAttribute/pixels_1km", pixels1km) == 0;
        const int first = type == TalirData::T2L1ACAI_FWD ? 1 : 6;
        for (int band = first; ok && band < first + 5; ++band) {
            // The last band of a view is the coarse one.
            Raster r;
            r.what = QStringLiteral("band %1").arg(band);
            r.lines = band == first + 4 ? lines1km : lines500;
            r.pixels = band == first + 4 ? pixels1km : pixels500;
            TalirData::LatLonMap lookup(0.1);
            ok = TalirData::tlkfuncCai2Setlatlon(f, 1, 1, r.lines, r.pixels, band, parameters, r.lat, r.lon, lookup)
                    == 0
                && r.lat.size() == qint64(r.lines) * r.pixels;
            out << r;
        }
        break;
    }
    default:
        ok = false;
    }
    TalirData::fileCloseHdf(f);
    return ok;
}

// The grid interval of the shipped settings for a product kind; 0 for a
// kind that is no imager scene.
double intervalOf(ProductType type, const TalirData::ProductSetting &s)
{
    switch (type) {
    case TalirData::T1L1BCAI:
        return s.intervalTRB0;
    case TalirData::T1L2CAI_CLDM:
        return s.intervalCLDM;
    case TalirData::T2L1ACAI_FWD:
    case TalirData::T2L1ACAI_BWD:
        return s.intervalT2L1ACAI;
    case TalirData::T2L1BCAI:
        return s.intervalCL1B;
    case TalirData::T2L2CAI_CLDD:
        return s.intervalCLDD;
    case TalirData::T2L2CAI_AERP:
        return s.intervalAERP;
    default:
        return 0.0;
    }
}

// Cells without data between the first and the last cell with data of each
// grid row and of each grid column: a stripe left empty inside a scene.
int cellsLeftEmpty(const QVector<float> &v)
{
    int empty = 0;
    const auto scan = [&](int count, int length, auto at) {
        for (int k = 0; k < count; ++k) {
            int first = -1, last = -1;
            for (int i = 0; i < length; ++i) {
                if (v.at(at(k, i)) != -9999.0f) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            }
            for (int i = first + 1; first >= 0 && i < last; ++i)
                empty += v.at(at(k, i)) == -9999.0f ? 1 : 0;
        }
    };
    scan(1800, 3600, [](int row, int col) { return row * 3600 + col; });
    scan(3600, 1800, [](int col, int row) { return row * 3600 + col; });
    return empty;
}

} // namespace

class TstImagerSamples : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString samples() const { return QStringLiteral(TEST_BUILD_DIR "/samples"); }
    QString parameters() const { return base() + QStringLiteral("/tlkParameter"); }
    // Every sample file below the samples folder, sorted.
    QStringList sampleFiles() const
    {
        QStringList out;
        QDirIterator it(samples(), {QStringLiteral("*.h5")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

private slots:
    void initTestCase();
    void pixelsCloserThanTheGridInterval();
    void firstSatelliteScenesFillTheirCells();
};

void TstImagerSamples::initTestCase()
{
    QVERIFY(AppTest::makeBaseDir(base()));
    QVERIFY(AppTest::writeSamples(samples(), {parameters()}));
}

void TstImagerSamples::pixelsCloserThanTheGridInterval()
{
    const TalirData::ProductSetting *settings = TalirData::ProductSetting::getData();
    QVERIFY(settings);
    QStringList checked;
    QStringList coarse;
    for (const QString &path : sampleFiles()) {
        const ProductType type = TalirData::CommonUtil::judgeProdType(path);
        const double interval = intervalOf(type, *settings);
        if (interval <= 0.0)
            continue;
        QVector<Raster> rasters;
        QVERIFY2(positionsOf(path, type, parameters(), rasters), qPrintable(path));
        for (const Raster &r : qAsConst(rasters)) {
            const double step = largestStep(r);
            const QString where = QFileInfo(path).fileName() + QLatin1Char(' ') + r.what;
            QVERIFY2(r.lines > 1 && r.pixels > 1, qPrintable(where));
            if (!(step > 0.0 && step < interval))
                coarse << QStringLiteral("%1: neighbours %2 degree apart, grid interval %3")
                              .arg(where)
                              .arg(step, 0, 'f', 4)
                              .arg(interval);
        }
        checked << QFileInfo(path).fileName();
    }
    QVERIFY2(coarse.isEmpty(), qPrintable(coarse.join(QStringLiteral("\n"))));
    // Four first-satellite scenes, its cloud flags, and the second
    // satellite's two level 1A views, level 1B, cloud and aerosol products.
    QCOMPARE(checked.size(), 4 + 1 + 2 + 3);
}

void TstImagerSamples::firstSatelliteScenesFillTheirCells()
{
    TalirData::ProductMng library;
    QVERIFY(library.init(QStringLiteral("tlkParameter"), QStringLiteral("library")));
    int scenes = 0;
    QStringList striped;
    for (const QString &path : sampleFiles()) {
        if (TalirData::CommonUtil::judgeProdType(path) != TalirData::T1L1BCAI)
            continue;
        const int result = Fixture::registerFile(library, path, false);
        QVERIFY2(result == 0, qPrintable(path + QStringLiteral(": ") + QString::number(result)));
        TalirData::ProductInfo *p = library.GetProductList()->last();
        for (const int band : {1, 2, 3, 4}) {
            const QVector<float> v = Fixture::readGridImage(p->GetImageBinFileName(band)).values<float>();
            QCOMPARE(v.size(), 3600 * 1800);
            QVERIFY2(std::count_if(v.begin(), v.end(), [](float x) { return x != -9999.0f; }) > 0,
                     qPrintable(p->fileName));
            const int empty = cellsLeftEmpty(v);
            if (empty != 0)
                striped << QStringLiteral("%1 band %2: %3 empty cells inside the scene")
                               .arg(p->fileName)
                               .arg(band)
                               .arg(empty);
        }
        ++scenes;
    }
    QVERIFY2(striped.isEmpty(), qPrintable(striped.join(QStringLiteral("\n"))));
    QCOMPARE(scenes, 4);
}

QTEST_MAIN(TstImagerSamples)
#include "tst_imagersamples.moc"
