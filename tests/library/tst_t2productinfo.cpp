// The base of the second-satellite product classes: its catalogue values,
// the conversion of the second satellite's time form, and the observation
// period read from two string datasets.

#include "TalirData/T2ProductInfo.h"
#include "TalirData/TlkWrapper.h"

#include "H5Fixture.h"

#include <QtTest>

using TalirData::T2ProductInfo;

namespace {

// A second-satellite product of no particular kind.
class BareT2 : public T2ProductInfo
{
public:
    // The overrides do nothing and return 0, so whatever the tests observe comes from the base
    // class alone.
    int init() override { return 0; }
    int WriteMetaData() override { return 0; }
    int ReadMetaData() override { return 0; }
    int readProduct(hid_t, CstmForm::ProgressThreadDialog &) override { return 0; }
};

// One that names date datasets of its own, as a subclass may.
class OtherPathsT2 : public BareT2
{
public:
    OtherPathsT2()
    {
        // The body runs after the base constructor has set the default paths, so these two
        // assignments win.
        m_startDatePath = QStringLiteral("/Metadata/startDate_FWD");
        m_endDatePath = QStringLiteral("/Metadata/endDate_BWD");
    }
};

// Opens a file for the duration of a test.
struct OpenFile {
    explicit OpenFile(const QString &path) : id(TalirData::fileOpenHdf(path)) {}
    ~OpenFile()
    {
        // A failed open leaves a negative id, which must not reach the close call.
        if (id >= 0)
            TalirData::fileCloseHdf(id);
    }
    hid_t id;
};

// START and END are 27 characters long, the element length that the tests pass to
// writeFixedStrings() for them.
const QString START = QStringLiteral("2019-03-01T12:34:56.789123Z");
const QString END = QStringLiteral("2019-03-01T12:40:00.000000Z");

} // namespace

class TstT2ProductInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructorValues();
    void convertsTimes_data();
    void convertsTimes();
    void dateTexts_data();
    void dateTexts();
    void readsPeriod_data();
    void readsPeriod();
    void subclassPaths();
    void startKeptWhenEndFails();

private:
    QString m_dir;
};

void TstT2ProductInfo::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    // Files of an earlier run go first, so that no test can read a stale one. A failed check in
    // initTestCase() makes Qt Test skip the remaining tests, which all need this directory.
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
}

void TstT2ProductInfo::constructorValues()
{
    BareT2 r;
    QCOMPARE(r.satelliteName, QStringLiteral("TALIR2"));
    QVERIFY(!r.isLoadedFromList);
    QCOMPARE(r.m_startDatePath, QStringLiteral("/Metadata/startDate"));
    QCOMPARE(r.m_endDatePath, QStringLiteral("/Metadata/endDate"));
    // Everything else is the record's.
    QCOMPARE(int(r.ProductType), 26);
    QVERIFY(r.sensorName.isEmpty());
    QCOMPARE(int(r.Level), 5);
}

void TstT2ProductInfo::convertsTimes_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // T becomes a space, Z goes, dashes become slashes, and the text is cut to 23 characters,
    // which drops the last three digits of the fraction.
    QTest::newRow("full") << START << "2019/03/01 12:34:56.789";
    // A lone dash means no date and is exempt from the change of dashes to slashes; the next row
    // shows that two dashes are not.
    QTest::newRow("dash stays") << "-" << "-";
    QTest::newRow("two dashes are a text") << "--" << "//";
    QTest::newRow("no T or Z: only shortened") << "2019-03-01 12:34:56.789123" << "2019/03/01 12:34:56.789";
    QTest::newRow("lower case t and z stay") << "2019-03-01t12:34:56.7z" << "2019/03/01t12:34:56.7z";
    // Without its Z the text has 16 characters, below the limit of 23, and it is not padded.
    QTest::newRow("shorter stays whole") << "2019-03-01T12:34Z" << "2019/03/01 12:34";
    // Each Z has to go before the text is cut. Cutting these 26 characters to 23 first would lose
    // "89Z", and taking out the other two Z would then leave a text that ends in "56.7".
    QTest::newRow("every Z goes") << "Z2019-03-01TZ12:34:56.789Z" << "2019/03/01 12:34:56.789";
    QTest::newRow("empty") << "" << "";
}

void TstT2ProductInfo::convertsTimes()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(T2ProductInfo::cnvTimeFromTalir2Time(in), out);
}

void TstT2ProductInfo::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("date");
    QTest::newRow("record form") << "2019/03/01 12:34:56.789" << true;
    // The no-date mark counts as a valid date text, so a product without a period still reads with
    // result 0.
    QTest::newRow("no date") << "-" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("short") << "2019/03/01 12:34:56" << false;
    // The month holds the capital letter O instead of a zero, so the length and the separators are
    // right and only the digit test can refuse it.
    QTest::newRow("letters") << "2019/O3/01 12:34:56.789" << false;
    QTest::newRow("other separator") << "2019-03-01 12:34:56.789" << false;
    QTest::newRow("two dashes") << "--" << false;
    // Second 60 has to pass, although ordinary time parsers refuse it.
    QTest::newRow("leap second") << "2016/12/31 23:59:60.123" << true;
    // The day is checked against the calendar, not just against 31.
    QTest::newRow("29 February of a common year") << "2019/02/29 12:34:56.789" << false;
    QTest::newRow("everything beyond") << "9999/13/32 25:61:61.000" << false;
}

void TstT2ProductInfo::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, date);
    QCOMPARE(T2ProductInfo::isT2DateText(text), date);
}

void TstT2ProductInfo::readsPeriod_data()
{
    // An empty list stands for a dataset that is not in the file. The last two columns hold the
    // members expected after the call, on failure too.
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QStringList>("end");
    QTest::addColumn<bool>("variable");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QString>("endDate");
    QTest::newRow("fixed strings") << QStringList{START} << QStringList{END} << false << 0
                                   << "2019/03/01 12:34:56.789" << "2019/03/01 12:40:00.000";
    QTest::newRow("variable strings") << QStringList{START} << QStringList{END} << true << 0
                                      << "2019/03/01 12:34:56.789" << "2019/03/01 12:40:00.000";
    // The end dataset holds the same two strings in reverse, so reading the last element instead
    // of the first would swap the period and be noticed.
    QTest::newRow("first string") << QStringList{START, END} << QStringList{END, START} << false << 0
                                  << "2019/03/01 12:34:56.789" << "2019/03/01 12:40:00.000";
    QTest::newRow("no date") << QStringList{"-"} << QStringList{"-"} << false << 0 << "-" << "-";
    // The end dataset is present, yet endDate stays empty: a start that cannot be read stops the
    // reading before the end.
    QTest::newRow("start missing") << QStringList{} << QStringList{END} << false << -300 << "" << "";
    QTest::newRow("end missing") << QStringList{START} << QStringList{} << false << -300
                                 << "2019/03/01 12:34:56.789" << "";
    // A text that can be read but is no date does not stop the reading. Both members are filled,
    // and only then is -300 returned.
    QTest::newRow("start no date") << QStringList{"yesterday"} << QStringList{END} << false << -300 << "yesterday"
                                   << "2019/03/01 12:40:00.000";
    QTest::newRow("end too short") << QStringList{START} << QStringList{"2019-03-01T12:40Z"} << false << -300
                                   << "2019/03/01 12:34:56.789" << "2019/03/01 12:40";
}

void TstT2ProductInfo::readsPeriod()
{
    QFETCH(QStringList, start);
    QFETCH(QStringList, end);
    QFETCH(bool, variable);
    QFETCH(int, result);
    QFETCH(QString, startDate);
    QFETCH(QString, endDate);
    // The row's name becomes the file name, so row names must be unique and fit for a file name.
    const QString path = m_dir + "/" + QString::fromLatin1(QTest::currentDataTag()) + ".h5";
    {
        // The fixture leaves its scope before the same path is opened for reading below.
        Fixture::H5File f(path);
        QVERIFY(f.makeGroup("/Metadata"));
        for (const auto &d : {qMakePair(QStringLiteral("/Metadata/startDate"), start),
                              qMakePair(QStringLiteral("/Metadata/endDate"), end)}) {
            // The dataset is left out altogether here, unlike in startKeptWhenEndFails(), where it
            // exists without an element.
            if (d.second.isEmpty())
                continue;
            QVERIFY(variable ? f.writeVarStrings(d.first, d.second) : f.writeFixedStrings(d.first, d.second, 27));
        }
    }
    OpenFile file(path);
    QVERIFY(file.id >= 0);
    BareT2 r;
    QCOMPARE(r.getObsDate(file.id), result);
    QCOMPARE(r.startDate, startDate);
    QCOMPARE(r.endDate, endDate);
}

void TstT2ProductInfo::subclassPaths()
{
    // The inherited reading takes the datasets a subclass names.
    const QString path = m_dir + "/paths.h5";
    {
        Fixture::H5File f(path);
        // The default paths get valid dates of 2001, so reading the wrong datasets gives wrong
        // values rather than a mere failure.
        QVERIFY(f.writeFixedStrings("/Metadata/startDate", {"2001-01-01T00:00:00.000Z"}, 24));
        QVERIFY(f.writeFixedStrings("/Metadata/endDate", {"2001-01-02T00:00:00.000Z"}, 24));
        QVERIFY(f.writeFixedStrings("/Metadata/startDate_FWD", {START}, 27));
        QVERIFY(f.writeFixedStrings("/Metadata/endDate_BWD", {END}, 27));
    }
    OpenFile file(path);
    OtherPathsT2 r;
    QCOMPARE(r.getObsDate(file.id), 0);
    QCOMPARE(r.startDate, QStringLiteral("2019/03/01 12:34:56.789"));
    QCOMPARE(r.endDate, QStringLiteral("2019/03/01 12:40:00.000"));
}

void TstT2ProductInfo::startKeptWhenEndFails()
{
    // A string dataset of no element is no date either.
    const QString path = m_dir + "/emptyend.h5";
    {
        Fixture::H5File f(path);
        QVERIFY(f.writeFixedStrings("/Metadata/startDate", {START}, 27));
        QVERIFY(f.writeFixedStrings("/Metadata/endDate", {}, 27));
    }
    OpenFile file(path);
    BareT2 r;
    // The marker shows that a failed end neither overwrites nor clears the member.
    r.endDate = QStringLiteral("kept");
    QCOMPARE(r.getObsDate(file.id), -300);
    QCOMPARE(r.startDate, QStringLiteral("2019/03/01 12:34:56.789"));
    QCOMPARE(r.endDate, QStringLiteral("kept"));
}

// The class with Q_OBJECT is declared in this source file, so its generated .moc has to be
// included below.
QTEST_MAIN(TstT2ProductInfo)
#include "tst_t2productinfo.moc"
