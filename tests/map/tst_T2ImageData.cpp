// Colour rules of the raster buffer for every bit type, its line sizes and
// display ranges, and palettes that no user should hand in but that must not
// break it.

#include "map/T2ImageData.h"

#include <QtTest>

#include <cstring>

using namespace TalirLayer;

// Registers BitType with Qt's meta-type system, which addColumn<BitType>() and QFETCH need to
// carry the enum through a test table. The macro has to stand at global scope, outside TalirLayer,
// and before the first table that uses the type.
Q_DECLARE_METATYPE(TalirLayer::BitType)

namespace {

// Fills the aggregate by position, colour first and value second, so a change to the member order
// of tag_ColorCode has to be followed here.
tag_ColorCode stop(int r, int g, int b, double value)
{
    return tag_ColorCode{QColor(r, g, b), value};
}

// Builds the expected result of GetTgtColor: opaque alpha on top, then blue, green and red in the
// lowest byte. word(10, 20, 30) is 0xFF1E140A, so red and blue are swapped compared with a QRgb,
// and the two must not be mixed in comparisons.
quint32 word(int r, int g, int b)
{
    return 0xFF000000u | (quint32(b) << 16) | (quint32(g) << 8) | quint32(r);
}

// Writes one pixel into the first row, at byte x * sizeof(T) * count; three shorts at x = 2 start
// at byte 12. Nothing is bounds-checked, so Create must have succeeded before with a bit type
// whose pixel is exactly count values of T wide, and x must lie inside the width.
template <typename T>
void setPixel(T2ImageData &data, int x, const T *channels, int count)
{
    std::memcpy(data.GetImagePtr() + size_t(x) * sizeof(T) * size_t(count), channels, sizeof(T) * size_t(count));
}

// One-row buffer of single-channel values, coloured through a palette.
template <typename T>
QVector<quint32> paletteColors(BitType type, QVector<tag_ColorCode> palette, const QVector<T> &values)
{
    T2ImageData data;
    // The empty result differs in size from the expected vector, so a failed Create shows up as a
    // failed comparison in the caller. An empty value list ends here too, because a width of 0 is
    // refused.
    if (!data.Create(values.size(), 1, type))
        return {};
    data.SetcolorPaletteParam(palette);
    for (int i = 0; i < values.size(); ++i)
        setPixel(data, i, &values.at(i), 1);
    QVector<quint32> out;
    for (int i = 0; i < values.size(); ++i)
        out.append(data.GetTgtColor(i, 0));
    return out;
}

} // namespace

// QtTest runs the private slots as tests, and calls a slot ending in _data first to fill the table
// for the slot of the same name. Each test builds its own T2ImageData, so no state passes from one
// test to the next.
class TestT2ImageData : public QObject
{
    Q_OBJECT
private slots:
    void lineSize_data();
    void lineSize();
    void createRejectsBadSizes();
    void defaultRanges_data();
    void defaultRanges();
    void rangesInRedGreenBlueOrder();
    void outsideAndEmpty();

    void eightBitExactValue();
    void sixteenBitPalette();
    void sixteenBitStopRounding();
    void floatPalette();
    void paletteWithoutSpanOrOrder_data();
    void paletteWithoutSpanOrOrder();
    void direct24Bit();
    void rgb48Bit();
    void rgb48BitClampsCutOffs();
    void rgb96Bit();
    void rowEqualsPixels_data();
    void rowEqualsPixels();
};

void TestT2ImageData::lineSize_data()
{
    QTest::addColumn<BitType>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lineSize");
    // Rows are padded to a multiple of four bytes: 5 bytes become 8, three 24-bit pixels take 9
    // and become 12, three 48-bit pixels take 18 and become 20. Float rows already fit, as in 3600
    // * 4 = 14400. A size of 0 stands for no usable row: 400000000 * 12 bytes is 4.8e9, more than
    // an int holds.
    QTest::newRow("8 bit, width 5") << BT_0801 << 5 << 8;
    QTest::newRow("16 bit, width 3") << BT_1601 << 3 << 8;
    QTest::newRow("24 bit, width 3") << BT_0803 << 3 << 12;
    QTest::newRow("32 bit, width 3") << BT_3201 << 3 << 12;
    QTest::newRow("48 bit, width 3") << BT_1603 << 3 << 20;
    QTest::newRow("96 bit, width 3") << BT_3203 << 3 << 36;
    QTest::newRow("global grid float") << BT_3201 << 3600 << 14400;
    QTest::newRow("no type") << BT_NONE << 3 << 0;
    QTest::newRow("row beyond an int") << BT_3203 << 400000000 << 0;
}

void TestT2ImageData::lineSize()
{
    QFETCH(BitType, type);
    QFETCH(int, width);
    QFETCH(int, lineSize);
    QCOMPARE(T2ImageData::GetImgLineSize(type, width), lineSize);
}

void TestT2ImageData::createRejectsBadSizes()
{
    T2ImageData data;
    QVERIFY(data.Create(5, 1, BT_0801));
    QCOMPARE(data.GetLineSize(), 8);
    // Eight bytes for a width of five: the three padding bytes have to be zero as well.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(data.GetImagePtr()[i], uchar(0));

    // The buffer from the successful call above still exists here, so these checks also show that
    // a refused Create drops the old image, its width and its bit type instead of keeping them.
    QVERIFY(!data.Create(0, 10, BT_0801));
    QVERIFY(!data.IsCreated());
    QCOMPARE(data.GetImageWidth(), 0);
    QCOMPARE(data.GetBitType(), BT_NONE);
    QVERIFY(!data.Create(10, 10, BT_NONE));
    // One row is 1200000 bytes and fits an int; it is the product with 100000 rows that does not.
    // The limit therefore has to be tested on the whole image, not just on the line size.
    QVERIFY(!data.Create(100000, 100000, BT_3203)); // more bytes than an int holds
    QVERIFY(!data.IsCreated());
}

void TestT2ImageData::defaultRanges_data()
{
    QTest::addColumn<BitType>("type");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::newRow("8") << BT_0801 << 0.0 << 255.0;
    QTest::newRow("16") << BT_1601 << -32768.0 << 32767.0;
    QTest::newRow("24") << BT_0803 << 0.0 << 255.0;
    QTest::newRow("32") << BT_3201 << 0.0 << 1.0;
    QTest::newRow("48") << BT_1603 << 0.0 << 65535.0;
    QTest::newRow("96") << BT_3203 << 0.0 << 200.0;
}

void TestT2ImageData::defaultRanges()
{
    QFETCH(BitType, type);
    QFETCH(double, lo);
    QFETCH(double, hi);
    T2ImageData data;
    // Sets ranges that match none of the expected defaults before Create runs, so the test passes
    // only if Create overwrites the ranges of all three channels.
    data.SetDispMinMax(1, 2, 3, 4, 5, 6);
    QVERIFY(data.Create(4, 4, type));
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(data.dispMin(c), lo);
        QCOMPARE(data.dispMax(c), hi);
    }
}

void TestT2ImageData::rangesInRedGreenBlueOrder()
{
    T2ImageData data;
    // The setter takes minimum and maximum pairs for red, green and blue, while dispMin and
    // dispMax count channels in the order of the pixel's bytes: 0 is blue, 1 is green, 2 is red.
    // Three different maxima make a swapped channel visible.
    data.SetDispMinMax(0, 10, 0, 20, 0, 30);
    QCOMPARE(data.dispMax(2), 10.0);
    QCOMPARE(data.dispMax(1), 20.0);
    QCOMPARE(data.dispMax(0), 30.0);
    // Palette and ranges survive Destroy.
    QVector<tag_ColorCode> palette{stop(1, 2, 3, 1.0)};
    data.SetcolorPaletteParam(palette);
    data.Destroy();
    QCOMPARE(data.dispMax(0), 30.0);
    QCOMPARE(data.palette().size(), 1);
}

void TestT2ImageData::outsideAndEmpty()
{
    T2ImageData data;
    // Expected messages have to be announced before the call that prints them. QtTest also fails
    // the test if one of them does not arrive, so this pins both debug lines of a query on an
    // empty buffer.
    QTest::ignoreMessage(QtDebugMsg, "No Image");
    QTest::ignoreMessage(QtDebugMsg, "ERR catch");
    QCOMPARE(data.GetTgtColor(0, 0), 0u);
    QVERIFY(data.Create(2, 2, BT_0803));
    QCOMPARE(data.GetTgtColor(-1, 0), 0u);
    QCOMPARE(data.GetTgtColor(2, 0), 0u);
    QCOMPARE(data.GetTgtColor(0, 2), 0u);
    // The last valid pixel of the 2 by 2 image is opaque black, 0xFF000000, and must be told apart
    // from the fully transparent 0 returned outside the image.
    QCOMPARE(data.GetTgtColor(1, 1), word(0, 0, 0));
}

void TestT2ImageData::eightBitExactValue()
{
    const QVector<unsigned char> values{1, 2, 0, 255};
    // The first stop whose integer value has the pixel's low 8 bits wins.
    const QVector<quint32> c = paletteColors<unsigned char>(
        BT_0801, {stop(200, 10, 10, 1.0), stop(0, 0, 9, 1.9), stop(5, 6, 7, -1.0), stop(1, 1, 1, 1e30)}, values);
    // Value 1 takes the first stop although 1.9 also cuts to 1. Value 2 finds nothing, which shows
    // that 1.9 is not rounded up, and 255 matches -1.0 through its low byte. An 8-bit value
    // without a stop is transparent, unlike the 16-bit rule, which gives opaque black.
    QCOMPARE(c, (QVector<quint32>{word(200, 10, 10), 0u, 0u, word(5, 6, 7)}));
    // Signed 8-bit files use the same buffer: -1 is the byte 255.
    const QVector<char> signedValues{char(-1), 3};
    QCOMPARE(paletteColors<char>(BT_0801, {stop(5, 6, 7, -1.0)}, signedValues),
             (QVector<quint32>{word(5, 6, 7), 0u}));
}

void TestT2ImageData::sixteenBitPalette()
{
    const QVector<tag_ColorCode> palette{stop(0, 0, 255, 100), stop(0, 255, 0, 200), stop(255, 0, 0, 300)};
    const QVector<short> values{200, 100, 300, 150, 250, 99, 301, -9999};
    const QVector<quint32> c = paletteColors<short>(BT_1601, palette, values);
    // Checked first because the lines below index the result, which would be empty if Create had
    // failed.
    QCOMPARE(c.size(), values.size());
    QCOMPARE(c[0], word(0, 255, 0)); // the stop's own colour
    QCOMPARE(c[1], word(0, 0, 255));
    QCOMPARE(c[2], word(255, 0, 0));
    QCOMPARE(c[3], word(0, 127, 127)); // halfway, truncated
    QCOMPARE(c[4], word(127, 127, 0));
    QCOMPARE(c[5], T2ImageData::kOpaqueBlack); // below the first stop
    QCOMPARE(c[6], T2ImageData::kOpaqueBlack); // above the last stop
    QCOMPARE(c[7], 0u);                        // no data
    // Fewer than two stops: nothing matches.
    QCOMPARE(paletteColors<short>(BT_1601, {stop(1, 2, 3, 5)}, {5}), (QVector<quint32>{T2ImageData::kOpaqueBlack}));
}

void TestT2ImageData::sixteenBitStopRounding()
{
    // 150.5 is used as 151 and -0.7 as 0.
    const QVector<tag_ColorCode> palette{stop(0, 0, 0, -0.7), stop(100, 100, 100, 150.5)};
    // Adding a half and then cutting towards zero gives both values: 150.5 becomes 151, and -0.7
    // becomes -0.2 and then 0. Rounding to the nearest integer would turn -0.7 into -1, and the
    // pixel -1 would then get a colour instead of black.
    const QVector<quint32> c = paletteColors<short>(BT_1601, palette, {151, 152, 0, -1});
    QCOMPARE(c, (QVector<quint32>{word(100, 100, 100), T2ImageData::kOpaqueBlack, word(0, 0, 0),
                                  T2ImageData::kOpaqueBlack}));
}

void TestT2ImageData::floatPalette()
{
    const QVector<tag_ColorCode> palette{stop(0, 0, 255, 0.0), stop(255, 0, 0, 1.0)};
    // The fill value is matched before the range test: -9999 is transparent, while its neighbour
    // -9998 is an ordinary value below the first stop and turns opaque black.
    const QVector<float> values{0.5f, 0.0f, 1.0f, -0.1f, 1.5f, -9999.0f, -9998.0f};
    const QVector<quint32> c = paletteColors<float>(BT_3201, palette, values);
    QCOMPARE(c, (QVector<quint32>{word(127, 0, 127), word(0, 0, 255), word(255, 0, 0), T2ImageData::kOpaqueBlack,
                                  T2ImageData::kOpaqueBlack, 0u, T2ImageData::kOpaqueBlack}));
}

// Equal neighbours, stops out of order and values beyond the 16-bit range are
// no valid palette, but colouring must neither divide by zero nor index
// outside its tables.
void TestT2ImageData::paletteWithoutSpanOrOrder_data()
{
    QTest::addColumn<QVector<tag_ColorCode>>("palette");
    QTest::addColumn<QVector<short>>("values");
    QTest::addColumn<QVector<quint32>>("colors");
    const quint32 black = T2ImageData::kOpaqueBlack;
    // With no span between the stops, the value 100 takes the colour of the later stop.
    QTest::newRow("first and last stop equal")
        << QVector<tag_ColorCode>{stop(10, 20, 30, 100), stop(40, 50, 60, 100)} << QVector<short>{100, 99, 101}
        << QVector<quint32>{word(40, 50, 60), black, black};
    // Just the ascending pair 100 to 200 colours anything: 150 is halfway between blue and green.
    // 250 and 300 would need the descending pair 300 to 100, which matches nothing, so even a
    // value equal to a stop stays black.
    QTest::newRow("stops out of order")
        << QVector<tag_ColorCode>{stop(255, 0, 0, 300), stop(0, 0, 255, 100), stop(0, 255, 0, 200)}
        << QVector<short>{150, 250, 300} << QVector<quint32>{word(0, 127, 127), black, black};
    // The stops are clamped to -32768 and 32767. Without that, both ends of the 16-bit range would
    // sit near the middle of the 2e9 wide span and come out mid-grey instead of black and white.
    QTest::newRow("stops beyond the 16-bit range")
        << QVector<tag_ColorCode>{stop(0, 0, 0, -1e9), stop(255, 255, 255, 1e9)}
        << QVector<short>{-32768, 32767, 0} << QVector<quint32>{word(0, 0, 0), word(255, 255, 255), word(127, 127, 127)};
}

void TestT2ImageData::paletteWithoutSpanOrOrder()
{
    QFETCH(QVector<tag_ColorCode>, palette);
    QFETCH(QVector<short>, values);
    QFETCH(QVector<quint32>, colors);
    QCOMPARE(paletteColors<short>(BT_1601, palette, values), colors);

    // The float rule on the same stops.
    QVector<float> floats;
    for (short v : values)
        floats.append(float(v));
    // For the float and 8-bit rules just the number of results is compared, so these calls show
    // that colouring runs to its end on such palettes, not which colours it gives.
    const QVector<quint32> f = paletteColors<float>(BT_3201, palette, floats);
    QCOMPARE(f.size(), values.size());
    QCOMPARE(paletteColors<unsigned char>(BT_0801, palette, {0, 100, 255}).size(), 3);
}

void TestT2ImageData::direct24Bit()
{
    T2ImageData data;
    QVERIFY(data.Create(2, 1, BT_0803));
    // Channels are stored blue, green, red. Pixel 0 keeps the zeros from Create and must still
    // come out opaque.
    const unsigned char bgr[3] = {30, 20, 10};
    setPixel(data, 1, bgr, 3);
    QCOMPARE(data.GetTgtColor(1, 0), word(10, 20, 30));
    QCOMPARE(data.GetTgtColor(0, 0), word(0, 0, 0)); // never transparent
}

void TestT2ImageData::rgb48Bit()
{
    T2ImageData data;
    QVERIFY(data.Create(4, 1, BT_1603));
    data.SetDispMinMax(0, 100, 0, 100, 0, 100);
    // Fill values make a 48-bit pixel transparent when all three channels hold them. Here blue and
    // green are fill, so they drop to level 0, while red gives 5 / 100 * 255 = 12.75, cut to 12.
    const short a[3] = {-9999, -9999, 5};
    const short fill[3] = {-9999, -9999, -9999};
    const short b[3] = {50, 100, 200};
    setPixel(data, 0, a, 3);
    setPixel(data, 1, fill, 3);
    setPixel(data, 2, b, 3);
    QCOMPARE(data.GetTgtColor(0, 0), word(12, 0, 0));
    QCOMPARE(data.GetTgtColor(1, 0), 0u);
    QCOMPARE(data.GetTgtColor(2, 0), word(255, 255, 127));
}

// Cut-offs beyond the signed 16-bit range are clamped, not wrapped: the
// default maximum 65535 would otherwise become -1 and paint every value at
// full level.
void TestT2ImageData::rgb48BitClampsCutOffs()
{
    T2ImageData data;
    QVERIFY(data.Create(2, 1, BT_1603));
    const short mid[3] = {16384, 16384, 16384};
    const short zero[3] = {0, 0, 0};
    setPixel(data, 0, mid, 3);
    setPixel(data, 1, zero, 3);
    // The default range 0 to 65535 is clamped to 0 to 32767, so 16384 lands at 127.5 and is cut to
    // 127.
    QCOMPARE(data.GetTgtColor(0, 0), word(127, 127, 127));
    QCOMPARE(data.GetTgtColor(1, 0), word(0, 0, 0));
    // No pixel is rewritten: the colour is worked out from the ranges in force at the call. The
    // range becomes -32768 to 32767, which puts 0 at level 127.
    data.SetDispMinMax(-40000, 40000, -40000, 40000, -40000, 40000);
    QCOMPARE(data.GetTgtColor(1, 0), word(127, 127, 127));
}

void TestT2ImageData::rgb96Bit()
{
    T2ImageData data;
    QVERIFY(data.Create(4, 1, BT_3203));
    data.SetDispMinMax(0, 1, 0, 1, 0, 1);
    const float zero[3] = {0.f, 0.f, 0.f};
    const float red[3] = {0.f, 0.f, 0.5f};
    // One fill value in one channel is enough to hide a 96-bit pixel, unlike the 48-bit rule.
    // Three exact zeros, as in the first pixel, are transparent as well.
    const float fill[3] = {0.2f, -9999.f, 0.3f};
    const float over[3] = {2.f, -1.f, 1.f};
    setPixel(data, 0, zero, 3);
    setPixel(data, 1, red, 3);
    setPixel(data, 2, fill, 3);
    setPixel(data, 3, over, 3);
    QCOMPARE(data.GetTgtColor(0, 0), 0u);
    QCOMPARE(data.GetTgtColor(1, 0), word(127, 0, 0));
    QCOMPARE(data.GetTgtColor(2, 0), 0u);
    QCOMPARE(data.GetTgtColor(3, 0), word(255, 0, 255));
}

void TestT2ImageData::rowEqualsPixels_data()
{
    QTest::addColumn<BitType>("type");
    QTest::newRow("8-bit") << BT_0801;
    QTest::newRow("16-bit") << BT_1601;
    QTest::newRow("24-bit") << BT_0803;
    QTest::newRow("float") << BT_3201;
    QTest::newRow("48-bit") << BT_1603;
    QTest::newRow("96-bit") << BT_3203;
}

// The colours of a whole row are those of its pixels one by one, with every
// kind of value the rules treat apart (fill values, values outside the
// stops and ranges, stops themselves); rows outside the image are left alone.
void TestT2ImageData::rowEqualsPixels()
{
    QFETCH(BitType, type);
    // A width of 37 leaves padding in the 8, 16, 24 and 48-bit rows, for example 111 bytes in a
    // line of 112. Code that stepped by pixel bytes instead of the line size would drift from the
    // second row on.
    constexpr int kWidth = 37, kHeight = 3;
    T2ImageData data;
    QVERIFY(data.Create(kWidth, kHeight, type));
    QVector<tag_ColorCode> palette{stop(0, 0, 255, 0.0), stop(0, 255, 0, 10.0), stop(255, 0, 0, 20.0),
                                   stop(9, 9, 9, 20.0), stop(200, 100, 50, 255.0)};
    data.SetcolorPaletteParam(palette);
    // Red and green get ordinary ranges, while blue gets 3 to 3, a range without span that must
    // not lead to a division by zero. The palette has its own equal pair at 20.
    data.SetDispMinMax(-5, 15, 0, 200, 3, 3);
    const float floats[] = {-9999.f, -1.f, 0.f, 5.f, 10.f, 12.5f, 20.f, 21.f, 255.f, 300.f, 0.f, 0.f};
    const short shorts[] = {-9999, -9999, -9999, -1, 0, 5, 10, 13, 20, 21, 255, 32767};
    unsigned char *buffer = data.GetImagePtr();
    const int lineSize = data.GetLineSize();
    // Runs on across the rows instead of restarting, so the rows hold different values and a row
    // function that read the wrong line would be noticed.
    int k = 0;
    for (int y = 0; y < kHeight; ++y) {
        unsigned char *row = buffer + y * lineSize;
        for (int x = 0; x < kWidth; ++x, ++k) {
            switch (type) {
            case BT_0801:
            case BT_0803:
                for (int c = 0; c < (type == BT_0803 ? 3 : 1); ++c)
                    row[x * (type == BT_0803 ? 3 : 1) + c] = static_cast<unsigned char>((k * 7 + c * 3) % 23);
                break;
            case BT_1601:
            case BT_1603: {
                // For an even k the three channels hold the same table entry, which gives pixels
                // made wholly of fill values; for an odd k they take successive entries, so k = 1
                // mixes -9999, -9999 and -1.
                const int n = type == BT_1603 ? 3 : 1;
                for (int c = 0; c < n; ++c)
                    std::memcpy(row + (x * n + c) * 2, &shorts[(k + c * (k % 2)) % 12], 2);
                break;
            }
            default: {
                const int n = type == BT_3203 ? 3 : 1;
                for (int c = 0; c < n; ++c)
                    std::memcpy(row + (x * n + c) * 4, &floats[(k + c * (k % 3)) % 12], 4);
                break;
            }
            }
        }
    }
    QSet<quint32> seen;
    for (int y = 0; y < kHeight; ++y) {
        // The marker value exposes entries that GetTgtColorRow leaves unwritten.
        QVector<quint32> rowColours(kWidth, 0xDEADBEEFu);
        data.GetTgtColorRow(y, rowColours.data());
        for (int x = 0; x < kWidth; ++x) {
            QCOMPARE(rowColours.at(x), data.GetTgtColor(x, y));
            seen.insert(rowColours.at(x));
        }
    }
    // Guards against an empty success: if both functions returned one constant colour, the
    // comparisons above would pass as well.
    QVERIFY(seen.size() > 3);
    QVector<quint32> untouched(kWidth, 0xDEADBEEFu);
    data.GetTgtColorRow(kHeight, untouched.data());
    data.GetTgtColorRow(-1, untouched.data());
    QCOMPARE(untouched, QVector<quint32>(kWidth, 0xDEADBEEFu));
}

// Creates a QCoreApplication, which is enough because no widget or window is used here.
QTEST_GUILESS_MAIN(TestT2ImageData)
#include "tst_T2ImageData.moc"
