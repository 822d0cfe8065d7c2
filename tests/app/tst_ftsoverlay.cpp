// What the map draws of the spectrometer products: the soundings of the
// level 1B products of both satellites as pins (from their point sets, as
// the main program finds them), and a TTGP profile image in the palette of
// its profile.

#include "AppTestSupport.h"
#include "FtsPointSource.h"
#include "MainWindow.h"

#include "GridImageFixture.h"
#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/T1L1BFTSProductInfo.h"
#include "TalirData/T2L1BFTSSWIRProductInfo.h"
#include "TalirData/T2L1BFTSTIRProductInfo.h"
#include "TalirData/T2L2FTSTIRTTGPProductInfo.h"
#include "map/LayersCtrl.h"

#include <QtTest>

#include <memory>

using AppTest::TestProduct;
using TalirData::FTSPointDataAccessor;
using TalirData::ProductInfo;

namespace {

// The point set of a spectrometer product object, whatever its class.
FTSPointDataAccessor &pointsOf(ProductInfo &p)
{
    // The pointer cast yields null for another class and falls through, while the reference cast
    // below throws std::bad_cast, so only objects of these two spectrometer classes may be passed
    // in.
    if (auto *t1 = dynamic_cast<TalirData::T1L1BFTSProductInfo *>(&p))
        return t1->m_accessor;
    return dynamic_cast<TalirData::T2L1BFTSProductInfo &>(p).m_accessor;
}

} // namespace

// Each test puts a hand-made product straight into the library list of a started main window,
// without the registration dialog, then calls productViewOnMap() and checks the map's item counts
// and the returned title and colour codes.
class TstFtsOverlay : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }

private slots:
    void initTestCase();
    void init();
    void soundingsAsPins_data();
    void soundingsAsPins();
    void pinsNeedTheSpectrometerClass();
    void profileByItem_data();
    void profileByItem();
};

void TstFtsOverlay::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QVERIFY(QDir().mkpath(QStringLiteral(TEST_BUILD_DIR)));
}

void TstFtsOverlay::init()
{
    // Qt Test calls init() before each data row too, so no row starts on the files of the row
    // before it.
    QVERIFY(AppTest::makeBaseDir(base()));
}

void TstFtsOverlay::soundingsAsPins_data()
{
    // The number picks the product class in the test and must also equal the productType that the
    // point set reports.
    QTest::addColumn<int>("type");
    QTest::newRow("first satellite") << 0;
    QTest::newRow("second satellite SWIR") << 16;
    QTest::newRow("second satellite TIR") << 17;
}

void TstFtsOverlay::soundingsAsPins()
{
    QFETCH(int, type);
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    ProductInfo *p = nullptr;
    if (type == 0)
        p = new TalirData::T1L1BFTSProductInfo;
    else if (type == 16)
        p = new TalirData::T2L1BFTSSWIRProductInfo;
    else
        p = new TalirData::T2L1BFTSTIRProductInfo;
    p->fileName = QStringLiteral("soundings.h5");
    p->storagePath = QStringLiteral("library/soundings");
    p->pass = 77;
    // A reference into the product, so the values filled in here are the ones the map reads.
    FTSPointDataAccessor &set = pointsOf(*p);
    set.soundingNum = 3;
    // The lists run in parallel, one entry per sounding. The middle entry has a latitude outside
    // -90 to 90 and an empty time, so drawing must also cope with a sounding that has no usable
    // position.
    set.latList = {35.0f, -999.0f, -20.5f};
    set.lonList = {139.0f, -999.0f, 150.25f};
    set.timeList = {"2019/06/01 03:04:00.678", "", "2019/06/01 03:04:02.678"};
    w->library().GetProductList()->append(p);

    // The main program's one way to the soundings: the product's own
    // point set, completed with its identity.
    QVERIFY(FtsPointSource::isPointProduct(p));
    FTSPointDataAccessor *points = FtsPointSource::of(p);
    // Compares addresses: the caller gets the set inside the product, not a copy, so it lives no
    // longer than the product.
    QCOMPARE(points, &set);
    QCOMPARE(points->fileName, p->fileName);
    QCOMPARE(int(points->productType), type);
    QCOMPARE(points->pass, 77);

    QVector<tag_ColorCode> codes;
    // A marker text that shows whether the call wrote to the title.
    QString title = QStringLiteral("before");
    int index = 2;
    QVERIFY(w->productViewOnMap(p, index, codes, title));
    // Pins, no raster, no colour bar.
    QCOMPARE(w->layersCtrl()->GetPointItemCount(), 1);
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 0);
    QCOMPARE(title, QStringLiteral("before"));
    QVERIFY(codes.isEmpty());
    QVERIFY(w->colorBarMap().isEmpty());
}

void TstFtsOverlay::pinsNeedTheSpectrometerClass()
{
    // A record of a spectrometer type that is not of the spectrometer class
    // has no point set: nothing is drawn.
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    // Carries the SWIR type number but not the class, so the number alone must not be enough to
    // get a point set.
    auto *p = new TestProduct(TalirData::T2L1BFTS_SWIR, QStringLiteral("other.h5"));
    w->library().GetProductList()->append(p);
    QVERIFY(!FtsPointSource::of(p));
    QVector<tag_ColorCode> codes;
    QString title;
    int index = 0;
    QVERIFY(!w->productViewOnMap(p, index, codes, title));
    QCOMPARE(w->layersCtrl()->GetPointItemCount(), 0);
    // The common part is never drawn.
    auto *com = new TestProduct(TalirData::T2L1BFTS_COM, QStringLiteral("com.h5"));
    w->library().GetProductList()->append(com);
    QVERIFY(!FtsPointSource::of(com));
    QVERIFY(!w->productViewOnMap(com, index, codes, title));
}

void TstFtsOverlay::profileByItem_data()
{
    QTest::addColumn<int>("item"); // position of the selected item, -1 none in the list
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("profile");
    // Positions count from 0 and row names from 1, in blocks of 30 per profile. Position 74 gives
    // 74 / 30 = 2, the CH4 profile, and 74 % 30 + 1 = 15, hence CH4_15.bin.
    QTest::newRow("item 1: temperature") << 0 << "temp_1.bin" << 0;
    QTest::newRow("item 31: CO2") << 30 << "CO2_1.bin" << 1;
    QTest::newRow("item 75: CH4") << 74 << "CH4_15.bin" << 2;
    QTest::newRow("item 120: H2O") << 119 << "H2O_30.bin" << 3;
    QTest::newRow("item not in the list") << -1 << "temp_1.bin" << -1;
}

void TstFtsOverlay::profileByItem()
{
    QFETCH(int, item);
    QFETCH(QString, file);
    QFETCH(int, profile);
    auto w = AppTest::startInitialised();
    QVERIFY(w);
    MapColorSetting *colors = MapColorSetting::getData();
    QVERIFY(colors);
    auto *p = new TalirData::T2L2FTSTIRTTGPProductInfo;
    p->fileName = QStringLiteral("ttgp.h5");
    p->storagePath = QStringLiteral("library/ttgp");
    // The list must not be indexed with -1, so that row takes a name the list lacks.
    p->dispItem = item < 0 ? QStringLiteral("XCO2") : p->dispItemList.at(item);
    w->library().GetProductList()->append(p);
    QVERIFY(QDir().mkpath(p->storagePath));
    // Written for the unlisted item as well, so its refusal comes from the item and not from a
    // missing image.
    QVERIFY(Fixture::writeGridImage(p->storagePath + "/" + file, Fixture::gridArray<float>(400.0f)));

    QVector<tag_ColorCode> codes;
    QString title = QStringLiteral("before");
    int index = 0;
    QCOMPARE(w->productViewOnMap(p, index, codes, title), profile >= 0);
    // Leaves before the palette lookup below, which -1 would index out of bounds.
    if (profile < 0) {
        QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 0);
        QCOMPARE(title, QStringLiteral("before"));
        return;
    }
    QCOMPARE(w->layersCtrl()->GetLayerItemCount(), 1);
    QCOMPARE(title, QStringLiteral("TTGP"));
    // The order must follow the profile column: 0 temperature, 1 CO2, 2 CH4, 3 H2O.
    const tag_ColorPalette *palettes[] = {&colors->TTGP_temp, &colors->TTGP_CO2, &colors->TTGP_CH4,
                                          &colors->TTGP_H2O};
    const QVector<tag_ColorCode> &stops = palettes[profile]->colorCodes;
    // A failed QCOMPARE returns from the test, so equal sizes here keep codes.at(i) in range in
    // the loop.
    QCOMPARE(codes.size(), stops.size());
    for (int i = 0; i < stops.size(); ++i)
        QCOMPARE(codes.at(i).value, stops.at(i).value);
    QVERIFY(w->colorBarMap().contains(QStringLiteral("TTGP")));
}

// The Q_OBJECT class is defined in a .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TstFtsOverlay)
#include "tst_ftsoverlay.moc"
