// The spectrometer sample files that scripts/run.sh puts into the ready base
// directory: every one registers with the shipped settings, the map draws
// each product the map shows, the camera pictures lie near their soundings
// and the level 2 values lie inside the shipped palettes.

#include "SamplesTestSupport.h"
#include "FtsPointSource.h"
#include "MainWindow.h"

#include "GridImageFile.h"
#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/ProductMng.h"
#include "TalirData/T2L2FTSTIRTTGPProductInfo.h"
#include "map/LayersCtrl.h"

#include <QGeoCoordinate>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <memory>

using TalirData::FTSPointDataAccessor;
using TalirData::ProductInfo;

class TstFtsSamples : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString samples() const { return QStringLiteral(TEST_BUILD_DIR "/samples"); }

private slots:
    void initTestCase();
    void samplesRegisterAndShow();
};

void TstFtsSamples::initTestCase()
{
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QVERIFY(AppTest::writeSamples(samples()));
    QVERIFY(AppTest::makeBaseDir(base()));
}

void TstFtsSamples::samplesRegisterAndShow()
{
    MainWindow w;
    QVERIFY(w.init());
    const QStringList files = QDir(samples() + "/spectrometer").entryList({"*.h5"}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 8);
    AppTest::registerEach(w, samples() + "/spectrometer", files);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(AppTest::sortedTypes(w), (QVector<int>{0, 16, 17, 22, 23, 24, 25}));
    QCOMPARE(w.library().comProducts.size(), 1);

    MapColorSetting *colors = MapColorSetting::getData();
    QVERIFY(colors);
    int index = 0;
    for (ProductInfo *p : qAsConst(*w.library().GetProductList())) {
        // Every display item draws.
        AppTest::drawEveryItem(w, p, index);
        if (QTest::currentTestFailed())
            return;
        if (FTSPointDataAccessor *points = FtsPointSource::of(p)) {
            QVERIFY(points->soundingNum > 0);
            QCOMPARE(points->soundingNumCAM, 10);
            if (p->ProductType == TalirData::T1L1BFTS) {
                // Each picture within 4 seconds of a sounding (the viewer's
                // rule), its file in the storage directory.
                for (const QString &tag : qAsConst(points->CAMImageList)) {
                    const QDateTime at = QDateTime::fromString("20" + tag, "yyyyMMddhhmmss");
                    QVERIFY(at.isValid());
                    bool near = false;
                    for (const QString &t : qAsConst(points->timeList))
                        near = near || qAbs(QDateTime::fromString(t.left(19), "yyyy/MM/dd hh:mm:ss").secsTo(at)) < 5;
                    QVERIFY2(near, qPrintable(tag));
                    QVERIFY(QFileInfo::exists(p->storagePath + "/" + tag + ".jpg"));
                }
            } else {
                for (const QString &image : qAsConst(points->CAMImageList))
                    QVERIFY2(QFileInfo::exists(image + ".jpg"), qPrintable(image));
            }
        }
        ++index;
    }

    // The map job over three checked products: two of pins, one image of
    // the CO2 profile's first layer.
    for (ProductInfo *p : qAsConst(*w.library().GetProductList())) {
        p->isChecked = p->ProductType == TalirData::T1L1BFTS || p->ProductType == TalirData::T2L1BFTS_SWIR
            || p->ProductType == TalirData::T2L2FTSTIR_TTGP;
        if (p->ProductType == TalirData::T2L2FTSTIR_TTGP)
            p->dispItem = p->dispItemList.at(30);
    }
    w.viewProdTable(true);
    w.resize(1100, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.findChild<QPushButton *>(QStringLiteral("btnMapView"))->click();
    QCOMPARE(w.layersCtrl()->GetPointItemCount(), 2);
    QCOMPARE(w.layersCtrl()->GetLayerItemCount(), 1);
    QVERIFY(w.colorBarMap().contains(QStringLiteral("TTGP")));
    w.layersCtrl()->UpdateMapSlot(QGeoCoordinate(20.0, 150.0));
    AppTest::saveScreenshot(w, QStringLiteral("fts-samples-on-map"));

    // The level 2 values inside their palettes (SWPR and TTGP checked at
    // every file; the others share the same ranges).
    const auto inside = [](const QString &path, const tag_ColorPalette &palette) {
        float lo = 0, hi = 0;
        return !palette.colorCodes.isEmpty() && Fixture::valueRange<float>(path, -9999.0f, lo, hi)
            && lo >= palette.colorCodes.first().value && hi <= palette.colorCodes.last().value;
    };
    for (ProductInfo *p : qAsConst(*w.library().GetProductList())) {
        if (p->ProductType == TalirData::T2L2FTSSWIR_SWPR) {
            QVERIFY(inside(p->storagePath + "/XCO2.bin", colors->SWPR_XCO2));
            QVERIFY(inside(p->storagePath + "/XCH4.bin", colors->SWPR_XCH4));
            QVERIFY(inside(p->storagePath + "/XCO.bin", colors->SWPR_XCO));
        } else if (p->ProductType == TalirData::T2L2FTSSWIR_SWFP) {
            QVERIFY(inside(p->storagePath + "/XH2O.bin", colors->SWFP_XH2O));
        } else if (auto *ttgp = dynamic_cast<TalirData::T2L2FTSTIRTTGPProductInfo *>(p)) {
            const tag_ColorPalette *palettes[] = {&colors->TTGP_temp, &colors->TTGP_CO2, &colors->TTGP_CH4,
                                                  &colors->TTGP_H2O};
            for (int k = 0; k < ttgp->dispItemList.size(); ++k)
                QVERIFY2(inside(ttgp->getOutputFilePath(ttgp->dispItemList.at(k)), *palettes[k / ttgp->m_layerNum]),
                         qPrintable(ttgp->dispItemList.at(k)));
        }
    }
}

QTEST_MAIN(TstFtsSamples)
#include "tst_ftssamples.moc"
