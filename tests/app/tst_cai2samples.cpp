// The second-satellite imager sample files that scripts/run.sh puts into the
// ready base directory, with the synthetic sensor parameter files: every one
// registers with the shipped settings, the map draws every product it shows
// with every display item, and the images hold values inside the shipped
// colour settings (the cloud tests with both flags and untested pixels).

#include "SamplesTestSupport.h"
#include "MainWindow.h"
#include "MapColorSetting.h"

#include "GridImageFile.h"
#include "TalirData/ProductMng.h"
#include "TalirData/T2L2CAIProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "map/LayersCtrl.h"

#include <QtTest>

#include <algorithm>

using TalirData::ProductInfo;

// Takes one real MainWindow from empty base directory to drawn map. Qt Test runs initTestCase
// first, which leaves the base directory and the sample files under TEST_BUILD_DIR;
// samplesRegisterAndShow then registers those files and walks the product list once. For each
// product it draws the display items, then compares the stored image values with the colour
// settings, or with the permitted flag codes. The overlays gather on the same map throughout, so
// their total is checked after the loop.
class TstCai2Samples : public QObject
{
    Q_OBJECT

private:
    QString base() const { return QStringLiteral(TEST_BUILD_DIR "/base"); }
    QString samples() const { return QStringLiteral(TEST_BUILD_DIR "/samples"); }

private slots:
    void initTestCase();
    void samplesRegisterAndShow();
};

void TstCai2Samples::initTestCase()
{
    // Queued signals copy their arguments through the meta-type system, which finds this enum by
    // its registered name.
    qRegisterMetaType<QMessageBox::Icon>("QMessageBox::Icon");
    QVERIFY(AppTest::makeBaseDir(base()));
    // As run.sh does for a base directory without parameter files.
    QVERIFY(AppTest::writeSamples(samples(), {base() + QStringLiteral("/tlkParameter")}));
    // The count takes in plain files of whatever name, so a stray file fails it just as a missing
    // one does.
    QCOMPARE(QDir(base() + QStringLiteral("/tlkParameter")).entryList(QDir::Files).size(), 27);
}

void TstCai2Samples::samplesRegisterAndShow()
{
    MainWindow w;
    QVERIFY(w.init());
    // Sorting by name keeps the registration order the same from run to run.
    const QStringList files = QDir(samples()).entryList({"TALIR2XCAI2*.h5"}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 6);
    AppTest::registerEach(w, samples(), files);
    // A failed check inside a helper returns only from the helper, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(AppTest::sortedTypes(w), (QVector<int>{13, 14, 15, 19, 20, 21}));

    const MapColorSetting *colors = MapColorSetting::getData();
    QVERIFY(colors);
    int index = 0;
    for (ProductInfo *p : qAsConst(*w.library().GetProductList())) {
        const int type = int(p->ProductType);
        // Every display item draws; the common view draws nothing.
        AppTest::drawEveryItem(w, p, index, type != TalirData::T2L1ACAI_COM);
        if (QTest::currentTestFailed())
            return;
        // Also advanced for the product that draws nothing, so index stays equal to the position
        // in the product list.
        ++index;

        if (type == TalirData::T2L1ACAI_FWD || type == TalirData::T2L1ACAI_BWD || type == TalirData::T2L1BCAI) {
            const tag_ColorSet &set = type == TalirData::T2L1ACAI_FWD ? colors->CAI2L1AF
                                    : type == TalirData::T2L1ACAI_BWD ? colors->CAI2L1AB
                                                                      : colors->CAI2L1B;
            for (const tag_BandRange &c : {set.rgbColor.R, set.rgbColor.G, set.rgbColor.B}) {
                const QString path = p->GetImageBinFileName(c.band);
                bool any = false;
                double lo = 0, hi = 0;
                // The sample type has to match the stored image: level 1B is read as floats, level
                // 1A as shorts.
                if (type == TalirData::T2L1BCAI) {
                    float l = 0, h = 0;
                    any = Fixture::valueRange<float>(path, -9999.0f, l, h);
                    lo = l;
                    hi = h;
                } else {
                    short l = 0, h = 0;
                    any = Fixture::valueRange<short>(path, short(-9999), l, h);
                    lo = l;
                    hi = h;
                }
                // lo and hi start at 0, which would pass a range such as 0 to 150, so any must
                // hold as well.
                QVERIFY2(any && lo >= c.min && hi <= c.max,
                         qPrintable(QStringLiteral("%1 band %2: %3 to %4").arg(p->fileName).arg(c.band).arg(lo).arg(hi)));
            }
        } else if (type == TalirData::T2L2CAI_AERP) {
            auto *aerp = dynamic_cast<TalirData::T2L2CAIProductInfo *>(p);
            QVERIFY(aerp);
            // Paired with m_itemList by position alone: k = 2 compares the third item with
            // AERP_AOT1600_Land. A change of order in either list must be made in both.
            const tag_ColorPalette *pals[] = {&colors->AERP_AOT550_Land,  &colors->AERP_AOT550_Ocean,
                                              &colors->AERP_AOT1600_Land, &colors->AERP_AOT1600_Ocean,
                                              &colors->AERP_angstromEXP,  &colors->AERP_BCMass,
                                              &colors->AERP_PM2_5};
            for (int k = 0; k < 7; ++k) {
                float lo = 0, hi = 0;
                QVERIFY(Fixture::valueRange<float>(aerp->getOutputFilePath(aerp->m_itemList[k]), -9999.0f, lo, hi));
                // Only the end entries are compared, which relies on the colour codes being in
                // ascending order.
                QVERIFY2(lo >= pals[k]->colorCodes.first().value && hi <= pals[k]->colorCodes.last().value,
                         qPrintable(QStringLiteral("item %1: %2 to %3").arg(k).arg(lo).arg(hi)));
            }
        } else if (type == TalirData::T2L2CAI_CLDD) {
            auto *cldd = dynamic_cast<TalirData::T2L2CAIProductInfo *>(p);
            QVERIFY(cldd);
            for (const QString &item : qAsConst(cldd->m_itemList)) {
                const QVector<unsigned char> v
                    = Fixture::readGridImage(cldd->getOutputFilePath(item)).values<unsigned char>();
                QCOMPARE(v.size(), 3600 * 1800);
                QVERIFY(v.contains(1) && v.contains(16));
                // Any other value makes the sum fall short: a single pixel of 17 would give
                // 6479999 instead of 6480000.
                QCOMPARE(std::count(v.begin(), v.end(), 0) + std::count(v.begin(), v.end(), 1)
                             + std::count(v.begin(), v.end(), 16),
                         qsizetype(v.size()));
            }
            // Untested pixels (bit 0) in both views.
            const hid_t f = TalirData::fileOpenHdf(samples() + "/" + p->fileName);
            QVERIFY(f >= 0);
            for (const char *words : {"/CloudDiscrimination/cloudDiscrimination_FWD",
                                      "/CloudDiscrimination/cloudDiscrimination_BWD"}) {
                QVector<int> v;
                QCOMPARE(TalirData::tlkfuncReadi4s(f, words, v), 0);
                // Only bit 0 counts, whatever else is set: 1 and 3 match, 2 does not.
                QVERIFY(std::any_of(v.begin(), v.end(), [](int x) { return x & 1; }));
            }
            TalirData::fileCloseHdf(f);
        }
    }
    // One overlay per drawn item: the two level 1A views, the level 1B, eight
    // cloud tests, seven aerosol images.
    QCOMPARE(w.layersCtrl()->GetLayerItemCount(), 2 + 1 + 8 + 7);
}

// Supplies a main with the application object that MainWindow's widgets need.
QTEST_MAIN(TstCai2Samples)
#include "tst_cai2samples.moc"
