// The first-satellite spectrometer level 1B product (type 0): registration
// by copy and by link, the camera pictures it extracts, the point set it
// keeps in "prodInfo.xml" across a restart, its progress and cancel steps,
// its read failures and the bounds on the counts a file declares.

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/KMLFile.h"
#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T1L1BFTSProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "FtsFixture.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"

#include <QDomDocument>
#include <QtTest>

#include <memory>

using TalirData::FTSPointDataAccessor;
using TalirData::ProductInfo;
using TalirData::ProductMng;
using TalirData::T1L1BFTSProductInfo;

namespace {

// The storage directory of a type-0 file name in the library "lib".
QString storageOf(const QString &name)
{
    return Fixture::storageOf(name, 9);
}

// The caller supplies the document so that it outlives the returned element. A file that is absent
// or doesn't parse gives a null element, and looking up a child of that is null again, so a test
// for an absent child needs a second check that the file was read.
QDomElement metaRoot(const QString &dir, QDomDocument &doc)
{
    QFile f(dir + "/prodInfo.xml");
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QDomElement();
    return doc.documentElement();
}

// The stored members of two point sets agree (the identity is not stored).
void comparePointSets(const FTSPointDataAccessor &a, const FTSPointDataAccessor &b)
{
    // QCOMPARE leaves this helper on the first mismatch and marks the test as failed, but the
    // calling test runs on after the call.
    QCOMPARE(a.soundingNum, b.soundingNum);
    QCOMPARE(a.soundingNumCAM, b.soundingNumCAM);
    QCOMPARE(a.soundingNumSWIR, b.soundingNumSWIR);
    QCOMPARE(a.soundingNumTIR, b.soundingNumTIR);
    QCOMPARE(a.latList, b.latList);
    QCOMPARE(a.lonList, b.lonList);
    QCOMPARE(a.timeList, b.timeList);
    QCOMPARE(a.CAMIndexList, b.CAMIndexList);
    QCOMPARE(a.CAMImageList, b.CAMImageList);
}


} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in "_data" supplies the
// rows for the slot of the same name, and init() runs again before each row, so the rows of one
// test do not share a prepared input directory.
class TstT1L1BFTSProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void constructorValues();
    void initFromFileName_data();
    void initFromFileName();
    void registersByCopyAndLink_data();
    void registersByCopyAndLink();
    void pictureProgress_data();
    void pictureProgress();
    void cancelAtEachStep_data();
    void cancelAtEachStep();
    void readFailures_data();
    void readFailures();
    void layoutsOfTheSameValues_data();
    void layoutsOfTheSameValues();
    void countsAfterAFailedCount();
    void withoutPictures();
    void failedPictureIsSkipped();
    void pictureCountBoundedByTheLists();
    void soundingCountBoundedByTheLists();
    void storageDirectoryNotEnterable();
    void restoredProductExtractsNothing();

private:
    // Writes a product file into the test's input directory.
    QString input(const Fixture::Fts1L1BSpec &spec, const QString &name = Fixture::t1l1bftsFileName());

    // Also the expected current directory: several tests compare QDir::currentPath() with it after
    // a read, to show that extracting pictures left the process where it was.
    QString m_base;
    QString m_in;
};

// Runs once before the tests; a failed check here makes Qt Test skip them all.
void TstT1L1BFTSProduct::initTestCase()
{
    m_base = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(Fixture::startBase(m_base));
}

// currentTestFunction() is the name of the slot without the data row, so the rows of one test pass
// the same name to startCase. An empty result means the directory could not be prepared and ends
// the test here.
void TstT1L1BFTSProduct::init()
{
    m_in = Fixture::startCase(m_base, QTest::currentTestFunction());
    QVERIFY(!m_in.isEmpty());
}

// Gives the path of the written file, or an empty string if writing failed. The default name
// stands for pass 123 and scene 45, the values the registration test expects back.
QString TstT1L1BFTSProduct::input(const Fixture::Fts1L1BSpec &spec, const QString &name)
{
    const QString path = m_in + "/" + name;
    return Fixture::writeFts1L1B(path, spec) ? path : QString();
}

void TstT1L1BFTSProduct::constructorValues()
{
    T1L1BFTSProductInfo r;
    QCOMPARE(r.satelliteName, QStringLiteral("TALIR"));
    QCOMPARE(r.sensorName, QStringLiteral("FTS"));
    QCOMPARE(int(r.Level), 2);
    QCOMPARE(int(r.band), 6);
    QCOMPARE(int(r.ProductType), 0);
    QVERIFY(r.dispItem.isEmpty() && r.dispItemList.isEmpty());
    QVERIFY(!r.isLoadedFromList);
    QVERIFY(r.isShowViewerProduct());
    // -999 marks a count that has not been read; countsAfterAFailedCount relies on the same value
    // to see which counts were reached.
    QCOMPARE(r.m_accessor.soundingNum, -999);
    // The type of a point set that GetAccessor has not completed. Once GetAccessor has run on a
    // restored product, the registration test expects 0 here.
    QCOMPARE(int(r.m_accessor.productType), 26);

    // The factory takes the code from the file name.
    ProductMng lib;
    // The test writes no file at this path, so type and code have to come from the name alone. The
    // smart pointer takes over the product that the factory creates.
    std::unique_ptr<ProductInfo> p(lib.creatProduct("/data/" + Fixture::t1l1bftsFileName("20100102", 1, 2, "T1R9")));
    QVERIFY(dynamic_cast<T1L1BFTSProductInfo *>(p.get()));
    QCOMPARE(p->code, QStringLiteral("T1R9"));
}

void TstT1L1BFTSProduct::initFromFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("scene");
    const QString plain = Fixture::t1l1bftsFileName("20100102", 123, 45);
    QTest::newRow("pass and scene") << plain << 123 << 45;
    QString letters = plain;
    // Both replacements keep the length, so the rest of the name stays in place. "123" at position
    // 21 becomes "ABC" and "045" at position 24 becomes "x9z"; the digit inside "x9z" must not
    // count as scene 9.
    letters.replace(21, 3, "ABC").replace(24, 3, "x9z");
    QTest::newRow("no digits: 0") << letters << 0 << 0;
}

void TstT1L1BFTSProduct::initFromFileName()
{
    QFETCH(QString, name);
    QFETCH(int, pass);
    QFETCH(int, scene);
    T1L1BFTSProductInfo r;
    // init() works from the file name and the base directory, so both are set before it is called.
    // No product file is written for this test.
    r.fileName = name;
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), 0);
    QCOMPARE(r.pass, pass);
    QCOMPARE(r.scene, scene);
    // The name supplies pass and scene but no frame, so the frame number keeps its unset value.
    QCOMPARE(r.frameNum, -999);
    QCOMPARE(r.storagePath, storageOf(name));
    // The directory has to exist when init() returns, because reading the product writes the
    // pictures into it.
    QVERIFY(QFileInfo(r.storagePath).isDir());
}

void TstT1L1BFTSProduct::registersByCopyAndLink_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("copy") << true;
    QTest::newRow("link") << false;
}

void TstT1L1BFTSProduct::registersByCopyAndLink()
{
    QFETCH(bool, copy);
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    const QString path = input(spec);
    const QString name = QFileInfo(path).fileName();
    const QString dir = storageOf(name);

    // Declared outside the block so that the copy of the point set is still there after the first
    // library is closed.
    FTSPointDataAccessor registered;
    {
        // The block ends the life of this library. The one opened further down therefore has to
        // restore the product from what is on disk.
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QVector<int> values;
        // The -1 stands for no cancel; the progress values reported on the way are collected in
        // "values".
        QCOMPARE(Fixture::registerFile(*lib, path, copy, -1, &values), 0);
        // Three pictures: 30 / 3 = 10 apart.
        QCOMPARE(values, Fixture::registrationProgress({25, 28, 30, 40, 50, 69}));
        QCOMPARE(lib->products.size(), 1);
        auto *p = dynamic_cast<T1L1BFTSProductInfo *>(lib->products.first());
        QVERIFY(p);
        QCOMPARE(p->storagePath, dir);
        // A copied product points to the file in its storage directory, a linked one still to the
        // input file.
        QCOMPARE(p->fileFullName, copy ? dir + "/" + name : path);
        // Start and end are the first and the last sounding time: of the three times 05.500,
        // 06.500 and 07.500, the outer two.
        QCOMPARE(p->startDate, QStringLiteral("2010/01/02 03:04:05.500"));
        QCOMPARE(p->endDate, QStringLiteral("2010/01/02 03:04:07.500"));
        QCOMPARE(p->pass, 123);
        QCOMPARE(p->scene, 45);
        QCOMPARE(p->code, QStringLiteral("SWIR"));

        const FTSPointDataAccessor &a = p->m_accessor;
        QCOMPARE(a.soundingNum, 3);
        QCOMPARE(a.soundingNumCAM, 3);
        QCOMPARE(a.soundingNumSWIR, 3);
        QCOMPARE(a.soundingNumTIR, 3);
        QCOMPARE(a.latList, (QVector<float>{10.0f, 11.0f, 12.0f}));
        QCOMPARE(a.lonList, (QVector<float>{130.0f, 131.0f, 132.0f}));
        QCOMPARE(a.timeList, (QVector<QString>{"2010/01/02 03:04:05.500", "2010/01/02 03:04:06.500",
                                               "2010/01/02 03:04:07.500"}));
        QCOMPARE(a.CAMIndexList, (QVector<int>{1, 2, 3}));
        QVector<QString> tags;
        for (const Fixture::Fts1Picture &pic : spec.pictures)
            tags << pic.time;
        // The list keeps the time tags as the file has them, without the ".jpg" that the written
        // files get.
        QCOMPARE(a.CAMImageList, tags);
        // The identity is set only by GetAccessor.
        QVERIFY(a.fileName.isEmpty());
        registered = a;
    }

    // The storage directory: the point set, one JPEG per picture named
    // after its time tag that decodes to the stored picture, and the copy.
    QStringList expected{"prodInfo.xml"};
    for (const Fixture::Fts1Picture &pic : spec.pictures)
        expected << pic.time + ".jpg";
    if (copy)
        expected << name;
    // The names were added in the order metadata, pictures, copy, while the comparison with the
    // directory listing depends on order.
    expected.sort();
    QCOMPARE(Fixture::entriesOf(dir), expected);
    for (int k = 0; k < 3; ++k) {
        Fixture::RgbPicture stored;
        Fixture::RgbPicture written;
        // The pictures are compared after decoding, so the test asks for equal pixels and not for
        // equal bytes in the file.
        QVERIFY(Fixture::decodeJpeg(spec.pictures[size_t(k)].jpeg, stored));
        QVERIFY(Fixture::decodeJpegFile(dir + "/" + spec.pictures[size_t(k)].time + ".jpg", written));
        QCOMPARE(written.width, stored.width);
        QCOMPARE(written.height, stored.height);
        QVERIFY(written.rgb == stored.rgb);
        // Compares with the colours picture k was made from. This catches a picture stored under
        // the wrong tag without relying on the stored JPEG as the reference.
        QVERIFY(Fixture::quadrantsMatch(written, Fixture::quadrantColours(k)));
    }
    QDomDocument doc;
    const QDomElement root = metaRoot(dir, doc);
    QCOMPARE(root.tagName(), QStringLiteral("doc"));
    QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("soundingNum"));
    // Three pictures give six children, so each picture takes two entries in the list.
    QCOMPARE(root.firstChildElement("CAMList").childNodes().size(), 6);
    // Registration has written pictures by now, and the current directory must be the same as
    // before.
    QCOMPARE(QDir::currentPath(), m_base);

    // After a restart: the same point set, completed by GetAccessor.
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    QCOMPARE(again->products.size(), 1);
    auto *restored = dynamic_cast<T1L1BFTSProductInfo *>(again->products.first());
    QVERIFY(restored);
    QVERIFY(restored->isLoadedFromList);
    comparePointSets(restored->m_accessor, registered);
    FTSPointDataAccessor *points = restored->GetAccessor();
    // GetAccessor returns the address of the product's own member, not a copy, so the pointer is
    // good only as long as the product lives.
    QCOMPARE(points, &restored->m_accessor);
    // The identity is not in "prodInfo.xml". GetAccessor fills it in from the product, which is
    // why these checks follow the call and the stored members were compared before it.
    QCOMPARE(points->fileName, name);
    QCOMPARE(points->fileFullName, copy ? dir + "/" + name : path);
    QCOMPARE(points->storagePath, dir);
    QCOMPARE(int(points->productType), 0);
    QCOMPARE(points->pass, 123);
    // Twice: the same, nothing doubled.
    restored->GetAccessor();
    // Lists that a second call appended to would now hold six entries instead of three.
    comparePointSets(*points, registered);

    // The KML export of the restored product names its soundings.
    const QString kml = m_in + "/points.kml";
    // The export needs the completed point set: the product name and the pass in the description
    // below come from the identity that GetAccessor filled in.
    QVERIFY(TalirData::KMLFile(kml).write({points}));
    QFile f(kml);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QDomDocument kmlDoc;
    QVERIFY(kmlDoc.setContent(&f));
    const QDomNodeList marks = kmlDoc.elementsByTagName("Placemark");
    QCOMPARE(marks.size(), 3);
    // The name drops the fraction of the second, so 03:04:05.500 is shown as 03:04:05, followed by
    // the satellite name.
    QCOMPARE(marks.at(0).firstChildElement("name").text(), QStringLiteral("2010/01/02 03:04:05 TALIR"));
    QCOMPARE(marks.at(2).firstChildElement("description").text(), "productname: " + name + "\npath: 123");
    // KML puts the longitude first. The second sounding, at latitude 11 and longitude 131, gives
    // "131.0000,11.0000,0".
    QCOMPARE(marks.at(1).firstChildElement("Point").firstChildElement("coordinates").text(),
             QStringLiteral("131.0000,11.0000,0"));

    // Deleting removes the pictures with the directory.
    QVERIFY(again->DelProduct(name));
    QVERIFY(!QFileInfo::exists(dir));
}

void TstT1L1BFTSProduct::pictureProgress_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QVector<int>>("values");
    // The step is the integer quotient 30 / 7 = 4, so the values run from 30 to 30 + 6 * 4 = 54.
    // Rounding down keeps the picture values below 60 for any count.
    QTest::newRow("7 pictures: 4 apart") << 7 << QVector<int>{30, 34, 38, 42, 46, 50, 54};
    // With more than 30 pictures the quotient is 0, and the value stays at 30 for each of the 40
    // pictures.
    QTest::newRow("40 pictures: all 30") << 40 << QVector<int>(40, 30);
}

void TstT1L1BFTSProduct::pictureProgress()
{
    QFETCH(int, pictures);
    QFETCH(QVector<int>, values);
    Fixture::Fts1L1BSpec spec;
    // Small 8 x 8 pictures keep the row of 40 quick. The series starts at 2010-01-02 03:04:05,
    // which gives the first tag 100102030405.
    spec.pictures = Fixture::fts1PictureSeries(pictures, 8, 8, QDateTime({2010, 1, 2}, {3, 4, 5}, Qt::UTC), 1);
    auto r = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(input(spec));
    QVERIFY(r);
    QVector<int> got;
    QCOMPARE(Fixture::readProduct(*r, &got), 0);
    // 25 and 28 come before the first picture and 69 after the last one; the values of the data
    // row lie between them.
    QCOMPARE(got, Fixture::readProgress(QVector<int>{25, 28} + values + QVector<int>{69}));
    QCOMPARE(Fixture::jpegsIn(r->storagePath).size(), pictures);
    // The 12-digit tags name the files.
    QVERIFY(QFileInfo::exists(r->storagePath + "/100102030405.jpg"));
}

void TstT1L1BFTSProduct::cancelAtEachStep_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("picturesWritten");
    // A picture's value is reported before the picture is written. Cancelling at 30 therefore
    // leaves none, at 40 one, and at 50 (50 - 30) / 10 = 2; the steps 25 and 28 come before any
    // picture.
    for (int v : {25, 28, 30, 40, 50})
        QTest::newRow(qPrintable(QString::number(v))) << v << (v < 30 ? 0 : (v - 30) / 10);
    // 69 is reported after the last picture, so all three are there by then.
    QTest::newRow("69") << 69 << 3;
}

void TstT1L1BFTSProduct::cancelAtEachStep()
{
    QFETCH(int, cancelAt);
    QFETCH(int, picturesWritten);
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    const QString path = input(spec);

    // The class alone: the pictures written before the cancel stay.
    auto r = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(path);
    QVERIFY(r);
    QVector<int> values;
    // -500 is the result of a cancelled read, distinct from the -300 of a failed one.
    QCOMPARE(Fixture::readProduct(*r, &values, cancelAt), -500);
    // The value at which the cancel was asked for must be the last one reported; a later value
    // would mean that the read went on.
    QCOMPARE(values.last(), cancelAt);
    QCOMPARE(Fixture::jpegsIn(r->storagePath).size(), picturesWritten);
    // The cancel can fall between two pictures, and the current directory has to be restored on
    // that way out as well.
    QCOMPARE(QDir::currentPath(), m_base);
    // The library uses the same storage directory for this file name. Pictures left from the first
    // half would blur the check that a cancelled registration leaves nothing.
    QVERIFY(QDir(r->storagePath).removeRecursively());

    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, true, -500, cancelAt);
    QVERIFY2(left.isEmpty(), qPrintable(left));
    QCOMPARE(QDir::currentPath(), m_base);
}

void TstT1L1BFTSProduct::readFailures_data()
{
    // "omit" names datasets to remove from a good file, "damage" selects a change listed below (0
    // for none), and "progress" holds the values expected before the read gives up.
    QTest::addColumn<QStringList>("omit");
    QTest::addColumn<int>("damage");
    QTest::addColumn<QVector<int>>("progress");
    // Damages: 1 not an HDF5 file, 2 no time record, 3 fewer longitudes
    // than latitudes, 4 latitudes of two columns, 5 a count of no value.
    const QVector<int> sequence{20, 21, 22, 23, 24, 25};
    // Opening the file fails before the first step, so no progress at all is reported.
    QTest::newRow("not an HDF5 file") << QStringList() << 1 << QVector<int>{};
    // The progress shows where the read stopped. Time failures end after 20 and 21, position
    // failures after 22 and count failures after 23.
    QTest::newRow("time missing") << QStringList{"/exposureAttribute/observationTime"} << 0 << sequence.mid(0, 2);
    QTest::newRow("no time record") << QStringList() << 2 << sequence.mid(0, 2);
    QTest::newRow("latitudes missing") << QStringList{"/exposureAttribute/geometricInfo/pointAttribute/centerLat"} << 0
                                       << sequence.mid(0, 3);
    QTest::newRow("longitudes missing") << QStringList{"/exposureAttribute/geometricInfo/pointAttribute/centerLon"}
                                        << 0 << sequence.mid(0, 3);
    QTest::newRow("fewer longitudes than latitudes") << QStringList() << 3 << sequence.mid(0, 3);
    // Three rows of two values are refused, whereas three rows of one value are accepted, as
    // layoutsOfTheSameValues shows.
    QTest::newRow("latitudes of two columns") << QStringList() << 4 << sequence.mid(0, 3);
    QTest::newRow("sounding count missing") << QStringList{"/exposureAttribute/numPoints"} << 0 << sequence.mid(0, 4);
    // Here the dataset exists but has no element, which must fail just as a missing one does.
    QTest::newRow("picture count of no value") << QStringList() << 5 << sequence.mid(0, 4);
    QTest::newRow("picture count missing") << QStringList{"/exposureAttribute/numPoints_CAM"} << 0
                                           << sequence.mid(0, 4);
    QTest::newRow("TIR count missing") << QStringList{"/exposureAttribute/numPoints_TIR"} << 0 << sequence.mid(0, 4);
    // The camera lists are read after step 25, so the whole sequence appears but 28 does not.
    QTest::newRow("camera indices missing") << QStringList{"/CAM/index_CAM"} << 0 << sequence;
    QTest::newRow("camera time tags missing") << QStringList{"/CAM/time_CAM"} << 0 << sequence;
}

void TstT1L1BFTSProduct::readFailures()
{
    QFETCH(QStringList, omit);
    QFETCH(int, damage);
    QFETCH(QVector<int>, progress);
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    // Damage 2 is part of the specification and has to be set before the file is written. The
    // other damages to an HDF5 file are made to the finished file.
    spec.noTimeRecords = damage == 2;
    const QString path = m_in + "/" + Fixture::t1l1bftsFileName();
    if (damage == 1) {
        // The bytes are stored under a valid product name, so that init() can succeed and the
        // failure comes from reading the content.
        QVERIFY(Fixture::writeBytes(path, QByteArray(4096, 'x')));
    } else {
        QVERIFY(Fixture::writeFts1L1B(path, spec));
        if (!omit.isEmpty())
            QVERIFY(Fixture::removeDatasets(path, omit));
        const QString lon = "/exposureAttribute/geometricInfo/pointAttribute/centerLon";
        // Two longitudes against the three latitudes that the file keeps.
        if (damage == 3)
            QVERIFY(Fixture::rewriteDataset<float>(path, lon, {2}, {130.0f, 131.0f}));
        if (damage == 5)
            QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/exposureAttribute/numPoints_CAM", {0}, {}));
        if (damage == 4)
            QVERIFY(Fixture::rewriteDataset<float>(path, "/exposureAttribute/geometricInfo/pointAttribute/centerLat",
                                                   {3, 2}, {10.0f, 0.0f, 11.0f, 0.0f, 12.0f, 0.0f}));
    }
    auto r = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(path);
    // Even a damaged file passes this point, because init() goes by the name and does not depend
    // on the datasets.
    QVERIFY(r);
    QVector<int> values;
    QCOMPARE(Fixture::readProduct(*r, &values), -300);
    QCOMPARE(values, progress);
    // Both camera lists are read before the first picture is extracted, so a failed read leaves no
    // picture behind.
    QCOMPARE(Fixture::jpegsIn(r->storagePath), QStringList());
    QVERIFY(QDir(r->storagePath).removeRecursively());

    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, true, -300);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void TstT1L1BFTSProduct::layoutsOfTheSameValues_data()
{
    QTest::addColumn<QString>("change");
    // One position per sounding as N values or N x 1, and the counts as the
    // first value of longer lists: the same soundings.
    QTest::newRow("latitudes as a column") << "lat";
    QTest::newRow("positions as columns") << "both";
    QTest::newRow("counts the first of two values") << "counts";
}

void TstT1L1BFTSProduct::layoutsOfTheSameValues()
{
    QFETCH(QString, change);
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    const QString path = input(spec);
    // The plain layout is read first because the same file is changed in place below; this product
    // then holds the reference values.
    auto plain = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(path);
    QVERIFY(plain);
    QCOMPARE(Fixture::readProduct(*plain), 0);
    // Both products share one storage directory, as they have the same file name. Emptying it
    // makes sure that the pictures counted at the end come from the second read.
    QVERIFY(QDir(plain->storagePath).removeRecursively());

    const QString lat = "/exposureAttribute/geometricInfo/pointAttribute/centerLat";
    const QString lon = "/exposureAttribute/geometricInfo/pointAttribute/centerLon";
    // For "counts" the list is empty and the positions stay as they are. Otherwise the three
    // values keep their order and only the shape changes from 3 to 3 x 1.
    for (const QString &d : change == "lat" ? QStringList{lat} : change == "both" ? QStringList{lat, lon} : QStringList())
        QVERIFY(Fixture::reshapeDataset(path, d, {3, 1}));
    if (change == "counts") {
        // The second value is a decoy: the count must be 3, not 7.
        QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/exposureAttribute/numPoints", {2},
                                                 {plain->m_accessor.soundingNum, 7}));
        // The decoy here is 0, which would mean no pictures at all if it were taken for the count.
        // The 2 x 1 shape also covers a count stored as a column.
        QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/exposureAttribute/numPoints_CAM", {2, 1},
                                                 {plain->m_accessor.soundingNumCAM, 0}));
    }
    auto r = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);
    QCOMPARE(r->m_accessor.latList, plain->m_accessor.latList);
    QCOMPARE(r->m_accessor.lonList, plain->m_accessor.lonList);
    QCOMPARE(r->m_accessor.timeList, plain->m_accessor.timeList);
    QCOMPARE(r->m_accessor.soundingNum, plain->m_accessor.soundingNum);
    QCOMPARE(r->m_accessor.soundingNumCAM, plain->m_accessor.soundingNumCAM);
    QCOMPARE(Fixture::jpegsIn(r->storagePath).size(), plain->m_accessor.soundingNumCAM);
}

void TstT1L1BFTSProduct::countsAfterAFailedCount()
{
    // The counts are read in order; the first that fails leaves the later
    // ones unread.
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    const QString path = input(spec);
    // The third of the four counts is removed, so there are counts both before and after the
    // failure to look at.
    QVERIFY(Fixture::removeDatasets(path, {"/exposureAttribute/numPoints_SWIR"}));
    auto r = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), -300);
    QCOMPARE(r->m_accessor.soundingNum, 3);
    QCOMPARE(r->m_accessor.soundingNumCAM, 3);
    // The total and the camera count keep the 3 they were read with. The TIR dataset is still in
    // the file, yet its count stays unset because reading stopped at SWIR.
    QCOMPARE(r->m_accessor.soundingNumSWIR, -999);
    QCOMPARE(r->m_accessor.soundingNumTIR, -999);
}

void TstT1L1BFTSProduct::withoutPictures()
{
    // A picture count of 0: neither camera dataset is read (here they are
    // not even there), no picture, no "CAMList".
    Fixture::Fts1L1BSpec spec;
    const QString path = input(spec);
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    QVector<int> values;
    QCOMPARE(Fixture::registerFile(*lib, path, false, -1, &values), 0);
    // 28 and the picture values are missing: with a count of 0 the read goes from 25 straight to
    // 69.
    QCOMPARE(values, Fixture::registrationProgress({25, 69}));
    auto *p = dynamic_cast<T1L1BFTSProductInfo *>(lib->products.first());
    QVERIFY(p);
    QCOMPARE(p->m_accessor.soundingNumCAM, 0);
    QVERIFY(p->m_accessor.CAMIndexList.isEmpty() && p->m_accessor.CAMImageList.isEmpty());
    QCOMPARE(Fixture::entriesOf(p->storagePath), QStringList{"prodInfo.xml"});
    QDomDocument doc;
    QVERIFY(metaRoot(p->storagePath, doc).firstChildElement("CAMList").isNull());
    // Shows that the file was read. The null check above would also pass if "prodInfo.xml" were
    // missing.
    QCOMPARE(metaRoot(p->storagePath, doc).firstChildElement("soundingNum").text(), QStringLiteral("3"));
}

void TstT1L1BFTSProduct::failedPictureIsSkipped()
{
    // The second picture's time tag is no file name: it is not written, the
    // others are, and the product registers with all three entries.
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    // Taken as a path, this tag would lead one level up, out of the storage directory.
    spec.pictures[1].time = QStringLiteral("../escape");
    const QString path = input(spec);
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    // A single picture that cannot be written does not fail the registration.
    QCOMPARE(Fixture::registerFile(*lib, path, false), 0);
    auto *p = dynamic_cast<T1L1BFTSProductInfo *>(lib->products.first());
    QVERIFY(p);
    QCOMPARE(Fixture::jpegsIn(p->storagePath), (QStringList{spec.pictures[0].time + ".jpg", spec.pictures[2].time + ".jpg"}));
    // The skipped picture stays in both lists, so index and tag still belong together by position,
    // and the lists can be longer than the number of files.
    QCOMPARE(p->m_accessor.CAMImageList.size(), 3);
    QCOMPARE(p->m_accessor.CAMIndexList, (QVector<int>{1, 2, 3}));
    // This is where the tag would have put the picture, next to the storage directory.
    QVERIFY(!QFileInfo::exists(m_base + "/lib/2010/01/02/escape.jpg"));
}

void TstT1L1BFTSProduct::pictureCountBoundedByTheLists()
{
    // The file declares five pictures but lists three: three are
    // extracted, and the count is that of the lists now and after a
    // restart.
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    // Only the declared count changes; the camera lists still have three entries.
    spec.numPointsCAM = 5;
    const QString path = input(spec);
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QVector<int> values;
        QCOMPARE(Fixture::registerFile(*lib, path, false, -1, &values), 0);
        // The progress step still follows the declared count (30 / 5).
        QCOMPARE(values, Fixture::registrationProgress({25, 28, 30, 36, 42, 69}));
        auto *p = dynamic_cast<T1L1BFTSProductInfo *>(lib->products.first());
        QVERIFY(p);
        // After the read the count is cut to the length of the lists, so code that loops up to it
        // stays within them.
        QCOMPARE(p->m_accessor.soundingNumCAM, 3);
        QCOMPARE(Fixture::jpegsIn(p->storagePath).size(), 3);
    }
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    // The static_cast relies on the library holding just this one product, which the test
    // registered itself.
    QCOMPARE(static_cast<T1L1BFTSProductInfo *>(again->products.first())->m_accessor.soundingNumCAM, 3);
}

void TstT1L1BFTSProduct::soundingCountBoundedByTheLists()
{
    // A sounding count above the positions and times: the count shown is
    // that of the lists, the same before and after a restart.
    Fixture::Fts1L1BSpec spec;
    // Ten soundings are declared while the file holds positions and times for three.
    spec.numPoints = 10;
    const QString path = input(spec);
    FTSPointDataAccessor registered;
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QCOMPARE(Fixture::registerFile(*lib, path, false), 0);
        // A copy is taken because the product goes away with the library at the end of the block.
        registered = static_cast<T1L1BFTSProductInfo *>(lib->products.first())->m_accessor;
        QCOMPARE(registered.soundingNum, 3);
    }
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    comparePointSets(static_cast<T1L1BFTSProductInfo *>(again->products.first())->m_accessor, registered);
}

void TstT1L1BFTSProduct::storageDirectoryNotEnterable()
{
    // The storage directory is gone when the pictures are extracted: no
    // picture lands anywhere else, each is a failed picture, and the
    // current directory is the same afterwards.
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    auto r = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(input(spec));
    QVERIFY(r);
    // This has to come after the initialisation, which creates the directory; the product still
    // knows its path.
    QVERIFY(QDir(r->storagePath).removeRecursively());
    // The result is still 0, since failed pictures do not fail the read.
    QCOMPARE(Fixture::readProduct(*r), 0);
    QCOMPARE(QDir::currentPath(), m_base);
    // A relative file name written after a failed change of directory would land here, in the
    // current directory.
    QCOMPARE(Fixture::jpegsIn(m_base), QStringList());
    QCOMPARE(Fixture::jpegsIn(m_base + "/lib/2010/01/02"), QStringList());
    // The tags are listed although no file was written for them, as with the single skipped
    // picture.
    QCOMPARE(r->m_accessor.CAMImageList.size(), 3);
}

void TstT1L1BFTSProduct::restoredProductExtractsNothing()
{
    Fixture::Fts1L1BSpec spec;
    spec.pictures = Fixture::defaultFts1Pictures();
    auto r = Fixture::initialisedProductAs<T1L1BFTSProductInfo>(input(spec));
    QVERIFY(r);
    // Set by hand to stand for a product restored from the library's list. It must be set before
    // the read, which then leaves out writing the pictures.
    r->isLoadedFromList = true;
    QVector<int> values;
    QCOMPARE(Fixture::readProduct(*r, &values), 0);
    // The progress is the same as for a new product with three pictures, so the values alone do
    // not tell whether pictures were written.
    QCOMPARE(values, Fixture::readProgress({25, 28, 30, 40, 50, 69}));
    QCOMPARE(Fixture::jpegsIn(r->storagePath), QStringList());
    QCOMPARE(QDir::currentPath(), m_base);
}

// Supplies main(). The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TstT1L1BFTSProduct)
#include "tst_t1l1bftsproduct.moc"
