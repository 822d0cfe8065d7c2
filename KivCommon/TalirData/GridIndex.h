#ifndef TALIRDATA_GRIDINDEX_H
#define TALIRDATA_GRIDINDEX_H

#include "TalirData/LatLonMap.h"

#include <QVector>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace TalirData {

namespace detail {

// How resampling treats a value type: what is invalid, what a cell without
// data holds.
template <typename V>
struct GridValue;

template <>
struct GridValue<float> {
    static constexpr bool fillsEmptyCells = true;
    static float fill() { return -9999.0f; }
    static bool invalid(float v, const QVector<float> &list)
    {
        // A sample that is not a number or infinite carries no data.
        if (!std::isfinite(v))
            return true;
        for (const float x : list)
            if (std::fabs(v - x) < FLT_EPSILON)
                return true;
        return false;
    }
};

template <>
struct GridValue<short> {
    static constexpr bool fillsEmptyCells = true;
    static short fill() { return -9999; }
    static bool invalid(short v, const QVector<short> &list) { return list.contains(v); }
};

template <>
struct GridValue<unsigned char> {
    static constexpr bool fillsEmptyCells = false;
    static unsigned char fill() { return 0; }
    static bool invalid(unsigned char v, const QVector<unsigned char> &list) { return list.contains(v); }
};

template <>
struct GridValue<signed char> {
    static constexpr bool fillsEmptyCells = false;
    static signed char fill() { return 0; }
    static bool invalid(signed char v, const QVector<signed char> &list) { return list.contains(v); }
};

} // namespace detail

// The choice of a nearest-sample resampling for every cell of the global
// grid: the sample whose value a cell takes, or none. The choice depends on
// the positions only (whether the chosen value is valid is decided after
// it), so one index serves every image over the same positions, each then a
// gather of values.
//
// The choice is the one of ProductInfo::thinningImage: the grid point of
// column i and row j (latitude 90 - 0.1 j, longitude 0.1 i - 180, rounded
// to the position type) takes the candidate of its lookup cell nearest to
// it, strictly nearer wins and of equal distances the one set into the map
// first; a cell of the map without candidates gives none.
class GridIndex
{
public:
    static constexpr std::int32_t NONE = -1;

    GridIndex() = default;

    // Chooses for a W x H grid over the positions whose sample indices the
    // map holds. Rows of the grid are chosen in parallel.
    template <typename S>
    void build(const QVector<S> &lat, const QVector<S> &lon, LatLonMap &map, int W, int H);
    // The same choice for the map that LatLonMap::fill(lat, lon, count)
    // with cells of cellSize would make, without making it: every sample
    // offers itself to the grid points that ask its cell, and a point keeps
    // the nearest, of equal distances the lowest index. One parallel pass
    // over the samples; it pays where a cell is asked by few grid points
    // (see pointsPerCell). Returns the number of samples that have a cell.
    template <typename S>
    qint64 buildFromPositions(const QVector<S> &lat, const QVector<S> &lon, qint64 count, double cellSize, int W,
                              int H);
    // The most grid points of a W x H grid that ask one cell of cellSize.
    static int pointsPerCell(double cellSize, int W, int H);

    // The grid point of row j and column i: latitude 90 - 0.1 j and
    // longitude 0.1 i - 180, rounded to the position type.
    template <typename S>
    static S pointLatitude(int j)
    {
        return S(double(j) * (-0.1) + 90.0);
    }
    template <typename S>
    static S pointLongitude(int i)
    {
        return S(double(i) * 0.1 - 180.0);
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_index.empty(); }
    // The chosen sample of cell p (row by row from the north-west), or NONE.
    std::int32_t at(qsizetype p) const { return m_index[size_t(p)]; }
    const std::int32_t *data() const { return m_index.data(); }
    // Frees the index.
    void clear();

    // The image of values over the chosen samples: a cell takes the value of
    // its sample, and holds no data when it has none, when the sample lies
    // beyond values or when the value is invalid (-9999 for float and 16-bit
    // images; 8-bit images leave the element at 0). out gets W x H elements.
    // Rows are gathered in parallel.
    template <typename V>
    void gather(const QVector<V> &values, const QVector<V> &invalidValues, QVector<V> &out) const;
    // The same into W x H elements at out, every one of them written (0
    // where an 8-bit image has no data), so that out may be fresh memory.
    template <typename V>
    void gatherInto(const QVector<V> &values, const QVector<V> &invalidValues, V *out) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::int32_t, detail::UninitialisedAllocator<std::int32_t>> m_index;
};

} // namespace TalirData

#endif // TALIRDATA_GRIDINDEX_H
