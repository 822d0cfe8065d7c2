// Camera pictures of spectrometer level 1B files written as JPEG files into
// the current directory: FTS-1 pictures cut out of one byte array, FTS-2
// rasters compressed; and the refusals of damaged or hostile files.

#include "FtsFixture.h"
#include "StdoutCapture.h"

#include "tlk_fts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace Fixture;

namespace {

// A missing file and an empty one both give an empty array, so a comparison with real picture
// bytes fails in either case.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A test writes a product file, opens it and asks for a picture by its number, counted from 1. It
// then checks the return code, the report lines on standard output and what appeared in the
// storage directory. That directory is the current one during a test, because the functions under
// test write to relative names.
class TstFtsCamera : public QObject
{
    Q_OBJECT

private:
    QString m_base;
    // Each test extracts into a fresh directory below a fresh parent, so
    // that a file written outside the extraction directory shows.
    std::unique_ptr<QTemporaryDir> m_parent;
    // Current directory while a test runs; relative names in the tests resolve here.
    QString m_work;
    // The same path is used by each test, which writes its own content there before opening it.
    QString m_product;

    // The System flag adds devices, sockets and dangling links to the listing, so leftovers of
    // that kind are noticed as well.
    QStringList workEntries() const { return QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }
    QStringList parentEntries() const { return QDir(m_parent->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fts1AllPictures();
    void fts1Offsets_data();
    void fts1Offsets();
    void fts1Refusals_data();
    void fts1Refusals();
    void fts1Names_data();
    void fts1Names();
    void fts1WriteFailureLeavesNoFile();
    void fts1Overwrites();

    void fts2AllPictures();
    void fts2LargeRaster();
    void fts2Refusals_data();
    void fts2Refusals();
    void fts2WriteFailureLeavesNoFile();
};

void TstFtsCamera::initTestCase()
{
    m_base = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(QDir().mkpath(m_base));
}

void TstFtsCamera::init()
{
    m_parent = std::make_unique<QTemporaryDir>(m_base + QStringLiteral("/run-XXXXXX"));
    QVERIFY(m_parent->isValid());
    m_work = m_parent->path() + QStringLiteral("/storage");
    QVERIFY(QDir().mkpath(m_work));
    // The product file lives beside the storage directory, not in it.
    m_product = m_base + QStringLiteral("/product.h5");
    QVERIFY(QDir::setCurrent(m_work));
}

void TstFtsCamera::cleanup()
{
    // Leaves the directory before it is deleted; otherwise the process would stand in a directory
    // that no longer exists.
    QDir::setCurrent(m_base);
    // Destroying the QTemporaryDir deletes the whole tree, with whatever the test left in it.
    m_parent.reset();
}

void TstFtsCamera::fts1AllPictures()
{
    Fts1L1BSpec spec;
    spec.pictures = defaultFts1Pictures();
    QVERIFY(writeFts1L1B(m_product, spec));
    OpenProduct f(m_product);
    // Width and height of the three default pictures. All differ, so a picture taken from the
    // wrong place would show.
    const int sizes[3][2] = {{24, 16}, {16, 32}, {40, 8}};
    for (int k = 0; k < 3; ++k) {
        StdoutCapture capture;
        QCOMPARE(tlk_fts1_readcam(f.id(), k + 1), 0);
        // A successful call prints nothing.
        QVERIFY(capture.take().isEmpty());
        const QString name = spec.pictures[size_t(k)].time + QStringLiteral(".jpg");
        // The stored bytes, unchanged, and a picture of the right size and colours.
        QCOMPARE(readAll(name), spec.pictures[size_t(k)].jpeg);
        RgbPicture decoded;
        QVERIFY(decodeJpegFile(name, decoded));
        QCOMPARE(decoded.width, sizes[k][0]);
        QCOMPARE(decoded.height, sizes[k][1]);
        QVERIFY(quadrantsMatch(decoded, quadrantColours(k)));
    }
    QCOMPARE(workEntries().size(), 3);
}

void TstFtsCamera::fts1Offsets_data()
{
    QTest::addColumn<QVector<int>>("sizes");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");

    // The offset is the sum of the sizes before the picture, 100 + 250 = 350, and the size is its
    // own entry.
    QTest::newRow("third") << QVector<int>{100, 250, 80} << 3 << 0 << 350 << 80;
    QTest::newRow("first") << QVector<int>{100, 250, 80} << 1 << 0 << 0 << 100;
    QTest::newRow("beyond the sizes") << QVector<int>{100, 250, 80} << 4 << -808 << -1 << -1;
    QTest::newRow("negative size before") << QVector<int>{100, -50, 80} << 3 << -808 << -1 << -1;
    QTest::newRow("negative size itself") << QVector<int>{100, 250, -80} << 3 << -808 << -1 << -1;
    // The offset INT_MAX still fits an int, but the picture's end, ten bytes further, does not.
    // The end has to be part of the overflow check.
    QTest::newRow("sum overflows") << QVector<int>{INT_MAX, 10} << 2 << -808 << -1 << -1;
    // Only entries up to the requested one count, so a bad size further on does not stop the first
    // picture.
    QTest::newRow("size after a bad one") << QVector<int>{100, -50, 80} << 1 << 0 << 0 << 100;
}

void TstFtsCamera::fts1Offsets()
{
    QFETCH(QVector<int>, sizes);
    QFETCH(int, number);
    QFETCH(int, expected);
    QFETCH(int, offset);
    QFETCH(int, size);
    {
        // The inner block closes the file after writing, before OpenProduct opens it for reading.
        H5File f(m_product);
        QVERIFY(f.write<int32_t>("/CAM/fileSize_CAM", {hsize_t(sizes.size())}, std::vector<int32_t>(sizes.begin(), sizes.end())));
    }
    OpenProduct f(m_product);
    // On refusal both outputs must keep this start value, which is why the failing rows expect -1.
    int gotOffset = -1;
    int gotSize = -1;
    StdoutCapture capture;
    QCOMPARE(tlk_fts1_sizecam(&gotOffset, &gotSize, f.id(), "/CAM/fileSize_CAM", number), expected);
    const QStringList lines = withoutLineNumbers(capture.takeLines());
    QCOMPARE(gotOffset, offset);
    QCOMPARE(gotSize, size);
    if (expected != 0)
        QCOMPARE(lines, QStringList{"/CAM/fileSize_CAM : readi4s error." + reportAt("../tlk/src/tlk_fts1_sizecam")});
}

// The damage word tells fts1Refusals what to break, and an empty one leaves the product intact.
// The expected lines run from the function that found the fault to tlk_fts1_readcam.
void TstFtsCamera::fts1Refusals_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("lines"); // %1: the file identifier

    const QString self = reportAt("../tlk/src/tlk_fts1_readcam");
    const QString num = reportAt("../tlk/src/tlk_fts_check_num");
    QTest::newRow("number 0") << "" << 0 << -1 << QStringList{"0 : observation point number error." + num, "-603" + self};
    QTest::newRow("above count") << "" << 4 << -1 << QStringList{"4 : observation point number error." + num, "-603" + self};
    QTest::newRow("level 1A") << "level" << 1 << -1
        << QStringList{"%1 : Invalid file_id." + reportAt("../tlk/src/tlk_fts1_check_fileid"), "-506" + self};
    // The file claims five pictures, so number 4 passes the count check and is stopped only when
    // its size is looked up among three entries.
    QTest::newRow("count above sizes") << "count" << 4 << -1
        << QStringList{"/CAM/fileSize_CAM : readi4s error." + reportAt("../tlk/src/tlk_fts1_sizecam"), "-808" + self};
    QTest::newRow("picture past the data") << "shortData" << 3 << -805
        << QStringList{"/CAM/data_CAM : readi1u error." + self};
    QTest::newRow("huge size") << "hugeSize" << 2 << -805 << QStringList{"/CAM/data_CAM : readi1u error." + self};
    QTest::newRow("fewer names than pictures") << "fewNames" << 3 << -1
        << QStringList{"/CAM/time_CAM : readchar error." + reportAt("../tlk/src/tlk_fts_savefilename"), "-812" + self};
}

void TstFtsCamera::fts1Refusals()
{
    QFETCH(QString, damage);
    QFETCH(int, number);
    QFETCH(int, expected);
    QFETCH(QStringList, lines);
    Fts1L1BSpec spec;
    spec.pictures = defaultFts1Pictures();
    if (damage == "level")
        spec.fileIdentifier = QStringLiteral("TALIRTFTS0001201001020123456_1ASWIRTIR");
    if (damage == "count")
        spec.numPointsCAM = 5;
    if (damage == "shortData") {
        // Joins the three pictures as they would be stored and cuts ten bytes off the end, so the
        // third one reaches past the data.
        for (const Fts1Picture &p : spec.pictures)
            spec.cameraData.append(p.jpeg);
        spec.cameraData.chop(10);
    }
    // The first size plus INT_MAX / 2 still fits an int, so the size lookup accepts it and the
    // refusal has to come from reading the data, hence -805 and not -808.
    if (damage == "hugeSize")
        spec.fileSizes = {int32_t(spec.pictures[0].jpeg.size()), INT_MAX / 2, 10};
    QVERIFY(writeFts1L1B(m_product, spec));
    if (damage == "fewNames") {
        const hid_t type = H5Tcopy(H5T_C_S1);
        H5Tset_size(type, 8);
        // Two fields of eight bytes: the written null ends the first, and the literal's own
        // closing null completes the second.
        const char names[] = "picture\0second_";
        const bool ok = rewriteRaw(m_product, "/CAM/time_CAM", type, type, {2}, names);
        // Closed before the check, because QVERIFY leaves the function on failure and the type
        // would stay open.
        H5Tclose(type);
        QVERIFY(ok);
    }
    OpenProduct f(m_product);
    StdoutCapture capture;
    QCOMPARE(tlk_fts1_readcam(f.id(), number), expected);
    QStringList got = withoutLineNumbers(capture.takeLines());
    QStringList want;
    // The file identifier is known only once the product is open, so it is filled in here and not
    // in the table.
    for (const QString &l : lines)
        want << (l.contains("%1") ? l.arg(qlonglong(f.id())) : l);
    // Only the last lines are compared, so other output may come before the expected report.
    QCOMPARE(got.mid(got.size() - want.size()), want);
    QVERIFY2(workEntries().isEmpty(), qPrintable(workEntries().join(' ')));
}

void TstFtsCamera::fts1Names_data()
{
    // Time tags become file names: only plain names that fit the name
    // buffer are taken.
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "20100102_030405_678" << true;
    // With ".jpg" and the closing null, 27 characters take 32 bytes; 28 would take 33 and are
    // refused below.
    QTest::newRow("27 characters") << QString(27, 'a') << true;
    QTest::newRow("dashes") << "2010-01-02-03-04-05" << true;
    QTest::newRow("28 characters") << QString(28, 'a') << false;
    QTest::newRow("parent directory") << "../escaped" << false;
    QTest::newRow("two levels up") << "../../escaped" << false;
    QTest::newRow("sub directory") << "sub/picture" << false;
    QTest::newRow("dots only") << ".." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank inside") << "2010 01 02" << false;
    QTest::newRow("time with colons") << "03:04:05" << false;
}

void TstFtsCamera::fts1Names()
{
    QFETCH(QString, time);
    QFETCH(bool, accepted);
    // The sub directory exists, so a refusal of "sub/picture" comes from the name and not from a
    // missing directory.
    QVERIFY(QDir(m_work).mkpath(QStringLiteral("sub")));
    Fts1L1BSpec spec;
    spec.pictures = defaultFts1Pictures();
    spec.pictures[0].time = time;
    // The field is wide enough for the 28-character name, so the file holds it whole and its
    // length is judged by the reader.
    spec.timeWidth = 32;
    QVERIFY(writeFts1L1B(m_product, spec));
    OpenProduct f(m_product);
    StdoutCapture capture;
    const int ret = tlk_fts1_readcam(f.id(), 1);
    const QStringList lines = withoutLineNumbers(capture.takeLines());
    if (accepted) {
        QCOMPARE(ret, 0);
        QCOMPARE(readAll(time + QStringLiteral(".jpg")), spec.pictures[0].jpeg);
        return;
    }
    QCOMPARE(ret, -1);
    QCOMPARE(lines, (QStringList{"/CAM/time_CAM : readchar error." + reportAt("../tlk/src/tlk_fts_savefilename"),
                                 "-812" + reportAt("../tlk/src/tlk_fts1_readcam")}));
    // Nothing written anywhere: not here, not in sub, not beside the storage
    // directory.
    QCOMPARE(workEntries(), QStringList{"sub"});
    QVERIFY(QDir(m_work + "/sub").isEmpty());
    // A picture named "../escaped" would land here, beside the storage directory.
    QCOMPARE(parentEntries(), QStringList{"storage"});
    // Two levels up from the storage directory is m_base, where "../../escaped" would have ended
    // up.
    QVERIFY(!QFile::exists(m_base + "/escaped.jpg"));
}

void TstFtsCamera::fts1WriteFailureLeavesNoFile()
{
    Fts1L1BSpec spec;
    spec.pictures = defaultFts1Pictures();
    QVERIFY(writeFts1L1B(m_product, spec));
    const QString name = spec.pictures[1].time + QStringLiteral(".jpg");
    // The picture's name leads to a device that refuses every byte.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), name));
    // The link can be opened like a normal file, so the failure comes when bytes are written, not
    // at opening.
    OpenProduct f(m_product);
    StdoutCapture capture;
    QCOMPARE(tlk_fts1_readcam(f.id(), 2), -1);
    const QStringList lines = withoutLineNumbers(capture.takeLines());
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].endsWith(" : File write error." + reportAt("../tlk/src/tlk_fts1_dumpcam")), qPrintable(lines[0]));
    QCOMPARE(lines[1], "-103" + reportAt("../tlk/src/tlk_fts1_readcam"));
    // The failed output is removed by its name, which takes away the link.
    QVERIFY(workEntries().isEmpty());

    // A directory in the way: the file cannot be created at all.
    QVERIFY(QDir(m_work).mkdir(name));
    StdoutCapture again;
    QCOMPARE(tlk_fts1_readcam(f.id(), 2), -1);
    QCOMPARE(withoutLineNumbers(again.takeLines()),
             (QStringList{name + " : File open error." + reportAt("../tlk/src/tlk_fts1_dumpcam"),
                          "-101" + reportAt("../tlk/src/tlk_fts1_readcam")}));
}

void TstFtsCamera::fts1Overwrites()
{
    Fts1L1BSpec spec;
    spec.pictures = defaultFts1Pictures();
    QVERIFY(writeFts1L1B(m_product, spec));
    const QString name = spec.pictures[2].time + QStringLiteral(".jpg");
    // The old content is replaced, not written over in part: a leftover tail of these bytes would
    // break the comparison.
    QVERIFY(writeBytes(name, QByteArray(5000, 'x')));
    OpenProduct f(m_product);
    QCOMPARE(tlk_fts1_readcam(f.id(), 3), 0);
    QCOMPARE(readAll(name), spec.pictures[2].jpeg);
}

void TstFtsCamera::fts2AllPictures()
{
    Fts2L1BSpec spec;
    spec.kind = 'C';
    spec.pictures = defaultFts2Pictures(); // identifiers 7, 42, 3
    QVERIFY(writeFts2L1B(m_product, spec));
    OpenProduct f(m_product);
    const int sizes[3][2] = {{20, 12}, {8, 24}, {30, 10}};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(tlk_fts2_readcam(f.id(), k + 1), 0);
        // The call takes the position, while the file is named after the sounding identifier, so
        // position 2 gives 42.jpg.
        const QString name = QString::number(spec.pictures[size_t(k)].soundingId) + QStringLiteral(".jpg");
        RgbPicture decoded;
        QVERIFY2(decodeJpegFile(name, decoded), qPrintable(name));
        QCOMPARE(decoded.width, sizes[k][0]);
        QCOMPARE(decoded.height, sizes[k][1]);
        // These pictures are compressed on writing, so colours are compared by quadrant and not
        // byte by byte as for FTS-1.
        QVERIFY(quadrantsMatch(decoded, quadrantColours(k)));
    }
    // Named by sounding identifier, not by position.
    QStringList names = workEntries();
    names.sort();
    // The names sort as text, which puts 42 before 7.
    QCOMPARE(names, (QStringList{"3.jpg", "42.jpg", "7.jpg"}));
}

void TstFtsCamera::fts2LargeRaster()
{
    // A camera-sized raster [480][640][3]: a 640 x 480 JPEG.
    Fts2L1BSpec spec;
    spec.kind = 'C';
    spec.pictures = {Fts2Picture::fromPicture(1234, makeNumberedPicture(4, 640, 480))};
    QVERIFY(writeFts2L1B(m_product, spec));
    OpenProduct f(m_product);
    QCOMPARE(tlk_fts2_readcam(f.id(), 1), 0);
    RgbPicture decoded;
    QVERIFY(decodeJpegFile("1234.jpg", decoded));
    QCOMPARE(decoded.width, 640);
    QCOMPARE(decoded.height, 480);
    QVERIFY(quadrantsMatch(decoded, quadrantColours(4), 4));
}

void TstFtsCamera::fts2Refusals_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("lines"); // %1: the file identifier

    const QString self = reportAt("../tlk/src/tlk_fts2_readcam");
    const QString num = reportAt("../tlk/src/tlk_fts_check_num");
    const QString dump = reportAt("../tlk/src/tlk_fts2_dumpcam");
    QTest::newRow("SWIR granule") << "swir" << 1 << -1
        << QStringList{"%1 : Invalid file_id." + reportAt("../tlk/src/tlk_fts2_check_fileid"), "-506" + self};
    QTest::newRow("number 0") << "" << 0 << -1 << QStringList{"0 : observation point number error." + num, "-603" + self};
    QTest::newRow("above count") << "" << 4 << -1 << QStringList{"4 : observation point number error." + num, "-603" + self};
    // Three images are counted but only two identifiers are stored. Here tlk_fts2_readcam itself
    // reports the number and returns -603, whereas a number outside the count is reported by
    // tlk_fts_check_num and returns -1.
    QTest::newRow("count above identifiers") << "fewIds" << 3 << -603
        << QStringList{"3 : observation point number error." + self};
    QTest::newRow("raster rank 2") << "rank2" << 1 << -805
        << QStringList{"/CAMData/CAM_Image/image_CAM_0007 : readi1u error." + self};
    QTest::newRow("four components") << "rgba" << 1 << -1 << QStringList{"4 : CAM data dump error." + dump, "-640" + self};
    QTest::newRow("one component") << "grey" << 1 << -1 << QStringList{"1 : CAM data dump error." + dump, "-640" + self};
    // The dataset name is built from the identifier, padded to four digits: the second picture has
    // identifier 42 and is sought as image_CAM_0042.
    QTest::newRow("no raster for the identifier") << "noRaster" << 2 << -805
        << QStringList{"/CAMData/CAM_Image/image_CAM_0042 : readi1u error." + self};
}

void TstFtsCamera::fts2Refusals()
{
    QFETCH(QString, damage);
    QFETCH(int, number);
    QFETCH(int, expected);
    QFETCH(QStringList, lines);
    Fts2L1BSpec spec;
    spec.kind = damage == "swir" ? 'S' : 'C';
    spec.pictures = defaultFts2Pictures();
    if (damage == "fewIds") {
        spec.soundingIdCount = 2;
    }
    // The three false shapes hold as many bytes as the true raster, 12 * 20 * 3 = 720: 12 * 60, 12
    // * 15 * 4 and 12 * 60 * 1. Only the shape can give them away, not the amount of data.
    if (damage == "rank2")
        spec.pictures[0].dims = {12, 60};
    if (damage == "rgba") {
        spec.pictures[0].dims = {12, 15, 4};
    }
    if (damage == "grey")
        spec.pictures[0].dims = {12, 60, 1};
    QVERIFY(writeFts2L1B(m_product, spec));
    if (spec.kind == 'S') {
        // A SWIR granule carrying camera datasets is still refused.
        QVERIFY(rewriteDataset<int32_t>(m_product, "/CAMData/numImages_CAM", {1}, {3}));
    }
    if (damage == "noRaster") {
        const hid_t file = H5Fopen(QFile::encodeName(m_product).constData(), H5F_ACC_RDWR, H5P_DEFAULT);
        QVERIFY(file >= 0);
        // Removes the link to the raster while its identifier stays in the list, so the lookup
        // leads nowhere.
        QVERIFY(H5Ldelete(file, "/CAMData/CAM_Image/image_CAM_0042", H5P_DEFAULT) >= 0);
        H5Fclose(file);
    }
    OpenProduct f(m_product);
    StdoutCapture capture;
    QCOMPARE(tlk_fts2_readcam(f.id(), number), expected);
    const QStringList got = withoutLineNumbers(capture.takeLines());
    QStringList want;
    for (const QString &l : lines)
        want << (l.contains("%1") ? l.arg(qlonglong(f.id())) : l);
    QCOMPARE(got.mid(got.size() - want.size()), want);
    QVERIFY2(workEntries().isEmpty(), qPrintable(workEntries().join(' ')));
}

void TstFtsCamera::fts2WriteFailureLeavesNoFile()
{
    Fts2L1BSpec spec;
    spec.kind = 'C';
    spec.pictures = defaultFts2Pictures();
    QVERIFY(writeFts2L1B(m_product, spec));
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), QStringLiteral("42.jpg")));
    OpenProduct f(m_product);
    StdoutCapture capture;
    QCOMPARE(tlk_fts2_readcam(f.id(), 2), -1);
    const QStringList lines = withoutLineNumbers(capture.takeLines());
    // Other lines may come before the report, so only the last two are examined.
    QVERIFY(lines.size() >= 2);
    QVERIFY2(lines[lines.size() - 2].endsWith(" : CAM data dump error." + reportAt("../tlk/src/tlk_fts2_dumpcam")),
             qPrintable(lines.join('\n')));
    QCOMPARE(lines.last(), "-640" + reportAt("../tlk/src/tlk_fts2_readcam"));
    QVERIFY(workEntries().isEmpty());

    // The process goes on, and the next picture is written.
    QCOMPARE(tlk_fts2_readcam(f.id(), 3), 0);
    // One failed picture leaves nothing behind that would hinder the next.
    QCOMPARE(workEntries(), QStringList{"3.jpg"});
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstFtsCamera)
#include "tst_fts_camera.moc"
