#include "TalirData/GridIndex.h"

#include "TalirData/CommonUtil.h"
#include "TalirData/FreshMemory.h"
#include "map/ParallelRows.h"

#include <QThread>

#include <algorithm>
#include <climits>
#include <cstring>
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

// For every cell row (or column) of a map, the grid rows (or columns) whose
// points fall into it: the members of row r are items[start[r]] to
// items[start[r + 1] - 1], in increasing order.
struct CellMembers {
    std::vector<int> start;
    std::vector<int> items;
};

template <typename CellOf>
CellMembers cellMembers(int cells, int points, CellOf cellOf)
{
    CellMembers m;
    m.start.assign(size_t(std::max(cells, 0)) + 1, 0);
    std::vector<int> of(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        of[size_t(i)] = cellOf(i);
        if (of[size_t(i)] >= 0 && of[size_t(i)] < cells)
            ++m.start[size_t(of[size_t(i)]) + 1];
    }
    for (int c = 0; c < cells; ++c)
        m.start[size_t(c) + 1] += m.start[size_t(c)];
    m.items.resize(size_t(m.start.back()));
    std::vector<int> next(m.start.begin(), m.start.end() - 1);
    for (int i = 0; i < points; ++i)
        if (of[size_t(i)] >= 0 && of[size_t(i)] < cells)
            m.items[size_t(next[size_t(of[size_t(i)])]++)] = i;
    return m;
}

// Lowers *slot to value when value is less; slots are lowered by several
// threads at once.
template <typename T>
inline void lowerTo(T *slot, T value)
{
    T seen = __atomic_load_n(slot, __ATOMIC_RELAXED);
    while (value < seen && !__atomic_compare_exchange_n(slot, &seen, value, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
}

// The bits of a distance, which is never negative nor a NaN (it comes from
// positions that have a cell), as an unsigned number of the same order.
inline std::uint64_t orderedBits(float d)
{
    std::uint32_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}
inline std::uint64_t orderedBits(double d)
{
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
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
    // grid columns whose points fall into each occupied lookup column (the
    // columns near 180 fold into column 0 with those at -180).
    std::vector<S> pointLon(static_cast<size_t>(W));
    for (int i = 0; i < W; ++i)
        pointLon[size_t(i)] = pointLongitude<S>(i);
    const CellMembers cols = cellMembers(cells.lonCount, W, [&](int i) {
        const int col = cells.columnOfLongitude(double(pointLon[size_t(i)]));
        return col >= 0 && cells.columnOccupied(col) ? col : -1;
    });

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
        pointLat[size_t(j)] = pointLatitude<S>(j);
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
                const int *colsFirst = cols.items.data() + cols.start[size_t(c)];
                const int colCount = cols.start[size_t(c) + 1] - cols.start[size_t(c)];
                if (colCount == 0)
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
                const qint64 queries = qint64(rows) * colCount;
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
                    for (int q = 0; q < colCount; ++q) {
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


int GridIndex::pointsPerCell(double cellSize, int W, int H)
{
    const LatLonMap cells(cellSize);
    int rows = 0, cols = 0;
    std::vector<int> perRow(size_t(std::max(cells.latCount, 0)), 0), perCol(size_t(std::max(cells.lonCount, 0)), 0);
    for (int j = 0; j < H; ++j) {
        const int r = cells.rowOfLatitude(double(pointLatitude<float>(j)));
        if (r >= 0 && r < cells.latCount)
            rows = std::max(rows, ++perRow[size_t(r)]);
    }
    for (int i = 0; i < W; ++i) {
        const int c = cells.columnOfLongitude(double(pointLongitude<float>(i)));
        if (c >= 0 && c < cells.lonCount)
            cols = std::max(cols, ++perCol[size_t(c)]);
    }
    // Double positions keep their grid points in double precision: the
    // float ones above differ from them by far less than a cell.
    return rows * cols;
}

template <typename S>
qint64 GridIndex::buildFromPositions(const QVector<S> &lat, const QVector<S> &lon, qint64 count, double cellSize,
                                     int W, int H)
{
    static_assert(std::is_same<S, float>::value || std::is_same<S, double>::value,
                  "positions are float or double");
    clear();
    if (W <= 0 || H <= 0)
        return 0;
    m_width = W;
    m_height = H;
    m_index.resize(size_t(W) * size_t(H));
    const auto noneFrom = [&](int firstRow, int lastRow) {
        std::fill(m_index.data() + size_t(firstRow) * size_t(W), m_index.data() + size_t(lastRow) * size_t(W), NONE);
    };
    const qint64 available = std::min(lat.size(), lon.size());
    const int n = int(std::min<qint64>(count < 0 ? available : std::min(available, count), INT32_MAX));
    const LatLonMap cells(cellSize);
    if (n <= 0 || cells.lonCount <= 0 || cells.latCount <= 0) {
        TalirLayer::ParallelRows::run(H, noneFrom);
        return 0;
    }
    const S *la = lat.constData();
    const S *lo = lon.constData();

    // The grid points, rounded to the position type, and which of them ask
    // each cell row and column.
    std::vector<S> pointLat(static_cast<size_t>(H)), pointLon(static_cast<size_t>(W));
    for (int j = 0; j < H; ++j)
        pointLat[size_t(j)] = pointLatitude<S>(j);
    for (int i = 0; i < W; ++i)
        pointLon[size_t(i)] = pointLongitude<S>(i);
    const CellMembers rows
        = cellMembers(cells.latCount, H, [&](int j) { return cells.rowOfLatitude(double(pointLat[size_t(j)])); });
    const CellMembers cols
        = cellMembers(cells.lonCount, W, [&](int i) { return cells.columnOfLongitude(double(pointLon[size_t(i)])); });

    // The cells the samples fall into: the box of grid points asked, and
    // the number of samples placed.
    const LatLonMap::Occupied all = cells.occupied(la, lo, n);
    const int tasks = std::max(1, std::min(QThread::idealThreadCount() * 2, n / 65536 + 1));
    const auto taskBegin = [&](int t) { return int(qint64(n) * t / tasks); };
    int j0 = H, j1 = -1, i0 = W, i1 = -1;
    for (int r = all.rowMin; r <= all.rowMax; ++r)
        for (int x = rows.start[size_t(r)]; x < rows.start[size_t(r) + 1]; ++x)
            j0 = std::min(j0, rows.items[size_t(x)]), j1 = std::max(j1, rows.items[size_t(x)]);
    for (int c = all.colMin; c <= all.colMax; ++c)
        for (int y = cols.start[size_t(c)]; y < cols.start[size_t(c) + 1]; ++y)
            i0 = std::min(i0, cols.items[size_t(y)]), i1 = std::max(i1, cols.items[size_t(y)]);
    if (j1 < j0 || i1 < i0) {
        TalirLayer::ParallelRows::run(H, noneFrom);
        return all.placed;
    }
    const size_t boxW = size_t(i1 - i0 + 1), boxH = size_t(j1 - j0 + 1);

    // Every sample offers itself to the points that ask its cell: a point
    // keeps the least distance, and then, of the samples at that distance,
    // the least index, which is the candidate the search in the cell's
    // order takes (strictly nearer wins, of equal distances the one set
    // first). A float distance and an index fit one 64-bit key; a double
    // distance takes the key alone, and a second pass the index.
    constexpr bool oneKey = std::is_same<S, float>::value;
    std::vector<std::uint64_t, detail::UninitialisedAllocator<std::uint64_t>> best(boxW * boxH);
    TalirLayer::ParallelRows::run(int(boxH), [&](int first, int last) {
        std::fill(best.data() + size_t(first) * boxW, best.data() + size_t(last) * boxW, ~std::uint64_t(0));
    });
    const auto offer = [&](auto visit) {
        TalirLayer::ParallelRows::run(tasks, [&](int first, int last) {
            for (int k = taskBegin(first); k < taskBegin(last); ++k) {
                int r, c;
                if (!cells.cellOf(double(la[k]), double(lo[k]), r, c))
                    continue;
                for (int x = rows.start[size_t(r)]; x < rows.start[size_t(r) + 1]; ++x) {
                    const int j = rows.items[size_t(x)];
                    for (int y = cols.start[size_t(c)]; y < cols.start[size_t(c) + 1]; ++y) {
                        const int i = cols.items[size_t(y)];
                        const S d = CommonUtil::getDist<S>(la[k], lo[k], pointLat[size_t(j)], pointLon[size_t(i)]);
                        visit(k, size_t(j - j0) * boxW + size_t(i - i0), orderedBits(d));
                    }
                }
            }
        });
    };
    std::vector<std::uint32_t, detail::UninitialisedAllocator<std::uint32_t>> lowest;
    if (oneKey) {
        offer([&](int k, size_t b, std::uint64_t d) { lowerTo(&best[b], d << 32 | std::uint64_t(std::uint32_t(k))); });
    } else {
        offer([&](int, size_t b, std::uint64_t d) { lowerTo(&best[b], d); });
        lowest.resize(boxW * boxH);
        TalirLayer::ParallelRows::run(int(boxH), [&](int first, int last) {
            std::fill(lowest.data() + size_t(first) * boxW, lowest.data() + size_t(last) * boxW, ~std::uint32_t(0));
        });
        offer([&](int k, size_t b, std::uint64_t d) {
            if (d != best[b])
                return;
            lowerTo(&lowest[b], std::uint32_t(k));
        });
    }

    TalirLayer::ParallelRows::run(H, [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            std::int32_t *row = m_index.data() + size_t(j) * size_t(W);
            if (j < j0 || j > j1) {
                std::fill(row, row + W, NONE);
                continue;
            }
            const size_t at = size_t(j - j0) * boxW;
            for (int i = 0; i < W; ++i) {
                if (i < i0 || i > i1) {
                    row[i] = NONE;
                    continue;
                }
                const size_t b = at + size_t(i - i0);
                if (best[b] == ~std::uint64_t(0))
                    row[i] = NONE;
                else
                    row[i] = oneKey ? std::int32_t(std::uint32_t(best[b])) : std::int32_t(lowest[b]);
            }
        }
    });
    return all.placed;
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
template qint64 GridIndex::buildFromPositions<float>(const QVector<float> &, const QVector<float> &, qint64, double,
                                                     int, int);
template qint64 GridIndex::buildFromPositions<double>(const QVector<double> &, const QVector<double> &, qint64,
                                                      double, int, int);

} // namespace TalirData
