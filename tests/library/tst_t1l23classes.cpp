// The first-satellite level 2 and 3 product classes on their own: their
// catalogue values and display items, the cloud flag words, spectrometer
// rows, the level 3 grid with its wrap at 180, the radiance product's file
// names and dates, what a cancel leaves, and the checks that keep a file
// whose counts, sizes, bounds, interval or dates do not fit from being read
// past its data or registered empty.

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T1L2CAICLDMProductInfo.h"
#include "TalirData/T1L2FTSSWIRProductInfo.h"
#include "TalirData/T1L2FTSTIRProductInfo.h"
#include "TalirData/T1L3CAINDVIProductInfo.h"
#include "TalirData/T1L3CAITRCFProductInfo.h"
#include "TalirData/T1L3CAITRCLProductInfo.h"
#include "TalirData/T1L3FTSProductInfo.h"
#include "TalirData/TlkWrapper.h"
#include "widgets/ProgressThreadDialog.h"

#include "GridImageFile.h"
#include "H5Fixture.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"
#include "T1FileName.h"
#include "T1KnownProducts.h"
#include "T1L2CLDMFixture.h"
#include "T1L2FTSFixture.h"
#include "T1L3CAIFixture.h"
#include "T1L3FTSFixture.h"
#include "T1Metadata.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace TalirData;

namespace {

// The pixels come back as a flat list of floats, row after row, which is the order cell() indexes.
QVector<float> floatImage(const QString &path)
{
    return Fixture::readGridImage(path).values<float>();
}

// Looks up one cell of a grid 3600 columns wide. Row 550, column 3190 is element 550 * 3600 + 3190
// = 1983190.
float cell(const QVector<float> &image, int row, int col)
{
    // An image that could not be read gives NaN, which equals no expected value, so the comparison
    // in the test fails instead of the index running past an empty list.
    return image.isEmpty() ? std::numeric_limits<float>::quiet_NaN() : image[row * 3600 + col];
}

// The number of cells of a grid image that hold fill in now and another
// value in was; -1 when a cell differs otherwise or either is no grid.
template <typename T>
int cellsEmptied(const QVector<T> &now, const QVector<T> &was, T fill)
{
    // Both lists must be whole 0.1 degree grids. The second condition also keeps the loop below
    // from indexing past the end of was.
    if (now.size() != 3600 * 1800 || was.size() != now.size())
        return -1;
    int emptied = 0;
    for (int c = 0; c < now.size(); ++c) {
        // A cell that held fill before and still does counts as unchanged. With fill 0, the cells
        // 5, 0, 7 becoming 5, 0, 0 add one to the count, not two.
        if (now[c] == was[c])
            continue;
        // A change to anything but fill means that a value moved or was altered, so the whole
        // comparison is given up as -1 instead of counting it.
        if (now[c] != fill)
            return -1;
        ++emptied;
    }
    return emptied;
}

} // namespace

// Each test slot builds a small HDF5 file with a Fixture struct, registers it through read() and
// checks the result code, the progress values and the files left in the storage directory. QtTest
// runs the slots in the order declared, and runs a slot once for each row of the function of the
// same name with _data added. The codes expected here are 0 for success, -200 for a storage root
// that is missing, -300 for a refused file and -500 for a cancel.
class TstT1L23Classes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this before each row of a data-driven test and not just once per function, so
    // rows do not find each other's files.
    void init();

    void constructorValues_data();
    void constructorValues();
    void numbersFromTheFileName();
    void cloudFlagWords_data();
    void cloudFlagWords();
    void cloudFlagSampleOrder();
    void spectrometerRows_data();
    void spectrometerRows();
    void level3GridPositions();
    void level3GridAcrossTheDateLine();
    void radianceFileNamesAndDates_data();
    void radianceFileNamesAndDates();
    void level3Dates();
    void cancelLeavesTheFilesWritten_data();
    void cancelLeavesTheFilesWritten();
    void readDataIsFreed_data();
    void readDataIsFreed();

    void spectrometerCountsAndSizes_data();
    void spectrometerCountsAndSizes();
    void cloudFlagCountsAndSizes_data();
    void cloudFlagCountsAndSizes();
    void cloudFlagListsOfOtherLengths_data();
    void cloudFlagListsOfOtherLengths();
    void level3CountsAndSizes_data();
    void level3CountsAndSizes();
    void level3HugeCountsAreRefusedAtOnce();
    void layoutsOfTheSameValues_data();
    void layoutsOfTheSameValues();
    void level3Bounds_data();
    void level3Bounds();
    void spectrometerLevel3Interval_data();
    void spectrometerLevel3Interval();
    void spectrometerLevel3Sizes_data();
    void spectrometerLevel3Sizes();
    void datesThatAreNoDates_data();
    void datesThatAreNoDates();

private:
    // True when the product of the file at path is refused with -300 and
    // has written no file (logged otherwise).
    bool refusedWithoutFiles(const QString &path);
    // A product of the file at path, initialised below "lib", read under a
    // progress runner; result and progress values.
    struct Read {
        // Stays null when no product could be initialised for the file. Tests compare result
        // first, and that comparison returns from the test before the null pointer is used.
        std::unique_ptr<ProductInfo> product;
        // 1 is none of the codes the tests expect, so a product that was never read cannot pass
        // for a success, a refusal or a cancel.
        int result = 1;
        // The progress values in the order they were reported. Tests use them to tell how far a
        // reading got before it was refused or cancelled.
        QVector<int> progress;
    };
    // cancelAt is the progress value at which the run is cancelled. With the default of -1 the
    // reading runs to its end.
    Read read(const QString &path, int cancelAt = -1);
    // The class of a product is chosen from its file name, so the name has to be the one that
    // belongs to the type.
    QString path(int type) const { return m_in + "/" + Fixture::t1TypeFileName(type); }

    // Set once in initTestCase() and shared by all tests.
    QString m_base;
    // The input directory of the current row, set anew by init(). The HDF5 files are written here,
    // while the images go below "lib".
    QString m_in;
};

void TstT1L23Classes::initTestCase()
{
    QVERIFY(Fixture::makeLibraryBase(QStringLiteral(TEST_BUILD_DIR), m_base));
}

void TstT1L23Classes::init()
{
    // The name joins test function and row tag, such as "cloudFlagWords-only bit 0". A test
    // without rows has a null tag, which appends nothing and leaves the name ending in the dash.
    m_in = Fixture::startCase(m_base, (QByteArray(QTest::currentTestFunction()) + "-" + QTest::currentDataTag()).constData());
    QVERIFY(!m_in.isEmpty());
}

TstT1L23Classes::Read TstT1L23Classes::read(const QString &file, int cancelAt)
{
    Read r;
    // The product is held by the returned struct, so its storage path and fields can still be
    // examined after the reading.
    r.product = Fixture::initialisedProduct(file);
    if (r.product)
        r.result = Fixture::readProduct(*r.product, &r.progress, cancelAt);
    return r;
}

bool TstT1L23Classes::refusedWithoutFiles(const QString &file)
{
    // Both halves matter: a refusal that comes after the first image was written would leave a
    // file behind, and a result other than -300 would be another kind of failure.
    const Read r = read(file);
    // Without a product there is no storage path to list. The result is then still 1, so the
    // function returns false and logs it.
    const QStringList files = r.product ? Fixture::entriesOf(r.product->storagePath) : QStringList();
    if (r.result == -300 && files.isEmpty())
        return true;
    qWarning() << "result" << r.result << "files" << files;
    return false;
}

void TstT1L23Classes::constructorValues_data()
{
    // The values streamed into each row below must follow these columns in number, order and exact
    // type, or QtTest stops the run with an assertion.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QVector<int>>("bands");
    const QStringList none;
    QStringList p01t, p02t;
    // Display items number the layers from 1 to 28, while the image files of the layers start at
    // retrieved0.bin.
    for (int n = 1; n <= 28; ++n)
        p01t << QStringLiteral("CO2プロファイル(リトリーバル層%1)").arg(n);
    for (int n = 1; n <= 22; ++n)
        p02t << QStringLiteral("CH4プロファイル(リトリーバル層%1)").arg(n);
    const QStringList cldm{"雲フラグ(反射率テスト)", "雲フラグ(反射比テスト)", "雲フラグ(NDVIテスト)",
                           "雲フラグ(反射率比テスト)"};
    const QStringList trcf{"バンド1 陸域反射率データ", "バンド2 陸域反射率データ", "バンド3 陸域反射率データ",
                           "バンド4 陸域反射率データ", "バンド1 水域反射率データ", "バンド2 水域反射率データ",
                           "バンド3 水域反射率データ", "バンド4 水域反射率データ"};
    // The image classes of level 3 list four bands. The spectrometer classes and the cloud flag
    // class list none.
    const QVector<int> noBands, fourBands{1, 2, 3, 4};
    QTest::newRow("C01S") << 2 << "FTS" << "C01S(L2)" << 3 << 1 << "CO2カラム量" << none << noBands;
    QTest::newRow("C02S") << 3 << "FTS" << "C02S(L2)" << 3 << 1 << "CH4カラム量" << none << noBands;
    QTest::newRow("C03S") << 4 << "FTS" << "C03S(L2)" << 3 << 1 << "H2Oカラム量" << none << noBands;
    // Where a product has a list of items, the item shown at first is the first of the list.
    // Products with a single item have an empty list and only the item itself.
    QTest::newRow("P01T") << 5 << "FTS" << "P01T" << 3 << 2 << p01t.first() << p01t << noBands;
    QTest::newRow("P02T") << 6 << "FTS" << "P02T" << 3 << 2 << p02t.first() << p02t << noBands;
    QTest::newRow("CLDM") << 7 << "CAI" << "CLDM" << 3 << 6 << cldm.first() << cldm << noBands;
    QTest::newRow("XCO2") << 8 << "FTS" << "C01S(L3)" << 4 << 1 << "XCO2推定値" << none << noBands;
    QTest::newRow("XCH4") << 9 << "FTS" << "C02S(L3)" << 4 << 1 << "XCH4推定値" << none << noBands;
    QTest::newRow("TRCL") << 10 << "CAI" << "TRCL" << 4 << 6 << "放射輝度" << none << fourBands;
    QTest::newRow("TRCF") << 11 << "CAI" << "TRCF" << 4 << 6 << trcf.first() << trcf << fourBands;
    QTest::newRow("NDVI") << 12 << "CAI" << "NDVI" << 4 << 6 << "植生指数" << none << fourBands;
}

void TstT1L23Classes::constructorValues()
{
    QFETCH(int, type);
    QFETCH(QString, sensor);
    QFETCH(QString, code);
    QFETCH(int, level);
    QFETCH(int, band);
    QFETCH(QString, item);
    QFETCH(QStringList, items);
    QFETCH(QVector<int>, bands);
    std::unique_ptr<ProductInfo> p = Fixture::productOfType(type);
    QVERIFY(p);
    // The enum is cast to int because QCOMPARE wants both sides to be of one type. The same holds
    // for the level and band below.
    QCOMPARE(int(p->ProductType), type);
    QCOMPARE(p->satelliteName, QStringLiteral("TALIR"));
    QCOMPARE(p->sensorName, sensor);
    QCOMPARE(p->code, code);
    QCOMPARE(int(p->Level), level);
    QCOMPARE(int(p->band), band);
    QCOMPARE(p->dispItem, item);
    QCOMPARE(QStringList(p->dispItemList.toList()), items);
    QCOMPARE(p->bandList, bands);
    // -999 marks a number that has not been filled. numbersFromTheFileName() shows which classes
    // replace it in init().
    QCOMPARE(p->pass, -999);
    QCOMPARE(p->frameNum, -999);
    QVERIFY(!p->isLoadedFromList);
    QVERIFY(!p->isShowViewerProduct());
    // No metadata: nothing is written or read.
    p->storagePath = m_in + "/missing";
    QCOMPARE(p->WriteMetaData(), 0);
    QCOMPARE(p->ReadMetaData(), 0);
    QVERIFY(!QFileInfo::exists(p->storagePath));
}

void TstT1L23Classes::numbersFromTheFileName()
{
    // Pass and frame of the cloud flag product at 21 and 24, the frame of the
    // vegetation index at 37; every other class fills none. The storage
    // directory takes the date at 9.
    ProductMng factory;
    for (int type = 2; type <= 12; ++type) {
        Fixture::T1Name n;
        // Date, pass and the two frames all differ, so a number cut from the wrong place in the
        // name or stored in the wrong field shows up in the comparisons.
        n.date = "20111231";
        n.pass = 321;
        n.frame = 54;
        n.ndviFrame = 76;
        const QString name = Fixture::t1TypeFileName(type, n);
        // creatProduct() hands over a raw pointer, and the unique_ptr takes it so that each pass
        // of the loop deletes its product.
        std::unique_ptr<ProductInfo> p(factory.creatProduct(name));
        QVERIFY(p);
        p->saveBaseDir = "lib";
        // init() reads the numbers from the name and creates the storage directory. The fields
        // checked below have their values only after this call.
        QCOMPARE(p->init(), 0);
        QCOMPARE(p->pass, type == 7 ? 321 : -999);
        QCOMPARE(p->frameNum, type == 7 ? 54 : type == 12 ? 76 : -999);
        QCOMPARE(p->scene, -999);
        // The date 20111231 becomes lib/2011/12/31/, followed by the file name up to its first
        // dot, so the extension is not part of the directory.
        QCOMPARE(p->storagePath, "lib/2011/12/31/" + name.left(name.indexOf('.')));
        QVERIFY(QFileInfo(p->storagePath).isDir());
    }
    // A storage root that does not exist.
    std::unique_ptr<ProductInfo> p(factory.creatProduct(Fixture::t1TypeFileName(11)));
    p->saveBaseDir = "missing-root";
    // init() creates the date directories below the root but not the root itself. A wrong setting
    // is thus reported as -200 and does not start a new tree.
    QCOMPARE(p->init(), -200);
}

void TstT1L23Classes::cloudFlagWords_data()
{
    // In a word, bit 0 says that the pixel was tested and bit 20 + t holds the outcome of test t.
    // A test gives 0 when bit 0 is clear, 16 when its own bit is set too, and 1 otherwise. The
    // word 1 | 1 << 22 therefore gives 1, 1, 16, 1.
    QTest::addColumn<int>("word");
    QTest::addColumn<QVector<int>>("tests");
    QTest::newRow("bits 0 and 20") << int(1 | 1 << 20) << QVector<int>{16, 1, 1, 1};
    QTest::newRow("bits 0 and 20 to 23") << int(1 | 15 << 20) << QVector<int>{16, 16, 16, 16};
    QTest::newRow("bits 0 and 22") << int(1 | 1 << 22) << QVector<int>{1, 1, 16, 1};
    // Outcome bits do not count without bit 0: all four are set here and the result is still no
    // data.
    QTest::newRow("bits 20 to 23, bit 0 clear") << int(15 << 20) << QVector<int>{0, 0, 0, 0};
    // The smallest int is the word with bit 31 alone. It is negative as a signed number, so this
    // row and the next check that the sign has no effect on the tests.
    QTest::newRow("only bit 31: no data") << std::numeric_limits<int>::min() << QVector<int>{0, 0, 0, 0};
    QTest::newRow("bits 31 and 0: tested") << int(0x80000001u) << QVector<int>{1, 1, 1, 1};
    QTest::newRow("only bit 0") << 1 << QVector<int>{1, 1, 1, 1};
    // Bits 19 and 24 are the neighbours of the four outcome bits on either side, which catches a
    // shift or a mask that is off by one.
    QTest::newRow("other bits are no tests") << int(1 | 1 << 19 | 1 << 24) << QVector<int>{1, 1, 1, 1};
}

void TstT1L23Classes::cloudFlagWords()
{
    QFETCH(int, word);
    QFETCH(QVector<int>, tests);
    for (int t = 0; t < 4; ++t)
        QCOMPARE(int(T1L2CAICLDMProductInfo::testValue(word, t)), tests[t]);

    // The same through a registration: a lone pixel's cell in each file.
    Fixture::T1L2CLDMProduct p;
    // With one pixel there is nothing else in the grid, so the number of cells that are not 0 can
    // be checked exactly.
    p.lines = 1;
    p.pixels = 1;
    p.lat = {35.05f};
    p.lon = {139.05f};
    p.flag = [word](int) { return word; };
    QVERIFY(Fixture::writeT1L2CLDM(path(7), p));
    Read r = read(path(7));
    QCOMPARE(r.result, 0);
    for (int t = 0; t < 4; ++t) {
        const QVector<unsigned char> image
            = Fixture::readGridImage(r.product->storagePath + QStringLiteral("/image%1.bin").arg(t))
                  .values<unsigned char>();
        QCOMPARE(image.size(), 3600 * 1800);
        // Longitude 139.05 is (139.05 + 180) / 0.1 = 3190.5 columns from the west edge, so it
        // falls in column 3190.
        QCOMPARE(int(image[550 * 3600 + 3190]), tests[t]);
        // The lone pixel fills two cells of the grid. When the expected value is 0 the pixel
        // cannot be told from the empty grid, and all 6480000 cells must be 0.
        QCOMPARE(int(std::count(image.begin(), image.end(), 0)), 3600 * 1800 - (tests[t] ? 2 : 0));
    }
}

void TstT1L23Classes::cloudFlagSampleOrder()
{
    // Three lines of four pixels: sample 5 is line 1, column 1; only it lies
    // at a known place, with test 1 set.
    Fixture::T1L2CLDMProduct p;
    p.lines = 3;
    p.pixels = 4;
    for (int i = 0; i < 12; ++i) {
        // The other eleven samples lie between 60 and 54.5 south and between 100 and 94.5 west,
        // far from the cell looked at, so none of them can supply its value.
        p.lat.push_back(i == 5 ? 35.05f : -60.0f + i * 0.5f);
        p.lon.push_back(i == 5 ? 139.05f : -100.0f + i * 0.5f);
    }
    // Bit 21 belongs to test 1. All other samples are tested with no outcome bit set, so 16 can
    // come from sample 5 alone.
    p.flag = [](int i) { return i == 5 ? int(1 | 1 << 21) : 1; };
    QVERIFY(Fixture::writeT1L2CLDM(path(7), p));
    Read r = read(path(7));
    QCOMPARE(r.result, 0);
    const QString s = r.product->storagePath;
    // Positions and flags have to be matched by the same index, line * 4 + column. If the flags
    // were taken in another order, this cell would show the 1 of another sample.
    QCOMPARE(int(Fixture::readGridImage(s + "/image1.bin").values<unsigned char>()[549 * 3600 + 3190]), 16);
    // The same pixel in the image of test 0 is 1: tested, but without that outcome.
    QCOMPARE(int(Fixture::readGridImage(s + "/image0.bin").values<unsigned char>()[549 * 3600 + 3190]), 1);
}

void TstT1L23Classes::spectrometerRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<bool>("flat");
    // One layer, but three values per scan. Scan 1 starts at index 3. Stepping by the layer count
    // would take index 1 and read 1 instead of 1000.
    QTest::newRow("C01S rows of 3") << 2 << 3 << false;
    // The values are a plain list with one value per scan, so the row length has to be worked out
    // from the number of values and scans.
    QTest::newRow("C03S values of one row") << 4 << 1 << true;
    QTest::newRow("P02T rows of 30") << 6 << 30 << false;
}

void TstT1L23Classes::spectrometerRows()
{
    // Rows longer than the layer count: the first m_layerNum values of each
    // row are the layers, one file each.
    QFETCH(int, type);
    QFETCH(int, rowLength);
    QFETCH(bool, flat);
    Fixture::T1L2FTSProduct p;
    p.type = type;
    p.rowLength = rowLength;
    p.flatValues = flat;
    // Each value tells its scan and its place in the row: scan 2, place 5 is 2005. The numbers are
    // small enough to be exact as float.
    p.value = [](int s, int c) { return float(1000 * s + c); };
    QVERIFY(Fixture::writeT1L2FTS(path(type), p));
    Read r = read(path(type));
    QCOMPARE(r.result, 0);
    const int layers = Fixture::t1l2ftsLayers(type);
    QStringList files;
    for (int k = 0; k < layers; ++k)
        files << QStringLiteral("retrieved%1.bin").arg(k);
    // Sorted as text, retrieved10.bin comes before retrieved2.bin, which is the order the
    // directory listing is compared in.
    files.sort();
    QCOMPARE(Fixture::entriesOf(r.product->storagePath), files);
    // The first and the last layer are enough to show a wrong step or offset. For a product of one
    // layer both are layer 0.
    for (const int k : {0, layers - 1}) {
        const QVector<float> v = floatImage(r.product->storagePath + QStringLiteral("/retrieved%1.bin").arg(k));
        QCOMPARE(cell(v, 550, 3190), float(k));
        // The second scan, whose values start at 1000. A row step that is wrong shows here and in
        // the third scan, but not in the first.
        QCOMPARE(cell(v, 1101, 1199), float(1000 + k));
        QCOMPARE(cell(v, 900, 0), float(2000 + k));
    }
}

void TstT1L23Classes::level3GridPositions()
{
    // West 170, step 0.125, 100 columns: column 80 lies at 180 and is kept
    // as -180, column 79 stays 179.875; rows go south from the north bound.
    Fixture::T1L3CAIProduct p;
    p.type = 11;
    p.rows = 3;
    p.cols = 100;
    p.west = "170";
    p.north = "-10.5";
    QVERIFY(Fixture::writeT1L3CAI(path(11), p));
    T1L3CAITRCFProductInfo trcf;
    // The file is opened by hand, so that the two steps of the reading can be called one by one
    // and their results seen before any image is made.
    const hid_t file = fileOpenHdf(path(11));
    QVERIFY(file >= 0);
    // Fills m_line and m_pixel from the file. It is called before setLatLon(), which is passed no
    // counts of its own.
    QCOMPARE(trcf.getPixelLineNum(file), 0);
    QCOMPARE(trcf.m_line, 3);
    QCOMPARE(trcf.m_pixel, 100);
    QVector<float> lat, lon;
    // 0.125 is a power of two, so all positions on this grid are exact in float and can be
    // compared without rounding.
    QCOMPARE(trcf.setLatLon(file, lat, lon, 0.125f), 0);
    fileCloseHdf(file);
    // One position for each of the 3 * 100 points, row by row, so point (row, col) is at row * 100
    // + col.
    QCOMPARE(lat.size(), 300);
    QCOMPARE(lon.size(), 300);
    QCOMPARE(lon[0], 170.0f);
    QCOMPARE(lon[79], 179.875f);
    QCOMPARE(lon[80], -180.0f);
    // 170 + 99 * 0.125 = 182.375, which less 360 is -177.625.
    QCOMPARE(lon[99], -177.625f);
    // The wrap applies to each row and not only to the first.
    QCOMPARE(lon[100 + 80], -180.0f);
    QCOMPARE(lat[0], -10.5f);
    QCOMPARE(lat[99], -10.5f);
    QCOMPARE(lat[100], -10.625f);
    // Element 299 is row 2, column 99: -10.5 - 2 * 0.125 = -10.75.
    QCOMPARE(lat[299], -10.75f);
}

void TstT1L23Classes::level3GridAcrossTheDateLine()
{
    // Columns 179.5 to -179.625; column j holds j + 1. The grid cells either
    // side of 180 take the nearest column across the fold.
    Fixture::T1L3CAIProduct p;
    p.type = 11;
    p.rows = 2;
    p.cols = 8;
    p.west = "179.5";
    // The index runs over the whole grid, so i % 8 is the column, and both rows hold 1 to 8.
    // Column 4, at 180, is stored as -180 and holds 5.
    p.value = [](int, int i) { return double(i % 8 + 1); };
    QVERIFY(Fixture::writeT1L3CAI(path(11), p));
    Read r = read(path(11));
    QCOMPARE(r.result, 0);
    const QVector<float> v = floatImage(r.product->storagePath + "/image0.bin");
    // The number expected names the column it came from. Values from both sides of the fold show
    // that neither half of the grid was lost or placed on the wrong side.
    QCOMPARE(cell(v, 539, 3597), 2.0f); // 179.7: 179.625
    QCOMPARE(cell(v, 539, 3599), 4.0f); // 179.9: 179.875
    QCOMPARE(cell(v, 539, 1), 5.0f);    // -179.9: -180
    QCOMPARE(cell(v, 539, 2), 6.0f);    // -179.8: -179.875
}

void TstT1L23Classes::radianceFileNamesAndDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    // A usable text has at least 19 characters. The digits are taken by their places, and the
    // milliseconds are added as .000.
    QTest::newRow("date and time") << "2010-03-01T12:34:56" << "2010/03/01 12:34:56.000";
    // Only the places of the digits count, so other characters between them give the same date.
    QTest::newRow("any separators") << "2010x03x01x00x00x00" << "2010/03/01 00:00:00.000";
    QTest::newRow("18 characters") << "2010-03-01T12:34:5" << "";
    QTest::newRow("a day only") << "2010-03-01" << "";
    QTest::newRow("empty") << "" << "";
}

void TstT1L23Classes::radianceFileNamesAndDates()
{
    QFETCH(QString, text);
    QFETCH(QString, date);
    // Called on the class without a product or a file, so the conversion is checked apart from the
    // reading below.
    QCOMPARE(T1L3CAITRCLProductInfo::convertTRCLProductDate(text), date);

    T1L3CAITRCLProductInfo trcl;
    // The file name is put together from the storage path and the band, and no such directory has
    // to exist.
    trcl.storagePath = "lib/2010/03/01/X";
    QCOMPARE(trcl.GetImageBinFileName(2), QStringLiteral("lib/2010/03/01/X/band2Image.bin"));
    QCOMPARE(trcl.GetImageBinFileName(4), QStringLiteral("lib/2010/03/01/X/band4Image.bin"));
    // Bands run from 1 to 4. Another number gives a fixed name instead of a band file that does
    // not belong to the product.
    QCOMPARE(trcl.GetImageBinFileName(5), QStringLiteral("lib/2010/03/01/X/Unknown.bin"));
    QCOMPARE(trcl.getImageTagPath(1), QStringLiteral("/Data/band1Image"));

    // A registration with that begin text: the period, or -300 for a text
    // too short to be one (nothing reads past its end).
    Fixture::T1L3CAIProduct p;
    p.type = 10;
    p.begin = text;
    // For the empty row the begin dataset is left out of the file altogether, so the row covers a
    // text that cannot be read.
    if (text.isEmpty())
        p.omit.insert(Fixture::t1l3BeginPath());
    QVERIFY(Fixture::writeT1L3CAI(path(10), p));
    Read r = read(path(10));
    QCOMPARE(r.result, date.isEmpty() ? -300 : 0);
    if (!date.isEmpty()) {
        QCOMPARE(r.product->startDate, date);
        // This class ends its period at .000 of the last second. The spectrometer product in
        // level3Dates() ends at .999.
        QCOMPARE(r.product->endDate, QStringLiteral("2010/03/31 23:59:59.000"));
        QCOMPARE(Fixture::entriesOf(r.product->storagePath),
                 (QStringList{"band1Image.bin", "band2Image.bin", "band3Image.bin", "band4Image.bin"}));
    } else {
        QCOMPARE(Fixture::entriesOf(r.product->storagePath), QStringList());
    }
}

void TstT1L23Classes::level3Dates()
{
    // The begin at the day's start, the end at its last millisecond; a
    // failed end read fails with the start already set.
    Fixture::T1L3FTSProduct p;
    p.begin = "2010-03-01";
    p.end = "2010-03-31";
    p.omit.insert(Fixture::t1l3EndPath());
    QVERIFY(Fixture::writeT1L3FTS(path(8), p));
    T1L3FTSProductInfo fts(T1L3FTS_C01S);
    const hid_t file = fileOpenHdf(path(8));
    QVERIFY(file >= 0);
    // Called directly, because after a whole registration the result alone would not show which of
    // the two dates had been set.
    QCOMPARE(fts.getObsDate(file), -300);
    // Closed before the fixture writes the same path again, as HDF5 does not replace a file that
    // is still open.
    fileCloseHdf(file);
    QCOMPARE(fts.startDate, QStringLiteral("2010/03/01 00:00:00.000"));
    QVERIFY(fts.endDate.isEmpty());

    p.omit.clear();
    QVERIFY(Fixture::writeT1L3FTS(path(8), p));
    Read r = read(path(8));
    QCOMPARE(r.result, 0);
    QCOMPARE(r.product->startDate, QStringLiteral("2010/03/01 00:00:00.000"));
    QCOMPARE(r.product->endDate, QStringLiteral("2010/03/31 23:59:59.999"));
}

void TstT1L23Classes::cancelLeavesTheFilesWritten_data()
{
    // Each mark is a progress value, and written lists the images finished before it was reported.
    // The marks are tied to the steps of each class, so a change in its progress values has to be
    // followed here.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QStringList>("written");
    // The layers of this class report from 40 upwards, one value each. At 41 the first layer is
    // already on disk and the second is not.
    QTest::newRow("P02T at its second layer") << 6 << 41 << QStringList{"retrieved0.bin"};
    QTest::newRow("CLDM at its second test") << 7 << 38 << QStringList{"image0.bin"};
    // Land and water of a band are written together: image0.bin is band 1 land and image4.bin is
    // band 1 water, both finished before band 2 starts.
    QTest::newRow("TRCF at band 2 land") << 11 << 45 << QStringList{"image0.bin", "image4.bin"};
    QTest::newRow("TRCL at band 3") << 10 << 50 << QStringList{"band1Image.bin", "band2Image.bin"};
    QTest::newRow("XCO2 after the write") << 8 << 69 << QStringList{"XCO2.bin"};
    // 60 comes before the only image of this product is written and 69 after it, so the two rows
    // lie on either side of the write.
    QTest::newRow("XCO2 before the write") << 8 << 60 << QStringList{};
}

void TstT1L23Classes::cancelLeavesTheFilesWritten()
{
    QFETCH(int, type);
    QFETCH(int, mark);
    QFETCH(QStringList, written);
    QVERIFY(Fixture::writeKnownT1Product(type, path(type)));
    Read r = read(path(type), mark);
    // A cancel has its own code and can be told from the -300 of a file that was refused.
    QCOMPARE(r.result, -500);
    // The mark is the last value reported, so no further step was begun after the cancel.
    QCOMPARE(r.progress.last(), mark);
    // The library removes them with the storage directory.
    QCOMPARE(Fixture::entriesOf(r.product->storagePath), written);
}

void TstT1L23Classes::readDataIsFreed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cancelAt");
    // A cancel at the first image of each.
    for (const auto &c : {qMakePair(2, 40), qMakePair(5, 40), qMakePair(7, 30), qMakePair(8, 40)})
        for (const int cancelAt : {-1, c.second})
            QTest::addRow("type %d%s", c.first, cancelAt < 0 ? "" : " cancelled") << c.first << cancelAt;
}

void TstT1L23Classes::readDataIsFreed()
{
    // Positions, values and test images are not held once the reading
    // returns: a registration of a whole directory would hold them all.
    QFETCH(int, type);
    QFETCH(int, cancelAt);
    QVERIFY(Fixture::writeKnownT1Product(type, path(type)));
    Read r = read(path(type), cancelAt);
    QCOMPARE(r.result, cancelAt < 0 ? 0 : -500);
    if (auto *fts = dynamic_cast<T1L2FTSProductInfo *>(r.product.get())) {
        QVERIFY(fts->m_lat.isEmpty() && fts->m_lon.isEmpty() && fts->m_data.isEmpty());
        // Capacity is checked as well as emptiness, because a QVector that was only cleared may
        // keep its memory.
        QCOMPARE(fts->m_lat.capacity(), 0);
        QCOMPARE(fts->m_data.capacity(), 0);
        // The count is a plain number that costs nothing to keep, and it must survive the freeing
        // of the lists it described.
        QCOMPARE(fts->numScan, 4);
    } else if (auto *cldm = dynamic_cast<T1L2CAICLDMProductInfo *>(r.product.get())) {
        QVERIFY(cldm->m_lat.isEmpty() && cldm->m_lon.isEmpty());
        for (const auto *image : {&cldm->m_testImage0, &cldm->m_testImage1, &cldm->m_testImage2, &cldm->m_testImage3})
            QCOMPARE(image->capacity(), 0);
        QCOMPARE(int(cldm->m_numLine), 2);
    } else if (auto *l3 = dynamic_cast<T1L3FTSProductInfo *>(r.product.get())) {
        QCOMPARE(l3->m_lat.capacity(), 0);
        QCOMPARE(l3->m_lon.capacity(), 0);
        QCOMPARE(l3->m_line, 2);
    } else {
        // Without this a type whose class matches none of the branches would pass with nothing
        // checked.
        QFAIL("no class of the type");
    }
    // Counts, dates and display items stay.
    QVERIFY(!r.product->startDate.isEmpty());
    QVERIFY(!r.product->dispItem.isEmpty());
}

void TstT1L23Classes::spectrometerCountsAndSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("numScan");
    QTest::addColumn<int>("positions");
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<bool>("flat");
    // Four scans written unless said otherwise.
    QTest::newRow("no scan (would divide by zero)") << 2 << 0 << 4 << 1 << false;
    QTest::newRow("negative scan count") << 5 << -3 << 4 << 28 << false;
    // The three counts vary independently: the scans the file states, the positions written and
    // the values written. Each row breaks the agreement in one place.
    QTest::newRow("fewer positions than scans") << 2 << 4 << 3 << 1 << false;
    QTest::newRow("more positions than scans") << 6 << 4 << 5 << 22 << false;
    QTest::newRow("SWIR values fewer than scans") << 3 << 5 << 5 << 1 << true;
    // Four values cannot be divided among three scans, so no row length fits.
    QTest::newRow("SWIR values not whole rows") << 4 << 3 << 3 << 1 << true;
    // Four values would divide evenly into two scans of two, but the dataset has four rows of one.
    // The extents have to be checked and not only the total.
    QTest::newRow("SWIR rows of other scans") << 2 << 2 << 2 << 1 << false;
    // The class needs 22 values per scan. With 21 the last layer would read into the next scan,
    // and past the end for the last one.
    QTest::newRow("TIR values fewer than the layers") << 6 << 4 << 4 << 21 << false;
    // Four scans of 28 are 112 values, which three scans cannot share evenly.
    QTest::newRow("TIR values not whole rows") << 5 << 3 << 3 << 28 << true;
}

void TstT1L23Classes::spectrometerCountsAndSizes()
{
    QFETCH(int, type);
    QFETCH(int, numScan);
    QFETCH(int, positions);
    QFETCH(int, rowLength);
    QFETCH(bool, flat);
    Fixture::T1L2FTSProduct p;
    p.type = type;
    p.numScan = numScan;
    p.rowLength = rowLength;
    p.flatValues = flat;
    // The number of positions is set here apart from numScan, so the file can state one count and
    // hold another.
    for (int s = 0; s < positions; ++s) {
        p.lat.push_back(Fixture::t1KnownLatitude(s));
        p.lon.push_back(Fixture::t1KnownLongitude(s));
    }
    QVERIFY(Fixture::writeT1L2FTS(path(type), p));
    Read r = read(path(type));
    QCOMPARE(r.result, -300);
    // Refused by the product's own checks, before the first image.
    QCOMPARE(Fixture::entriesOf(r.product->storagePath), QStringList());
    // The layers report from 40, so a reading that never reached 39 stopped before the image
    // stage.
    QVERIFY(!r.progress.contains(39));
}

void TstT1L23Classes::cloudFlagCountsAndSizes_data()
{
    QTest::addColumn<int>("numLine");
    QTest::addColumn<int>("numPixel");
    QTest::addColumn<int>("positions");
    QTest::addColumn<int>("flags");
    // A product of 2 x 2 pixels.
    QTest::newRow("no lines") << 0 << 2 << 4 << 4;
    // All sizes agree here, since 0 * 2 is 0. A comparison of sizes alone would let it through, so
    // the counts themselves have to be above zero.
    QTest::newRow("no lines and no data (four empty files)") << 0 << 2 << 0 << 0;
    // The product 2 * -2 is negative and must not be used as a length.
    QTest::newRow("negative pixel count") << 2 << -2 << 4 << 4;
    QTest::newRow("geolocation shorter") << 2 << 2 << 3 << 4;
    QTest::newRow("geolocation longer") << 2 << 2 << 5 << 4;
    // 3 * 2 = 6 pixels are stated but only 4 are held, so a reading led by the counts would run
    // past the data.
    QTest::newRow("counts above the data") << 3 << 2 << 4 << 4;
    // Flag lists of another length than the pixels: cloudFlagListsOfOtherLengths.
}

void TstT1L23Classes::cloudFlagCountsAndSizes()
{
    QFETCH(int, numLine);
    QFETCH(int, numPixel);
    QFETCH(int, positions);
    QFETCH(int, flags);
    Fixture::T1L2CLDMProduct p;
    p.numLine = numLine;
    p.numPixel = numPixel;
    // Set apart from the stated counts, so that the length of the position lists can differ from
    // lines times pixels.
    p.positionCount = positions;
    p.flagCount = flags;
    QVERIFY(Fixture::writeT1L2CLDM(path(7), p));
    QVERIFY(refusedWithoutFiles(path(7)));
}

void TstT1L23Classes::cloudFlagListsOfOtherLengths_data()
{
    // A product of 3 lines of 4 pixels, each pixel in a cell of its own,
    // whose flag dataset holds the words of the first pixels (and more)
    // in these extents; kept: the pixels whose words it holds, -1 refused.
    QTest::addColumn<QVector<qint64>>("dims");
    QTest::addColumn<int>("kept");
    QTest::newRow("one word short") << QVector<qint64>{11} << 11;
    // Two whole lines of four words: the words of pixels 0 to 7, with the last line missing.
    QTest::newRow("one line short") << QVector<qint64>{2, 4} << 8;
    // One word per row is taken as a plain list, so the order of the words is still that of the
    // pixels.
    QTest::newRow("one line short, as a column") << QVector<qint64>{8, 1} << 8;
    QTest::newRow("only the first word") << QVector<qint64>{1} << 1;
    QTest::newRow("a word more") << QVector<qint64>{13} << 12;
    QTest::newRow("a line more") << QVector<qint64>{4, 4} << 12;
    // A dataset that holds no word, and words in rows of another length
    // (they would lie at the places of other pixels), are refused.
    QTest::newRow("no word") << QVector<qint64>{0} << -1;
    QTest::newRow("no word in rows") << QVector<qint64>{0, 4} << -1;
    // 12 words, exactly as many as there are pixels, but in rows of three. The total alone would
    // not tell this from the right layout.
    QTest::newRow("transposed") << QVector<qint64>{4, 3} << -1;
    QTest::newRow("one line short, transposed") << QVector<qint64>{4, 2} << -1;
    QTest::newRow("rows of one pixel more") << QVector<qint64>{2, 5} << -1;
    // Again 12 words in the right order, so only the rank can be the ground for the refusal.
    QTest::newRow("of rank 3") << QVector<qint64>{1, 3, 4} << -1;
}

void TstT1L23Classes::cloudFlagListsOfOtherLengths()
{
    QFETCH(QVector<qint64>, dims);
    QFETCH(int, kept);
    Fixture::T1L2CLDMProduct p;
    p.lines = 3;
    p.pixels = 4;
    for (int i = 0; i < 12; ++i) {
        p.lat.push_back(float(35.05 - (i / 4) * 0.5));
        p.lon.push_back(float(139.05 + (i % 4) * 0.5));
    }
    // Every pixel tested, with tests that differ from pixel to pixel.
    const auto word = [](int i) { return int32_t(1 | ((i % 5) << 20) | (i % 3 == 0 ? 1 << 23 : 0)); };
    qint64 words = 1;
    // The number of words the extents describe: {2, 4} gives 8, and a zero extent gives 0.
    for (const qint64 d : dims)
        words *= d;

    // The images of the whole list, and of the whole list whose pixels
    // beyond the kept ones have words of no data.
    QMap<QString, QByteArray> whole;
    QMap<QString, QByteArray> expected;
    for (const bool cut : {false, true}) {
        // A word of 0 has bit 0 clear, which counts as no data. In the rows with kept = -1 this
        // applies to every pixel, and the result is only used in the comparison below.
        p.flag = [word, cut, kept](int i) { return cut && i >= kept ? int32_t(0) : word(i); };
        QVERIFY(Fixture::writeT1L2CLDM(path(7), p));
        Read r = read(path(7));
        QCOMPARE(r.result, 0);
        (cut ? expected : whole) = Fixture::filesOf(r.product->storagePath);
        // Both passes use the same storage path, so the images of one are removed before the next
        // is read.
        QVERIFY(QDir(r.product->storagePath).removeRecursively());
    }
    QCOMPARE(whole.size(), 4);
    // The pixels without data show in the images.
    QCOMPARE(expected == whole, kept == 12);

    p.flag = word;
    // At least one word per pixel is written first, and 13 for the row with a word more. The
    // dataset is then brought to the extents of the row.
    p.flagCount = int(std::max<qint64>(words, 12));
    QVERIFY(Fixture::writeT1L2CLDM(path(7), p));
    QVERIFY(Fixture::reshapeDataset(path(7), "/Data/cloudFlag/cloudFlag", std::vector<hsize_t>(dims.begin(), dims.end())));
    if (kept < 0) {
        QVERIFY(refusedWithoutFiles(path(7)));
        return;
    }
    Read r = read(path(7));
    QCOMPARE(r.result, 0);
    // The words held give the images of their pixels, those beyond have no
    // data, and words of no pixel change nothing.
    QCOMPARE(Fixture::filesOf(r.product->storagePath), expected);
}

void TstT1L23Classes::level3CountsAndSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("numLat");
    QTest::addColumn<int>("numLon");
    QTest::addColumn<QVector<qint64>>("valueDims");
    // Grids of 4 x 4 points unless said otherwise.
    const QVector<qint64> grid;
    QTest::newRow("TRCL negative 16-bit rows") << 10 << -5 << 4 << grid;
    // 40000 does not fit a signed 16-bit number and would turn into 40000 - 65536 = -25536.
    QTest::newRow("TRCL rows above 32767") << 10 << 40000 << 4 << grid;
    QTest::newRow("NDVI no columns") << 12 << 4 << 0 << grid;
    QTest::newRow("TRCF no rows") << 11 << 0 << 4 << grid;
    // 2 * 8 is 16 values like 4 * 4, so only the row length shows that they belong to another
    // grid.
    QTest::newRow("values of another grid") << 10 << 4 << 4 << QVector<qint64>{2, 8};
    QTest::newRow("values of rows of another length") << 11 << 4 << 4 << QVector<qint64>{5, 3};
    // The counts state 2 rows of 8 and the values are 8 rows of 2. The total is the same, but
    // nearly all values would land at wrong points.
    QTest::newRow("the grid transposed") << 12 << 2 << 8 << QVector<qint64>{8, 2};
}

void TstT1L23Classes::level3CountsAndSizes()
{
    QFETCH(int, type);
    QFETCH(int, numLat);
    QFETCH(int, numLon);
    QFETCH(QVector<qint64>, valueDims);
    Fixture::T1L3CAIProduct p;
    p.type = type;
    p.numLat = numLat;
    p.numLon = numLon;
    // An empty list leaves the extents to the fixture, so that in those rows only the stated
    // counts are wrong.
    p.valueDims.assign(valueDims.begin(), valueDims.end());
    QVERIFY(Fixture::writeT1L3CAI(path(type), p));
    QVERIFY(refusedWithoutFiles(path(type)));
}

void TstT1L23Classes::layoutsOfTheSameValues_data()
{
    // The known product of a type (or a grid of 2 x 3 where the layout
    // needs one that is not square) with datasets rewritten in another
    // layout: "same" registers exactly the images of the layout written,
    // "refused" is -300 before any image, "fewer" registers with the grid
    // points beyond the values left without data.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("datasets");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("expected");
    const QString lat = "/Data/geolocation/latitude";
    const QString lon = "/Data/geolocation/longitude";
    const QString flags = "/Data/cloudFlag/cloudFlag";
    // For the spectrometer types a missing scan is refused, while the image types 7 and 10 to 12
    // below accept missing values and leave those points without data.
    for (int type = 2; type <= 6; ++type) {
        const QString data = Fixture::t1l2ftsDataPath(type);
        const QByteArray t = QByteArray::number(type);
        QTest::newRow("type " + t + ", values flat") << type << QStringList{data} << "flat" << "same";
        QTest::newRow("type " + t + ", positions a column") << type << QStringList{lat, lon} << "column" << "same";
        QTest::newRow("type " + t + ", values of one scan short") << type << QStringList{data} << "short" << "refused";
    }
    QTest::newRow("type 5, values transposed") << 5 << QStringList{Fixture::t1l2ftsDataPath(5)} << "transposed"
                                               << "refused";
    QTest::newRow("type 7, flat") << 7 << QStringList{lat, lon, flags} << "flat" << "same";
    QTest::newRow("type 7, flags a column") << 7 << QStringList{flags} << "column" << "same";
    QTest::newRow("type 7, positions transposed") << 7 << QStringList{lat, lon} << "transposed" << "refused";
    QTest::newRow("type 7, flags transposed") << 7 << QStringList{flags} << "transposed" << "refused";
    // Only the flags are shortened. The positions still cover the whole grid, so each missing word
    // has a known place that can be left empty.
    QTest::newRow("type 7, flags short") << 7 << QStringList{flags} << "short" << "fewer";
    QTest::newRow("type 7, flags a row short") << 7 << QStringList{flags} << "rows short" << "fewer";
    QTest::newRow("type 7, flags of no value") << 7 << QStringList{flags} << "empty" << "refused";
    for (int type = 8; type <= 9; ++type) {
        const QString data = Fixture::t1l3ftsDataPath(type);
        const QByteArray t = QByteArray::number(type);
        QTest::newRow("type " + t + ", flat") << type << QStringList{lat, lon, data} << "flat" << "same";
        QTest::newRow("type " + t + ", values transposed") << type << QStringList{data} << "transposed" << "refused";
        QTest::newRow("type " + t + ", positions transposed") << type << QStringList{lat, lon} << "transposed"
                                                              << "refused";
        // Unlike types 10 to 12, these level 3 products are refused when a value is missing.
        QTest::newRow("type " + t + ", values short") << type << QStringList{data} << "short" << "refused";
    }
    for (int type = 10; type <= 12; ++type) {
        const QStringList data = Fixture::t1l3caiDatasets(type);
        const QByteArray t = QByteArray::number(type);
        QTest::newRow("type " + t + ", flat") << type << data << "flat" << "same";
        QTest::newRow("type " + t + ", a column") << type << data << "column" << "same";
        QTest::newRow("type " + t + ", transposed") << type << data << "transposed" << "refused";
        QTest::newRow("type " + t + ", flat and short") << type << data << "short" << "fewer";
        QTest::newRow("type " + t + ", a row short") << type << data << "rows short" << "fewer";
    }
}

void TstT1L23Classes::layoutsOfTheSameValues()
{
    QFETCH(int, type);
    QFETCH(QStringList, datasets);
    QFETCH(QString, layout);
    QFETCH(QString, expected);
    const QString file = path(type);
    // Grids that are not square where a transposed layout must show, and
    // of valid values only where values go missing (the vegetation index's
    // known product ends in invalid values; with its grid step of 1/30 the
    // grid lies so that its last row and column are the nearest samples of
    // grid points of their own).
    const bool oblong = layout == QLatin1String("transposed") || layout == QLatin1String("rows short")
        || (type == 12 && expected == QLatin1String("fewer"));
    if (oblong && type == 7) {
        Fixture::T1L2CLDMProduct p;
        p.lines = 2;
        p.pixels = 3;
        QVERIFY(Fixture::writeT1L2CLDM(file, p));
    } else if (oblong && (type == 8 || type == 9)) {
        Fixture::T1L3FTSProduct p;
        p.type = type;
        p.rows = 2;
        p.cols = 3;
        QVERIFY(Fixture::writeT1L3FTS(file, p));
    } else if (oblong && type >= 10) {
        Fixture::T1L3CAIProduct p;
        p.type = type;
        p.rows = type == 12 ? 4 : 2;
        p.cols = type == 12 ? 7 : 3;
        if (type == 12) {
            p.north = QStringLiteral("35.88");
            p.west = QStringLiteral("139.02");
        }
        QVERIFY(Fixture::writeT1L3CAI(file, p));
    } else {
        QVERIFY(Fixture::writeKnownT1Product(type, file));
    }

    // The images of the layout written.
    QMap<QString, QByteArray> images;
    {
        // The scope ends before the datasets are rewritten, so this product is gone by then.
        Read r = read(file);
        QCOMPARE(r.result, 0);
        for (const QString &name : QDir(r.product->storagePath).entryList(QDir::Files)) {
            QFile f(r.product->storagePath + "/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            images.insert(name, f.readAll());
        }
        // With no reference images the comparisons at the end would have nothing to go through and
        // would pass.
        QVERIFY(!images.isEmpty());
        // The second reading goes to the same directory. Images left there could be taken for its
        // own, or for files of a refused product.
        QVERIFY(QDir(r.product->storagePath).removeRecursively());
    }

    for (const QString &d : datasets) {
        const std::vector<hsize_t> dims = Fixture::datasetDims(file, d);
        QVERIFY2(!dims.empty(), qPrintable(d));
        // The number of values in the dataset, whatever its rank. The flat and column layouts must
        // hold exactly this many.
        hsize_t n = 1;
        for (const hsize_t e : dims)
            n *= e;
        // For extents of 2 x 3, flat is {6}, column {6, 1}, a row short {1, 3} and transposed {3,
        // 2}. A list of 6 made short becomes {5}.
        std::vector<hsize_t> to;
        if (layout == QLatin1String("flat"))
            to = {n};
        else if (layout == QLatin1String("column"))
            to = {n, 1};
        else if (layout == QLatin1String("short"))
            to = dims.size() == 1 ? std::vector<hsize_t>{n - 1} : std::vector<hsize_t>{dims[0] - 1, n / dims[0]};
        else if (layout == QLatin1String("rows short"))
            to = {dims[0] - 1, n / dims[0]};
        else if (layout == QLatin1String("transposed"))
            to = std::vector<hsize_t>(dims.rbegin(), dims.rend());
        else if (layout == QLatin1String("empty"))
            to = {0};
        if (layout == QLatin1String("short") && dims.size() == 1 && type <= 6)
            to = {n - 1};
        // A layout equal to the one written would test nothing, so the row fails here, for example
        // when a square grid is transposed.
        QVERIFY2(to != dims, qPrintable(d));
        QVERIFY(Fixture::reshapeDataset(file, d, to));
    }

    Read r = read(file);
    if (expected == QLatin1String("refused")) {
        QCOMPARE(r.result, -300);
        QCOMPARE(Fixture::entriesOf(r.product->storagePath), QStringList());
        return;
    }
    QCOMPARE(r.result, 0);
    // The same set of files is required even when values are missing: points may be empty, but no
    // image may be left out.
    QCOMPARE(QDir(r.product->storagePath).entryList(QDir::Files), QStringList(images.keys()));
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        QFile f(r.product->storagePath + "/" + it.key());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        if (expected == QLatin1String("same")) {
            QVERIFY2(now == it.value(), qPrintable(it.key()));
            continue;
        }
        // Fewer values: every cell keeps its value or has none now, and
        // some have none.
        const Fixture::GridImage image = Fixture::readGridImage(r.product->storagePath + "/" + it.key());
        // The reference is held as bytes in memory and goes through a file, so that both images
        // are decoded by the same reader.
        QVERIFY(Fixture::writeBytes(m_in + "/before.bin", it.value()));
        const Fixture::GridImage was = Fixture::readGridImage(m_in + "/before.bin");
        // A raw size of 3600 * 1800 is one byte per cell, the cloud flag images with 0 for no
        // data. Other images are floats with -9999.
        const int emptied = image.raw.size() == 3600 * 1800
            ? cellsEmptied<unsigned char>(image.values<unsigned char>(), was.values<unsigned char>(), 0)
            : cellsEmptied<float>(image.values<float>(), was.values<float>(), -9999.0f);
        // Both failures end here: 0 means that the missing values left no trace, and -1 that some
        // cell took a value it should not have.
        QVERIFY2(emptied > 0, qPrintable(it.key() + ": " + QString::number(emptied)));
    }
}

void TstT1L23Classes::level3HugeCountsAreRefusedAtOnce()
{
    // 70000 x 70000 points wrap in 32 bits to a size that could be
    // allocated; the value datasets, far smaller, are checked before any
    // position is made.
    Fixture::T1L3CAIProduct p;
    p.type = 11;
    // 70000 * 70000 is 4900000000. Less 4294967296 that leaves 605032704, a positive size that
    // does not look wrong by itself.
    p.numLat = 70000;
    p.numLon = 70000;
    QVERIFY(Fixture::writeT1L3CAI(path(11), p));
    QElapsedTimer t;
    t.start();
    Read r = read(path(11));
    QCOMPARE(r.result, -300);
    // A generous limit: checking the sizes takes a moment, while making billions of positions
    // would take far longer.
    QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(Fixture::entriesOf(r.product->storagePath), QStringList());
    // The list ends at 25, so the reading stopped at the checks and never came to the images.
    QCOMPARE(r.progress, (QVector<int>{20, 21, 22, 23, 24, 25}));
}

void TstT1L23Classes::level3Bounds_data()
{
    QTest::addColumn<QString>("west");
    QTest::addColumn<QString>("north");
    QTest::addColumn<int>("result");
    QTest::newRow("not a number") << "abc" << "36" << -300;
    QTest::newRow("empty") << "" << "36" << -300;
    // NaN is not below or above a limit, so a check that only looks for values outside the range
    // would let it pass.
    QTest::newRow("nan") << "139" << "nan" << -300;
    QTest::newRow("infinite") << "inf" << "36" << -300;
    QTest::newRow("west beyond 180") << "180.5" << "36" << -300;
    QTest::newRow("north beyond 90") << "139" << "90.01" << -300;
    QTest::newRow("south beyond -90") << "139" << "-91" << -300;
    // The limits themselves are valid positions, so the check must include them.
    QTest::newRow("the limits") << "-180" << "90" << 0;
    // Blanks around the number are accepted, unlike the text without digits above.
    QTest::newRow("blanks around") << " 139.5 " << " 36 " << 0;
}

void TstT1L23Classes::level3Bounds()
{
    // Bounds that are no position never place the grid at 0, 0.
    QFETCH(QString, west);
    QFETCH(QString, north);
    QFETCH(int, result);
    Fixture::T1L3CAIProduct p;
    p.type = 12;
    p.west = west;
    p.north = north;
    // As with the dates, the empty row stands for a dataset that is not in the file.
    if (west.isEmpty())
        p.omit.insert(Fixture::t1l3WestPath());
    QVERIFY(Fixture::writeT1L3CAI(path(12), p));
    Read r = read(path(12));
    QCOMPARE(r.result, result);
    // This product has a single image, so an accepted file leaves one file and a refused one
    // leaves none.
    QCOMPARE(Fixture::entriesOf(r.product->storagePath).size(), result == 0 ? 1 : 0);
}

void TstT1L23Classes::spectrometerLevel3Interval_data()
{
    // Accepted are 0.01 to 10, both ends included, and the rows lie on and just beyond these ends.
    QTest::addColumn<QVector<float>>("interval");
    QTest::addColumn<int>("result");
    QTest::newRow("no element") << QVector<float>{} << -300;
    QTest::newRow("zero") << QVector<float>{0.0f} << -300;
    QTest::newRow("tiny") << QVector<float>{0.001f} << -300;
    QTest::newRow("negative") << QVector<float>{-0.5f} << -300;
    QTest::newRow("not a number") << QVector<float>{std::numeric_limits<float>::quiet_NaN()} << -300;
    QTest::newRow("infinite") << QVector<float>{std::numeric_limits<float>::infinity()} << -300;
    QTest::newRow("above 10") << QVector<float>{10.5f} << -300;
    QTest::newRow("0.01") << QVector<float>{0.01f} << 0;
    // Only the first element is used. The 0 after it would be refused if it were looked at.
    QTest::newRow("10, the first element counts") << QVector<float>{10.0f, 0.0f} << 0;
}

void TstT1L23Classes::spectrometerLevel3Interval()
{
    // A lookup without cells would register an empty product.
    QFETCH(QVector<float>, interval);
    QFETCH(int, result);
    Fixture::T1L3FTSProduct p;
    p.interval.assign(interval.begin(), interval.end());
    QVERIFY(Fixture::writeT1L3FTS(path(8), p));
    Read r = read(path(8));
    QCOMPARE(r.result, result);
    // The list of files is compared in both cases, as a result of 0 alone would not show that an
    // image was written.
    QCOMPARE(Fixture::entriesOf(r.product->storagePath), result == 0 ? QStringList{"XCO2.bin"} : QStringList());
}

void TstT1L23Classes::spectrometerLevel3Sizes_data()
{
    QTest::addColumn<int>("numLat");
    QTest::addColumn<int>("positions");
    QTest::addColumn<int>("values");
    // A grid of 3 x 3 points.
    QTest::newRow("no rows") << 0 << 9 << 9;
    QTest::newRow("negative rows") << -1 << 9 << 9;
    QTest::newRow("fewer positions") << 3 << 8 << 9;
    QTest::newRow("more positions") << 3 << 10 << 9;
    QTest::newRow("fewer values") << 3 << 9 << 8;
    // 12 values are four whole rows of three. They divide evenly, and are still refused because
    // the grid has only 9 points.
    QTest::newRow("more values") << 3 << 9 << 12;
    // 4 rows of 3 are 12 points, more than the 9 positions and 9 values held.
    QTest::newRow("rows above the data") << 4 << 9 << 9;
}

void TstT1L23Classes::spectrometerLevel3Sizes()
{
    QFETCH(int, numLat);
    QFETCH(int, positions);
    QFETCH(int, values);
    Fixture::T1L3FTSProduct p;
    p.type = 9;
    p.numLat = numLat;
    p.positionCount = positions;
    p.valueCount = values;
    QVERIFY(Fixture::writeT1L3FTS(path(9), p));
    QVERIFY(refusedWithoutFiles(path(9)));
}

void TstT1L23Classes::datesThatAreNoDates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("L2 time list of no date") << 2 << "not a date at all, no!";
    // The beginning is a proper date, but the text stops after the minutes.
    QTest::newRow("L2 time list cut short") << 5 << "2010-03-05 01:02";
    // Only the letter between day and time differs from the form expected. This class is stricter
    // here than convertTRCLProductDate(), which takes any separator.
    QTest::newRow("CLDM time in another form") << 7 << "2010-03-05t01:02:03.456";
    // The form is right, so the refusal has to come from the calendar: February has no day 30.
    QTest::newRow("CLDM time of no calendar day") << 7 << "2010-02-30T01:02:03.456";
    QTest::newRow("L3 begin of a month 13") << 12 << "2010-13-01";
    // Without the zeros the digits are not at the places they are read from.
    QTest::newRow("L3 begin without its zeros") << 8 << "2010-3-1";
    QTest::newRow("L3 begin of letters") << 11 << "yyyy-mm-dd";
}

void TstT1L23Classes::datesThatAreNoDates()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    bool ok = false;
    if (type <= 6) {
        Fixture::T1L2FTSProduct p;
        p.type = type;
        // Both entries of the time list hold the text, so neither end of the period can be read
        // from it.
        p.times = QStringList{text, text};
        ok = Fixture::writeT1L2FTS(path(type), p);
    } else if (type == 7) {
        Fixture::T1L2CLDMProduct p;
        p.times = QStringList{text};
        ok = Fixture::writeT1L2CLDM(path(type), p);
    } else if (type == 8) {
        Fixture::T1L3FTSProduct p;
        p.begin = text;
        ok = Fixture::writeT1L3FTS(path(type), p);
    } else {
        Fixture::T1L3CAIProduct p;
        p.type = type;
        p.begin = text;
        ok = Fixture::writeT1L3CAI(path(type), p);
    }
    QVERIFY(ok);
    Read r = read(path(type));
    QCOMPARE(r.result, -300);
    // The reading stops at 21, earlier than a refusal for wrong sizes, which in
    // level3HugeCountsAreRefusedAtOnce() comes at 25. The dates are thus checked before any values
    // are loaded.
    QCOMPARE(r.progress, (QVector<int>{20, 21}));
}

// Supplies main() and the application object. The moc file has to be included after it because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstT1L23Classes)
#include "tst_t1l23classes.moc"
