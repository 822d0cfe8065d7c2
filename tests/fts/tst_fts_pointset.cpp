// The point set of a spectrometer product and its elements in the metadata
// file "prodInfo.xml": writing, reading back through the saved text, and
// reading files that do not keep their counts and lists in step.

#include "TalirData/FTSPointDataAccessor.h"

#include <QDomDocument>
#include <QtTest>

#include <cmath>

using namespace TalirData;

namespace {

// Writes a point set as the product's metadata file does and returns the
// saved text.
QString saved(FTSPointDataAccessor &set)
{
    // The set goes through text and not straight from one DOM tree to another, so the formatting
    // of numbers and the escaping of strings take part in what the tests compare.
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("doc"));
    doc.appendChild(root);
    // A non-zero result from the writer gives an empty text. setContent refuses that, so a failed
    // write shows up as a failed parse or as a set with default values.
    if (set.pointMetaDataWrite(doc, root) != 0)
        return QString();
    return doc.toString(4);
}

// Reads a saved text into a new point set, as the product's reload does.
FTSPointDataAccessor restored(const QString &text, int times = 1)
{
    FTSPointDataAccessor set;
    QDomDocument doc;
    // Text that does not parse gives back the set as constructed. A test that expects default
    // values therefore has to check the parse itself, as freshSet does.
    if (!doc.setContent(text))
        return set;
    // Every pass starts again at the first child of the root and fills the same object, so times =
    // 2 reads the same elements twice into one set.
    for (int i = 0; i < times; ++i) {
        QDomNode node = doc.documentElement().firstChild();
        set.pointMetaDataRead(node);
    }
    return set;
}

// Direct child elements in document order, with repeated names kept, so one comparison covers
// order, number and names. A null element gives an empty list.
QStringList childTags(const QDomElement &e)
{
    QStringList tags;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        tags << c.tagName();
    return tags;
}

// Metres between two positions in degrees (equirectangular, ample here).
double metres(double lat1, double lon1, double lat2, double lon2)
{
    // Metres in one degree of latitude, about 111195.
    const double k = 6371000.0 * M_PI / 180.0;
    // The longitude difference shrinks with the cosine of the first latitude: at 89.99987 degrees
    // one degree of longitude is only about 0.25 m. The difference is not wrapped at 180 degrees,
    // so a longitude that came back with the other sign would count as far off.
    return std::hypot((lat2 - lat1) * k, (lon2 - lon1) * k * std::cos(lat1 * M_PI / 180.0));
}

} // namespace

// QtTest runs the private slots in the order of declaration. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. Every test builds its own
// sets, so none depends on an earlier one.
class TstFtsPointSet : public QObject
{
    Q_OBJECT

private slots:
    void freshSet();
    void fullRoundTrip();
    void coordinatesComeBackWithinAMetre_data();
    void coordinatesComeBackWithinAMetre();
    void cameraListOnlyWithIndices();
    void cameraPairsOnly();
    void readsInDocumentOrder();
    void readingTwiceAppends();
    void countsClampedToLists_data();
    void countsClampedToLists();
};

void TstFtsPointSet::freshSet()
{
    FTSPointDataAccessor set;
    // The cast makes a failure print the number of the type. The same 26 is expected after every
    // read, because the product type is not part of the saved text.
    QCOMPARE(int(set.productType), 26);
    const QString text = saved(set);
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    const QDomElement root = doc.documentElement();
    // The writer's order is fixed here, and a set without camera data has no CAMList element.
    QCOMPARE(childTags(root), (QStringList{"soundingNum", "soundingNumCAM", "soundingNumSWIR", "soundingNumTIR",
                                           "latList", "lonList", "timeList"}));
    // A count that was not set is written as -999 and not left out.
    for (const char *count : {"soundingNum", "soundingNumCAM", "soundingNumSWIR", "soundingNumTIR"})
        QCOMPARE(root.firstChildElement(count).text(), QStringLiteral("-999"));
    // Empty lists still get their element, but with nothing in it, not even a text node.
    for (const char *list : {"latList", "lonList", "timeList"})
        QVERIFY(!root.firstChildElement(list).hasChildNodes());

    const FTSPointDataAccessor back = restored(text);
    QCOMPARE(int(back.productType), 26);
    // -999 must survive the reading although the lists are empty; it is not brought down to 0 as a
    // real count would be.
    QCOMPARE(back.soundingNum, -999);
    QCOMPARE(back.soundingNumCAM, -999);
    QCOMPARE(back.soundingNumSWIR, -999);
    QCOMPARE(back.soundingNumTIR, -999);
    QVERIFY(back.latList.isEmpty() && back.lonList.isEmpty() && back.timeList.isEmpty());
    QVERIFY(back.CAMIndexList.isEmpty() && back.CAMImageList.isEmpty());
}

void TstFtsPointSet::fullRoundTrip()
{
    FTSPointDataAccessor set;
    // Type and file name get values other than the defaults, so that the last checks can tell that
    // they are not carried over.
    set.productType = T1L1BFTS;
    set.fileName = QStringLiteral("product.h5");
    set.soundingNum = 3;
    set.soundingNumCAM = 2;
    set.soundingNumSWIR = 3;
    set.soundingNumTIR = 1;
    // The values need a careful number format: with six significant digits -179.99998 would become
    // -180, and with six decimals 0.0000123 would become 0.000012.
    set.latList = {35.123456f, -999.0f, -8192.0f};
    set.lonList = {139.5f, 0.0000123f, -179.99998f};
    // The empty time in the middle has to come back as an entry of its own, otherwise the third
    // time would move to the second sounding.
    set.timeList = {QStringLiteral("2010/01/02 03:04:05.678"), QString(), QStringLiteral("2010/01/02 03:04:07.000")};
    set.CAMIndexList = {4, 9};
    set.CAMImageList = {QStringLiteral("20100102_030405_000"), QStringLiteral("/store/day/42")};
    const QString text = saved(set);

    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    const QDomElement root = doc.documentElement();
    QCOMPARE(childTags(root).last(), QStringLiteral("CAMList"));
    const QDomElement cam = root.firstChildElement("CAMList");
    QCOMPARE(childTags(cam), (QStringList{"index", "image", "index", "image"}));
    QStringList ids;
    for (QDomElement c = cam.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        ids << c.attribute("id");
    // Index and image of one pair share an id, and ids start at 1.
    QCOMPARE(ids, (QStringList{"1", "1", "2", "2"}));
    const QDomElement lat = root.firstChildElement("latList");
    QCOMPARE(childTags(lat), (QStringList{"val", "val", "val"}));
    QCOMPARE(lat.lastChildElement().attribute("id"), QStringLiteral("3"));
    QCOMPARE(lat.firstChildElement().nextSiblingElement().text(), QStringLiteral("-999"));

    const FTSPointDataAccessor back = restored(text);
    QCOMPARE(back.soundingNum, 3);
    QCOMPARE(back.soundingNumCAM, 2);
    QCOMPARE(back.soundingNumSWIR, 3);
    QCOMPARE(back.soundingNumTIR, 1);
    // Vectors of float are compared element by element for equality, without the tolerance
    // QCOMPARE has for single floats, so the text must hold enough digits to give back the same
    // float.
    QCOMPARE(back.latList, set.latList);
    QCOMPARE(back.lonList, set.lonList);
    QCOMPARE(back.timeList, set.timeList);
    QCOMPARE(back.CAMIndexList, set.CAMIndexList);
    QCOMPARE(back.CAMImageList, set.CAMImageList);
    // The identity is not stored.
    QVERIFY(back.fileName.isEmpty());
    QCOMPARE(int(back.productType), 26);
}

void TstFtsPointSet::coordinatesComeBackWithinAMetre_data()
{
    // The column type must match QFETCH exactly, hence float here and the f suffix on the values
    // in the rows.
    QTest::addColumn<float>("lat");
    QTest::addColumn<float>("lon");
    // Each row would miss the bound with too short a number format. With six significant digits
    // 123.456789 becomes 123.457, about 23 m off at the equator; with four decimals the latitude
    // 0.000049 becomes 0, about 5 m off.
    QTest::newRow("mid latitude east") << 35.123456f << 139.987654f;
    QTest::newRow("date line") << -12.345678f << -179.99991f;
    QTest::newRow("near the pole") << 89.99987f << 100.00049f;
    QTest::newRow("equator, three-digit longitude") << 0.000049f << 123.456789f;
}

void TstFtsPointSet::coordinatesComeBackWithinAMetre()
{
    QFETCH(float, lat);
    QFETCH(float, lon);
    FTSPointDataAccessor set;
    set.soundingNum = 1;
    set.latList = {lat};
    set.lonList = {lon};
    set.timeList = {QStringLiteral("2010/01/02 03:04:05.678")};
    const FTSPointDataAccessor back = restored(saved(set));
    // QCOMPARE leaves the function on failure, so latList[0] below is not reached with an empty
    // list.
    QCOMPARE(back.latList.size(), 1);
    const double d = metres(lat, lon, back.latList[0], back.lonList[0]);
    QVERIFY2(d < 1.0, qPrintable(QStringLiteral("%1 m off").arg(d)));
}

void TstFtsPointSet::cameraListOnlyWithIndices()
{
    FTSPointDataAccessor set;
    // Images without a single index: the index list decides whether CAMList is written.
    set.CAMImageList = {QStringLiteral("a"), QStringLiteral("b")};
    QDomDocument doc;
    QVERIFY(doc.setContent(saved(set)));
    QVERIFY(doc.documentElement().firstChildElement("CAMList").isNull());
}

void TstFtsPointSet::cameraPairsOnly()
{
    // More indices than images: only complete pairs are written, so the
    // file reads back without shifting any pair.
    FTSPointDataAccessor set;
    set.CAMIndexList = {1, 2, 3};
    set.CAMImageList = {QStringLiteral("one"), QStringLiteral("two")};
    const QString text = saved(set);
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    QCOMPARE(childTags(doc.documentElement().firstChildElement("CAMList")),
             (QStringList{"index", "image", "index", "image"}));
    const FTSPointDataAccessor back = restored(text);
    // Index 3 has no image and is dropped on writing, so the set read back is shorter than the one
    // saved.
    QCOMPARE(back.CAMIndexList, (QVector<int>{1, 2}));
    QCOMPARE(back.CAMImageList, (QVector<QString>{"one", "two"}));
}

void TstFtsPointSet::readsInDocumentOrder()
{
    // Inside the three value lists the tag names do not matter, so "other", "x" and "y" count as
    // entries. In CAMList the tag decides between image and index, and "note" is skipped. Text
    // that is no number, such as "north", becomes 0 but keeps its place, so latList has two
    // entries and the count of 2 stands.
    const QString text = QStringLiteral(
        "<doc><timeList><val id=\"1\">t1</val><other>t2</other></timeList>"
        "<unknown>5</unknown><soundingNum>2</soundingNum>"
        "<latList><val>1.5</val><val>north</val></latList><lonList><x>2.5</x><y>3.5</y></lonList>"
        "<CAMList><image id=\"1\">i1</image><image id=\"2\">i2</image><index id=\"1\">7</index>"
        "<note>x</note><index id=\"2\">8</index></CAMList></doc>");
    const FTSPointDataAccessor set = restored(text);
    QCOMPARE(set.timeList, (QVector<QString>{"t1", "t2"}));
    QCOMPARE(set.soundingNum, 2);
    QCOMPARE(set.latList, (QVector<float>{1.5f, 0.0f}));
    QCOMPARE(set.lonList, (QVector<float>{2.5f, 3.5f}));
    QCOMPARE(set.CAMImageList, (QVector<QString>{"i1", "i2"}));
    QCOMPARE(set.CAMIndexList, (QVector<int>{7, 8}));
    // The camera count is not derived from the two pairs; without its element it stays at -999.
    QCOMPARE(set.soundingNumCAM, -999);

    // A root without children.
    FTSPointDataAccessor empty;
    // A null node is what firstChild returns for an empty root. Reading it counts as success and
    // leaves the set as it was.
    QDomNode none;
    QCOMPARE(empty.pointMetaDataRead(none), 0);
    QCOMPARE(empty.soundingNum, -999);
}

void TstFtsPointSet::readingTwiceAppends()
{
    FTSPointDataAccessor set;
    set.soundingNum = 2;
    set.latList = {1.0f, 2.0f};
    set.lonList = {3.0f, 4.0f};
    set.timeList = {QStringLiteral("a"), QStringLiteral("b")};
    set.CAMIndexList = {5};
    set.CAMImageList = {QStringLiteral("five")};
    // Lists grow with each read, 2 + 2 = 4, while the count is assigned and stays 2. A caller that
    // wants just the file's content must read into a new set.
    const FTSPointDataAccessor twice = restored(saved(set), 2);
    QCOMPARE(twice.latList.size(), 4);
    QCOMPARE(twice.lonList.size(), 4);
    QCOMPARE(twice.timeList.size(), 4);
    QCOMPARE(twice.CAMIndexList, (QVector<int>{5, 5}));
    QCOMPARE(twice.soundingNum, 2);
}

void TstFtsPointSet::countsClampedToLists_data()
{
    // A metadata file whose counts promise more than its lists hold: the
    // consumers walk the counts, so the counts come down to the lists.
    QTest::addColumn<QString>("body");
    // The expected values after reading; -999 stands in the rows whose body does not set that
    // count.
    QTest::addColumn<int>("soundingNum");
    QTest::addColumn<int>("soundingNumCAM");
    QTest::addColumn<int>("indices");

    const QString three = "<latList><val>1</val><val>2</val><val>3</val></latList>"
                          "<lonList><val>1</val><val>2</val><val>3</val></lonList>"
                          "<timeList><val>a</val><val>b</val><val>c</val></timeList>";
    const QString pairs = "<CAMList><index>1</index><image>a</image><index>2</index><image>b</image></CAMList>";
    QTest::newRow("count above lists") << "<soundingNum>5</soundingNum>" + three << 3 << -999 << 0;
    QTest::newRow("count equal") << "<soundingNum>3</soundingNum>" + three << 3 << -999 << 0;
    QTest::newRow("count below") << "<soundingNum>2</soundingNum>" + three << 2 << -999 << 0;
    QTest::newRow("not read stays") << "<soundingNum>-999</soundingNum>" + three << -999 << -999 << 0;
    // The shortest of the three lists decides: 2 latitudes, 3 longitudes and 3 times bring the
    // count of 3 down to 2.
    QTest::newRow("one short list") << "<soundingNum>3</soundingNum><latList><val>1</val><val>2</val></latList>"
                                       "<lonList><val>1</val><val>2</val><val>3</val></lonList>"
                                       "<timeList><val>a</val><val>b</val><val>c</val></timeList>"
                                    << 2 << -999 << 0;
    QTest::newRow("lists missing") << "<soundingNum>4</soundingNum>" << 0 << -999 << 0;
    QTest::newRow("camera count above pairs") << "<soundingNumCAM>6</soundingNumCAM>" + pairs << -999 << 2 << 2;
    // Three indices but one image make one pair. The count falls from 3 to 1, and the index list
    // itself is cut to 1 as well.
    QTest::newRow("index without image") << "<soundingNumCAM>3</soundingNumCAM><CAMList><index>1</index>"
                                            "<image>a</image><index>2</index><index>3</index></CAMList>"
                                         << -999 << 1 << 1;
    QTest::newRow("camera count zero") << "<soundingNumCAM>0</soundingNumCAM>" << -999 << 0 << 0;
}

void TstFtsPointSet::countsClampedToLists()
{
    QFETCH(QString, body);
    QFETCH(int, soundingNum);
    QFETCH(int, soundingNumCAM);
    QFETCH(int, indices);
    const FTSPointDataAccessor set = restored("<doc>" + body + "</doc>");
    QCOMPARE(set.soundingNum, soundingNum);
    QCOMPARE(set.soundingNumCAM, soundingNumCAM);
    QCOMPARE(set.CAMIndexList.size(), indices);
    // Every index left must have an image at the same position; surplus images are allowed.
    QVERIFY(set.CAMImageList.size() >= set.CAMIndexList.size());
}

// Starts a QCoreApplication, so no display is needed. The moc output has to be included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstFtsPointSet)
#include "tst_fts_pointset.moc"
