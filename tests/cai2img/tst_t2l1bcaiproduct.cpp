// The second-satellite imager level 1B product (type 19) with the bases of
// the imager classes: catalogue values, bands and sizes of the two views,
// the view dates, the ten band images over the positions of their views,
// every read failure, cancels, the metadata file and the library's
// registration and reload.

#include "TalirData/T2L1ACAIProductInfo.h"
#include "TalirData/T2L1BCAIProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include "Cai2ImgTestSupport.h"
#include "H5Fixture.h"
#include "T2L1BCAIFixture.h"

#include <QtTest>

using TalirData::T2L1BCAIProductInfo;
using namespace Cai2ImgTest;

namespace {

// 25, then 3b + 27 to 3b + 29 for the bands 1 to 10, then 69.
QVector<int> fullProgress()
{
    QVector<int> own{25};
    // Each band reports three values, so band 1 has 30 to 32, band 10 has 57 to 59, and the ten
    // bands together run without a gap.
    for (int v = 30; v <= 59; ++v)
        own.append(v);
    own.append(69);
    return Fixture::readProgress(own);
}

using Counts = QMap<QString, int>;

} // namespace

// Sizes, dates and bands of the two views are kept apart in the fixture's product, so most checks
// here use different numbers for forward and backward to show a mix-up.
class TstT2L1BCAIProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_ws.setUp()); }
    void init() { QVERIFY(m_ws.startFunction()); }
    void constructorValues();
    void bandsOfTheViews_data();
    void bandsOfTheViews();
    void sizesOfTheBands();
    void initFromFileName_data();
    void initFromFileName();
    void viewDates_data();
    void viewDates();
    void writesTenBands();
    void readFailures_data();
    void readFailures();
    void countsMustAgreeWithTheLists_data();
    void countsMustAgreeWithTheLists();
    void cancelInBandThree();
    void metaDataRoundTrip();
    void metaDataReading_data();
    void metaDataReading();
    void registersAndReloads_data();
    void registersAndReloads();

private:
    // Called without an argument it uses the fixture's standard product. The file name is the same
    // each time, so two records in one test share a storage directory; null means that writing or
    // init() failed.
    std::unique_ptr<T2L1BCAIProductInfo> record(const Fixture::T2L1BCAIProduct &p = Fixture::T2L1BCAIProduct())
    {
        const QString path = m_ws.input(Fixture::t2CaiL1BFileName());
        if (!Fixture::writeT2L1BCAI(path, p))
            return nullptr;
        return initialised(std::make_unique<T2L1BCAIProductInfo>(), path);
    }
    Workspace m_ws;
};

void TstT2L1BCAIProduct::constructorValues()
{
    T2L1BCAIProductInfo r;
    QCOMPARE(r.satelliteName, QStringLiteral("TALIR2"));
    QCOMPARE(r.sensorName, QStringLiteral("CAI2"));
    QCOMPARE(int(r.Level), 2);
    QCOMPARE(int(r.ProductType), 19);
    QCOMPARE(int(r.band), 6);
    // The code is fixed by the constructor, whereas a level 1A record takes it from the file name
    // in init().
    QCOMPARE(r.code, QStringLiteral("CL1B"));
    QCOMPARE(r.dispItem, QString::fromUtf8("放射輝度"));
    QVERIFY(r.dispItemList.isEmpty());
    // All ten bands are listed from the start, as the product holds both views. The size maps stay
    // empty until sizes are read from the product or the metadata file.
    QCOMPARE(r.bandList, (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY(r.m_pixelsMap.isEmpty() && r.m_linesMap.isEmpty());
    QCOMPARE(r.m_lastFwdBand, 5);
    QCOMPARE(r.m_lastBand, 10);
    QCOMPARE(r.m_inValList, QVector<float>{-9999.0f});
    // Two digits with a leading zero, and a separate group for each view; band 10 shows that the
    // padding adds nothing to a two-digit number.
    QCOMPARE(QString::asprintf(r.m_imageFwdFormat, 3), QStringLiteral("/ImageData_FWD/band03"));
    QCOMPARE(QString::asprintf(r.m_imageBwdFormat, 10), QStringLiteral("/ImageData_BWD/band10"));
    QVERIFY(r.isShowViewerProduct());
    QVERIFY(!r.isLoadedFromList);
    // The viewer casts to the class.
    TalirData::ProductInfo *base = &r;
    QVERIFY(dynamic_cast<T2L1BCAIProductInfo *>(base));
    QVERIFY(dynamic_cast<TalirData::T2CAIProductInfo *>(base));
}

void TstT2L1BCAIProduct::bandsOfTheViews_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QVector<int>>("bands");
    QTest::newRow("forward") << 5 << QVector<int>{1, 2, 3, 4, 5};
    QTest::newRow("backward") << 4 << QVector<int>{6, 7, 8, 9, 10};
    QTest::newRow("common") << 3 << QVector<int>{};
    // 6 is the value a record has before its view is known, and it yields no bands either.
    QTest::newRow("other") << 6 << QVector<int>{};
}

void TstT2L1BCAIProduct::bandsOfTheViews()
{
    QFETCH(int, band);
    QFETCH(QVector<int>, bands);
    // A level 1A record stands in for the common base here, as its band list depends on the view.
    TalirData::T2L1ACAIProductInfo r(TalirData::T2L1ACAI_FWD);
    // A leftover entry that belongs to no view: setBand() has to replace the list and not add to
    // it, also where the new list is empty.
    r.bandList = {42};
    r.band = static_cast<TalirData::BandType>(band);
    r.setBand();
    QCOMPARE(r.bandList, bands);
}

void TstT2L1BCAIProduct::sizesOfTheBands()
{
    // The imager base: bands 5 and 10 are the coarse bands, pair B.
    TalirData::T2L1ACAIProductInfo a(TalirData::T2L1ACAI_FWD);
    a.bandList = {1, 2, 3, 4, 5};
    // Pixels and lines of pair A come first, then those of pair B. Bands 1 to 4 get 100 by 200 and
    // band 5 gets 50 by 100.
    a.setLinePixels(100, 200, 50, 100);
    QCOMPARE(a.m_pixelsMap, (QMap<int, int>{{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 50}}));
    QCOMPARE(a.m_linesMap, (QMap<int, int>{{1, 200}, {2, 200}, {3, 200}, {4, 200}, {5, 100}}));
    // Band 10 follows the same rule as band 5, and the four different numbers show which argument
    // reached which map.
    a.bandList = {6, 10};
    a.setLinePixels(1, 2, 3, 4);
    QCOMPARE(a.m_pixelsMap.value(6), 1);
    QCOMPARE(a.m_pixelsMap.value(10), 3);
    QCOMPARE(a.m_linesMap.value(10), 4);

    // The level 1B product: pair A is the forward view, pair B the backward
    // one; called through the base, the override takes effect.
    T2L1BCAIProductInfo b;
    // The call goes through a reference to the base on purpose: were the function not virtual,
    // band 5 would get the coarse pair and bands 6 to 9 the fine one.
    TalirData::T2CAIProductInfo &base = b;
    base.setLinePixels(100, 200, 50, 100);
    for (int band = 1; band <= 10; ++band) {
        // Band 5 is the telling one: 100 pixels by view here, 50 by resolution in the imager base
        // above.
        QCOMPARE(b.m_pixelsMap.value(band), band <= 5 ? 100 : 50);
        QCOMPARE(b.m_linesMap.value(band), band <= 5 ? 200 : 100);
    }
}

void TstT2L1BCAIProduct::initFromFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("storage");
    const QString plain = Fixture::t2CaiL1BFileName("20190601", 12, 5);
    QTest::newRow("pass and frame") << plain << 12 << 5 << "lib/2019/06/01/" + plain.left(plain.indexOf('.'));
    QString letters = plain;
    // Overwrites the three characters of the pass and the three of the frame, keeping the length
    // of the name. Text that is no number must give 0 and must not make init() fail.
    letters.replace(23, 3, "A1B").replace(26, 3, "x9z");
    QTest::newRow("no digits: 0") << letters << 0 << 0 << "lib/2019/06/01/" + letters.left(letters.indexOf('.'));
    // The additional dot shows that the directory name ends at the first dot of the file name, not
    // at the last one.
    const QString other = Fixture::t2CaiL1BFileName("20201231", 987, 654, ".x.h5");
    QTest::newRow("base up to the first dot") << other << 987 << 654
                                              << "lib/2020/12/31/" + other.left(other.indexOf('.'));
}

void TstT2L1BCAIProduct::initFromFileName()
{
    QFETCH(QString, name);
    QFETCH(int, pass);
    QFETCH(int, frame);
    QFETCH(QString, storage);
    T2L1BCAIProductInfo r;
    r.fileName = name;
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), 0);
    QCOMPARE(r.pass, pass);
    QCOMPARE(r.frameNum, frame);
    // Level 1B names carry a frame and no scene, so the scene keeps its "not set" value.
    QCOMPARE(r.scene, -999);
    QCOMPARE(r.storagePath, storage);
    QVERIFY(QFileInfo(storage).isDir());
    QCOMPARE(r.bandList.size(), 10);

    // The library directory itself has to exist already; init() creates the folders of date and
    // product below it, but answers a missing root with -200.
    T2L1BCAIProductInfo missing;
    missing.fileName = name;
    missing.saveBaseDir = QStringLiteral("no-root");
    QCOMPARE(missing.init(), -200);
}

void TstT2L1BCAIProduct::viewDates_data()
{
    QTest::addColumn<QStringList>("dates"); // start forward, start backward, end forward, end backward
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // a and b are start times one millisecond apart, c and d end times less than a millisecond
    // apart. The product's period must run from the earlier start to the later end, whichever view
    // they come from.
    const QString a = QStringLiteral("2019-03-01T10:00:00.000Z");
    const QString b = QStringLiteral("2019-03-01T09:59:59.999Z");
    const QString c = QStringLiteral("2019-03-01T10:20:00.000Z");
    // Six decimals, of which the record keeps three without rounding up: .999123 becomes .999.
    const QString d = QStringLiteral("2019-03-01T10:19:59.999123Z");
    QTest::newRow("backward starts first") << QStringList{a, b, c, d} << 0 << "2019/03/01 09:59:59.999"
                                           << "2019/03/01 10:20:00.000";
    // The same times with the views exchanged, so that taking a fixed view for the start or the
    // end would fail in one of the two rows.
    QTest::newRow("backward ends last") << QStringList{b, a, d, c} << 0 << "2019/03/01 09:59:59.999"
                                        << "2019/03/01 10:20:00.000";
    QTest::newRow("equal texts") << QStringList{a, a, c, c} << 0 << "2019/03/01 10:00:00.000"
                                 << "2019/03/01 10:20:00.000";
    // A view without a date does not make the product start before time.
    QTest::newRow("forward start no date") << QStringList{"-", b, c, d} << 0 << "2019/03/01 09:59:59.999"
                                           << "2019/03/01 10:20:00.000";
    QTest::newRow("backward start no date") << QStringList{a, "-", c, d} << 0 << "2019/03/01 10:00:00.000"
                                            << "2019/03/01 10:20:00.000";
    // With the forward end absent, the backward end is used although it is the earlier of the two
    // times.
    QTest::newRow("an end no date") << QStringList{a, b, "-", d} << 0 << "2019/03/01 09:59:59.999"
                                    << "2019/03/01 10:19:59.999";
    // When neither view has a date, the dash itself is passed on and the reading still succeeds.
    QTest::newRow("both views no date") << QStringList{"-", "-", "-", "-"} << 0 << "-" << "-";
    // Only the dash counts as "no date". Other text that cannot be parsed fails the reading even
    // though the other view has a good date.
    QTest::newRow("a start that is no date") << QStringList{a, "soon", c, d} << -300 << "" << "";
    QTest::newRow("an end cut short") << QStringList{a, b, c, "2019-03-01T10:19Z"} << -300 << "" << "";
}

void TstT2L1BCAIProduct::viewDates()
{
    QFETCH(QStringList, dates);
    QFETCH(int, result);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QString path = m_ws.input("dates.h5");
    {
        // The inner block closes the file, and so completes it, before it is opened again for
        // reading.
        Fixture::H5File f(path);
        // The order has to follow the list in the dates column: start forward, start backward, end
        // forward, end backward.
        const char *paths[] = {"/Metadata/startDate_FWD", "/Metadata/startDate_BWD", "/Metadata/endDate_FWD",
                               "/Metadata/endDate_BWD"};
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.writeFixedStrings(QLatin1String(paths[i]), {dates.at(i)}, 30));
    }
    const hid_t id = TalirData::fileOpenHdf(path);
    QVERIFY(id >= 0);
    T2L1BCAIProductInfo r;
    QCOMPARE(r.getObsDate(id), result);
    TalirData::fileCloseHdf(id);
    // After a failure the dates are not judged, so the failing rows leave both texts empty.
    if (result == 0) {
        QCOMPARE(r.startDate, start);
        QCOMPARE(r.endDate, end);
    }
}

void TstT2L1BCAIProduct::writesTenBands()
{
    Fixture::T2L1BCAIProduct p;
    // One invalid radiance in each view.
    p.radiance = [](int b, int i) { return i == 7 ? -9999.0f : float(b * 1000 + i); };
    auto r = record(p);
    QVERIFY(r);
    const Run run = readProduct(*r);
    QCOMPARE(run.result, 0);
    QCOMPARE(run.progress, fullProgress());
    QCOMPARE(r->startDate, QStringLiteral("2019/06/01 03:02:00.000"));
    QCOMPARE(r->endDate, QStringLiteral("2019/06/01 03:10:00.000"));
    // Forward has 6 * 4 = 24 samples and backward 5 * 7 = 35. As all four numbers differ,
    // exchanged views or exchanged pixels and lines are noticed.
    QCOMPARE(r->m_pixels_fwd, 6);
    QCOMPARE(r->m_lines_fwd, 4);
    QCOMPARE(r->m_pixels_bwd, 5);
    QCOMPARE(r->m_lines_bwd, 7);
    for (int b = 1; b <= 10; ++b) {
        QCOMPARE(r->m_pixelsMap.value(b), b <= 5 ? 6 : 5);
        QCOMPARE(r->m_linesMap.value(b), b <= 5 ? 4 : 7);
    }
    QCOMPARE(entries(r->storagePath).size(), 10);

    for (int b = 1; b <= 10; ++b) {
        const Fixture::GridImage image = Fixture::readGridImage(r->GetImageBinFileName(b));
        QVERIFY2(image.ok, qPrintable(QString::number(b)));
        // Four bytes for each element of the global grid, 25920000 in all, as the level 1B images
        // hold floats.
        QCOMPARE(image.declared, quint32(3600 * 1800 * 4));
        const QVector<float> v = image.values<float>();
        QCOMPARE(v.size(), 3600 * 1800);
        // Each sample lies on a grid point, which takes its value.
        const Fixture::Cai2Swath &own = p.view(b);
        // Sample 5 of band 3 must be found as 3005, while sample 7 is the invalid one and leaves
        // -9999 in every band.
        for (int i = 0; i < own.samples(); ++i) {
            const float expected = i == 7 ? -9999.0f : float(b * 1000 + i);
            QCOMPARE(v[cellOf(own.latitude(i), own.longitude(i))], expected);
        }
        // The other view's samples are not this band's.
        const Fixture::Cai2Swath &other = b <= 5 ? p.backward : p.forward;
        // Works because the two swaths do not share grid points; it would show a band laid over
        // the positions of the wrong view.
        for (int i = 0; i < other.samples(); ++i)
            QCOMPARE(v[cellOf(other.latitude(i), other.longitude(i))], -9999.0f);
        const qsizetype data = std::count_if(v.begin(), v.end(), [](float x) { return x != -9999.0f; });
        // The invalid sample gives no data, hence one less at the lower end. A sample may also
        // fill neighbouring grid points, but not without limit: 23 to 96 elements for a forward
        // band, 34 to 140 for a backward one.
        QVERIFY(data >= own.samples() - 1 && data <= 4 * own.samples());
    }
}

void TstT2L1BCAIProduct::readFailures_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<bool>("cut"); // one element short instead of left out
    QTest::addColumn<QVector<int>>("progress");
    // The three lists show how far the reading gets: the sizes fail at 20, the dates at 21, and
    // positions and images at 25, before the first band is begun.
    const QVector<int> counts{20};
    const QVector<int> dates{20, 21};
    const QVector<int> images{20, 21, 22, 23, 24, 25};
    for (const char *v : {"FWD", "BWD"}) {
        for (const char *c : {"numPixel_", "numLine_"}) {
            const QString d = QStringLiteral("/FrameAttribute/") + c + v;
            QTest::newRow(qPrintable(d + " missing")) << d << false << counts;
            QTest::newRow(qPrintable(d + " empty")) << d << true << counts;
        }
        for (const char *c : {"startDate_", "endDate_"}) {
            const QString d = QStringLiteral("/Metadata/") + c + v;
            QTest::newRow(qPrintable(d + " missing")) << d << false << dates;
            QTest::newRow(qPrintable(d + " empty")) << d << true << dates;
        }
        // The positions are checked in the same step as the band images, so they share the
        // progress list.
        for (const char *c : {"latitude_", "longitude_"}) {
            const QString d = QStringLiteral("/ImageGeometry/") + c + v;
            QTest::newRow(qPrintable(d + " missing")) << d << false << images;
            QTest::newRow(qPrintable(d + " short")) << d << true << images;
        }
    }
    // First and last band of each view. Even a fault in band 10 must stop the reading before band
    // 1 is written.
    for (int b : {1, 5, 6, 10}) {
        const QString d = Fixture::T2L1BCAIProduct::bandDataset(b);
        QTest::newRow(qPrintable(d + " missing")) << d << false << images;
        QTest::newRow(qPrintable(d + " short")) << d << true << images;
    }
}

void TstT2L1BCAIProduct::readFailures()
{
    QFETCH(QString, dataset);
    QFETCH(bool, cut);
    QFETCH(QVector<int>, progress);
    // Starts from a valid product and damages a single dataset, so the failure can be put down to
    // that one.
    Fixture::T2L1BCAIProduct p;
    (cut ? p.edits.shortByOne : p.edits.omit).insert(dataset);
    auto r = record(p);
    QVERIFY(r);
    // Besides the result and the progress this checks that the storage directory is still empty.
    expectFailedRead(*r, -300, progress);
}

void TstT2L1BCAIProduct::countsMustAgreeWithTheLists_data()
{
    // The alias is needed because QFETCH is a macro, and the comma in QMap<QString, int> would
    // split its argument in two.
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<QStringList>("transposed");
    QTest::addColumn<QStringList>("flat");
    QTest::addColumn<int>("result");
    const QStringList none;
    QTest::newRow("as written") << Counts{} << none << none << 0;
    // Counts that describe fewer pixels than every list holds: the viewer
    // would read the bands by them.
    QTest::newRow("pixels fewer than the lists") << Counts{{"/FrameAttribute/numPixel_FWD", 4}} << none << none << -300;
    // 7 * 5 is the same 35 values as 5 * 7, so comparing the total alone would let this pass; the
    // shape has to agree as well.
    QTest::newRow("lines and pixels swapped")
        << Counts{{"/FrameAttribute/numPixel_BWD", 7}, {"/FrameAttribute/numLine_BWD", 5}} << none << none << -300;
    // -6 times -4 is 24, exactly the number of forward samples, so the signs must be checked
    // before the product is.
    QTest::newRow("both negative") << Counts{{"/FrameAttribute/numPixel_FWD", -6}, {"/FrameAttribute/numLine_FWD", -4}}
                                   << none << none << -300;
    // No lines at all is refused as well, and is not treated as an empty image.
    QTest::newRow("zero lines") << Counts{{"/FrameAttribute/numLine_BWD", 0}} << none << none << -300;
    // Every list of a view holds as many values as the counts say, but as an
    // image of the other shape.
    QTest::newRow("lists transposed")
        << Counts{} << QStringList{"/ImageGeometry/latitude_FWD", "/ImageGeometry/longitude_FWD",
                                   "/ImageData_FWD/band01", "/ImageData_FWD/band02", "/ImageData_FWD/band03",
                                   "/ImageData_FWD/band04", "/ImageData_FWD/band05"}
        << none << -300;
    // As one list of all the pixels, in their order: the same images.
    QTest::newRow("lists flat") << Counts{} << none
                                << QStringList{"/ImageGeometry/latitude_BWD", "/ImageGeometry/longitude_BWD",
                                               "/ImageData_BWD/band06"}
                                << 0;
    // A flat list has no shape to compare, so its length has to do. Flat positions and flat images
    // together must still give the same files as the layout with lines and pixels.
    QTest::newRow("every list flat")
        << Counts{} << none
        << QStringList{"/ImageGeometry/latitude_FWD", "/ImageGeometry/longitude_FWD", "/ImageGeometry/latitude_BWD",
                       "/ImageGeometry/longitude_BWD", "/ImageData_FWD/band01", "/ImageData_FWD/band02",
                       "/ImageData_FWD/band03", "/ImageData_FWD/band04", "/ImageData_FWD/band05",
                       "/ImageData_BWD/band06", "/ImageData_BWD/band07", "/ImageData_BWD/band08",
                       "/ImageData_BWD/band09", "/ImageData_BWD/band10"}
        << 0;
    // One wrong shape among fourteen good datasets is enough to refuse the product.
    QTest::newRow("a band transposed") << Counts{} << QStringList{"/ImageData_BWD/band08"} << none << -300;
}

void TstT2L1BCAIProduct::countsMustAgreeWithTheLists()
{
    QFETCH(Counts, counts);
    QFETCH(QStringList, transposed);
    QFETCH(QStringList, flat);
    QFETCH(int, result);
    // The images of the product as written.
    const QMap<QString, QByteArray> written = imagesRead(record());
    // An empty map means that the reference could not be read; without this check a later
    // comparison would have nothing meaningful to compare with.
    QVERIFY(!written.isEmpty());
    Fixture::T2L1BCAIProduct p;
    // Changes just the stored counts. The lists in the file keep their size, which is what makes
    // the two disagree.
    p.counts = counts;
    for (const QString &t : transposed)
        p.edits.transposed.insert(t);
    for (const QString &f : flat)
        p.edits.flat.insert(f);
    auto r = record(p);
    QVERIFY(r);
    QCOMPARE(readProduct(*r).result, result);
    // An accepted layout has to give the same files byte for byte; a refused one may not leave any
    // file behind.
    if (result == 0)
        QCOMPARE(filesOf(r->storagePath), written);
    else
        QCOMPARE(entries(r->storagePath), QStringList());
}

void TstT2L1BCAIProduct::cancelInBandThree()
{
    auto r = record();
    QVERIFY(r);
    // 3 * 3 + 28 = 37 is the middle of band 3's values 36, 37 and 38. Bands 1 and 2 are complete
    // and stay, band 3 leaves no file.
    const Run run = readProduct(*r, 3 * 3 + 28);
    QCOMPARE(run.result, -500);
    QCOMPARE(run.progress.last(), 37);
    QCOMPARE(entries(r->storagePath), (QStringList{"band1_image.bin", "band2_image.bin"}));
}

void TstT2L1BCAIProduct::metaDataRoundTrip()
{
    T2L1BCAIProductInfo w;
    w.storagePath = m_ws.inputs;
    // Four different numbers, so that a size written to or read from the wrong element is found.
    w.m_pixels_fwd = 2000;
    w.m_pixels_bwd = 1990;
    w.m_lines_fwd = 1800;
    w.m_lines_bwd = 1790;
    QCOMPARE(w.WriteMetaData(), 0);
    QFile f(m_ws.input("prodInfo.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The whole text is compared, so the order of the elements (both pixel counts, then both line
    // counts) and the indentation are part of what is checked.
    QCOMPARE(f.readAll(), QByteArray("<doc>\n    <pixels_fwd>2000</pixels_fwd>\n    <pixels_bwd>1990</pixels_bwd>\n"
                                     "    <lines_fwd>1800</lines_fwd>\n    <lines_bwd>1790</lines_bwd>\n</doc>\n"));
    // No view has to be set before reading, unlike level 1A, because the constructor already lists
    // all ten bands.
    T2L1BCAIProductInfo r;
    r.storagePath = m_ws.inputs;
    QCOMPARE(r.ReadMetaData(), 0);
    QCOMPARE(r.m_pixelsMap.value(5), 2000);
    QCOMPARE(r.m_linesMap.value(1), 1800);
    QCOMPARE(r.m_pixelsMap.value(6), 1990);
    QCOMPARE(r.m_linesMap.value(10), 1790);

    w.storagePath = m_ws.input("missing");
    QCOMPARE(w.WriteMetaData(), -404);
}

void TstT2L1BCAIProduct::metaDataReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVector<int>>("sizes"); // pixels and lines of band 1, then of band 6
    // Elements that are absent give 0 and no error, so the backward bands are entered with size 0.
    QTest::newRow("forward only") << QByteArray("<doc><pixels_fwd>7</pixels_fwd><lines_fwd>3</lines_fwd></doc>") << 0
                                  << QVector<int>{7, 3, 0, 0};
    // Of a repeated element the last one counts, here 4 and not 1, and the unknown name pixels has
    // no effect.
    QTest::newRow("later wins, others ignored")
        << QByteArray("<doc><pixels_bwd>1</pixels_bwd><pixels>9</pixels><pixels_bwd>4</pixels_bwd></doc>") << 0
        << QVector<int>{0, 0, 4, 0};
    // Text that is no number is read as 0 and the reading still succeeds; only a file that cannot
    // be used as a whole gives -403.
    QTest::newRow("not a number") << QByteArray("<doc><lines_bwd>x</lines_bwd></doc>") << 0 << QVector<int>{0, 0, 0, 0};
    QTest::newRow("root not doc") << QByteArray("<root/>") << -403 << QVector<int>{};
    QTest::newRow("not XML") << QByteArray("<doc>") << -403 << QVector<int>{};
    QTest::newRow("missing file") << QByteArray() << -403 << QVector<int>{};
}

void TstT2L1BCAIProduct::metaDataReading()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(QVector<int>, sizes);
    if (!content.isEmpty())
        QVERIFY(Fixture::writeBytes(m_ws.input("prodInfo.xml"), content));
    T2L1BCAIProductInfo r;
    r.storagePath = m_ws.inputs;
    QCOMPARE(r.ReadMetaData(), result);
    // The failing rows have an empty sizes list, so going on would index past its end.
    if (result != 0)
        return;
    QCOMPARE(r.bandList.size(), 10);
    // With -1 as default, a band that is not in the map cannot pass for one of size 0. Bands 1 and
    // 5 stand for the forward view, 6 and 10 for the backward one.
    QCOMPARE(r.m_pixelsMap.value(1, -1), sizes[0]);
    QCOMPARE(r.m_linesMap.value(5, -1), sizes[1]);
    QCOMPARE(r.m_pixelsMap.value(6, -1), sizes[2]);
    QCOMPARE(r.m_linesMap.value(10, -1), sizes[3]);
}

void TstT2L1BCAIProduct::registersAndReloads_data()
{
    addCopyAndLinkRows();
}

void TstT2L1BCAIProduct::registersAndReloads()
{
    QFETCH(bool, copy);
    const QString path = m_ws.input(Fixture::t2CaiL1BFileName());
    QVERIFY(Fixture::writeT2L1BCAI(path));
    // The image files are added in band order; registerAndReload() adds the copied product file
    // where there is one and sorts the list before comparing.
    QStringList files{"prodInfo.xml"};
    for (int b = 1; b <= 10; ++b)
        files << QStringLiteral("band%1_image.bin").arg(b);
    std::unique_ptr<TalirData::ProductMng> again;
    registerAndReload(path, copy, fullProgress(), files, again);
    // The checks in the helper end just the helper, so a failure there has to stop this function
    // too before it takes the first record.
    if (QTest::currentTestFailed())
        return;
    auto *r = dynamic_cast<T2L1BCAIProductInfo *>(again->products.first());
    QVERIFY(r);
    // Pass and frame belong to the fixture's default file name, the same pair that
    // initFromFileName() expects for its first row.
    QCOMPARE(r->pass, 12);
    QCOMPARE(r->frameNum, 5);
    QCOMPARE(r->startDate, QStringLiteral("2019/06/01 03:02:00.000"));
    QCOMPARE(r->satelliteName, QStringLiteral("TALIR2"));
    QCOMPARE(r->bandList.size(), 10);
    // These sizes went through the metadata file: the record was restored from the list by a new
    // library and did not read the product again.
    for (int b = 1; b <= 10; ++b) {
        QCOMPARE(r->m_pixelsMap.value(b), b <= 5 ? 6 : 5);
        QCOMPARE(r->m_linesMap.value(b), b <= 5 ? 4 : 7);
        // The path is built from the restored storage directory, so this shows that a reloaded
        // record finds its images.
        QVERIFY(QFileInfo::exists(r->GetImageBinFileName(b)));
    }
}

// Supplies main() for this test program, which is separate from the level 1A one; the moc output
// follows because the class is defined in this source file.
QTEST_MAIN(TstT2L1BCAIProduct)
#include "tst_t2l1bcaiproduct.moc"
