// The KML export of spectrometer soundings: the document a real KML reader
// gets, which soundings become placemarks, and write failures.

#include "TalirData/FTSPointDataAccessor.h"
#include "TalirData/KMLFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <limits>

using namespace TalirData;

namespace {

// Exports soundings to KML and reads the document back as XML, so the checks look at elements and
// texts instead of bytes. pointSet builds the input in memory, and readPlacemarks turns the
// written file into a list in document order, which the tests compare with the soundings they
// expect to survive. One test asks the external xmllint as well. The tests share only the output
// folder made by initTestCase.
struct Placemark {
    QString name;
    QString description;
    QString style;
    QString coordinates;
};

// Returns false when the file cannot be opened or is not well-formed XML. Placemarks are appended
// to out, so callers pass an empty list. A missing child element yields an empty text, not a
// failure, and so shows up in the comparison of the texts.
bool readPlacemarks(const QString &path, QDomDocument &doc, QList<Placemark> &out)
{
    QFile f(path);
    // The second argument turns on namespace processing; without it namespaceURI() in
    // severalProducts would have nothing to return.
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f, true))
        return false;
    const QDomElement document = doc.documentElement().firstChildElement("Document");
    for (QDomElement p = document.firstChildElement("Placemark"); !p.isNull(); p = p.nextSiblingElement("Placemark")) {
        out << Placemark{p.firstChildElement("name").text(), p.firstChildElement("description").text(),
                         p.firstChildElement("styleUrl").text(),
                         p.firstChildElement("Point").firstChildElement("coordinates").text()};
    }
    return true;
}

// The count follows the latitudes. A test that wants a count at odds with the lists overwrites
// soundingNum afterwards.
FTSPointDataAccessor pointSet(ProductType type, const QString &file, int pass, const QVector<float> &lat,
                              const QVector<float> &lon, const QVector<QString> &times)
{
    FTSPointDataAccessor set;
    set.productType = type;
    set.fileName = file;
    set.pass = pass;
    set.soundingNum = lat.size();
    set.latList = lat;
    set.lonList = lon;
    set.timeList = times;
    return set;
}

} // namespace

class TstKmlFile : public QObject
{
    Q_OBJECT

private:
    QString m_dir;

private slots:
    void initTestCase();
    void severalProducts();
    void realReaderAccepts();
    void emptyList();
    void rewritesExistingFile();
    void failures_data();
    void failures();
    void onlyPlacesOnTheGlobe_data();
    void onlyPlacesOnTheGlobe();
};

void TstKmlFile::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(QDir().mkpath(m_dir));
}

void TstKmlFile::severalProducts()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QString t = QStringLiteral("2010/01/02 03:04:05.678");
    // Of these six soundings only the first survives. The others have a fill value in the latitude
    // or longitude, a NaN latitude or, for the fifth, a good place but no time.
    FTSPointDataAccessor first = pointSet(T1L1BFTS, "TALIR_FTS.h5", 12,
                                          {-35.5f, -999.0f, 10.0f, -8192.0f, 20.0f, nan},
                                          {139.25f, 1.0f, -999.0f, 5.0f, 30.0f, 1.0f},
                                          {t, t, t, t, QString(), t});
    // The infinite longitude drops the middle sounding. The pass of -999 drops nothing: it is
    // expected in the description as it stands.
    FTSPointDataAccessor second = pointSet(T2L1BFTS_SWIR, "TALIR2_FTS2.h5", -999, {1.23456f, 2.0f, 3.0f},
                                           {-0.00004f, inf, 4.0f},
                                           {"2019/06/01 03:04:05.678", "2019/06/01 03:04:06.000", "2019/06/01 03:04:07.000"});
    // A count beyond the lists: the walk stops at the shortest list.
    second.soundingNum = 10;
    FTSPointDataAccessor notRead = pointSet(T2L1BFTS_TIR, "tir.h5", 1, {1.0f}, {1.0f}, {t});
    // A negative count means no placemarks, although the lists hold a sounding that would qualify.
    // The set is passed between the two others, so it must not end the walk either.
    notRead.soundingNum = -999;

    const QString path = m_dir + "/several.kml";
    KMLFile kml(path);
    QVERIFY(kml.write({&first, &notRead, &second}));

    QDomDocument doc;
    QList<Placemark> marks;
    QVERIFY(readPlacemarks(path, doc, marks));
    // The XML declaration is the first child of the document, ahead of the root element.
    QCOMPARE(doc.firstChild().nodeName(), QStringLiteral("xml"));
    const QDomElement kmlRoot = doc.documentElement();
    QCOMPARE(kmlRoot.tagName(), QStringLiteral("kml"));
    QVERIFY(kmlRoot.namespaceURI().startsWith("http://"));
    QVERIFY(kmlRoot.namespaceURI().endsWith("/kml/2.1"));
    // Asking for the first child without a name pins the order too: Document comes first in the
    // root, and Style first in Document.
    const QDomElement document = kmlRoot.firstChildElement();
    QCOMPARE(document.tagName(), QStringLiteral("Document"));
    const QDomElement style = document.firstChildElement();
    QCOMPARE(style.tagName(), QStringLiteral("Style"));
    QCOMPARE(style.attribute("id"), QStringLiteral("kiv_tram"));
    const QString href = style.firstChildElement("IconStyle").firstChildElement("Icon").firstChildElement("href").text();
    QVERIFY(href.startsWith("http://"));
    QVERIFY(href.endsWith("/mapfiles/kml/shapes/placemark_circle_highlight.png"));

    QCOMPARE(marks.size(), 3);
    // The name is the time cut before its milliseconds, followed by a satellite name that depends
    // on the product type: TALIR for the first set, TALIR2 for the second.
    QCOMPARE(marks[0].name, QStringLiteral("2010/01/02 03:04:05 TALIR"));
    QCOMPARE(marks[0].description, QStringLiteral("productname: TALIR_FTS.h5\npath: 12"));
    // The reference is "#" plus the id of the Style checked above; the two must change together or
    // the icon is lost.
    QCOMPARE(marks[0].style, QStringLiteral("#kiv_tram"));
    // KML puts the longitude before the latitude, so the pair appears in the reverse order of the
    // lists.
    QCOMPARE(marks[0].coordinates, QStringLiteral("139.2500,-35.5000,0"));
    QCOMPARE(marks[1].name, QStringLiteral("2019/06/01 03:04:05 TALIR2"));
    QCOMPARE(marks[1].description, QStringLiteral("productname: TALIR2_FTS2.h5\npath: -999"));
    // Four decimals are kept: 1.23456 is rounded up to 1.2346, and -0.00004 is rounded to zero but
    // keeps its sign.
    QCOMPARE(marks[1].coordinates, QStringLiteral("-0.0000,1.2346,0"));
    QCOMPARE(marks[2].name, QStringLiteral("2019/06/01 03:04:07 TALIR2"));
    QCOMPARE(marks[2].coordinates, QStringLiteral("4.0000,3.0000,0"));
    for (const Placemark &m : marks) {
        QVERIFY(!m.coordinates.contains("nan", Qt::CaseInsensitive));
        QVERIFY(!m.coordinates.contains("inf", Qt::CaseInsensitive));
    }
}

void TstKmlFile::realReaderAccepts()
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    QVector<float> lat, lon;
    QVector<QString> times;
    for (int i = 0; i < 5; ++i) {
        // Latitudes run from -60 to 60 and longitudes from -170 to 150, all on the globe. No
        // sounding is dropped, and two sets of five give the 10 placemarks counted below.
        lat << -60.0f + 30.0f * i;
        lon << -170.0f + 80.0f * i;
        times << QStringLiteral("2010/01/02 03:04:%1.000").arg(i, 2, 10, QLatin1Char('0'));
    }
    // This name holds characters that XML must escape, and the next set's name lies outside ASCII,
    // so both escaping and encoding are put to the test.
    FTSPointDataAccessor a = pointSet(T1L1BFTS, "a & <b>.h5", 3, lat, lon, times);
    FTSPointDataAccessor b = pointSet(T2L1BFTS_TIR, "観測.h5", 4, lat, lon, times);
    const QString path = m_dir + "/reader.kml";
    QVERIFY(KMLFile(path).write({&a, &b}));

    QProcess lint;
    lint.start(xmllint, {"--noout", path});
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(lint.exitStatus(), QProcess::NormalExit);
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

    // The reader sees every placemark with its name, in the namespace of KML.
    QProcess count;
    // The elements live in the KML namespace, where a plain //Placemark would match nothing;
    // local-name() compares without it.
    count.start(xmllint, {"--xpath", "count(//*[local-name()='Placemark'])", path});
    QVERIFY(count.waitForFinished(30000));
    QCOMPARE(count.readAllStandardOutput().trimmed(), QByteArray("10"));
    QProcess name;
    // The parentheses make [6] count over the whole document instead of within each parent. With
    // five placemarks a set, the sixth description is the first of the second set, the one with
    // the name outside ASCII.
    name.start(xmllint, {"--xpath", "string((//*[local-name()='description'])[6])", path});
    QVERIFY(name.waitForFinished(30000));
    QString text = QString::fromUtf8(name.readAllStandardOutput());
    if (text.endsWith('\n'))
        text.chop(1); // xmllint ends its answer with a line feed
    QCOMPARE(text, QStringLiteral("productname: 観測.h5\npath: 4"));
}

void TstKmlFile::emptyList()
{
    const QString path = m_dir + "/empty.kml";
    // Nothing to export is still a success: the result is a complete document that holds only the
    // Style.
    QVERIFY(KMLFile(path).write({}));
    QDomDocument doc;
    QList<Placemark> marks;
    QVERIFY(readPlacemarks(path, doc, marks));
    QVERIFY(marks.isEmpty());
    const QDomElement document = doc.documentElement().firstChildElement("Document");
    QCOMPARE(document.childNodes().size(), 1);
    QCOMPARE(document.firstChildElement().tagName(), QStringLiteral("Style"));
}

void TstKmlFile::rewritesExistingFile()
{
    const QString path = m_dir + "/rewrite.kml";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new document. A writer that did not truncate would leave
    // its tail after the closing tag, and the parse below would fail.
    old.write(QByteArray(20000, 'x'));
    old.close();
    FTSPointDataAccessor set = pointSet(T1L1BFTS, "p.h5", 1, {1.0f}, {2.0f}, {"2010/01/02 03:04:05.678"});
    KMLFile kml(path);
    QVERIFY(kml.write({&set}));
    // Writing twice with one object must replace the document: neither the file nor the object may
    // gather placemarks from call to call.
    QVERIFY(kml.write({&set}));
    QDomDocument doc;
    QList<Placemark> marks;
    QVERIFY(readPlacemarks(path, doc, marks));
    QCOMPARE(marks.size(), 1);
    QVERIFY(QFileInfo(path).size() < 20000);
}

void TstKmlFile::failures_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing directory") << QString(TEST_BUILD_DIR "/no/such/dir/out.kml");
    // On Linux this device opens for writing but refuses the data for lack of space, so the error
    // appears after a successful open, perhaps only at the flush.
    QTest::newRow("device that refuses every byte") << QString("/dev/full");
}

void TstKmlFile::failures()
{
    QFETCH(QString, path);
    QVector<float> lat(200, 1.0f), lon(200, 2.0f);
    QVector<QString> times(200, QStringLiteral("2010/01/02 03:04:05.678"));
    FTSPointDataAccessor set = pointSet(T1L1BFTS, "p.h5", 1, lat, lon, times);
    QVERIFY(!KMLFile(path).write({&set}));
    // The device exists in any case; only the other row can show that no file was left behind.
    if (path != "/dev/full")
        QVERIFY(!QFile::exists(path));
}

void TstKmlFile::onlyPlacesOnTheGlobe_data()
{
    QTest::addColumn<float>("lat");
    QTest::addColumn<float>("lon");
    QTest::addColumn<bool>("exported");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("inside") << 35.5f << 139.25f << true;
    // The limits themselves belong to the globe. The rows with 90.001 and 180.001 lie just
    // outside, and a float still tells them from 90 and 180.
    QTest::newRow("north pole, date line east") << 90.0f << 180.0f << true;
    QTest::newRow("south pole, date line west") << -90.0f << -180.0f << true;
    QTest::newRow("latitude fill -8192") << -8192.0f << 5.0f << false;
    QTest::newRow("longitude fill -8192") << 5.0f << -8192.0f << false;
    QTest::newRow("latitude -999") << -999.0f << 5.0f << false;
    QTest::newRow("latitude just above 90") << 90.001f << 5.0f << false;
    QTest::newRow("latitude just below -90") << -90.001f << 5.0f << false;
    QTest::newRow("longitude just above 180") << 5.0f << 180.001f << false;
    QTest::newRow("longitude just below -180") << 5.0f << -180.001f << false;
    // A longitude beyond 180 is dropped, not wrapped round to 0.
    QTest::newRow("longitude 360") << 5.0f << 360.0f << false;
    // Every ordered comparison with NaN is false, so a filter that rejects values below or above
    // the limits would let it through; the filter has to ask whether the value lies inside.
    QTest::newRow("latitude NaN") << nan << 5.0f << false;
    QTest::newRow("longitude NaN") << 5.0f << nan << false;
    QTest::newRow("latitude infinite") << inf << 5.0f << false;
    QTest::newRow("longitude minus infinite") << 5.0f << -inf << false;
}

// A sounding is a placemark only where it lies on the globe; the soundings
// around it are written as usual.
void TstKmlFile::onlyPlacesOnTheGlobe()
{
    QFETCH(float, lat);
    QFETCH(float, lon);
    QFETCH(bool, exported);
    const QString t = QStringLiteral("2010/01/02 03:04:05.678");
    // The sounding under test sits between two good ones, so an exporter that stops at a bad
    // place, instead of skipping it, loses the last placemark.
    FTSPointDataAccessor set = pointSet(T1L1BFTS, "TALIR_FTS.h5", 1, {1.0f, lat, 2.0f}, {3.0f, lon, 4.0f}, {t, t, t});
    const QString path = m_dir + "/globe.kml";
    QVERIFY(KMLFile(path).write({&set}));
    QDomDocument doc;
    QList<Placemark> marks;
    QVERIFY(readPlacemarks(path, doc, marks));
    QStringList coordinates;
    for (const Placemark &m : marks)
        coordinates << m.coordinates;
    QStringList expected{"3.0000,1.0000,0"};
    // For 35.5 and 139.25 this gives "139.2500,35.5000,0", between the two fixed neighbours.
    if (exported)
        expected << QString::number(double(lon), 'f', 4) + "," + QString::number(double(lat), 'f', 4) + ",0";
    expected << "4.0000,2.0000,0";
    QCOMPARE(coordinates, expected);
}

QTEST_GUILESS_MAIN(TstKmlFile)
#include "tst_kmlfile.moc"
