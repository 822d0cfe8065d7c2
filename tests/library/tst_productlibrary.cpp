// The product library: registration by copy and by link under a real
// progress runner, the list file across a restart, deletion, every result
// code, the cancel checks, and the list and storage safeguards.

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T1L1BCAIProductInfo.h"
#include "TalirData/T2L1ACAIProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "FileSizeLimit.h"
#include "GridImageFile.h"
#include "H5Fixture.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"
#include "T1L1BCAIFixture.h"
#include "T2L1ACAIFixture.h"

#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


using Fixture::readBytes;
using TalirData::ProductInfo;
using TalirData::ProductMng;
using TalirData::T1L1BCAIProductInfo;

namespace {

// Fifteen column names. The list file is compared byte for byte, so every name, its order and the
// final line feed count. A library with no entries left rewrites its list to exactly this text.
const QByteArray HEADER = "ProductType,fileName,startDate,endDate,satelliteName,sensorName,"
                          "Level(1:L1A/2:L1B/3:L2/4:L3/5:other),pass,scene,frameNum,"
                          "band(1:SWIR/2:TIR/3:COMMON/4:BWD/5:FWD/6:Other),code,storagePath,fileFullName,"
                          "registeredDate\n";

// Two list lines of products whose metadata the tests write.
const QByteArray LINE_A = "1,A_1.h5,2010/03/05 01:02:03.456,2010/03/05 01:03:30.000,TALIR,CAI,2,123,-999,45,6,"
                          "TRB0,lib/2010/03/05/A_1,lib/2010/03/05/A_1/A_1.h5,";
// Neither line carries a line end; the tests add it. The trailing comma leaves field 15 empty, and
// cutting it off gives a line of 14 fields. A_1.h5 lies in its storage directory as after a copy,
// B_1.h5 outside it as after a link. The tests create neither product file, only the metadata.
const QByteArray LINE_B = "1,B_1.h5,2010/03/06 00:00:00.000,2010/03/06 00:01:00.000,TALIR,CAI,2,1,-999,2,6,"
                          "TRB0,lib/2010/03/06/B_1,/data/B_1.h5,";

// The values a registration by copy reports from start to end, in order. They must stay distinct:
// the cancel test finds its place with indexOf and expects the run to stop there, so a cancel at
// 14 gives 10, 12, 14.
const QVector<int> FULL_PROGRESS{10, 12, 14, 15, 20, 21, 22, 23, 24, 25, 30, 32, 37, 38, 40, 42,
                                 47, 48, 50, 52, 57, 58, 60, 62, 67, 68, 69, 70, 75, 80};

// A second-satellite product of a type whose class is not built yet (18),
// standing in for it: it keeps no metadata and writes no image.
class StubProduct : public ProductInfo
{
public:
    explicit StubProduct(int type)
    {
        // The inherited member has the same name as the enumeration and hides it inside the class,
        // so the cast names the type with its namespace.
        ProductType = static_cast<TalirData::ProductType>(type);
        satelliteName = QStringLiteral("TALIR2");
        sensorName = type == 15 ? QStringLiteral("CAI2") : QStringLiteral("FTS2");
        code = QStringLiteral("STUB");
    }
    int init() override
    {
        // The eight characters from index 11 are the date: 20190601 in the names
        // secondSatelliteName() gives, which leads to a folder below lib/2019/06/01. A failure to
        // make the path becomes -200, the code the tests also expect for a missing storage root.
        return makeStrageOutDirPath(fileName.mid(11, 8), fileName, storagePath) ? 0 : -200;
    }
    int WriteMetaData() override { return 0; }
    int ReadMetaData() override { return 0; }
    int readProduct(hid_t, CstmForm::ProgressThreadDialog &dialog) override
    {
        // A single cancel check at 69, the last value at which the tests expect the real class to
        // stop as well. The file handle has no name because nothing is read from it.
        return progressCanceled(dialog, 69) ? -500 : 0;
    }
};

// The library with the stand-in for type 18 (type 15 is the real class);
// metaFileName, when set, is given to every product it makes.
class TestLibrary : public ProductMng
{
public:
    // Empty leaves each product the metadata file name it was made with. It has to be set after
    // ReadListFile(), or the products restored from the list would look for their metadata under
    // this name too.
    QString metaFileName;

protected:
    ProductInfo *createByType(int type) override
    {
        ProductInfo *p = type == 18 ? new StubProduct(type) : ProductMng::createByType(type);
        // The base class may have no class for a type and give null, which is passed on as it is.
        if (p && !metaFileName.isEmpty())
            p->metaFileName = metaFileName;
        return p;
    }
};

// The library of a build without the first satellite's spectrometer class:
// lines of type 0 stand for the lines of a type this build cannot restore.
class LibraryWithoutType0 : public ProductMng
{
protected:
    ProductInfo *createByType(int type) override
    {
        // Null is how createByType() says that a type has no class. The line of such a type then
        // has to be kept in the list without becoming a product. All other types go to the real
        // library.
        return type == TalirData::T1L1BFTS ? nullptr : ProductMng::createByType(type);
    }
};

// File names of the stand-ins: "TALIR2", sensor at 7 to 10, date at 11 to
// 18, level after the first "_", view letter at 31.
QString secondSatelliteName(int type)
{
    // Just type 15 gets the CAI2 name; any other number gets the FTS2 one. Both carry the date
    // 20190601, so the tests look for their folders below lib/2019/06/01.
    return type == 15 ? QStringLiteral("TALIR2XCAI220190601_1A000000000C.h5")
                      : QStringLiteral("TALIR2XFTS220190601_1B000000000C.h5");
}

// Cuts at the first dot, so A.h5 and A.01 both give A and share one storage directory. A name
// without a dot comes back whole, as left() takes a negative length for everything.
QString baseOf(const QString &name)
{
    return name.left(name.indexOf('.'));
}

// Hidden entries are included so that a leftover staging folder shows up even if its name begins
// with a dot. The sort is case-sensitive, with digits before capitals before small letters, and
// the expected lists are written in that order. A directory that does not exist also gives an
// empty list, so an empty result does not prove that the directory is there.
QStringList entries(const QString &dir)
{
    QStringList out = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    out.sort();
    return out;
}

// The short form used by the tests. cancelAt is the progress value at which the run is cancelled;
// -1 is none of the reported values, so the run goes through. values, when given, receives the
// values reported.
int regist(ProductMng &lib, const QString &path, bool copy, int cancelAt = -1, QVector<int> *values = nullptr)
{
    return Fixture::registerFile(lib, path, copy, cancelAt, values);
}

// Runs body in a child process without root's rights (the only way to
// have a file that exists but cannot be read); its exit code.
int runUnprivileged(const std::function<int()> &body)
{
    // Without root's rights the body can run right here, since file modes already bind this
    // process.
    if (getuid() != 0)
        return body();
    // Giving up root cannot be undone within a process, so it happens in a child; the tests that
    // follow keep their rights.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once the user is changed, the process may no longer change its
        // group. The code 98 tells this failure from those of the body.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(98);
        // _exit skips the exit handlers and stream buffers inherited from the parent, which would
        // otherwise run or be written twice. An exit status keeps only 8 bits, so body must return
        // 0 to 255, and not 98 or 99, which have their meaning here.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code; 99 makes a crash in the body count as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

} // namespace

// Qt Test runs initTestCase() once, before any of the _data functions, which may therefore use
// m_base and m_name. init() runs before each test and again before each data row, so every row
// starts with an empty lib folder. The tests share nothing but the three paths below; each makes
// its own library, and the relative path lib holds only while the current directory is m_base.
class TstProductLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void registerByCopy();
    void registerByLink();
    void restartRestoresTheLibrary();
    void deleteProduct();
    void deletionRemovesTheFoldersItEmptied();
    void longestNamesRegister_data();
    void longestNamesRegister();
    void failureCodes_data();
    void failureCodes();
    void cancelAtEachCheck_data();
    void cancelAtEachCheck();
    void reRegistrationReplacesTheCopy();
    void listFileReading_data();
    void listFileReading();
    void linesThatDoNotLoadAreKept_data();
    void linesThatDoNotLoadAreKept();
    void keptLineFolderIsNeverRemoved();
    void commonTypeGoesToSecondList();
    void typeFifteenIsRestored();
    void linesOfTypesNotBuiltAreKept();

    void unreadableListIsNeverOverwritten();
    void listThatCannotBeSetAsideStaysBlocked();
    void listNotReadIsNotOverwritten();
    void failedListWriteKeepsPreviousList();
    void delDirectoryStaysInsideRoot_data();
    void delDirectoryStaysInsideRoot();
    void copyFromItsOwnStorageDirectory();
    void failedRegistrationKeepsTheSourceFile();
    void sharedStorageDirectory();
    void deletingOneOfTwoSharingKeepsTheFiles();
    void absoluteStorageRoot();
    void emptyStorageRoot();
    void unlistableNames_data();
    void unlistableNames();
    void unlistableValueFromTheProduct();

private:
    QString input(const QString &name, const Fixture::T1L1BCAIProduct &p = Fixture::T1L1BCAIProduct());
    // lib/YYYY/MM/DD/base of a first-satellite file name.
    static QString storageOf(const QString &name)
    {
        // The name has its date at index 9 to 16: 20100305 is cut into 2010, 03 and 05 and gives
        // lib/2010/03/05/ and the base name. The result is relative to m_base, as is the storage
        // path the library itself keeps when its root is given as lib.
        return "lib/" + name.mid(9, 4) + "/" + name.mid(13, 2) + "/" + name.mid(15, 2) + "/" + baseOf(name);
    }
    void writeMeta(const QString &dir);

    // The working directory of the tests; the storage root lib lies in it.
    QString m_base;
    // The folder of the product files to register, named after the running test function.
    QString m_in;
    QString m_name;
};

void TstProductLibrary::initTestCase()
{
    QVERIFY(Fixture::makeLibraryBase(QStringLiteral(TEST_BUILD_DIR), m_base));
    m_name = Fixture::t1l1bcaiFileName();
}

void TstProductLibrary::init()
{
    // This must come before the removal: lib is a relative path, and from another current
    // directory a foreign folder of that name would be deleted.
    QVERIFY(QDir::setCurrent(m_base));
    QDir("lib").removeRecursively();
    QVERIFY(QDir().mkpath("lib"));
    // The folder is one per test function, not per data row. It is emptied before each row, so
    // that a row cannot find the input of the one before.
    m_in = QStringLiteral(TEST_BUILD_DIR) + "/in/" + QString::fromLatin1(QTest::currentTestFunction());
    QDir(m_in).removeRecursively();
    QVERIFY(QDir().mkpath(m_in));
}

QString TstProductLibrary::input(const QString &name, const Fixture::T1L1BCAIProduct &p)
{
    const QString path = m_in + "/" + name;
    // The name may hold a folder of its own, as in "a,b/" and the file name, so the parent of the
    // whole path is made. A failure only gives a warning here, as QVERIFY cannot be used in a
    // function that returns a value; the calling test then fails on the missing file.
    if (!QDir().mkpath(QFileInfo(path).path()) || !Fixture::writeT1L1BCAI(path, p))
        qWarning() << "fixture not written:" << path;
    return path;
}

// The least a list line of type 1 needs to load again: a metadata file in its storage directory.
// The sizes 3 and 2 are the ones listFileReading() finds in the restored product.
void TstProductLibrary::writeMeta(const QString &dir)
{
    QDir().mkpath(dir);
    Fixture::writeBytes(dir + "/prodInfo.xml", "<doc><pixels>3</pixels><line>2</line></doc>");
}

void TstProductLibrary::registerByCopy()
{
    const QString path = input(m_name, Fixture::t1l1bcaiKnownPixels());
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    // Reading comes before registering even where no list exists yet, which counts as success. A
    // library that finds a list on disk it has not read refuses to write it.
    QVERIFY(lib.ReadListFile());
    QVector<int> progress;
    QCOMPARE(regist(lib, path, true, -1, &progress), 0);
    QCOMPARE(progress, FULL_PROGRESS);

    QCOMPARE(lib.GetProductList()->size(), 1);
    // The list handed out is the member itself, not a copy.
    QVERIFY(lib.GetProductList() == &lib.products);
    auto *p = dynamic_cast<T1L1BCAIProductInfo *>(lib.products.first());
    QVERIFY(p);
    const QString storage = storageOf(m_name);
    QCOMPARE(p->storagePath, storage);
    QCOMPARE(p->fileFullName, storage + "/" + m_name);
    QCOMPARE(p->fileName, m_name);
    QCOMPARE(p->pass, 123);
    QCOMPARE(p->frameNum, 45);
    // A newly registered product carries the storage root and the parameter path. One restored
    // from the list has both empty, see restartRestoresTheLibrary().
    QCOMPARE(p->saveBaseDir, QStringLiteral("lib"));
    QCOMPARE(p->parameterPath, QStringLiteral("param"));
    QVERIFY(!p->isLoadedFromList);
    QVERIFY(lib.isRegiProduct(m_name));
    // File names are compared with their case.
    QVERIFY(!lib.isRegiProduct(m_name.toLower()));

    QCOMPARE(entries(storage), (QStringList{m_name, "band1_image.bin", "band2_image.bin", "band3_image.bin",
                                            "band4_image.bin", "prodInfo.xml"}));
    QCOMPARE(readBytes(storage + "/" + m_name), readBytes(path));
    for (int b = 1; b <= 4; ++b) {
        // Each band image is a whole grid of 3600 by 1800 cells, whatever the size of the product.
        // The known cells are checked one by one; the count of the fill value then has to be
        // 6480000 less 4, which proves that no further cell was written.
        const QVector<float> v = Fixture::readGridImage(p->GetImageBinFileName(b)).values<float>();
        QCOMPARE(v.size(), 3600 * 1800);
        for (const auto &cell : Fixture::t1l1bcaiKnownCells(b))
            QCOMPARE(v[cell.first], cell.second);
        QCOMPARE(std::count(v.begin(), v.end(), -9999.0f), qsizetype(3600 * 1800 - 4));
    }
    // The sizes are those of the small product registered here, not of the grid. The text is
    // compared whole, so indentation and line ends count as well.
    QCOMPARE(readBytes(storage + "/prodInfo.xml"), QByteArray("<doc>\n    <pixels>2</pixels>\n    <line>2</line>\n</doc>\n"));

    // The list: the header and one line of 15 fields, the last one empty.
    const QByteArray line = "1," + m_name.toUtf8() + ",2010/03/05 01:02:03.456,2010/03/05 01:03:30.000,TALIR,CAI,"
        "2,123,-999,45,6,TRB0," + storage.toUtf8() + "," + storage.toUtf8() + "/" + m_name.toUtf8() + ",\n";
    QCOMPARE(readBytes("lib/product_list.csv"), HEADER + line);
}

void TstProductLibrary::registerByLink()
{
    const QString path = input(m_name);
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, path, false), 0);
    const ProductInfo *p = lib.products.first();
    // A link keeps the path of the source file, and the storage directory gets the images and the
    // metadata but no product file.
    QCOMPARE(p->fileFullName, path);
    QCOMPARE(entries(p->storagePath), (QStringList{"band1_image.bin", "band2_image.bin", "band3_image.bin",
                                                   "band4_image.bin", "prodInfo.xml"}));
    // The last two fields are the source path and the empty date, so the line ends with a comma.
    QVERIFY(readBytes("lib/product_list.csv").endsWith("," + path.toUtf8() + ",\n"));
}

void TstProductLibrary::restartRestoresTheLibrary()
{
    const QString first = input(m_name);
    const QString secondName = Fixture::t1l1bcaiFileName("20110102", 7, 9);
    const QString second = input(secondName);
    {
        // The block ends the first library before the second starts. What the second one knows can
        // then come only from the list and the metadata files.
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(regist(lib, first, true), 0);
        QCOMPARE(regist(lib, second, false), 0);
    }
    const QByteArray list = readBytes("lib/product_list.csv");

    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 2);
    auto *a = dynamic_cast<T1L1BCAIProductInfo *>(lib.products.at(0));
    auto *b = dynamic_cast<T1L1BCAIProductInfo *>(lib.products.at(1));
    QVERIFY(a && b);
    QCOMPARE(a->fileName, m_name);
    QCOMPARE(b->fileName, secondName);
    // The second product was registered by link, so its path must come back from the list and not
    // be put together from the storage directory.
    QCOMPARE(b->fileFullName, second);
    QCOMPARE(b->storagePath, "lib/2011/01/02/" + baseOf(secondName));
    QCOMPARE(a->startDate, QStringLiteral("2010/03/05 01:02:03.456"));
    QCOMPARE(a->endDate, QStringLiteral("2010/03/05 01:03:30.000"));
    QCOMPARE(int(a->Level), 2);
    QCOMPARE(int(a->band), 6);
    QCOMPARE(a->pass, 123);
    QCOMPARE(b->pass, 7);
    QCOMPARE(b->frameNum, 9);
    QCOMPARE(a->scene, -999);
    QCOMPARE(a->code, QStringLiteral("TRB0"));
    QVERIFY(a->isLoadedFromList && b->isLoadedFromList);
    // The list has no column for these two, so they stay empty in a restored product.
    QVERIFY(a->saveBaseDir.isEmpty() && a->parameterPath.isEmpty());
    QCOMPARE(a->bandList, (QVector<int>{1, 2, 3, 4}));
    // The sizes are not in the list either; they come from the metadata file, one entry per band.
    QCOMPARE(a->m_pixelsMap, (QMap<int, int>{{1, 8}, {2, 8}, {3, 8}, {4, 8}}));
    QCOMPARE(a->m_linesMap, (QMap<int, int>{{1, 6}, {2, 6}, {3, 6}, {4, 6}}));

    // Rewriting what was read gives the same list.
    QCOMPARE(lib.writeListFile(), 0);
    QCOMPARE(readBytes("lib/product_list.csv"), list);
}

void TstProductLibrary::deleteProduct()
{
    const QString path = input(m_name);
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, path, false), 0);
    const QString storage = storageOf(m_name);

    // The wrong case must not delete anything: the product is still there for the next line to
    // remove.
    QVERIFY(!lib.DelProduct(m_name.toLower()));
    QVERIFY(lib.DelProduct(m_name));
    QVERIFY(!QFileInfo::exists(storage));
    // The date folders it emptied go with it; the storage root stays.
    QVERIFY(!QFileInfo::exists("lib/2010"));
    QVERIFY(QFileInfo(QStringLiteral("lib")).isDir());
    // Deleting a linked product removes its images but leaves the source file alone.
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(lib.products.isEmpty());
    QVERIFY(!lib.isRegiProduct(m_name));
    QCOMPARE(readBytes("lib/product_list.csv"), HEADER);

    // Not registered: false, and the list is not rewritten.
    QVERIFY(QFile::remove("lib/product_list.csv"));
    QVERIFY(!lib.DelProduct(m_name));
    QVERIFY(!QFileInfo::exists("lib/product_list.csv"));

    // A product whose directory has gone already is deleted all the same.
    QCOMPARE(regist(lib, path, true), 0);
    // The directory is removed behind the library's back. The entry must still go, or it could not
    // be got rid of any more.
    QVERIFY(QDir(storage).removeRecursively());
    QVERIFY(lib.DelProduct(m_name));
    QCOMPARE(readBytes("lib/product_list.csv"), HEADER);
}

void TstProductLibrary::deletionRemovesTheFoldersItEmptied()
{
    // Two products in one day folder, one on another day of that month, one
    // in another year.
    const QString a = Fixture::t1l1bcaiFileName("20100305", 1, 1);
    const QString b = Fixture::t1l1bcaiFileName("20100305", 2, 2);
    const QString c = Fixture::t1l1bcaiFileName("20100306", 3, 3);
    const QString d = Fixture::t1l1bcaiFileName("20110101", 4, 4);
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    // By link, so the storage directories hold only what the library made and the source files are
    // not affected by the deletions.
    for (const QString &name : {a, b, c, d})
        QCOMPARE(regist(lib, input(name), false), 0);

    // A sibling keeps the day folder.
    QVERIFY(lib.DelProduct(a));
    QCOMPARE(entries("lib/2010/03/05"), QStringList{baseOf(b)});
    // The last of the day takes the day folder; the month keeps the other day.
    QVERIFY(lib.DelProduct(b));
    QVERIFY(!QFileInfo::exists("lib/2010/03/05"));
    QCOMPARE(entries("lib/2010/03"), QStringList{"06"});
    // The last of the year takes day, month and year.
    QVERIFY(lib.DelProduct(c));
    QCOMPARE(entries("lib"), (QStringList{"2011", "product_list.csv"}));
    // A folder that holds something else stays.
    QVERIFY(Fixture::writeBytes("lib/2011/01/note.txt", "mine"));
    QVERIFY(lib.DelProduct(d));
    QCOMPARE(entries("lib/2011/01"), QStringList{"note.txt"});
    QCOMPARE(entries("lib"), (QStringList{"2011", "product_list.csv"}));

    // An emptied storage root itself is never removed.
    QVERIFY(QFile::remove("lib/2011/01/note.txt"));
    QVERIFY(QDir("lib/2011").removeRecursively());
    QCOMPARE(regist(lib, input(a), true), 0);
    // Without the list file the product's folders are all that the root holds, so the deletion
    // would empty it. The root has to survive, as the list is written there again.
    QVERIFY(QFile::remove("lib/product_list.csv"));
    QVERIFY(lib.DelProduct(a));
    QCOMPARE(entries("lib"), QStringList{"product_list.csv"});
}

void TstProductLibrary::longestNamesRegister_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("copy") << true;
    QTest::newRow("link") << false;
}

void TstProductLibrary::longestNamesRegister()
{
    // A file name of 255 bytes, the longest a file system takes: its
    // storage folder (the name without ".h5") fits, and so must the folder
    // it is made in.
    QFETCH(bool, copy);
    const QString plain = Fixture::t1l1bcaiFileName("20100305", 123, 45, QString());
    // A name of n characters gets 252 - n letters x and the three of ".h5", 255 in all. The folder
    // name is then 252 bytes long, so a temporary folder that added more than three bytes to it
    // could not be created.
    const QString name = plain + QString(255 - plain.size() - 3, QLatin1Char('x')) + ".h5";
    // The file system limit counts bytes, not characters; this makes sure that the two agree for
    // the name built here.
    QCOMPARE(QFile::encodeName(name).size(), 255);
    const QString path = input(name);
    QVERIFY(QFileInfo::exists(path));
    const QString storage = storageOf(name);
    {
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(regist(lib, path, copy), 0);
        QCOMPARE(lib.products.size(), 1);
        QCOMPARE(lib.products.first()->storagePath, storage);
        // The product's folder is the only entry of the day, so nothing used while it was being
        // made is left beside it.
        QCOMPARE(entries("lib/2010/03/05"), QStringList{baseOf(name)});
        QStringList files{"band1_image.bin", "band2_image.bin", "band3_image.bin", "band4_image.bin", "prodInfo.xml"};
        if (copy)
            files.prepend(name);
        QCOMPARE(entries(storage), files);
    }
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 1);
    QCOMPARE(lib.products.first()->fileName, name);
    QCOMPARE(lib.products.first()->fileFullName, copy ? storage + "/" + name : path);
    // Registered again over itself, and deleted.
    QVERIFY(lib.DelProduct(name));
    QCOMPARE(regist(lib, path, copy), 0);
    QVERIFY(lib.DelProduct(name));
    QCOMPARE(entries("lib"), QStringList{"product_list.csv"});
}

// One row for each result code below zero that the tests know. The scenario is a key which
// failureCodes() turns into the matching obstacle.
void TstProductLibrary::failureCodes_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("code");
    QTest::newRow("-100 name of no product type") << "badName" << -100;
    QTest::newRow("-101 name the list cannot hold") << "comma" << -101;
    QTest::newRow("-200 storage root missing") << "noRoot" << -200;
    QTest::newRow("-201 storage directory in use") << "shared" << -201;
    QTest::newRow("-300 not an HDF5 file") << "notHdf5" << -300;
    QTest::newRow("-300 radiance missing") << "noRadiance" << -300;
    QTest::newRow("-301 list not written") << "listBlocked" << -301;
    QTest::newRow("-400 copy failed") << "copyBlocked" << -400;
    QTest::newRow("-404 metadata not written") << "metaBlocked" << -404;
    QTest::newRow("-500 cancelled") << "cancel" << -500;
}

void TstProductLibrary::failureCodes()
{
    QFETCH(QString, scenario);
    QFETCH(int, code);

    // One product is in the library already; a failure leaves it, the list
    // and the disk as they were.
    const QString otherName = Fixture::t1l1bcaiFileName("20090101", 1, 1);
    // The product registered first gives the checks at the end something to lose: its entry, its
    // line and its files must outlast every failure.
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, input(otherName), true), 0);
    const QByteArray list = readBytes("lib/product_list.csv");
    const QStringList otherFiles = entries(storageOf(otherName));

    QString name = Fixture::t1l1bcaiFileName("20100305", 2, 2);
    Fixture::T1L1BCAIProduct product;
    bool copy = true;
    int cancelAt = -1;
    QString path;
    // The metadata case needs a library whose products can be given another metadata file name. It
    // is set up further down, after the first library has written the list that it reads.
    TestLibrary blockedMeta;
    if (scenario == "badName") {
        name = "TALIRTCAI_unknown.h5";
    } else if (scenario == "comma") {
        name = Fixture::t1l1bcaiFileName("20100305", 2, 2, "_a,b.h5");
    } else if (scenario == "noRoot") {
        // The library is pointed at a root that does not exist. The test also checks at the end
        // that the attempt has not created it.
        QVERIFY(lib.init("param", "no-such-root"));
    } else if (scenario == "shared") {
        // The same name up to the first dot, so the storage directory would be the one the first
        // product already uses.
        name = baseOf(otherName) + ".01";
    } else if (scenario == "notHdf5") {
        path = m_in + "/" + name;
        QVERIFY(Fixture::writeBytes(path, QByteArray(2048, 'x')));
    } else if (scenario == "noRadiance") {
        product.omit.insert("/Data/radiance/band4Radiance");
    } else if (scenario == "listBlocked") {
        QVERIFY(QFile::remove("lib/product_list.csv"));
        // A folder with something in it takes the place of the list. A file cannot be renamed over
        // it, and it cannot be removed as an empty folder could.
        QVERIFY(QDir().mkpath("lib/product_list.csv/in-the-way"));
    } else if (scenario == "copyBlocked") {
        // The disk takes no file as large as the product.
        product.pixels = 400;
        // 400 by 100 makes 40000 pixels a band, so that the product outgrows the limit of 64 KiB
        // set for its registration.
        product.lines = 100;
    } else if (scenario == "metaBlocked") {
        // The metadata file of the new product goes where no file can be
        // created (set after the list is read).
    } else if (scenario == "cancel") {
        // One of the reported values, and early enough for a cancel check to follow.
        cancelAt = 30;
    }
    if (path.isEmpty())
        path = input(name, product);

    if (scenario == "copyBlocked") {
        // The limit holds for this block only. The source file was written before, and the checks
        // after it work on a disk without a limit.
        Fixture::FileSizeLimit full(64 * 1024);
        QCOMPARE(regist(lib, path, copy, cancelAt), code);
    } else if (scenario == "metaBlocked") {
        QVERIFY(blockedMeta.init("param", "lib"));
        QVERIFY(blockedMeta.ReadListFile());
        // The first product has been restored by now under its own metadata name. From here on
        // createByType() gives the blocked name to whatever it makes, which is the new product.
        blockedMeta.metaFileName = "no-such-folder/prodInfo.xml";
        QCOMPARE(regist(blockedMeta, path, copy, cancelAt), code);
        QVERIFY(blockedMeta.products.size() == 1);
    } else {
        QCOMPARE(regist(lib, path, copy, cancelAt), code);
    }
    QCOMPARE(lib.products.size(), 1);
    QCOMPARE(lib.products.first()->fileName, otherName);
    QVERIFY(lib.comProducts.isEmpty());
    // In this case a folder stands where the list was, so there are no bytes to compare; it only
    // has to be there still.
    if (scenario == "listBlocked")
        QVERIFY(QFileInfo("lib/product_list.csv").isDir());
    else
        QCOMPARE(readBytes("lib/product_list.csv"), list);
    QCOMPARE(entries(storageOf(otherName)), otherFiles);
    // In the shared case this is the directory of the first product and has to exist. The bad name
    // is cut up like any other, into lib/_unk/no/wn and the base name, which must not exist
    // either.
    if (scenario != "shared")
        QVERIFY2(!QFileInfo::exists(storageOf(name)), qPrintable(storageOf(name)));
    QVERIFY(!QFileInfo::exists("no-such-root"));
    QVERIFY(QFileInfo::exists(path));
}

void TstProductLibrary::cancelAtEachCheck_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left");
    // A mark for "nothing left", which the test reads as no storage directory and an empty storage
    // root.
    const QStringList none{"-"};
    // A cancel anywhere leaves nothing: not the storage directory, not the
    // copy, not the staging folder.
    for (int v : {10, 12, 14, 15, 20, 21, 22, 23, 24, 25, 30, 32, 37, 38, 40, 58, 68, 69})
        QTest::newRow(qPrintable(QString::number(v))) << v << -500 << none;
    // After the last check the registration completes.
    const QStringList all{m_name, "band1_image.bin", "band2_image.bin", "band3_image.bin", "band4_image.bin",
                          "prodInfo.xml"};
    // At 70 and 75 the cancel comes after the last check, so the result is 0 and the files are
    // complete.
    QTest::newRow("70") << 70 << 0 << all;
    QTest::newRow("75") << 75 << 0 << all;
}

void TstProductLibrary::cancelAtEachCheck()
{
    QFETCH(int, at);
    QFETCH(int, code);
    QFETCH(QStringList, left);
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QVector<int> progress;
    QCOMPARE(regist(lib, input(m_name), true, at, &progress), code);
    if (code == 0) {
        QCOMPARE(progress, FULL_PROGRESS);
        QCOMPARE(lib.products.size(), 1);
    } else {
        // The run must end at the value where it was cancelled. For 20, which has index 4, the
        // first five values are expected: 10, 12, 14, 15, 20.
        QCOMPARE(progress, FULL_PROGRESS.mid(0, FULL_PROGRESS.indexOf(at) + 1));
        QVERIFY(lib.products.isEmpty());
        // No list existed at the start, so a cancelled registration must not leave one, not even
        // one with just the header.
        QVERIFY(!QFileInfo::exists("lib/product_list.csv"));
    }
    if (left == QStringList{"-"}) {
        QVERIFY(!QFileInfo::exists(storageOf(m_name)));
        // Not only the product's folder but the year, month and day folders above it have to be
        // gone.
        QCOMPARE(entries("lib"), QStringList());
    } else {
        QCOMPARE(entries(storageOf(m_name)), left);
        QCOMPARE(entries(QFileInfo(storageOf(m_name)).path()), QStringList{baseOf(m_name)});
    }
}

void TstProductLibrary::reRegistrationReplacesTheCopy()
{
    // An older copy in an unlisted storage directory (left by an earlier
    // program): the next registration by copy replaces it with the file as
    // it is now.
    Fixture::T1L1BCAIProduct older;
    // Another width makes the older file differ from the new one. The test checks that difference
    // before it registers, since equal files would prove nothing.
    older.pixels = 3;
    QVERIFY(QDir().mkpath(storageOf(m_name)));
    QVERIFY(Fixture::writeT1L1BCAI(storageOf(m_name) + "/" + m_name, older));
    // No list names the directory, so it does not count as taken and the registration is not
    // refused with -201.
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    const QString path = input(m_name);
    QVERIFY(readBytes(storageOf(m_name) + "/" + m_name) != readBytes(path));
    QCOMPARE(regist(lib, path, true), 0);
    QCOMPARE(readBytes(storageOf(m_name) + "/" + m_name), readBytes(path));
}

void TstProductLibrary::listFileReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("restored");

    const QByteArray a = LINE_A;
    const QByteArray b = LINE_B;
    // A null byte array stands for no file at all, while the empty text of the next row is written
    // as a file of no bytes. The test tells them apart with isNull().
    QTest::newRow("missing list") << QByteArray() << true << QStringList();
    QTest::newRow("empty file") << QByteArray("") << true << QStringList();
    QTest::newRow("header only") << HEADER << true << QStringList();
    QTest::newRow("two lines") << HEADER + a + "\n" + b + "\n" << true << QStringList{"A_1.h5", "B_1.h5"};
    QTest::newRow("no line end at the end") << HEADER + a << true << QStringList{"A_1.h5"};
    QTest::newRow("an empty line keeps the lines after it") << HEADER + a + "\n\n" + b + "\n" << true
                                                            << QStringList{"A_1.h5", "B_1.h5"};
    QTest::newRow("carriage returns stay in field 15") << HEADER + a + "\r\n" + b + "\r\n" << true
                                                       << QStringList{"A_1.h5", "B_1.h5"};
    // mid(1) drops the leading type 1, so the line starts with 27 and is otherwise unchanged.
    QTest::newRow("unknown type skipped") << HEADER + "27" + a.mid(1) + "\n" + b + "\n" << true
                                          << QStringList{"B_1.h5"};
    QTest::newRow("type that is no number reads as 0, no class") << HEADER + "x" + a.mid(1) + "\n" + b + "\n"
                                                                << true << QStringList{"B_1.h5"};
    // No metadata is written for C_1, so this line fails only when its product is loaded. The
    // replacement works on a copy, as replace() changes the array it is called on.
    QTest::newRow("metadata missing skipped")
        << HEADER + QByteArray(a).replace("A_1", "C_1") + "\n" + b + "\n" << true << QStringList{"B_1.h5"};
    // Without its last comma the line has 14 fields instead of 15 and is not loaded, though the
    // missing field was empty.
    QTest::newRow("14 fields") << HEADER + a + "\n" + b.left(b.size() - 1) + "\n" << true << QStringList{"A_1.h5"};
    QTest::newRow("16 fields, comma in a path") << HEADER + a + "\n" + QByteArray(b).replace("/data/", "/da,ta/")
                                                    + "\n"
                                                << true << QStringList{"A_1.h5"};
}

void TstProductLibrary::listFileReading()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QStringList, restored);
    writeMeta("lib/2010/03/05/A_1");
    writeMeta("lib/2010/03/06/B_1");
    if (!content.isNull())
        QVERIFY(Fixture::writeBytes("lib/product_list.csv", content));

    // The row with the type x relies on this library: x reads as 0, and type 0 has no class here.
    LibraryWithoutType0 lib;
    QVERIFY(lib.init("param", "lib"));
    QCOMPARE(lib.ReadListFile(), result);
    QStringList names;
    for (const ProductInfo *p : qAsConst(lib.products)) {
        names << p->fileName;
        QVERIFY(p->isLoadedFromList);
    }
    QCOMPARE(names, restored);
    if (!restored.isEmpty()) {
        auto *a = dynamic_cast<T1L1BCAIProductInfo *>(lib.products.first());
        QVERIFY(a);
        // The sizes from writeMeta(), so the metadata of the storage directory was read and not
        // only the list line.
        QCOMPARE(a->m_pixels, 3);
        QCOMPARE(a->m_lines, 2);
    }
    // Reading must not touch the disk: a missing list is not created, and one that was read keeps
    // its bytes, skipped lines included.
    if (content.isNull())
        QVERIFY(!QFileInfo::exists("lib/product_list.csv"));
    else if (result)
        QCOMPARE(readBytes("lib/product_list.csv"), content);
    else
        QCOMPARE(readBytes("lib/product_list.csv"), HEADER);
}

void TstProductLibrary::linesThatDoNotLoadAreKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QStringList>("restored");
    const QByteArray a = LINE_A + "\n";
    const QByteArray b = LINE_B + "\n";
    QTest::newRow("three fields") << HEADER + "1,only,three\n" + a << 1 << QStringList{"A_1.h5"};
    QTest::newRow("sixteen fields") << HEADER + a + QByteArray(b).replace("/data/", "/da,ta/") << 1
                                    << QStringList{"A_1.h5"};
    // An empty line is not an entry: nothing is counted as kept, yet its bytes stay in the file.
    QTest::newRow("empty line in the middle") << HEADER + a + "\n" + b << 0 << QStringList{"A_1.h5", "B_1.h5"};
    QTest::newRow("unknown type") << HEADER + a + "27" + b.mid(1) << 1 << QStringList{"A_1.h5"};
    // A type whose class this build lacks (type 0, see LibraryWithoutType0).
    QTest::newRow("type without a class") << HEADER + "0" + b.mid(1) + a << 1 << QStringList{"A_1.h5"};
    QTest::newRow("metadata does not read") << HEADER + a + QByteArray(b).replace("B_1", "C_1") << 1
                                            << QStringList{"A_1.h5"};
    // These bytes are not valid UTF-8. Passed through a text string they would come back changed,
    // so the row holds only if the line is kept as raw bytes.
    QTest::newRow("bytes that are no text") << HEADER + a + QByteArray("\x01\xff\xfe,\x80\n", 6) << 1
                                            << QStringList{"A_1.h5"};
    // Three lines count: the x, the type 27 and the one with three fields. The two empty lines
    // between them do not.
    QTest::newRow("several") << HEADER + "x\n" + a + "\n\n" + "27" + b.mid(1) + "1,,\n" << 3
                             << QStringList{"A_1.h5"};
}

// Every line that does not load stays verbatim in its place through
// registrations, deletions and restarts; the folders such lines name stay.
void TstProductLibrary::linesThatDoNotLoadAreKept()
{
    QFETCH(QByteArray, content);
    QFETCH(int, kept);
    QFETCH(QStringList, restored);
    writeMeta("lib/2010/03/05/A_1");
    writeMeta("lib/2010/03/06/B_1");
    // A folder with an image but no metadata: its line cannot load, and still the folder belongs
    // to the kept line and must not be cleared away.
    QVERIFY(QDir().mkpath("lib/2010/03/06/C_1"));
    QVERIFY(Fixture::writeBytes("lib/2010/03/06/C_1/band1_image.bin", "kept"));
    QVERIFY(Fixture::writeBytes("lib/product_list.csv", content));

    QByteArray expected = content;
    {
        LibraryWithoutType0 lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(lib.keptEntryCount(), kept);
        QStringList names;
        for (const ProductInfo *p : qAsConst(lib.products))
            names << p->fileName;
        QCOMPARE(names, restored);
        QCOMPARE(readBytes("lib/product_list.csv"), content);

        // A registration adds its line after everything that was there.
        QCOMPARE(regist(lib, input(m_name), false), 0);
        const QByteArray added = readBytes("lib/product_list.csv");
        // The old content has to be the exact beginning of the new file, which covers the order of
        // the kept lines, their bytes and the empty lines between them.
        QVERIFY(added.startsWith(content));
        expected = added;
        // Deleting A takes its line only.
        QVERIFY(lib.DelProduct("A_1.h5"));
        // The expected text is what was on disk less A's line with its line end. No other byte may
        // change.
        expected.replace(LINE_A + "\n", "");
        QCOMPARE(readBytes("lib/product_list.csv"), expected);
    }
    // A restart finds the same entries and rewrites nothing.
    LibraryWithoutType0 again;
    // The kept lines were written back by the first library, so a second reading has to find the
    // same number of them.
    QVERIFY(again.init("param", "lib"));
    QVERIFY(again.ReadListFile());
    QCOMPARE(again.keptEntryCount(), kept);
    QCOMPARE(readBytes("lib/product_list.csv"), expected);
    QCOMPARE(entries("lib/2010/03/06/C_1"), QStringList{"band1_image.bin"});
    QVERIFY(QFileInfo::exists("lib/2010/03/06/B_1/prodInfo.xml"));
}

void TstProductLibrary::keptLineFolderIsNeverRemoved()
{
    // A kept line names the storage directory a new product would take: the
    // registration is refused and the directory stays as it is, whether the
    // product is registered by copy or by link.
    const QString storage = storageOf(m_name);
    QVERIFY(QDir().mkpath(storage));
    QVERIFY(Fixture::writeBytes(storage + "/band1_image.bin", "kept"));
    // The line has 14 fields and so does not load, but its field 13 names the storage directory.
    // That is enough for the directory to count as taken.
    const QByteArray list = HEADER + "1," + m_name.toUtf8() + ",,,,,2,,,,6,TRB0," + storage.toUtf8() + ",x\n";
    QVERIFY(Fixture::writeBytes("lib/product_list.csv", list));
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.keptEntryCount(), 1);
    for (bool copy : {true, false}) {
        QCOMPARE(regist(lib, input(m_name), copy), -201);
        QCOMPARE(entries(storage), QStringList{"band1_image.bin"});
        // The refusal leaves nothing beside the directory either, such as a folder made for the
        // attempt.
        QCOMPARE(entries(QFileInfo(storage).path()), QStringList{baseOf(m_name)});
        QCOMPARE(readBytes("lib/product_list.csv"), list);
    }
}

void TstProductLibrary::linesOfTypesNotBuiltAreKept()
{
    // A list written where more product classes exist: the entries of the
    // types this build cannot restore survive every rewrite unchanged.
    const QByteArray fts = "0,TALIRTFTS_1B.h5,2010/03/05 01:02:03.456,2010/03/05 01:03:30.000,TALIR,FTS,2,12,3,"
                           "-999,6,XXXX,lib/2010/03/05/TALIRTFTS_1B,/data/TALIRTFTS_1B.h5,";
    // Both lines have all 15 fields, so their field count is no reason to reject them.
    const QByteArray unknown = "27,ODD_1.h5,,,,,5,-999,-999,-999,6,,lib/x,/x,";
    QVERIFY(Fixture::writeBytes("lib/product_list.csv", HEADER + fts + "\n" + unknown + "\n"));
    {
        LibraryWithoutType0 lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QVERIFY(lib.products.isEmpty());
        // Register, delete and register again: the list is rewritten three times, and each time
        // the two foreign lines have to survive.
        QCOMPARE(regist(lib, input(m_name), false), 0);
        QVERIFY(lib.DelProduct(m_name));
        QCOMPARE(regist(lib, input(m_name), false), 0);
    }
    // Both stay in their places, before the new entry; a type that no
    // build knows is kept as well.
    const QByteArray list = readBytes("lib/product_list.csv");
    QVERIFY(list.startsWith(HEADER + fts + "\n" + unknown + "\n" + "1," + m_name.toUtf8() + ","));
}

void TstProductLibrary::commonTypeGoesToSecondList()
{
    const QString name = secondSatelliteName(18);
    const QString path = m_in + "/" + name;
    {
        Fixture::H5File f(path);
        QVERIFY(f.makeGroup("/Metadata"));
    }
    TestLibrary lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, input(m_name), false), 0);
    QCOMPARE(regist(lib, path, true), 0);
    // Type 18 goes to comProducts and is absent from the list that GetProductList() gives,
    // although isRegiProduct() finds it.
    QCOMPARE(lib.GetProductList()->size(), 1);
    QCOMPARE(lib.comProducts.size(), 1);
    QVERIFY(lib.isRegiProduct(name));
    // The second list follows the main one in the file.
    const QList<QByteArray> lines = readBytes("lib/product_list.csv").split('\n');
    // Four parts for three lines: the header, type 1, type 18 and the empty rest after the last
    // line feed. After the deletion further down it is three.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(1).startsWith("1,"));
    QVERIFY(lines.at(2).startsWith("18," + name.toUtf8() + ","));

    TestLibrary again;
    QVERIFY(again.init("param", "lib"));
    QVERIFY(again.ReadListFile());
    QCOMPARE(again.products.size(), 1);
    QCOMPARE(again.comProducts.size(), 1);
    QCOMPARE(again.comProducts.first()->fileName, name);
    QVERIFY(again.DelProduct(name));
    QVERIFY(again.comProducts.isEmpty());
    QVERIFY(!QFileInfo::exists("lib/2019/06/01/" + baseOf(name)));
    QCOMPARE(readBytes("lib/product_list.csv").split('\n').size(), 3);
}

void TstProductLibrary::typeFifteenIsRestored()
{
    // A product of type 15 registers; it must come back at the next start,
    // or its storage directory would stay behind with no entry.
    const QString name = secondSatelliteName(15);
    const QString path = m_in + "/" + name;
    // The common view: its four sizes and its period, no band.
    Fixture::T2L1ACAIProduct common = Fixture::T2L1ACAIProduct::make(Fixture::Cai2Orbit(), 4, 0.0, 1.0, 8, 4, 2);
    common.bands.clear();
    QVERIFY(common.write(path));
    {
        TestLibrary lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(regist(lib, path, false), 0);
    }
    TestLibrary lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 1);
    QCOMPARE(int(lib.products.first()->ProductType), 15);
    // The cast makes sure that the real class came back. The sizes 8 and 2 are those given to
    // make() above, read again from the metadata, as the list has no column for them.
    auto *restored = dynamic_cast<TalirData::T2L1ACAIProductInfo *>(lib.products.first());
    QVERIFY(restored);
    QVERIFY(restored->bandList.isEmpty());
    QCOMPARE(restored->m_pixels_500, 8);
    QCOMPARE(restored->m_lines_1km, 2);
    QVERIFY(lib.DelProduct(name));
    QVERIFY(!QFileInfo::exists("lib/2019/06/01/" + baseOf(name)));
}

void TstProductLibrary::unreadableListIsNeverOverwritten()
{
    const int code = runUnprivileged([] {
        // A temporary folder of its own, since the child may have no right to write below lib. It
        // is removed when the body returns, before the child ends with _exit. The codes 10 to 14
        // tell which step failed.
        QTemporaryDir dir;
        if (!dir.isValid() || !QDir().mkpath(dir.path() + "/lib"))
            return 10;
        const QString list = dir.path() + "/lib/product_list.csv";
        const QByteArray content = HEADER + "1,kept,line\n";
        // Mode 0200 allows writing but not reading. The file system would thus let the list be
        // overwritten, and only the library's own refusal protects it.
        if (!Fixture::writeBytes(list, content) || chmod(list.toLocal8Bit().constData(), 0200) != 0)
            return 11;
        ProductMng lib;
        lib.init("param", dir.path() + "/lib");
        if (lib.ReadListFile())
            return 12;
        // A later registration rewrites the list: refused.
        if (lib.writeListFile() != -301)
            return 13;
        // The test itself has to read the file again to compare it.
        chmod(list.toLocal8Bit().constData(), 0600);
        return readBytes(list) == content ? 0 : 14;
    });
    QCOMPARE(code, 0);
}

void TstProductLibrary::listThatCannotBeSetAsideStaysBlocked()
{
    // A list whose reading breaks off (here: the class of its line throws)
    // is set aside before the library is rewritten empty. When it cannot be
    // set aside it stays where it is and is never overwritten: not while
    // the storage root forbids the rename, not once it allows it again.
    class ThrowingLibrary : public ProductMng
    {
    public:
        // A switch rather than a fixed fault: the same library has to be able to make products
        // later, so that the refusals after it come from the blocked list and not from the
        // exception.
        bool throwing = true;

    protected:
        ProductInfo *createByType(int type) override
        {
            if (throwing && type == TalirData::T1L1BCAI)
                throw std::runtime_error("the class cannot be made");
            return ProductMng::createByType(type);
        }
    };
    writeMeta("lib/2010/03/05/A_1");
    const QByteArray content = HEADER + LINE_A + "\n";
    QVERIFY(Fixture::writeBytes("lib/product_list.csv", content));
    // The immutable flag on a folder forbids creating, renaming and removing entries in it, even
    // for root, whom plain modes would not stop. Where chattr is missing or not permitted the
    // result is not 0 and the test is skipped.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), QStringLiteral("lib")}) != 0)
        QSKIP("chattr +i is not available here");
    struct Unlock {
        // A failing QVERIFY or QCOMPARE leaves the function at once. The destructor still takes
        // the flag off, or init() could not clear lib for the tests that follow. Taking it off
        // twice does no harm.
        ~Unlock() { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), QStringLiteral("lib")}); }
    } unlock;

    ThrowingLibrary lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(!lib.ReadListFile());
    lib.throwing = false;
    QVERIFY(lib.products.isEmpty());
    QCOMPARE(lib.writeListFile(), -301);
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), QStringLiteral("lib")});
    // The folder can be written again, yet the answer stays the same: the block belongs to this
    // library object and is not lifted by a later chance to write.
    QCOMPARE(lib.writeListFile(), -301);
    QCOMPARE(regist(lib, input(m_name), false), -301);
    QCOMPARE(readBytes("lib/product_list.csv"), content);
    QCOMPARE(entries("lib"), (QStringList{"2010", "product_list.csv"}));

    // Set aside when it can be: the library starts empty beside it.
    ThrowingLibrary again;
    QVERIFY(again.init("param", "lib"));
    QVERIFY(!again.ReadListFile());
    QCOMPARE(readBytes("lib/product_list.csv"), HEADER);
    const QStringList aside = QDir("lib").entryList({"product_list.csv.bad-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readBytes("lib/" + aside.first()), content);
}

void TstProductLibrary::listNotReadIsNotOverwritten()
{
    // A library that has not read its list yet would replace it with only
    // the new product.
    const QByteArray list = HEADER + "1,kept,line\n";
    QVERIFY(Fixture::writeBytes("lib/product_list.csv", list));
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    // ReadListFile() is left out on purpose. The refusal comes with the writing of the list, so
    // everything the registration had made up to then must be taken back.
    QCOMPARE(regist(lib, input(m_name), true), -301);
    QCOMPARE(readBytes("lib/product_list.csv"), list);
    QVERIFY(!QFileInfo::exists(storageOf(m_name)));

    // Without a list on disk it may write one.
    QVERIFY(QFile::remove("lib/product_list.csv"));
    ProductMng fresh;
    QVERIFY(fresh.init("param", "lib"));
    QCOMPARE(regist(fresh, input(m_name), true), 0);
    QVERIFY(QFileInfo::exists("lib/product_list.csv"));
}

void TstProductLibrary::failedListWriteKeepsPreviousList()
{
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, input(m_name), false), 0);
    const QByteArray list = readBytes("lib/product_list.csv");

    // The next list is longer than the disk takes.
    lib.products.first()->code = QString(4096, 'C');
    int r = 0;
    {
        Fixture::FileSizeLimit limit(rlim_t(list.size() + 100));
        r = lib.writeListFile();
    }
    QCOMPARE(r, -301);
    QCOMPARE(readBytes("lib/product_list.csv"), list);
    // No half-written temporary file may stay beside the list.
    QCOMPARE(entries("lib"), (QStringList{"2010", "product_list.csv"}));
}

void TstProductLibrary::delDirectoryStaysInsideRoot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("mustStay");
    // The third column is a folder that must still exist after the call, whether it was refused or
    // not.
    QTest::newRow("empty path") << "" << false << ".";
    QTest::newRow("current directory") << "." << false << ".";
    QTest::newRow("the storage root") << "lib" << false << "lib";
    QTest::newRow("the storage root with a slash") << "lib/" << false << "lib";
    // The text goes below the root, but once the dots are resolved it is the root itself, which
    // must not be deleted. The next row ends one level higher still.
    QTest::newRow("the root by a detour") << "lib/2010/.." << false << "lib";
    QTest::newRow("above the root") << "lib/2010/../.." << false << "lib";
    // libX/a begins with the same letters as lib. A comparison of bare text would take it for a
    // path below the root; a whole folder name has to match.
    QTest::newRow("a sibling sharing the prefix") << "libX/a" << false << "libX/a";
    QTest::newRow("absolute, outside") << QStringLiteral(TEST_BUILD_DIR) + "/outside" << false
                                       << QStringLiteral(TEST_BUILD_DIR) + "/outside";
    // By its text the path lies below the root, but lib/link points to the folder outside, so sub
    // would be deleted there. The check has to follow links.
    QTest::newRow("through a link out of the root") << "lib/link/sub" << false
                                                    << QStringLiteral(TEST_BUILD_DIR) + "/outside/sub";
    QTest::newRow("below the root") << "lib/2010/03" << true << "lib/2010";
    QTest::newRow("absolute, below the root") << m_base + "/lib/2010" << true << "lib";
    // A folder that is not there counts as deleted.
    QTest::newRow("missing below the root") << "lib/none" << true << "lib";
}

void TstProductLibrary::delDirectoryStaysInsideRoot()
{
    QFETCH(QString, path);
    QFETCH(bool, result);
    QFETCH(QString, mustStay);
    const QString outside = QStringLiteral(TEST_BUILD_DIR) + "/outside";
    QVERIFY(QDir().mkpath(outside + "/sub"));
    QVERIFY(QDir().mkpath("libX/a"));
    QVERIFY(QDir().mkpath("lib/2010/03/05"));
    // The link is made anew for each row, as init() clears lib. The folder outside and libX stay
    // from row to row, which mkpath accepts.
    QVERIFY(QFile::link(outside, "lib/link"));

    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QCOMPARE(lib.delDirectory(path), result);
    QVERIFY(QFileInfo(mustStay).isDir());
    if (result && !path.endsWith("none"))
        QVERIFY(!QFileInfo::exists(path));
    // Checked in every row, also in those that name another path.
    QVERIFY(QFileInfo(outside + "/sub").isDir());
    QVERIFY(QFileInfo("libX/a").isDir());
}

void TstProductLibrary::copyFromItsOwnStorageDirectory()
{
    // The file lies where its copy would go already: it stays as it is.
    const QString storage = storageOf(m_name);
    QVERIFY(QDir().mkpath(storage));
    const QString inside = storage + "/" + m_name;
    QVERIFY(Fixture::writeT1L1BCAI(inside));
    const QByteArray bytes = readBytes(inside);

    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    // Source and target are the same file here. Opening it for writing or replacing it before it
    // is read would destroy the only copy.
    QCOMPARE(regist(lib, inside, true), 0);
    QCOMPARE(readBytes(inside), bytes);
    QCOMPARE(lib.products.first()->fileFullName, inside);
    // The same file once more, now with an absolute source and a relative storage path. The two
    // texts differ, so the library has to recognise the file and not just compare the paths.
    QCOMPARE(lib.copyProduct(m_base + "/" + inside, storage), 0);
    QCOMPARE(readBytes(inside), bytes);
}

void TstProductLibrary::failedRegistrationKeepsTheSourceFile()
{
    // A registration from inside its own storage directory that fails
    // leaves the directory as it was, the file it was given included.
    const QString storage = storageOf(m_name);
    QVERIFY(QDir().mkpath(storage + "/old"));
    QVERIFY(Fixture::writeBytes(storage + "/old/band1_image.bin", "stale"));
    Fixture::T1L1BCAIProduct broken;
    // The file opens but one band is missing, so the registration fails only after the storage
    // directory has been taken into use.
    broken.omit.insert("/Data/radiance/band2Radiance");
    const QString inside = storage + "/" + m_name;
    QVERIFY(Fixture::writeT1L1BCAI(inside, broken));
    const QByteArray bytes = readBytes(inside);

    for (bool copy : {true, false}) {
        // A new library for each way, so the second attempt cannot depend on anything the first
        // one left in memory.
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QCOMPARE(regist(lib, inside, copy), -300);
        // What the directory held before stays; nothing of the attempt does.
        QCOMPARE(entries(storage), (QStringList{m_name, "old"}));
        QCOMPARE(entries(QFileInfo(storage).path()), QStringList{baseOf(m_name)});
        QCOMPARE(readBytes(inside), bytes);
    }
}

void TstProductLibrary::sharedStorageDirectory()
{
    // A.h5 and A.01 share lib/2010/03/05/A: the second is refused while the
    // first is registered and nothing of the first one's is touched.
    const QString h5 = m_name;
    const QString other = baseOf(m_name) + ".01";
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, input(h5), true), 0);
    const QString storage = storageOf(h5);
    const QStringList files = entries(storage);
    // Both products would write images of the same names, so the list of files alone would not
    // show that one had been overwritten; the bytes do.
    const QByteArray image = readBytes(storage + "/band1_image.bin");

    QCOMPARE(regist(lib, input(other), true), -201);
    QCOMPARE(regist(lib, input(other), false), -201);
    QCOMPARE(entries(storage), files);
    QCOMPARE(readBytes(storage + "/band1_image.bin"), image);
    QCOMPARE(lib.products.size(), 1);

    // The same file again is refused as well (the main window deletes the
    // old entry before it registers a file anew).
    QCOMPARE(regist(lib, input(h5), true), -201);
    QCOMPARE(entries(storage), files);

    // Once the first product is deleted the directory is free, and the one refused before can have
    // it.
    QVERIFY(lib.DelProduct(h5));
    QCOMPARE(regist(lib, input(other), true), 0);
    QCOMPARE(lib.products.first()->fileName, other);
}

void TstProductLibrary::deletingOneOfTwoSharingKeepsTheFiles()
{
    // A list written before the refusal existed may hold two products in
    // one directory: deleting one keeps the files of the other.
    writeMeta("lib/2010/03/05/A_1");
    QVERIFY(Fixture::writeBytes("lib/2010/03/05/A_1/band1_image.bin", "image"));
    // The two lines differ only in the file names; field 13 is the same in both. The image file
    // stands for what the deletion of the first must spare.
    const QByteArray a = "1,A_1.h5,,,TALIR,CAI,2,1,-999,1,6,TRB0,lib/2010/03/05/A_1,/data/A_1.h5,\n";
    const QByteArray b = "1,A_1.01,,,TALIR,CAI,2,1,-999,1,6,TRB0,lib/2010/03/05/A_1,/data/A_1.01,\n";
    QVERIFY(Fixture::writeBytes("lib/product_list.csv", HEADER + a + b));
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 2);
    QVERIFY(lib.DelProduct("A_1.h5"));
    QCOMPARE(readBytes("lib/2010/03/05/A_1/band1_image.bin"), QByteArray("image"));
    QCOMPARE(readBytes("lib/product_list.csv"), HEADER + b);
    // With the second product the last user of the directory goes, and now the directory is
    // removed.
    QVERIFY(lib.DelProduct("A_1.01"));
    QVERIFY(!QFileInfo::exists("lib/2010/03/05/A_1"));
}

void TstProductLibrary::absoluteStorageRoot()
{
    const QString root = m_base + "/lib";
    ProductMng lib;
    QVERIFY(lib.init("param", root));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, input(m_name), true), 0);
    const QString storage = root + "/2010/03/05/" + baseOf(m_name);
    // The form of the root is kept: an absolute root gives absolute storage paths, in the product
    // and for the list file.
    QCOMPARE(lib.products.first()->storagePath, storage);
    QVERIFY(QFileInfo::exists(storage + "/band4_image.bin"));
    QCOMPARE(lib.listFilePath(), root + "/product_list.csv");
    QVERIFY(QFileInfo::exists(root + "/product_list.csv"));
    QVERIFY(lib.DelProduct(m_name));
    QVERIFY(!QFileInfo::exists(storage));
}

void TstProductLibrary::emptyStorageRoot()
{
    const QStringList before = entries(".");
    ProductMng lib;
    QVERIFY(!lib.init("param", ""));
    QVERIFY(!lib.ReadListFile());
    QCOMPARE(regist(lib, input(m_name), true), -200);
    QCOMPARE(lib.writeListFile(), -301);
    // With an empty root no path counts as below it, so the deletion is refused.
    QVERIFY(!lib.delDirectory("2010"));
    // An empty root must not be taken for the current directory: neither a date folder nor a list
    // may appear in it.
    QCOMPARE(entries("."), before);
}

void TstProductLibrary::unlistableNames_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("code");
    // The list has no quoting, so a comma or a line end in a value would shift or split the
    // fields. A link puts the source path into field 14 and thus its folder too; a copy puts the
    // path below the root there, which holds only the file name.
    QTest::newRow("comma in the file name, copy") << "plain" << "_a,b.h5" << true << -101;
    QTest::newRow("comma in the directory, link") << "a,b" << ".h5" << false << -101;
    QTest::newRow("line feed in the directory, link") << "a\nb" << ".h5" << false << -101;
    QTest::newRow("carriage return in the file name, link") << "plain" << "_a\rb.h5" << false << -101;
    // A copy keeps only the storage path in the list.
    QTest::newRow("comma in the directory, copy") << "a,b" << ".h5" << true << 0;
}

void TstProductLibrary::unlistableNames()
{
    QFETCH(QString, dir);
    QFETCH(QString, suffix);
    QFETCH(bool, copy);
    QFETCH(int, code);
    const QString name = Fixture::t1l1bcaiFileName("20100305", 123, 45, suffix);
    const QString path = input(dir + "/" + name);
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, path, copy), code);
    if (code != 0) {
        // The refusal leaves the root empty, without date folders and without a list.
        QCOMPARE(entries("lib"), QStringList());
        QVERIFY(lib.products.isEmpty());
    } else {
        // A result of 0 is not enough: the line written has to load again in a new library.
        ProductMng again;
        QVERIFY(again.init("param", "lib"));
        QVERIFY(again.ReadListFile());
        QCOMPARE(again.products.size(), 1);
    }
}

void TstProductLibrary::unlistableValueFromTheProduct()
{
    // A time text read from the product file could break the list as well.
    Fixture::T1L1BCAIProduct p;
    // The file name is fine, but the comma in the time would make a line of too many fields. This
    // can be seen only after the product is read, so the copy and the storage directory have to be
    // gone afterwards.
    p.times = QStringList{"2010-03-05 01:02:03.456,7"};
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, input(m_name, p), true), -101);
    QVERIFY(!QFileInfo::exists(storageOf(m_name)));
    QVERIFY(!QFileInfo::exists("lib/product_list.csv"));
}

// The macro supplies main(). As the class with Q_OBJECT is defined in this source file and not in
// a header, the moc output has to be included after it.
QTEST_MAIN(TstProductLibrary)
#include "tst_productlibrary.moc"
