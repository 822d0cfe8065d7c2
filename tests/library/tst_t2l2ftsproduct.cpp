// The second-satellite spectrometer level 2 products SWPR (type 22), SWFP
// (23) and TCAP (24): registration by copy and by link, the image files they
// write with their known cells, the counts and sizes they refuse before
// writing anything, their progress and cancel steps, and a restart.

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T2L2FTSSWIRSWFPProductInfo.h"
#include "TalirData/T2L2FTSSWIRSWPRProductInfo.h"
#include "TalirData/T2L2FTSTIRTCAPProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "Fts2L2Fixture.h"
#include "FtsFixture.h"
#include "GridImageFile.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"

#include <QtTest>

#include <memory>

using TalirData::ProductInfo;
using TalirData::ProductMng;
using TalirData::T2L2FTSProductInfo;

namespace {

QString storageOf(const QString &name)
{
    return Fixture::storageOf(name, 11);
}

QStringList imagesIn(const QString &dir)
{
    return QDir(dir).entryList({"*.bin"}, QDir::Files, QDir::Name);
}

// The image files of a code, in the class's order.
QStringList filesOf(const QString &code)
{
    if (code == "SWPR")
        return {"XCO2.bin", "XCH4.bin", "XCO.bin"};
    if (code == "SWFP")
        return {"XCO2.bin", "XCH4.bin", "XCO.bin", "XH2O.bin"};
    return {"threshold.bin", "slicing.bin", "splitwindow.bin"};
}

int typeOf(const QString &code)
{
    return code == "SWPR" ? 22 : code == "SWFP" ? 23 : 24;
}

// The spec of a product at the known places whose fourth sounding has no
// valid value.
Fixture::Fts2L2Spec knownSpec(const QString &code)
{
    Fixture::Fts2L2Spec spec;
    spec.code = code;
    spec.lat = Fixture::fts2L2KnownLatitudes();
    spec.lon = Fixture::fts2L2KnownLongitudes();
    spec.value = [code](int q, int s, int layer) {
        if (s == 3)
            return code == "TCAP" ? -1.0f : -999.0f;
        return Fixture::fts2L2Value(code, q, s, layer);
    };
    return spec;
}

// Checks image q of a product: the known cells of soundings below placed
// hold their values, every other cell is no data.
void checkImage(const QString &path, const QString &code, int q, int placed = 3)
{
    const Fixture::GridImage image = Fixture::readGridImage(path);
    QVERIFY2(image.ok, qPrintable(path));
    int expectedCells = 0;
    if (code == "TCAP") {
        const QVector<signed char> v = image.values<signed char>();
        QCOMPARE(v.size(), 3600 * 1800);
        for (const auto &cell : Fixture::fts2L2KnownCells()) {
            if (cell.second < placed) {
                QCOMPARE(int(v[cell.first]), int(Fixture::fts2L2Value(code, q, cell.second, 0)));
                ++expectedCells;
            }
        }
        QCOMPARE(int(std::count(v.begin(), v.end(), 0)), 3600 * 1800 - expectedCells);
    } else {
        const QVector<float> v = image.values<float>();
        QCOMPARE(v.size(), 3600 * 1800);
        for (const auto &cell : Fixture::fts2L2KnownCells()) {
            if (cell.second < placed) {
                QCOMPARE(v[cell.first], Fixture::fts2L2Value(code, q, cell.second, 0));
                ++expectedCells;
            }
        }
        QCOMPARE(int(std::count(v.begin(), v.end(), -9999.0f)), 3600 * 1800 - expectedCells);
    }
}


} // namespace

class TstT2L2FTSProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void withoutProductSettings();
    void constructorValues();
    void registersAndRestores_data();
    void registersAndRestores();
    void cloudLevelsWithoutResult();
    void refusedBeforeAnyImage_data();
    void refusedBeforeAnyImage();
    void layoutsOfTheSameValues_data();
    void layoutsOfTheSameValues();
    void countBelowTheValues();
    void countZeroWritesEmptyImages();
    void noUsablePosition();
    void cancel_data();
    void cancel();
    void imagesAreThoseOfOneResamplingEach();

private:
    QString input(const Fixture::Fts2L2Spec &spec);

    QString m_base;
    QString m_in;
};

void TstT2L2FTSProduct::initTestCase()
{
    // Every test function reads the product settings of the base, in any
    // order and alone; the one without them takes them away for itself.
    m_base = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(Fixture::startBase(m_base));
}

void TstT2L2FTSProduct::init()
{
    m_in = Fixture::startCase(m_base, QTest::currentTestFunction());
    QVERIFY(!m_in.isEmpty());
}

QString TstT2L2FTSProduct::input(const Fixture::Fts2L2Spec &spec)
{
    const QString path = m_in + "/" + Fixture::t2l2ftsFileName(spec.code);
    return Fixture::writeFts2L2(path, spec) ? path : QString();
}

void TstT2L2FTSProduct::withoutProductSettings()
{
    // Without a settings instance the product is refused, nothing is
    // written and nothing crashes. The settings come back for the tests
    // after this one however it ends.
    struct Restore {
        QString base;
        ~Restore()
        {
            Fixture::writeProductSetting(base);
            TalirData::ProductSetting::getData();
        }
    } restore{m_base};
    QVERIFY(QFile::remove(m_base + "/config/productSetting.ini"));
    delete TalirData::ProductSetting::ins;
    TalirData::ProductSetting::ins = nullptr;
    QVERIFY(!TalirData::ProductSetting::getData());
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(input(knownSpec("SWPR")));
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), -300);
    QCOMPARE(imagesIn(r->storagePath), QStringList());
}

void TstT2L2FTSProduct::constructorValues()
{
    const struct {
        ProductInfo *p;
        int type;
        const char *code;
        int band;
        QStringList items;
    } rows[] = {
        {new TalirData::T2L2FTSSWIRSWPRProductInfo, 22, "SWPR", 1, {"XCO2", "XCH4", "XCO"}},
        {new TalirData::T2L2FTSSWIRSWFPProductInfo, 23, "SWFP", 1, {"XCO2", "XCH4", "XCO", "XH2O"}},
        {new TalirData::T2L2FTSTIRTCAPProductInfo, 24, "TCAP", 2,
         {QString::fromUtf8("閾値法による雲判別結果"), QString::fromUtf8("スライシング法による雲判別結果"),
          QString::fromUtf8("スプリットウィンドウ法による雲判別結果")}},
    };
    for (const auto &row : rows) {
        std::unique_ptr<ProductInfo> p(row.p);
        QCOMPARE(int(p->ProductType), row.type);
        QCOMPARE(p->code, QString::fromLatin1(row.code));
        QCOMPARE(p->satelliteName, QStringLiteral("TALIR2"));
        QCOMPARE(p->sensorName, QStringLiteral("FTS2"));
        QCOMPARE(int(p->Level), 3);
        QCOMPARE(int(p->band), row.band);
        QCOMPARE(p->dispItemList, row.items.toVector());
        QCOMPARE(p->dispItem, row.items.first());
        QVERIFY(!p->isShowViewerProduct());
        QCOMPARE(p->pass, -999);
        // No metadata: nothing is read or written.
        p->storagePath = m_in + "/missing";
        QCOMPARE(p->WriteMetaData(), 0);
        QCOMPARE(p->ReadMetaData(), 0);
        QVERIFY(!QFileInfo::exists(m_in + "/missing"));
    }
}

void TstT2L2FTSProduct::registersAndRestores_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("copy");
    for (const char *code : {"SWPR", "SWFP", "TCAP"}) {
        QTest::newRow(qPrintable(QString("%1 by copy").arg(code))) << QString(code) << true;
        QTest::newRow(qPrintable(QString("%1 by link").arg(code))) << QString(code) << false;
    }
}

void TstT2L2FTSProduct::registersAndRestores()
{
    QFETCH(QString, code);
    QFETCH(bool, copy);
    const QString path = input(knownSpec(code));
    const QString name = QFileInfo(path).fileName();
    const QString dir = storageOf(name);
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QVector<int> values;
        QCOMPARE(Fixture::registerFile(*lib, path, copy, -1, &values), 0);
        QCOMPARE(values, Fixture::registrationProgress({25, 60, 69}));
        QCOMPARE(lib->products.size(), 1);
        auto *p = dynamic_cast<T2L2FTSProductInfo *>(lib->products.first());
        QVERIFY(p);
        QCOMPARE(p->startDate, QStringLiteral("2019/06/01 03:04:05.678"));
        QCOMPARE(p->endDate, QStringLiteral("2019/06/01 04:45:10.123"));
        QCOMPARE(p->m_soundingNum, 4);
        // The positions are not held once the images are written.
        QVERIFY(p->m_lat.isEmpty() && p->m_lon.isEmpty());
    }
    QStringList expected = filesOf(code);
    if (copy)
        expected << name;
    expected.sort();
    QCOMPARE(Fixture::entriesOf(dir), expected);
    const QStringList files = filesOf(code);
    for (int q = 0; q < files.size(); ++q)
        checkImage(dir + "/" + files.at(q), code, q);

    auto again = Fixture::openLibrary();
    QVERIFY(again);
    QCOMPARE(again->products.size(), 1);
    ProductInfo *restored = again->products.first();
    QCOMPARE(int(restored->ProductType), typeOf(code));
    QVERIFY(restored->isLoadedFromList);
    QCOMPARE(restored->storagePath, dir);
    QCOMPARE(restored->dispItemList.size(), files.size());
    QVERIFY(again->DelProduct(name));
    QVERIFY(!QFileInfo::exists(dir));
}

void TstT2L2FTSProduct::cloudLevelsWithoutResult()
{
    // Levels 0 and -1 are no result for every method, 2 for the slicing
    // method only.
    Fixture::Fts2L2Spec spec = knownSpec("TCAP");
    const int levels[4] = {0, -1, 2, 5};
    spec.value = [&levels](int, int s, int) { return float(levels[s]); };
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(input(spec));
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);
    const int cell2 = Fixture::fts2L2KnownCells().at(3).first;
    for (const QString &file : filesOf("TCAP")) {
        const QVector<signed char> v = Fixture::readGridImage(r->storagePath + "/" + file).values<signed char>();
        QCOMPARE(v.size(), 3600 * 1800);
        QCOMPARE(int(v[Fixture::fts2L2KnownCells().at(0).first]), 0);
        QCOMPARE(int(v[Fixture::fts2L2KnownCells().at(2).first]), 0);
        QCOMPARE(int(v[cell2]), file == "slicing.bin" ? 0 : 2);
        // Sounding 3's cell holds 5 in every image.
        QCOMPARE(int(std::count(v.begin(), v.end(), 5)), 1);
    }
}

void TstT2L2FTSProduct::refusedBeforeAnyImage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QVector<int>>("progress");
    const QVector<int> dates{20, 21};
    const QVector<int> positions{20, 21, 22};
    const QVector<int> count{20, 21, 22, 23};
    const QVector<int> reading{20, 21, 22, 23, 24, 25};
    QTest::newRow("start date missing") << "SWPR" << "omit:/Metadata/startDate" << dates;
    QTest::newRow("end date missing") << "SWFP" << "omit:/Metadata/endDate" << dates;
    QTest::newRow("start date is no date") << "TCAP" << "start:2019-06" << dates;
    QTest::newRow("latitudes missing") << "SWPR" << "omit:/SoundingGeometry/latitude" << positions;
    QTest::newRow("longitudes missing") << "TCAP" << "omit:/SoundingGeometry/longitude" << positions;
    QTest::newRow("count missing") << "SWFP" << "omit:/SceneAttribute/numSounding" << count;
    QTest::newRow("negative count") << "SWPR" << "count:-5" << reading;
    QTest::newRow("second quantity missing") << "SWPR" << "omit:/GasColumn_Proxy/XCH4_proxy" << reading;
    QTest::newRow("last quantity missing") << "SWFP" << "omit:/RetrievalResult/xh2o" << reading;
    QTest::newRow("cloud result missing") << "TCAP" << "omit:/SplitWindowMethod/confidentialLevel" << reading;
    QTest::newRow("values fewer than the count") << "SWFP" << "stored:3" << reading;
    QTest::newRow("count above the values") << "TCAP" << "count:5" << reading;
    QTest::newRow("positions fewer than the count") << "SWPR" << "positions:3" << reading;
    QTest::newRow("latitudes and longitudes differ") << "SWFP" << "longitudes:5" << positions;
    QTest::newRow("cloud result of other soundings") << "TCAP" << "longer:/SlicingMethod/confidentialLevel"
                                                     << reading;
    QTest::newRow("quantity as a row") << "SWPR" << "row:/GasColumn_Proxy/XCO_proxy" << reading;
    QTest::newRow("count of no value") << "SWFP" << "counts:0" << count;
}

void TstT2L2FTSProduct::refusedBeforeAnyImage()
{
    QFETCH(QString, code);
    QFETCH(QString, damage);
    QFETCH(QVector<int>, progress);
    // The product undamaged reads: what refuses the damaged one is the
    // damage.
    {
        auto good = Fixture::initialisedProductAs<T2L2FTSProductInfo>(input(knownSpec(code)));
        QVERIFY(good);
        QCOMPARE(Fixture::readProduct(*good), 0);
        QVERIFY(QDir(good->storagePath).removeRecursively());
    }
    Fixture::Fts2L2Spec spec = knownSpec(code);
    const QString what = damage.section(':', 0, 0);
    const QString arg = damage.section(':', 1);
    if (what == "omit")
        spec.omit.insert(arg);
    else if (what == "start")
        spec.startDate = arg;
    else if (what == "count")
        spec.numSounding = arg.toInt();
    else if (what == "stored")
        spec.valuesStored = arg.toInt();
    else if (what == "positions") {
        spec.lat.resize(size_t(arg.toInt()));
        spec.lon.resize(size_t(arg.toInt()));
    }
    else if (what == "longitudes")
        spec.lon.push_back(0.0f);
    const QString path = input(spec);
    if (what == "counts")
        QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/SceneAttribute/numSounding", {0}, {}));
    if (what == "row")
        QVERIFY(Fixture::reshapeDataset(path, arg, {1, 4}));
    if (what == "longer")
        QVERIFY(Fixture::rewriteDataset<int8_t>(path, arg, {5}, {3, 3, 3, 3, 3}));
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(path);
    QVERIFY(r);
    QVector<int> values;
    QCOMPARE(Fixture::readProduct(*r, &values), -300);
    QCOMPARE(values, progress);
    QCOMPARE(imagesIn(r->storagePath), QStringList());
    QVERIFY(QDir(r->storagePath).removeRecursively());

    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, true, -300);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void TstT2L2FTSProduct::layoutsOfTheSameValues_data()
{
    // Datasets rewritten with the same values in another layout: one value
    // per sounding as N values or N x 1, and the count as the first value
    // of a longer list. Each registers the images of the layout written.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("datasets");
    QTest::addColumn<QString>("layout");
    QTest::newRow("SWPR quantity as a column") << "SWPR" << QStringList{"/GasColumn_Proxy/XCO_proxy"} << "column";
    QTest::newRow("SWFP every quantity as a column")
        << "SWFP"
        << QStringList{"/RetrievalResult/xco2", "/RetrievalResult/xch4", "/RetrievalResult/xco", "/RetrievalResult/xh2o"}
        << "column";
    QTest::newRow("TCAP cloud results as columns")
        << "TCAP"
        << QStringList{"/ThresholdMethod/confidentialLevel", "/SlicingMethod/confidentialLevel",
                       "/SplitWindowMethod/confidentialLevel"}
        << "column";
    QTest::newRow("positions as columns") << "SWPR"
                                          << QStringList{"/SoundingGeometry/latitude", "/SoundingGeometry/longitude"}
                                          << "column";
    QTest::newRow("latitudes as a column, longitudes flat") << "SWFP" << QStringList{"/SoundingGeometry/latitude"}
                                                            << "column";
    QTest::newRow("count the first of two values") << "TCAP" << QStringList() << "count";
}

void TstT2L2FTSProduct::layoutsOfTheSameValues()
{
    QFETCH(QString, code);
    QFETCH(QStringList, datasets);
    QFETCH(QString, layout);
    const QString path = input(knownSpec(code));
    QMap<QString, QByteArray> written;
    {
        auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(path);
        QVERIFY(r);
        QCOMPARE(Fixture::readProduct(*r), 0);
        for (const QString &name : imagesIn(r->storagePath)) {
            QFile f(r->storagePath + "/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            written.insert(name, f.readAll());
        }
        QCOMPARE(QStringList(written.keys()), imagesIn(r->storagePath));
        QVERIFY(QDir(r->storagePath).removeRecursively());
    }
    for (const QString &d : datasets) {
        const std::vector<hsize_t> dims = Fixture::datasetDims(path, d);
        QCOMPARE(dims.size(), size_t(1));
        QVERIFY(Fixture::reshapeDataset(path, d, {dims[0], 1}));
    }
    if (layout == "count")
        QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/SceneAttribute/numSounding", {2}, {4, 1}));
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);
    QCOMPARE(imagesIn(r->storagePath), QStringList(written.keys()));
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        QFile f(r->storagePath + "/" + it.key());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll() == it.value(), qPrintable(it.key()));
    }
}

void TstT2L2FTSProduct::countBelowTheValues()
{
    // Only the first m_soundingNum soundings are placed; the positions and
    // values may hold more.
    Fixture::Fts2L2Spec spec = knownSpec("SWFP");
    spec.numSounding = 2;
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(input(spec));
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);
    const QStringList files = filesOf("SWFP");
    for (int q = 0; q < files.size(); ++q)
        checkImage(r->storagePath + "/" + files.at(q), "SWFP", q, 2);
}

void TstT2L2FTSProduct::countZeroWritesEmptyImages()
{
    Fixture::Fts2L2Spec spec = knownSpec("TCAP");
    spec.numSounding = 0;
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(input(spec));
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);
    QStringList expected = filesOf("TCAP");
    expected.sort();
    QCOMPARE(imagesIn(r->storagePath), expected);
    for (const QString &file : expected) {
        const QVector<signed char> v = Fixture::readGridImage(r->storagePath + "/" + file).values<signed char>();
        QCOMPARE(v.size(), 3600 * 1800);
        QCOMPARE(int(std::count(v.begin(), v.end(), 0)), 3600 * 1800);
    }
}

void TstT2L2FTSProduct::noUsablePosition()
{
    // Soundings there are, but none has a position: nothing to show.
    Fixture::Fts2L2Spec spec = knownSpec("SWPR");
    spec.lat = std::vector<float>(4, -999.0f);
    spec.lon = std::vector<float>(4, -999.0f);
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(input(spec));
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), -302);
}

void TstT2L2FTSProduct::cancel_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("written");
    QTest::newRow("25") << 25 << 0;
    QTest::newRow("60: nothing written") << 60 << 0;
    QTest::newRow("69: all written") << 69 << 4;
}

void TstT2L2FTSProduct::cancel()
{
    QFETCH(int, cancelAt);
    QFETCH(int, written);
    const QString path = input(knownSpec("SWFP"));
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r, nullptr, cancelAt), -500);
    QCOMPARE(imagesIn(r->storagePath).size(), written);
    QVERIFY(QDir(r->storagePath).removeRecursively());

    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, true, -500, cancelAt);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void TstT2L2FTSProduct::imagesAreThoseOfOneResamplingEach()
{
    // The images of a product over one set of positions are byte for byte
    // those of resampling and writing each quantity on its own.
    Fixture::Fts2L2Spec spec;
    spec.code = "SWPR";
    spec.soundings = 3000;
    auto r = Fixture::initialisedProductAs<T2L2FTSProductInfo>(input(spec));
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);

    TalirData::T2L2FTSSWIRSWPRProductInfo single;
    single.m_soundingNum = spec.soundings;
    for (int s = 0; s < spec.soundings; ++s) {
        single.m_lat.append(Fixture::fts2L2TrackLatitude(s, spec.soundings));
        single.m_lon.append(Fixture::fts2L2TrackLongitude(s, spec.soundings));
    }
    const QStringList files = filesOf("SWPR");
    for (int q = 0; q < files.size(); ++q) {
        QVector<float> values;
        for (int s = 0; s < spec.soundings; ++s)
            values.append(Fixture::fts2L2Value("SWPR", q, s, 0));
        const QString alone = m_in + "/" + files.at(q);
        QCOMPARE(single.writeData<float>(TalirData::ProductSetting::getData()->intervalSWPR, values, {-999.0f}, alone),
                 0);
        QFile a(alone);
        QFile b(r->storagePath + "/" + files.at(q));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(files.at(q)));
    }
}

QTEST_MAIN(TstT2L2FTSProduct)
#include "tst_t2l2ftsproduct.moc"
