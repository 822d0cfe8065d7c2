// The second-satellite imager cloud discrimination product (type 20):
// catalogue values and display items, the test bits of a word, the eight
// cloud test images of the two views, views without samples, the read
// failures, the positions checked against the counts, a cancel, and the
// library's registration and reload.

#include "TalirData/T2L2CAICLDDProductInfo.h"
#include "widgets/ProgressThreadDialog.h"

#include "Cai2ImgTestSupport.h"
#include "T2L2CLDDFixture.h"

#include <QtTest>

using TalirData::T2L2CAICLDDProductInfo;
using namespace Cai2ImgTest;

namespace {

// The progress values expected of a read that runs to its end. Reads that fail stop earlier:
// readFailures_data lists the shorter runs, and cancelBeforeTheImages stops at the 39 named here.
const QVector<int> FULL_PROGRESS = Fixture::readProgress({25, 39, 69});

// The order carries meaning: index f is a forward item when f < 4 and a backward one otherwise,
// and f % 4 + 1 is its test number. Index 6 is thus test 3 of the backward view. Moving an entry
// breaks the index arithmetic in the tests below.
const QStringList ITEMS{QString::fromUtf8("太陽光反射率(前方視)"), QString::fromUtf8("太陽光反射率比(前方視)"),
                        QString::fromUtf8("NDVI(前方視)"),         QString::fromUtf8("砂漠域(前方視)"),
                        QString::fromUtf8("太陽光反射率(後方視)"), QString::fromUtf8("太陽光反射率比(後方視)"),
                        QString::fromUtf8("NDVI(後方視)"),         QString::fromUtf8("砂漠域(後方視)")};
// Parallel to ITEMS: the file at an index belongs to the item at the same index, so the two lists
// must change together.
const QStringList FILES{"result1_fwd.bin", "result2_fwd.bin", "result3_fwd.bin", "result4_fwd.bin",
                        "result1_bwd.bin", "result2_bwd.bin", "result3_bwd.bin", "result4_bwd.bin"};

using Counts = QMap<QString, int>;

// A view of 3 lines of 4 pixels and one of 2 lines of 5, on points of the
// global grid 0.3 degree apart.
Fixture::T2L2CLDDProduct product()
{
    // The two views differ in both line and pixel count and lie far apart on the globe, so a
    // mix-up of views, or of lines with pixels, shows in the results.
    Fixture::T2L2CLDDProduct p;
    p.forward = {4, 3, 36.0, 35.4, 139.0, 139.9, {}, {}};
    // Here the steps are 0.3 / 1 for the latitude and 1.2 / 4 for the longitude, again 0.3 degree.
    p.backward = {5, 2, -20.0, -20.3, -60.0, -58.8, {}, {}};
    return p;
}

// The value of test t (1 to 4) of a word, from the bits as the product
// defines them.
unsigned char testOf(int word, int t)
{
    // Bit 0 outranks the test bits: a word with it set gives 0 for all four tests, whatever bits
    // 24 to 27 hold.
    if (word & 1)
        return 0;
    // Test 1 looks at bit 24 and test 4 at bit 27. For 0x82000000, bits 31 and 25 are set, so test
    // 2 gives 16 and the other three give 1. The cast to unsigned keeps the mask plain for
    // negative words.
    return (quint32(word) & (1u << (23 + t))) ? 16 : 1;
}

} // namespace

// Most tests build a product in memory, alter its counts, words or extents, write it to a file and
// read it back through the record under test. The results are then compared with values worked out
// from the same in-memory product. A slot ending in _data supplies the rows of the slot it is
// named after.
class TstT2L2CAICLDDProduct : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before any other slot; if it fails, the tests are not run.
    void initTestCase() { QVERIFY(m_ws.setUp()); }
    // Called before every test function and again before every data row, so each row starts with
    // its own startFunction call.
    void init() { QVERIFY(m_ws.startFunction()); }
    void constructorValues();
    void initFromFileName_data();
    void initFromFileName();
    void wordBits_data();
    void wordBits();
    void outputFiles();
    void writesEightImages();
    void viewsWithoutSamples_data();
    void viewsWithoutSamples();
    void readFailures_data();
    void readFailures();
    void wordsOfNoValue_data();
    void wordsOfNoValue();
    void wordListsOfOtherLengths_data();
    void wordListsOfOtherLengths();
    void positionsMustAgreeWithTheCounts_data();
    void positionsMustAgreeWithTheCounts();
    void cancelBeforeTheImages();
    void registersAndReloads_data();
    void registersAndReloads();

private:
    // Writes p under a CLDD file name and returns a record initialised on that file, or null when
    // writing fails. QVERIFY cannot be used in here because it returns without a value, so the
    // callers check the pointer instead.
    std::unique_ptr<T2L2CAICLDDProductInfo> record(const Fixture::T2L2CLDDProduct &p)
    {
        const QString path = m_ws.input(Fixture::t2CaiL2FileName("CLDD"));
        if (!Fixture::writeT2L2CLDD(path, p))
            return nullptr;
        return initialised(std::make_unique<T2L2CAICLDDProductInfo>(), path);
    }
    // Shared by all tests: setUp runs once and startFunction before each row, and the input paths
    // come from it.
    Workspace m_ws;
};

// Needs no file: it checks what the constructor alone sets.
void TstT2L2CAICLDDProduct::constructorValues()
{
    T2L2CAICLDDProductInfo r;
    QCOMPARE(int(r.ProductType), 20);
    QCOMPARE(r.code, QStringLiteral("CLDD"));
    checkImagerLevel2(r, ITEMS);
    QCOMPARE(r.dispItem, QString::fromUtf8("太陽光反射率(前方視)"));
    // The conversion compiles only while the record derives from ProductInfo; the cast then checks
    // at run time that the CAI level 2 class is among its bases too.
    TalirData::ProductInfo *base = &r;
    QVERIFY(dynamic_cast<TalirData::T2L2CAIProductInfo *>(base));
}

void TstT2L2CAICLDDProduct::initFromFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pass");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("storage");
    // Pass 987 and frame 65 differ from each other and from 0, so swapped or unread fields are
    // noticed.
    const QString plain = Fixture::t2CaiL2FileName("CLDD", "20191130", 987, 65);
    QTest::newRow("pass and frame") << plain << 987 << 65 << "lib/2019/11/30/" + plain.left(plain.indexOf('.'));
    QString letters = plain;
    // Both replacements keep the length, so the other fields of the name stay where they are.
    // "p1x" and "-3a" each hold a digit, yet the expected numbers are 0: a field that is not a
    // number throughout is not read in part.
    letters.replace(23, 3, "p1x").replace(26, 3, "-3a");
    QTest::newRow("no digits: 0") << letters << 0 << 0 << "lib/2019/11/30/" + letters.left(letters.indexOf('.'));
}

// No product file is written here: the type, pass, frame and storage directory all have to come
// from the name and the base directory.
void TstT2L2CAICLDDProduct::initFromFileName()
{
    QFETCH(QString, name);
    QFETCH(int, pass);
    QFETCH(int, frame);
    QFETCH(QString, storage);
    QCOMPARE(TalirData::CommonUtil::judgeProdType(name), TalirData::T2L2CAI_CLDD);
    T2L2CAICLDDProductInfo r;
    r.fileName = name;
    r.saveBaseDir = QStringLiteral("lib");
    QCOMPARE(r.init(), 0);
    QCOMPARE(r.pass, pass);
    QCOMPARE(r.frameNum, frame);
    QCOMPARE(r.scene, -999);
    QCOMPARE(r.storagePath, storage);
    // The storage path is relative, so the directory is looked for under the current directory.
    QVERIFY(QFileInfo(storage).isDir());
}

void TstT2L2CAICLDDProduct::wordBits_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QVector<int>>("tests");
    // One set bit must change one test and leave the other three at 1.
    QTest::newRow("bit 24 only") << (1 << 24) << QVector<int>{16, 1, 1, 1};
    QTest::newRow("bits 24 to 27") << (0xF << 24) << QVector<int>{16, 16, 16, 16};
    // All four test bits are set beside bit 0, which shows that bit 0 wins.
    QTest::newRow("untested") << (1 | (0xF << 24)) << QVector<int>{0, 0, 0, 0};
    QTest::newRow("zero") << 0 << QVector<int>{1, 1, 1, 1};
    QTest::newRow("bit 27 only") << (1 << 27) << QVector<int>{1, 1, 1, 16};
    // Sets bits 1 to 23, which is everything below the test bits except bit 0.
    QTest::newRow("other bits change nothing") << int(0x00FFFFFE) << QVector<int>{1, 1, 1, 1};
    // A negative word with bit 0 clear is a tested pixel like any other.
    QTest::newRow("negative") << int(0x82000000u) << QVector<int>{1, 16, 1, 1};
    // All 32 bits are set, so bit 0 decides here as well, in spite of the sign.
    QTest::newRow("negative untested") << int(0xFFFFFFFFu) << QVector<int>{0, 0, 0, 0};
}

// The expected values are literals, not results of testOf, so the bit rule is checked here
// independently of the helper that the image tests rely on.
void TstT2L2CAICLDDProduct::wordBits()
{
    QFETCH(int, word);
    QFETCH(QVector<int>, tests);
    // Tests are numbered from 1 while the expected list starts at 0, hence the t - 1.
    for (int t = 1; t <= 4; ++t)
        QCOMPARE(int(T2L2CAICLDDProductInfo::testValue(word, t)), tests[t - 1]);
}

// The storage path is set by hand, so the naming is checked without init or a file.
void TstT2L2CAICLDDProduct::outputFiles()
{
    T2L2CAICLDDProductInfo r;
    r.storagePath = QStringLiteral("lib/2019/06/01/X");
    for (int p = 0; p < ITEMS.size(); ++p)
        QCOMPARE(r.getOutputFilePath(ITEMS[p]), "lib/2019/06/01/X/" + FILES[p]);
    // Spells out one pair in full, as an anchor that does not depend on the two lists above.
    QCOMPARE(r.getOutputFilePath(QString::fromUtf8("NDVI(後方視)")), QStringLiteral("lib/2019/06/01/X/result3_bwd.bin"));
    // An item name without its view matches nothing and gives an empty path.
    QVERIFY(r.getOutputFilePath(QStringLiteral("NDVI")).isEmpty());
    // Without a storage path even a known item must give an empty path, not one that starts at the
    // root.
    r.storagePath.clear();
    QVERIFY(r.getOutputFilePath(ITEMS[6]).isEmpty());
}

void TstT2L2CAICLDDProduct::writesEightImages()
{
    const Fixture::T2L2CLDDProduct p = product();
    auto r = record(p);
    QVERIFY(r);
    const Run run = readProduct(*r);
    QCOMPARE(run.result, 0);
    QCOMPARE(run.progress, FULL_PROGRESS);
    QCOMPARE(r->m_lineFwd, 3);
    QCOMPARE(r->m_pixelFwd, 4);
    QCOMPARE(r->m_lineBwd, 2);
    QCOMPARE(r->m_pixelBwd, 5);
    QCOMPARE(r->startDate, QStringLiteral("2019/06/01 03:04:05.678"));
    // The expected names are sorted because entries are compared as an ordered list. An extra file
    // in the directory fails this as much as a missing one.
    QStringList files = FILES;
    files.sort();
    QCOMPARE(entries(r->storagePath), files);
    QVERIFY(r->m_cloudFwd.isEmpty() && r->m_latFwd.isEmpty());

    // Sample 5 of the forward view (line 1, column 1).
    QCOMPARE(p.forward.latitude(5), 35.7f);
    QCOMPARE(p.forward.longitude(5), 139.3f);
    for (int f = 0; f < FILES.size(); ++f) {
        const Fixture::GridImage image = Fixture::readGridImage(r->getOutputFilePath(ITEMS[f]));
        QVERIFY(image.ok);
        // One value for each cell of a global grid of 0.1 degree: 360 / 0.1 = 3600 columns and 180
        // / 0.1 = 1800 rows.
        QCOMPARE(image.declared, quint32(3600 * 1800));
        const QVector<unsigned char> v = image.values<unsigned char>();
        const bool fwd = f < 4;
        // For f = 6 this gives t = 3, and fwd is false: the third test of the backward view.
        const int t = f % 4 + 1;
        const Fixture::Cai2Swath &own = fwd ? p.forward : p.backward;
        const Fixture::Cai2Swath &other = fwd ? p.backward : p.forward;
        // Counts the samples whose expected value is not 0; it sets the bounds for the number of
        // filled cells below.
        qsizetype tested = 0;
        for (int i = 0; i < own.samples(); ++i) {
            const unsigned char want = testOf(p.wordOf(fwd, i), t);
            QCOMPARE(int(v[cellOf(own.latitude(i), own.longitude(i))]), int(want));
            tested += want != 0;
        }
        // The places of the other view must be empty, which catches an image filled from the wrong
        // view's words or positions.
        for (int i = 0; i < other.samples(); ++i)
            QCOMPARE(int(v[cellOf(other.latitude(i), other.longitude(i))]), 0);
        // Only 16 and 1 where there is data.
        const qsizetype data = std::count_if(v.begin(), v.end(), [](unsigned char x) { return x != 0; });
        // Lets every tested sample fill from one to four cells. The lower bound holds because
        // samples 0.3 degree apart are three cells apart and never share one. With 12 tested
        // samples, 12 to 48 cells may be filled.
        QVERIFY(data >= tested && data <= 4 * tested);
        // Cells of 16 and cells of 1 must add up to all filled cells, so a third value anywhere in
        // the grid fails.
        QCOMPARE(std::count(v.begin(), v.end(), 16) + std::count(v.begin(), v.end(), 1), data);
    }
}

void TstT2L2CAICLDDProduct::viewsWithoutSamples_data()
{
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<bool>("emptyBackward"); // the backward lists hold nothing at all
    QTest::addColumn<int>("result");
    // The count is 0 while the lists still hold their ten samples: the count decides whether a
    // view has samples.
    QTest::newRow("backward no lines") << Counts{{"/FrameAttribute/numLine_BWD", 0}} << false << 0;
    // A negative count is treated like 0 and not as a read failure.
    QTest::newRow("backward negative pixels") << Counts{{"/FrameAttribute/numPixel_BWD", -5}} << false << 0;
    QTest::newRow("backward empty") << Counts{{"/FrameAttribute/numLine_BWD", 0}} << true << 0;
    // With neither view placing a sample there is nothing to show.
    QTest::newRow("neither view")
        << Counts{{"/FrameAttribute/numLine_BWD", 0}, {"/FrameAttribute/numPixel_FWD", 0}} << false
        << int(TalirData::RESULT_NO_POSITION);
}

void TstT2L2CAICLDDProduct::viewsWithoutSamples()
{
    QFETCH(Counts, counts);
    QFETCH(bool, emptyBackward);
    QFETCH(int, result);
    Fixture::T2L2CLDDProduct p = product();
    // Replaces the named count datasets; the lists are still written from the swaths.
    p.counts = counts;
    if (emptyBackward)
        p.backward.lines = 0;
    auto r = record(p);
    QVERIFY(r);
    QCOMPARE(readProduct(*r).result, result);
    if (result != 0)
        return;
    // A view without samples still gets its four files, at full size and filled with 0.
    for (int f = 4; f < 8; ++f) {
        const QVector<unsigned char> v = gridValues<unsigned char>(r->getOutputFilePath(ITEMS[f]));
        QCOMPARE(v.size(), 3600 * 1800);
        QCOMPARE(std::count(v.begin(), v.end(), 0), qsizetype(3600 * 1800));
    }
    // Guards against a run that writes nothing but zeros for both views.
    const QVector<unsigned char> fwd = gridValues<unsigned char>(r->getOutputFilePath(ITEMS[0]));
    QVERIFY(std::count(fwd.begin(), fwd.end(), 0) < qsizetype(3600 * 1800));
}

void TstT2L2CAICLDDProduct::readFailures_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("result");
    QTest::addColumn<QVector<int>>("progress");
    // The last value of each list tells how far a read gets. A bad date stops it at 21, a missing
    // position list at 22, and counts or words that cannot be used at 25, before any image.
    const QVector<int> dates{20, 21};
    const QVector<int> positions{20, 21, 22};
    const QVector<int> reading{20, 21, 22, 23, 24, 25};
    // Adds two rows for a dataset: one where it is left out, which gives -300, and one where it is
    // one value short, whose result can differ.
    auto rows = [](const QString &d, const QVector<int> &missing, const QVector<int> &cut, int cutResult = -300) {
        QTest::newRow(qPrintable(d + " missing")) << d << false << -300 << missing;
        QTest::newRow(qPrintable(d + " short")) << d << true << cutResult << cut;
    };
    rows("/Metadata/startDate_FWD", dates, dates);
    rows("/Metadata/endDate_BWD", dates, dates);
    // A missing list fails as it is read, but a short one is noticed only once the counts are
    // known, hence the longer progress of the second case.
    for (const char *v : {"latitude_FWD", "longitude_FWD", "latitude_BWD", "longitude_BWD"})
        rows(QStringLiteral("/ImageGeometry/") + v, positions, reading);
    for (const char *d : {"/FrameAttribute/numLine_FWD", "/FrameAttribute/numPixel_FWD", "/FrameAttribute/numLine_BWD",
                          "/FrameAttribute/numPixel_BWD"})
        rows(QLatin1String(d), reading, reading);
    // A word list one short leaves its last sample without data.
    rows("/CloudDiscrimination/cloudDiscrimination_FWD", reading, FULL_PROGRESS, 0);
    rows("/CloudDiscrimination/cloudDiscrimination_BWD", reading, FULL_PROGRESS, 0);
}

void TstT2L2CAICLDDProduct::readFailures()
{
    QFETCH(QString, dataset);
    QFETCH(bool, cut);
    QFETCH(int, result);
    QFETCH(QVector<int>, progress);
    // The row name alone selects the dataset, and cut decides whether it is shortened or omitted.
    Fixture::T2L2CLDDProduct p = product();
    (cut ? p.edits.shortByOne : p.edits.omit).insert(dataset);
    auto r = record(p);
    QVERIFY(r);
    const Run run = readProduct(*r);
    QCOMPARE(run.result, result);
    QCOMPARE(run.progress, progress);
    // A failed read must leave no image behind, not even a partial set.
    if (result != 0) {
        QCOMPARE(entries(r->storagePath), QStringList());
        return;
    }
    // Only the rows with a short word list get this far, and their names end in FWD or BWD.
    const bool fwd = dataset.endsWith("FWD");
    const Fixture::Cai2Swath &view = fwd ? p.forward : p.backward;
    const int last = view.samples() - 1;
    for (int t = 0; t < 4; ++t) {
        const QVector<unsigned char> v = gridValues<unsigned char>(r->getOutputFilePath(ITEMS[(fwd ? 0 : 4) + t]));
        QCOMPARE(int(v[cellOf(view.latitude(last), view.longitude(last))]), 0);
        // The first sample keeps its value, so the missing word costs one sample and not the whole
        // view.
        QCOMPARE(int(v[cellOf(view.latitude(0), view.longitude(0))]), int(testOf(p.wordOf(fwd, 0), t + 1)));
    }
}

void TstT2L2CAICLDDProduct::wordsOfNoValue_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("samples"); // the view's counts name samples
    QTest::addColumn<int>("result");
    // A word dataset that is there and holds no word says nothing of the
    // sky of a view with samples: refused, nothing written.
    QTest::newRow("forward view") << true << true << -300;
    // Each view is emptied in turn, so the check cannot hold for the forward view alone.
    QTest::newRow("backward view") << false << true << -300;
    // A view without samples needs no words.
    QTest::newRow("backward view without samples") << false << false << 0;
}

void TstT2L2CAICLDDProduct::wordsOfNoValue()
{
    QFETCH(bool, forward);
    QFETCH(bool, samples);
    QFETCH(int, result);
    Fixture::T2L2CLDDProduct p = product();
    if (!samples)
        p.counts = {{"/FrameAttribute/numLine_BWD", 0}};
    // record() cannot be used here, because the dataset has to be reshaped after the file is
    // written and before the record is initialised on it.
    const QString path = m_ws.input(Fixture::t2CaiL2FileName("CLDD"));
    QVERIFY(Fixture::writeT2L2CLDD(path, p));
    QVERIFY(Fixture::reshapeDataset(path, Fixture::T2L2CLDDProduct::wordDataset(forward), {0}));
    auto r = initialised(std::make_unique<T2L2CAICLDDProductInfo>(), path);
    QVERIFY(r);
    QCOMPARE(readProduct(*r).result, result);
    if (result != 0) {
        QCOMPARE(entries(r->storagePath), QStringList());
        return;
    }
    // The view without samples has no data; the other view's images do.
    for (int t = 0; t < 4; ++t) {
        const QVector<unsigned char> bwd = gridValues<unsigned char>(r->getOutputFilePath(ITEMS[4 + t]));
        QCOMPARE(std::count(bwd.begin(), bwd.end(), 0), qsizetype(3600 * 1800));
        const QVector<unsigned char> fwd = gridValues<unsigned char>(r->getOutputFilePath(ITEMS[t]));
        QVERIFY(std::count(fwd.begin(), fwd.end(), 0) < qsizetype(3600 * 1800));
    }
}

void TstT2L2CAICLDDProduct::wordListsOfOtherLengths_data()
{
    // The word dataset of one view (forward: 3 lines of 4 pixels, backward:
    // 2 lines of 5) in these extents, holding the words of its first
    // samples and more; kept: the samples whose words it holds, -1 refused.
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QVector<qint64>>("dims");
    QTest::addColumn<int>("kept");
    // For the accepted shapes, kept is the smaller of the words held and the samples of the view:
    // 11 of 12 here, and 12 when 13 words are given.
    QTest::newRow("forward one word short") << true << QVector<qint64>{11} << 11;
    QTest::newRow("forward one line short") << true << QVector<qint64>{2, 4} << 8;
    // Rows of a single word count as a plain list, so 8 x 1 is read like a list of 8.
    QTest::newRow("forward one line short, as a column") << true << QVector<qint64>{8, 1} << 8;
    QTest::newRow("forward only the first word") << true << QVector<qint64>{1} << 1;
    QTest::newRow("forward a word more") << true << QVector<qint64>{13} << 12;
    QTest::newRow("forward a line more") << true << QVector<qint64>{4, 4} << 12;
    QTest::newRow("backward one line short") << false << QVector<qint64>{1, 5} << 5;
    QTest::newRow("backward a word more") << false << QVector<qint64>{11} << 10;
    // Words in rows of another length would lie at the places of other
    // samples.
    QTest::newRow("forward transposed") << true << QVector<qint64>{4, 3} << -1;
    QTest::newRow("forward one line short, transposed") << true << QVector<qint64>{4, 2} << -1;
    QTest::newRow("forward rows of one pixel more") << true << QVector<qint64>{2, 5} << -1;
    // Twelve words in the right order are still refused when the rank is neither 1 nor 2.
    QTest::newRow("forward of rank 3") << true << QVector<qint64>{1, 3, 4} << -1;
    QTest::newRow("backward transposed") << false << QVector<qint64>{5, 2} << -1;
}

void TstT2L2CAICLDDProduct::wordListsOfOtherLengths()
{
    QFETCH(bool, forward);
    QFETCH(QVector<qint64>, dims);
    QFETCH(int, kept);
    const Fixture::T2L2CLDDProduct plain = product();
    const int samples = (forward ? plain.forward : plain.backward).samples();

    // The images of the whole lists, and of the whole lists whose samples
    // of the view beyond the kept ones are untested (bit 0): no data.
    const QMap<QString, QByteArray> whole = imagesRead(record(plain));
    QCOMPARE(whole.size(), 8);
    Fixture::T2L2CLDDProduct cut = plain;
    // Beyond the kept samples of the chosen view the word is 1, which is bit 0 alone. For the
    // refused rows kept is -1, so the whole view becomes untested.
    cut.word = [plain, forward, kept](bool fwd, int i) { return fwd == forward && i >= kept ? 1 : plain.wordOf(fwd, i); };
    const QMap<QString, QByteArray> expected = imagesRead(record(cut));
    // The samples without data show in the images.
    QCOMPARE(expected == whole, kept == samples);

    Fixture::T2L2CLDDProduct p = plain;
    // Overrides the extents of this one word dataset; positions and counts stay as they were.
    p.wordDims.insert(forward, std::vector<hsize_t>(dims.begin(), dims.end()));
    auto r = record(p);
    QVERIFY(r);
    if (kept < 0) {
        QCOMPARE(readProduct(*r).result, -300);
        QCOMPARE(entries(r->storagePath), QStringList());
        return;
    }
    QCOMPARE(readProduct(*r).result, 0);
    // The words held give the images of their samples, those beyond have
    // no data, and words of no sample change nothing.
    QCOMPARE(filesOf(r->storagePath), expected);
}

void TstT2L2CAICLDDProduct::positionsMustAgreeWithTheCounts_data()
{
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<QStringList>("transposed");
    QTest::addColumn<QStringList>("flat");
    QTest::addColumn<int>("result");
    const QStringList none;
    QTest::newRow("as written") << Counts{} << QStringList() << none << 0;
    // As one list of all the samples, in their order: the same images.
    QTest::newRow("positions and words flat")
        << Counts{} << none
        << QStringList{"/ImageGeometry/latitude_FWD", "/ImageGeometry/longitude_FWD", "/ImageGeometry/latitude_BWD",
                       "/ImageGeometry/longitude_BWD", "/CloudDiscrimination/cloudDiscrimination_FWD",
                       "/CloudDiscrimination/cloudDiscrimination_BWD"}
        << 0;
    // Counts of fewer samples than the positions would place the words of
    // one line at the positions of another.
    QTest::newRow("fewer pixels") << Counts{{"/FrameAttribute/numPixel_FWD", 3}} << QStringList() << none << -300;
    QTest::newRow("more lines") << Counts{{"/FrameAttribute/numLine_BWD", 3}} << QStringList() << none << -300;
    // 4 x 3 samples equal the 12 positions in number, but not in shape, so comparing totals would
    // not be enough.
    QTest::newRow("swapped") << Counts{{"/FrameAttribute/numPixel_FWD", 3}, {"/FrameAttribute/numLine_FWD", 4}}
                             << QStringList() << none << -300;
    // The reverse case: the counts are right and the positions have 5 rows of 2.
    QTest::newRow("positions transposed")
        << Counts{} << QStringList{"/ImageGeometry/latitude_BWD", "/ImageGeometry/longitude_BWD"} << none
        << -300;
}

void TstT2L2CAICLDDProduct::positionsMustAgreeWithTheCounts()
{
    QFETCH(Counts, counts);
    QFETCH(QStringList, transposed);
    QFETCH(QStringList, flat);
    QFETCH(int, result);
    // The images of the product as written.
    const QMap<QString, QByteArray> written = imagesRead(record(product()));
    // Without this, a failed reference read could make the later comparison one of empty against
    // empty.
    QVERIFY(!written.isEmpty());
    Fixture::T2L2CLDDProduct p = product();
    p.counts = counts;
    for (const QString &t : transposed)
        p.edits.transposed.insert(t);
    for (const QString &f : flat)
        p.edits.flat.insert(f);
    auto r = record(p);
    QVERIFY(r);
    QCOMPARE(readProduct(*r).result, result);
    if (result == 0)
        QCOMPARE(filesOf(r->storagePath), written);
    else
        QCOMPARE(entries(r->storagePath), QStringList());
}

void TstT2L2CAICLDDProduct::cancelBeforeTheImages()
{
    auto r = record(product());
    QVERIFY(r);
    // Cancels when the progress reaches 39, the last value before 69 in FULL_PROGRESS. The result
    // is then -500 and no image may exist.
    const Run run = readProduct(*r, 39);
    QCOMPARE(run.result, -500);
    QCOMPARE(run.progress.last(), 39);
    QCOMPARE(entries(r->storagePath), QStringList());
}

void TstT2L2CAICLDDProduct::registersAndReloads_data()
{
    addCopyAndLinkRows();
}

void TstT2L2CAICLDDProduct::registersAndReloads()
{
    QFETCH(bool, copy);
    const QString path = m_ws.input(Fixture::t2CaiL2FileName("CLDD"));
    QVERIFY(Fixture::writeT2L2CLDD(path, product()));
    // Owns the reloaded library. The record taken from it below is a plain pointer into it, so it
    // has to outlive that pointer.
    std::unique_ptr<TalirData::ProductMng> again;
    registerAndReload(path, copy, FULL_PROGRESS, FILES, again);
    // A failed check inside the helper leaves only the helper. Without this test the code would go
    // on to use a library that may be null or empty.
    if (QTest::currentTestFailed())
        return;
    auto *r = dynamic_cast<T2L2CAICLDDProductInfo *>(again->products.first());
    QVERIFY(r);
    QCOMPARE(r->code, QStringLiteral("CLDD"));
    QCOMPARE(QStringList(r->dispItemList.toList()), ITEMS);
    // The paths are asked of the reloaded record, so its storage path and items must have survived
    // the reload.
    for (int p = 0; p < ITEMS.size(); ++p)
        QCOMPARE(r->getOutputFilePath(ITEMS[p]), r->storagePath + "/" + FILES[p]);
}

// The generated moc source is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TstT2L2CAICLDDProduct)
#include "tst_t2l2caiclddproduct.moc"
