// First-satellite level 2 and 3 products (types 2 to 12) through the
// library: every type registers by copy and by link, leaves exactly its
// image files, whose known cells hold the values of the samples there, and
// comes back after a restart with its display items; read failures and
// cancels leave nothing behind.

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "widgets/ProgressThreadDialog.h"

#include "GridImageFile.h"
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

#include <QtTest>

using TalirData::ProductInfo;
using TalirData::ProductMng;

namespace {

// Cells of one global image: 3600 columns by 1800 rows, 0.1 degree each way. Images are stored row
// by row, so cell (row, col) sits at row * 3600 + col.
constexpr int CELLS = 3600 * 1800;

// A cell of an image file and the value it must hold.
struct Probe {
    // Index into TypeCase::files, not a file number taken from the name: band1Image.bin has index
    // 0. It has to be below files.size(), because everyType() looks only at probes whose index
    // matches a listed file.
    int file;
    int row;
    int col;
    // Compared with ==, without tolerance, so it must be the exact float that the image holds.
    float value;
};

// What a registered product of a type is and leaves.
struct TypeCase {
    // Every field is an expectation. The defaults are compared too: a type that sets no pass or
    // frame must come back from the list with -999.
    int type = 0;
    QString code;
    int level = 0;
    int band = 0;
    QString sensor;
    int pass = -999;
    int frame = -999;
    QString start;
    QString end;
    QStringList files;
    // One unsigned byte per cell with 0 as the fill, instead of a 4-byte float with -9999.
    bool eightBit = false;
    QVector<Probe> probes;
    // Cells of every file that hold data; -1: not counted.
    int cellsWithData = -1;
    // Expected size of dispItemList. 0 stands for a type with a single image, which still needs a
    // non-empty dispItem.
    int items = 0;
    // The per-item progress values of the class's reading.
    QVector<int> classProgress;
};

// Builds the expectations for one type from constants and the fixtures' known cells, without
// asking the library. Types 2 to 6 share a branch, as do 8 and 9, and the last branch takes 10 to
// 12. It expects 2 to 12: another number would end in the last branch and get the values of NDVI.
TypeCase typeCase(int type)
{
    TypeCase c;
    c.type = type;
    const bool l2 = type <= 7;
    // The numbers are those of the list's Level column, where 3 is L2 and 4 is L3, so they run one
    // ahead of the product level.
    c.level = l2 ? 3 : 4;
    if (type >= 2 && type <= 6) {
        static const char *codes[] = {"C01S(L2)", "C02S(L2)", "C03S(L2)", "P01T", "P02T"};
        c.code = QLatin1String(codes[type - 2]);
        c.band = type <= 4 ? 1 : 2;
        c.sensor = "FTS";
        c.start = "2010/03/05 01:02:03.456";
        c.end = "2010/03/05 01:40:00.000";
        const int layers = Fixture::t1l2ftsLayers(type);
        for (int k = 0; k < layers; ++k) {
            c.files << QStringLiteral("retrieved%1.bin").arg(k);
            // Scan s in layer k holds 400 + s + k / 100, so a mixed-up scan or layer shows in the
            // value: scan 2 in retrieved5.bin gives 402.05.
            for (int s = 0; s < 3; ++s)
                for (const auto &cell : Fixture::t1KnownCellsOfScan(s))
                    c.probes << Probe{k, cell.first, cell.second, 400.0f + float(s) + float(k) / 100.0f};
        }
        // Counted in each file separately, not summed over the layers.
        c.cellsWithData = 4;
        c.items = layers > 1 ? layers : 0;
        c.classProgress = QVector<int>{25, 35, 39};
        // Integer division, so many layers make a small step. One layer reports just 40, the 22
        // layers of type 6 step by 1 from 40 to 61, and the 28 layers of type 5 get step 0 and
        // report 40 each time.
        const int step = 25 / layers;
        for (int k = 0; k < layers; ++k)
            c.classProgress << k * step + 40;
        c.classProgress << 69;
    } else if (type == 7) {
        c.code = "CLDM";
        c.band = 6;
        c.sensor = "CAI";
        c.pass = 123;
        c.frame = 45;
        c.start = "2010/03/05 01:02:03.456";
        c.end = "2010/03/05 01:03:30.000";
        c.eightBit = true;
        for (int t = 0; t < 4; ++t) {
            c.files << QStringLiteral("image%1.bin").arg(t);
            // Values for scans 0, 1 and 2. The first image has 16 at scan 0, the other three have
            // it at scan 1, so the first cannot be swapped with another unnoticed. None is 0,
            // which would count as fill.
            const float values[] = {t == 0 ? 16.0f : 1.0f, t == 0 ? 1.0f : 16.0f, 1.0f};
            for (int s = 0; s < 3; ++s)
                for (const auto &cell : Fixture::t1KnownCellsOfScan(s))
                    c.probes << Probe{t, cell.first, cell.second, values[s]};
        }
        c.cellsWithData = 4;
        c.items = 4;
        c.classProgress = QVector<int>{25, 28, 30, 34, 38, 42, 46, 50, 54, 58, 69};
    } else if (type == 8 || type == 9) {
        c.code = type == 8 ? "C01S(L3)" : "C02S(L3)";
        c.band = 1;
        c.sensor = "FTS";
        c.files << (type == 8 ? "XCO2.bin" : "XCH4.bin");
        // Lookup cells of 0.5 degree: a sample fills the grid points of its
        // cell; the cell of the one by the date line wraps to column 0.
        c.probes = {{0, 548, 3192, 390.0f}, {0, 1102, 1197, 391.0f}, {0, 898, 1, 392.0f}, {0, 898, 3598, 392.0f},
                    {0, 798, 1902, -9999.0f}, {0, 100, 100, -9999.0f}};
        // cellsWithData stays at -1 for level 3, so beyond the file size only the probed cells are
        // checked. That is why some probes expect the fill.
        c.classProgress = QVector<int>{25, 40, 60, 69};
    } else {
        c.band = 6;
        c.sensor = "CAI";
        c.start = "2010/03/01 00:00:00.000";
        c.end = "2010/03/31 23:59:59.999";
        // Grid point (i, j) of a 0.125-degree grid from (36, 139): the cell
        // inside its lookup cell.
        const int rows[] = {539, 541, 542, 543};
        const int cols[] = {3191, 3192, 3193, 3194};
        if (type == 10) {
            c.code = "TRCL";
            // Replaces the end set above for the whole branch: this type ends on .000, while the
            // other level 3 types end on .999.
            c.end = "2010/03/31 23:59:59.000";
            for (int b = 1; b <= 4; ++b) {
                c.files << QStringLiteral("band%1Image.bin").arg(b);
                // The 16 grid points run row by row: i / 4 picks the row, i % 4 the column. For
                // the second band, i = 6 is cell (541, 3193) with 100 + 100 + 6 = 206. The last
                // point, i = 15, must hold the fill.
                for (int i = 0; i < 16; ++i)
                    c.probes << Probe{b - 1, rows[i / 4], cols[i % 4],
                                      i == 15 ? -9999.0f : float(100 * (b - 1) + 100 + i)};
            }
            c.classProgress = QVector<int>{25, 40, 45, 50, 55, 69};
        } else if (type == 11) {
            c.code = "TRCF";
            for (int k = 0; k < 8; ++k) {
                c.files << QStringLiteral("image%1.bin").arg(k);
                // Same 16 points, with the image in the whole part and the point in the
                // thousandths: k = 2, i = 5 gives 3.005 at cell (541, 3192). The sum is done in
                // double and narrowed once. As the comparison is exact, another order of rounding
                // could change the last bit.
                for (int i = 0; i < 16; ++i)
                    c.probes << Probe{k, rows[i / 4], cols[i % 4], i == 15 ? -9999.0f : float(k + 1 + i / 1000.0)};
            }
            // One display item per image, in the order of the files.
            c.items = 8;
            c.classProgress = QVector<int>{25, 40, 43, 45, 48, 50, 53, 55, 58, 69};
        } else {
            c.code = "NDVI";
            c.frame = 7;
            c.files << "image.bin";
            // (35.9, 139.1) lies among valid points, (35.7, 139.1) among the
            // invalid ones.
            c.probes = {{0, 541, 3191, 0.25f}, {0, 543, 3191, -9999.0f}, {0, 100, 100, -9999.0f}};
            c.classProgress = QVector<int>{25, 40, 59, 69};
        }
    }
    // Types 8 and 9 get their period here, after the branches, as their own branch leaves both
    // dates empty.
    if (type == 8 || type == 9) {
        c.start = "2010/03/01 00:00:00.000";
        c.end = "2010/03/31 23:59:59.999";
    }
    return c;
}

} // namespace

// Qt Test runs initTestCase() once, then init() before each data row of each test. A slot ending
// in _data supplies the rows of the test with the same name, so the two must be renamed together.
// The tests share only the directories below and pass no library state to each other.
class TstT1L23Registration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyType_data();
    void everyType();
    void restoreFromHandWrittenList_data();
    void restoreFromHandWrittenList();
    void readFailures_data();
    void readFailures();
    void cancels_data();
    void cancels();

private:
    // Set once for the whole run; the directory of each case is made from it.
    QString m_base;
    // Set anew for each data row: where the test writes its input product.
    QString m_in;
};

void TstT1L23Registration::initTestCase()
{
    // A failure here keeps Qt Test from running any of the tests, which all need the base
    // directory.
    QVERIFY(Fixture::makeLibraryBase(QStringLiteral(TEST_BUILD_DIR), m_base));
}

void TstT1L23Registration::init()
{
    // Test name plus row tag gives each row a case of its own, so tags have to stay unique within
    // a test. The tests then use "param" and "lib" as relative paths and so depend on the current
    // directory.
    m_in = Fixture::startCase(m_base, (QByteArray(QTest::currentTestFunction()) + "-" + QTest::currentDataTag()).constData());
    QVERIFY(!m_in.isEmpty());
}

void TstT1L23Registration::everyType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("copy");
    for (int type = 2; type <= 12; ++type)
        for (const bool copy : {true, false})
            QTest::addRow("type %d by %s", type, copy ? "copy" : "link") << type << copy;
}

// Registers one known product, checks the stored files byte count and cell by cell, then reads the
// library again with a second manager. The order matters: the first manager must be gone before
// the second one stands for a restart.
void TstT1L23Registration::everyType()
{
    QFETCH(int, type);
    QFETCH(bool, copy);
    const TypeCase c = typeCase(type);
    const QString name = Fixture::t1TypeFileName(type);
    const QString path = m_in + "/" + name;
    QVERIFY(Fixture::writeKnownT1Product(type, path));

    QVector<int> values;
    {
        // Lives only in this block, so nothing held in memory can reach the checks after the
        // restart.
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        // The -1 is no progress value, so nothing is cancelled here; cancels() passes a real mark
        // in its place.
        QCOMPARE(Fixture::registerFile(lib, path, copy, -1, &values), 0);
        // classProgress covers only the class's own reading; the helper adds the values that
        // registration reports around it.
        QCOMPARE(values, Fixture::registrationProgress(c.classProgress));
        QCOMPARE(lib.products.size(), 1);
    }

    // Exactly the image files (and the copy), no metadata file.
    const QString storage = Fixture::storageOf(name, 9);
    QStringList expected = c.files;
    if (copy)
        expected << name;
    // Sorted as strings, which puts retrieved10.bin before retrieved2.bin. Only this copy is
    // sorted: c.files must keep its order because the probes index into it.
    expected.sort();
    QCOMPARE(Fixture::entriesOf(storage), expected);

    // Each file decoded on its own: the known cells, the fill everywhere
    // else.
    for (int k = 0; k < c.files.size(); ++k) {
        const Fixture::GridImage image = Fixture::readGridImage(storage + "/" + c.files.at(k));
        QVERIFY2(image.ok, qPrintable(c.files.at(k)));
        // The declared size is in bytes: 6480000 for 8-bit images, 25920000 for float ones.
        QCOMPARE(image.declared, quint32(CELLS * (c.eightBit ? 1 : 4)));
        QVector<float> v;
        if (c.eightBit) {
            // Widened to float so that one set of probes serves both formats. Every byte value is
            // exact in a float.
            for (const unsigned char u : image.values<unsigned char>())
                v << float(u);
        } else {
            v = image.values<float>();
        }
        QCOMPARE(v.size(), CELLS);
        for (const Probe &p : c.probes)
            if (p.file == k)
                QVERIFY2(v[p.row * 3600 + p.col] == p.value,
                         qPrintable(QStringLiteral("%1 cell %2,%3: %4, expected %5")
                                        .arg(c.files.at(k)).arg(p.row).arg(p.col)
                                        .arg(v[p.row * 3600 + p.col]).arg(p.value)));
        // Cells with data are those that differ from the fill, so this catches stray values
        // outside the probes. A real value equal to the fill would not be counted. The cast gives
        // both sides the same type, which QCOMPARE needs.
        if (c.cellsWithData >= 0)
            QCOMPARE(CELLS - std::count(v.begin(), v.end(), c.eightBit ? 0.0f : -9999.0f),
                     qsizetype(c.cellsWithData));
    }

    // After a restart, from the list alone.
    ProductMng again;
    QVERIFY(again.init("param", "lib"));
    QVERIFY(again.ReadListFile());
    QCOMPARE(again.products.size(), 1);
    ProductInfo *p = again.products.first();
    QVERIFY(p->isLoadedFromList);
    QCOMPARE(int(p->ProductType), type);
    QCOMPARE(p->fileName, name);
    QCOMPARE(p->code, c.code);
    QCOMPARE(int(p->Level), c.level);
    QCOMPARE(int(p->band), c.band);
    QCOMPARE(p->satelliteName, QStringLiteral("TALIR"));
    QCOMPARE(p->sensorName, c.sensor);
    QCOMPARE(p->pass, c.pass);
    QCOMPARE(p->scene, -999);
    QCOMPARE(p->frameNum, c.frame);
    QCOMPARE(p->startDate, c.start);
    QCOMPARE(p->endDate, c.end);
    QCOMPARE(p->storagePath, storage);
    // A copied product is found in its storage directory; a linked one keeps the path it was
    // registered from.
    QCOMPARE(p->fileFullName, copy ? storage + "/" + name : path);
    QCOMPARE(p->dispItemList.size(), c.items);
    QVERIFY(!p->dispItem.isEmpty());
    if (c.items > 0)
        QCOMPARE(p->dispItem, p->dispItemList.first());
    QVERIFY(!p->isShowViewerProduct());
    QVERIFY(!QFileInfo::exists(storage + "/prodInfo.xml"));
}

// Item count with first and last item name for each type. Where the count is 0 the two names are
// empty and are not compared.
void TstT1L23Registration::restoreFromHandWrittenList_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("C01S") << 2 << 0 << "" << "";
    QTest::newRow("P01T") << 5 << 28 << "CO2プロファイル(リトリーバル層1)" << "CO2プロファイル(リトリーバル層28)";
    QTest::newRow("P02T") << 6 << 22 << "CH4プロファイル(リトリーバル層1)" << "CH4プロファイル(リトリーバル層22)";
    QTest::newRow("CLDM") << 7 << 4 << "雲フラグ(反射率テスト)" << "雲フラグ(反射率比テスト)";
    QTest::newRow("XCH4") << 9 << 0 << "" << "";
    QTest::newRow("TRCL") << 10 << 0 << "" << "";
    QTest::newRow("TRCF") << 11 << 8 << "バンド1 陸域反射率データ" << "バンド4 水域反射率データ";
    QTest::newRow("NDVI") << 12 << 0 << "" << "";
}

void TstT1L23Registration::restoreFromHandWrittenList()
{
    // Level 2 and 3 products keep no metadata: a line loads even where its
    // storage directory is gone, with the display items of its class.
    QFETCH(int, type);
    QFETCH(int, items);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QString name = Fixture::t1TypeFileName(type);
    // Fifteen fields in the order of the header below; the comma at the end leaves registeredDate
    // empty. Only type and file name vary between rows: even CLDM gets sensor FTS and band 1, so
    // the display items must come from the type and the rest from the line.
    const QByteArray line = QByteArray::number(type) + "," + name.toUtf8()
        + ",2010/03/05 01:02:03.456,2010/03/05 01:40:00.000,TALIR,FTS,3,-999,-999,-999,1,CODE,lib/gone,/data/"
        + name.toUtf8() + ",\n";
    QFile list("lib/product_list.csv");
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("ProductType,fileName,startDate,endDate,satelliteName,sensorName,"
               "Level(1:L1A/2:L1B/3:L2/4:L3/5:other),pass,scene,frameNum,"
               "band(1:SWIR/2:TIR/3:COMMON/4:BWD/5:FWD/6:Other),code,storagePath,fileFullName,registeredDate\n"
               + line);
    // Closing flushes the text to disk before the manager reads the file.
    list.close();

    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 1);
    const ProductInfo *p = lib.products.first();
    QCOMPARE(int(p->ProductType), type);
    QVERIFY(p->isLoadedFromList);
    // The list's fields, not the class's defaults.
    QCOMPARE(p->code, QStringLiteral("CODE"));
    QCOMPARE(p->storagePath, QStringLiteral("lib/gone"));
    QCOMPARE(p->dispItemList.size(), items);
    if (items > 0) {
        QCOMPARE(p->dispItemList.first(), first);
        QCOMPARE(p->dispItemList.last(), last);
    }
    // Rewritten as it was read.
    QCOMPARE(lib.writeListFile(), 0);
    QVERIFY(list.open(QIODevice::ReadOnly));
    // Only the end of the file is compared, byte for byte, so the test covers the product line but
    // not the header.
    QVERIFY(list.readAll().endsWith(line));
}

// Each row leaves a single dataset out of an otherwise normal product, so every required dataset
// is shown to be required by itself. Types 2 and 5 stand for the single-layer and the profile
// products, type 8 for both level 3 FTS types.
void TstT1L23Registration::readFailures_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("omit");
    const QString geo = QStringLiteral("/Data/geolocation/");
    for (const int type : {2, 5}) {
        for (const QString &d : {QStringLiteral("/scanAttribute/numScan"), QStringLiteral("/scanAttribute/time"),
                                 geo + "latitude", geo + "longitude", Fixture::t1l2ftsDataPath(type)})
            QTest::addRow("type %d without %s", type, qPrintable(d)) << type << d;
    }
    for (const QString &d : {QStringLiteral("/frameAttribute/numLine"), QStringLiteral("/frameAttribute/numPixel"),
                             QStringLiteral("/frameAttribute/time"), geo + "latitude", geo + "longitude",
                             QStringLiteral("/Data/cloudFlag/cloudFlag")})
        QTest::addRow("CLDM without %s", qPrintable(d)) << 7 << d;
    for (const QString &d :
         {QStringLiteral("/Attribute/numLatitude"), QStringLiteral("/Attribute/numLongitude"), Fixture::t1l3BeginPath(),
          Fixture::t1l3EndPath(), geo + "latitude", geo + "longitude",
          QStringLiteral("/Attribute/intervalLengthOfLatitude"), Fixture::t1l3ftsDataPath(8)})
        QTest::addRow("XCO2 without %s", qPrintable(d.section('/', -1))) << 8 << d;
    for (const int type : {10, 11, 12}) {
        // These paths begin with a small "attribute", those of type 8 with a capital one.
        QStringList omit{QStringLiteral("/attribute/numLatitude"), QStringLiteral("/attribute/numLongitude"),
                         Fixture::t1l3BeginPath(), Fixture::t1l3EndPath(), Fixture::t1l3WestPath(),
                         Fixture::t1l3NorthPath()};
        // The last value dataset: earlier images would be written before
        // its read fails, were the datasets not checked first.
        omit << Fixture::t1l3caiDatasets(type).last();
        for (const QString &d : omit)
            QTest::addRow("type %d without %s", type, qPrintable(d.section('/', -1))) << type << d;
    }
}

// Writes the product through the fixture of its class, without the named dataset, and expects
// registration to end with -300. A cancel is told apart by its -500.
void TstT1L23Registration::readFailures()
{
    QFETCH(int, type);
    QFETCH(QString, omit);
    const QString name = Fixture::t1TypeFileName(type);
    const QString path = m_in + "/" + name;
    bool ok = false;
    if (type <= 6) {
        Fixture::T1L2FTSProduct p;
        p.type = type;
        p.omit.insert(omit);
        ok = Fixture::writeT1L2FTS(path, p);
    } else if (type == 7) {
        Fixture::T1L2CLDMProduct p;
        p.omit.insert(omit);
        ok = Fixture::writeT1L2CLDM(path, p);
    } else if (type <= 9) {
        Fixture::T1L3FTSProduct p;
        p.type = type;
        p.omit.insert(omit);
        ok = Fixture::writeT1L3FTS(path, p);
    } else {
        Fixture::T1L3CAIProduct p;
        p.type = type;
        p.omit.insert(omit);
        ok = Fixture::writeT1L3CAI(path, p);
    }
    // Without this check, a product that could not be written might pass for the read failure
    // under test.
    QVERIFY(ok);

    // Nothing is left: no storage directory, no list entry.
    const QString left = Fixture::registrationLeavesNothing(path, false, -300);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

// A mark has to be one of the values that typeCase() lists in classProgress for the type; a value
// that is never reported would never trigger the cancel.
void TstT1L23Registration::cancels_data()
{
    // One mark per class.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mark");
    QTest::newRow("C02S after the positions") << 3 << 39;
    // Layer k reports 40 + k for this type, so 41 belongs to the second layer alone. Type 5 would
    // not do here, as all its layers report 40.
    QTest::newRow("P02T at its second layer") << 6 << 41;
    QTest::newRow("CLDM at its second test") << 7 << 38;
    QTest::newRow("XCH4 before the write") << 9 << 60;
    QTest::newRow("TRCL at band 2") << 10 << 45;
    QTest::newRow("TRCF at band 2 sea") << 11 << 48;
    QTest::newRow("NDVI before the write") << 12 << 59;
}

// Cancels a registration by copy when progress reaches the mark, then checks that the list in
// memory, the storage directory and the list file show no trace of it.
void TstT1L23Registration::cancels()
{
    QFETCH(int, type);
    QFETCH(int, mark);
    const QString name = Fixture::t1TypeFileName(type);
    const QString path = m_in + "/" + name;
    QVERIFY(Fixture::writeKnownT1Product(type, path));
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QVector<int> values;
    QCOMPARE(Fixture::registerFile(lib, path, true, mark, &values), -500);
    // The mark must also be the last value, so no further progress is reported once the cancel is
    // seen.
    QCOMPARE(values.last(), mark);
    QVERIFY(lib.products.isEmpty());
    QVERIFY(!QFileInfo::exists(Fixture::storageOf(name, 9)));
    QVERIFY(!QFileInfo::exists("lib/product_list.csv"));
    // The product file itself is untouched.
    QVERIFY(QFileInfo::exists(path));
}

// Supplies main(). The moc file included after it holds the meta-object code for the class, which
// is needed here because a Q_OBJECT class is declared in a .cpp file, and it must come after the
// class.
QTEST_MAIN(TstT1L23Registration)
#include "tst_t1l23registration.moc"
