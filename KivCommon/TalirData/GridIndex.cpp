#include "TalirData/GridIndex.h"

#include "TalirData/CommonUtil.h"
#include "TalirData/FreshMemory.h"
#include "map/ParallelRows.h"

#include <algorithm>
#include <limits>

namespace TalirData {

namespace {

// Index of the candidate nearest to the point, the candidates taken in the
// cell's order: strictly nearer wins, so of equal distances the one set
// into the map first.
template <typename S>
std::int32_t nearestInOrder(const S *lat, const S *lon, const LatLonMap::Candidates &cands, S pointLat, S pointLon)
{
    std::int32_t index = GridIndex::NONE;
    S best = S(10000000);
    for (const int k : cands) {
        const S d = CommonUtil::getDist<S>(lat[k], lon[k], pointLat, pointLon);
        if (d < best) {
            index = k;
            best = d;
        }
    }
    return index;
}

template <typename S>
struct Candidate {
    S lat;
    S lon;
    std::int32_t k;
};

// The same choice among candidates sorted by latitude, which are walked
// outward from the point's latitude and left as soon as no further one can
// be as near as the best so far.
//
// Why stopping gives the same answer: the distance is
// fl(sqrt(fl(fl(da * da) + fl(db * db)))) with da = fl(lat - pointLat) and
// db = fl(lon - pointLon), and every one of these roundings is monotonic.
// Going north from the point, da grows with the candidate's latitude, so
// each candidate further on is at least as far as the bound
// fl(sqrt(fl(da * da))) of the next one, which is the distance with db = 0
// (getDist of the candidate's latitude and the point's longitude, computed
// by the same operations); going south the same holds for |da|. A side is
// left only when its bound exceeds the best distance strictly, so no
// candidate left behind could be nearer or tie. Ties among the candidates
// seen go to the lower sample index, which is the one set first: the fast
// way is only taken for cells filled in increasing order of index.
template <typename S>
std::int32_t nearestSorted(const Candidate<S> *c, int n, S pointLat, S pointLon)
{
    const S none = std::numeric_limits<S>::infinity();
    int up = int(std::lower_bound(c, c + n, pointLat, [](const Candidate<S> &a, S v) { return a.lat < v; }) - c);
    int down = up - 1;
    const auto bound = [&](int i) { return CommonUtil::getDist<S>(c[i].lat, pointLon, pointLat, pointLon); };
    S upBound = up < n ? bound(up) : none;
    S downBound = down >= 0 ? bound(down) : none;
    S best = S(10000000);
    std::int32_t index = GridIndex::NONE;
    while (upBound <= best || downBound <= best) {
        const Candidate<S> &x = upBound <= downBound ? c[up] : c[down];
        if (upBound <= downBound) {
            ++up;
            upBound = up < n ? bound(up) : none;
        } else {
            --down;
            downBound = down >= 0 ? bound(down) : none;
        }
        const S d = CommonUtil::getDist<S>(x.lat, x.lon, pointLat, pointLon);
        if (d < best || (d == best && x.k < index)) {
            index = x.k;
            best = d;
        }
    }
    return index;
}

// How the points of one lookup cell are answered.
enum class CellPlan {
    Empty,   // no candidate: no data
    Refused, // a candidate beyond the positions: no data
    InOrder, // every candidate, in the cell's order
    Sorted   // candidates sorted by latitude, with the early stop
};

} // namespace

void GridIndex::clear()
{
    decltype(m_index)().swap(m_index);
    m_width = 0;
    m_height = 0;
}

template <typename S>
void GridIndex::build(const QVector<S> &lat, const QVector<S> &lon, LatLonMap &map, int W, int H)
{
    static_assert(std::is_same<S, float>::value || std::is_same<S, double>::value,
                  "positions are float or double");
    clear();
    if (W <= 0 || H <= 0)
        return;
    m_width = W;
    m_height = H;
    // Every cell starts without a sample; the rows are set on every core, so
    // that the fresh memory's pages are not all first touched on one.
    m_index.resize(size_t(W) * size_t(H));
    TalirLayer::ParallelRows::run(H, [&](int first, int last) {
        std::fill(m_index.data() + size_t(first) * size_t(W), m_index.data() + size_t(last) * size_t(W), NONE);
    });
    map.prepare();
    const LatLonMap &cells = map;
    if (cells.sampleCount() == 0)
        return;

    // A candidate beyond the positions would be read past their end; the
    // maps that the runner builds hold none, but a map filled elsewhere may.
    const int positions = std::min(lat.size(), lon.size());
    const S *la = lat.constData();
    const S *lo = lon.constData();

    // The grid point of column i, rounded to the position type, and the
    // grid columns whose points fall into each lookup column (the columns
    // near 180 fold into column 0 with those at -180).
    std::vector<S> pointLon(static_cast<size_t>(W));
    std::vector<int> colStart(size_t(cells.lonCount) + 1, 0);
    std::vector<int> cellCol(static_cast<size_t>(W));
    for (int i = 0; i < W; ++i) {
        pointLon[size_t(i)] = S(double(i) * 0.1 - 180.0);
        const int col = cells.columnOfLongitude(double(pointLon[size_t(i)]));
        cellCol[size_t(i)] = col >= 0 && cells.columnOccupied(col) ? col : -1;
        if (cellCol[size_t(i)] >= 0)
            ++colStart[size_t(col) + 1];
    }
    for (int c = 0; c < cells.lonCount; ++c)
        colStart[size_t(c) + 1] += colStart[size_t(c)];
    std::vector<int> gridCols(static_cast<size_t>(colStart.back()));
    {
        std::vector<int> next(colStart.begin(), colStart.end() - 1);
        for (int i = 0; i < W; ++i)
            if (cellCol[size_t(i)] >= 0)
                gridCols[size_t(next[size_t(cellCol[size_t(i)])]++)] = i;
    }

    // Consecutive grid rows whose points fall into the same lookup row: one
    // task each, so that a cell is prepared once for all its points.
    struct RowGroup {
        int cellRow;
        int first;
        int last;
    };
    std::vector<RowGroup> groups;
    std::vector<S> pointLat(static_cast<size_t>(H));
    for (int j = 0; j < H; ++j) {
        pointLat[size_t(j)] = S(double(j) * (-0.1) + 90.0);
        const int row = cells.rowOfLatitude(double(pointLat[size_t(j)]));
        if (row < 0 || !cells.rowOccupied(row))
            continue;
        if (!groups.empty() && groups.back().cellRow == row && groups.back().last == j)
            ++groups.back().last;
        else
            groups.push_back({row, j, j + 1});
    }

    TalirLayer::ParallelRows::run(int(groups.size()), [&](int firstGroup, int lastGroup) {
        std::vector<Candidate<S>> sorted;
        for (int g = firstGroup; g < lastGroup; ++g) {
            const RowGroup &group = groups[size_t(g)];
            const int rowBase = group.cellRow * cells.lonCount;
            const int rows = group.last - group.first;
            for (int c = 0; c < cells.lonCount; ++c) {
                if (!cells.columnOccupied(c))
                    continue;
                const int *colsFirst = gridCols.data() + colStart[size_t(c)];
                const int cols = colStart[size_t(c) + 1] - colStart[size_t(c)];
                if (cols == 0)
                    continue;
                const LatLonMap::Candidates cands = cells.candidates(rowBase + c);
                const int n = cands.size();
                if (n == 0)
                    continue;

                CellPlan plan = CellPlan::InOrder;
                bool increasing = true;
                bool finite = true;
                int previous = -1;
                for (const int k : cands) {
                    if (k < 0 || k >= positions) {
                        plan = CellPlan::Refused;
                        break;
                    }
                    increasing = increasing && k >= previous;
                    finite = finite && std::isfinite(la[k]) && std::isfinite(lo[k]);
                    previous = k;
                }
                if (plan == CellPlan::Refused)
                    continue;
                // Sorting pays when many points ask the same cell.
                const qint64 queries = qint64(rows) * cols;
                int log2n = 0;
                while ((qint64(1) << log2n) < n)
                    ++log2n;
                if (increasing && finite && n >= 32 && queries >= 8 + log2n) {
                    plan = CellPlan::Sorted;
                    sorted.resize(size_t(n));
                    for (int s = 0; s < n; ++s) {
                        const int k = cands[s];
                        sorted[size_t(s)] = {la[k], lo[k], std::int32_t(k)};
                    }
                    std::sort(sorted.begin(), sorted.end(), [](const Candidate<S> &a, const Candidate<S> &b) {
                        return a.lat < b.lat || (a.lat == b.lat && a.k < b.k);
                    });
                }

                for (int j = group.first; j < group.last; ++j) {
                    std::int32_t *row = m_index.data() + size_t(j) * size_t(W);
                    const S pLat = pointLat[size_t(j)];
                    for (int q = 0; q < cols; ++q) {
                        const int i = colsFirst[q];
                        row[i] = plan == CellPlan::Sorted
                            ? nearestSorted<S>(sorted.data(), n, pLat, pointLon[size_t(i)])
                            : nearestInOrder<S>(la, lo, cands, pLat, pointLon[size_t(i)]);
                    }
                }
            }
        }
    });
}

template <typename V>
void GridIndex::gatherInto(const QVector<V> &values, const QVector<V> &invalidValues, V *dst) const
{
    using Rule = detail::GridValue<V>;
    const V *src = values.constData();
    const std::int32_t count = std::int32_t(values.size());
    const std::int32_t *index = m_index.data();
    const size_t W = size_t(m_width);
    TalirLayer::ParallelRows::run(m_height, [&](int first, int last) {
        for (size_t p = size_t(first) * W; p < size_t(last) * W; ++p) {
            const std::int32_t k = index[p];
            dst[p] = k >= 0 && k < count && !Rule::invalid(src[k], invalidValues) ? src[k] : Rule::fill();
        }
    });
}

template <typename V>
void GridIndex::gather(const QVector<V> &values, const QVector<V> &invalidValues, QVector<V> &out) const
{
    // A fresh vector, every element of which gatherInto writes (0 where an
    // 8-bit cell has no data).
    out = QVector<V>();
    out = freshVector<V>(int(qsizetype(m_width) * qsizetype(m_height)));
    gatherInto(values, invalidValues, out.data());
}

template void GridIndex::gatherInto<float>(const QVector<float> &, const QVector<float> &, float *) const;
template void GridIndex::gather<float>(const QVector<float> &, const QVector<float> &, QVector<float> &) const;
template void GridIndex::gatherInto<short>(const QVector<short> &, const QVector<short> &, short *) const;
template void GridIndex::gather<short>(const QVector<short> &, const QVector<short> &, QVector<short> &) const;
template void GridIndex::gatherInto<unsigned char>(const QVector<unsigned char> &, const QVector<unsigned char> &, unsigned char *) const;
template void GridIndex::gather<unsigned char>(const QVector<unsigned char> &, const QVector<unsigned char> &,
                                               QVector<unsigned char> &) const;
template void GridIndex::gatherInto<signed char>(const QVector<signed char> &, const QVector<signed char> &, signed char *) const;
template void GridIndex::gather<signed char>(const QVector<signed char> &, const QVector<signed char> &,
                                             QVector<signed char> &) const;

template void GridIndex::build<float>(const QVector<float> &, const QVector<float> &, LatLonMap &, int, int);
template void GridIndex::build<double>(const QVector<double> &, const QVector<double> &, LatLonMap &, int, int);

} // namespace TalirData
