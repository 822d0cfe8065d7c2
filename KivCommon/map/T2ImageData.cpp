/*
 * Stores raw product pixels and turns them into display colours. Create fixes the pixel type and
 * size, and the range and palette setters derive lookup tables from their input, so that the
 * colour functions only read. GetTgtColor checks the position and picks the rule for the type;
 * GetTgtColorRow picks it once for a whole row. Palette types take their colour from the stops,
 * while the three-channel 16-bit and float types scale each channel by its display range. The
 * tables depend on the current type, so each change of type or palette must rebuild them.
 */
#include "map/T2ImageData.h"

#include "TalirData/CommonUtil.h"

#include <QDebug>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace TalirLayer {

using TalirData::CommonUtil;

namespace {

constexpr float kFloatEpsilon = 1.1920929e-07f;
// Marks a cell without data. The 16-bit rules compare with it exactly; the float rules use
// isFloatFill.
constexpr short kFillShort = -9999;

quint32 colorWord(int r, int g, int b)
{
    // Only the low eight bits of each level are kept, so no channel spills into its neighbour. Red
    // 255, green 128, blue 0 gives 0xFF0080FF.
    return 0xFF000000u | (quint32(b & 0xFF) << 16) | (quint32(g & 0xFF) << 8) | quint32(r & 0xFF);
}

bool isFloatFill(float v)
{
    // Neighbouring floats near 9999 lie about 0.001 apart, so this tolerance in effect accepts
    // only -9999 itself. Not-a-number gives false.
    return std::fabs(v + 9999.0f) <= kFloatEpsilon;
}

// A double as a signed 16-bit value, clamped to the type's range rather than
// wrapped; not-a-number gives 0.
short clampShort(double v)
{
    if (!(v == v))
        return 0;
    // The limits are tested before the cast, because converting a double outside the target's
    // range is undefined.
    if (v <= SHRT_MIN)
        return SHRT_MIN;
    if (v >= SHRT_MAX)
        return SHRT_MAX;
    return static_cast<short>(v);
}

// The integer part of a palette value for the exact-value rule; false for a
// value no integer can hold.
bool truncatedValue(double v, long long &out)
{
    // The bounds lie just inside the 64-bit range, and the negated form also turns away
    // not-a-number, which fails both comparisons.
    if (!(v > -9.2e18 && v < 9.2e18))
        return false;
    out = static_cast<long long>(v);
    return true;
}

} // namespace

T2ImageData::T2ImageData() = default;

T2ImageData::~T2ImageData() = default;

int T2ImageData::GetImgLineSize(BitType type, int width)
{
    // Worked out in 64 bits so that a wide row cannot overflow before the check at the end. Rows
    // are padded to a multiple of 4: three pixels of BT_1603 take 18 bytes, and (18 + 3) / 4 * 4 =
    // 20.
    const qint64 w = width;
    qint64 size = 0;
    switch (type) {
    case BT_0801:
        size = (w + 3) / 4 * 4;
        break;
    case BT_1601:
        size = (2 * w + 3) / 4 * 4;
        break;
    case BT_0803:
        size = (3 * w + 3) / 4 * 4;
        break;
    case BT_3201:
        size = 4 * w;
        break;
    case BT_1603:
        size = (6 * w + 3) / 4 * 4;
        break;
    case BT_3203:
        size = 12 * w;
        break;
    default:
        return 0;
    }
    if (size <= 0 || size > INT_MAX)
        return 0;
    return int(size);
}

bool T2ImageData::Create(int width, int height, BitType type)
{
    // The old image goes first, so a failed Create leaves an empty object rather than the previous
    // picture. The palette is kept.
    m_buffer.reset();
    m_width = 0;
    m_height = 0;
    m_type = BT_NONE;
    m_lineSize = 0;
    if (width <= 0 || height <= 0)
        return false; // ImageSize Err
    const int lineSize = GetImgLineSize(type, width);
    const qint64 bytes = qint64(lineSize) * height;
    // An unknown type has line size 0 and ends here too. The upper limit keeps the whole buffer
    // within what an int can count.
    if (bytes <= 0 || bytes > INT_MAX)
        return false; // Image MemorySize Err
    PageBuffer buffer{size_t(bytes)};
    if (buffer.isNull())
        return false;
    m_buffer = std::move(buffer);
    m_width = width;
    m_height = height;
    m_type = type;
    m_lineSize = lineSize;
    // Both calls below read m_type, so they must come after it is set. The palette tables are
    // rebuilt because a kept palette may have been tabulated for another type.
    SetDispMinMax();
    rebuildPaletteTables();
    return true;
}

// Ranges, palette and tables stay behind; the next Create resets the ranges and rebuilds the
// tables, and until then the missing buffer stops the colour functions.
void T2ImageData::Destroy()
{
    m_buffer.reset();
    m_width = 0;
    m_height = 0;
    m_type = BT_NONE;
    m_lineSize = 0;
}

void T2ImageData::SetDispMinMax()
{
    double lo = 0.0, hi = 0.0;
    switch (m_type) {
    case BT_0801:
    case BT_0803:
        lo = 0.0;
        hi = 255.0;
        break;
    case BT_1601:
        lo = -32768.0;
        hi = 32767.0;
        break;
    case BT_3201:
        lo = 0.0;
        hi = 1.0;
        break;
    case BT_1603:
        lo = 0.0;
        hi = 65535.0;
        break;
    case BT_3203:
        lo = 0.0;
        hi = 200.0;
        break;
    default:
        // Without a known type the ranges stay as they are.
        return;
    }
    for (int c = 0; c < 3; ++c) {
        m_dispMin[c] = lo;
        m_dispMax[c] = hi;
    }
    rebuildRangeTables();
}

void T2ImageData::SetDispMinMax(double rMin, double rMax, double gMin, double gMax, double bMin, double bMax)
{
    // The arguments come as red, green, blue but are stored by channel index, where red is 2 and
    // blue 0, matching the order within a pixel.
    m_dispMin[2] = rMin;
    m_dispMax[2] = rMax;
    m_dispMin[1] = gMin;
    m_dispMax[1] = gMax;
    m_dispMin[0] = bMin;
    m_dispMax[0] = bMax;
    rebuildRangeTables();
}

void T2ImageData::SetcolorPaletteParam(QVector<tag_ColorCode> &palette)
{
    // The object keeps its own copy, so later changes to the caller's vector have no effect until
    // this is called again.
    m_palette = palette;
    rebuildPaletteTables();
}

void T2ImageData::rebuildRangeTables()
{
    for (int c = 0; c < 3; ++c) {
        // Adding 0.5 and taking the floor rounds halves upwards, and the clamp fits the result
        // into a short: the default upper bound 65535 of BT_1603 becomes 32767.
        m_rangeShort[c][0] = clampShort(std::floor(m_dispMin[c] + 0.5));
        m_rangeShort[c][1] = clampShort(std::floor(m_dispMax[c] + 0.5));
        m_rangeFloat[c][0] = float(m_dispMin[c]);
        m_rangeFloat[c][1] = float(m_dispMax[c]);
    }
}

void T2ImageData::rebuildPaletteTables()
{
    const int n = m_palette.size();
    // The stops are split into float arrays with the same indices as the palette, so the float
    // rule does no conversion per pixel.
    m_stopValue.resize(size_t(n));
    m_stopRed.resize(size_t(n));
    m_stopGreen.resize(size_t(n));
    m_stopBlue.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const tag_ColorCode &code = m_palette.at(i);
        m_stopValue[size_t(i)] = float(code.value);
        m_stopRed[size_t(i)] = float(code.color.red());
        m_stopGreen[size_t(i)] = float(code.color.green());
        m_stopBlue[size_t(i)] = float(code.color.blue());
    }

    if (m_type == BT_0801) {
        // The first stop whose integer value has the pixel's low eight bits.
        m_lut8.assign(256, 0u);
        std::vector<bool> taken(256, false);
        for (const tag_ColorCode &code : qAsConst(m_palette)) {
            long long v = 0;
            if (!truncatedValue(code.value, v))
                continue;
            // A stop of -1 gets key 255, and 3.7 is cut to 3. Stops that share a key, such as 5
            // and 261, compete for one entry, and the earlier one keeps it.
            const int key = int(static_cast<unsigned long long>(v) & 0xFFu);
            if (taken[size_t(key)])
                continue;
            taken[size_t(key)] = true;
            m_lut8[size_t(key)] = colorWord(code.color.red(), code.color.green(), code.color.blue());
        }
    } else {
        m_lut8.clear();
    }

    if (m_type == BT_1601) {
        // Stops rounded to 16-bit values; the last interval containing a
        // value gives its colour, no interval gives opaque black.
        std::vector<short> stop(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            stop[size_t(i)] = clampShort(std::trunc(m_palette.at(i).value + 0.5));
        m_lut16.assign(65536, kOpaqueBlack);
        // The counter is an int because a short could never pass SHRT_MAX to end the loop.
        for (int value = SHRT_MIN; value <= SHRT_MAX; ++value) {
            const short p = short(value);
            quint32 color = kOpaqueBlack;
            // Searching downwards settles shared ends: with stops 0, 10 and 20, the value 10 lies
            // in both intervals and takes the one from 10 to 20. With fewer than two stops the
            // loop does not run and the colour stays black.
            for (int i = n - 2; i >= 0; --i) {
                const short a = stop[size_t(i)];
                const short b = stop[size_t(i + 1)];
                if (a <= p && p <= b) {
                    const QColor &ca = m_palette.at(i).color;
                    const QColor &cb = m_palette.at(i + 1).color;
                    color = colorWord(CommonUtil::calcLinear<short>(a, b, p, short(ca.red()), short(cb.red())),
                                      CommonUtil::calcLinear<short>(a, b, p, short(ca.green()), short(cb.green())),
                                      CommonUtil::calcLinear<short>(a, b, p, short(ca.blue()), short(cb.blue())));
                    break;
                }
            }
            m_lut16[size_t(value - SHRT_MIN)] = color;
        }
        // Written last, so that a palette whose stops span -9999 cannot colour the cells without
        // data. The index is -9999 + 32768 = 22769.
        m_lut16[size_t(kFillShort - SHRT_MIN)] = 0u;
    } else {
        m_lut16.clear();
    }
}

const unsigned char *T2ImageData::pixel(int x, int y, int bytes) const
{
    // No bounds are checked here; the callers must have done so. The factors are widened before
    // multiplying, so large offsets do not overflow an int. With a line size of 43200 and 12 bytes
    // per pixel, x = 2, y = 1 gives 43224.
    return m_buffer.data() + size_t(y) * size_t(m_lineSize) + size_t(x) * size_t(bytes);
}

quint32 T2ImageData::GetTgtColor(int x, int y) const
{
    if (m_buffer.isNull()) {
        qDebug() << "No Image";
        qDebug() << "ERR catch";
        return 0;
    }
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    switch (m_type) {
    case BT_0801:
        return getColor_BT_0801(x, y);
    case BT_1601:
        return getColor_BT_1601(x, y);
    case BT_0803:
        return getColor_BT_0803(x, y);
    case BT_3201:
        return getColor_BT_3201(x, y);
    case BT_1603:
        return getColor_BT_1603(x, y);
    case BT_3203:
        return getColor_BT_3203(x, y);
    default:
        return 0;
    }
}

void T2ImageData::GetTgtColorRow(int y, quint32 *out) const
{
    // On this return out is left untouched, so a caller that reads it afterwards must have
    // initialized it.
    if (m_buffer.isNull() || y < 0 || y >= m_height)
        return;
    // One loop per rule, so that the rule is inlined in it.
    const auto fill = [out, w = m_width](auto rule) {
        for (int x = 0; x < w; ++x)
            out[x] = rule(x);
    };
    switch (m_type) {
    case BT_0801: return fill([this, y](int x) { return getColor_BT_0801(x, y); });
    case BT_1601: return fill([this, y](int x) { return getColor_BT_1601(x, y); });
    case BT_0803: return fill([this, y](int x) { return getColor_BT_0803(x, y); });
    case BT_3201: return fill([this, y](int x) { return getColor_BT_3201(x, y); });
    case BT_1603: return fill([this, y](int x) { return getColor_BT_1603(x, y); });
    case BT_3203: return fill([this, y](int x) { return getColor_BT_3203(x, y); });
    default: return fill([](int) { return 0u; });
    }
}

quint32 T2ImageData::getColor_BT_0801(int x, int y) const
{
    // The table has 256 entries while the type is BT_0801, so no byte can index past it.
    return m_lut8[*pixel(x, y, 1)];
}

quint32 T2ImageData::getColor_BT_1601(int x, int y) const
{
    short v;
    std::memcpy(&v, pixel(x, y, 2), sizeof v);
    // Subtracting SHRT_MIN moves -32768..32767 to 0..65535, the order in which the table was
    // filled.
    return m_lut16[size_t(int(v) - SHRT_MIN)];
}

// The bytes are already display levels in blue, green, red order; no range, palette or fill value
// applies, so each pixel is opaque.
quint32 T2ImageData::getColor_BT_0803(int x, int y) const
{
    const unsigned char *p = pixel(x, y, 3);
    return colorWord(p[2], p[1], p[0]);
}

quint32 T2ImageData::getColor_BT_3201(int x, int y) const
{
    float v;
    std::memcpy(&v, pixel(x, y, 4), sizeof v);
    if (isFloatFill(v))
        return 0;
    const int n = int(m_stopValue.size());
    // Floats have too many values for a table, so the stops are searched for each pixel, in the
    // same downward order as for the 16-bit table. Not-a-number matches no interval and ends as
    // opaque black.
    for (int i = n - 2; i >= 0; --i) {
        const float a = m_stopValue[size_t(i)];
        const float b = m_stopValue[size_t(i + 1)];
        if (a <= v && v <= b) {
            return colorWord(CommonUtil::calcLinear<float>(a, b, v, m_stopRed[size_t(i)], m_stopRed[size_t(i + 1)]),
                             CommonUtil::calcLinear<float>(a, b, v, m_stopGreen[size_t(i)], m_stopGreen[size_t(i + 1)]),
                             CommonUtil::calcLinear<float>(a, b, v, m_stopBlue[size_t(i)], m_stopBlue[size_t(i + 1)]));
        }
    }
    return kOpaqueBlack;
}

quint32 T2ImageData::getColor_BT_1603(int x, int y) const
{
    short ch[3];
    std::memcpy(ch, pixel(x, y, 6), sizeof ch);
    // A pixel is transparent only when all three channels hold the fill value; with one or two of
    // them it is still scaled and drawn.
    if (ch[0] == kFillShort && ch[1] == kFillShort && ch[2] == kFillShort)
        return 0;
    int level[3];
    for (int c = 0; c < 3; ++c)
        level[c] = CommonUtil::calcLinear<short>(m_rangeShort[c][0], m_rangeShort[c][1], ch[c], 0, 255);
    return colorWord(level[2], level[1], level[0]);
}

quint32 T2ImageData::getColor_BT_3203(int x, int y) const
{
    float ch[3];
    std::memcpy(ch, pixel(x, y, 12), sizeof ch);
    // Stricter than the 16-bit rule: one channel without data is enough to make the pixel
    // transparent.
    if (isFloatFill(ch[0]) || isFloatFill(ch[1]) || isFloatFill(ch[2]))
        return 0;
    // Three exact zeros also count as empty, so black that comes from zero data is not painted. A
    // pixel of 0, 0 and 0.5 is still scaled.
    if (ch[0] == 0.0f && ch[1] == 0.0f && ch[2] == 0.0f)
        return 0;
    int level[3];
    for (int c = 0; c < 3; ++c)
        level[c] = CommonUtil::calcLinear<float>(m_rangeFloat[c][0], m_rangeFloat[c][1], ch[c], 0.0f, 255.0f);
    return colorWord(level[2], level[1], level[0]);
}

} // namespace TalirLayer
