// The second-satellite spectrometer level 1B products: SWIR and TIR
// soundings (types 16, 17) and the common part with the camera pictures
// (type 18), registered by copy and by link, restored after a restart, and
// the search by which SWIR and TIR products find their COM sibling's
// pictures.

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/KMLFile.h"
#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T2L1BFTSCOMProductInfo.h"
#include "TalirData/T2L1BFTSSWIRProductInfo.h"
#include "TalirData/T2L1BFTSTIRProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "FtsFixture.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"

#include <QDomDocument>
#include <QtTest>

#include <sys/time.h>

#include <memory>

using TalirData::FTSPointDataAccessor;
using TalirData::ProductInfo;
using TalirData::ProductMng;
using TalirData::T2L1BFTSCOMProductInfo;
using TalirData::T2L1BFTSProductInfo;

namespace {

// Cuts at the first dot, which turns a product file name into the name of its storage directory. A
// name without a dot comes back whole, because indexOf() then gives -1 and left(-1) returns the
// full string.
QString baseOf(const QString &name)
{
    return name.left(name.indexOf('.'));
}

// The storage directory of a second-satellite file name in "lib".
QString storageOf(const QString &name)
{
    return Fixture::storageOf(name, 11);
}

// Sets the modification time of a directory, seconds since the epoch.
bool setModified(const QString &dir, qint64 seconds)
{
    // utimes() takes the access time first and the modification time second. Both get the same
    // whole second, with no microseconds.
    const timeval times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    return utimes(QFile::encodeName(dir).constData(), times) == 0;
}


} // namespace

// QtTest runs init() before each test function and again before each row of a data-driven one, so
// every row starts from its own startCase() call. Most tests work on one of two levels: reading a
// single product directly, or registering it through a library opened with Fixture::openLibrary().
// Results are 0 for success, -300 for a failed read and -500 for a cancelled one.
class TstT2L1BFTSProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void constructorValues();
    void initFromFileName();
    void soundingsRegisterAndRestore_data();
    void soundingsRegisterAndRestore();
    void commonPartRegistersAndRestores();
    void commonPartProgress_data();
    void commonPartProgress();
    void commonPartCancel_data();
    void commonPartCancel();
    void commonPartThirdPictureFails();
    void commonPartWithoutPictures();
    void commonPartCountAboveTheIdentifiers();
    void commonPartStorageNotEnterable();
    void soundingReadFailures_data();
    void soundingReadFailures();
    void soundingLayoutsOfTheSameValues_data();
    void soundingLayoutsOfTheSameValues();
    void soundingCountBoundedByTheLists();
    void siblingInEitherOrder_data();
    void siblingInEitherOrder();
    void siblingSearch_data();
    void siblingSearch();
    void siblingOfShortOrOddNames();
    void siblingPicturesWhereTheSiblingLies();

private:
    // Writes a SWIR ('S') or TIR ('T') file into m_in and returns its path, or an empty string
    // when writing failed. The kind given here replaces the one in the base specification.
    QString writeSoundings(char kind, const QString &tail = QStringLiteral("000001"),
                           const Fixture::Fts2L1BSpec &base = Fixture::Fts2L1BSpec());
    // Writes a COM file with the given number of pictures into m_in and returns its path, or an
    // empty string when writing failed. The tail and the code go into the file name, which is what
    // the sibling search works on.
    QString writeCommon(const QString &tail = QStringLiteral("000002"), int pictures = 3,
                        const QString &code = QStringLiteral("RADI"));

    // The build directory. Tests compare it with QDir::currentPath() and use relative paths such
    // as "lib/product_list.csv", so the process has to stay in it.
    QString m_base;
    // The directory that receives the input files of the running test. It is set anew by init().
    QString m_in;
};

void TstT2L1BFTSProduct::initTestCase()
{
    m_base = QStringLiteral(TEST_BUILD_DIR);
    // When this check fails, QtTest runs none of the test functions, so none of them works without
    // a prepared base directory.
    QVERIFY(Fixture::startBase(m_base));
}

void TstT2L1BFTSProduct::init()
{
    // currentTestFunction() gives the function name without the row tag, so all rows of a
    // data-driven test pass the same name here.
    m_in = Fixture::startCase(m_base, QTest::currentTestFunction());
    QVERIFY(!m_in.isEmpty());
}

QString TstT2L1BFTSProduct::writeSoundings(char kind, const QString &tail, const Fixture::Fts2L1BSpec &base)
{
    Fixture::Fts2L1BSpec spec = base;
    // Set after the copy, so a caller can fill in positions and times and leave the kind to the
    // first argument.
    spec.kind = kind;
    const QString path = m_in + "/" + Fixture::t2l1bftsFileName(kind, tail);
    return Fixture::writeFts2L1B(path, spec) ? path : QString();
}

QString TstT2L1BFTSProduct::writeCommon(const QString &tail, int pictures, const QString &code)
{
    Fixture::Fts2L1BSpec spec;
    spec.kind = 'C';
    // Picture k gets the identifier 100 + 7 * k, so three pictures are 100, 107 and 114. The gaps
    // keep an identifier from being mistaken for a position in the list. The number k also goes
    // into the picture, so a decoded JPEG can be traced back to its source.
    for (int k = 0; k < pictures; ++k)
        spec.pictures.push_back(Fixture::Fts2Picture::fromPicture(100 + 7 * k, Fixture::makeNumberedPicture(k, 12, 8)));
    // 123 and 45 are the pass and scene that the SWIR names of the sibling search also carry. With
    // the same day and code, the two files belong to one observation.
    const QString path = m_in + "/" + Fixture::t2l1bftsFileName('C', tail, "20190601", 123, 45, code);
    return Fixture::writeFts2L1B(path, spec) ? path : QString();
}

void TstT2L1BFTSProduct::constructorValues()
{
    const struct {
        ProductInfo *p;
        int type;
        int band;
        bool viewer;
    } rows[] = {
        {new TalirData::T2L1BFTSSWIRProductInfo, 16, 1, true},
        {new TalirData::T2L1BFTSTIRProductInfo, 17, 2, true},
        {new T2L1BFTSCOMProductInfo, 18, 3, false},
    };
    for (const auto &row : rows) {
        // Takes over the object made in the table, so it is deleted at the end of this turn.
        std::unique_ptr<ProductInfo> p(row.p);
        QCOMPARE(p->satelliteName, QStringLiteral("TALIR2"));
        QCOMPARE(p->sensorName, QStringLiteral("FTS2"));
        QCOMPARE(int(p->Level), 2);
        QCOMPARE(int(p->band), row.band);
        QCOMPARE(int(p->ProductType), row.type);
        QCOMPARE(p->isShowViewerProduct(), row.viewer);
        QVERIFY(p->dispItem.isEmpty() && p->dispItemList.isEmpty());
    }
    // The factory makes each of them by the kind letter.
    ProductMng factory;
    for (const char kind : {'S', 'T', 'C'}) {
        // No file was written under this path: the kind has to come from the name alone. The
        // caller owns the product returned.
        std::unique_ptr<ProductInfo> p(factory.creatProduct("/d/" + Fixture::t2l1bftsFileName(kind)));
        QVERIFY(p);
        QCOMPARE(int(p->ProductType), kind == 'S' ? 16 : kind == 'T' ? 17 : 18);
    }
}

void TstT2L1BFTSProduct::initFromFileName()
{
    // Tail, pass, scene and code differ from the values used elsewhere in these tests, so a field
    // left at a usual value would not pass.
    const QString name = Fixture::t2l1bftsFileName('S', "abcdef", "20190601", 321, 7, "WXYZ");
    // A six-character tail and a four-character code give 46 characters before the extension. The
    // sibling search has a row with a seventh tail character, which makes 47.
    QCOMPARE(baseOf(name).size(), 46);
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(m_in + "/" + name);
    QVERIFY(r);
    QCOMPARE(r->pass, 321);
    QCOMPARE(r->scene, 7);
    // The name holds no frame number, so the field stays at -999, the value used here for "not
    // set".
    QCOMPARE(r->frameNum, -999);
    QCOMPARE(r->code, QStringLiteral("WXYZ"));
    QCOMPARE(r->storagePath, storageOf(name));
    // The storage directory exists as soon as the product is initialised, before anything is read.
    // Tests that read a product directly therefore remove it before they go on to a registration.
    QVERIFY(QFileInfo(r->storagePath).isDir());
}

void TstT2L1BFTSProduct::soundingsRegisterAndRestore_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<bool>("copy");
    QTest::newRow("SWIR by copy") << 'S' << true;
    QTest::newRow("SWIR by link") << 'S' << false;
    QTest::newRow("TIR by copy") << 'T' << true;
    QTest::newRow("TIR by link") << 'T' << false;
}

void TstT2L1BFTSProduct::soundingsRegisterAndRestore()
{
    QFETCH(char, kind);
    QFETCH(bool, copy);
    Fixture::Fts2L1BSpec spec;
    // The third of the four soundings has fill values for its position and "-" for its time. It
    // must stay in the lists, so that index i means the same sounding in all of them, but it must
    // not reach the KML export.
    spec.soundings = 4;
    spec.lat = {-20.0, -19.5, -999.0, -19.0};
    spec.lon = {140.0, 140.25, -999.0, 140.5};
    spec.times = QStringList{"2019-06-01T03:04:00.678Z", "2019-06-01T03:04:01.678Z", "-", "2019-06-01T03:04:03.678Z"};
    const QString path = writeSoundings(kind, "000001", spec);
    const QString name = QFileInfo(path).fileName();
    const QString dir = storageOf(name);
    FTSPointDataAccessor registered;
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QVector<int> values;
        QCOMPARE(Fixture::registerFile(*lib, path, copy, -1, &values), 0);
        // Soundings report 69 as their one step of their own. A COM product also reports 25 and
        // one value for each picture.
        QCOMPARE(values, Fixture::registrationProgress({69}));
        QCOMPARE(lib->products.size(), 1);
        auto *p = dynamic_cast<T2L1BFTSProductInfo *>(lib->products.first());
        QVERIFY(p);
        QCOMPARE(int(p->ProductType), kind == 'S' ? 16 : 17);
        // The dates come from the first and the fourth sounding. The third one, without a time,
        // does not disturb them.
        QCOMPARE(p->startDate, QStringLiteral("2019/06/01 03:04:00.678"));
        QCOMPARE(p->endDate, QStringLiteral("2019/06/01 03:04:03.678"));
        const FTSPointDataAccessor &a = p->m_accessor;
        QCOMPARE(a.soundingNum, 4);
        QCOMPARE(a.latList, (QVector<float>{-20.0f, -19.5f, -999.0f, -19.0f}));
        QCOMPARE(a.lonList, (QVector<float>{140.0f, 140.25f, -999.0f, 140.5f}));
        // The "-" became an empty string in its own place; the list was not shortened.
        QCOMPARE(a.timeList.at(2), QString());
        // Reading soundings leaves the camera fields unset. Pictures come in later, through
        // GetAccessor(), when a COM sibling is found.
        QCOMPARE(a.soundingNumCAM, -999);
        QCOMPARE(a.soundingNumSWIR, -999);
        QVERIFY(a.CAMIndexList.isEmpty());
        // Copied because the library goes out of scope with this block, and the values are needed
        // for the comparison after the restart.
        registered = a;
    }
    // The metadata is written in both cases; the product file itself lies in the storage directory
    // only after a registration by copy.
    QStringList expected{"prodInfo.xml"};
    if (copy)
        expected << name;
    expected.sort();
    QCOMPARE(Fixture::entriesOf(dir), expected);

    // A second library opened on the same directory stands for the restart: what it holds was read
    // back from disk.
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    QCOMPARE(again->products.size(), 1);
    auto *restored = dynamic_cast<T2L1BFTSProductInfo *>(again->products.first());
    QVERIFY(restored);
    FTSPointDataAccessor *points = restored->GetAccessor();
    QCOMPARE(points->soundingNum, registered.soundingNum);
    QCOMPARE(points->latList, registered.latList);
    QCOMPARE(points->lonList, registered.lonList);
    QCOMPARE(points->timeList, registered.timeList);
    QCOMPARE(points->fileName, name);
    // A copied product points to the file in the storage directory, a linked one still to the
    // place it was registered from.
    QCOMPARE(points->fileFullName, copy ? dir + "/" + name : path);
    QCOMPARE(points->storagePath, dir);
    QCOMPARE(int(points->productType), kind == 'S' ? 16 : 17);
    QCOMPARE(points->pass, 123);
    // No COM sibling: no pictures.
    QCOMPARE(points->soundingNumCAM, -999);
    QVERIFY(points->CAMImageList.isEmpty());

    // The KML export: the soundings with a time and a position.
    const QString kml = m_in + "/points.kml";
    // Exports the restored points, so this also checks that the metadata keeps all that the export
    // needs.
    QVERIFY(TalirData::KMLFile(kml).write({points}));
    QFile f(kml);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&f));
    const QDomNodeList marks = doc.elementsByTagName("Placemark");
    // Four soundings less the one without time and position.
    QCOMPARE(marks.size(), 3);
    // The third mark is the fourth sounding, since the third was left out. Its time 03:04:03.678
    // appears without the milliseconds.
    QCOMPARE(marks.at(2).firstChildElement("name").text(), QStringLiteral("2019/06/01 03:04:03 TALIR2"));
    QCOMPARE(marks.at(0).firstChildElement("description").text(), "productname: " + name + "\npath: 123");
}

void TstT2L1BFTSProduct::commonPartRegistersAndRestores()
{
    const QString path = writeCommon();
    const QString name = QFileInfo(path).fileName();
    const QString dir = storageOf(name);
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QVector<int> values;
        QCOMPARE(Fixture::registerFile(*lib, path, false, -1, &values), 0);
        // Three pictures: (30 / 3) x (g + 1) + 30.
        QCOMPARE(values, Fixture::registrationProgress({25, 40, 50, 60, 69}));
        // COM products go into a list of their own, comProducts, and do not show up among the
        // ordinary products.
        QVERIFY(lib->products.isEmpty());
        QCOMPARE(lib->comProducts.size(), 1);
        auto *c = dynamic_cast<T2L1BFTSCOMProductInfo *>(lib->comProducts.first());
        QVERIFY(c);
        // The dates come from the sounding times, and the common part has none.
        QVERIFY(c->startDate.isEmpty() && c->endDate.isEmpty());
        QCOMPARE(c->m_accessor.soundingNumCAM, 3);
        QCOMPARE(c->m_accessor.CAMIndexList, (QVector<int>{100, 107, 114}));
        // Picture paths without ".jpg", in the storage directory.
        QCOMPARE(c->GetAccessor()->CAMImageList, (QVector<QString>{dir + "/100", dir + "/107", dir + "/114"}));
        QCOMPARE(c->m_accessor.soundingNum, -999);
        QVERIFY(c->m_accessor.latList.isEmpty() && c->m_accessor.timeList.isEmpty());
    }
    // Registered by link, so the product file is not here, yet the pictures are: they are
    // extracted into the storage directory either way.
    QCOMPARE(Fixture::entriesOf(dir), (QStringList{"100.jpg", "107.jpg", "114.jpg", "prodInfo.xml"}));
    for (int k = 0; k < 3; ++k) {
        Fixture::RgbPicture picture;
        QVERIFY(Fixture::decodeJpegFile(dir + "/" + QString::number(100 + 7 * k) + ".jpg", picture));
        QCOMPARE(picture.width, 12);
        QCOMPARE(picture.height, 8);
        // Picture k has its own quadrant colours, so pictures stored under each other's
        // identifiers would fail here even though all the files exist.
        QVERIFY(Fixture::quadrantsMatch(picture, Fixture::quadrantColours(k)));
    }
    // Its list line has empty dates; it comes back into the second list.
    QFile list("lib/product_list.csv");
    QVERIFY(list.open(QIODevice::ReadOnly));
    QVERIFY(list.readAll().contains("18," + name.toUtf8() + ",,,TALIR2,FTS2,2,123,45,-999,3,RADI,"));
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    QVERIFY(again->products.isEmpty());
    QCOMPARE(again->comProducts.size(), 1);
    auto *c = dynamic_cast<T2L1BFTSCOMProductInfo *>(again->comProducts.first());
    QVERIFY(c);
    QCOMPARE(c->m_accessor.CAMIndexList, (QVector<int>{100, 107, 114}));
    QCOMPARE(c->GetAccessor()->storagePath, dir);
    for (const QString &image : qAsConst(c->m_accessor.CAMImageList))
        QVERIFY(QFileInfo::exists(image + ".jpg"));
    // Deleting by file name has to find the product in the second list too, and takes its
    // directory with the extracted pictures along.
    QVERIFY(again->DelProduct(name));
    QVERIFY(!QFileInfo::exists(dir));
}

void TstT2L1BFTSProduct::commonPartProgress_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QVector<int>>("values");
    // The step is an integer division: 30 / 7 = 4, so the values run from 4 * 1 + 30 = 34 to 4 * 7
    // + 30 = 58.
    QTest::newRow("7 pictures") << 7 << QVector<int>{34, 38, 42, 46, 50, 54, 58};
    // With more than 30 pictures the step is 30 / 40 = 0, so each of the 40 pictures reports 30.
    // The progress stands still but does not fall back below 25.
    QTest::newRow("40 pictures") << 40 << QVector<int>(40, 30);
}

void TstT2L1BFTSProduct::commonPartProgress()
{
    QFETCH(int, pictures);
    QFETCH(QVector<int>, values);
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(writeCommon("000002", pictures));
    QVERIFY(r);
    QVector<int> got;
    QCOMPARE(Fixture::readProduct(*r, &got), 0);
    // 25 is reported before the first picture and 69 after the last one.
    QCOMPARE(got, Fixture::readProgress(QVector<int>{25} + values + QVector<int>{69}));
    QCOMPARE(Fixture::jpegsIn(r->storagePath).size(), pictures);
}

void TstT2L1BFTSProduct::commonPartCancel_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<int>("written");
    // Each picture's value is reported before that picture is written. Cancelling at 40, the value
    // of the first, therefore leaves no file, and cancelling at 60, the value of the third, leaves
    // two. At 69 all three are written and the read still counts as cancelled.
    QTest::newRow("25") << 25 << 0;
    QTest::newRow("first picture") << 40 << 0;
    QTest::newRow("third picture") << 60 << 2;
    QTest::newRow("69") << 69 << 3;
}

void TstT2L1BFTSProduct::commonPartCancel()
{
    QFETCH(int, cancelAt);
    QFETCH(int, written);
    const QString path = writeCommon();
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r, nullptr, cancelAt), -500);
    // A direct read does not clean up after itself: the pictures finished before the cancel are
    // still there. Removing them is part of the registration, checked below.
    QCOMPARE(Fixture::jpegsIn(r->storagePath).size(), written);
    // The current directory must be the same after a cancel, or the relative library paths of
    // later steps would lead elsewhere.
    QCOMPARE(QDir::currentPath(), m_base);
    // Clears what the direct read left, so that the registration below starts without an old
    // storage directory.
    QVERIFY(QDir(r->storagePath).removeRecursively());

    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, true, -500, cancelAt);
    // The helper returns a text saying what was left, which becomes the failure message; an empty
    // text means success.
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void TstT2L1BFTSProduct::commonPartThirdPictureFails()
{
    const QString path = writeCommon("000002", 5);
    // The identifier appears in the dataset name with four digits, so picture 114 is
    // image_CAM_0114. The identifier list still names it, and the failure comes only when it is
    // extracted.
    QVERIFY(Fixture::removeDatasets(path, {"/CAMData/CAM_Image/image_CAM_0114"}));
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(path);
    QVERIFY(r);
    QVector<int> values;
    QCOMPARE(Fixture::readProduct(*r, &values), -300);
    // No picture after the failed one is tried.
    QCOMPARE(values, (QVector<int>{20, 21, 22, 23, 24, 25, 36, 42, 48}));
    QCOMPARE(Fixture::jpegsIn(r->storagePath), (QStringList{"100.jpg", "107.jpg"}));
    const QString dir = r->storagePath;
    // The list has room for all five pictures from the start. The failed one is left as "dummy",
    // and the two that were not tried stay empty.
    QCOMPARE(r->m_accessor.CAMImageList,
             (QVector<QString>{dir + "/100", dir + "/107", dir + "/dummy", QString(), QString()}));
    QVERIFY(QDir(dir).removeRecursively());

    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, false, -300);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void TstT2L1BFTSProduct::commonPartWithoutPictures()
{
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    QVector<int> values;
    // No pictures at all is a valid product, unlike a count that cannot be read. No picture step
    // appears between 25 and 69.
    QCOMPARE(Fixture::registerFile(*lib, writeCommon("000002", 0), false, -1, &values), 0);
    QCOMPARE(values, Fixture::registrationProgress({25, 69}));
    auto *c = static_cast<T2L1BFTSCOMProductInfo *>(lib->comProducts.first());
    // 0 means the count was read and is zero; -999 would mean it was never read.
    QCOMPARE(c->m_accessor.soundingNumCAM, 0);
    QVERIFY(c->m_accessor.CAMImageList.isEmpty() && c->m_accessor.timeList.isEmpty());
    QCOMPARE(Fixture::entriesOf(c->storagePath), QStringList{"prodInfo.xml"});
    QFile f(c->storagePath + "/prodInfo.xml");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An empty picture list is left out of the metadata altogether, not written as an empty
    // element.
    QVERIFY(!f.readAll().contains("CAMList"));
}

void TstT2L1BFTSProduct::commonPartCountAboveTheIdentifiers()
{
    // Five pictures declared, three identifiers stored: refused before any
    // picture is extracted.
    Fixture::Fts2L1BSpec spec;
    spec.kind = 'C';
    spec.pictures = Fixture::defaultFts2Pictures();
    spec.numImages = 5;
    const QString path = m_in + "/" + Fixture::t2l1bftsFileName('C');
    QVERIFY(Fixture::writeFts2L1B(path, spec));
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(path);
    QVERIFY(r);
    QVector<int> values;
    QCOMPARE(Fixture::readProduct(*r, &values), -300);
    // The read ends after 23. A good COM product goes on to 24 and 25 before its first picture.
    QCOMPARE(values, (QVector<int>{20, 21, 22, 23}));
    QCOMPARE(Fixture::jpegsIn(r->storagePath), QStringList());

    // A picture count of no value is no count; one that is the first of
    // two values is the count.
    spec.numImages = -1;
    QVERIFY(Fixture::writeFts2L1B(path, spec));
    // The dataset still exists but has length zero, so opening it works and the missing value has
    // to be noticed by its size.
    QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/CAMData/numImages_CAM", {0}, {}));
    QCOMPARE(Fixture::readProduct(*r), -300);
    QCOMPARE(Fixture::jpegsIn(r->storagePath), QStringList());
    // The first value, 3, matches the three identifiers. Had the 5 been taken, the read would fail
    // as it did above.
    QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/CAMData/numImages_CAM", {2}, {3, 5}));
    // The same product object is read again after failed reads, so nothing kept from them may
    // spoil this one.
    QCOMPARE(Fixture::readProduct(*r), 0);
    QCOMPARE(Fixture::jpegsIn(r->storagePath).size(), 3);
}

void TstT2L1BFTSProduct::commonPartStorageNotEnterable()
{
    // The storage directory is gone when the pictures are extracted: the
    // product fails and no picture lands in any other directory.
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(writeCommon());
    QVERIFY(r);
    // Initialising made the directory, so it has to be removed afterwards for the extraction to
    // meet a missing one.
    QVERIFY(QDir(r->storagePath).removeRecursively());
    QCOMPARE(Fixture::readProduct(*r), -300);
    QCOMPARE(QDir::currentPath(), m_base);
    QCOMPARE(Fixture::jpegsIn(m_base), QStringList());
    // The day directory is the parent of the removed one, and the base is the current directory:
    // the two places where stray pictures would most likely land.
    QCOMPARE(Fixture::jpegsIn(m_base + "/lib/2019/06/01"), QStringList());
}

void TstT2L1BFTSProduct::soundingReadFailures_data()
{
    QTest::addColumn<QStringList>("omit");
    QTest::addColumn<int>("damage");
    // The last value tells which part failed: a failure in the times ends at 21, in the latitudes
    // or longitudes at 22, and in the count at 23.
    QTest::addColumn<QVector<int>>("progress");
    // Damages: 1 fewer longitudes than latitudes, 2 latitudes of two
    // columns, 3 no time at all, 4 the first time is no date, 5 a count of
    // no value.
    QTest::newRow("times missing") << QStringList{"/SoundingAttribute/observationTime"} << 0 << QVector<int>{20, 21};
    QTest::newRow("no time") << QStringList() << 3 << QVector<int>{20, 21};
    QTest::newRow("first time is no date") << QStringList() << 4 << QVector<int>{20, 21};
    QTest::newRow("latitudes missing") << QStringList{"/SoundingGeometry/latitude"} << 0 << QVector<int>{20, 21, 22};
    QTest::newRow("longitudes missing") << QStringList{"/SoundingGeometry/longitude"} << 0
                                        << QVector<int>{20, 21, 22};
    QTest::newRow("fewer longitudes") << QStringList() << 1 << QVector<int>{20, 21, 22};
    QTest::newRow("latitudes of two columns") << QStringList() << 2 << QVector<int>{20, 21, 22};
    QTest::newRow("count missing") << QStringList{"/SoundingAttribute/numSoundings"} << 0
                                   << QVector<int>{20, 21, 22, 23};
    QTest::newRow("count of no value") << QStringList() << 5 << QVector<int>{20, 21, 22, 23};
}

void TstT2L1BFTSProduct::soundingReadFailures()
{
    QFETCH(QStringList, omit);
    QFETCH(int, damage);
    QFETCH(QVector<int>, progress);
    Fixture::Fts2L1BSpec spec;
    spec.soundings = 3;
    // A day without a time of day is not accepted for the first sounding. A later sounding without
    // a valid time is no failure, as the "-" in the registration test shows.
    if (damage == 4)
        spec.times = QStringList{"2019-06-01", "2019-06-01T03:04:01.678Z", "2019-06-01T03:04:02.678Z"};
    const QString path = writeSoundings('T', "000001", spec);
    if (!omit.isEmpty())
        QVERIFY(Fixture::removeDatasets(path, omit));
    // Two longitudes for three latitudes: each dataset can be read, but they no longer describe
    // the same soundings.
    if (damage == 1)
        QVERIFY(Fixture::rewriteDataset<double>(path, "/SoundingGeometry/longitude", {2}, {1.0, 2.0}));
    // Three rows of two columns hold six values. Taken as a flat list they would put a 0.0 after
    // each real latitude.
    if (damage == 2)
        QVERIFY(Fixture::rewriteDataset<double>(path, "/SoundingGeometry/latitude", {3, 2},
                                                {1.0, 0.0, 2.0, 0.0, 3.0, 0.0}));
    if (damage == 5)
        QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/SoundingAttribute/numSoundings", {0}, {}));
    // Replaces the times with a string dataset of length zero, so it can be found but holds no
    // first time.
    if (damage == 3)
        QVERIFY(Fixture::rewriteRaw(path, "/SoundingAttribute/observationTime", H5T_C_S1, H5T_C_S1, {0}, nullptr));
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(path);
    QVERIFY(r);
    QVector<int> values;
    QCOMPARE(Fixture::readProduct(*r, &values), -300);
    QCOMPARE(values, progress);
    QVERIFY(QDir(r->storagePath).removeRecursively());

    // Through the library: nothing joins it, nothing is left on disk.
    const QString left = Fixture::registrationLeavesNothing(path, true, -300);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void TstT2L1BFTSProduct::soundingLayoutsOfTheSameValues_data()
{
    QTest::addColumn<QString>("change");
    // One position per sounding as N values or N x 1, and the count as the
    // first value of a longer list: the same soundings.
    QTest::newRow("latitudes as a column") << "lat";
    QTest::newRow("positions as columns") << "both";
    QTest::newRow("count the first of two values") << "count";
}

void TstT2L1BFTSProduct::soundingLayoutsOfTheSameValues()
{
    QFETCH(QString, change);
    Fixture::Fts2L1BSpec spec;
    spec.soundings = 3;
    const QString path = writeSoundings('S', "000001", spec);
    auto plain = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(path);
    QVERIFY(plain);
    // The untouched file gives the reference values. They are read before the same file is changed
    // below.
    QCOMPARE(Fixture::readProduct(*plain), 0);
    QVERIFY(QDir(plain->storagePath).removeRecursively());
    const QString lat = "/SoundingGeometry/latitude";
    const QString lon = "/SoundingGeometry/longitude";
    // "lat" reshapes one dataset, so latitudes and longitudes then differ in shape but not in
    // length. "both" reshapes the two, and "count" none.
    for (const QString &d : change == "lat" ? QStringList{lat} : change == "both" ? QStringList{lat, lon} : QStringList())
        QVERIFY(Fixture::reshapeDataset(path, d, {3, 1}));
    if (change == "count")
        QVERIFY(Fixture::rewriteDataset<int32_t>(path, "/SoundingAttribute/numSoundings", {2}, {3, 9}));
    // A new product object, so the values compared below cannot be left over from the first read.
    auto r = Fixture::initialisedProductAs<T2L1BFTSProductInfo>(path);
    QVERIFY(r);
    QCOMPARE(Fixture::readProduct(*r), 0);
    QCOMPARE(r->m_accessor.latList, plain->m_accessor.latList);
    QCOMPARE(r->m_accessor.lonList, plain->m_accessor.lonList);
    QCOMPARE(r->m_accessor.timeList, plain->m_accessor.timeList);
    QCOMPARE(r->m_accessor.soundingNum, 3);
}

void TstT2L1BFTSProduct::soundingCountBoundedByTheLists()
{
    Fixture::Fts2L1BSpec spec;
    spec.soundings = 3;
    // The file declares 1000 soundings while its lists hold three.
    spec.numSoundings = 1000;
    const QString path = writeSoundings('S', "000001", spec);
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        QCOMPARE(Fixture::registerFile(*lib, path, false), 0);
        // The count is cut to the length of the lists, so a loop up to soundingNum stays inside
        // them.
        QCOMPARE(static_cast<T2L1BFTSProductInfo *>(lib->products.first())->m_accessor.soundingNum, 3);
    }
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    // The bounded count must also survive the metadata, not just the first read.
    QCOMPARE(static_cast<T2L1BFTSProductInfo *>(again->products.first())->m_accessor.soundingNum, 3);
}

void TstT2L1BFTSProduct::siblingInEitherOrder_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<bool>("commonFirst");
    QTest::newRow("SWIR, COM first") << 'S' << true;
    QTest::newRow("SWIR, COM last") << 'S' << false;
    QTest::newRow("TIR, COM first") << 'T' << true;
    QTest::newRow("TIR, COM last") << 'T' << false;
}

void TstT2L1BFTSProduct::siblingInEitherOrder()
{
    QFETCH(char, kind);
    QFETCH(bool, commonFirst);
    const QString soundings = writeSoundings(kind);
    const QString common = writeCommon();
    const QString comDir = storageOf(QFileInfo(common).fileName());
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    QCOMPARE(Fixture::registerFile(*lib, commonFirst ? common : soundings, true), 0);
    if (!commonFirst) {
        // Not there yet: no pictures.
        auto *early = static_cast<T2L1BFTSProductInfo *>(lib->products.first());
        // Asking this early must not settle the answer for good: the same product has to find the
        // pictures once the COM product is registered below.
        QCOMPARE(early->GetAccessor()->soundingNumCAM, -999);
    }
    QCOMPARE(Fixture::registerFile(*lib, commonFirst ? soundings : common, true), 0);
    QCOMPARE(lib->products.size(), 1);
    auto *p = static_cast<T2L1BFTSProductInfo *>(lib->products.first());
    // The borrowed paths lead into the COM product's storage directory; the pictures are not
    // copied to the SWIR or TIR product.
    const QVector<QString> images{comDir + "/100", comDir + "/107", comDir + "/114"};
    for (int call = 0; call < 2; ++call) {
        // Asked twice: the same lists, not doubled ones.
        FTSPointDataAccessor *points = p->GetAccessor();
        QCOMPARE(points->soundingNumCAM, 3);
        QCOMPARE(points->CAMIndexList, (QVector<int>{100, 107, 114}));
        QCOMPARE(points->CAMImageList, images);
    }
    for (const QString &image : images)
        QVERIFY(QFileInfo::exists(image + ".jpg"));

    // After a restart the same.
    auto again = Fixture::openLibrary();
    QVERIFY(again);
    QCOMPARE(static_cast<T2L1BFTSProductInfo *>(again->products.first())->GetAccessor()->CAMImageList, images);
    // The sibling's registration itself borrows nothing.
    QVERIFY(static_cast<T2L1BFTSProductInfo *>(again->comProducts.first())->GetAccessor()->timeList.isEmpty());
}

void TstT2L1BFTSProduct::siblingSearch_data()
{
    // How the directories beside the SWIR product look, oldest first; which
    // one (by its position, -1 none) lends its pictures.
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<int>("lends");
    // A name: "com:<tail>" a registered COM product with that tail,
    // "left:<tail>" a directory of that name without metadata, "dir:<name>"
    // any directory of that name.
    QTest::newRow("one") << "000001" << "RADI" << QStringList{"com:000002"} << 0;
    // The older directory has the higher tail, so the modification time decides and not the order
    // of the names.
    QTest::newRow("two: the older") << "000001" << "RADI" << QStringList{"com:000003", "com:000002"} << 0;
    // The leftover is the oldest, but without metadata it has nothing to lend, so the search has
    // to go on to the next directory.
    QTest::newRow("leftover before the real one") << "000001" << "RADI" << QStringList{"left:000009", "com:000002"}
                                                  << 1;
    QTest::newRow("none") << "000001" << "RADI" << QStringList{} << -1;
    // Longer names: the band letter is still the one at 31, where the
    // file-name grammar reads it.
    QTest::newRow("47-character names") << "0000001" << "RADI" << QStringList{"com:0000002"} << 0;
    // The part after the slash is the code of the COM product. With OTHR in place of RADI it
    // belongs to another observation, however close the rest of the name is.
    QTest::newRow("another observation") << "000001" << "RADI" << QStringList{"com:000002/OTHR"} << -1;
    // The code holds a character of regular expressions: it is matched as
    // it stands, so "RA+I" does not take a directory "RAAI".
    QTest::newRow("code with a regular expression character")
        << "000001" << "RA+I" << QStringList{"dir:RAAI", "com:000002"} << 1;
}

void TstT2L1BFTSProduct::siblingSearch()
{
    QFETCH(QString, tail);
    QFETCH(QString, code);
    QFETCH(QStringList, beside);
    QFETCH(int, lends);
    Fixture::Fts2L1BSpec spec;
    spec.kind = 'S';
    const QString path = m_in + "/" + Fixture::t2l1bftsFileName('S', tail, "20190601", 123, 45, code);
    QVERIFY(Fixture::writeFts2L1B(path, spec));
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    QCOMPARE(Fixture::registerFile(*lib, path, false), 0);
    auto *p = static_cast<T2L1BFTSProductInfo *>(lib->products.first());
    // The day directory, parent of the storage directories. The candidates of the search lie in it
    // beside the SWIR product.
    const QString day = QFileInfo(p->storagePath).path();

    QStringList dirs;
    for (const QString &entry : beside) {
        const QString what = entry.section(':', 0, 0);
        const QString arg = entry.section(':', 1);
        if (what == "com") {
            // "com:000002/OTHR" gives the tail 000002 and the code OTHR; without a slash the COM
            // product shares the code of the SWIR product.
            const QString comCode = arg.contains('/') ? arg.section('/', 1) : code;
            const QString common = writeCommon(arg.section('/', 0, 0), 3, comCode);
            QCOMPARE(Fixture::registerFile(*lib, common, false), 0);
            dirs << storageOf(QFileInfo(common).fileName());
        } else if (what == "left") {
            const QString name = baseOf(Fixture::t2l1bftsFileName('C', arg, "20190601", 123, 45, code));
            QVERIFY(QDir().mkpath(day + "/" + name));
            dirs << day + "/" + name;
        } else {
            // For "dir:" the argument takes the place of the code, so "RAAI" yields a well-formed
            // COM name that differs from the wanted one in the code alone.
            const QString name = baseOf(Fixture::t2l1bftsFileName('C', "000007", "20190601", 123, 45, arg));
            QVERIFY(QDir().mkpath(day + "/" + name));
            dirs << day + "/" + name;
        }
    }
    // Decoys get metadata of their own, so that only the name decides
    // (the leftover of a registration that did not finish has none).
    for (const QString &dir : qAsConst(dirs)) {
        if (!QFileInfo::exists(dir + "/prodInfo.xml") && !dir.contains("000009")) {
            T2L1BFTSCOMProductInfo decoy;
            decoy.storagePath = dir;
            // One picture with the identifier 999, so borrowing from a decoy would show in the
            // count, the identifiers and the path.
            decoy.m_accessor.soundingNumCAM = 1;
            decoy.m_accessor.CAMIndexList = {999};
            decoy.m_accessor.CAMImageList = {dir + "/999"};
            QCOMPARE(decoy.WriteMetaData(), 0);
        }
    }
    // This has to come after all the writing, since creating a file in a directory changes its
    // modification time. Entry i gets 1500000000 + 100 * i, so the order of the row is the order
    // of age.
    for (int i = 0; i < dirs.size(); ++i)
        QVERIFY(setModified(dirs.at(i), 1500000000 + 100 * i));

    // The first call for this product, made once all the directories and their times are in place,
    // because the search looks at the disk.
    FTSPointDataAccessor *points = p->GetAccessor();
    if (lends < 0) {
        QCOMPARE(points->soundingNumCAM, -999);
        QVERIFY(points->CAMIndexList.isEmpty() && points->CAMImageList.isEmpty());
        return;
    }
    const QString from = dirs.at(lends);
    QCOMPARE(points->soundingNumCAM, 3);
    QCOMPARE(points->CAMIndexList, (QVector<int>{100, 107, 114}));
    // All registered COM products here have the same identifiers, so it is the directory in the
    // path that tells which of them was chosen.
    QCOMPARE(points->CAMImageList.first(), from + "/100");
}

void TstT2L1BFTSProduct::siblingOfShortOrOddNames()
{
    // A record restored from a damaged list line may name any storage
    // directory: too short to hold a band letter and a tail, or none at
    // all. Nothing is borrowed and nothing fails.
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    // Gives the day directory a COM product with pictures, so there is something that a search
    // gone wrong could borrow.
    QCOMPARE(Fixture::registerFile(*lib, writeCommon(), false), 0);
    const QString day = QFileInfo(lib->comProducts.first()->storagePath).path();
    // In turn: no directory, a single letter, a path ending in a slash and so without a last name,
    // a name that stops far short of position 31, and one with a dot and an unclosed bracket,
    // which would be an invalid regular expression.
    for (const QString &storage : {QString(), QStringLiteral("x"), day + "/", day + "/TALIR2TFTS2C", day + "/a.b[c"}) {
        TalirData::T2L1BFTSTIRProductInfo p;
        p.storagePath = storage;
        FTSPointDataAccessor *points = p.GetAccessor();
        QCOMPARE(points->soundingNumCAM, -999);
        QVERIFY(points->CAMImageList.isEmpty());
        // The odd path is handed on unchanged, even when nothing is found beside it.
        QCOMPARE(points->storagePath, storage);
    }
}

void TstT2L1BFTSProduct::siblingPicturesWhereTheSiblingLies()
{
    // The sibling's metadata names its pictures where they were extracted
    // (a folder the registration used before moving the product into
    // place, or an older location of the library): they are taken from the
    // sibling's directory as found.
    auto lib = Fixture::openLibrary();
    QVERIFY(lib);
    QCOMPARE(Fixture::registerFile(*lib, writeSoundings('S'), false), 0);
    QCOMPARE(Fixture::registerFile(*lib, writeCommon(), false), 0);
    auto *c = static_cast<T2L1BFTSCOMProductInfo *>(lib->comProducts.first());
    const QString comDir = c->storagePath;
    // Only the directory part is replaced; the last part, such as "100", stays and is what joins
    // the picture to the sibling's directory.
    for (QString &image : c->m_accessor.CAMImageList)
        image = "/elsewhere/.staging-1/" + QFileInfo(image).fileName();
    // Overwrites the sibling's metadata before the SWIR product first asks for pictures, so the
    // search reads the foreign paths.
    QCOMPARE(c->WriteMetaData(), 0);
    auto *p = static_cast<T2L1BFTSProductInfo *>(lib->products.first());
    QCOMPARE(p->GetAccessor()->CAMImageList, (QVector<QString>{comDir + "/100", comDir + "/107", comDir + "/114"}));
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TstT2L1BFTSProduct)
#include "tst_t2l1bftsproduct.moc"
