// The second-satellite spectrometer level 2 profile product TTGP (type 25):
// its 120 display items and the file of each, one registration writing the
// 120 images (profile and layer chosen from each sounding's values), a
// restart, and the profiles it refuses before writing anything.

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T2L2FTSTIRTTGPProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "Fts2L2Fixture.h"
#include "FtsFixture.h"
#include "GridImageFile.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"

#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using TalirData::ProductMng;
using TalirData::T2L2FTSTIRTTGPProductInfo;

namespace {

const char *const PREFIXES[] = {"temp", "CO2", "CH4", "H2O"};
const float INVALID = -9.9e36f;


// Soundings at the known places; sounding 3 has no valid value in any
// layer, sounding 1 none in layer 7 of the CH4 profile.
Fixture::Fts2L2Spec knownSpec()
{
    Fixture::Fts2L2Spec spec;
    spec.code = "TTGP";
    spec.lat = Fixture::fts2L2KnownLatitudes();
    spec.lon = Fixture::fts2L2KnownLongitudes();
    spec.value = [](int q, int s, int layer) {
        if (s == 3 || (q == 2 && s == 1 && layer == 6))
            return INVALID;
        return Fixture::fts2L2Value("TTGP", q, s, layer);
    };
    return spec;
}

} // namespace

class TstT2L2TTGPProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void constructorValues();
    void outputFilePath_data();
    void outputFilePath();
    void registersAllProfiles();
    void refusedBeforeAnyImage_data();
    void refusedBeforeAnyImage();
    void flatProfilesRegisterTheSameImages();
    void cancelAfterReading();
    void cancelBetweenImages();

private:
    QString m_base;
    QString m_in;
};

void TstT2L2TTGPProduct::initTestCase()
{
    m_base = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(Fixture::startBase(m_base));
}

void TstT2L2TTGPProduct::init()
{
    m_in = Fixture::startCase(m_base, QTest::currentTestFunction());
    QVERIFY(!m_in.isEmpty());
}

void TstT2L2TTGPProduct::constructorValues()
{
    T2L2FTSTIRTTGPProductInfo p;
    QCOMPARE(int(p.ProductType), 25);
    QCOMPARE(p.code, QStringLiteral("TTGP"));
    QCOMPARE(int(p.band), 2);
    QCOMPARE(int(p.Level), 3);
    QCOMPARE(p.m_layerNum, 30);
    QCOMPARE(p.dispItemList.size(), 120);
    QCOMPARE(p.dispItemList.first(), QString::fromUtf8("気温高度分布の自由度1"));
    QCOMPARE(p.dispItemList.at(30), QString::fromUtf8("CO2高度分布1"));
    QCOMPARE(p.dispItemList.at(89), QString::fromUtf8("CH4高度分布30"));
    QCOMPARE(p.dispItemList.last(), QString::fromUtf8("H2O高度分布30"));
    QCOMPARE(p.dispItem, p.dispItemList.first());
    // Distinct, so that every item finds its own file.
    QCOMPARE(QSet<QString>(p.dispItemList.begin(), p.dispItemList.end()).size(), 120);
}

void TstT2L2TTGPProduct::outputFilePath_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("layers");
    QTest::addColumn<QString>("file");
    QTest::newRow("CO2 1") << QString::fromUtf8("CO2高度分布1") << 30 << "/CO2_1.bin";
    QTest::newRow("H2O 30") << QString::fromUtf8("H2O高度分布30") << 30 << "/H2O_30.bin";
    QTest::newRow("temperature 15") << QString::fromUtf8("気温高度分布の自由度15") << 30 << "/temp_15.bin";
    QTest::newRow("CH4 7") << QString::fromUtf8("CH4高度分布7") << 30 << "/CH4_7.bin";
    QTest::newRow("not an item") << "XCO2" << 30 << QString();
    QTest::newRow("empty") << "" << 30 << QString();
    // Fewer layers: item 31 (CO2 1) lies beyond the fourth profile of 7.
    QTest::newRow("beyond the profiles") << QString::fromUtf8("CO2高度分布1") << 7 << QString();
    QTest::newRow("no layers") << QString::fromUtf8("CO2高度分布1") << 0 << QString();
}

void TstT2L2TTGPProduct::outputFilePath()
{
    QFETCH(QString, item);
    QFETCH(int, layers);
    QFETCH(QString, file);
    T2L2FTSTIRTTGPProductInfo p;
    p.storagePath = QStringLiteral("lib/2019/06/01/X");
    p.m_layerNum = layers;
    const QString path = p.getOutputFilePath(item);
    if (file.isNull())
        QVERIFY(path.isNull());
    else
        QCOMPARE(path, p.storagePath + file);
}

void TstT2L2TTGPProduct::registersAllProfiles()
{
    const QString path = m_in + "/" + Fixture::t2l2ftsFileName("TTGP");
    QVERIFY(Fixture::writeFts2L2(path, knownSpec()));
    const QString name = QFileInfo(path).fileName();
    const QString dir = Fixture::storageOf(name, 11);
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QVector<int> values;
        QCOMPARE(Fixture::registerFile(*lib, path, true, -1, &values), 0);
        QCOMPARE(values, Fixture::registrationProgress({25, 60, 69}));
    }
    QStringList expected{name};
    for (const char *prefix : PREFIXES)
        for (int n = 1; n <= 30; ++n)
            expected << QStringLiteral("%1_%2.bin").arg(QLatin1String(prefix)).arg(n);
    expected.sort();
    QCOMPARE(Fixture::entriesOf(dir), expected);

    // Known cells of some layers of every profile.
    const QVector<QPair<int, int>> cells = Fixture::fts2L2KnownCells();
    for (int q = 0; q < 4; ++q) {
        for (const int layer : {0, 6, 29}) {
            const QString file = QStringLiteral("%1/%2_%3.bin").arg(dir, QLatin1String(PREFIXES[q])).arg(layer + 1);
            const QVector<float> v = Fixture::readGridImage(file).values<float>();
            QCOMPARE(v.size(), 3600 * 1800);
            int withData = 0;
            for (const auto &cell : cells) {
                const bool invalid = q == 2 && cell.second == 1 && layer == 6;
                QCOMPARE(v[cell.first], invalid ? -9999.0f : Fixture::fts2L2Value("TTGP", q, cell.second, layer));
                withData += invalid ? 0 : 1;
            }
            QCOMPARE(int(std::count(v.begin(), v.end(), -9999.0f)), 3600 * 1800 - withData);
        }
    }

    // Each image is that of resampling its layer on its own.
    T2L2FTSTIRTTGPProductInfo single;
    single.m_soundingNum = 4;
    for (size_t s = 0; s < 4; ++s) {
        single.m_lat.append(Fixture::fts2L2KnownLatitudes()[s]);
        single.m_lon.append(Fixture::fts2L2KnownLongitudes()[s]);
    }
    const Fixture::Fts2L2Spec spec = knownSpec();
    for (const auto &pl : {qMakePair(0, 0), qMakePair(2, 6), qMakePair(3, 29)}) {
        QVector<float> layer;
        for (int s = 0; s < 4; ++s)
            layer.append(spec.value(pl.first, s, pl.second));
        const QString alone = m_in + "/alone.bin";
        QCOMPARE(single.writeData<float>(TalirData::ProductSetting::getData()->intervalTTGP, layer, {INVALID}, alone), 0);
        QFile a(alone);
        QFile b(QStringLiteral("%1/%2_%3.bin").arg(dir, QLatin1String(PREFIXES[pl.first])).arg(pl.second + 1));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());
    }

    // After a restart: the items and the files they name.
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    QCOMPARE(again->products.size(), 1);
    auto *restored = dynamic_cast<T2L2FTSTIRTTGPProductInfo *>(again->products.first());
    QVERIFY(restored);
    QCOMPARE(restored->dispItemList.size(), 120);
    for (const QString &item : qAsConst(restored->dispItemList))
        QVERIFY2(QFileInfo::exists(restored->getOutputFilePath(item)), qPrintable(item));
    QCOMPARE(restored->getOutputFilePath(restored->dispItemList.at(31)), dir + "/CO2_2.bin");
}

void TstT2L2TTGPProduct::refusedBeforeAnyImage_data()
{
    QTest::addColumn<int>("valuesStored");
    QTest::addColumn<int>("layers");
    QTest::addColumn<QString>("omit");
    // Profiles of 30 layers for only 3 of the 4 soundings; profiles of 29
    // layers (116 values, fewer than 4 x 30); a profile missing.
    QTest::newRow("profiles of too few soundings") << 3 << 30 << QString();
    QTest::newRow("profiles of too few layers") << -1 << 29 << QString();
    QTest::newRow("H2O profile missing") << -1 << 30 << "/RetrievalResult/h2o_profile";
    // The right number of values, but layer after layer.
    QTest::newRow("CO2 profile transposed") << -1 << 30 << "transpose:/RetrievalResult/co2_profile";
    // A profile of one sounding short as one flat list.
    QTest::newRow("CH4 profile flat, a value short") << -1 << 30 << "flatshort:/RetrievalResult/ch4_profile";
}

void TstT2L2TTGPProduct::refusedBeforeAnyImage()
{
    QFETCH(int, valuesStored);
    QFETCH(int, layers);
    QFETCH(QString, omit);
    Fixture::Fts2L2Spec spec = knownSpec();
    spec.valuesStored = valuesStored;
    spec.layers = layers;
    if (!omit.isEmpty() && !omit.contains(':'))
        spec.omit.insert(omit);
    const QString path = m_in + "/" + Fixture::t2l2ftsFileName("TTGP");
    QVERIFY(Fixture::writeFts2L2(path, spec));
    if (omit.startsWith("transpose:"))
        QVERIFY(Fixture::rewriteDataset<float>(path, omit.section(':', 1), {30, 4}, std::vector<float>(120, 400.0f)));
    if (omit.startsWith("flatshort:"))
        QVERIFY(Fixture::reshapeDataset(path, omit.section(':', 1), {119}));
    // Refused after the reading began (25), before 60: nothing written.
    QVector<int> values;
    auto r = Fixture::initialisedProductAs<T2L2FTSTIRTTGPProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r, &values), -300);
    QCOMPARE(values, (QVector<int>{20, 21, 22, 23, 24, 25}));
    QVERIFY(QDir(r->storagePath).removeRecursively());
    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, false, -300);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void TstT2L2TTGPProduct::flatProfilesRegisterTheSameImages()
{
    // Thirty values per sounding, sounding after sounding, as one flat list:
    // the same 120 images as [soundings][30].
    const QString path = m_in + "/" + Fixture::t2l2ftsFileName("TTGP");
    QVERIFY(Fixture::writeFts2L2(path, knownSpec()));
    QMap<QString, QByteArray> written;
    {
        auto r = Fixture::initialisedProductAs<T2L2FTSTIRTTGPProductInfo>(path);
        QVERIFY(r);
        QCOMPARE(Fixture::readProduct(*r), 0);
        for (const QString &name : QDir(r->storagePath).entryList({"*.bin"})) {
            QFile f(r->storagePath + "/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            written.insert(name, f.readAll());
        }
        QCOMPARE(written.size(), 120);
        QVERIFY(QDir(r->storagePath).removeRecursively());
    }
    for (const char *d : {"/RetrievalResult/temperature_profile", "/RetrievalResult/co2_profile",
                          "/RetrievalResult/ch4_profile", "/RetrievalResult/h2o_profile"})
        QVERIFY(Fixture::reshapeDataset(path, d, {120}));
    auto r = Fixture::initialisedProductAs<T2L2FTSTIRTTGPProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);
    QCOMPARE(QDir(r->storagePath).entryList({"*.bin"}).size(), 120);
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        QFile f(r->storagePath + "/" + it.key());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll() == it.value(), qPrintable(it.key()));
    }
}

void TstT2L2TTGPProduct::cancelAfterReading()
{
    // A cancel at 60: every profile was read, no image is written.
    const QString path = m_in + "/" + Fixture::t2l2ftsFileName("TTGP");
    QVERIFY(Fixture::writeFts2L2(path, knownSpec()));
    auto r = Fixture::initialisedProductAs<T2L2FTSTIRTTGPProductInfo>(path);
    QVERIFY(r);
    QVector<int> values;
    QCOMPARE(Fixture::readProduct(*r, &values, 60), -500);
    QCOMPARE(values.last(), 60);
    QCOMPARE(QDir(r->storagePath).entryList({"*.bin"}), QStringList());
}

void TstT2L2TTGPProduct::cancelBetweenImages()
{
    // No progress value lies between 60 and 69, yet a cancel pressed while
    // the images are written is seen before the next image: the writing
    // stops early.
    const QString path = m_in + "/" + Fixture::t2l2ftsFileName("TTGP");
    QVERIFY(Fixture::writeFts2L2(path, knownSpec()));
    auto r = Fixture::initialisedProductAs<T2L2FTSTIRTTGPProductInfo>(path);
    QVERIFY(r);

    CstmForm::ProgressThreadDialog runner(CstmForm::MultiProgressDialog::DISPMODE(0), true, nullptr);
    QPushButton *cancel = runner.dialog()->findChild<QPushButton *>(QStringLiteral("cancelPushButton"));
    QVERIFY(cancel);
    const QString dir = r->storagePath;
    std::atomic_bool done{false};
    // Presses the button as soon as the first image is there.
    std::thread watcher([&] {
        while (!done) {
            if (!QDir(dir).entryList({"*.bin"}, QDir::Files).isEmpty()) {
                QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
                return;
            }
            QThread::usleep(200);
        }
    });
    int result = 1;
    runner.runExec([&] { result = r->ReadProduct(runner); });
    done = true;
    watcher.join();
    QCOMPARE(result, -500);
    const int written = QDir(dir).entryList({"*.bin"}, QDir::Files).size();
    QVERIFY2(written >= 1 && written < 120, qPrintable(QString::number(written)));
}

QTEST_MAIN(TstT2L2TTGPProduct)
#include "tst_t2l2ttgpproduct.moc"
