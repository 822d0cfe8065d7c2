// Registration of damaged and hostile product files into a library that
// already holds a product: every file is refused with -300 and leaves the
// library byte for byte as it was. And a registration killed half-way
// leaves only a staging folder, one killed after its product went into place
// and before the list named it a marked folder; the next start removes
// either, and nothing else.

#include "TalirData/ProductMng.h"
#include "TalirData/ProductSetting.h"
#include "widgets/ProgressThreadDialog.h"

#include "ChildTestMain.h"
#include "H5Fixture.h"
#include "KilledChild.h"
#include "LibraryFixture.h"
#include "ProductSettingFixture.h"
#include "ProgressRun.h"
#include "StdoutCapture.h"
#include "T1L1BCAIFixture.h"

#include <QApplication>
#include <QMutex>
#include <QProcess>
#include <QtTest>

using Fixture::H5File;
using Fixture::T1L1BCAIProduct;
using Fixture::snapshotBelow;
using TalirData::ProductMng;

namespace {

// Collects the debug lines of every thread while it lives.
class LogCapture
{
public:
    // Qt takes a plain function as its handler, so the lines are static and shared: only one
    // capture may live at a time. They are emptied before the handler goes in, so lines of an
    // earlier capture do not count for this one.
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Returns a copy and leaves the lines in place, so a second call gives the same lines again,
    // plus any that came in between.
    QStringList take()
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    // Runs on whichever thread logs, hence the lock. Messages of every type are kept, and none is
    // passed on to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        QMutexLocker lock(&s_mutex);
        s_lines << text;
    }
    static QMutex s_mutex;
    static QStringList s_lines;
    QtMessageHandler m_previous;
};
QMutex LogCapture::s_mutex;
QStringList LogCapture::s_lines;

int regist(ProductMng &lib, const QString &path, bool copy)
{
    return Fixture::registerFile(lib, path, copy);
}

// The damaged files: a good product with one thing broken, by name.
T1L1BCAIProduct damaged(const QString &key)
{
    T1L1BCAIProduct p; // 8 pixels, 6 lines
    const QString lat = "/Data/geolocation/latitude";
    const QString lon = "/Data/geolocation/longitude";
    const QString band2 = "/Data/radiance/band2Radiance";
    // 48 is 6 lines of 8 pixels. Cases that reuse these values hold the right number of them, so
    // only the extents can give them away.
    const std::vector<float> values(48, 35.5f);
    // Leaves the good dataset out and has the callback write the broken one under the same path.
    // There is room for one callback, so cases that break several datasets fill omit and more
    // themselves.
    auto replace = [&p](const QString &dataset, std::function<bool(H5File &)> write) {
        p.omit.insert(dataset);
        p.more = write;
    };

    // Sizes the file declares but does not hold.
    if (key == "times: 10^9 variable-length strings, one chunk written") {
        replace("/frameAttribute/time", [](H5File &f) {
            return f.writeVarStringsFirstChunk("/frameAttribute/time", {1000000000u}, {2},
                                               {"2010-03-05 01:02:03.456", "2010-03-05 01:03:30.000"}, true);
        });
    } else if (key == "times: contiguous, declared beyond the file") {
        // 987654 strings of one character, declared below as 10^12.
        replace("/frameAttribute/time", [](H5File &f) {
            // The same 987654 is handed to patchDeclaredSize in refusedAndLibraryUnchanged, which
            // raises the declared extent after the file is written. Change the number in both
            // places or the patch has nothing to find.
            return f.writeFixedStrings("/frameAttribute/time", QStringList(QVector<QString>(987654, "1").toList()), 1);
        });
    } else if (key == "counts 30000 x 30000, positions and bands one chunk each") {
        for (const QString &d : {QString("/frameAttribute/numPixel"), QString("/frameAttribute/numLine"), lat, lon,
                                 QString("/Data/radiance/band1Radiance"), band2,
                                 QString("/Data/radiance/band3Radiance"), QString("/Data/radiance/band4Radiance")})
            p.omit.insert(d);
        p.more = [](H5File &f) {
            // 30000 still fits an int16_t. Counts and extents agree here, so a comparison of
            // shapes finds nothing wrong; the refusal has to come from the size: 9 * 10^8 floats,
            // or 3.6 GB a dataset, declared over one stored chunk of 64 values.
            bool ok = f.write<int16_t>("/frameAttribute/numPixel", {1}, {30000})
                && f.write<int16_t>("/frameAttribute/numLine", {1}, {30000});
            for (const char *d : {"/Data/geolocation/latitude", "/Data/geolocation/longitude",
                                  "/Data/radiance/band1Radiance", "/Data/radiance/band2Radiance",
                                  "/Data/radiance/band3Radiance", "/Data/radiance/band4Radiance"})
                ok = ok && f.writeFirstChunk<float>(d, {30000, 30000}, {8, 8}, std::vector<float>(64, 35.0f));
            return ok;
        };
    } else if (key == "band of terabytes, one chunk written") {
        replace(band2, [](H5File &f) {
            // 2^20 x 2^20 floats are 4 TiB, but the counts still say 6 x 8. The expected reason is
            // therefore the shape, found before the size matters.
            return f.writeFirstChunk<float>("/Data/radiance/band2Radiance", {1u << 20, 1u << 20}, {6, 8},
                                            std::vector<float>(48, 1.0f), true);
        });
    // Variable-length times and dates that are no dates.
    } else if (key == "times: variable-length, last entry empty") {
        replace("/frameAttribute/time", [](H5File &f) {
            return f.writeVarStrings("/frameAttribute/time", {"2010-03-05 01:02:03.456", "x", ""});
        });
    } else if (key.startsWith("date: ")) {
        // What follows the six characters of "date: " becomes the last time, while the first stays
        // good, so the refusal rests on the end date alone.
        const QString text = key.mid(6);
        p.times = QStringList{"2010-03-05 01:02:03.456", text == "(empty)" ? QString() : text};
        // The only entry is now both first and last. Its 23 characters are as many as a proper
        // time has, so its length alone does not give it away.
        if (text == "(binary)")
            p.times = QStringList{QString::fromLatin1("\x01\x7f\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f\x10\x11"
                                                      "\x12\x13\x14\x15\x16\x17\x18\x19", 23)};
    // Shapes that disagree with the counts.
    } else if (key == "latitudes transposed") {
        // 8 x 6 holds 48 values like 6 x 8. Only comparing the extents one by one, not their
        // product, tells them apart.
        replace(lat, [values](H5File &f) { return f.write<float>("/Data/geolocation/latitude", {8, 6}, values); });
    } else if (key == "longitudes of rank 3") {
        // 1 x 6 x 8 is refused although its total is right, whereas 6 x 8 x 1 is accepted in
        // layoutsOfTheSameValuesRegisterTheSameImages: an extra extent of 1 may stand at the end,
        // not in front.
        replace(lon, [values](H5File &f) { return f.write<float>("/Data/geolocation/longitude", {1, 6, 8}, values); });
    } else if (key == "radiance one line short") {
        replace(band2, [values](H5File &f) {
            return f.write<float>("/Data/radiance/band2Radiance", {5, 8}, std::vector<float>(40, 35.5f));
        });
    } else if (key == "radiance flat, one value short") {
        // A flat list is a valid layout when it has all 48 values; one value short must be refused
        // rather than read past its end.
        replace(band2, [values](H5File &f) {
            return f.write<float>("/Data/radiance/band2Radiance", {47}, std::vector<float>(47, 35.5f));
        });
    } else if (key == "radiance of rank 3") {
        replace(band2, [values](H5File &f) { return f.write<float>("/Data/radiance/band2Radiance", {2, 3, 8}, values); });
    } else if (key == "pixel and line counts swapped") {
        p.omit.insert("/frameAttribute/numPixel");
        p.omit.insert("/frameAttribute/numLine");
        p.more = [](H5File &f) {
            // The product of the counts is still 48, but the datasets now have 6 x 8 where 8 lines
            // of 6 pixels are announced.
            return f.write<int16_t>("/frameAttribute/numPixel", {1}, {6})
                && f.write<int16_t>("/frameAttribute/numLine", {1}, {8});
        };
    } else if (key == "pixel count of no value") {
        // The dataset exists and opens, but its extent is 0, so there is no first value to take as
        // the count.
        replace("/frameAttribute/numPixel",
                [](H5File &f) { return f.write<int16_t>("/frameAttribute/numPixel", {0}, {}); });
    } else if (key == "band chunked, no chunk written") {
        replace(band2, [](H5File &f) {
            Fixture::DatasetOptions o;
            // The extents are right but nothing is stored. HDF5 would read such a dataset as fill
            // values without any error, so the refusal has to come from asking for the storage
            // size.
            o.chunk = {3, 4};
            o.deflate = 4;
            o.writeData = false;
            return f.write<float>("/Data/radiance/band2Radiance", {6, 8}, {}, o);
        });
    } else if (key == "latitudes chunked, no chunk written") {
        replace(lat, [](H5File &f) {
            Fixture::DatasetOptions o;
            o.chunk = {6, 8};
            o.writeData = false;
            return f.write<float>("/Data/geolocation/latitude", {6, 8}, {}, o);
        });
    }
    return p;
}

// The child of the kill tests: registers the file named by the variable
// by copy into base/lib and, once the registration sets the progress value
// PLUMAR_STAGING_STOP (40 when unset: the first band image is written; 75:
// the product is in place and not listed yet), says so in base/reached and
// waits to be killed.
int stagingChild(int argc, char **argv)
{
    // The runner created below is a dialog, which needs an application object first.
    QApplication app(argc, argv);
    const QString base = qEnvironmentVariable("PLUMAR_STAGING_BASE");
    // The directory comes first because the library below is opened by the relative names "param"
    // and "lib". The return codes tell the failed steps apart: 2 here, 3 for the library, 4 for a
    // registration that ended without being stopped.
    if (!QDir::setCurrent(base) || !TalirData::ProductSetting::getData())
        return 2;
    ProductMng lib;
    if (!lib.init("param", "lib") || !lib.ReadListFile())
        return 3;
    const int stop = qEnvironmentVariableIsSet("PLUMAR_STAGING_STOP")
        ? qEnvironmentVariableIntValue("PLUMAR_STAGING_STOP")
        : 40;
    CstmForm::ProgressThreadDialog runner(CstmForm::MultiProgressDialog::DISPMODE(0), true, nullptr);
    runner.setMinMaxIndividualProgressValue(0, 100);
    // The direct connection runs the lambda on the thread that emits the value, so the
    // registration itself stands still at that point. A queued one would let it write on, and the
    // folder found after the kill would no longer match the stop value.
    QObject::connect(
        &runner, &CstmForm::ProgressThreadDialog::emitIndividualProgressValue, &runner,
        [&base, stop](int value) {
            if (value == stop)
                Fixture::reachedAndWait(base);
        },
        Qt::DirectConnection);
    runner.runExec([&] { lib.RegiNewProduct(qEnvironmentVariable("PLUMAR_STAGING_CHILD"), true, runner); });
    return 4;
}

} // namespace

// Each test works on an empty library below m_base, which init provides and makes the current
// directory, since the paths are relative. Most tests register a good product, take a snapshot of
// lib, do the damage, and demand the same snapshot afterwards. The kill tests start a child that
// stops at a chosen progress value, kill it, and let a new ProductMng play the next start.
class TstDamagedProducts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refusedAndLibraryUnchanged_data();
    void refusedAndLibraryUnchanged();
    void variableLengthTimesGiveBothDates();
    void layoutsOfTheSameValuesRegisterTheSameImages_data();
    void layoutsOfTheSameValuesRegisterTheSameImages();
    void killedRegistrationLeavesOnlyStaging();
    void onlyStaleStagingIsRemoved();
    void killedBeforeListingLeavesNothingUnlisted_data();
    void killedBeforeListingLeavesNothingUnlisted();
    void onlyUnlistedFoldersOfEndedRegistrationsAreRemoved();

private:
    // Starts the child registering path by copy, waits until it reaches
    // the progress value stop and kills it; its process id, or -1.
    qint64 killChildAt(const QString &path, int stop);

    QString m_base;
    QString m_in;
    QString m_good;
};

void TstDamagedProducts::initTestCase()
{
    QVERIFY(Fixture::makeLibraryBase(QStringLiteral(TEST_BUILD_DIR), m_base));
    // Input files lie outside the library folder, so init does not remove them and the snapshots
    // do not contain them.
    m_in = QStringLiteral(TEST_BUILD_DIR) + "/in";
    QVERIFY(QDir().mkpath(m_in));
    m_good = m_in + "/" + Fixture::t1l1bcaiFileName("20090101", 1, 1);
    QVERIFY(Fixture::writeT1L1BCAI(m_good));
}

// Qt Test calls this before every test function and again before every data row, so no row sees
// the library of the one before.
void TstDamagedProducts::init()
{
    QVERIFY(QDir::setCurrent(m_base));
    QDir("lib").removeRecursively();
    QVERIFY(QDir().mkpath("lib"));
    // The child announces itself through this name; one left from an earlier run would look like a
    // child that has already arrived.
    QFile::remove("reached");
}

void TstDamagedProducts::refusedAndLibraryUnchanged_data()
{
    QTest::addColumn<QString>("key");
    // A text of the report line or debug line that tells why it was refused.
    QTest::addColumn<QString>("because");
    // These texts are searched for in the captured lines. A row refused by some other check fails
    // even though the result is -300 as well.
    const QString size = "Data size exceeds the file.";
    const QString date = "read err :time";
    const QString shape = "read err : shape of";
    const QString unwritten = "H5Dget_storage_size error.";
    const QPair<const char *, QString> rows[] = {
        {"times: 10^9 variable-length strings, one chunk written", size},
        {"times: contiguous, declared beyond the file", size},
        {"counts 30000 x 30000, positions and bands one chunk each", size},
        {"band of terabytes, one chunk written", shape},
        {"times: variable-length, last entry empty", date},
        {"date: (empty)", date},
        {"date: 0", date},
        {"date: 9", date},
        {"date: lorem ipsum dolor sit amet", date},
        {"date: (binary)", date},
        {"date: 2010-03-05 01:03", date},
        {"date: 2010-03-05 01:03:61.000", date},
        {"date: 2010-02-29 01:03:30.000", date},
        {"date: 2010-03-05 01:03:30,000", date},
        {"date: 2010-O3-05 01:03:30.000", date},
        {"latitudes transposed", shape},
        {"longitudes of rank 3", shape},
        {"radiance of rank 3", shape},
        {"radiance one line short", shape},
        {"radiance flat, one value short", shape},
        {"pixel and line counts swapped", shape},
        {"pixel count of no value", shape},
        {"band chunked, no chunk written", unwritten},
        {"latitudes chunked, no chunk written", unwritten},
    };
    for (const auto &row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
}

void TstDamagedProducts::refusedAndLibraryUnchanged()
{
    QFETCH(QString, key);
    QFETCH(QString, because);
    {
        // The block ends this library before the snapshot is taken, so the snapshot holds what a
        // later start finds on disk.
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(regist(lib, m_good, true), 0);
    }
    const QMap<QString, QByteArray> before = snapshotBelow("lib");

    const QString path = m_in + "/" + Fixture::t1l1bcaiFileName("20100305", 2, 2);
    QVERIFY(Fixture::writeT1L1BCAI(path, damaged(key)));
    if (key == "times: contiguous, declared beyond the file")
        QVERIFY(Fixture::patchDeclaredSize(path, 987654, 1000000000000ull));
    // The bytes of the input are kept to show at the end that neither way of registering altered
    // the user's own file.
    const QByteArray input = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Each way starts from a library read anew from disk, so a trace of the first refusal in the
    // list would show in the size checked by the second.
    for (bool copy : {true, false}) {
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        // Both captures are needed, because the reason may come as a debug line or on standard
        // output; the two sets of lines are searched together.
        LogCapture log;
        Fixture::StdoutCapture out;
        QCOMPARE(regist(lib, path, copy), -300);
        const QStringList lines = log.take() + out.takeLines();
        QVERIFY2(!lines.filter(because).isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(lib.products.size(), 1);
        QCOMPARE(snapshotBelow("lib"), before);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), input);
}

void TstDamagedProducts::variableLengthTimesGiveBothDates()
{
    T1L1BCAIProduct p;
    p.omit.insert("/frameAttribute/time");
    p.more = [](H5File &f) {
        // The start date comes from the first entry and the end date from the last; the middle one
        // appears in neither. The dashes of the file become slashes in the record, as in
        // 2010/03/05 01:02:03.456.
        return f.writeVarStrings("/frameAttribute/time",
                                 {"2010-03-05 01:02:03.456", "2010-03-05 01:02:40.000", "2010-03-05 01:03:30.000"});
    };
    const QString path = m_in + "/" + Fixture::t1l1bcaiFileName("20100305", 3, 3);
    QVERIFY(Fixture::writeT1L1BCAI(path, p));
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, path, false), 0);
    QCOMPARE(lib.products.first()->startDate, QStringLiteral("2010/03/05 01:02:03.456"));
    QCOMPARE(lib.products.first()->endDate, QStringLiteral("2010/03/05 01:03:30.000"));
}

void TstDamagedProducts::layoutsOfTheSameValuesRegisterTheSameImages_data()
{
    // Datasets rewritten with other extents and the same values in their
    // order; "count" datasets with the count as their first value.
    QTest::addColumn<QStringList>("datasets");
    QTest::addColumn<QVector<qint64>>("dims");
    const QString lat = "/Data/geolocation/latitude";
    const QString lon = "/Data/geolocation/longitude";
    const QStringList bands{"/Data/radiance/band1Radiance", "/Data/radiance/band2Radiance",
                            "/Data/radiance/band3Radiance", "/Data/radiance/band4Radiance"};
    QTest::newRow("latitudes flat") << QStringList{lat} << QVector<qint64>{48};
    // Flat is fine because all 48 values are there in their order; the 47 values of the damaged
    // case are not.
    QTest::newRow("radiance flat") << QStringList{bands.at(1)} << QVector<qint64>{48};
    QTest::newRow("every per-pixel dataset flat") << QStringList{lat, lon} + bands << QVector<qint64>{48};
    QTest::newRow("every per-pixel dataset of one value per row")
        << QStringList{lat, lon} + bands << QVector<qint64>{48, 1};
    QTest::newRow("lines x pixels x 1") << QStringList{lat, lon} + bands << QVector<qint64>{6, 8, 1};
    // An empty list of extents means rank 0, a dataset of one value without dimensions.
    QTest::newRow("counts as scalars") << QStringList{"/frameAttribute/numPixel", "/frameAttribute/numLine"}
                                       << QVector<qint64>{};
    // An empty dataset list selects the branch that writes the file anew with longer count lists;
    // the extents are not used in this row.
    QTest::newRow("counts the first of longer lists") << QStringList() << QVector<qint64>{};
}
void TstDamagedProducts::layoutsOfTheSameValuesRegisterTheSameImages()
{
    QFETCH(QStringList, datasets);
    QFETCH(QVector<qint64>, dims);
    // The images of the product as written, 6 lines of 8 pixels.
    const QString name = Fixture::t1l1bcaiFileName("20100305", 6, 6);
    const QString path = m_in + "/" + name;
    QVERIFY(Fixture::writeT1L1BCAI(path));
    QMap<QString, QByteArray> expected;
    {
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(regist(lib, path, false), 0);
        expected = snapshotBelow(lib.products.first()->storagePath);
        // The same file name is registered again below. Removing the first record and its images
        // ensures that the second comparison looks at freshly made ones.
        QVERIFY(lib.DelProduct(name));
    }
    if (datasets.isEmpty()) {
        // Counts that are the first value of longer lists.
        T1L1BCAIProduct p;
        p.omit = {"/frameAttribute/numPixel", "/frameAttribute/numLine"};
        p.more = [](H5File &f) {
            // Only the first values, 8 pixels and 6 lines, are true; taking the last value of
            // either list would give -5 pixels or 9 lines.
            return f.write<int16_t>("/frameAttribute/numPixel", {3}, {8, 0, -5})
                && f.write<int16_t>("/frameAttribute/numLine", {2, 1}, {6, 9});
        };
        QVERIFY(Fixture::writeT1L1BCAI(path, p));
    }
    for (const QString &d : datasets)
        QVERIFY(Fixture::reshapeDataset(path, d, std::vector<hsize_t>(dims.begin(), dims.end())));
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(regist(lib, path, false), 0);
    // Equal snapshots mean the same file names with the same bytes, so a layout that is accepted
    // but read in the wrong order fails here.
    QCOMPARE(snapshotBelow(lib.products.first()->storagePath), expected);
}

void TstDamagedProducts::killedRegistrationLeavesOnlyStaging()
{
    {
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(regist(lib, m_good, true), 0);
    }
    const QMap<QString, QByteArray> before = snapshotBelow("lib");
    T1L1BCAIProduct big;
    big.pixels = 400;
    big.lines = 300;
    const QString name = Fixture::t1l1bcaiFileName("20100305", 4, 4);
    const QString path = m_in + "/" + name;
    QVERIFY(Fixture::writeT1L1BCAI(path, big));

    const qint64 childPid = killChildAt(path, 40);
    QVERIFY(childPid > 0);

    // Killed half-way through its bands: the product lies in its staging
    // folder beside the storage directory, which does not exist.
    const QString day = "lib/2010/03/05";
    // Hidden entries are listed too, so a name that begins with a dot cannot escape the count.
    const QStringList staged = QDir(day).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QCOMPARE(staged.size(), 1);
    // Named after its owner and a number, never after the product: a name
    // of fixed length.
    const QString prefix = ProductMng::stagingPrefix();
    // The prefix is escaped so that it is matched literally. After it come the process id in ten
    // digits, a dash and eight hexadecimal digits: process 4711 would give 0000004711.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(prefix)
                                                                    + "[0-9]{10}-[0-9a-f]{8}"))
                 .match(staged.first())
                 .hasMatch(),
             qPrintable(staged.first()));
    // Read in base 10, the leading zeros fall away and the id must be that of the killed child.
    // removeStaleStaging decides by this id whether the owner still runs.
    QCOMPARE(staged.first().mid(prefix.size(), 10).toLongLong(), childPid);
    // The copy of the product file is already inside, so the removal has to take a folder with
    // contents.
    const QStringList inside = QDir(day + "/" + staged.first()).entryList(QDir::Files);
    QVERIFY2(inside.contains(name), qPrintable(inside.join(' ')));

    // The next start removes it, and the date folders it needed, and
    // nothing else.
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    // Removing leftovers belongs to ReadListFile, not to init: in onlyStaleStagingIsRemoved all
    // the folders are still there to be counted after init alone.
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 1);
    QCOMPARE(snapshotBelow("lib"), before);
    QCOMPARE(regist(lib, path, true), 0);
    QCOMPARE(lib.products.size(), 2);
    // After a complete registration the day folder holds the storage directory, named up to the
    // first dot of the file name, and no staging folder beside it.
    QCOMPARE(QDir(day).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{name.left(name.indexOf('.'))});
}

void TstDamagedProducts::onlyStaleStagingIsRemoved()
{
    // A process that runs: its staging folder stays.
    QProcess sleeper;
    // Gives an id that is certain to belong to a running process; it is killed at the end of the
    // test.
    sleeper.start("sleep", {"60"});
    QVERIFY(sleeper.waitForStarted());
    const QString prefix = ProductMng::stagingPrefix();
    const QString live = "lib/2011/01/01/" + prefix + QString::number(sleeper.processId()) + "-A";
    // A process that is gone (a child that has ended).
    const qint64 endedId = Fixture::endedProcessId();
    QVERIFY(endedId > 0);
    // The id stands here without leading zeros and must still be understood.
    const QString stale = "lib/2011/01/02/" + prefix + QString::number(endedId) + "-B";
    // Of this very process's id: older than the process, so stale.
    const QString own = "lib/2011/01/02/" + prefix + QString::number(QCoreApplication::applicationPid()) + "-C";
    const QString product = "lib/2011/01/02/D";
    // One date level short of where a product is staged, so it stays although its name and its
    // ended owner would fit.
    const QString shallow = "lib/2011/01/" + prefix + QString::number(endedId) + "-E";
    const QString notANumber = "lib/2011/01/02/" + prefix + "x-F";
    // In the root, where a removal of a folder of the root stages.
    const QString inRoot = "lib/" + prefix + QString::number(endedId) + "-H";
    const QString liveInRoot = "lib/" + prefix + QString::number(sleeper.processId()) + "-I";
    for (const QString &dir : {live, stale, own, product, shallow, notANumber, inRoot, liveInRoot}) {
        QVERIFY(QDir().mkpath(dir));
        // A file in each folder means that the removal must handle folders with contents, and that
        // the checks see whether a folder that stays was left whole.
        QVERIFY(Fixture::writeBytes(dir + "/band1_image.bin", "x"));
    }
    // A staging name on a file, not a folder.
    QVERIFY(Fixture::writeBytes("lib/2011/01/02/" + prefix + QString::number(endedId) + "-G", "x"));

    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    // The three are stale, own and inRoot. Of the rest, live and liveInRoot have a running owner,
    // product lacks the prefix, shallow lies at the month level, notANumber has no id, and the
    // name ending in -G belongs to a file.
    QCOMPARE(lib.removeStaleStaging(), 3);
    for (const QString &dir : {live, product, shallow, notANumber, liveInRoot})
        QVERIFY2(QFileInfo::exists(dir + "/band1_image.bin"), qPrintable(dir));
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(!QFileInfo::exists(own));
    QVERIFY(!QFileInfo::exists(inRoot));
    QVERIFY(QFileInfo::exists("lib/2011/01/02/" + prefix + QString::number(endedId) + "-G"));
    sleeper.kill();
    sleeper.waitForFinished();
}

qint64 TstDamagedProducts::killChildAt(const QString &path, int stop)
{
    QProcessEnvironment env;
    // This variable does two jobs: it names the file to register, and its presence makes main run
    // stagingChild instead of the tests.
    env.insert("PLUMAR_STAGING_CHILD", path);
    env.insert("PLUMAR_STAGING_BASE", m_base);
    env.insert("PLUMAR_STAGING_STOP", QString::number(stop));
    return Fixture::killChildWhenReached(m_base, env);
}

void TstDamagedProducts::killedBeforeListingLeavesNothingUnlisted_data()
{
    QTest::addColumn<bool>("folderThere");
    // The usual case: the staging folder is renamed into place.
    QTest::newRow("new storage folder") << false;
    // A folder no record uses was there already (with a file of the user's
    // in it): the registration moves its entries in one by one.
    QTest::newRow("storage folder there before") << true;
}

void TstDamagedProducts::killedBeforeListingLeavesNothingUnlisted()
{
    QFETCH(bool, folderThere);
    {
        ProductMng lib;
        QVERIFY(lib.init("param", "lib"));
        QVERIFY(lib.ReadListFile());
        QCOMPARE(regist(lib, m_good, true), 0);
    }
    const QString name = Fixture::t1l1bcaiFileName("20100305", 5, 5);
    // The folder follows from the file name: the date 20100305 gives 2010/03/05, and the part
    // before the first dot names the last level.
    const QString storage = "lib/2010/03/05/" + name.left(name.indexOf('.'));
    if (folderThere) {
        QVERIFY(QDir().mkpath(storage));
        QVERIFY(Fixture::writeBytes(storage + "/notes.txt", "mine"));
    }
    // Taken after the user's folder was made, so notes.txt belongs to the state that must come
    // back.
    const QMap<QString, QByteArray> before = snapshotBelow("lib");
    const QString path = m_in + "/" + name;
    QVERIFY(Fixture::writeT1L1BCAI(path));

    // Killed when the product is in place and the list does not name it.
    const qint64 childPid = killChildAt(path, 75);
    QVERIFY(childPid > 0);
    QVERIFY(QFileInfo::exists(storage + "/band4_image.bin"));
    QVERIFY(QFileInfo::exists(storage + "/prodInfo.xml"));
    // The marker lies beside the finished product for as long as the list does not name it; it is
    // all that tells this folder from a registered one.
    QVERIFY(QFileInfo::exists(storage + "/" + ProductMng::pendingMarkerName()));
    // The list is read as plain bytes, since ReadListFile of a new ProductMng would already clear
    // away the state being examined.
    QFile list("lib/product_list.csv");
    QVERIFY(list.open(QIODevice::ReadOnly));
    QVERIFY(!list.readAll().contains(name.toUtf8()));
    list.close();

    // The next start takes away what the registration brought, and only
    // that.
    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 1);
    QCOMPARE(snapshotBelow("lib"), before);
    // The file registers again as usual, and is listed without the marker.
    QCOMPARE(regist(lib, path, true), 0);
    QVERIFY(!QFileInfo::exists(storage + "/" + ProductMng::pendingMarkerName()));
    // Yet another start reads the list from disk. It shows that the record was saved and that the
    // clean-up leaves a listed folder alone.
    ProductMng again;
    QVERIFY(again.init("param", "lib"));
    QVERIFY(again.ReadListFile());
    QCOMPARE(again.products.size(), 2);
    QVERIFY(QFileInfo::exists(storage + "/band4_image.bin"));
}

void TstDamagedProducts::onlyUnlistedFoldersOfEndedRegistrationsAreRemoved()
{
    QProcess sleeper;
    sleeper.start("sleep", {"60"});
    QVERIFY(sleeper.waitForStarted());
    const qint64 endedId = Fixture::endedProcessId();
    QVERIFY(endedId > 0);
    const QByteArray gone = QByteArray::number(endedId);
    const QByteArray live = QByteArray::number(sleeper.processId());
    const QString marker = ProductMng::pendingMarkerName();
    struct Folder {
        QString dir;
        QByteArray marker; // empty: none
        bool stays;
        QStringList left; // what stays inside when the folder stays
    };
    // A marker holds the id of the registering process, then "whole" or "entries", then the names
    // it brought. With "whole" the folder goes altogether. With "entries" only the named ones and
    // the marker go, so MERGED loses band1_image.bin and keeps mine.h5.
    const QList<Folder> folders{
        {"lib/2011/01/02/GONE", gone + "\nwhole\nband1_image.bin\n", false, {}},
        {"lib/2011/01/02/LIVE", live + "\nwhole\nband1_image.bin\n", true, {marker, "band1_image.bin"}},
        {"lib/2011/01/02/NOMARK", {}, true, {"band1_image.bin"}},
        {"lib/2011/01/02/LISTED", gone + "\nwhole\nband1_image.bin\n", true, {"band1_image.bin"}},
        {"lib/2011/01/02/MERGED", gone + "\nentries\nband1_image.bin\n", true, {"mine.h5"}},
        {"lib/2011/01/02/BROKEN", "not a marker", true, {marker, "band1_image.bin"}},
        {"lib/2011/01/SHALLOW", gone + "\nwhole\n", true, {marker, "band1_image.bin"}},
    };
    for (const Folder &f : folders) {
        QVERIFY(QDir().mkpath(f.dir));
        QVERIFY(Fixture::writeBytes(f.dir + "/band1_image.bin", "x"));
        if (!f.marker.isEmpty())
            QVERIFY(Fixture::writeBytes(f.dir + "/" + marker, f.marker));
    }
    QVERIFY(Fixture::writeBytes("lib/2011/01/02/MERGED/mine.h5", "the user's"));
    // Another product of the same day, listed, keeps the day folder; a
    // folder of its own day goes with its emptied date folders.
    QVERIFY(QDir().mkpath("lib/2012/05/06/ALONE"));
    QVERIFY(Fixture::writeBytes("lib/2012/05/06/ALONE/" + marker, gone + "\nwhole\n"));
    QVERIFY(Fixture::writeBytes("lib/2012/05/06/ALONE/band1_image.bin", "x"));
    // The record names LISTED by its storage path. Its marker speaks of an ended process, as
    // GONE's does, but the list wins: the folder stays and only the marker is removed.
    QVERIFY(Fixture::writeBytes("lib/product_list.csv",
                                "header\n20,LISTED.h5,,,TALIR2,CAI2,3,1,-999,1,6,CLDD,lib/2011/01/02/LISTED,x,\n"));

    ProductMng lib;
    QVERIFY(lib.init("param", "lib"));
    QVERIFY(lib.ReadListFile());
    QCOMPARE(lib.products.size(), 1);
    for (const Folder &f : folders) {
        QCOMPARE(QFileInfo::exists(f.dir), f.stays);
        // The comparison covers the names and their order. LIVE, BROKEN and SHALLOW must keep
        // their markers: the owner still runs, the text cannot be read as a marker, or the folder
        // lies one date level too high. NOMARK has none and is left as it is.
        if (f.stays)
            QCOMPARE(Fixture::entriesOf(f.dir), f.left);
    }
    // ALONE was the only folder of its year, so day, month and year are emptied in turn and go
    // with it, while 2011 keeps the folders checked above.
    QVERIFY(!QFileInfo::exists("lib/2012"));
    sleeper.kill();
    sleeper.waitForFinished();
}

int main(int argc, char **argv)
{
    // One executable is both test and child: with the variable set it runs stagingChild, otherwise
    // the test class.
    return Fixture::testOrChildMain<TstDamagedProducts>(argc, argv, "PLUMAR_STAGING_CHILD", stagingChild);
}

#include "tst_damagedproducts.moc"
