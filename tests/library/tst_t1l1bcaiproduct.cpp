// The first-satellite imager level 1B product class on its own: catalogue
// values, storage directory, the read sequence of the product record, the
// four band images and the metadata file.

#include "TalirData/ProductSetting.h"
#include "TalirData/T1L1BCAIProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "FileSizeLimit.h"
#include "GridImageFile.h"
#include "H5Fixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"
#include "T1L1BCAIFixture.h"

#include <QtTest>



using TalirData::ProductInfo;
using TalirData::T1L1BCAIProductInfo;

namespace {

// A record of no particular kind, for the defaults of the base.
class BareRecord : public ProductInfo
{
public:
    // Stubs that let the class be instantiated; the tests using BareRecord look at members of the
    // base and call none of these four.
    int init() override { return 0; }
    int WriteMetaData() override { return 0; }
    int ReadMetaData() override { return 0; }
    int readProduct(hid_t, CstmForm::ProgressThreadDialog &) override { return 0; }
};

// The exact progress sequence of a complete read. Band b reports 20 + 10 * b and then that value
// plus 2, 7 and 8, so band 3 gives 50, 52, 57, 58. The failure and cancel tests find their place
// in the read by these numbers.
const QVector<int> FULL_READ_PROGRESS{20, 21, 22, 23, 24, 25, 30, 32, 37, 38, 40, 42, 47, 48,
                                      50, 52, 57, 58, 60, 62, 67, 68, 69, 70};

} // namespace

// The tests use the relative storage root "lib", so the current directory has to be m_base while
// they run; init() restores it and empties the folders before each of them.
class TstT1L1BCAIProduct : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void recordDefaults();
    void constructorValues();
    void viewerProducts();
    void imageFileNames();
    void initFromFileName_data();
    void initFromFileName();
    void initRefusesDatesThatAreNoDigits_data();
    void initRefusesDatesThatAreNoDigits();
    void dateTexts_data();
    void dateTexts();
    void storageRootMissing();
    void readsAndWritesFourBands();
    void readFailures_data();
    void readFailures();
    void cancelAlreadyRequested();
    void cancelDuringBandThree();
    void metaDataRoundTrip();
    void metaDataReading_data();
    void metaDataReading();
    void metaDataWriteCutShort();

private:
    // A record of the fixture file name, initialised below the current
    // directory's "lib", reading path.
    std::unique_ptr<T1L1BCAIProductInfo> record(const QString &path);

    QString m_base;
    // Input folder of the running test function, emptied by init(); the metadata tests also use it
    // as the storage folder of their records.
    QString m_case;
};

void TstT1L1BCAIProduct::initTestCase()
{
    m_base = QStringLiteral(TEST_BUILD_DIR);
    QDir(m_base).removeRecursively();
    QVERIFY(QDir().mkpath(m_base));
    QVERIFY(QDir::setCurrent(m_base));
    // getData() looks for the file below the current directory, so the folder change and this
    // write both have to come before it. The instance is then kept for the whole process, and
    // later tests need no settings file of their own.
    QVERIFY(Fixture::writeProductSetting(m_base));
    QVERIFY(TalirData::ProductSetting::getData());
}

void TstT1L1BCAIProduct::init()
{
    // A fresh storage root per test function.
    QVERIFY(QDir::setCurrent(m_base));
    QDir(m_base + "/lib").removeRecursively();
    QVERIFY(QDir().mkpath(m_base + "/lib"));
    m_case = m_base + "/in/" + QString::fromLatin1(QTest::currentTestFunction());
    // QtTest calls init() for every data row too. Without this the "missing file" row of
    // metaDataReading would find the prodInfo.xml that an earlier row wrote.
    QDir(m_case).removeRecursively();
    QVERIFY(QDir().mkpath(m_case));
}

std::unique_ptr<T1L1BCAIProductInfo> TstT1L1BCAIProduct::record(const QString &path)
{
    std::unique_ptr<T1L1BCAIProductInfo> r(new T1L1BCAIProductInfo);
    // init() works from fileName and saveBaseDir, so both are set before the call. fileFullName is
    // the path of the file to be read, which lies outside the storage root.
    r->fileName = QFileInfo(path).fileName();
    r->saveBaseDir = QStringLiteral("lib");
    r->fileFullName = path;
    // A failed init() is passed on as null, which is why callers check the pointer before they use
    // it.
    if (r->init() != 0)
        return nullptr;
    return r;
}

void TstT1L1BCAIProduct::recordDefaults()
{
    BareRecord r;
    QCOMPARE(int(r.ProductType), 26);
    QCOMPARE(int(r.Level), 5);
    QCOMPARE(int(r.band), 6);
    QCOMPARE(r.pass, -999);
    QCOMPARE(r.scene, -999);
    QCOMPARE(r.frameNum, -999);
    // Empty but not null: a QString that was just default-constructed would fail the second half
    // of this check.
    QVERIFY(r.dispItem.isEmpty() && !r.dispItem.isNull());
    QVERIFY(r.fileName.isEmpty() && r.storagePath.isEmpty() && r.code.isEmpty());
    QCOMPARE(r.metaFileName, QStringLiteral("prodInfo.xml"));
    QVERIFY(!r.isLoadedFromList && !r.isOnMap && !r.isChecked);
    QVERIFY(!r.registeredDate.isValid());
}

void TstT1L1BCAIProduct::constructorValues()
{
    T1L1BCAIProductInfo r;
    QCOMPARE(r.satelliteName, QStringLiteral("TALIR"));
    QCOMPARE(r.sensorName, QStringLiteral("CAI"));
    QCOMPARE(int(r.Level), 2);
    QCOMPARE(int(r.band), 6);
    QCOMPARE(int(r.ProductType), 1);
    QCOMPARE(r.code, QStringLiteral("TRB0"));
    QCOMPARE(r.dispItem, QString::fromUtf8("放射輝度"));
    QVERIFY(r.dispItemList.isEmpty());
    QVERIFY(r.bandList.isEmpty());
    QCOMPARE(r.m_inValList, (QVector<float>{-9999.0f, -9998.0f, -9000.0f, -8000.0f}));
    // The member is a printf pattern with the band number as its one argument; 3 gives the dataset
    // path of band 3.
    QCOMPARE(QString::asprintf(r.m_bandFormat, 3), QStringLiteral("/Data/radiance/band3Radiance"));
    QVERIFY(r.isShowViewerProduct());
}

void TstT1L1BCAIProduct::viewerProducts()
{
    // Every value the enumeration can hold (it has no fixed underlying type,
    // so a negative one cannot be stored).
    BareRecord r;
    // The 26 that a bare record starts with needs five bits, so the enumeration can represent 0 to
    // 31 and these casts are well defined even for numbers without an enumerator.
    for (int type = 0; type <= 31; ++type) {
        r.ProductType = static_cast<TalirData::ProductType>(type);
        const bool expected = type == 0 || type == 1 || type == 13 || type == 14 || type == 16 || type == 17
            || type == 19;
        QVERIFY2(r.isShowViewerProduct() == expected, qPrintable(QString::number(type)));
    }
}

void TstT1L1BCAIProduct::imageFileNames()
{
    BareRecord r;
    r.storagePath = QStringLiteral("lib/2010/03/05/X");
    // The band number goes into the name without padding, and 0 is as good as any other; compare
    // band3 and band10 below.
    QCOMPARE(r.GetImageBinFileName(0), QStringLiteral("lib/2010/03/05/X/band0_image.bin"));
    QCOMPARE(r.GetImageBinFileName(3), QStringLiteral("lib/2010/03/05/X/band3_image.bin"));
    QCOMPARE(r.GetImageBinFileName(10), QStringLiteral("lib/2010/03/05/X/band10_image.bin"));
}

void TstT1L1BCAIProduct::initFromFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("storage");
    const QString plain = Fixture::t1l1bcaiFileName("20100305", 123, 45);
    QTest::newRow("pass and frame") << plain << 123 << 45
                                    << "lib/2010/03/05/" + plain.left(plain.indexOf('.'));
    QString letters = plain;
    // The pass is at characters 21 to 23 and the frame at 24 to 26. Both replacements keep the
    // length, so the date stays where it is. "x9z" has to give 0 as a whole; its 9 is not picked
    // out.
    letters.replace(21, 3, "ABC").replace(24, 3, "x9z");
    QTest::newRow("no digits: 0") << letters << 0 << 0 << "lib/2010/03/05/" + letters.left(letters.indexOf('.'));
    // The extra dots show that the folder name ends at the first dot and not at the last one.
    // Files whose names differ only after the first dot therefore get the same storage folder.
    const QString dots = Fixture::t1l1bcaiFileName("20111231", 7, 8, ".A.B.h5");
    QTest::newRow("base up to the first dot") << dots << 7 << 8 << "lib/2011/12/31/" + dots.left(dots.indexOf('.'));
}

void TstT1L1BCAIProduct::initFromFileName()
{
    QFETCH(QString, name);
    QFETCH(int, pass);
    QFETCH(int, frame);
    QFETCH(QString, storage);
    T1L1BCAIProductInfo r;
    r.fileName = name;
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), 0);
    QCOMPARE(r.pass, pass);
    QCOMPARE(r.frameNum, frame);
    // init() sets no scene, so the default of the base remains.
    QCOMPARE(r.scene, -999);
    QCOMPARE(r.bandList, (QVector<int>{1, 2, 3, 4}));
    QCOMPARE(r.storagePath, storage);
    QVERIFY(QFileInfo(storage).isDir());

    // A second time the directory exists already: fine.
    T1L1BCAIProductInfo again;
    // A separate record, so that success depends on the folder on disk and not on anything the
    // first record remembers.
    again.fileName = name;
    again.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(again.init(), 0);
    QCOMPARE(again.storagePath, storage);
}

void TstT1L1BCAIProduct::initRefusesDatesThatAreNoDigits_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("letter in the month") << "20100a05";
    // Cut into year, month and day these would climb out of the storage root.
    QTest::newRow("dots") << "........";
    // Cut into 2010, " 3" and 05, this would pass as March with a number conversion that skips
    // leading blanks, as QString::toInt does; each character has to be a digit.
    QTest::newRow("blanks") << "2010 305";
}

void TstT1L1BCAIProduct::initRefusesDatesThatAreNoDigits()
{
    QFETCH(QString, date);
    // The root gets a parent folder of its own, so that anything created beside "lib" by a date
    // that climbs upwards is noticed.
    QVERIFY(QDir().mkpath(m_base + "/sandbox/lib"));
    QVERIFY(QDir::setCurrent(m_base + "/sandbox"));
    T1L1BCAIProductInfo r;
    r.fileName = Fixture::t1l1bcaiFileName(date);
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), -200);
    // The date is refused before a path is built, unlike in storageRootMissing, where the same
    // code -200 comes with a path already set.
    QVERIFY(r.storagePath.isEmpty());
    // Nothing was created, inside the root or beside it.
    QCOMPARE(QDir(m_base + "/sandbox/lib").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QCOMPARE(QDir(m_base + "/sandbox").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"lib"});
    // Leave the folder before deleting it. If a check above fails first, this is skipped, and
    // init() sets the directory back for the next test.
    QVERIFY(QDir::setCurrent(m_base));
    QDir(m_base + "/sandbox").removeRecursively();
}

void TstT1L1BCAIProduct::storageRootMissing()
{
    T1L1BCAIProductInfo r;
    r.fileName = Fixture::t1l1bcaiFileName();
    // init() makes the year, month, day and product folders but not the root itself: a root that
    // is absent is a failure, not something to create.
    r.saveBaseDir = QStringLiteral("missing-root");
    QCOMPARE(r.init(), -200);
    // The path is set although nothing could be made.
    QCOMPARE(r.storagePath, "missing-root/2010/03/05/" + r.fileName.left(r.fileName.indexOf('.')));
    QVERIFY(!QFileInfo::exists("missing-root"));
}

void TstT1L1BCAIProduct::readsAndWritesFourBands()
{
    const QString path = m_case + "/" + Fixture::t1l1bcaiFileName();
    QVERIFY(Fixture::writeT1L1BCAI(path, Fixture::t1l1bcaiKnownPixels()));
    auto r = record(path);
    QVERIFY(r);

    // Starts at a value that differs from the expected result, so a job that was never run cannot
    // pass as a success.
    int result = 1;
    const Fixture::ProgressRun run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = r->ReadProduct(d); });
    QCOMPARE(result, 0);
    // Compared as a whole: a step added, dropped or moved in the reader changes this list and the
    // expectations of the failure rows with it.
    QCOMPARE(run.values, FULL_READ_PROGRESS);

    QCOMPARE(r->m_pixels, 2);
    QCOMPARE(r->m_lines, 2);
    // The file name carries just the day, so the times of day have to come from the content of the
    // file.
    QCOMPARE(r->startDate, QStringLiteral("2010/03/05 01:02:03.456"));
    QCOMPARE(r->endDate, QStringLiteral("2010/03/05 01:03:30.000"));
    // The size is held twice, as one pair for the product and per band in maps keyed 1 to 4; for
    // this sensor all bands have the same size.
    QCOMPARE(r->m_pixelsMap, (QMap<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    QCOMPARE(r->m_linesMap, (QMap<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    // The positions are not held once the images are written.
    QVERIFY(r->m_lat.isEmpty() && r->m_lon.isEmpty());

    for (int b = 1; b <= 4; ++b) {
        const Fixture::GridImage image = Fixture::readGridImage(r->GetImageBinFileName(b));
        QVERIFY(image.ok);
        // The grid covers the globe in steps of 0.1 degree, the interval in the fixture's
        // settings: 360 / 0.1 = 3600 columns and 180 / 0.1 = 1800 rows, with 4 bytes for each
        // float.
        QCOMPARE(image.declared, quint32(3600 * 1800 * 4));
        const QVector<float> v = image.values<float>();
        QCOMPARE(v.size(), 3600 * 1800);
        // The known cells are checked by index and the fill cells by count, 6480000 - 4 = 6479996,
        // so a value that landed in a wrong cell is caught by one or the other.
        for (const auto &cell : Fixture::t1l1bcaiKnownCells(b))
            QCOMPARE(v[cell.first], cell.second);
        // Everything else, the invalid pixel's cell included, is fill.
        QCOMPARE(std::count(v.begin(), v.end(), -9999.0f), qsizetype(3600 * 1800 - 4));
    }
}

void TstT1L1BCAIProduct::readFailures_data()
{
    QTest::addColumn<QString>("omit");
    QTest::addColumn<bool>("emptyCounts");
    QTest::addColumn<bool>("notHdf5");
    QTest::addColumn<QVector<int>>("progress");
    QTest::addColumn<int>("imagesWritten");
    // The file is rejected on opening, before the first progress value, hence the empty list.
    QTest::newRow("not an HDF5 file") << QString() << false << true << QVector<int>{} << 0;
    QTest::newRow("pixel count missing") << "/frameAttribute/numPixel" << false << false << QVector<int>{20} << 0;
    QTest::newRow("line count missing") << "/frameAttribute/numLine" << false << false << QVector<int>{20} << 0;
    // Here the count datasets exist but hold no element, so finding them is not enough; the result
    // has to be the same as for a missing one.
    QTest::newRow("counts without elements") << QString() << true << false << QVector<int>{20} << 0;
    QTest::newRow("time list missing") << "/frameAttribute/time" << false << false << QVector<int>{20, 21} << 0;
    QTest::newRow("latitudes missing") << "/Data/geolocation/latitude" << false << false
                                       << QVector<int>{20, 21, 22} << 0;
    QTest::newRow("longitudes missing") << "/Data/geolocation/longitude" << false << false
                                        << QVector<int>{20, 21, 22} << 0;
    // The first 15 values end with 50, the start of band 3. Bands 1 and 2 are complete by then and
    // their images stay on disk after the failure.
    QTest::newRow("band 3 missing") << "/Data/radiance/band3Radiance" << false << false
                                    << FULL_READ_PROGRESS.mid(0, 15) << 2;
}

void TstT1L1BCAIProduct::readFailures()
{
    QFETCH(QString, omit);
    QFETCH(bool, emptyCounts);
    QFETCH(bool, notHdf5);
    QFETCH(QVector<int>, progress);
    QFETCH(int, imagesWritten);
    const QString path = m_case + "/" + Fixture::t1l1bcaiFileName();
    if (notHdf5) {
        // The file exists and can be read, so it is the content that makes the read fail, not a
        // missing path.
        QVERIFY(Fixture::writeBytes(path, QByteArray(4096, 'x')));
    } else {
        Fixture::T1L1BCAIProduct p;
        if (!omit.isEmpty())
            p.omit.insert(omit);
        p.emptyCounts = emptyCounts;
        QVERIFY(Fixture::writeT1L1BCAI(path, p));
    }
    auto r = record(path);
    QVERIFY(r);
    int result = 1;
    const Fixture::ProgressRun run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = r->ReadProduct(d); });
    // Every failure gives the same code; the progress list is what shows at which step the read
    // stopped.
    QCOMPARE(result, -300);
    QCOMPARE(run.values, progress);
    // Checks both directions: the bands up to imagesWritten have an image, and the ones after it
    // have none, not even a partial one.
    for (int b = 1; b <= 4; ++b)
        QCOMPARE(QFileInfo::exists(r->GetImageBinFileName(b)), b <= imagesWritten);
}

void TstT1L1BCAIProduct::cancelAlreadyRequested()
{
    const QString path = m_case + "/" + Fixture::t1l1bcaiFileName();
    QVERIFY(Fixture::writeT1L1BCAI(path));
    auto r = record(path);
    QVERIFY(r);
    int result = 1;
    // The last argument requests the cancel before the job starts, and -1 matches no progress
    // value. The reader still reports 20 and then stops, so the request is looked at after the
    // first report.
    const Fixture::ProgressRun run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = r->ReadProduct(d); }, -1, true);
    QCOMPARE(result, -500);
    QCOMPARE(run.values, QVector<int>{20});
}

void TstT1L1BCAIProduct::cancelDuringBandThree()
{
    const QString path = m_case + "/" + Fixture::t1l1bcaiFileName();
    QVERIFY(Fixture::writeT1L1BCAI(path));
    auto r = record(path);
    QVERIFY(r);
    int result = 1;
    // The cancel is requested when progress reaches 52, which lies inside band 3 (50 to 58).
    const Fixture::ProgressRun run = Fixture::runWithProgress(
        [&](CstmForm::ProgressThreadDialog &d) { result = r->ReadProduct(d); }, 52);
    QCOMPARE(result, -500);
    // Nothing may be reported after the request. The two finished images remain and band 3 leaves
    // no file, so a cancelled read is told by its result and not by an empty folder.
    QCOMPARE(run.values.last(), 52);
    QVERIFY(QFileInfo::exists(r->GetImageBinFileName(1)));
    QVERIFY(QFileInfo::exists(r->GetImageBinFileName(2)));
    QVERIFY(!QFileInfo::exists(r->GetImageBinFileName(3)));
}

void TstT1L1BCAIProduct::metaDataRoundTrip()
{
    T1L1BCAIProductInfo w;
    // No init() here: writing and reading the metadata need just storagePath and the default
    // metaFileName, and the folder has to exist already.
    w.storagePath = m_case;
    w.m_pixels = 2000;
    w.m_lines = 1800;
    QCOMPARE(w.WriteMetaData(), 0);
    QFile f(m_case + "/prodInfo.xml");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, since product folders written earlier have to stay readable: the
    // elements are "pixels" and, in the singular, "line".
    QCOMPARE(f.readAll(), QByteArray("<doc>\n    <pixels>2000</pixels>\n    <line>1800</line>\n</doc>\n"));

    T1L1BCAIProductInfo r;
    r.storagePath = m_case;
    QCOMPARE(r.ReadMetaData(), 0);
    QCOMPARE(r.m_pixels, 2000);
    QCOMPARE(r.m_lines, 1800);
    // The file holds a single size. Reading spreads it over the four bands and fills bandList too,
    // so a record restored this way needs no init() for these members.
    QCOMPARE(r.bandList, (QVector<int>{1, 2, 3, 4}));
    QCOMPARE(r.m_pixelsMap, (QMap<int, int>{{1, 2000}, {2, 2000}, {3, 2000}, {4, 2000}}));
    QCOMPARE(r.m_linesMap, (QMap<int, int>{{1, 1800}, {2, 1800}, {3, 1800}, {4, 1800}}));

    // Where the directory is missing nothing is written.
    w.storagePath = m_case + "/missing";
    QCOMPARE(w.WriteMetaData(), -404);
}

void TstT1L1BCAIProduct::metaDataReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("lines");
    // An absent element leaves its member at 0 and the read still succeeds, so a result of 0 does
    // not mean that both sizes were present.
    QTest::newRow("no line element") << QByteArray("<doc><pixels>12</pixels></doc>") << 0 << 12 << 0;
    // Elements are applied in document order: pixels becomes 1 and then 9, so 9 remains.
    QTest::newRow("later element wins, others ignored")
        << QByteArray("<doc><pixels>1</pixels><x>5</x><line>3</line><pixels>9</pixels></doc>") << 0 << 9 << 3;
    QTest::newRow("not a number gives 0") << QByteArray("<doc><pixels>abc</pixels><line>4</line></doc>") << 0
                                          << 0 << 4;
    QTest::newRow("names are case-sensitive") << QByteArray("<doc><Pixels>5</Pixels></doc>") << 0 << 0 << 0;
    QTest::newRow("root not doc") << QByteArray("<root><pixels>1</pixels></root>") << -403 << 0 << 0;
    QTest::newRow("not XML") << QByteArray("<doc><pixels>") << -403 << 0 << 0;
    // Empty content tells the test to write no file at all; an absent file gives the same code as
    // a malformed one.
    QTest::newRow("missing file") << QByteArray() << -403 << 0 << 0;
}

void TstT1L1BCAIProduct::metaDataReading()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(int, pixels);
    QFETCH(int, lines);
    if (!content.isEmpty())
        QVERIFY(Fixture::writeBytes(m_case + "/prodInfo.xml", content));
    T1L1BCAIProductInfo r;
    r.storagePath = m_case;
    QCOMPARE(r.ReadMetaData(), result);
    // After a failure the members are not looked at; the zeros in those rows just fill the
    // columns.
    if (result == 0) {
        QCOMPARE(r.m_pixels, pixels);
        QCOMPARE(r.m_lines, lines);
        QCOMPARE(r.bandList, (QVector<int>{1, 2, 3, 4}));
        // The default -1 tells a missing entry for band 4 from an entry that holds 0, as in the
        // row without a line element.
        QCOMPARE(r.m_linesMap.value(4, -1), lines);
    }
}

void TstT1L1BCAIProduct::metaDataWriteCutShort()
{
    // A write cut short (a full disk, here a file size limit) is a failure
    // that says the disk is full, and the metadata file that was there stays.
    QVERIFY(Fixture::writeBytes(m_case + "/prodInfo.xml", "<doc/>"));
    T1L1BCAIProductInfo w;
    w.storagePath = m_case;
    w.m_pixels = 2000;
    w.m_lines = 1800;
    int r = 0;
    {
        // The complete document has 61 bytes, so it is cut at 20. The block ends the limit right
        // after the write, before the file is reopened and the checks report.
        const Fixture::FileSizeLimit full(20);
        QVERIFY(full.isSet());
        r = w.WriteMetaData();
    }
    QCOMPARE(r, int(TalirData::RESULT_DISK_FULL));
    QFile f(m_case + "/prodInfo.xml");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A writer that opened the old file and overwrote it in place would leave it truncated or
    // holding the first bytes of the new text.
    QCOMPARE(f.readAll(), QByteArray("<doc/>"));
}

void TstT1L1BCAIProduct::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("date");
    const QString record = ProductInfo::dateTextFormat();
    QTest::newRow("record form") << "2010/03/05 01:02:03.456" << record << true;
    // Just as many characters as the format has are checked, 23 here, and a longer text may
    // follow; a shorter one, as in the row with 22, is refused.
    QTest::newRow("longer than the form") << "2010/03/05 01:02:03.456789" << record << true;
    QTest::newRow("empty") << "" << record << false;
    QTest::newRow("one digit") << "9" << record << false;
    QTest::newRow("one character short") << "2010/03/05 01:02:03.45" << record << false;
    QTest::newRow("letter for a digit") << "2010/03/05 01:02:03.4x6" << record << false;
    QTest::newRow("other separator") << "2010-03-05 01:02:03.456" << record << false;
    // Two allowances meet here: a capital T may stand where the format has a blank, and the Z lies
    // beyond the checked length.
    QTest::newRow("T for the blank, the ISO form") << "2010/03/05T01:02:03.456Z" << record << true;
    QTest::newRow("t for the blank") << "2010/03/05t01:02:03.456" << record << false;
    QTest::newRow("last day of February") << "2019/02/28 23:59:59.999" << record << true;
    QTest::newRow("leap day") << "2020/02/29 00:00:00.000" << record << true;
    QTest::newRow("leap day of 2000") << "2000/02/29 00:00:00.000" << record << true;
    // Second 60 is accepted as a leap second, whereas 61 is refused below; minute 60 has no such
    // exception.
    QTest::newRow("leap second") << "2016/12/31 23:59:60.000" << record << true;
    QTest::newRow("29 February of a common year") << "2019/02/29 00:00:00.000" << record << false;
    // Full century rule: 2100 is divisible by 100 but not by 400 and has no leap day, while 2000
    // has one.
    QTest::newRow("29 February of 2100") << "2100/02/29 00:00:00.000" << record << false;
    QTest::newRow("31 June") << "2010/06/31 00:00:00.000" << record << false;
    QTest::newRow("month 13") << "2010/13/05 01:02:03.456" << record << false;
    QTest::newRow("month 0") << "2010/00/05 01:02:03.456" << record << false;
    QTest::newRow("day 0") << "2010/03/00 01:02:03.456" << record << false;
    QTest::newRow("day 32") << "2010/01/32 01:02:03.456" << record << false;
    QTest::newRow("hour 24") << "2010/03/05 24:00:00.000" << record << false;
    QTest::newRow("minute 60") << "2010/03/05 01:60:03.456" << record << false;
    QTest::newRow("second 61") << "2010/03/05 01:02:61.456" << record << false;
    QTest::newRow("everything beyond") << "9999/13/32 25:61:61.000" << record << false;
    // Without a year a leap year cannot be ruled out, so 29 February passes; 30 February exists in
    // no year and fails.
    QTest::newRow("a class's form without a year") << "02/29 01:02" << "MM/dd hh:mm" << true;
    QTest::newRow("a class's form without a year, day 30") << "02/30 01:02" << "MM/dd hh:mm" << false;
    // Full-width digits count as digits for QChar::isDigit, so the check has to accept 0 to 9
    // alone.
    QTest::newRow("other digits") << QString::fromUtf8("２０１０/03/05 01:02:03.456") << record << false;
    QTest::newRow("control bytes") << QString::fromLatin1("\x01\x02\x03\x04/03/05 01:02:03.456") << record << false;
    QTest::newRow("a class's own form") << "2010/03/05 01:02:03" << "yyyy/MM/dd hh:mm:ss" << true;
    // An empty format has nothing to compare, yet the answer is false, so a class that sets no
    // format gets no text accepted as a date.
    QTest::newRow("no form") << "2010" << "" << false;
}

// The shared check of the dates a class takes from its file.
void TstT1L1BCAIProduct::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(bool, date);
    QCOMPARE(ProductInfo::isDateText(text, format), date);
}

// Runs the tests under a full application object, which the progress dialog used by the reads
// needs as a widget.
QTEST_MAIN(TstT1L1BCAIProduct)
#include "tst_t1l1bcaiproduct.moc"
