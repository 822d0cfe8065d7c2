// The raster layer's acceptance and rejection of image files of the global
// grid, and what it paints into the canvas.

#include "GridImageFixture.h"

#include "map/RasterLayer.h"
#include "map/T2ImageData.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace TalirLayer;

namespace {

tag_ColorCode stop(int r, int g, int b, double value)
{
    return tag_ColorCode{QColor(r, g, b), value};
}

// QImage leaves its pixels uninitialised, so the fill is needed before anything is compared. Zero
// is fully transparent, which is why a cell that still reads 0u in these tests counts as not
// painted.
QImage emptyCanvas()
{
    QImage canvas(Fixture::kGridColumns, Fixture::kGridRows, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    return canvas;
}

// Reads the stored 32-bit word directly, so it fits only 32-bit formats and checks no bounds. The
// canvas is premultiplied, yet an opaque colour is stored unchanged and can be compared with
// qRgb() exactly.
QRgb cell(const QImage &canvas, int column, int row)
{
    return reinterpret_cast<const QRgb *>(canvas.constScanLine(row))[column];
}

// Collects the debug lines of the layer.
QStringList g_messages;
// A Qt message handler is a plain function and carries no state of its own, hence the global list.
// Type and context are dropped and the text is not passed on, so captured lines do not reach the
// test log.
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages.append(text);
}

// Captures messages for the length of a scope. The destructor puts the earlier handler back even
// when a failing QVERIFY or QCOMPARE returns early. Constructing another capture empties the
// shared list, so read the messages of one before starting the next.
struct MessageCapture {
    MessageCapture()
    {
        g_messages.clear();
        previous = qInstallMessageHandler(collect);
    }
    ~MessageCapture() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

// Builds the four-byte header that qCompress() puts before its zlib stream, most significant byte
// first. For example 25920000, the size of a float grid, becomes 01 8B 82 00.
QByteArray bigEndianLength(quint32 n)
{
    QByteArray head(4, '\0');
    head[0] = char(n >> 24);
    head[1] = char(n >> 16);
    head[2] = char(n >> 8);
    head[3] = char(n);
    return head;
}

// An image file whose length field announces `announced` bytes over the zlib
// stream of `data`.
QByteArray fileWithField(quint32 announced, const QByteArray &data)
{
    // qCompress() writes its own, truthful length in the first four bytes. mid(4) cuts it off so
    // that the announced length can disagree with the data.
    return bigEndianLength(announced) + qCompress(data, 9).mid(4);
}

// Bytes that do not repeat, so that the stream has some length to cut.
QByteArray varied(int size)
{
    // A linear congruential generator with a fixed seed: the same size gives the same bytes on
    // every call, so a test can build the expected data again instead of keeping it. The unsigned
    // arithmetic wraps at 32 bits by definition, and the top byte is taken because the low bits of
    // such a generator repeat after short periods.
    QByteArray data(size, '\0');
    quint32 x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = char(x >> 24);
    }
    return data;
}

} // namespace

// The cases write image files into the build directory, load them with a RasterLayer, draw onto a
// canvas of the grid's size and read single cells back. They share the directory set by
// initTestCase and the global message list. The files stay on disk between cases, so a new case
// needs file names that do not upset the ones expected to be absent, nothing-here.bin and
// no-green.bin.
class TestRasterLayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void paletteFilesOfEveryType();
    void rejectsWrongSizes_data();
    void rejectsWrongSizes();
    void lengthFieldCheckedBeforeDecompressing();
    void streamsThatDoNotMatchTheirField_data();
    void streamsThatDoNotMatchTheirField();
    void rgbReportsTheFirstFailingFile_data();
    void rgbReportsTheFirstFailingFile();
    void missingFile();
    void rgbShortAndFloat();
    void rgbNeedsAllThreeFiles();
    void overlaysStack();
    void canvasOfOtherSizeUntouched();

private:
    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }
    QString m_dir;
};

// Qt Test runs this before the first case, so path() has its directory by then. mkpath also
// succeeds when the directory already exists.
void TestRasterLayer::initTestCase()
{
    m_dir = QStringLiteral(TEST_BUILD_DIR);
    QVERIFY(QDir().mkpath(m_dir));
}

void TestRasterLayer::paletteFilesOfEveryType()
{
    // One cell coloured at (lat 35.5, lon 139.2): column 3192, row 545.
    const int column = Fixture::gridColumn(139.2), row = Fixture::gridRow(35.5);
    // Pins the fixture's own mapping before it is relied on: (139.2 + 180) * 10 = 3192 and (90 -
    // 35.5) * 10 = 545, so a cell is a tenth of a degree and rows count from the north.
    QCOMPARE(column, 3192);
    QCOMPARE(row, 545);
    const QVector<tag_ColorCode> palette{stop(0, 0, 255, 0.0), stop(255, 0, 0, 10.0)};

    // Each file has a single cell with data. Float 10 sits on the upper stop and gives pure red;
    // short 5 lies halfway between blue and red, and 127.5 is cut to 127 in both channels. The two
    // 8-bit files hold 10 and -1, which need a stop of exactly that value.
    auto floats = Fixture::gridArray<float>(-9999.0f);
    floats[size_t(Fixture::gridIndex(column, row))] = 10.0f;
    QVERIFY(Fixture::writeGridImage(path("f.bin"), floats));
    auto shorts = Fixture::gridArray<short>(-9999);
    shorts[size_t(Fixture::gridIndex(column, row))] = 5;
    QVERIFY(Fixture::writeGridImage(path("s.bin"), shorts));
    auto bytes = Fixture::gridArray<unsigned char>(0);
    bytes[size_t(Fixture::gridIndex(column, row))] = 10;
    QVERIFY(Fixture::writeGridImage(path("u.bin"), bytes));
    auto chars = Fixture::gridArray<char>(0);
    chars[size_t(Fixture::gridIndex(column, row))] = char(-1);
    QVERIFY(Fixture::writeGridImage(path("c.bin"), chars));

    struct Case {
        const char *file;
        QRgb expected;
    };
    QVector<tag_ColorCode> p = palette;
    QVector<tag_ColorCode> withMinusOne{stop(0, 200, 0, -1.0)};
    QVector<tag_ColorCode> withTen{stop(255, 0, 0, 10.0)};
    for (const Case &c : {Case{"f.bin", qRgb(255, 0, 0)}, Case{"s.bin", qRgb(127, 0, 127)},
                          Case{"u.bin", qRgb(255, 0, 0)}, Case{"c.bin", qRgb(0, 200, 0)}}) {
        // A new layer for each file, so that an image left from the previous round cannot make a
        // failed load look right.
        RasterLayer layer;
        bool ok = false;
        const QString name = QString::fromLatin1(c.file);
        // The type of the last argument goes with the element type of the file; the four calls
        // differ in it, so a change to one must keep the file and the argument in step.
        if (name == QLatin1String("f.bin"))
            ok = layer.loadImage(path(name), p, float(0));
        else if (name == QLatin1String("s.bin"))
            ok = layer.loadImage(path(name), p, short(0));
        else if (name == QLatin1String("u.bin"))
            ok = layer.loadImage(path(name), withTen, static_cast<unsigned char>(0));
        else
            ok = layer.loadImage(path(name), withMinusOne, char(0));
        QVERIFY2(ok, c.file);
        QImage canvas = emptyCanvas();
        // The corner gets a colour first, because on an empty canvas a cell left alone could not
        // be told from one overwritten with transparency.
        canvas.setPixel(0, 0, qRgb(1, 2, 3));
        layer.DrawItem(&canvas);
        QCOMPARE(cell(canvas, column, row), c.expected);
        // No data (or an 8-bit value without a stop) leaves the canvas as it was.
        QCOMPARE(cell(canvas, 0, 0), qRgb(1, 2, 3));
        // The neighbouring cell must stay empty, which catches a colour landing one column off or
        // spreading.
        QCOMPARE(cell(canvas, column + 1, row), 0u);
    }
}

void TestRasterLayer::rejectsWrongSizes_data()
{
    // "elements" is the number of bytes written to the file, while "elementSize" selects the type
    // it is read as. The second row has a full 8-bit grid of 6480000 bytes, a quarter of the
    // 25920000 that a float grid takes.
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("elementSize");
    QTest::addColumn<QString>("message");
    QTest::newRow("8-bit one byte short") << 3600 * 1800 - 1 << 1 << "File size after decompression is wrong = 6479999";
    QTest::newRow("8-bit file read as float") << 3600 * 1800 << 4 << "File size after decompression is wrong = 6480000";
}

// Besides the message, this checks the state after a refused load: the image data is not created,
// and drawing the layer then leaves the canvas alone.
void TestRasterLayer::rejectsWrongSizes()
{
    QFETCH(int, elements);
    QFETCH(int, elementSize);
    QFETCH(QString, message);
    QVERIFY(Fixture::writeCompressed(path("short.bin"), QByteArray(elements, '\x01')));
    RasterLayer layer;
    QVector<tag_ColorCode> palette{stop(255, 0, 0, 1.0), stop(255, 0, 0, 2.0)};
    MessageCapture capture;
    const bool ok = elementSize == 1 ? layer.loadImage(path("short.bin"), palette, static_cast<unsigned char>(0))
                                     : layer.loadImage(path("short.bin"), palette, float(0));
    QVERIFY(!ok);
    QVERIFY(!layer.imageData()->IsCreated());
    QVERIFY2(g_messages.contains(message), qPrintable(g_messages.join(QLatin1Char('|'))));
    QImage canvas = emptyCanvas();
    layer.DrawItem(&canvas);
    QCOMPARE(cell(canvas, 100, 100), 0u);
}

// A damaged length field is refused before decompression, so no buffer of the
// announced size is ever asked for; a sound field with a broken stream is
// refused after it.
void TestRasterLayer::lengthFieldCheckedBeforeDecompressing()
{
    // 0xFFFFFFF0 would be -16 in a signed 32-bit integer, so the message with 4294967280 shows
    // that the field is read as unsigned. 0x60000000 still fits a signed one and covers a length
    // that is merely too large.
    QVERIFY(Fixture::writeRawFile(path("huge.bin"), bigEndianLength(0xFFFFFFF0u) + qCompress(QByteArray(16, 'x')).mid(4)));
    QVERIFY(Fixture::writeRawFile(path("large.bin"), bigEndianLength(0x60000000u) + qCompress(QByteArray(16, 'x')).mid(4)));
    // The field is right for a float grid, but 64 bytes of 0x55 are no zlib stream, so only
    // decompression can find the error.
    QVERIFY(Fixture::writeRawFile(path("broken.bin"), bigEndianLength(3600 * 1800 * 4) + QByteArray(64, '\x55')));
    // Two bytes cannot even hold the four-byte length field.
    QVERIFY(Fixture::writeRawFile(path("tiny.bin"), QByteArray("ab")));

    QVector<tag_ColorCode> palette{stop(255, 0, 0, 1.0), stop(255, 0, 0, 2.0)};
    {
        MessageCapture capture;
        RasterLayer layer;
        QVERIFY(!layer.loadImage(path("huge.bin"), palette, float(0)));
        QCOMPARE(g_messages, QStringList{QStringLiteral("File size after decompression is wrong = 4294967280")});
        // The list is compared as a whole, so the message of the first load has to go before the
        // second one.
        g_messages.clear();
        QVERIFY(!layer.loadImage(path("large.bin"), palette, float(0)));
        QCOMPARE(g_messages, QStringList{QStringLiteral("File size after decompression is wrong = 1610612736")});
    }
    // Starts at -1, a value no file can yield, to prove that the size is written even when the
    // file is refused.
    qint64 size = -1;
    QVERIFY(RasterLayer::readImageFile(path("huge.bin"), 25920000, size).isEmpty());
    QCOMPARE(size, qint64(0xFFFFFFF0u));
    {
        MessageCapture capture;
        RasterLayer layer;
        QVERIFY(!layer.loadImage(path("broken.bin"), palette, float(0)));
        QVERIFY(g_messages.contains(QStringLiteral("File size after decompression is wrong = 0")));
    }
    // The variable still holds 4294967280 from the huge file, so 0 here shows that it is reset for
    // a file too short to have a field.
    QVERIFY(RasterLayer::readImageFile(path("tiny.bin"), 25920000, size).isEmpty());
    QCOMPARE(size, qint64(0));
}

// Streams under a sound length field: the size found is the one the stream
// decodes to, as Qt's decompression reports it; a damaged stream decodes to
// nothing. Bytes after the end of the stream are not part of it.
void TestRasterLayer::streamsThatDoNotMatchTheirField_data()
{
    const int cells = 3600 * 1800;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<qint64>("size");
    const QByteArray full = varied(cells);
    const QByteArray sound = fileWithField(quint32(cells), full);
    // The rows share one field of 6480000 and vary what follows it. A stream that decodes
    // completely reports its true length, such as 6479996 when four bytes short, whereas one that
    // cannot be finished reports 0 and not the part decoded so far.
    QTest::newRow("sound") << sound << true << qint64(cells);
    QTest::newRow("bytes after the stream") << sound + QByteArray("trailing") << true << qint64(cells);
    QTest::newRow("stream four bytes short") << fileWithField(quint32(cells), full.left(cells - 4)) << false
                                             << qint64(cells - 4);
    QTest::newRow("stream one byte long") << fileWithField(quint32(cells), full + 'x') << false << qint64(cells + 1);
    // The output is twice the announced 6480000 bytes, so the true size of 12960000 can only be
    // found by decoding beyond the announced length.
    QTest::newRow("stream twice as long") << fileWithField(quint32(cells), full + full) << false << qint64(2 * cells);
    QTest::newRow("stream cut in the middle") << sound.left(sound.size() / 2) << false << qint64(0);
    // A zlib stream ends with its checksum, so the last byte belongs to it. XOR with a non-zero
    // value is certain to change that byte while the compressed data stays intact.
    QByteArray badSum = sound;
    badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) ^ 0x5A);
    QTest::newRow("checksum wrong") << badSum << false << qint64(0);
    QTest::newRow("field only") << bigEndianLength(quint32(cells)) << false << qint64(0);
}

// Reads the same file twice, first through the static reader for the size and the bytes, then
// through loadImage for the message and the state of the layer. Both must agree on whether the
// file is good.
void TestRasterLayer::streamsThatDoNotMatchTheirField()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    QFETCH(qint64, size);
    QVERIFY(Fixture::writeRawFile(path("stream.bin"), file));
    qint64 found = -1;
    // The expected size is in bytes; with one byte per cell it equals the number of cells.
    const QByteArray data = RasterLayer::readImageFile(path("stream.bin"), 3600 * 1800, found);
    QCOMPARE(found, size);
    QCOMPARE(data.size(), loads ? 3600 * 1800 : 0);
    if (loads)
        QCOMPARE(data, varied(3600 * 1800));

    QVector<tag_ColorCode> palette{stop(255, 0, 0, 1.0)};
    MessageCapture capture;
    RasterLayer layer;
    QCOMPARE(layer.loadImage(path("stream.bin"), palette, static_cast<unsigned char>(0)), loads);
    QCOMPARE(layer.imageData()->IsCreated(), loads);
    // The whole list is compared, so a good file must be silent and a bad one must give exactly
    // one line.
    if (loads)
        QVERIFY(g_messages.isEmpty());
    else
        QCOMPARE(g_messages, QStringList{QStringLiteral("File size after decompression is wrong = %1").arg(size)});
}

// The three files of a composite decompress at once, yet the first file in
// the order red, green, blue that fails is the one reported, whether its
// length field or its stream is wrong.
void TestRasterLayer::rgbReportsTheFirstFailingFile_data()
{
    // Two bytes per cell for the short overload, 12960000 in all. badField can be refused from its
    // header alone, while badStream and shortStream fail only once decompressed, and mixing them
    // shows whether an early failure overtakes a late one.
    const int bytes = 3600 * 1800 * 2;
    const QByteArray good = fileWithField(quint32(bytes), QByteArray(bytes, '\x02'));
    const QByteArray badField = fileWithField(100, QByteArray(100, '\0'));
    const QByteArray badStream = bigEndianLength(quint32(bytes)) + QByteArray(64, '\x55');
    const QByteArray shortStream = fileWithField(quint32(bytes), QByteArray(bytes - 2, '\x02'));
    QTest::addColumn<QByteArray>("red");
    QTest::addColumn<QByteArray>("green");
    QTest::addColumn<QByteArray>("blue");
    QTest::addColumn<QString>("message");
    // Green is known to be wrong from its header, before red has been decompressed, yet red comes
    // first in the order and must be the one named.
    QTest::newRow("red stream, green field") << badStream << badField << good
                                             << "RFile size after decompression is wrong = 0";
    QTest::newRow("green stream short, blue field") << good << shortStream << badField
                                                    << "GFile size after decompression is wrong = 12959998";
    QTest::newRow("blue stream only") << good << good << badStream << "BFile size after decompression is wrong = 0";
    QTest::newRow("green field, blue stream") << good << badField << badStream
                                              << "GFile size after decompression is wrong = 100";
    // An empty message stands for a load that succeeds.
    QTest::newRow("all sound") << good << good << good << "";
}

void TestRasterLayer::rgbReportsTheFirstFailingFile()
{
    QFETCH(QByteArray, red);
    QFETCH(QByteArray, green);
    QFETCH(QByteArray, blue);
    QFETCH(QString, message);
    QVERIFY(Fixture::writeRawFile(path("r-order.bin"), red));
    QVERIFY(Fixture::writeRawFile(path("g-order.bin"), green));
    QVERIFY(Fixture::writeRawFile(path("b-order.bin"), blue));
    // The last two numbers of each channel are the range that maps to 0 and 255. Both bytes of a
    // cell are 0x02, so the value is 514 in either byte order and is clamped to full intensity.
    const tag_RGBColor color{{1, 0, 10}, {2, 0, 10}, {3, 0, 10}};
    MessageCapture capture;
    RasterLayer layer;
    const bool ok = layer.loadImage(path("r-order.bin"), path("g-order.bin"), path("b-order.bin"), color, short(0));
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(g_messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (ok) {
        QImage canvas = emptyCanvas();
        layer.DrawItem(&canvas);
        // 0x0202 = 514 on every channel, above the range 0..10.
        QCOMPARE(cell(canvas, 1234, 567), qRgb(255, 255, 255));
    }
}

// Only the start of the text is compared, but there must be exactly one message. The three-file
// overload differs: it fails without a message when a file is absent.
void TestRasterLayer::missingFile()
{
    RasterLayer layer;
    QVector<tag_ColorCode> palette{stop(255, 0, 0, 1.0), stop(255, 0, 0, 2.0)};
    MessageCapture capture;
    QVERIFY(!layer.loadImage(path("nothing-here.bin"), palette, short(0)));
    QCOMPARE(g_messages.size(), 1);
    QVERIFY(g_messages.first().startsWith(QStringLiteral("loadImage Error: fileName not found")));
}

void TestRasterLayer::rgbShortAndFloat()
{
    const int column = Fixture::gridColumn(-70.0), row = Fixture::gridRow(-20.0);
    auto r = Fixture::gridArray<short>(-9999), g = r, b = r;
    // Each channel is scaled by its own range and truncated: red 100 of 0..100 gives 255, green 50
    // of 0..200 gives 63.75 and so 63, and blue 0 gives 0.
    r[size_t(Fixture::gridIndex(column, row))] = 100;
    g[size_t(Fixture::gridIndex(column, row))] = 50;
    b[size_t(Fixture::gridIndex(column, row))] = 0;
    // One channel without data is still coloured.
    r[size_t(Fixture::gridIndex(column + 1, row))] = 100;
    QVERIFY(Fixture::writeGridImage(path("r.bin"), r));
    QVERIFY(Fixture::writeGridImage(path("g.bin"), g));
    QVERIFY(Fixture::writeGridImage(path("b.bin"), b));
    const tag_RGBColor color{{1, 0, 100}, {2, 0, 200}, {3, 0, 50}};

    RasterLayer layer;
    QVERIFY(layer.loadImage(path("r.bin"), path("g.bin"), path("b.bin"), color, short(0)));
    QCOMPARE(layer.imageData()->GetBitType(), BT_1603);
    QImage canvas = emptyCanvas();
    layer.DrawItem(&canvas);
    QCOMPARE(cell(canvas, column, row), qRgb(255, 63, 0));
    QCOMPARE(cell(canvas, column + 1, row), qRgb(255, 0, 0));
    // No channel has data here, so the cell stays transparent, unlike its neighbour, where the two
    // empty channels count as 0 beside the red.
    QCOMPARE(cell(canvas, column + 2, row), 0u);

    // Zero is the background of the float files. Red 0.5 of 0..1 becomes 127.5, cut to 127, and
    // blue 1.0 becomes 255.
    auto rf = Fixture::gridArray<float>(0.0f), gf = rf, bf = rf;
    rf[size_t(Fixture::gridIndex(column, row))] = 0.5f;
    bf[size_t(Fixture::gridIndex(column, row))] = 1.0f;
    QVERIFY(Fixture::writeGridImage(path("rf.bin"), rf));
    QVERIFY(Fixture::writeGridImage(path("gf.bin"), gf));
    QVERIFY(Fixture::writeGridImage(path("bf.bin"), bf));
    const tag_RGBColor unit{{1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
    // Loads into the layer that already holds the short composite; the new load must replace both
    // the pixels and the bit type.
    QVERIFY(layer.loadImage(path("rf.bin"), path("gf.bin"), path("bf.bin"), unit, float(0)));
    QCOMPARE(layer.imageData()->GetBitType(), BT_3203);
    canvas = emptyCanvas();
    layer.DrawItem(&canvas);
    QCOMPARE(cell(canvas, column, row), qRgb(127, 0, 255));
    QCOMPARE(cell(canvas, 0, 0), 0u); // all three channels 0: transparent
}

void TestRasterLayer::rgbNeedsAllThreeFiles()
{
    auto plane = Fixture::gridArray<short>(7);
    QVERIFY(Fixture::writeGridImage(path("only-red.bin"), plane));
    RasterLayer layer;
    MessageCapture capture;
    // Green is the absent file, between two that exist, so the load must fail as a whole and leave
    // no image from red and blue.
    QVERIFY(!layer.loadImage(path("only-red.bin"), path("no-green.bin"), path("only-red.bin"), tag_RGBColor{},
                             short(0)));
    QVERIFY(g_messages.isEmpty());
    QVERIFY(!layer.imageData()->IsCreated());

    // A wrong blue file is named as such.
    QVERIFY(Fixture::writeCompressed(path("bad-blue.bin"), QByteArray(100, '\0')));
    // Red and green are good here, so the load gets as far as blue, which holds 100 bytes in place
    // of 12960000. The message list is still empty from the check above.
    QVERIFY(!layer.loadImage(path("only-red.bin"), path("only-red.bin"), path("bad-blue.bin"), tag_RGBColor{},
                             short(0)));
    QCOMPARE(g_messages, QStringList{QStringLiteral("BFile size after decompression is wrong = 100")});
}

void TestRasterLayer::overlaysStack()
{
    // The first overlay covers columns 0 to 1799, the second 1000 to 3599.
    auto first = Fixture::gridArray<unsigned char>(0), second = first;
    // Both overlays have data in columns 1000 to 1799. Value 0 has no stop in either palette, so
    // the rest of each file is transparent.
    for (int row = 0; row < Fixture::kGridRows; ++row) {
        for (int col = 0; col < 1800; ++col)
            first[size_t(Fixture::gridIndex(col, row))] = 1;
        for (int col = 1000; col < Fixture::kGridColumns; ++col)
            second[size_t(Fixture::gridIndex(col, row))] = 2;
    }
    QVERIFY(Fixture::writeGridImage(path("first.bin"), first));
    QVERIFY(Fixture::writeGridImage(path("second.bin"), second));
    QVector<tag_ColorCode> p1{stop(255, 0, 0, 1)}, p2{stop(0, 0, 255, 2)};
    QImage canvas = emptyCanvas();
    RasterLayer a, b;
    QVERIFY(a.loadImage(path("first.bin"), p1, static_cast<unsigned char>(0)));
    a.DrawItem(&canvas);
    QVERIFY(b.loadImage(path("second.bin"), p2, static_cast<unsigned char>(0)));
    b.DrawItem(&canvas);
    // Column 500 belongs to the first overlay alone and must survive the second drawing. Column
    // 1500 has both, and the one drawn later wins; column 3000 has only the second.
    QCOMPARE(cell(canvas, 500, 900), qRgb(255, 0, 0));
    QCOMPARE(cell(canvas, 1500, 900), qRgb(0, 0, 255));
    QCOMPARE(cell(canvas, 3000, 900), qRgb(0, 0, 255));

    // A palette without the file's only value paints nothing.
    QVector<tag_ColorCode> p3{stop(9, 9, 9, 7)};
    // Reusing the layer also shows that the colours made with p1 do not outlive a new load.
    QVERIFY(a.loadImage(path("first.bin"), p3, static_cast<unsigned char>(0)));
    QImage untouched = emptyCanvas();
    a.DrawItem(&untouched);
    QCOMPARE(untouched, emptyCanvas());
}

// A canvas one column short, a null pointer and a null image must all be left alone by DrawItem.
// The layer is loaded first, so it is the canvas and not a missing image that stops the drawing.
void TestRasterLayer::canvasOfOtherSizeUntouched()
{
    auto plane = Fixture::gridArray<unsigned char>(1);
    QVERIFY(Fixture::writeGridImage(path("ones.bin"), plane));
    QVector<tag_ColorCode> palette{stop(255, 0, 0, 1)};
    RasterLayer layer;
    QVERIFY(layer.loadImage(path("ones.bin"), palette, static_cast<unsigned char>(0)));
    QImage narrow(3599, 1800, QImage::Format_ARGB32_Premultiplied);
    narrow.fill(0);
    layer.DrawItem(&narrow);
    QCOMPARE(narrow.pixel(10, 10), 0u);
    layer.DrawItem(nullptr);
    QImage null;
    layer.DrawItem(&null);
    QVERIFY(null.isNull());
}

// No widget or window is used, so the test runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(TestRasterLayer)
#include "tst_RasterLayer.moc"
