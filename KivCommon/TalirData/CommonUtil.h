#ifndef TALIRDATA_COMMONUTIL_H
#define TALIRDATA_COMMONUTIL_H

#include "TalirData/TalirTypes.h"

#include <QString>

#include <cmath>

namespace TalirData {

// Stateless helpers: the file-name grammar that gives a product's type,
// level codes and texts, clamped linear scaling and plane distances.
class CommonUtil
{
public:
    CommonUtil() {}

    static ProductType judgeProdType(QString path);
    static ProductType judgeProdTypeT1(const QString &fileName);
    static ProductType judgeProdTypeT2(const QString &fileName);

    static LevelType cnvLevel(QString code);
    static QString cnvLevelToString(LevelType level);

    // Clamped linear map of value from [lo, hi] onto [outLo, outHi], as an
    // 8-bit level (the low eight bits of the truncated result).
    template <typename T>
    static unsigned char calcLinear(T lo, T hi, T value, T outLo, T outHi);

    // The same rule with an unrounded result of type T.
    template <typename T>
    static T calcLinearT(T lo, T hi, T value, T outLo, T outHi);

    // Euclidean distance of (a1, b1) and (a2, b2).
    template <typename T>
    static T getDist(const T &a1, const T &b1, const T &a2, const T &b2);
};

namespace detail {
// Widens a value for the differences of calcLinear: 16-bit values to int as
// the rule asks, 32-bit ints to 64 bits so that no difference overflows.
inline long long widen(int v) { return v; }
inline long long widen(short v) { return v; }
inline double widen(float v) { return v; }
inline double widen(double v) { return v; }

// Truncates toward zero and keeps the low eight bits; a value that is not a
// number or lies beyond 64 bits gives 0 rather than undefined behaviour.
inline unsigned char low8(double v)
{
    if (!(v > -9.2e18 && v < 9.2e18))
        return 0;
    return static_cast<unsigned char>(static_cast<unsigned long long>(static_cast<long long>(v)) & 0xFFu);
}
inline unsigned char low8(long long v) { return static_cast<unsigned char>(static_cast<unsigned long long>(v) & 0xFFu); }
} // namespace detail

template <typename T>
inline unsigned char CommonUtil::calcLinear(T lo, T hi, T value, T outLo, T outHi)
{
    if (value < lo)
        return detail::low8(detail::widen(outLo));
    if (value > hi)
        return detail::low8(detail::widen(outHi));
    if (outLo == outHi)
        return detail::low8(detail::widen(outHi));
    // lo == hi == value: no span to interpolate over; the value is not below
    // the range, so it takes the upper end, as every value above it does.
    if (!(hi > lo))
        return detail::low8(detail::widen(outHi));
    const double r = double(detail::widen(outLo))
        + double(detail::widen(value) - detail::widen(lo)) / double(detail::widen(hi) - detail::widen(lo))
            * double(detail::widen(outHi) - detail::widen(outLo));
    return detail::low8(r);
}

template <typename T>
inline T CommonUtil::calcLinearT(T lo, T hi, T value, T outLo, T outHi)
{
    if (value < lo)
        return outLo;
    if (value > hi)
        return outHi;
    if (outLo == outHi)
        return outHi;
    if (!(hi > lo))
        return outHi;
    return outLo + (value - lo) / (hi - lo) * (outHi - outLo);
}

template <typename T>
inline T CommonUtil::getDist(const T &a1, const T &b1, const T &a2, const T &b2)
{
    const T da = a1 - a2;
    const T db = b1 - b2;
    return std::sqrt(da * da + db * db);
}

// Integer distance: the differences are formed in 64 bits and squared in
// double precision, so that world pixel distances of any size never overflow.
template <>
inline int CommonUtil::getDist<int>(const int &a1, const int &b1, const int &a2, const int &b2)
{
    const long long da = static_cast<long long>(a1) - a2;
    const long long db = static_cast<long long>(b1) - b2;
    return static_cast<int>(std::sqrt(double(da) * double(da) + double(db) * double(db)));
}

} // namespace TalirData

#endif // TALIRDATA_COMMONUTIL_H
