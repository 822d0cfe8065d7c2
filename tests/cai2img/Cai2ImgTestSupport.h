#ifndef CAI2IMGTESTSUPPORT_H
#define CAI2IMGTESTSUPPORT_H

// What the tests of the second-satellite imager product classes share: a
// scratch base directory with the product settings, records initialised
// below its library, the read sequence and the library's registration under
// a real progress runner, and the image files read back independently.

#include "TalirData/ProductInfo.h"
#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "TalirData/T2L2CAIProductInfo.h"

#include "GridImageFile.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"

#include <QDir>
#include <QMap>
#include <QFileInfo>
#include <QtTest>

#include <memory>

namespace Cai2ImgTest {

// A scratch base directory (the current directory while a test runs) with
// the product settings and a library "lib" emptied for every test function;
// inputs is a folder of the function's own for its input files.
class Workspace
{
public:
    bool setUp()
    {
        base = QStringLiteral(TEST_BUILD_DIR);
        return Fixture::startBase(base);
    }
    bool startFunction()
    {
        inputs = Fixture::startCase(base, QTest::currentTestFunction());
        return !inputs.isEmpty();
    }
    QString input(const QString &name) const { return inputs + QLatin1Char('/') + name; }

    QString base;
    QString inputs;
};

// A record of the file at path, initialised below "lib" as the library does.
template <typename T>
std::unique_ptr<T> initialised(std::unique_ptr<T> r, const QString &path)
{
    r->fileName = QFileInfo(path).fileName();
    r->saveBaseDir = QStringLiteral("lib");
    r->parameterPath = QStringLiteral("param");
    r->fileFullName = path;
    if (r->init() != 0)
        return nullptr;
    return r;
}

struct Run {
    int result = 1;
    QVector<int> progress;
};

// The record's read sequence; cancelAt presses cancel at that value.
inline Run readProduct(TalirData::ProductInfo &r, int cancelAt = -1)
{
    Run run;
    run.result = Fixture::readProduct(r, &run.progress, cancelAt);
    return run;
}

// A registration by the library.
inline Run regist(TalirData::ProductMng &lib, const QString &path, bool copy, int cancelAt = -1)
{
    Run run;
    run.result = Fixture::registerFile(lib, path, copy, cancelAt, &run.progress);
    return run;
}

// The elements of an image file of the global grid, read independently of
// the writer; empty when the file is not one of T.
template <typename T>
QVector<T> gridValues(const QString &path)
{
    return Fixture::readGridImage(path).values<T>();
}

// The element of a grid cell by its latitude and longitude (multiples of
// 0.1 degree).
inline int cellOf(double lat, double lon)
{
    return int(std::lround((90.0 - lat) * 10.0)) * 3600 + int(std::lround((lon + 180.0) * 10.0));
}

using Fixture::filesOf;

// The image files a record of a product writes when it reads it, with its
// storage directory removed afterwards, so that the same product may be
// read again in another layout; empty (and a warning) when it could not be
// read.
template <typename R>
QMap<QString, QByteArray> imagesRead(std::unique_ptr<R> r)
{
    if (!r || readProduct(*r).result != 0) {
        qWarning() << "the product as written is not read";
        return {};
    }
    const QMap<QString, QByteArray> images = filesOf(r->storagePath);
    QDir(r->storagePath).removeRecursively();
    return images;
}

inline QStringList entries(const QString &dir)
{
    QStringList out = QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot);
    out.sort();
    return out;
}

// What every imager level 2 product is after construction: its satellite,
// sensor and level, no view and no band, the period from the forward start
// to the backward end, no viewer, and its items as the display items with
// the first one chosen.
inline void checkImagerLevel2(TalirData::T2L2CAIProductInfo &r, const QStringList &items)
{
    QCOMPARE(r.satelliteName, QStringLiteral("TALIR2"));
    QCOMPARE(r.sensorName, QStringLiteral("CAI2"));
    QCOMPARE(int(r.Level), 3);
    QCOMPARE(int(r.band), 6);
    QVERIFY(r.bandList.isEmpty());
    QVERIFY(r.m_pixelsMap.isEmpty() && r.m_linesMap.isEmpty());
    QCOMPARE(r.m_startDatePath, QStringLiteral("/Metadata/startDate_FWD"));
    QCOMPARE(r.m_endDatePath, QStringLiteral("/Metadata/endDate_BWD"));
    QCOMPARE(QStringList(r.m_itemList.toList()), items);
    QCOMPARE(r.dispItemList, r.m_itemList);
    QCOMPARE(r.dispItem, items.first());
    QVERIFY(!r.isShowViewerProduct());
}

// A read sequence that fails with result after the given progress values,
// before any image file is written (every size is checked first).
inline void expectFailedRead(TalirData::ProductInfo &r, int result, const QVector<int> &progress)
{
    const Run run = readProduct(r);
    QCOMPARE(run.result, result);
    QCOMPARE(run.progress, progress);
    QCOMPARE(entries(r.storagePath), QStringList());
}

// The rows of a test run once by copy and once by link.
inline void addCopyAndLinkRows()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("by copy") << true;
    QTest::newRow("by link") << false;
}

// Registers the file at path into a library "lib" (empty before) by copy or
// by link, checks the progress values (the read sequence's between the
// library's own) and that the storage directory holds exactly files (and
// the copy), then reads the list into a new library, which is returned in
// again holding the one restored record. Check QTest::currentTestFailed()
// after the call.
inline void registerAndReload(const QString &path, bool copy, const QVector<int> &readValues, QStringList files,
                              std::unique_ptr<TalirData::ProductMng> &again)
{
    QString storage;
    {
        auto lib = Fixture::openLibrary();
        QVERIFY(lib);
        const Run run = regist(*lib, path, copy);
        QCOMPARE(run.result, 0);
        QCOMPARE(run.progress, QVector<int>({10, 12, 14, 15}) + readValues + QVector<int>({75, 80}));
        QCOMPARE(lib->products.size(), 1);
        storage = lib->products.first()->storagePath;
    }
    if (copy)
        files << QFileInfo(path).fileName();
    files.sort();
    QCOMPARE(entries(storage), files);

    again = Fixture::openLibrary();
    QVERIFY(again);
    QCOMPARE(again->products.size(), 1);
    TalirData::ProductInfo *r = again->products.first();
    QVERIFY(r->isLoadedFromList);
    QCOMPARE(r->storagePath, storage);
    QCOMPARE(r->fileName, QFileInfo(path).fileName());
    QCOMPARE(r->fileFullName, copy ? storage + "/" + QFileInfo(path).fileName() : path);
}

} // namespace Cai2ImgTest

#endif // CAI2IMGTESTSUPPORT_H
